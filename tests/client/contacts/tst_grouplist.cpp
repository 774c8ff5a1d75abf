// The group list loaded from the engine's group table (a temporary database
// behind the engine test double), and the group notifications that change it.
#include <QAbstractItemModelTester>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/ImManagerLinks.h"
#include "contacts/GroupTestSupport.h"
#include "contacts/ImContactsManager.h"
#include "contacts/ImGroupEntity.h"
#include "contacts/ImGroupManager.h"
#include "conversations/ImMsgEntity.h"
#include "conversations/ImSessionListManager.h"
#include "conversations/ImSessionManager.h"
#include "double/EngineDouble.h"
#include "shell/ImUiInterface.h"
#include "shell/UIMessage.h"
#include "shell/VConfig.h"
#include "support/ClientTestMain.h"
#include "support/MessageRows.h"

namespace {
// The own roles the decisions are asked for; owners and managers pass the bans.
const struct {
  const char* name;
  int role;
} kRoles[] = {{"owner", 1}, {"manager", 2}, {"member", 3}, {"no role stored", 0}};
}  // namespace

class TestGroupList : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  int m_database = 0;
  std::unique_ptr<QAbstractItemModelTester> m_tester;

  ImGroupManager* groups() { return ImGroupManager::instance(); }
  ImUiInterface* engine() { return ImUiInterface::instance(); }

  void exec(const QString& sql) { QVERIFY2(engine()->dbExecSql(sql), qPrintable(sql)); }

  void insert(QString id, QString name, int state = 0, const QString& parent = QString(),
              int banChat = 0) {
    exec(QStringLiteral("INSERT INTO nq_group (groupid, parentid, groupname, grouplogo, usercount, "
                        "groupstate, banchat, banurl, type) VALUES ('%1', '%2', '%3', 'logo-%1', "
                        "7, %4, %5, 1, 2)")
             .arg(id.replace('\'', "''"), parent, name.replace('\'', "''"))
             .arg(state)
             .arg(banChat));
  }

  QStringList rows() {
    QStringList ids;
    for (int row = 0; row < groups()->rowCount(); ++row)
      ids << groups()->get(row)->property("groupid").toString();
    return ids;
  }

  void notify(const QString& text, int status = 0) {
    GroupTest::Deliver(groups(), _EVENT_COME_GROUPNOTIFY, status, 0, text);
  }

  // A notice as the engine tells it: once the group's row holds what it says
  // (`assignments`; none when empty).
  void told(const QString& groupid, const QString& assignments, const QString& text) {
    if (!assignments.isEmpty())
      exec(QStringLiteral("UPDATE nq_group SET %1 WHERE groupid = '%2'").arg(assignments, groupid));
    notify(text);
  }

 private slots:
  void initTestCase() {
    engine()->initInterface();
    EngineDouble::SetText("GetMyAccount", "me");
    // Group changes reach the conversation list through the program's links.
    ImManagerLinks::wire();
    m_tester = std::make_unique<QAbstractItemModelTester>(
        groups(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  }

  void cleanupTestCase() { m_tester.reset(); }

  // A fresh database per case.
  void init() {
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("db%1.db").arg(++m_database));
    QVERIFY(engine()->SetDatabase(path.toUtf8().constData()) > 0);
    groups()->wipeAccount();
    ImSessionManager::instance()->setProperty("currentSessionId", QString());
    groups()->setGroupname(QString());
    groups()->setGroupIcon(QString());
    groups()->setInfo(QString());
  }

  void loadOrderAndLeftGroups() {
    QSignalSpy counted(groups(), &ImBaseListModel::itemCountChanged);
    insert("r1@group", "One");
    insert("left@group", "Left", 1);
    insert("r2@group", "Two");
    insert("r3@group", "Three");
    groups()->initData();
    QCOMPARE(rows(), (QStringList{"r1@group", "r2@group", "r3@group"}));
    QCOMPARE(counted.count(), 1);
    // A left group is found, but has no row and is never a target.
    QVERIFY(groups()->getGroupEntity("left@group"));
    QCOMPARE(groups()->getGroupname("left@group"), QStringLiteral("Left"));
    groups()->setAllSelected(true);
    QCOMPARE(groups()->selectedAccounts(), (QStringList{"r1@group", "r2@group", "r3@group"}));

    // Loading again adds new groups on top; known ones stay the same items and take
    // what the table holds now.
    exec("UPDATE nq_group SET groupname = 'Renamed' WHERE groupid = 'r1@group'");
    QPointer<ImGroupEntity> first = groups()->getGroupEntity("r1@group");
    insert("r4@group", "Four");
    groups()->initData();
    QCOMPARE(rows(), (QStringList{"r4@group", "r1@group", "r2@group", "r3@group"}));
    QCOMPARE(first.data(), groups()->getGroupEntity("r1@group"));
    QCOMPARE(first->groupname(), QStringLiteral("Renamed"));
    groups()->initData();
    QCOMPARE(groups()->rowCount(), 4);
  }

  // A reload shows the groups the table holds now: a group left since (or gone from
  // the table) loses its row and is no target of a picker or of "sync to", whatever
  // marks it had; a group joined again comes back.
  void reloadDropsGroupsThatWentAway_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<bool>("found");
    QTest::newRow("left") << "UPDATE nq_group SET groupstate = 1 WHERE groupid = 'b@group'"
                          << QStringList{"a@group", "c@group"} << QStringList{"a@group", "c@group"}
                          << true;
    QTest::newRow("gone from the table")
        << "DELETE FROM nq_group WHERE groupid = 'b@group'" << QStringList{"a@group", "c@group"}
        << QStringList{"a@group", "c@group"} << false;
    QTest::newRow("joined again")
        << "UPDATE nq_group SET groupstate = 0 WHERE groupid = 'old@group'"
        << QStringList{"old@group", "a@group", "b@group", "c@group"}
        << QStringList{"a@group", "b@group", "c@group", "old@group"} << true;
    QTest::newRow("nothing changed") << "SELECT 1" << QStringList{"a@group", "b@group", "c@group"}
                                     << QStringList{"a@group", "b@group", "c@group"} << true;
  }

  void reloadDropsGroupsThatWentAway() {
    QFETCH(QString, change);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, targets);
    QFETCH(bool, found);
    insert("a@group", "A");
    insert("b@group", "B");
    insert("old@group", "Old", 1);
    insert("c@group", "C");
    groups()->initData();
    groups()->setAllSelected(true);
    groups()->setAllIsSync(true);
    QPointer<ImGroupEntity> b = groups()->getGroupEntity("b@group");
    exec(change);
    // A status notice loads the list again without a wipe.
    notify(R"({"notify":"status"})");
    QCOMPARE(this->rows(), rows);
    QCOMPARE(groups()->selectedAccounts(), targets);
    QCOMPARE(groups()->isSyncAccounts(), targets);
    groups()->saveIsSyncAccounts();
    QCOMPARE(VConfig::instance()->value("SYNC_GROUPS_LIST").toStringList(), targets);
    QCOMPARE(!b.isNull(), found);
    QCOMPARE(groups()->getGroupEntity("b@group") != nullptr, found);
  }

  // Whether the account is still in a group: the loaded list says so, and before the
  // list is loaded the stored row does; a group the table does not hold is not left.
  void membershipAsStored() {
    insert("in@group", "In");
    insert("out@group", "Out", 1);
    QVERIFY(groups()->isMember("in@group"));
    QVERIFY(!groups()->isMember("out@group"));
    QVERIFY(groups()->isMember("unknown@group"));
    groups()->initData();
    QVERIFY(groups()->isMember("in@group"));
    QVERIFY(!groups()->isMember("out@group"));
    // Joined again and read again.
    exec("UPDATE nq_group SET groupstate=0 WHERE groupid='out@group'");
    groups()->initData();
    QVERIFY(groups()->isMember("out@group"));
  }

  void entityFromTheRow() {
    insert("g1@group", "Team", 0, "", 2);
    groups()->initData();
    ImGroupEntity* group = groups()->getGroupEntity("g1@group");
    QVERIFY(group);
    QCOMPARE(group->grouplogo(), QStringLiteral("logo-g1@group"));
    QCOMPARE(group->usercount(), 7);
    QCOMPARE(group->banChat(), 2);
    QCOMPARE(group->banUrl(), 1);
    QCOMPARE(group->type(), 2);
    QVERIFY(groups()->isBanChat("g1@group"));
    QCOMPARE(group->banPic(), 0);
    QVERIFY(!groups()->isBanChat("unknown@group"));
    QCOMPARE(groups()->joinGroupType("g1@group"), 2);
    QCOMPARE(groups()->joinGroupType("unknown@group"), 0);
    QCOMPARE(groups()->getUsercount("g1@group"), 7);
    QCOMPARE(QQmlEngine::objectOwnership(group), QQmlEngine::CppOwnership);
  }

  // QML reads items through getGroupEntity, also of left groups that no row
  // keeps: its collector must never delete one.
  void itemsFetchedByQmlStayAlive() {
    insert("g1@group", "One", 1);
    groups()->initData();
    QPointer<ImGroupEntity> group = groups()->getGroupEntity("g1@group");
    QVERIFY(group);
    {
      QQmlEngine qml;
      qml.rootContext()->setContextProperty(QStringLiteral("groupManager"), groups());
      QQmlExpression fetch(qml.rootContext(), nullptr,
                           QStringLiteral("groupManager.getGroupEntity('g1@group').groupname"));
      QCOMPARE(fetch.evaluate().toString(), QStringLiteral("One"));
      QQmlExpression(qml.rootContext(), nullptr, QStringLiteral("gc()")).evaluate();
      qml.collectGarbage();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(group);
  }

  void childBeforeParentGetsItsName() {
    insert("child@group", "Child", 0, "parent@group");
    insert("parent@group", "Parent");
    groups()->initData();
    QCOMPARE(groups()->getGroupEntity("child@group")->parentName(), QStringLiteral("Parent"));
    QCOMPARE(groups()->getGroupEntity("parent@group")->parentName(), QString());
  }

  void syncMarksFollowTheTable() {
    VConfig::instance()->setValue("SYNC_GROUPS_LIST", QStringList{"gone@group", "s1@group"});
    insert("s1@group", "S1");
    insert("s2@group", "S2");
    groups()->initData();
    QVERIFY(groups()->getGroupEntity("s1@group")->isSync());
    QVERIFY(!groups()->getGroupEntity("s2@group")->isSync());
    QCOMPARE(VConfig::instance()->value("SYNC_GROUPS_LIST").toStringList(),
             QStringList{"s1@group"});
    groups()->updateIsSync("s2@group", true);
    groups()->saveIsSyncAccounts();
    QCOMPARE(VConfig::instance()->value("SYNC_GROUPS_LIST").toStringList(),
             (QStringList{"s1@group", "s2@group"}));
  }

  void wipeAndRemove() {
    QSignalSpy counted(groups(), &ImBaseListModel::itemCountChanged);
    groups()->wipeData();  // empty: nothing happens
    QCOMPARE(counted.count(), 0);
    insert("a@group", "A");
    insert("b@group", "B");
    groups()->initData();
    QPointer<ImGroupEntity> a = groups()->getGroupEntity("a@group");
    groups()->removeData("");
    groups()->removeData("nobody@group");
    QCOMPARE(groups()->rowCount(), 2);
    groups()->removeData("a@group");
    QVERIFY(a.isNull());
    QCOMPARE(rows(), QStringList{"b@group"});
    groups()->wipeData();
    QCOMPARE(groups()->rowCount(), 0);
    QVERIFY(!groups()->getGroupEntity("b@group"));
  }

  // A group new to the store ("groupchange") while a group's chat is open: every
  // loaded group stays the same item with its row, and the open chat still sends.
  void groupchangeWhileAGroupChatIsOpenKeepsEveryGroup() {
    insert("a@group", "A");
    insert("b@group", "B");
    insert("c@group", "C");
    groups()->initData();
    ImSessionManager* session = ImSessionManager::instance();
    session->setProperty("currentSessionType", 1);
    session->setProperty("currentSessionId", QStringLiteral("b@group"));
    QVERIFY(session->maySend());
    QList<QPointer<ImGroupEntity>> before;
    for (const char* id : {"a@group", "b@group", "c@group"}) before << groups()->getGroupEntity(id);
    insert("d@group", "D");
    QSignalSpy removed(groups(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy ended(session, &ImSessionManager::sendingEnded);
    notify(R"({"notify":"groupchange"})");
    QCOMPARE(removed.count(), 0);
    QCOMPARE(groups()->rowCount(), 4);
    for (const QPointer<ImGroupEntity>& group : before) {
      QVERIFY(group);
      QCOMPARE(groups()->getGroupEntity(group->groupid()), group.data());
    }
    QVERIFY(session->maySend());
    QCOMPARE(ended.count(), 0);
    session->setProperty("currentSessionId", QString());
    session->setProperty("currentSessionType", 0);
  }

  // The members' notices of a new group can come before the answer to its creation
  // and store its row without the account's state; the creation's answer makes it
  // the account's group: listed, and a member, so its chat takes what is sent.
  void aGroupMadeHereIsTheAccountsWhateverItsNoticesStoredFirst() {
    exec(
        "INSERT INTO nq_group (groupid, groupname, usercount, groupstate) "
        "VALUES ('n1@group', '', 3, -1)");
    notify(R"({"notify":"groupchange"})");
    QVERIFY(!rows().contains("n1@group"));
    QVERIFY(!groups()->isMember("n1@group"));
    // The engine takes the answer before the program hears it.
    exec("UPDATE nq_group SET groupstate = 0, groupname = 'N' WHERE groupid = 'n1@group'");
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":1,"result":{"groupid":"n1@group","groupname":"N",)"
                           R"("parentid":""}})");
    QSignalSpy created(groups(), &ImGroupManager::createGroupResult);
    groups()->createGroup("", "N", "0", {"u1", "u2"});
    GroupTest::Settle();
    QCOMPARE(created.count(), 1);
    QVERIFY(groups()->isMember("n1@group"));
    QVERIFY(rows().contains("n1@group"));
    QCOMPARE(groups()->getGroupEntity("n1@group")->groupstate(), 0);
  }

  // The own role, with group ids that hold quotes.
  void roles_data() {
    QTest::addColumn<QString>("groupid");
    QTest::addColumn<int>("role");
    QTest::newRow("owner") << "g1@group" << 1;
    QTest::newRow("quoted id") << "it's@group" << 2;
    QTest::newRow("no row of mine") << "g2@group" << 0;
    QTest::newRow("unknown group") << "zz@group" << 0;
    QTest::newRow("quote that would end the literal") << "x' OR '1'='1" << 0;
  }

  void roles() {
    QFETCH(QString, groupid);
    QFETCH(int, role);
    exec("INSERT INTO nq_groupuser (groupid, account, role) VALUES ('g1@group', 'me', 1)");
    exec("INSERT INTO nq_groupuser (groupid, account, role) VALUES ('it''s@group', 'me', 2)");
    exec("INSERT INTO nq_groupuser (groupid, account, role) VALUES ('g2@group', 'other', 1)");
    QCOMPARE(groups()->getRole(groupid), role);
  }

  // Whether the own account may open a chat alone with a member of a group, the one
  // decision of every door (a sender's picture, a member's cell, a card): the group's
  // owner and managers always; a plain member only where the group does not ban
  // private chats, whether the member is a friend or not.
  void privateChatDecision_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("banned");
    QTest::addColumn<bool>("isFriend");
    QTest::addColumn<bool>("may");
    QTest::newRow("owner, not banned, a stranger") << 1 << false << false << true;
    QTest::newRow("owner, not banned, a friend") << 1 << false << true << true;
    QTest::newRow("owner, banned, a stranger") << 1 << true << false << true;
    QTest::newRow("owner, banned, a friend") << 1 << true << true << true;
    QTest::newRow("manager, not banned, a stranger") << 2 << false << false << true;
    QTest::newRow("manager, not banned, a friend") << 2 << false << true << true;
    QTest::newRow("manager, banned, a stranger") << 2 << true << false << true;
    QTest::newRow("manager, banned, a friend") << 2 << true << true << true;
    QTest::newRow("member, not banned, a stranger") << 3 << false << false << true;
    QTest::newRow("member, not banned, a friend") << 3 << false << true << true;
    QTest::newRow("member, banned, a stranger") << 3 << true << false << false;
    QTest::newRow("member, banned, a friend") << 3 << true << true << false;
    QTest::newRow("no role stored, banned, a stranger") << 0 << true << false << false;
  }

  void privateChatDecision() {
    QFETCH(int, role);
    QFETCH(bool, banned);
    QFETCH(bool, isFriend);
    QFETCH(bool, may);
    const QString person = isFriend ? QStringLiteral("pal") : QStringLiteral("stranger");
    insert("g1@group", "Team", 0, "", banned ? 1 : 0);
    if (role > 0)
      exec(QStringLiteral("INSERT INTO nq_groupuser (groupid, account, role) VALUES "
                          "('g1@group', 'me', %1)")
               .arg(role));
    exec("INSERT INTO nq_groupuser (groupid, account, role) VALUES ('g1@group', 'pal', 3)");
    exec("INSERT INTO nq_groupuser (groupid, account, role) VALUES ('g1@group', 'stranger', 3)");
    exec("INSERT INTO nq_contact (userid, account, name, isfriend) VALUES (7, 'pal', 'Pal', 1)");
    exec("INSERT INTO nq_contact (userid, account, name, isfriend) VALUES (8, 'stranger', 'S', 0)");
    ImContactsManager* contacts = ImContactsManager::instance();
    contacts->wipeData();
    contacts->initData();
    // Asked before the list is loaded (the stored row) and after.
    QCOMPARE(groups()->mayChatPrivately("g1@group", person), may);
    groups()->initData();
    QCOMPARE(groups()->mayChatPrivately("g1@group", person), may);
    contacts->wipeData();
  }

  // Role x the group's ban x the user's mute, asked before the list is loaded (the
  // stored row) and after; a person is no group and bans nothing.
  void speechBanDecision_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("banall");
    QTest::addColumn<bool>("banuser");
    QTest::addColumn<bool>("group");
    QTest::addColumn<int>("ban");
    for (const auto& role : kRoles)
      for (bool banall : {false, true})
        for (bool banuser : {false, true}) {
          const bool passes = role.role == 1 || role.role == 2;
          const int ban = passes ? 0 : banall ? 1 : banuser ? 2 : 0;
          QTest::newRow(qPrintable(QStringLiteral("%1, banall %2, banuser %3")
                                       .arg(role.name)
                                       .arg(banall ? "on" : "off", banuser ? "on" : "off")))
              << role.role << banall << banuser << true << ban;
        }
    QTest::newRow("a person") << 3 << true << true << false << 0;
  }

  void speechBanDecision() {
    QFETCH(int, role);
    QFETCH(bool, banall);
    QFETCH(bool, banuser);
    QFETCH(bool, group);
    QFETCH(int, ban);
    exec(QStringLiteral("INSERT INTO nq_group (groupid, groupname, banall, banuser) VALUES "
                        "('g1@group', 'Team', %1, %2)")
             .arg(banall ? 1 : 0)
             .arg(banuser ? 1 : 0));
    if (role > 0)
      exec(QStringLiteral("INSERT INTO nq_groupuser (groupid, account, role) VALUES "
                          "('g1@group', 'me', %1)")
               .arg(role));
    const QString target = group ? QStringLiteral("g1@group") : QStringLiteral("pal");
    QCOMPARE(groups()->speechBan(target), ban);
    groups()->initData();
    QVERIFY(groups()->getGroupEntity("g1@group"));
    QCOMPARE(groups()->speechBan(target), ban);
  }

  // The bans on links and on pictures: role x the group's switch, asked before the
  // list is loaded and after; a person is no group and bans nothing.
  void linkAndPictureBanDecisions_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("group");
    QTest::addColumn<bool>("links");
    QTest::addColumn<bool>("pictures");
    for (const auto& role : kRoles) {
      const bool holds = role.role != 1 && role.role != 2;
      QTest::newRow(role.name) << role.role << true << holds << holds;
    }
    QTest::newRow("a person") << 3 << false << false << false;
  }

  void linkAndPictureBanDecisions() {
    QFETCH(int, role);
    QFETCH(bool, group);
    QFETCH(bool, links);
    QFETCH(bool, pictures);
    exec(
        "INSERT INTO nq_group (groupid, groupname, banurl, banpic) VALUES ('g1@group', 'T', 1, 1)");
    exec(
        "INSERT INTO nq_group (groupid, groupname, banurl, banpic) VALUES ('g2@group', 'U', 0, 0)");
    for (const char* id : {"g1@group", "g2@group"})
      if (role > 0)
        exec(QStringLiteral("INSERT INTO nq_groupuser (groupid, account, role) VALUES "
                            "('%1', 'me', %2)")
                 .arg(id)
                 .arg(role));
    const QString target = group ? QStringLiteral("g1@group") : QStringLiteral("pal");
    for (bool loaded : {false, true}) {
      if (loaded) groups()->initData();
      QCOMPARE(groups()->linkBan(target), links);
      QCOMPARE(groups()->pictureBan(target), pictures);
      QVERIFY(!groups()->linkBan("g2@group"));
      QVERIFY(!groups()->pictureBan("g2@group"));
      QCOMPARE(groups()->managesGroup(target), role == 1 || role == 2);
    }
  }

  // Whatever road the engine stored a group's information by (the sign-in's sync, the
  // end of a history pass, a group's information answer, a notice), the loaded group
  // follows at once, every field the program shows or decides by, the same item.
  void loadedGroupFollowsTheStore_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("field");
    const char* const roads[] = {"the sign-in's sync", "a history pass", "an information answer",
                                 "a notice"};
    const char* const fields[] = {"banall",    "banuser",   "banUrl",    "banPic",
                                  "banChat",   "role",      "groupname", "grouplogo",
                                  "groupinfo", "usercount", "type"};
    for (const char* road : roads)
      for (const char* field : fields)
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(road, field))) << road << field;
  }

  void loadedGroupFollowsTheStore() {
    QFETCH(QString, road);
    QFETCH(QString, field);
    insert("g1@group", "Team");
    exec("UPDATE nq_group SET banurl = 0, type = 0, groupinfo = 'old' WHERE groupid = 'g1@group'");
    exec("INSERT INTO nq_groupuser (groupid, account, role) VALUES ('g1@group', 'me', 3)");
    groups()->initData();
    QPointer<ImGroupEntity> group = groups()->getGroupEntity("g1@group");
    QVERIFY(group);
    // The value the engine stores, and where.
    const QVariant value = field == "groupname"   ? QVariant("Renamed")
                           : field == "grouplogo" ? QVariant("new.png")
                           : field == "groupinfo" ? QVariant("new intro")
                           : field == "usercount" ? QVariant(42)
                           : field == "role"      ? QVariant(2)
                                                  : QVariant(1);
    if (field == "role") {
      exec("UPDATE nq_groupuser SET role = 2 WHERE groupid = 'g1@group' and account = 'me'");
    } else {
      const QString column = field.toLower();
      exec(QStringLiteral("UPDATE nq_group SET %1 = '%2' WHERE groupid = 'g1@group'")
               .arg(column, value.toString()));
    }
    QVERIFY(group->property(qPrintable(field)) != value);
    if (road == "the sign-in's sync") {
      notify(R"({"notify":"status","group":[]})");
    } else if (road == "a history pass") {
      GroupTest::Deliver(groups(), _EVENT_COME_FINISHIMHISTORY, 0, 0, QString());
    } else if (road == "an information answer") {
      EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                             R"({"code":1,"result":{"groupid":"g1@group"}})");
      groups()->getGroupInfo("g1@group");
      GroupTest::Settle();
    } else {
      notify(R"({"notify":"changeadmin","groupid":"g1@group","members":[{"id":"me"}]})");
    }
    QCOMPARE(groups()->getGroupEntity("g1@group"), group.data());
    QCOMPARE(group->property(qPrintable(field)), value);
  }

  // A ban or mute told live holds at once, its lifting too; nothing is no group.
  void speechBanFollowsTheGroup() {
    insert("g1@group", "Team");
    exec("INSERT INTO nq_groupuser (groupid, account, role) VALUES ('g1@group', 'me', 3)");
    groups()->initData();
    QCOMPARE(groups()->speechBan("g1@group"), 0);
    told("g1@group", "banuser = 1",
         R"({"notify":"ban","groupid":"g1@group","userid":"o","nick":"O"})");
    QCOMPARE(groups()->speechBan("g1@group"), 2);
    told("g1@group", "banall = 1",
         R"({"notify":"groupban","groupid":"g1@group","banall":1,"userid":"o","nick":"O"})");
    QCOMPARE(groups()->speechBan("g1@group"), 1);
    told("g1@group", "banall = 0",
         R"({"notify":"groupban","groupid":"g1@group","banall":0,"userid":"o","nick":"O"})");
    told("g1@group", "banuser = 0",
         R"({"notify":"allow","groupid":"g1@group","userid":"o","nick":"O"})");
    QCOMPARE(groups()->speechBan("g1@group"), 0);
    QCOMPARE(groups()->speechBan(QString()), 0);
  }

  // The decision follows the group: a ban told live holds at once, its lifting too;
  // outside a group nothing forbids a chat, and nobody is no chat.
  void privateChatDecisionFollowsTheGroup() {
    insert("g1@group", "Team");
    exec("INSERT INTO nq_groupuser (groupid, account, role) VALUES ('g1@group', 'me', 3)");
    groups()->initData();
    QVERIFY(groups()->mayChatPrivately("g1@group", "stranger"));
    told("g1@group", "banchat = 1",
         R"({"notify":"groupban","groupid":"g1@group","banchat":1,"userid":"o","nick":"O"})");
    QVERIFY(!groups()->mayChatPrivately("g1@group", "stranger"));
    told("g1@group", "banchat = 0",
         R"({"notify":"groupban","groupid":"g1@group","banchat":0,"userid":"o","nick":"O"})");
    QVERIFY(groups()->mayChatPrivately("g1@group", "stranger"));
    QVERIFY(groups()->mayChatPrivately(QString(), "stranger"));
    QVERIFY(!groups()->mayChatPrivately("g1@group", QString()));
  }

  void muteReadsTheBlackList() {
    EngineDouble::SetText("GetBlackList", "u1,g12@group");
    QVERIFY(!groups()->checkMute("g1@group"));
    QVERIFY(groups()->isGroupMute("g12@group"));
  }

  // Every membership kind, for a group loaded or not, open or not.
  void membershipNotifications_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("open");
    for (const char* kind :
         {"addeduser", "join", "removeuser", "create", "leave", "invite", "remove", "destroy"})
      for (bool loaded : {true, false})
        for (bool open : {true, false})
          QTest::newRow(qPrintable(
              QString("%1%2%3").arg(kind, loaded ? " loaded" : " not loaded", open ? " open" : "")))
              << QString(kind) << loaded << open;
  }

  void membershipNotifications() {
    QFETCH(QString, kind);
    QFETCH(bool, loaded);
    QFETCH(bool, open);
    if (loaded) insert("m1@group", "Old");
    groups()->initData();
    groups()->setMemberCount(0);
    groups()->setGroupname(QString());
    groups()->setGroupIcon(QString());
    if (open)
      ImSessionManager::instance()->setProperty("currentSessionId", QStringLiteral("m1@group"));
    QSignalSpy members(groups(), &ImGroupManager::membersChanged);
    // Removed from the group, or the group gone: the own account is out, as the
    // engine stored it.
    const bool out = kind == QLatin1String("remove") || kind == QLatin1String("destroy");
    told("m1@group",
         QStringLiteral("usercount = 12, groupname = 'New', grouplogo = 'n.png'") +
             (out ? QStringLiteral(", groupstate = 1") : QString()),
         QStringLiteral(R"({"notify":"%1","groupid":"m1@group","membercount":12,)"
                        R"("groupname":"New","logo":"n.png"})")
             .arg(kind));
    // Whoever shows the group's members loads them again.
    QCOMPARE(members.count(), 1);
    QCOMPARE(members.first().first().toString(), QStringLiteral("m1@group"));
    QCOMPARE(groups()->memberCount(), open ? 12 : 0);
    QCOMPARE(groups()->groupname(), open ? QStringLiteral("New") : QString());
    QCOMPARE(groups()->groupIcon(), open ? QStringLiteral("n.png") : QString());
    ImGroupEntity* group = groups()->getGroupEntity("m1@group");
    QCOMPARE(group != nullptr, loaded);
    if (!group) return;
    // The group's own count follows, open or not: the groups entry shows it.
    QCOMPARE(group->usercount(), 12);
    QCOMPARE(group->groupname(), QStringLiteral("New"));
    QCOMPARE(group->grouplogo(), QStringLiteral("n.png"));
    // Out of the group, it leaves the list.
    QCOMPARE(group->groupstate(), out ? 1 : 0);
    QCOMPARE(rows().contains(QStringLiteral("m1@group")), !out);
  }

  // Another member's "set": the loaded group takes what the engine stored of it, its
  // conversation row and, while it is the open conversation, the current group what
  // the notice carries; what it leaves out stays.
  void setNoticeShowsEverywhere_data() {
    QTest::addColumn<QString>("fields");  // the notice's fields besides "notify" and "groupid"
    QTest::addColumn<QString>("stored");  // what the engine stores of them
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QString>("info");
    QTest::addColumn<int>("type");
    const QString all = R"("groupname":"Night Crew","logo":"n.png","info":"Be kind","type":1)";
    for (bool open : {true, false}) {
      const char* where = open ? ", open" : "";
      QTest::newRow(qPrintable(QString("everything") + where))
          << all << "groupname = 'Night Crew', grouplogo = 'n.png', groupinfo = 'Be kind', type = 1"
          << open << "Night Crew"
          << "n.png"
          << "Be kind" << 1;
      QTest::newRow(qPrintable(QString("name only") + where))
          << R"("groupname":"Night Crew","userid":"u2","nick":"Two")"
          << "groupname = 'Night Crew'" << open << "Night Crew"
          << "logo-s1@group"
          << "Old intro" << 2;
      QTest::newRow(qPrintable(QString("join type as text") + where)) << R"("type":"0")"
                                                                      << "type = 0" << open << "Old"
                                                                      << "logo-s1@group"
                                                                      << "Old intro" << 0;
      QTest::newRow(qPrintable(QString("introduction emptied") + where))
          << R"("info":"")"
          << "groupinfo = ''" << open << "Old"
          << "logo-s1@group" << QString() << 2;
    }
  }

  void setNoticeShowsEverywhere() {
    QFETCH(QString, fields);
    QFETCH(QString, stored);
    QFETCH(bool, open);
    QFETCH(QString, name);
    QFETCH(QString, logo);
    QFETCH(QString, info);
    QFETCH(int, type);
    insert("s1@group", "Old");
    exec("UPDATE nq_group SET groupinfo = 'Old intro' WHERE groupid = 's1@group'");
    groups()->initData();
    MessageRows::Message message;
    message.from = "u1";
    message.to = "s1@group";
    message.totype = 1;
    QVERIFY(MessageRows::StoreNewest("s1@group", message));
    ImSessionListManager::instance()->initData();
    ImMsgEntity* row = ImSessionListManager::instance()->getSession("s1@group");
    QVERIFY(row);
    row->setName("Old");
    row->setIcon("logo-s1@group");
    groups()->setGroupname("Shown");
    groups()->setGroupIcon("shown.png");
    groups()->setInfo("Shown intro");
    if (open) {
      // As opening the conversation does.
      ImSessionManager::instance()->setProperty("currentSessionId", QStringLiteral("s1@group"));
      groups()->setGroupname("Old");
      groups()->setGroupIcon("logo-s1@group");
      groups()->setInfo("Old intro");
    }
    QSignalSpy changed(groups(), &ImGroupManager::groupChanged);
    told("s1@group", stored,
         QStringLiteral(R"({"notify":"set","groupid":"s1@group",%1})").arg(fields));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toString(), QStringLiteral("s1@group"));
    ImGroupEntity* group = groups()->getGroupEntity("s1@group");
    QCOMPARE(group->groupname(), name);
    QCOMPARE(group->grouplogo(), logo);
    QCOMPARE(group->groupinfo(), info);
    QCOMPARE(group->type(), type);
    QCOMPARE(groups()->joinGroupType("s1@group"), type);
    QCOMPARE(row->name(), name);
    QCOMPARE(row->icon(), logo);
    // The open chat's title and the drawer read the current group.
    QCOMPARE(groups()->groupname(), open ? name : QStringLiteral("Shown"));
    QCOMPARE(groups()->groupIcon(), open ? logo : QStringLiteral("shown.png"));
    QCOMPARE(groups()->info(), open ? info : QStringLiteral("Shown intro"));
  }

  // A "set" without a group, or for a group that is not loaded, touches no loaded
  // group; the conversation row of an unloaded group still follows.
  void setNoticeOfAnotherGroup() {
    insert("s1@group", "Old");
    groups()->initData();
    MessageRows::Message message;
    message.from = "u1";
    message.to = "x@group";
    message.totype = 1;
    QVERIFY(MessageRows::StoreNewest("x@group", message));
    ImSessionListManager::instance()->initData();
    notify(R"({"notify":"set","groupname":"Nobody"})");
    notify(R"({"notify":"set","groupid":"x@group","groupname":"Elsewhere","type":1})");
    QCOMPARE(groups()->getGroupEntity("s1@group")->groupname(), QStringLiteral("Old"));
    QCOMPARE(groups()->getGroupEntity("s1@group")->type(), 2);
    QVERIFY(!groups()->getGroupEntity("x@group"));
    QCOMPARE(ImSessionListManager::instance()->getSession("x@group")->name(),
             QStringLiteral("Elsewhere"));
  }

  // The group information the server gives on opening, as the engine stored it, is
  // what the loaded group holds from then on: its introduction and join type too.
  void informationRefreshesTheLoadedGroup() {
    insert("i1@group", "Old");
    groups()->initData();
    exec(
        "UPDATE nq_group SET groupname = 'Now', groupinfo = 'Fresh', type = 1, usercount = 4 "
        "WHERE groupid = 'i1@group'");
    QCOMPARE(groups()->getGroupEntity("i1@group")->groupname(), QStringLiteral("Old"));
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":1,"result":{"groupid":"i1@group","groupname":"Now",)"
                           R"("info":"Fresh","type":1,"membercount":4}})");
    groups()->getGroupInfo("i1@group");
    GroupTest::Settle();
    ImGroupEntity* group = groups()->getGroupEntity("i1@group");
    QCOMPARE(group->groupname(), QStringLiteral("Now"));
    QCOMPARE(group->groupinfo(), QStringLiteral("Fresh"));
    QCOMPARE(group->type(), 1);
    QCOMPARE(groups()->joinGroupType("i1@group"), 1);
  }

  // The open group's title counts the members the store holds: at opening, also
  // when the count changed while the group was not open (a join by code reported
  // before its chat opened, a sync), and while open, with or without a count in
  // the notice.
  void openGroupCountsTheStoredMembers() {
    insert("n1@group", "Lounge");
    groups()->initData();
    ImSessionManager* session = ImSessionManager::instance();
    exec("UPDATE nq_group SET usercount = 9 WHERE groupid = 'n1@group'");
    session->entrySession("n1@group", 1);
    QCOMPARE(groups()->memberCount(), 9);
    QCOMPARE(groups()->getGroupEntity("n1@group")->usercount(), 9);
    exec("UPDATE nq_group SET usercount = 8 WHERE groupid = 'n1@group'");
    notify(R"({"notify":"removeuser","groupid":"n1@group","members":"X","count":1})");
    QCOMPARE(groups()->memberCount(), 8);
    notify(R"({"notify":"join","groupid":"n1@group","userid":"u7","membercount":10})");
    QCOMPARE(groups()->memberCount(), 10);
    // A group the list has not loaded yet: the store still counts its members.
    exec(
        "INSERT INTO nq_group (groupid, groupname, usercount, groupstate) "
        "VALUES ('n2@group', 'New', 5, 0)");
    session->entrySession("n2@group", 1);
    QCOMPARE(groups()->memberCount(), 5);
    session->setProperty("currentSessionId", QString());
  }

  // A group's conversation row takes the new name and logo of a notification,
  // whether or not the group is open or loaded.
  void conversationRowFollowsTheGroup() {
    MessageRows::Message message;
    message.from = "u1";
    message.to = "c1@group";
    message.totype = 1;
    QVERIFY(MessageRows::StoreNewest("c1@group", message));
    ImSessionListManager::instance()->initData();
    ImMsgEntity* row = ImSessionListManager::instance()->getSession("c1@group");
    QVERIFY(row);
    notify(R"({"notify":"invite","groupid":"c1@group","groupname":"Renamed","logo":"x.png"})");
    QCOMPARE(row->name(), QStringLiteral("Renamed"));
    QCOMPARE(row->icon(), QStringLiteral("x.png"));
    QCOMPARE(groups()->groupname(), QString());  // not the open conversation
  }

  // A "set" answer belongs to the group it was sent for: that group's entity and
  // conversation row follow it, and another group opened meanwhile keeps its title.
  void renameAnswerGoesToItsOwnGroup_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("nameOfA");
    // The engine stores a name the server took before it answers.
    QTest::newRow("taken") << R"({"code":1,"result":{"groupid":"a@group","groupname":"New A"}})"
                           << "New A";
    QTest::newRow("taken, name not echoed") << R"({"code":1,"result":{}})"
                                            << "New A";
    QTest::newRow("refused") << R"({"code":-3,"result":{"groupid":"a@group","groupname":"X"}})"
                             << "Group A";
  }

  void renameAnswerGoesToItsOwnGroup() {
    QFETCH(QString, reply);
    QFETCH(QString, nameOfA);
    insert("a@group", "Group A");
    insert("b@group", "Group B");
    groups()->initData();
    for (const char* id : {"a@group", "b@group"}) {
      MessageRows::Message message;
      message.from = "u1";
      message.to = id;
      message.totype = 1;
      QVERIFY(MessageRows::StoreNewest(id, message));
    }
    ImSessionListManager::instance()->initData();
    ImSessionManager::instance()->setProperty("currentSessionId", QStringLiteral("a@group"));
    groups()->setGroupname("Group A");
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0, reply.toStdString());
    groups()->setGroupInfo("a@group", "New A");
    exec(QStringLiteral("UPDATE nq_group SET groupname = '%1' WHERE groupid = 'a@group'")
             .arg(nameOfA));
    // Group B is opened before the answer comes.
    ImSessionManager::instance()->setProperty("currentSessionId", QStringLiteral("b@group"));
    groups()->setGroupname("Group B");
    GroupTest::Settle();
    QCOMPARE(groups()->groupname(), QStringLiteral("Group B"));
    QCOMPARE(groups()->getGroupEntity("a@group")->groupname(), nameOfA);
    QCOMPARE(groups()->getGroupEntity("b@group")->groupname(), QStringLiteral("Group B"));
    ImMsgEntity* rowOfA = ImSessionListManager::instance()->getSession("a@group");
    QVERIFY(rowOfA);
    QCOMPARE(rowOfA->name(), nameOfA);
    ImMsgEntity* rowOfB = ImSessionListManager::instance()->getSession("b@group");
    QVERIFY(rowOfB);
    QVERIFY(rowOfB->name() != QStringLiteral("New A"));
    groups()->setGroupname(QString());
  }

  // Every notice: the loaded groups follow what the engine stored before telling it,
  // the same items throughout; the changers are told to whoever shows them.
  void notifications() {
    insert("g1@group", "One");
    insert("g2@group", "Two");
    groups()->initData();
    QPointer<ImGroupEntity> g1 = groups()->getGroupEntity("g1@group");

    // "status" (the sign-in's sync): new groups are added, known ones follow.
    insert("g3@group", "Three");
    told("g1@group", "banchat = 1", R"({"notify":"status"})");
    QCOMPARE(rows(), (QStringList{"g3@group", "g1@group", "g2@group"}));
    QCOMPARE(g1.data(), groups()->getGroupEntity("g1@group"));
    QCOMPARE(g1->banChat(), 1);

    // A report with a failure status changes nothing.
    exec("UPDATE nq_group SET groupname = 'Uno' WHERE groupid = 'g1@group'");
    notify(R"({"notify":"groupchange"})", 3);
    QCOMPARE(g1->groupname(), QStringLiteral("One"));

    // "groupchange": every group follows the store, the same items.
    notify(R"({"notify":"groupchange"})");
    QCOMPARE(g1.data(), groups()->getGroupEntity("g1@group"));
    QCOMPARE(g1->groupname(), QStringLiteral("Uno"));
    QCOMPARE(groups()->rowCount(), 3);

    ImGroupEntity* group = g1.data();
    QSignalSpy banall(groups(), &ImGroupManager::banallChanged);
    QSignalSpy ban(groups(), &ImGroupManager::banChanged);
    told("g1@group", "banall = 1, banpic = 1, banchat = 0",
         R"({"notify":"groupban","groupid":"g1@group","banall":1,"banpic":1,"banchat":0,)"
         R"("userid":"u9","nick":"Nine"})");
    QCOMPARE(group->banall(), 1);
    QCOMPARE(group->banPic(), 1);
    QCOMPARE(group->banUrl(), 1);  // absent: unchanged
    QCOMPARE(banall.count(), 1);
    QCOMPARE(banall.first(), (QVariantList{1, "g1@group", "u9", "Nine"}));
    notify(R"({"notify":"groupban","groupid":"nope@group","banall":1})");
    QCOMPARE(banall.count(), 1);

    told("g1@group", "banuser = 1",
         R"({"notify":"ban","groupid":"g1@group","userid":"u9","nick":"Nine"})");
    QCOMPARE(group->banuser(), 1);
    notify(R"({"notify":"ban","groupid":"nope@group","userid":"u8","nick":"N"})");
    told("g1@group", "banuser = 0",
         R"({"notify":"allow","groupid":"g1@group","userid":"u9","nick":"Nine"})");
    QCOMPARE(group->banuser(), 0);
    QCOMPARE(ban.count(), 3);
    QCOMPARE(ban.at(1), (QVariantList{1, "nope@group", "u8", "N"}));
    QCOMPARE(ban.at(2).first().toInt(), 0);

    // Membership changes: the current group's count only for the open conversation;
    // the group's own count and names as stored, always.
    QSignalSpy count(groups(), &ImGroupManager::memberCountChanged);
    told("g1@group", "usercount = 12, groupname = 'Team', grouplogo = 'new.png'",
         R"({"notify":"join","groupid":"g1@group","membercount":12,"groupname":"Team",)"
         R"("logo":"new.png"})");
    QCOMPARE(count.count(), 0);
    QCOMPARE(group->usercount(), 12);
    QCOMPARE(group->groupname(), QStringLiteral("Team"));
    QCOMPARE(group->grouplogo(), QStringLiteral("new.png"));
    QCOMPARE(groups()->groupname(), QString());

    ImSessionManager::instance()->setProperty("currentSessionId", QStringLiteral("g1@group"));
    told("g1@group", "usercount = 11, groupname = 'Crew'",
         R"({"notify":"leave","groupid":"g1@group","membercount":11,"groupname":"Crew"})");
    QCOMPARE(groups()->memberCount(), 11);
    QCOMPARE(group->usercount(), 11);
    QCOMPARE(groups()->groupname(), QStringLiteral("Crew"));
    // Without a group id nothing is touched; unknown kinds are ignored.
    notify(R"({"notify":"remove","membercount":3})");
    notify(R"({"notify":"whatever","groupid":"g1@group","membercount":3})");
    notify("not json");
    QCOMPARE(groups()->memberCount(), 11);
  }
};

TESMO_CLIENT_TEST_MAIN(TestGroupList)
#include "tst_grouplist.moc"
