// The contact list against the engine test double: request bodies, replies, the
// black list, the batch invitation through its worker thread, and the friends
// loaded from a temporary database.
#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/ImManagerLinks.h"
#include "contacts/GroupTestSupport.h"
#include "contacts/ImContactsManager.h"
#include "contacts/ImSearchUserManager.h"
#include "contacts/ImUserEntity.h"
#include "conversations/ImMsgEntity.h"
#include "conversations/ImSessionListManager.h"
#include "double/EngineDouble.h"
#include "shell/ImUiInterface.h"
#include "shell/UIMessage.h"
#include "shell/VConfig.h"
#include "support/ClientTestMain.h"
#include "support/MessageRows.h"

namespace {
QJsonObject Json(const char* text) { return QJsonDocument::fromJson(text).object(); }
}  // namespace

// Test slots share the manager's singleton, so its rows, paging, marks and settings carry from one
// slot to the next unless a slot resets them. Each slot begins in init: Settle lets answers still
// out from the previous slot reach the manager, then the double's recorded calls and replies are
// cleared. A slot then fills a new database through loadFriends, calls initData, and either drives
// requests answered by the double or hands reports straight to onNotify.
class TestContactsManager : public QObject {
  Q_OBJECT

  std::unique_ptr<QAbstractItemModelTester> m_tester;
  // Holds one database file for each loadFriends call; the directory and its files go away with
  // the test object.
  QTemporaryDir m_dir;
  // Counts the databases made so far, so each load gets its own file name and never sees an
  // earlier slot's rows.
  int m_database = 0;

  // A fresh database holding `friends` friends ("f0", "f1", ...) and the
  // non-friend "stranger", and an empty list.
  void loadFriends(int friends) {
    // The counter goes up before use, so the first load writes "db1.db", the second "db2.db", and
    // so on.
    const QString path = m_dir.filePath(QStringLiteral("db%1.db").arg(++m_database));
    // A failing QVERIFY here only returns from this helper; the failure is recorded, and the
    // calling slot goes on to its own checks.
    QVERIFY(ImUiInterface::instance()->SetDatabase(path.toUtf8().constData()) > 0);
    // wipeData drops the entities of the previous database. resetAllAddState(true) puts the
    // checkuser paging back at the first page, so a new load never continues an older picking.
    contacts()->wipeData();
    contacts()->resetAllAddState(true);
    // One transaction around all the inserts keeps the 250-friend load of checkuserPaging to a
    // single write.
    QVERIFY(ImUiInterface::instance()->dbExecSql("BEGIN"));
    // Ids count down from 1000: f0 gets 1000, f1 gets 999, f2 gets 998. These are the values that
    // getUserid and userid() are compared with below.
    for (int i = 0; i < friends; ++i) insertContact(1000 - i, QStringLiteral("f%1").arg(i), 1);
    // isfriend 0 puts "stranger" in the contact table but never in the friend list; the lookup
    // tests rely on this difference.
    insertContact(5000, "stranger", 0);
    QVERIFY(ImUiInterface::instance()->dbExecSql("COMMIT"));
  }

  // The account is put into the SQL literal as it is, so callers pass accounts without quotes. A
  // quoted account is inserted by hand, with the quote doubled. Name and logo are "name-" or
  // "logo-" plus the account, and champflag is always 2.
  void insertContact(int userid, const QString& account, int isfriend) {
    const QString sql = QStringLiteral(
                            "INSERT INTO nq_contact (userid, account, name, logo, isfriend, "
                            "champflag) VALUES (%1, '%2', 'name-%2', 'logo-%2', %3, 2)")
                            .arg(userid)
                            .arg(account)
                            .arg(isfriend);
    // On failure the message shows the whole statement, so a broken insert can be found from the
    // log.
    QVERIFY2(ImUiInterface::instance()->dbExecSql(sql), qPrintable(sql));
  }

  // Gives the accounts in the model's row order, unsorted, so the tests can check both which rows
  // are listed and in what order.
  QStringList rows() {
    QStringList accounts;
    for (int row = 0; row < contacts()->rowCount(); ++row)
      accounts << contacts()->get(row)->property("account").toString();
    return accounts;
  }

  // The one manager under test; every slot and helper works on this same instance.
  ImContactsManager* contacts() { return ImContactsManager::instance(); }

  // Calls onNotify at once, without the double, so the report's effect is visible as soon as this
  // returns and no Settle is needed.
  void deliver(int method, int status, int did, const QString& text) {
    GroupTest::Deliver(contacts(), method, status, did, text);
  }

  // One black-list, remark or invitation request answered with this text and status.
  void httpReply(const QString& request, const QString& text, int status, int result) {
    // All three spies exist before the request is made, so whichever signal it causes is caught.
    // The sum check below then proves that exactly one of them fired.
    QSignalSpy defriended(contacts(), &ImContactsManager::defriendResult);
    QSignalSpy remarked(contacts(), &ImContactsManager::setRemarkResult);
    QSignalSpy invited(contacts(), &ImContactsManager::batchInviteComplete);
    // The reply is set before the call, because a request takes the reply that is set at the time
    // it is made.
    EngineDouble::SetReply(_REQUEST_HTTP_SENDPOST, status, text.toStdString());
    // Stays on defriendResult for both "defriend" and "addfriend", since a black-list change
    // answers on that one signal either way.
    QSignalSpy* spy = &defriended;
    if (request == "defriend") contacts()->defriend("u1");
    if (request == "addfriend") contacts()->addfriend("u1");
    if (request == "setRemark") contacts()->setRemark("u1", "x"), spy = &remarked;
    // Numbers are given directly, so the vCard reading and its worker thread are left out of these
    // rows.
    if (request == "invite") contacts()->doBatchInvite({"1", "2"}), spy = &invited;
    GroupTest::Settle();
    QCOMPARE(defriended.count() + remarked.count() + invited.count(), 1);
    // The first argument of the first emission is the result code the rows expect.
    QCOMPARE(spy->first().first().toInt(), result);
  }

