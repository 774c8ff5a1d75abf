// The group commands: each operation with its arguments becomes exactly one
// recorded request body, or the immediate result 9999 with nothing sent.
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>
#include <functional>

#include "contacts/GroupTestSupport.h"
#include "contacts/ImGroupManager.h"
#include "contacts/ImSearchUserManager.h"
#include "double/EngineDouble.h"
#include "shell/ImUiInterface.h"
#include "support/ClientTestMain.h"

namespace {
using Operation = std::function<void(ImGroupManager*)>;

// A single map shared by every test, filled once in initTestCase; its keys must match the row
// names in commands_data. Being a QMap, it iterates in key order, which fixes the order of the
// loop in nothingIsSentForAGroupTheAccountIsOutOf.
QMap<QString, Operation>& Operations() {
  static QMap<QString, Operation> operations;
  return operations;
}

// insert overwrites, so defining a name twice keeps only the later operation.
void Define(const QString& name, Operation operation) { Operations().insert(name, operation); }

// Text that does not parse gives a null document whose object() is empty, so a malformed expected
// body would be read as "not sent".
QJsonObject Json(const char* text) { return QJsonDocument::fromJson(text).object(); }
}  // namespace

class TestGroupCommands : public QObject {
  Q_OBJECT

  ImGroupManager* groups() { return ImGroupManager::instance(); }