 private slots:
  void initTestCase() {
    ImUiInterface::instance()->initInterface();
    // Friend events reach the conversation list through the program's links.
    ImManagerLinks::wire();
    // From here the tester checks every model signal the manager emits for consistency, and
    // reports a break as a QtTest failure of the running slot.
    m_tester = std::make_unique<QAbstractItemModelTester>(
        contacts(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  }

  void cleanupTestCase() { m_tester.reset(); }

  // Settle runs before Reset, so late answers land while the slot that caused them is still going.
  // "me" as the own account is what the own-row and search tests compare against.
  void init() {
    GroupTest::Settle();
    EngineDouble::Reset();
    EngineDouble::SetText("GetMyAccount", "me");
  }

  // The friends' ids go 1000, 999, 998, and the own row has id 1; the expected order f0, f1, f2,
  // me is the order the load gives for these ids.
  void friendsLoadInQueryOrder() {
    loadFriends(3);
    insertContact(1, "me", 1);
    // The engine's champion flag applies only to the own row: "me" reads 9, while f0 keeps the
    // stored 2.
    EngineDouble::SetInt("GetChampFlag", 9);
    // The stored sync marks name one listed friend and one account ("gone") that has no row. After
    // the load, only "f1" is left in the setting.
    VConfig::instance()->setValue("SYNC_CONTACTS_LIST", QStringList{"f1", "gone"});
    QSignalSpy inserted(contacts(), &QAbstractItemModel::rowsInserted);
    contacts()->initData();
    QCOMPARE(rows(), (QStringList{"f0", "f1", "f2", "me"}));
    // A single rowsInserted for the four rows shows the load inserts them in one batch.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(contacts()->checkAccounts(), (QStringList{"f0", "f1", "f2", "me"}));
    ImUserEntity* f0 = contacts()->getUserEntity("f0");
    QVERIFY(f0);
    QCOMPARE(f0->userid(), 1000);
    QCOMPARE(f0->name(), QStringLiteral("name-f0"));
    QCOMPARE(f0->champflag(), 2);
    QVERIFY(f0->isfriend());
    QCOMPARE(contacts()->getUserEntity("me")->champflag(), 9);
    // No entity exists for a non-friend, yet getUserid still finds 5000 in the contact table.
    QVERIFY(!contacts()->getUserEntity("stranger"));
    QCOMPARE(contacts()->getName("f1"), QStringLiteral("name-f1"));
    QCOMPARE(contacts()->getLogo("f1"), QStringLiteral("logo-f1"));
    QCOMPARE(contacts()->getUserid("f1"), 999);
    QCOMPARE(contacts()->getName("stranger"), QString());
    // Not a friend, but the contact table holds the id.
    QCOMPARE(contacts()->getUserid("stranger"), 5000);
    // C++ ownership keeps the QML engine's garbage collector from deleting entities it was handed;
    // itemsFetchedByQmlStayAlive checks this from the QML side.
    QCOMPARE(QQmlEngine::objectOwnership(f0), QQmlEngine::CppOwnership);
    // The sync marks keep only listed accounts.
    QVERIFY(contacts()->getUserEntity("f1")->isSync());
    QCOMPARE(VConfig::instance()->value("SYNC_CONTACTS_LIST").toStringList(), QStringList{"f1"});

    // A friend event loads again: new friends go on top, nothing twice.
    insertContact(2, "new", 1);
    // A QPointer turns null if f0's entity is deleted. Comparing it after the reload shows the
    // same object is reused, not rebuilt.
    QPointer<ImUserEntity> kept = f0;
    // Two identical events add "new" once, at the top. The event with status 5 leaves the rows as
    // they are.
    deliver(_EVENT_REPORT_FRIENDNOTIFY, 0, 0, "");
    deliver(_EVENT_REPORT_FRIENDNOTIFY, 0, 0, "");
    deliver(_EVENT_REPORT_FRIENDNOTIFY, 5, 0, "");
    QCOMPARE(rows(), (QStringList{"new", "f0", "f1", "f2", "me"}));
    QCOMPARE(kept.data(), contacts()->getUserEntity("f0"));
    // The checkuser pages follow the rows the add-member picker shows.
    QCOMPARE(contacts()->checkAccounts(), (QStringList{"new", "f0", "f1", "f2", "me"}));

    // wipeData deletes the entities, not just the rows: the kept pointer goes null, and the
    // checkuser accounts empty too.
    contacts()->wipeData();
    QVERIFY(kept.isNull());
    QCOMPARE(contacts()->rowCount(), 0);
    QCOMPARE(contacts()->checkAccounts(), QStringList());
  }

  // The id and introduction of anyone the contact table holds (a friend, a user a
  // search found, a group member), for the one-to-one drawer's card; nothing for
  // one it lacks.
  void idAndIntroductionOfStoredUsers_data() {
    // Accounts the contact table lacks, including the empty one and the one with a quote injected,
    // must read as id 0 and an empty summary.
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("userid");
    QTest::addColumn<QString>("summary");
    QTest::newRow("friend") << "f0" << 1000 << "about f0";
    QTest::newRow("found by a search") << "stranger" << 5000 << "about stranger";
    QTest::newRow("quote in the account") << "o'brien" << 6000 << "about o'brien";
    QTest::newRow("unknown") << "nobody" << 0 << "";
    QTest::newRow("empty") << "" << 0 << "";
    QTest::newRow("quote that would end the literal") << "x' OR '1'='1" << 0 << "";
  }

  void idAndIntroductionOfStoredUsers() {
    QFETCH(QString, account);
    QFETCH(int, userid);
    QFETCH(QString, summary);
    loadFriends(1);
    // The doubled quote stores the account with a single quote inside, so the lookup must quote
    // the account correctly to find id 6000.
    QVERIFY(ImUiInterface::instance()->dbExecSql(
        "INSERT INTO nq_contact (userid, account, name, isfriend) VALUES (6000, 'o''brien', "
        "'O', 0)"));
    // "||" is SQL concatenation, so every row's summary is "about " followed by its account; for
    // example, f0 gets "about f0".
    QVERIFY(ImUiInterface::instance()->dbExecSql(
        "UPDATE nq_contact SET summary = 'about ' || account"));
    // Loads after the table is filled, so both friends and non-friends are there to be looked up.
    contacts()->initData();
    QCOMPARE(contacts()->getUserid(account), userid);
    QCOMPARE(contacts()->getSummary(account), summary);
  }

  void itemsFetchedByQmlStayAlive() {
    loadFriends(1);
    contacts()->initData();
    QPointer<ImUserEntity> user = contacts()->getUserEntity("f0");
    QVERIFY(user);
    {
      // The engine lives inside this block, so it is destroyed before the final check, and that
      // check runs with no QML engine left.
      QQmlEngine qml;
      qml.rootContext()->setContextProperty(QStringLiteral("contactsManager"), contacts());
      QQmlExpression fetch(qml.rootContext(), nullptr,
                           QStringLiteral("contactsManager.getUserEntity('f0').name"));
      QCOMPARE(fetch.evaluate().toString(), QStringLiteral("name-f0"));
      // Both the JavaScript gc() and the C++ collectGarbage are asked for. Flushing DeferredDelete
      // then runs at once any deleteLater that collection posted.
      QQmlExpression(qml.rootContext(), nullptr, QStringLiteral("gc()")).evaluate();
      qml.collectGarbage();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Flushes again after the engine is destroyed, in case its teardown posted deletions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(user);
  }

  // A friend event also rebuilds the conversation list (names come from friends).
  void friendEventRebuildsTheConversationList() {
    loadFriends(1);
    ImSessionListManager* sessions = ImSessionListManager::instance();
    // No message is stored yet, so the conversation list starts empty.
    sessions->initData();
    QCOMPARE(sessions->rowCount(), 0);
    MessageRows::Message message;
    message.from = "f0";
    message.to = "me";
    // A stored message from f0 does not show up by itself; only a rebuild lists it.
    QVERIFY(MessageRows::StoreNewest("f0", message));
    // Status 3 causes no rebuild: the list stays empty. Status 0 on the next event rebuilds it,
    // showing one conversation for f0.
    deliver(_EVENT_REPORT_FRIENDNOTIFY, 3, 0, "");
    QCOMPARE(sessions->rowCount(), 0);
    deliver(_EVENT_REPORT_FRIENDNOTIFY, 0, 0, "");
    QCOMPARE(sessions->rowCount(), 1);
    QCOMPARE(contacts()->rowCount(), 1);
  }

  // A friend event shows what the contact table holds now: a friend's new name
  // and picture on the same row and on the conversation list's row, friends that
  // were removed (or are gone from the table) no longer listed or offered; the own
  // row keeps the profile the engine holds.
  void friendEventAppliesProfilesAndDropsGoneFriends() {
    loadFriends(3);
    insertContact(1, "me", 1);
    EngineDouble::SetText("GetMyName", "Me Now");
    contacts()->initData();
    // Set after the load; the later checks on the own row's name come from the engine's GetMyName,
    // not from this setting.
    VConfig::instance()->setValue("MY_ACCOUNT", "me");
    ImSessionListManager* sessions = ImSessionListManager::instance();
    MessageRows::Message message;
    message.from = "f0";
    message.to = "me";
    QVERIFY(MessageRows::StoreNewest("f0", message));
    sessions->initData();
    QVERIFY(sessions->getSession("f0"));
    QCOMPARE(sessions->getSession("f0")->name(), QStringLiteral("name-f0"));
    // Every row is marked selected and synced before the event, so the checks below can show the
    // marks survive on the row that stays.
    contacts()->setAllSelected(true);
    contacts()->setAllIsSync(true);
    QPointer<ImUserEntity> f0 = contacts()->getUserEntity("f0");
    QPointer<ImUserEntity> f1 = contacts()->getUserEntity("f1");
    QPointer<ImUserEntity> f2 = contacts()->getUserEntity("f2");
    // Spies on f0 itself: one nameChanged and one logoChanged prove the row was updated in place,
    // not replaced.
    QSignalSpy renamed(f0.data(), &ImUserEntity::nameChanged);
    QSignalSpy repictured(f0.data(), &ImUserEntity::logoChanged);
    QVERIFY(ImUiInterface::instance()->dbExecSql(
        "UPDATE nq_contact SET name = 'Renamed', logo = 'new-logo', version = 2 "
        "WHERE account = 'f0'"));
    // Two ways of leaving the list: f1 is no longer a friend, and f2 is removed from the table.
    QVERIFY(ImUiInterface::instance()->dbExecSql(
        "UPDATE nq_contact SET isfriend = 0 WHERE account = 'f1'"));
    QVERIFY(ImUiInterface::instance()->dbExecSql("DELETE FROM nq_contact WHERE account = 'f2'"));

    deliver(_EVENT_REPORT_FRIENDNOTIFY, 0, 0, "");
    QCOMPARE(rows(), (QStringList{"f0", "me"}));
    QCOMPARE(f0.data(), contacts()->getUserEntity("f0"));
    QCOMPARE(f0->name(), QStringLiteral("Renamed"));
    QCOMPARE(f0->logo(), QStringLiteral("new-logo"));
    QCOMPARE(f0->version(), 2);
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(repictured.count(), 1);
    // The marks made before stay on the rows that stay.
    QVERIFY(f0->selected());
    // The entities of both gone friends are deleted, not just hidden.
    QVERIFY(f1.isNull());
    QVERIFY(f2.isNull());
    QCOMPARE(contacts()->getName("f1"), QString());
    // The own row is listed but never a target of a forward or a copy.
    QCOMPARE(contacts()->selectedAccounts(), (QStringList{"f0"}));
    QCOMPARE(contacts()->isSyncAccounts(), (QStringList{"f0"}));
    QCOMPARE(contacts()->checkAccounts(), (QStringList{"f0", "me"}));
    QCOMPARE(VConfig::instance()->value("SYNC_CONTACTS_LIST").toStringList(), (QStringList{"f0"}));
    // The own name comes from the engine ("Me Now"), not from the stored "name-me".
    QCOMPARE(contacts()->getName("me"), QStringLiteral("Me Now"));
    // The conversation list was rebuilt with the new profile.
    ImMsgEntity* row = sessions->getSession("f0");
    QVERIFY(row);
    QCOMPARE(row->name(), QStringLiteral("Renamed"));
    QCOMPARE(row->icon(), QStringLiteral("new-logo"));

    // A failed read of the table leaves the list as it is.
    QVERIFY(ImUiInterface::instance()->dbExecSql("DROP TABLE nq_contact"));
    // Reading a dropped table fails, and the rows from before stay exactly as they were.
    deliver(_EVENT_REPORT_FRIENDNOTIFY, 0, 0, "");
    QCOMPARE(rows(), (QStringList{"f0", "me"}));
  }

  void selectionAndSync() {
    loadFriends(3);
    contacts()->initData();
    contacts()->updateSelected("f2", true);
    // An account with no row is ignored: it is neither added nor reported as selected.
    contacts()->updateSelected("nobody", true);
    QCOMPARE(contacts()->selectedAccounts(), QStringList{"f2"});
    contacts()->setAllSelected(true);
    QCOMPARE(contacts()->selectedAccounts(), (QStringList{"f0", "f1", "f2"}));
    contacts()->setAllIsSync(true);
    // Unmarking f0 after marking all leaves f1 and f2; saveIsSyncAccounts writes them in row
    // order.
    contacts()->updateIsSync("f0", false);
    contacts()->saveIsSyncAccounts();
    QCOMPARE(VConfig::instance()->value("SYNC_CONTACTS_LIST").toStringList(),
             (QStringList{"f1", "f2"}));
  }

  // 250 friends are checked in pages of 100, 100 and 50; a page is done only
  // when the group server accepted it.
  void checkuserPaging() {
    // 250 friends give three pages: f0 to f99, f100 to f199, and f200 to f249.
    loadFriends(250);
    contacts()->initData();
    QSignalSpy checked(contacts(), &ImContactsManager::checkMoreMembersResult);
    // Index n is the n-th GroupCommand this slot sent, counting the resends; init cleared the
    // calls of earlier slots.
    auto pageSent = [&](int page) {
      const QStringList sent = GroupTest::CallsOf("GroupCommand");
      return GroupTest::Body(sent.at(page));
    };
    // The reply names f0, f150 and "stranger". The named rows become not addable (f150 too, though
    // it lies outside the page sent), the unnamed f1 stays addable, and "stranger" has no row to
    // mark.
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":1,"result":{"user":[{"id":"f0"},{"id":"f150"},)"
                           R"({"id":"stranger"}]}})");
    contacts()->checkMoreMembers("g1@group");
    GroupTest::Settle();
    QJsonObject body = pageSent(0);
    QCOMPARE(body.value("cmd").toString(), QStringLiteral("checkuser"));
    QCOMPARE(body.value("language").toString(), QStringLiteral("zh-CN"));
    QCOMPARE(body.value("groupid").toString(), QStringLiteral("g1@group"));
    QCOMPARE(body.value("user").toArray().size(), 100);
    QCOMPARE(body.value("user").toArray().first().toObject().value("id").toString(),
             QStringLiteral("f0"));
    // The last emission of the first page reports 0.
    QCOMPARE(checked.last().first().toInt(), 0);
    QVERIFY(!contacts()->getUserEntity("f0")->added());
    QVERIFY(!contacts()->getUserEntity("f150")->added());
    QVERIFY(contacts()->getUserEntity("f1")->added());

    // Refused and failed replies keep the page.
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0, R"({"code":-3})");
    contacts()->checkMoreMembers("g1@group");
    GroupTest::Settle();
    QCOMPARE(checked.last().first().toInt(), int(ImContactsManager::kFailure));
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":1,"result":{"cmd":"GROUP_ERR_RESOURCE","user":[]}})");
    contacts()->checkMoreMembers("g1@group");
    GroupTest::Settle();
    QCOMPARE(checked.last().first().toInt(), int(ImContactsManager::kFailure));
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 4, "");
    contacts()->checkMoreMembers("g1@group");
    GroupTest::Settle();
    QCOMPARE(checked.last().first().toInt(), 4);
    QCOMPARE(pageSent(1).value("user").toArray().first().toObject().value("id").toString(),
             QStringLiteral("f100"));
    QCOMPARE(pageSent(3).value("user").toArray().first().toObject().value("id").toString(),
             QStringLiteral("f100"));