 private slots:
  // Runs once, before any row, so every operation exists by the time commands() looks it up by
  // name.
  void initTestCase() {
    ImUiInterface::instance()->initInterface();
    Define("create", [](ImGroupManager* m) {
      // The empty id in the list is dropped: the expected body lists only u1 and u2.
      m->createGroup("p1", "Team", "1", {"u1", "", "u2"});
    });
    Define("create top-level, no users",
           [](ImGroupManager* m) { m->createGroup("", "T", "0", {}); });
    Define("setcode", [](ImGroupManager* m) { m->setGroupPassword("g1", "1234"); });
    // Three digits are refused at once; the four-digit code above is sent.
    Define("setcode short", [](ImGroupManager* m) { m->setGroupPassword("g1", "123"); });
    Define("setcode no group", [](ImGroupManager* m) { m->setGroupPassword("", "1234"); });
    Define("getbycode", [](ImGroupManager* m) { m->getGroupByPassword("9876"); });
    Define("getbycode reason", [](ImGroupManager* m) { m->getGroupByPassword("9876", "hi"); });
    // Five digits are refused as well, while the four-digit "9876" is sent.
    Define("getbycode long", [](ImGroupManager* m) { m->getGroupByPassword("98765"); });
    Define("leave", [](ImGroupManager* m) { m->leaveGroup("g1"); });
    // An empty group id still sends a leave, with "groupid":"".
    Define("leave empty sent", [](ImGroupManager* m) { m->leaveGroup(""); });
    Define("remove", [](ImGroupManager* m) { m->deleteGroupMember("g1", {"u1"}); });
    Define("remove nobody", [](ImGroupManager* m) { m->deleteGroupMember("g1", {}); });
    // A list holding only an empty id counts as nobody and is refused, like the empty list.
    Define("remove only empty", [](ImGroupManager* m) { m->deleteGroupMember("g1", {""}); });
    Define("adduser", [](ImGroupManager* m) { m->addGroupMembers("g1", {"u1", "u2"}); });
    Define("adduser nobody", [](ImGroupManager* m) { m->addGroupMembers("g1", {}); });
    Define("adduser no group", [](ImGroupManager* m) { m->addGroupMembers("", {"u1"}); });
    // Both switches are given, but the expected body carries only "all":1 and empty ban and allow
    // lists.
    Define("banuser all wins", [](ImGroupManager* m) { m->banuser("g1", "1", "1", ""); });
    // The "0" switch goes out as the number 0, and each id list becomes an array of {"id":…}
    // objects.
    Define("banuser pic", [](ImGroupManager* m) { m->banuser("g1", "", "", "0", {"u1"}, {"u2"}); });
    Define("banuser no group", [](ImGroupManager* m) { m->banuser("", "1", "", ""); });
    Define("banchat", [](ImGroupManager* m) { m->banChat("g1", "1"); });
    // An empty switch is left out, so the body holds only the group id.
    Define("banchat empty", [](ImGroupManager* m) { m->banChat("g1", ""); });
    Define("banchat no group", [](ImGroupManager* m) { m->banChat("", "1"); });
    Define("banscreenshot", [](ImGroupManager* m) { m->banScreenshot("g1", "0"); });
    Define("banscreenshot no group", [](ImGroupManager* m) { m->banScreenshot("", "1"); });
    Define("getinfo", [](ImGroupManager* m) { m->getGroupInfo("g1"); });
    Define("getversion", [](ImGroupManager* m) { m->getGroupVersion("g1"); });
    Define("getuser", [](ImGroupManager* m) { m->loadMoreMembers("g1", 40); });
    // The body has no "language" key, and "num" is 20 whatever the third argument is.
    Define("search", [](ImGroupManager* m) { m->searchMembers("g1", "", 0); });
    Define("set name only", [](ImGroupManager* m) { m->setGroupInfo("g1", "New"); });
    Define("set type only", [](ImGroupManager* m) { m->setGroupInfo("g1", "", "", "", 1); });
    Define("set everything", [](ImGroupManager* m) {
      // The file URL is sent as a plain path ("/tmp/logo.png"); coincost 1.5, maxmember 200 and
      // type 0 go out as numbers.
      m->setGroupInfo("g1", "N", "file:///tmp/logo.png", "hello", 0, "BTC", 1.5, 200);
    });
    Define("set plain logo path",
           [](ImGroupManager* m) { m->setGroupInfo("g1", "", "/tmp/a b.png"); });
    Define("set introduction", [](ImGroupManager* m) { m->setGroupInfo("g1", "", "", "Hi"); });
    Define("set empty introduction",
           [](ImGroupManager* m) { m->setGroupInfo("g1", QString(), QString(), QString()); });
    Define("set name and introduction",
           [](ImGroupManager* m) { m->setGroupInfo("g1", "N", "", "Hi"); });
    Define("search for a picker",
           [](ImGroupManager* m) { m->searchPickerMembers("g1", "An", 20); });
    Define("grant owner", [](ImGroupManager* m) { m->setGrantInfo("g1", {"u1"}); });
    Define("grant admins", [](ImGroupManager* m) { m->setGrantInfo("g1", {}, {"u1", "u2"}); });
    Define("grant members", [](ImGroupManager* m) { m->setGrantInfo("g1", {}, {}, {"u3"}); });
    Define("grant empty admin selection",
           [](ImGroupManager* m) { m->setGrantInfo("g1", {}, {""}); });
    Define("grant empty owner selection", [](ImGroupManager* m) { m->setGrantInfo("g1", {""}); });
    Define("grant no group", [](ImGroupManager* m) { m->setGrantInfo("", {"u1"}); });
    Define("join", [](ImGroupManager* m) { m->joinGroup("g1", "Ann"); });
    // The number becomes "fromid"; "num" is 50 in the expected body.
    Define("getchild", [](ImGroupManager* m) { m->getChildGroups("g1", 7); });
    // The child ids are joined into one text, "c1,c2"; an empty list gives "".
    Define("release", [](ImGroupManager* m) { m->releaseGroup("g1", "p1", {"c1", "c2"}); });
    Define("release none", [](ImGroupManager* m) { m->releaseGroup("g1", "p1", {}); });
    Define("destroy", [](ImGroupManager* m) { m->destroyGroup("g1"); });
  }

  void init() {
    // Every row as a fresh account's: a "leave" answered leaves nothing behind.
    ImGroupManager::instance()->wipeAccount();
    // Clears what the double recorded and answered, so CallsOf in the row sees only its own calls.
    // The name "Me" is the nick in the create bodies.
    EngineDouble::Reset();
    EngineDouble::SetText("GetMyName", "Me");
    EngineDouble::SetText("GetMyAccount", "me");
  }

  void commands_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QJsonObject>("body");  // the whole body but "transid"; empty: not sent
    QTest::addColumn<QString>("refusal");   // the signal that reports 9999 at once
    // Every body built by with() starts with this pair; the search rows are written out in full
    // without it.
    const char* z = R"("language":"zh-CN")";
    // An empty json text becomes an empty QJsonObject, which commands() reads as "nothing is
    // sent".
    auto row = [&](const char* op, const QString& json, const char* refusal = "") {
      QTest::newRow(op) << QString(op)
                        << (json.isEmpty() ? QJsonObject() : Json(json.toUtf8().constData()))
                        << QString(refusal);
    };
    // For example, with("leave", "\"groupid\":\"g1\"") gives
    // {"language":"zh-CN","cmd":"leave","groupid":"g1"}. Empty keys add no comma. keys is
    // dereferenced, so it must not be null.
    auto with = [&](const char* cmd, const char* keys) {
      return QString(R"({%1,"cmd":"%2"%3})").arg(z, cmd, *keys ? QString(",") + keys : "");
    };
    row("create", with("create", R"("groupname":"Team","type":"1","nick":"Me","parentid":"p1",)"
                                 R"("user":[{"id":"u1"},{"id":"u2"}])"));
    row("create top-level, no users",
        with("create", R"("groupname":"T","type":"0","nick":"Me","parentid":"","user":[])"));
    row("setcode", with("setcode", R"("groupid":"g1","code":"1234")"));
    row("setcode short", "", "setGroupPasswordResult");
    row("setcode no group", "", "setGroupPasswordResult");
    row("getbycode", with("getbycode", R"("code":"9876")"));
    row("getbycode reason", with("getbycode", R"("code":"9876","reason":"hi")"));
    row("getbycode long", "", "getGroupByPasswordResult");
    row("leave", with("leave", R"("groupid":"g1")"));
    row("leave empty sent", with("leave", R"("groupid":"")"));
    row("remove", with("remove", R"("groupid":"g1","reason":"","user":[{"id":"u1"}])"));
    row("remove nobody", "", "delGroupMemResult");
    row("remove only empty", "", "delGroupMemResult");
    row("adduser", with("adduser", R"("groupid":"g1","user":[{"id":"u1"},{"id":"u2"}])"));
    row("adduser nobody", "", "addGroupMemResult");
    row("adduser no group", "", "addGroupMemResult");
    row("banuser all wins", with("banuser", R"("groupid":"g1","all":1,"ban":[],"allow":[])"));
    row("banuser pic", with("banuser", R"("groupid":"g1","pic":0,"ban":[{"id":"u1"}],)"
                                       R"("allow":[{"id":"u2"}])"));
    // A change not sent is answered at once, as not taken.
    row("banuser no group", "", "changeAnswered");
    row("banchat", with("banuser", R"("groupid":"g1","chat":1)"));
    row("banchat empty", with("banuser", R"("groupid":"g1")"));
    row("banchat no group", "", "changeAnswered");
    row("banscreenshot", with("banuser", R"("groupid":"g1","screenshot":0)"));
    row("banscreenshot no group", "", "changeAnswered");
    row("getinfo", with("getinfo", R"("groupid":"g1")"));
    row("getversion", with("getversion", R"("groupid":"g1")"));
    row("getuser", with("getuser", R"("groupid":"g1","fromid":40)"));
    row("search", R"({"cmd":"search","groupid":"g1","fromid":0,"nick":"","num":20})");
    // A change that leaves the introduction alone does not carry one: the engine and
    // the group server would store an empty one.
    row("set name only", with("set", R"("groupid":"g1","groupname":"New","coincost":0)"));
    row("set type only", with("set", R"("groupid":"g1","coincost":0,"type":1)"));
    row("set everything",
        with("set", R"("groupid":"g1","groupname":"N","logopath":"/tmp/logo.png",)"
                    R"("info":"hello","coinname":"BTC","coincost":1.5,)"
                    R"("maxmember":200,"type":0)"));
    row("set plain logo path",
        with("set", R"("groupid":"g1","logopath":"/tmp/a b.png","coincost":0)"));
    row("set introduction", with("set", R"("groupid":"g1","info":"Hi","coincost":0)"));
    // A change of nothing else is a change of the introduction: emptying it.
    row("set empty introduction", with("set", R"("groupid":"g1","info":"","coincost":0)"));
    row("set name and introduction",
        with("set", R"("groupid":"g1","groupname":"N","info":"Hi","coincost":0)"));
    row("search for a picker",
        R"({"cmd":"search","groupid":"g1","fromid":20,"nick":"An","num":20})");
    row("grant owner", with("grantuser", R"("groupid":"g1","owner":[{"id":"u1"}])"));
    row("grant admins", with("grantuser", R"("groupid":"g1","admin":[{"id":"u1"},{"id":"u2"}])"));
    row("grant members", with("grantuser", R"("groupid":"g1","member":[{"id":"u3"}])"));
    row("grant empty admin selection", with("grantuser", R"("groupid":"g1","admin":[])"));
    row("grant empty owner selection", "", "setGrantInfoResult");
    row("grant no group", "", "setGrantInfoResult");
    row("join", with("join", R"("groupid":"g1","nick":"Ann")"));
    row("getchild", with("getchild", R"("groupid":"g1","fromid":7,"num":50)"));
    row("release", with("release", R"("groupid":"g1","parentid":"p1","childid":"c1,c2")"));
    row("release none", with("release", R"("groupid":"g1","parentid":"p1","childid":"")"));
    row("destroy", with("destroy", R"("groupid":"g1")"));
  }

  void commands() {
    QFETCH(QString, operation);
    QFETCH(QJsonObject, body);
    QFETCH(QString, refusal);
    // Catches a data row whose name has no registered operation before it is called.
    QVERIFY2(Operations().contains(operation), qPrintable(operation));
    // Every result signal, recorded synchronously.
    const QMetaObject* meta = groups()->metaObject();
    QList<QSignalSpy*> spies;
    QStringList names;
    // Starting at methodOffset limits the spies to signals declared by ImGroupManager's own class,
    // not its bases.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
      const QMetaMethod method = meta->method(i);
      if (method.methodType() == QMetaMethod::Signal &&
          (method.name().endsWith("Result") || method.name() == "changeAnswered"))
        spies << new QSignalSpy(groups(), ("2" + method.methodSignature()).constData()),
            names << QString::fromLatin1(method.name());
    }
    Operations().value(operation)(groups());
    QStringList emitted;
    QVariantList arguments;
    // Each spy is deleted here once read. arguments keeps the first emission of the last spy that
    // fired, which is enough because the checks below require at most one signal.
    for (int i = 0; i < spies.size(); ++i) {
      if (spies[i]->count()) {
        emitted << names[i];
        arguments = spies[i]->first();
      }
      delete spies[i];
    }
    const QStringList sent = GroupTest::CallsOf("GroupCommand");
    // Not sent: no command recorded, no dialog id requested, and exactly the expected refusal
    // signal fired.
    if (body.isEmpty()) {
      QCOMPARE(sent.size(), 0);
      QCOMPARE(GroupTest::CallsOf("CreateDialogID").size(), 0);
      QCOMPARE(emitted, QStringList{refusal});
      if (refusal == QLatin1String("changeAnswered")) {
        // changeAnswered carries the dialog id first and whether the change was taken last.
        QCOMPARE(arguments.first().toInt(), 0);  // no dialog id
        QCOMPARE(arguments.last().toBool(), false);
        return;
      }
      // kNotSent is the 9999 that refusals report.
      QCOMPARE(arguments.first().toInt(), ImGroupManager::kNotSent);
      if (refusal == QLatin1String("getGroupByPasswordResult"))
        QCOMPARE(arguments.at(1).toString(), QString());
      return;
    }
    // A sent command answers nothing synchronously; its result comes later.
    QCOMPARE(emitted, QStringList());
    QCOMPARE(sent.size(), 1);
    // transid differs per request, so it is stripped before the bodies are compared.
    QCOMPARE(GroupTest::WithoutTransId(GroupTest::Body(sent.first())), body);
    // The dialog id is the one CreateDialogID gave.
    const QString did = sent.first().section('(', 1).section(',', 0, 0);
    QVERIFY(did.toInt() > 0);
    GroupTest::Settle();
  }

  void searchEmptiesTheSearchListFirst() {
    // Each list is seeded with one row, so the emptying of one can be told apart from the other.
    ImSearchUserManager::instance()->addData(QJsonArray{QJsonObject{{"account", "x"}}});
    ImSearchUserManager::pickerInstance()->addData(QJsonArray{QJsonObject{{"account", "y"}}});
    QCOMPARE(ImSearchUserManager::instance()->rowCount(), 1);
    groups()->searchMembers("g1", "a", 20);
    QCOMPARE(ImSearchUserManager::instance()->rowCount(), 0);
    // Each search empties its own list only.
    QCOMPARE(ImSearchUserManager::pickerInstance()->rowCount(), 1);
    // The picker's own search empties only the picker's list.
    groups()->searchPickerMembers("g1", "a", 0);
    QCOMPARE(ImSearchUserManager::pickerInstance()->rowCount(), 0);
    GroupTest::Settle();
  }

  // Once the account is out of a group, nothing is sent for it: every command that
  // names it answers at once as not sent, a change as refused. Back in, they go again.
  void nothingIsSentForAGroupTheAccountIsOutOf() {
    // These operations name no existing group, or name one that is never removed (the empty id),
    // so they are skipped. The "no group" rows are skipped too, since they refuse whatever the
    // membership.
    const QStringList unnamed = {"create",         "create top-level, no users",
                                 "getbycode",      "getbycode reason",
                                 "getbycode long", "leave empty sent"};
    // A "remove" notice for g1 takes the account out of g1, while g2 is untouched and still counts
    // as a member.
    GroupTest::Deliver(groups(), _EVENT_COME_GROUPNOTIFY, 0, 0,
                       R"({"notify":"remove","groupid":"g1","userid":"owner"})");
    QVERIFY(!groups()->isMember("g1"));
    QVERIFY(groups()->isMember("g2"));
    // Every operation naming g1 is run against the removed membership, in the map's key order.
    for (auto it = Operations().cbegin(); it != Operations().cend(); ++it) {
      if (unnamed.contains(it.key()) || it.key().contains("no group")) continue;
      // Reset per operation so the CallsOf checks count only this operation's calls.
      EngineDouble::Reset();
      QList<QSignalSpy*> spies;
      const QMetaObject* meta = groups()->metaObject();
      for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // Only the Result signals are spied here; changeAnswered is spied separately because it
        // reports 0, not kNotSent.
        if (method.methodType() == QMetaMethod::Signal && method.name().endsWith("Result"))
          spies << new QSignalSpy(groups(), ("2" + method.methodSignature()).constData());
      }
      QSignalSpy answers(groups(), &ImGroupManager::changeAnswered);
      it.value()(groups());
      QCOMPARE(GroupTest::CallsOf("GroupCommand").size(), 0);
      QCOMPARE(GroupTest::CallsOf("CreateDialogID").size(), 0);
      int notSent = 0;
      for (QSignalSpy* spy : spies) {
        for (const QVariantList& emitted : *spy) {
          QCOMPARE(emitted.first().toInt(), ImGroupManager::kNotSent);
          ++notSent;
        }
        delete spy;
      }
      for (const QVariantList& answer : answers) {
        QCOMPARE(answer.first().toInt(), 0);
        QCOMPARE(answer.last().toBool(), false);
      }
      // Each operation must answer at least once, either as not sent or as a refused change;
      // silence fails with its name.
      QVERIFY2(notSent + answers.size() >= 1, qPrintable(it.key()));
    }
    EngineDouble::Reset();
    // Muting a group the account is out of returns 0 and posts nothing.
    QCOMPARE(groups()->muteNotifications("g1", true), 0);
    QCOMPARE(GroupTest::CallsOf("SendPost").size(), 0);

    // Added again: sent again.
    GroupTest::Deliver(groups(), _EVENT_COME_GROUPNOTIFY, 0, 0,
                       R"({"notify":"add","groupid":"g1","userid":"owner"})");
    QVERIFY(groups()->isMember("g1"));
    // Once g1 is added back, the same join is sent as a single command.
    groups()->joinGroup("g1", "Ann");
    QCOMPARE(GroupTest::CallsOf("GroupCommand").size(), 1);
    GroupTest::Settle();
  }

  void muteIsAPostToTheBlackList() {
    // true posts "adduser" and false posts "deluser", both to the black-list address, in call
    // order.
    groups()->muteNotifications("g1@group", true);
    groups()->muteNotifications("g1@group", false);
    const QStringList posts = GroupTest::CallsOf("SendPost");
    QCOMPARE(posts.size(), 2);
    QVERIFY(posts[0].contains("/userinfo/user/setblack.do"));
    QCOMPARE(GroupTest::WithoutTransId(GroupTest::Body(posts[0], 2)),
             Json(R"({"adduser":"g1@group"})"));
    QCOMPARE(GroupTest::WithoutTransId(GroupTest::Body(posts[1], 2)),
             Json(R"({"deluser":"g1@group"})"));
    GroupTest::Settle();
  }
};

TESMO_CLIENT_TEST_MAIN(TestGroupCommands)
#include "tst_groupcommands.moc"