    // An accepted reply with no user list moves the paging on: the fifth send holds the 100 users
    // of the second page, and the sixth holds the last 50, ending at f249.
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0, R"({"code":1,"result":{}})");
    contacts()->checkMoreMembers("g1@group");
    GroupTest::Settle();
    contacts()->checkMoreMembers("g1@group");
    GroupTest::Settle();
    QCOMPARE(pageSent(4).value("user").toArray().size(), 100);
    QCOMPARE(pageSent(5).value("user").toArray().size(), 50);
    QCOMPARE(pageSent(5).value("user").toArray().last().toObject().value("id").toString(),
             QStringLiteral("f249"));
    // Past the end nothing is sent and nothing is said.
    const int before = checked.count();
    contacts()->checkMoreMembers("g1@group");
    GroupTest::Settle();
    QCOMPARE(GroupTest::CallsOf("GroupCommand").size(), 6);
    QCOMPARE(checked.count(), before);

    // Back to the first page, everyone offered again.
    contacts()->resetAllAddState(true);
    QVERIFY(contacts()->getUserEntity("f0")->added());
    contacts()->checkMoreMembers("g1@group");
    GroupTest::Settle();
    QCOMPARE(pageSent(6).value("user").toArray().first().toObject().value("id").toString(),
             QStringLiteral("f0"));
  }

  // A check still out when the picking ends (the picker closed) belongs to it: its
  // late answer marks no row, says nothing and moves no paging of the next picking,
  // which starts at the first page for its own group.
  void aCheckOutWhenThePickingEndsIsForgotten() {
    loadFriends(150);
    contacts()->initData();
    QSignalSpy checked(contacts(), &ImContactsManager::checkMoreMembersResult);
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":1,"result":{"user":[{"id":"f0"}]}})");
    // The first check is answered for g1 and reports its group as the second argument.
    contacts()->checkMoreMembers("g1@group");
    GroupTest::Settle();
    QCOMPARE(checked.count(), 1);
    QCOMPARE(checked.last().value(1).toString(), QStringLiteral("g1@group"));
    // The second check is sent, but the picking ends before its answer is handled. Settle then
    // delivers that late answer, which emits nothing and leaves f0 addable, although the reply
    // names it.
    contacts()->checkMoreMembers("g1@group");
    contacts()->resetAllAddState(true);
    GroupTest::Settle();
    QCOMPARE(checked.count(), 1);
    QVERIFY(contacts()->getUserEntity("f0")->added());
    // A new picking for g2 begins at f0, whatever page g1 had reached.
    contacts()->checkMoreMembers("g2@group");
    GroupTest::Settle();
    const QStringList sent = GroupTest::CallsOf("GroupCommand");
    const QJsonObject last = GroupTest::Body(sent.last());
    QCOMPARE(last.value("groupid").toString(), QStringLiteral("g2@group"));
    QCOMPARE(last.value("user").toArray().first().toObject().value("id").toString(),
             QStringLiteral("f0"));
    QCOMPARE(checked.last().value(1).toString(), QStringLiteral("g2@group"));
  }

  // The black list's and the remark's answers name the person asked for.
  void blackListAndRemarkAnswersNameThePerson() {
    // The first change is answered before the next two are sent, so the two black-list answers
    // come one after another, naming u1 and then u2 as their second argument.
    QSignalSpy defriended(contacts(), &ImContactsManager::defriendResult);
    QSignalSpy remarked(contacts(), &ImContactsManager::setRemarkResult);
    EngineDouble::SetReply(_REQUEST_HTTP_SENDPOST, 0, R"({"code":1})");
    contacts()->defriend("u1");
    GroupTest::Settle();
    contacts()->addfriend("u2");
    contacts()->setRemark("u3", "Pat");
    GroupTest::Settle();
    QCOMPARE(defriended.count(), 2);
    QCOMPARE(defriended.at(0).value(1).toString(), QStringLiteral("u1"));
    QCOMPARE(defriended.at(1).value(1).toString(), QStringLiteral("u2"));
    QCOMPARE(remarked.count(), 1);
    QCOMPARE(remarked.first().value(1).toString(), QStringLiteral("u3"));
  }

  // One person blocked, another unblocked before the first answer came: each
  // answer, in either order, names its own person with its own result.
  void everyBlackListChangeIsAnswered_data() { GroupTest::AddTwoAnswerRows(); }

  void everyBlackListChangeIsAnswered() {
    QFETCH(bool, firstTaken);
    QFETCH(bool, secondTaken);
    QFETCH(bool, secondAnsweredFirst);
    // Each request's reply decides its own result: "code" 1 gives 0, and -5 gives kFailure.
    auto reply = [](bool taken) { return taken ? R"({"code":1})" : R"({"code":-5})"; };
    auto result = [](bool taken) { return taken ? 0 : int(ImContactsManager::kFailure); };
    QSignalSpy answered(contacts(), &ImContactsManager::defriendResult);
    // Hold keeps the answers back until they are released, so both changes are out at once;
    // AnswerBothHeld then releases them in the order the row asks for.
    EngineDouble::Hold(_REQUEST_HTTP_SENDPOST);
    EngineDouble::SetReply(_REQUEST_HTTP_SENDPOST, 0, reply(firstTaken));
    contacts()->defriend("u1");
    EngineDouble::SetReply(_REQUEST_HTTP_SENDPOST, 0, reply(secondTaken));
    contacts()->addfriend("u2");
    GroupTest::AnswerBothHeld(secondAnsweredFirst);
    QMap<QString, int> results;
    // Results are keyed by the person named in each answer, so the check does not depend on the
    // order in which they came.
    for (const QVariantList& answer : answered)
      results.insert(answer.at(1).toString(), answer.at(0).toInt());
    QCOMPARE(answered.count(), 2);
    QCOMPARE(results.value("u1", 1), result(firstTaken));
    QCOMPARE(results.value("u2", 1), result(secondTaken));
  }

  // A friend who arrives later heads the list: the first page checked is the one
  // the picker shows first, so no shown row waits for a page that checks it later.
  void checkuserPagesFollowTheRows() {
    // 150 friends, then "late" with id 1 is added and the list loaded again; the check below shows
    // "late" becomes the first row.
    loadFriends(150);
    contacts()->initData();
    insertContact(1, "late", 1);
    contacts()->initData();
    QCOMPARE(rows().first(), QStringLiteral("late"));
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":1,"result":{"user":[{"id":"late"}]}})");
    contacts()->checkMoreMembers("g1@group");
    GroupTest::Settle();
    const QJsonArray users =
        GroupTest::Body(GroupTest::CallsOf("GroupCommand").first()).value("user").toArray();
    // The first page holds the first 100 rows as listed, "late" among them, not the first 100 of
    // the earlier load.
    QCOMPARE(users.size(), 100);
    QStringList page;
    for (const QJsonValue& user : users) page << user.toObject().value("id").toString();
    QCOMPARE(page, rows().mid(0, 100));
    QVERIFY(!contacts()->getUserEntity("late")->added());
  }

  void ownProfileReply() {
    loadFriends(1);
    insertContact(1, "me", 1);
    contacts()->initData();
    VConfig::instance()->setValue("MY_ACCOUNT", "me");
    EngineDouble::SetText("GetMyName", "New Me");
    EngineDouble::SetText("GetMyLogo", "/p/logo.png");
    EngineDouble::SetText("GetMyBigLogo", "/p/big.png");
    EngineDouble::SetText("GetMySummary", "about");
    EngineDouble::SetInt("GetChampFlag", 4);
    QSignalSpy success(contacts(), &ImContactsManager::updateUserInfoSuccess);
    QSignalSpy failure(contacts(), &ImContactsManager::updateUserInfoFailure);
    // Status 6 with an empty text is a failure: the failure signal fires, and the own row keeps
    // its stored name "name-me".
    EngineDouble::SetReply(_REQUEST_HTTP_USERCOMMAND, 6, "");
    contacts()->updateUserInfo("New Me", "about", "/p/logo.png", "");
    GroupTest::Settle();
    QCOMPARE(failure.count(), 1);
    QCOMPARE(contacts()->getName("me"), QStringLiteral("name-me"));
    // Status 0 is a success. The own row and the MY_ settings then take the engine's GetMy values
    // and champion flag, not the arguments given.
    EngineDouble::SetReply(_REQUEST_HTTP_USERCOMMAND, 0, "");
    contacts()->updateUserInfo("New Me", "about", "/p/logo.png", "");
    GroupTest::Settle();
    QCOMPARE(success.count(), 1);
    ImUserEntity* me = contacts()->getUserEntity("me");
    QCOMPARE(me->name(), QStringLiteral("New Me"));
    QCOMPARE(me->bigLogo(), QStringLiteral("/p/big.png"));
    QCOMPARE(me->summary(), QStringLiteral("about"));
    QCOMPARE(VConfig::instance()->value("MY_NAME").toString(), QStringLiteral("New Me"));
    QCOMPARE(VConfig::instance()->value("MY_LOGO").toString(), QStringLiteral("/p/logo.png"));
    QCOMPARE(VConfig::instance()->value("MY_CHAMPFLAG").toInt(), 4);
  }

  // The own account is seldom in the friend list: a successful change still
  // reaches the settings every own avatar and name follow, and a failed one not.
  void ownProfileReplyWithoutOwnRow() {
    loadFriends(2);
    contacts()->initData();
    QVERIFY(!contacts()->getUserEntity("me"));
    VConfig* config = VConfig::instance();
    config->setValue("MY_ACCOUNT", "me");
    config->setValue("MY_NAME", "Old Me");
    config->setValue("MY_LOGO", "http://127.0.0.1/old.png");
    EngineDouble::SetText("GetMyName", "Renamed");
    EngineDouble::SetText("GetMyLogo", "http://127.0.0.1/new.png");
    EngineDouble::SetText("GetMyBigLogo", "http://127.0.0.1/new-big.png");
    EngineDouble::SetText("GetMySummary", "new intro");
    EngineDouble::SetInt("GetChampFlag", 2);
    QSignalSpy logo(config, &VConfig::currentUserLogoChanged);
    QSignalSpy name(config, &VConfig::currentUserNameChanged);
    // Status 11 is a failure: the logo setting stays the old one, and no change signal is emitted.
    EngineDouble::SetReply(_REQUEST_HTTP_USERCOMMAND, 11, "");
    contacts()->updateUserInfo("Renamed", "new intro", "file:///tmp/new.png", "");
    GroupTest::Settle();
    QCOMPARE(config->currentUserLogo(), QStringLiteral("http://127.0.0.1/old.png"));
    QCOMPARE(logo.count(), 0);
    EngineDouble::SetReply(_REQUEST_HTTP_USERCOMMAND, 0, "");
    // After success, the settings hold the engine's http logos, not the file URL that was passed.
    // Each of the logo and name signals fires once.
    contacts()->updateUserInfo("Renamed", "new intro", "file:///tmp/new.png", "");
    GroupTest::Settle();
    QCOMPARE(config->currentUserName(), QStringLiteral("Renamed"));
    QCOMPARE(config->currentUserLogo(), QStringLiteral("http://127.0.0.1/new.png"));
    QCOMPARE(config->currentUserBigLogo(), QStringLiteral("http://127.0.0.1/new-big.png"));
    QCOMPARE(config->currentUserSummary(), QStringLiteral("new intro"));
    QCOMPARE(config->champflag(), 2);
    QCOMPARE(logo.count(), 1);
    QCOMPARE(name.count(), 1);
    // A successful change creates no own row when the list had none.
    QVERIFY(!contacts()->getUserEntity("me"));
  }

  // Each entry of the comma-separated list must equal the account whole, with case counting: a
  // prefix, a group id without its mark, an empty account, or text spanning a comma never matches.
  void blackListEntries_data() {
    QTest::addColumn<QString>("blackList");
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("listed");
    QTest::newRow("part of a longer account") << "1234,5678"
                                              << "12" << false;
    QTest::newRow("whole account") << "1234,5678"
                                   << "5678" << true;
    QTest::newRow("group id prefix") << "u1,g12@group"
                                     << "g1@group" << false;
    QTest::newRow("group id prefix without mark") << "u1,g12@group"
                                                  << "g1" << false;
    QTest::newRow("whole group id") << "u1,g12@group"
                                    << "g12@group" << true;
    QTest::newRow("case counts") << "Ann"
                                 << "ann" << false;
    QTest::newRow("single entry") << "ann"
                                  << "ann" << true;
    QTest::newRow("empty list") << ""
                                << "ann" << false;
    QTest::newRow("empty account, empty entries") << "a,,b"
                                                  << "" << false;
    QTest::newRow("across the separator") << "ab,cd"
                                          << "b,c" << false;
  }

  void blackListEntries() {
    QFETCH(QString, blackList);
    QFETCH(QString, account);
    QFETCH(bool, listed);
    // The list is read from the engine's text on each call, so each row only sets it.
    EngineDouble::SetText("GetBlackList", blackList.toStdString());
    QCOMPARE(contacts()->inBlackList(account), listed);
  }

  void blackListSplits() {
    EngineDouble::SetText("GetBlackList", "a,b@group,c@group,d");
    // getBlackList gives every entry. getContactsBlackList drops "b@group" and "c@group" and keeps
    // only "a" and "d".
    QCOMPARE(contacts()->getBlackList(), (QStringList{"a", "b@group", "c@group", "d"}));
    QCOMPARE(contacts()->getContactsBlackList(), (QStringList{"a", "d"}));
  }

  void requestBodies() {
    // The user id setting goes into the modify command checked below.
    VConfig::instance()->setValue("MY_USERID", "77");
    contacts()->defriend("u1");
    contacts()->addfriend("u1");
    contacts()->setRemark("u2", "Bo");
    contacts()->searchAccount("ann");
    // No reply is set and no Settle runs between the calls, so the four posts are recorded in the
    // order they were made.
    const QStringList posts = GroupTest::CallsOf("SendPost");
    QCOMPARE(posts.size(), 4);
    // The host is not fixed, so either the whole URL or just the path followed by the argument's
    // comma is accepted.
    QVERIFY(posts[0].contains(",https://userserver.invalid/userinfo/user/setblack.do,") ||
            posts[0].contains("/userinfo/user/setblack.do,"));
    // Skipping two arguments passes the id and the URL. WithoutTransId removes a 34-character
    // "transid", and replaces any other with "bad transid", so a malformed one makes the
    // comparison fail.
    QCOMPARE(GroupTest::WithoutTransId(GroupTest::Body(posts[0], 2)), Json(R"({"adduser":"u1"})"));
    QCOMPARE(GroupTest::WithoutTransId(GroupTest::Body(posts[1], 2)), Json(R"({"deluser":"u1"})"));
    QVERIFY(posts[2].contains("/userinfo/user/setremark.do,"));
    QCOMPARE(GroupTest::WithoutTransId(GroupTest::Body(posts[2], 2)),
             Json(R"({"friend":"u2","name":"Bo"})"));
    QVERIFY(posts[3].contains("/navigation/user/searchaccount.do,"));
    QCOMPARE(GroupTest::WithoutTransId(GroupTest::Body(posts[3], 2)), Json(R"({"text":"ann"})"));

    // The logo is sent as a local path, also for the big logo.
    const QString logo = QUrl::fromLocalFile("/tmp/my logo.png").toString();
    contacts()->updateUserInfo("Me", "hi", logo, "");
    const QStringList commands = GroupTest::CallsOf("UserCommand");
    QCOMPARE(commands.size(), 1);
    QCOMPARE(GroupTest::WithoutTransId(GroupTest::Body(commands.first())),
             Json(R"({"cmd":"modify","userid":"77","name":"Me","summary":"hi",)"
                  R"("logo":"/tmp/my logo.png","biglogo":"/tmp/my logo.png"})"));
    // Lets the answers of these requests be handled within this slot instead of landing in the
    // next one.
    GroupTest::Settle();
  }

  // Replies of the black-list, remark and invitation requests: "code" 1 is
  // success, anything else -999; a request that failed without a JSON answer is a
  // failure too, so that what waits for it (the invitation's progress) ends.
  void httpReplies_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    // Six rows for each of the four requests, 24 rows in all.
    for (const char* request : {"defriend", "addfriend", "setRemark", "invite"}) {
      QTest::newRow(qPrintable(QString(request) + " code 1")) << request << R"({"code":1})" << 0;
      QTest::newRow(qPrintable(QString(request) + " code 0")) << request << R"({"code":0})" << -999;
      QTest::newRow(qPrintable(QString(request) + " code -5"))
          << request << R"({"code":-5})" << -999;
      QTest::newRow(qPrintable(QString(request) + " no code")) << request << R"({"x":1})" << -999;
      QTest::newRow(qPrintable(QString(request) + " not JSON")) << request << "oops" << -999;
      QTest::newRow(qPrintable(QString(request) + " empty")) << request << "" << -999;
    }
  }

  void httpReplies() {
    QFETCH(QString, request);
    QFETCH(QString, text);
    QFETCH(int, result);
    // With status 0, the text alone decides the result.
    httpReply(request, text, 0, result);
  }

  // A request the engine could not carry out (a status, no answer).
  void failedHttpRequests_data() {
    QTest::addColumn<QString>("request");
    for (const char* request : {"defriend", "addfriend", "setRemark", "invite"})
      QTest::newRow(request) << request;
  }

  void failedHttpRequests() {
    QFETCH(QString, request);
    // Status 7 with no text must end as kFailure for every kind of request.
    httpReply(request, "", 7, int(ImContactsManager::kFailure));
  }

  void staleRepliesAreIgnored() {
    QSignalSpy defriended(contacts(), &ImContactsManager::defriendResult);
    QSignalSpy updated(contacts(), &ImContactsManager::updateUserInfoSuccess);
    EngineDouble::SetReply(_REQUEST_HTTP_SENDPOST, 0, R"({"code":1})");
    contacts()->defriend("u1");
    contacts()->addfriend("u1");  // replaces the black-list request
    GroupTest::Settle();
    // The two changes for the same person while the first is out bring a single answer.
    QCOMPARE(defriended.count(), 1);
    // Reports with ids no request has, of any of the three kinds, change nothing: the counts stay
    // as they were.
    deliver(_REQUEST_HTTP_SENDPOST, 0, 0, R"({"code":1})");
    deliver(_REQUEST_HTTP_SENDGET, 0, 424242, R"({"code":1})");
    deliver(_REQUEST_HTTP_USERCOMMAND, 0, 424242, "");
    QCOMPARE(defriended.count(), 1);
    QCOMPARE(updated.count(), 0);
  }

  void searchReplies() {
    QSignalSpy searched(contacts(), &ImContactsManager::searchAccountResult);
    // The add-friend dialog's own list: the member searches have theirs.
    ImSearchUserManager* found = contacts()->accountSearchUserManager();
    // The add-friend dialog has its own list, separate from the two member-search lists, so
    // filling one leaves the others alone.
    QVERIFY(found != ImSearchUserManager::instance());
    QVERIFY(found != ImSearchUserManager::pickerInstance());
    // A row in the shared search list; at the end it must still be there, showing the account
    // search never touched it.
    ImSearchUserManager::instance()->addData(QJsonArray{QJsonObject{{"account", "at1"}}});
    EngineDouble::SetReply(_REQUEST_HTTP_SENDPOST, 0, R"({"code":-5})");
    contacts()->searchAccount("nobody");
    GroupTest::Settle();
    QCOMPARE(searched.count(), 1);
    // A refusal is reported with its own code, -5, and the dialog's list is empty.
    QCOMPARE(searched.last().first().toInt(), -5);
    QCOMPARE(found->rowCount(), 0);
    EngineDouble::SetReply(_REQUEST_HTTP_SENDPOST, 0,
                           R"({"code":1,"result":{"account":"ann","name":"Ann"}})");
    contacts()->searchAccount("ann");
    GroupTest::Settle();
    // A found user is reported as 1 and listed by account with its name.
    QCOMPARE(searched.last().first().toInt(), 1);
    QCOMPARE(found->name("ann"), QStringLiteral("Ann"));
    // The own account is never offered; each search starts empty.
    EngineDouble::SetReply(_REQUEST_HTTP_SENDPOST, 0, R"({"code":1,"result":{"account":"me"}})");
    contacts()->searchAccount("me");
    GroupTest::Settle();
    QCOMPARE(found->rowCount(), 0);
    // ... and is told as no one found, so the dialog says so instead of an empty list.
    QCOMPARE(searched.last().first().toInt(), -5);
    QCOMPARE(ImSearchUserManager::instance()->rowCount(), 1);
    // Empties the shared list so later slots do not see "at1".
    ImSearchUserManager::instance()->wipeData();
  }

  void batchInvitation() {
    QSignalSpy done(contacts(), &ImContactsManager::batchInviteComplete);
    const QString fixture = QFINDTESTDATA("data/invite.vcf");
    QVERIFY(!fixture.isEmpty());
    EngineDouble::SetReply(_REQUEST_HTTP_SENDPOST, 0, R"({"code":1})");
    contacts()->batchInvite(QUrl::fromLocalFile(fixture).toString());
    // The numbers come back from the worker through the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(GroupTest::CallsOf("SendPost").size(), 1, 20000);
    // The post is seen before its answer is handled; Settle then handles the reply that completes
    // the invitation.
    GroupTest::Settle();
    const QStringList posts = GroupTest::CallsOf("SendPost");
    QCOMPARE(posts.size(), 1);
    QVERIFY(posts.first().contains("/userinfo/user/sendinviesm.do,"));
    // First TEL of each closed card, blanks removed; a TEL without parameters
    // is not valid and the unclosed last card is dropped.
    QCOMPARE(GroupTest::WithoutTransId(GroupTest::Body(posts.first(), 2)),
             Json(R"({"mobiles":"13800000000,+8613900000001"})"));
    // Completion comes once, with 0, after the accepted post.
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
    QCOMPARE(done.first().first().toInt(), 0);
  }

  void batchInvitationWithoutNumbersOrFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("result");
    // A file with no numbers completes with 0, while a missing file or a folder completes with
    // kFailure; none of them posts anything.
    QTest::newRow("no phone numbers") << QFINDTESTDATA("data/nophones.vcf") << 0;
    QTest::newRow("missing file") << "/nonexistent/contacts.vcf"
                                  << int(ImContactsManager::kFailure);
    QTest::newRow("a folder") << QDir::tempPath() << int(ImContactsManager::kFailure);
  }

  void batchInvitationWithoutNumbersOrFile() {
    QFETCH(QString, path);
    QFETCH(int, result);
    QSignalSpy done(contacts(), &ImContactsManager::batchInviteComplete);
    contacts()->batchInvite(path);
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
    QCOMPARE(done.first().first().toInt(), result);
    QCOMPARE(GroupTest::CallsOf("SendPost").size(), 0);
  }

  void emptyPathDoesNothing() {
    QSignalSpy done(contacts(), &ImContactsManager::batchInviteComplete);
    // The empty path is ignored, with no completion, so the wait below ends on the second file's
    // single completion, and the count stays at one.
    contacts()->batchInvite("");
    contacts()->batchInvite(QFINDTESTDATA("data/nophones.vcf"));
    // The worker takes files in order: once the second is done, the first was.
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
    QCOMPARE(done.count(), 1);
  }
};

TESMO_CLIENT_TEST_MAIN(TestContactsManager)
#include "tst_contactsmanager.moc"
