// Group reports: command replies (200301) through the engine test double, group
// notifications (100009) against a group list loaded from a temporary database,
// and the reply to a mute request.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <functional>

#include "app/ImManagerLinks.h"
#include "contacts/GroupTestSupport.h"
#include "contacts/ImGroupAdminManager.h"
#include "contacts/ImGroupChildManager.h"
#include "contacts/ImGroupEntity.h"
#include "contacts/ImGroupManager.h"
#include "contacts/ImGroupMemberManager.h"
#include "contacts/ImSearchUserManager.h"
#include "conversations/ImSessionManager.h"
#include "double/EngineDouble.h"
#include "shell/ImUiInterface.h"
#include "shell/UIMessage.h"
#include "support/ClientTestMain.h"

namespace {
using Operation = std::function<void(ImGroupManager*)>;

// Builds, on first call, a map from a command's name to a lambda that sends that command once with
// fixed arguments, mostly for "g1@group". commandReplies, staleRepliesAreDropped and
// answersAfterAnotherConversationWasOpened share it. value() on a name that is not a key returns
// an empty std::function, and calling that throws std::bad_function_call. So every operation named
// in a data row must be one of these keys, except "mute", which its test sends by hand.
const QMap<QString, Operation>& Operations() {
  static const QMap<QString, Operation> operations{
      {"create", [](ImGroupManager* m) { m->createGroup("", "N", "0", {"u1"}); }},
      {"setcode", [](ImGroupManager* m) { m->setGroupPassword("g1@group", "1234"); }},
      {"getbycode", [](ImGroupManager* m) { m->getGroupByPassword("1234"); }},
      {"leave", [](ImGroupManager* m) { m->leaveGroup("g1@group"); }},
      {"remove", [](ImGroupManager* m) { m->deleteGroupMember("g1@group", {"u1"}); }},
      {"adduser", [](ImGroupManager* m) { m->addGroupMembers("g1@group", {"u1"}); }},
      {"banuser", [](ImGroupManager* m) { m->banChat("g1@group", "1"); }},
      {"getinfo", [](ImGroupManager* m) { m->getGroupInfo("g1@group"); }},
      {"getversion", [](ImGroupManager* m) { m->getGroupVersion("g1@group"); }},
      {"getuser", [](ImGroupManager* m) { m->loadMoreMembers("g1@group", 0); }},
      {"search", [](ImGroupManager* m) { m->searchMembers("g1@group", "a", 0); }},
      {"picker search", [](ImGroupManager* m) { m->searchPickerMembers("g1@group", "a", 0); }},
      {"set", [](ImGroupManager* m) { m->setGroupInfo("g1@group", "N"); }},
      {"grantuser", [](ImGroupManager* m) { m->setGrantInfo("g1@group", {"u1"}); }},
      {"join", [](ImGroupManager* m) { m->joinGroup("g1@group", "Ann"); }},
      {"getchild", [](ImGroupManager* m) { m->getChildGroups("g1@group", 0); }},
      {"release", [](ImGroupManager* m) { m->releaseGroup("g1@group", "p", {"c"}); }},
      {"destroy", [](ImGroupManager* m) { m->destroyGroup("g1@group"); }},
  };
  return operations;
}

// Records the result signals of the group list, in emission order.
class Results : public QObject {
 public:
  // Walks only the signals the manager's own class declares, because methodOffset() skips those of
  // QObject and any base class, and gives each one its own QSignalSpy. Build a Results before
  // sending the command, so that emissions raised inside the send call are recorded too.
  explicit Results(ImGroupManager* groups) {
    const QMetaObject* meta = groups->metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
      const QMetaMethod method = meta->method(i);
      if (method.methodType() != QMetaMethod::Signal) continue;
      // A "2" prefix on the signature makes the same string the SIGNAL() macro makes, which is the
      // form QSignalSpy's const char* constructor expects.
      auto* spy = new QSignalSpy(groups, ("2" + method.methodSignature()).constData());
      // Keyed by the bare name, not the full signature. If a name is overloaded, of() returns only
      // the first matching spy, in meta-object order.
      m_spies.append({QString::fromLatin1(method.name()), spy});
    }
  }
  // The spies have no QObject parent, so this destructor is what frees them.
  ~Results() override {
    for (auto& entry : m_spies) delete entry.second;
  }
  // Every emission of the signal so far.
  QList<QVariantList> of(const QString& name) const {
    // Linear search that returns a copy of the spy's recorded argument lists. An unknown or
    // misspelt name returns an empty list, so a typo shows up as "0 emissions" rather than as an
    // error.
    for (const auto& entry : m_spies)
      if (entry.first == name) return *entry.second;
    return {};
  }

 private:
  // Pairs of signal name and spy, in the order of the meta-object's method index.
  QList<QPair<QString, QSignalSpy*>> m_spies;
};

// The row label used in the data tables for an accepted reply, so row names read like "ok
// setcode".
const char kOk[] = "ok";

// What a change changes, as changeAnswered carries it.
int What(ImGroupManager::Change change) { return int(change); }
}  // namespace

// Each slot runs after init(), so every case, and every data row, starts from a wiped account,
// wiped lists and no open conversation.
class TestGroupReports : public QObject {
  Q_OBJECT

  ImGroupManager* groups() { return ImGroupManager::instance(); }

  // Hands a raw event straight to the manager through GroupTest::Deliver: method code, transport
  // status, dialog id and body text. No request is sent. Cases use it for group notifications and
  // for dialog ids that no request is waiting on.
  void deliver(int method, int status, int did, const QString& text) {
    GroupTest::Deliver(groups(), method, status, did, text);
  }

  // The user opens the group's conversation ("" closes it), as the chat page does:
  // the current group shows what the store holds of it.
  void open(const QString& groupid, const QString& name = QString()) {
    // Setting currentSessionId is what makes the manager treat this group as the open
    // conversation. The name, introduction and count are then reset, so a later assertion can tell
    // whether a reply wrote into them.
    ImSessionManager::instance()->setProperty("currentSessionId", groupid);
    groups()->setGroupname(name);
    groups()->setInfo(QString());
    groups()->setMemberCount(0);
  }

 private slots:
  // Runs once before all cases. The interface is set up before the links are wired.
  void initTestCase() {
    ImUiInterface::instance()->initInterface();
    // Group notices reach the conversation list through the program's links.
    ImManagerLinks::wire();
  }

  // Runs before every case and every data row.
  void init() {
    // Settled before the wipe, so that anything the previous case left in flight is handled first
    // and cannot land in the freshly wiped state.
    GroupTest::Settle();
    // Every case as a fresh account's: a "leave" or a refusal answered leaves nothing
    // behind.
    groups()->wipeAccount();
    // Reset drops the previous case's scripted replies. GetMyAccount is then scripted to "me",
    // which the membership rows compare against the "userid" of a notification.
    EngineDouble::Reset();
    EngineDouble::SetText("GetMyAccount", "me");
    ImGroupAdminManager::instance()->wipeData();
    ImGroupMemberManager::instance()->wipeData();
    ImSearchUserManager::instance()->wipeData();
    ImSearchUserManager::pickerInstance()->wipeData();
    ImGroupChildManager::instance()->wipeData();
    // No conversation is open at the start of a case.
    ImSessionManager::instance()->setProperty("currentSessionId", QString());
  }

  // One command, one scripted reply: the result signal and its values.
  void commandReplies_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QVariantList>("values");
    // The manager's own result codes. The rows only compare them via toString(), so their values
    // do not matter here.
    const int refused = ImGroupManager::kRefused;
    const int notSent = ImGroupManager::kNotSent;
    // A body that is not JSON. Each command's rows show what it reports when the reply cannot be
    // parsed.
    const QString garbage = "<html>502</html>";
    // A refusal with "code" -3 that carries another group id, a nick and an endid. It shows that
    // the result still names g1@group and that a refused page reports no endid.
    const QString no = R"({"code":-3,"result":{"groupid":"n1@group","nick":"x","endid":9}})";
    // The group server's other refusal: "code" 1 with an error word for "cmd".
    const QString word =
        R"({"code":1,"result":{"cmd":"GROUP_ERR_RESOURCE","groupid":"n1@group","endid":9}})";
    auto row = [](const QString& name, const QString& op, int status, const QString& text,
                  const char* signal, const QVariantList& values) {
      QTest::newRow(qPrintable(op + " " + name))
          << op << status << text << QString(signal) << values;
    };
    // Every result names the group its command was sent for.
    const QString g = "g1@group";
    // For these seven commands the result is (code, group). A non-zero status passes through as
    // the code, an unparsable body counts as success (0), and both refusal forms give kRefused.
    // For example, "status leave" with status 5 gives {5, "g1@group"}.
    for (const char* op :
         {"setcode", "leave", "remove", "adduser", "getversion", "grantuser", "getinfo"}) {
      // A throwaway map, built on each pass, only to look up the op's signal name.
      const char* signal =
          QMap<QString, const char*>{
              {"setcode", "setGroupPasswordResult"},   {"leave", "leaveGroupResult"},
              {"remove", "delGroupMemResult"},         {"adduser", "addGroupMemResult"},
              {"getversion", "getGroupVersionResult"}, {"grantuser", "setGrantInfoResult"},
              {"getinfo", "getGroupInfoResult"}}
              .value(op);
      // Here "code" 1 becomes result code 0. getbycode, release and destroy report 1 for the same
      // reply.
      row(kOk, op, 0, R"({"code":1,"result":{}})", signal, {0, g});
      row("status", op, 5, R"({"code":1})", signal, {5, g});
      row("not JSON", op, 0, garbage, signal, {0, g});
      row("refused", op, 0, no, signal, {refused, g});
      row("error word", op, 0, word, signal, {refused, g});
    }
    // A change's answer: its group, what it changes, the state asked for, taken or not.
    // The own nickname goes as a "join", a change with a result signal of its own too.
    const QMap<QString, QVariantList> changes{
        {"set", {"g1@group", What(ImGroupManager::Change::Name), false}},
        {"banuser", {"g1@group", What(ImGroupManager::Change::Chat), true}},
        {"join", {"g1@group", What(ImGroupManager::Change::Nick), false}}};
    // The trailing flag is "taken". It is true for "code" 1 and for an unparsable body. It is
    // false for a non-zero status and for either refusal form, for example "status banuser" gives
    // {g1@group, Chat, true, false}.
    for (const char* op : {"banuser", "set", "join"}) {
      const QVariantList change = changes.value(op);
      row(kOk, op, 0, R"({"code":1,"result":{"groupid":"g1@group"}})", "changeAnswered",
          change + QVariantList{true});
      row("status", op, 7, "", "changeAnswered", change + QVariantList{false});
      row("not JSON", op, 0, garbage, "changeAnswered", change + QVariantList{true});
      row("refused", op, 0, no, "changeAnswered", change + QVariantList{false});
      row("error word", op, 0, word, "changeAnswered", change + QVariantList{false});
    }
    // A join also emits joinGroupResult with (code, group). It has rows only for ok, status and a
    // numeric refusal.
    row(kOk, "join", 0, R"({"code":1,"result":{}})", "joinGroupResult", {0, g});
    row("status", "join", 5, R"({"code":1})", "joinGroupResult", {5, g});
    row("refused", "join", 0, no, "joinGroupResult", {refused, g});
    // Only an accepted creation carries values: the new id, the name and the parent id from the
    // reply. A status passes through (5) with empty strings. Unparsable, refused and error-word
    // replies all give kRefused with empty strings.
    row(kOk, "create", 0,
        R"({"code":1,"result":{"groupid":"n1@group","groupname":"N","parentid":"p"}})",
        "createGroupResult", {0, "n1@group", "N", "p"});
    row("status", "create", 5, "", "createGroupResult", {5, "", "", ""});
    row("not JSON: no group id", "create", 0, garbage, "createGroupResult", {refused, "", "", ""});
    row("refused", "create", 0, no, "createGroupResult", {refused, "", "", ""});
    row("error word", "create", 0, word, "createGroupResult", {refused, "", "", ""});
    // A join by code reports 1 and the group id found. A transport status gives kNotSent rather
    // than the status, and a numeric "code" such as -14 is reported as it is.
    row(kOk, "getbycode", 0, R"({"code":1,"result":{"groupid":"g7@group"}})",
        "getGroupByPasswordResult", {1, "g7@group"});
    row("status", "getbycode", 5, "", "getGroupByPasswordResult", {notSent, ""});
    row("wrong code", "getbycode", 0, R"({"code":-14})", "getGroupByPasswordResult", {-14, ""});
    // Joined only with a group to open: anything else is a failure, the group
    // server's error words of the join codes with their numbers.
    row("not JSON", "getbycode", 0, garbage, "getGroupByPasswordResult", {refused, ""});
    // "code" 1 with no group id is still a failure, because there is no group to open.
    row("no group id", "getbycode", 0, R"({"code":1,"result":{}})", "getGroupByPasswordResult",
        {refused, ""});
    // Maps each error word in "cmd" to the number getbycode reports for it. A word outside the
    // join codes, such as GROUP_ERR_RESOURCE, falls back to kRefused. Each row is named by its
    // word.
    const struct {
      const char* word;
      int code;
    } words[] = {{"GROUP_ERR_EXPIRED", -13},
                 {"GROUP_ERR_CODE", -14},
                 {"GROUP_ERR_INVITEONLY", -19},
                 {"GROUP_ERR_DENY", -20},
                 {"GROUP_ERR_RESOURCE", refused}};
    for (const auto& w : words)
      row(w.word, "getbycode", 0,
          QString(R"({"code":1,"result":{"cmd":"%1","groupid":"g7@group"}})").arg(w.word),
          "getGroupByPasswordResult", {w.code, ""});
    // release and destroy report 1 when accepted and kNotSent on a status. A numeric refusal
    // passes its own code through (-3), an unparsable body gives 0, and an error word gives
    // kRefused.
    for (const char* op : {"release", "destroy"}) {
      const char* signal = QString(op) == "release" ? "releaseResult" : "destroyResult";
      row(kOk, op, 0, R"({"code":1})", signal, {1, g});
      row("status", op, 5, R"({"code":1})", signal, {notSent, g});
      row("not JSON", op, 0, garbage, signal, {0, g});
      row("refused", op, 0, R"({"code":-3})", signal, {-3, g});
      row("error word", op, 0, word, signal, {refused, g});
    }
    // Paged commands report (code, endid, group). endid comes from the reply, is 0 when absent
    // (the last page), and is -1 on any failure. For example, "ok getuser" gives {0, 30,
    // "g1@group"}, while "refused getuser" gives -1 even though its body holds endid 9.
    for (const char* op : {"getuser", "search", "picker search", "getchild"}) {
      const char* signal =
          QMap<QString, const char*>{{"getuser", "loadMoreMembersResult"},
                                     {"search", "searchMembersResult"},
                                     {"picker search", "searchPickerMembersResult"},
                                     {"getchild", "getChildGroupsResult"}}
              .value(op);
      row(kOk, op, 0, R"({"code":1,"result":{"endid":30}})", signal, {0, 30, g});
      row("last page", op, 0, R"({"code":1,"result":{}})", signal, {0, 0, g});
      row("status", op, 5, "", signal, {5, -1, g});
      row("not JSON", op, 0, garbage, signal, {0, 0, g});
      row("refused", op, 0, no, signal, {refused, -1, g});
      row("error word", op, 0, word, signal, {refused, -1, g});
    }
  }

  // Order matters: the spies exist before the send, and the reply is scripted for the
  // group-command code before the command goes out. Settle then lets the answer arrive.
  void commandReplies() {
    QFETCH(QString, operation);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QString, signal);
    QFETCH(QVariantList, values);
    Results results(groups());
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, status, text.toStdString());
    Operations().value(operation)(groups());
    GroupTest::Settle();
    QList<QVariantList> seen = results.of(signal);
    // Exactly one emission, so neither a missing answer nor a duplicate passes.
    QCOMPARE(seen.size(), 1);
    // A change's answer starts with the dialog id its request returned.
    if (signal == QLatin1String("changeAnswered")) {
      // takeFirst() strips the dialog id, which differs from run to run, so the remaining
      // arguments line up with the row's values. An id of 0 or less fails here.
      QVERIFY(seen.first().takeFirst().toInt() > 0);
    }
    // Checking the size first keeps the loop below from reading past the end of either list.
    QCOMPARE(seen.first().size(), values.size());
    // Compared as strings, so an int 0 matches "0" and a bool true matches "true", whatever
    // QVariant type the signal carried.
    for (int i = 0; i < values.size(); ++i)
      QCOMPARE(seen.first().at(i).toString(), values.at(i).toString());
  }

  // The user opens another conversation before the answer comes: every result names
  // the group its command was sent for, and nothing of the conversation open now
  // (its title, introduction, count, nickname, picture, people) takes the other
  // group's.
  void answersAfterAnotherConversationWasOpened_data() {
    // One row per command: the command, its result signal, and the argument index where the signal
    // names its group.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("at");  // the group's place among the signal's arguments
    const struct {
      const char* operation;
      const char* signal;
      int at;
    } rows[] = {{"setcode", "setGroupPasswordResult", 1},
                {"leave", "leaveGroupResult", 1},
                {"remove", "delGroupMemResult", 1},
                {"adduser", "addGroupMemResult", 1},
                {"banuser", "changeAnswered", 1},
                {"getinfo", "getGroupInfoResult", 1},
                {"getversion", "getGroupVersionResult", 1},
                {"getuser", "loadMoreMembersResult", 2},
                {"search", "searchMembersResult", 2},
                {"picker search", "searchPickerMembersResult", 2},
                {"set", "changeAnswered", 1},
                {"grantuser", "setGrantInfoResult", 1},
                {"join", "joinGroupResult", 1},
                {"getchild", "getChildGroupsResult", 2},
                {"release", "releaseResult", 1},
                {"destroy", "destroyResult", 1},
                {"mute", "muteResult", 1}};
    // Row names are the command names.
    for (const auto& row : rows)
      QTest::newRow(row.operation) << row.operation << row.signal << row.at;
  }

  void answersAfterAnotherConversationWasOpened() {
    QFETCH(QString, operation);
    QFETCH(QString, signal);
    QFETCH(int, at);
    // Everything an answer about the first group can bring.
    const char* first =
        R"({"code":1,"result":{"groupid":"g1@group","groupname":"First","info":"The first",)"
        R"("membercount":9,"nick":"first-nick","logo":"f.png","code":"1234","countdown":60,)"
        R"("owner":[{"account":"o1"}],"admin":[{"account":"a1"}],"member":[{"account":"m1"}],)"
        R"("user":[{"account":"u1"}],"child":[{"groupid":"c1@group"}],"endid":0}})";
    // Replies are scripted for both codes, because the mute goes out through the send-post request
    // and every other command through the group command.
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0, first);
    EngineDouble::SetReply(_REQUEST_HTTP_SENDPOST, 0, R"({"code":1})");
    open("g1@group", "First");
    Results results(groups());
    if (operation == QLatin1String("mute"))
      groups()->muteNotifications("g1@group", true);
    else
      Operations().value(operation)(groups());
    // The switch to g2, along with its nick and icon, happens before Settle, so each answer
    // arrives while g2 is the open conversation.
    open("g2@group", "Second");
    groups()->setNick("second-nick");
    groups()->setGroupIcon("s.png");
    GroupTest::Settle();

    const QList<QVariantList> seen = results.of(signal);
    QCOMPARE(seen.size(), 1);
    // value(at) returns an invalid QVariant when at is out of range, which converts to "" and
    // fails the compare instead of crashing.
    QCOMPARE(seen.first().value(at).toString(), QStringLiteral("g1@group"));
    // Every visible field still holds what open() and the setters put there for g2, not the
    // "First" values of the reply.
    QCOMPARE(groups()->groupname(), QStringLiteral("Second"));
    QCOMPARE(groups()->info(), QString());
    QCOMPARE(groups()->memberCount(), 0);
    QCOMPARE(groups()->nick(), QStringLiteral("second-nick"));
    QCOMPARE(groups()->groupIcon(), QStringLiteral("s.png"));
    QCOMPARE(groups()->code(), QString());
    // All four lists stay empty, although the reply carried owner, admin, member, user and child
    // entries.
    QCOMPARE(ImGroupAdminManager::instance()->getMemberCount(), 0);
    QCOMPARE(ImGroupMemberManager::instance()->getMemberCount(), 0);
    QCOMPARE(ImGroupChildManager::instance()->getMemberCount(), 0);
    QCOMPARE(ImSearchUserManager::instance()->getMemberCount(), 0);
    // Even an accepted leave or destroy of g1 leaves g2's membership alone.
    QVERIFY(groups()->isMember("g2@group"));
  }

  // A reply to a request that a later one of the same kind replaced is dropped;
  // changes of a group's settings are each answered.
  void staleRepliesAreDropped() {
    // Each command is sent twice before anything settles. The expected counts show whether the
    // first reply was dropped or answered.
    open("g1@group");
    for (const QString& operation : Operations().keys()) {
      // Wiped per command, so a leave or destroy from an earlier pass does not change the
      // membership the next command sees.
      groups()->wipeAccount();
      // Re-scripted on each pass. Whatever wipeAccount does to the double, both requests of the
      // pass get the same body "code" 1.
      EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0, R"({"code":1})");
      Results results(groups());
      Operations().value(operation)(groups());
      Operations().value(operation)(groups());
      GroupTest::Settle();
      int answered = 0;
      // Sums every result signal except getChildGroupsResult, which is checked on its own below,
      // and muteResult, since no mute is sent here.
      for (const char* signal :
           {"createGroupResult", "setGroupPasswordResult", "getGroupByPasswordResult",
            "leaveGroupResult", "delGroupMemResult", "addGroupMemResult", "changeAnswered",
            "getGroupInfoResult", "getGroupVersionResult", "loadMoreMembersResult",
            "searchMembersResult", "searchPickerMembersResult", "setGrantInfoResult",
            "joinGroupResult", "releaseResult", "destroyResult"})
        answered += results.of(signal).size();
      // Group information starts a child-group request of its own, answered once. A
      // nickname's answer is a change's and has its own result signal.
      const bool change =
          operation == QLatin1String("banuser") || operation == QLatin1String("set");
      // A normal command is answered once (1). banuser and set are changes and each is answered
      // (2). A join is a change with its own result signal as well, so two changeAnswered plus two
      // joinGroupResult give 4.
      const int expected = operation == QLatin1String("join") ? 4 : change ? 2 : 1;
      // getchild is skipped because its only signal is missing from the list above, which would
      // sum to 0. It is checked by the compare below.
      if (operation != QLatin1String("getchild"))
        QVERIFY2(answered == expected, qPrintable(operation));
      // Only the answered getinfo triggers a child-group request, so there is one
      // getChildGroupsResult for getinfo as well as for getchild itself.
      QCOMPARE(
          results.of("getChildGroupsResult").size(),
          operation == QLatin1String("getinfo") || operation == QLatin1String("getchild") ? 1 : 0);
    }
    // Unknown ids and id 0 (nothing outstanding) find nothing.
    Results results(groups());
    // Dialog id 0 and an id never handed out find no pending request, for the group command as
    // well as for the send-post. None of them may emit.
    deliver(_REQUEST_HTTP_GROUPCOMMAND, 0, 0, R"({"code":1})");
    deliver(_REQUEST_HTTP_GROUPCOMMAND, 0, 999999, R"({"code":1})");
    deliver(_REQUEST_HTTP_SENDPOST, 0, 0, R"({"code":1})");
    QCOMPARE(results.of("leaveGroupResult").size() + results.of("createGroupResult").size() +
                 results.of("muteResult").size() + results.of("changeAnswered").size(),
             0);
  }

  void groupInformation() {
    // The stale state is seeded first: an old owner and a member page holding m0. The reply must
    // replace both.
    open("g1@group");
    groups()->setOwner("old-owner");
    ImGroupMemberManager::instance()->addData(QJsonArray{QJsonObject{{"account", "m0"}}});
    const QString info = R"({"code":1,"result":{"groupid":"g1@group",
        "owner":[{"account":"o1"},{"account":"o2"}],
        "admin":[{"account":"a1"},{"account":"a2"}],
        "member":[{"account":"m1"},{"account":"m2"}],
        "groupname":"Team","info":"notice","membercount":12,"logo":"l.png",
        "nick":"me-nick","code":"4321","countdown":60,"parentname":"Parent"}})";
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0, info.toStdString());
    groups()->getGroupInfo("g1@group");
    GroupTest::Settle();
    // With two owners, owner() takes the first one in the array.
    QCOMPARE(groups()->owner(), QStringLiteral("o1"));
    ImGroupAdminManager* admins = ImGroupAdminManager::instance();
    QStringList heads;
    for (int row = 0; row < admins->rowCount(); ++row)
      heads << admins->get(row)->property("account").toString();
    // The admin list holds the first owner followed by the admins, o1, a1, a2; o2 is not listed.
    QCOMPARE(heads, (QStringList{"o1", "a1", "a2"}));
    QCOMPARE(ImGroupMemberManager::instance()->getMemberCount(), 2);  // the old page went
    QCOMPARE(groups()->groupname(), QStringLiteral("Team"));
    QCOMPARE(groups()->info(), QStringLiteral("notice"));
    QCOMPARE(groups()->memberCount(), 12);
    QCOMPARE(groups()->groupIcon(), QStringLiteral("l.png"));
    QCOMPARE(groups()->nick(), QStringLiteral("me-nick"));
    QCOMPARE(groups()->code(), QStringLiteral("4321"));
    QCOMPARE(groups()->countdown(), 60);
    QCOMPARE(groups()->parentName(), QStringLiteral("Parent"));
    // Every information reply asks for the child groups of its group.
    const QStringList sent = GroupTest::CallsOf("GroupCommand");
    QCOMPARE(sent.size(), 2);
    QCOMPARE(GroupTest::Body(sent.last()).value("cmd").toString(), QStringLiteral("getchild"));
    QCOMPARE(GroupTest::Body(sent.last()).value("groupid").toString(), QStringLiteral("g1@group"));

    // Without owner and member: the owner is cleared, the members stay.
    open("g2@group", "Team");
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":1,"result":{"groupid":"g2@group"}})");
    groups()->getGroupInfo("g2@group");
    GroupTest::Settle();
    QCOMPARE(groups()->owner(), QString());
    QVERIFY(!admins->isOwner("o1"));
    QCOMPARE(admins->rowCount(), 0);
    QCOMPARE(ImGroupMemberManager::instance()->getMemberCount(), 2);
    QCOMPARE(groups()->groupname(), QStringLiteral("Team"));

    // A refused one changes nothing.
    open("g3@group", "Team");
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":-3,"result":{"groupid":"g3@group","groupname":"X"}})");
    groups()->getGroupInfo("g3@group");
    GroupTest::Settle();
    QCOMPARE(groups()->groupname(), QStringLiteral("Team"));
  }

  // The information of another group leaves nothing of the previous one: the engine
  // leaves out a nickname, a join code's time and a main group the group lacks.
  void informationOfAnotherGroupKeepsNothingOfTheLast() {
    // The first reply fills nick, code, countdown and parentname. The second lacks nick, countdown
    // and parentname, and sends empty info and code. All of them must end up empty or 0.
    open("g1@group");
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":1,"result":{"groupid":"g1@group","groupname":"Team",
                           "info":"notice","nick":"me-nick","code":"4321","countdown":60,
                           "parentname":"Parent","membercount":3}})");
    groups()->getGroupInfo("g1@group");
    GroupTest::Settle();
    QCOMPARE(groups()->nick(), QStringLiteral("me-nick"));
    // The spy starts after the first reply. open() does not touch the nick, so the one emission
    // expected is the reply clearing "me-nick".
    QSignalSpy nickChanged(groups(), &ImGroupManager::nickChanged);
    open("g2@group");
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":1,"result":{"groupid":"g2@group","groupname":"Other",
                           "info":"","code":"","membercount":2}})");
    groups()->getGroupInfo("g2@group");
    GroupTest::Settle();
    QCOMPARE(groups()->groupname(), QStringLiteral("Other"));
    QCOMPARE(groups()->memberCount(), 2);
    QCOMPARE(groups()->info(), QString());
    QCOMPARE(groups()->nick(), QString());
    QCOMPARE(groups()->code(), QString());
    QCOMPARE(groups()->countdown(), 0);
    QCOMPARE(groups()->parentName(), QString());
    QCOMPARE(nickChanged.count(), 1);
  }

  // A new group's chat opens right after its creation: its name and member count
  // are asked for at once, since the creation stores one member.
  void aNewGroupAsksForItsInformation() {
    // The same body answers the creation and the getinfo that follows it, so the name "Group" and
    // the count 3 checked below come from that follow-up.
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":1,"result":{"groupid":"n1@group","groupname":"Group",)"
                           R"("parentid":"","membercount":3}})");
    Results results(groups());
    // The chat page opens the new group's conversation on the answer.
    const QMetaObject::Connection opening =
        connect(groups(), &ImGroupManager::createGroupResult, this,
                [this](int, const QString& groupid) { open(groupid); });
    // The scope guard disconnects even when a QCOMPARE returns early, so later cases do not open
    // groups on creation.
    const auto unhook = qScopeGuard([&] { disconnect(opening); });
    groups()->createGroup("", "Group", "0", {"u1", "u2"});
    GroupTest::Settle();
    QCOMPARE(results.of("createGroupResult").size(), 1);
    QStringList commands;
    for (const QString& call : GroupTest::CallsOf("GroupCommand")) {
      const QJsonObject body = GroupTest::Body(call);
      commands << body.value("cmd").toString() + " " + body.value("groupid").toString();
    }
    // The creation request names no group, so its entry reads "create " with an empty id. Only the
    // first two commands are checked, because the information reply starts further requests.
    QCOMPARE(commands.mid(0, 2), (QStringList{"create ", "getinfo n1@group"}));
    QCOMPARE(results.of("getGroupInfoResult").size(), 1);
    QCOMPARE(groups()->memberCount(), 3);
    QCOMPARE(groups()->groupname(), QStringLiteral("Group"));
    // A refused creation asks for nothing more.
    EngineDouble::Reset();
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0, R"({"code":-3})");
    groups()->createGroup("", "Group", "0", {"u1"});
    GroupTest::Settle();
    QCOMPARE(GroupTest::CallsOf("GroupCommand").size(), 1);
  }

  // An introduction sent and accepted is the current one; a change of something
  // else leaves the current one as it was.
  void anAcceptedIntroductionIsTheCurrentOne() {
    // The current session is set directly, without open(), so info starts unset. The first reply
    // then sets "old".
    ImSessionManager::instance()->setProperty("currentSessionId", QStringLiteral("g1@group"));
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":1,"result":{"groupid":"g1@group","info":"old"}})");
    groups()->getGroupInfo("g1@group");
    GroupTest::Settle();
    QCOMPARE(groups()->info(), QStringLiteral("old"));
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":1,"result":{"groupid":"g1@group"}})");
    // setGroupInfo's fourth argument is the introduction. An accepted reply with no info field
    // still makes the sent "new" the current value.
    groups()->setGroupInfo("g1@group", "", "", "new");
    GroupTest::Settle();
    QCOMPARE(groups()->info(), QStringLiteral("new"));
    // A rename sends no introduction and so leaves "new" in place. A refused introduction also
    // leaves it.
    groups()->setGroupInfo("g1@group", "Renamed");
    GroupTest::Settle();
    QCOMPARE(groups()->info(), QStringLiteral("new"));
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0, R"({"code":-3})");
    groups()->setGroupInfo("g1@group", "", "", "refused");
    GroupTest::Settle();
    QCOMPARE(groups()->info(), QStringLiteral("new"));
    // Cleared here, because this case set the session by hand.
    ImSessionManager::instance()->setProperty("currentSessionId", QString());
  }

  // Two changes of one kind out at once: each answer goes to its own request,
  // whichever comes first, and what an accepted one changed is applied. Every kind
  // answers on the one signal, taken or not: a mute's "code" 1 is taken as a group
  // command's.
  void everyChangeGetsItsOwnAnswer_data() {
    // Columns of each row: each of the two changes, the reply scripted for it, whether it is
    // taken, and the group name expected at the end.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("firstReply");
    QTest::addColumn<bool>("firstTaken");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("secondReply");
    QTest::addColumn<bool>("secondTaken");
    QTest::addColumn<QString>("name");
    const QString no = R"({"code":-3})";
    const QString ok = R"({"code":1,"result":{}})";
    const QString renamed = R"({"code":1,"result":{"groupid":"g1@group","groupname":"Renamed"}})";
    QTest::newRow("two switches refused")
        << "chat" << no << false << "screenshot" << no << false << "Team";
    QTest::newRow("one switch refused, one taken")
        << "chat" << no << false << "screenshot" << ok << true << "Team";
    QTest::newRow("rename taken, join switch after it")
        << "rename" << renamed << true << "join type" << ok << true << "Renamed";
    QTest::newRow("rename refused, join switch taken")
        << "rename" << no << false << "join type" << ok << true << "Team";
    // A mute's reply is read by its "code": -2 is not taken, 1 is taken.
    QTest::newRow("two mutes") << "mute on"
                               << R"({"code":-2})" << false << "mute off"
                               << R"({"code":1})" << true << "Team";
    // An empty mute reply counts as not taken.
    QTest::newRow("mute without an answer") << "mute on"
                                            << "" << false << "chat" << ok << true << "Team";
  }

  void everyChangeGetsItsOwnAnswer() {
    QFETCH(QString, first);
    QFETCH(QString, firstReply);
    QFETCH(bool, firstTaken);
    QFETCH(QString, second);
    QFETCH(QString, secondReply);
    QFETCH(bool, secondTaken);
    QFETCH(QString, name);
    using Kind = ImGroupManager::Change;
    // send returns the dialog id of the request it made; what and on are the values expected in
    // changeAnswered.
    struct Change {
      std::function<int(ImGroupManager*)> send;
      Kind what;
      bool on;
    };
    const QMap<QString, Change> changes{
        {"chat", {[](ImGroupManager* m) { return m->banChat("g1@group", "1"); }, Kind::Chat, true}},
        {"screenshot",
         {[](ImGroupManager* m) { return m->banScreenshot("g1@group", "0"); }, Kind::Screenshot,
          false}},
        {"rename",
         {[](ImGroupManager* m) { return m->setGroupInfo("g1@group", "Renamed"); }, Kind::Name,
          false}},
        {"join type",
         {[](ImGroupManager* m) { return m->setGroupInfo("g1@group", "", "", "", 1); }, Kind::Type,
          true}},
        {"mute on",
         {[](ImGroupManager* m) { return m->muteNotifications("g1@group", true); }, Kind::Mute,
          true}},
        {"mute off",
         {[](ImGroupManager* m) { return m->muteNotifications("g1@group", false); }, Kind::Mute,
          false}}};
    ImSessionManager::instance()->setProperty("currentSessionId", QStringLiteral("g1@group"));
    // The name starts as "Team", so only an accepted rename can change it.
    groups()->setGroupname("Team");
    Results results(groups());
    // The double answers each request with the reply scripted when it was sent.
    auto send = [&](const QString& change, const QString& reply) {
      const int code =
          change.startsWith("mute") ? _REQUEST_HTTP_SENDPOST : _REQUEST_HTTP_GROUPCOMMAND;
      EngineDouble::SetReply(code, 0, reply.toStdString());
      return changes.value(change).send(groups());
    };
    const int firstDid = send(first, firstReply);
    const int secondDid = send(second, secondReply);
    // Distinct positive ids are needed, because the answers are keyed by dialog id below.
    QVERIFY(firstDid > 0 && secondDid > 0 && firstDid != secondDid);
    GroupTest::Settle();
    QMap<int, QVariantList> answered;
    // Keyed by dialog id, with the id stripped by mid(1), so the order the answers came in does
    // not matter. A duplicate id would overwrite and fail the size check.
    for (const QVariantList& answer : results.of("changeAnswered"))
      answered.insert(answer.at(0).toInt(), answer.mid(1));
    auto expected = [&](const QString& change, bool taken) {
      return QVariantList{"g1@group", What(changes.value(change).what), changes.value(change).on,
                          taken};
    };
    QCOMPARE(answered.size(), 2);
    QCOMPARE(answered.value(firstDid), expected(first, firstTaken));
    QCOMPARE(answered.value(secondDid), expected(second, secondTaken));
    // Only an accepted rename shows in the name. For example, "rename refused, join switch taken"
    // keeps "Team".
    QCOMPARE(groups()->groupname(), name);
    ImSessionManager::instance()->setProperty("currentSessionId", QString());
  }

  // The @-mention search and the pickers' search each fill their own list; a late
  // answer of one never reaches the other.
  // Whether the account is still in a group follows what the notices and the group
  // server's answers say of the own account. A step is a notice (JSON) or an
  // operation's answer, "operation status reply".
  void membershipFollowsNoticesAndAnswers_data() {
    // Each row: the steps in order, and whether g1@group is a membership at the end.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("member");
    // The "remove" notification names o1, not the own account "me", yet the row still ends up not
    // a member.
    const QString removed = R"({"notify":"remove","groupid":"g1@group","userid":"o1"})";
    QTest::newRow("removed") << QStringList{removed} << false;
    QTest::newRow("the group dissolved")
        << QStringList{R"({"notify":"destroy","groupid":"g1@group"})"} << false;
    QTest::newRow("left on another device")
        << QStringList{R"({"notify":"leave","groupid":"g1@group","userid":"me"})"} << false;
    QTest::newRow("another member left")
        << QStringList{R"({"notify":"leave","groupid":"g1@group","userid":"u2"})"} << true;
    QTest::newRow("another member removed")
        << QStringList{R"({"notify":"removeuser","groupid":"g1@group","members":[{"id":"u2"}]})"}
        << true;
    // Step form "op status reply". The reply is everything after the second space, so JSON
    // containing spaces survives.
    QTest::newRow("information refused") << QStringList{R"(getinfo 0 {"code":-3})"} << false;
    QTest::newRow("information refused by word")
        << QStringList{R"(getinfo 0 {"code":1,"result":{"cmd":"GROUP_ERR_USER"}})"} << false;
    QTest::newRow("information without a role for the account")
        << QStringList{R"(getinfo 0 {"code":1,"result":{"groupid":"g1@group","role":0}})"} << false;
    QTest::newRow("information as a member")
        << QStringList{R"(getinfo 0 {"code":1,"result":{"groupid":"g1@group","role":3}})"} << true;
    QTest::newRow("information that names no role")
        << QStringList{R"(getinfo 0 {"code":1,"result":{"groupid":"g1@group"}})"} << true;
    // Status 5 with an empty body leaves the membership as it was.
    QTest::newRow("information not delivered") << QStringList{"getinfo 5 "} << true;
    QTest::newRow("left") << QStringList{R"(leave 0 {"code":1,"result":{}})"} << false;
    QTest::newRow("leaving refused") << QStringList{R"(leave 0 {"code":-3})"} << true;
    QTest::newRow("dissolved here") << QStringList{R"(destroy 0 {"code":1})"} << false;
    QTest::newRow("dissolving refused") << QStringList{R"(destroy 0 {"code":-3})"} << true;
    QTest::newRow("removed, then added")
        << QStringList{removed, R"({"notify":"add","groupid":"g1@group","userid":"o1"})"} << true;
    QTest::newRow("removed, then joined")
        << QStringList{removed, R"({"notify":"join","groupid":"g1@group","userid":"me"})"} << true;
    // A join by someone else does not undo an earlier removal.
    QTest::newRow("removed, then another joined")
        << QStringList{removed, R"({"notify":"join","groupid":"g1@group","userid":"u2"})"} << false;
    QTest::newRow("removed, then in by its code")
        << QStringList{removed, R"(getbycode 0 {"code":1,"result":{"groupid":"g1@group"}})"}
        << true;
  }

  // Steps beginning with "{" are delivered as notifications with dialog id 0. Any other step is
  // split by section(): the reply is scripted under its status and the command is sent and
  // settled.
  void membershipFollowsNoticesAndAnswers() {
    QFETCH(QStringList, steps);
    QFETCH(bool, member);
    const QMap<QString, Operation> answered{
        {"getinfo", [](ImGroupManager* m) { m->getGroupInfo("g1@group"); }},
        {"leave", [](ImGroupManager* m) { m->leaveGroup("g1@group"); }},
        {"destroy", [](ImGroupManager* m) { m->destroyGroup("g1@group"); }},
        {"getbycode", [](ImGroupManager* m) { m->getGroupByPassword("1234"); }}};
    // After init's wipe, g1 counts as a member before any step.
    QVERIFY(groups()->isMember("g1@group"));
    for (const QString& step : steps) {
      if (step.startsWith(QLatin1Char('{'))) {
        deliver(_EVENT_COME_GROUPNOTIFY, 0, 0, step);
        continue;
      }
      const QString operation = step.section(QLatin1Char(' '), 0, 0);
      const int status = step.section(QLatin1Char(' '), 1, 1).toInt();
      const QString reply = step.section(QLatin1Char(' '), 2);
      EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, status, reply.toStdString());
      answered.value(operation)(groups());
      GroupTest::Settle();
    }
    // Only g1's membership may change; g2 is never touched by any step.
    QCOMPARE(groups()->isMember("g1@group"), member);
    // Another group is none of this.
    QVERIFY(groups()->isMember("g2@group"));
  }

  // Two groups left before the server answered either (the second one's chat is
  // open): each answer, in either order, leaves its own group, and the open chat
  // stops taking sends once the answer says it was left, without the alert of one
  // put out (the leave has its own).
  void everyLeaveLeavesItsOwnGroup_data() { GroupTest::AddTwoAnswerRows(); }

  // Rows come from GroupTest::AddTwoAnswerRows: whether each leave is taken, and which answer
  // comes first.
  void everyLeaveLeavesItsOwnGroup() {
    QFETCH(bool, firstTaken);
    QFETCH(bool, secondTaken);
    QFETCH(bool, secondAnsweredFirst);
    // A taken reply is "code" 1 with a result; a refused one is "code" -3.
    auto reply = [](bool taken) { return taken ? R"({"code":1,"result":{}})" : R"({"code":-3})"; };
    // The leaveGroupResult code: 0 when taken, kRefused when refused.
    auto outcome = [](bool taken) { return taken ? 0 : int(ImGroupManager::kRefused); };
    ImSessionManager* chat = ImSessionManager::instance();
    // Session type 1 with g2 open. maySend() follows g2, and maySendTo("g1@group", 1) is checked
    // for the closed g1.
    chat->setProperty("currentSessionType", 1);
    open("g2@group");
    Results results(groups());
    QSignalSpy membership(groups(), &ImGroupManager::membershipChanged);
    QSignalSpy putOut(chat, &ImSessionManager::sendingEnded);
    // Held, so both leaves are out before either answer arrives. AnswerBothHeld then answers them
    // in the row's order, each with the body scripted before its send.
    EngineDouble::Hold(_REQUEST_HTTP_GROUPCOMMAND);
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0, reply(firstTaken));
    groups()->leaveGroup("g1@group");
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0, reply(secondTaken));
    groups()->leaveGroup("g2@group");
    GroupTest::AnswerBothHeld(secondAnsweredFirst);

    // Keyed by group, so the check does not depend on the order the answers arrived in.
    QMap<QString, int> outcomes;
    for (const QVariantList& result : results.of("leaveGroupResult"))
      outcomes.insert(result.at(1).toString(), result.at(0).toInt());
    QCOMPARE(outcomes.size(), 2);
    QCOMPARE(outcomes.value("g1@group"), outcome(firstTaken));
    QCOMPARE(outcomes.value("g2@group"), outcome(secondTaken));
    QCOMPARE(groups()->isMember("g1@group"), !firstTaken);
    QCOMPARE(groups()->isMember("g2@group"), !secondTaken);
    // membershipChanged fires once per accepted leave, and not for a refused one.
    QCOMPARE(membership.size(), int(firstTaken) + int(secondTaken));
    QCOMPARE(chat->maySend(), !secondTaken);
    QCOMPARE(chat->maySendTo("g1@group", 1), !firstTaken);
    // No sendingEnded emission: the leave's own alert stands in for it.
    QCOMPARE(putOut.size(), 0);
    chat->setProperty("currentSessionType", 0);
  }

  void eachSearchFillsItsOwnList() {
    open("g1@group");
    Results results(groups());
    // The picker search is answered with one user and endid 4, and the member search with two
    // users, each settled in turn.
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":1,"result":{"user":[{"account":"p1"}],"endid":4}})");
    groups()->searchPickerMembers("g1@group", "p", 0);
    GroupTest::Settle();
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":1,"result":{"user":[{"account":"a1"},{"account":"a2"}]}})");
    groups()->searchMembers("g1@group", "", 0);
    GroupTest::Settle();
    // Each list holds only its own answer's users, and the picker search's endid 4 reaches its own
    // result signal.
    QCOMPARE(ImSearchUserManager::pickerInstance()->getMemberCount(), 1);
    QVERIFY(ImSearchUserManager::pickerInstance()->item("p1"));
    QCOMPARE(ImSearchUserManager::instance()->getMemberCount(), 2);
    QCOMPARE(results.of("searchPickerMembersResult").size(), 1);
    QCOMPARE(results.of("searchPickerMembersResult").first().at(1).toInt(), 4);
    QCOMPARE(results.of("searchMembersResult").size(), 1);
    // Both out at once: each answer lands in its own list.
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":1,"result":{"user":[{"account":"b1"}]}})");
    groups()->searchPickerMembers("g1@group", "b", 0);
    groups()->searchMembers("g1@group", "b", 0);
    GroupTest::Settle();
    QCOMPARE(ImSearchUserManager::pickerInstance()->getMemberCount(), 1);
    QCOMPARE(ImSearchUserManager::instance()->getMemberCount(), 1);
    QCOMPARE(results.of("searchPickerMembersResult").size(), 2);
    QCOMPARE(results.of("searchMembersResult").size(), 2);
  }

  void pagesFillTheirLists() {
    open("g1@group");
    // One body answers all three requests. Each request fills its list from its own key: "member",
    // "user" or "child".
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                           R"({"code":1,"result":{"member":[{"account":"m1"}],)"
                           R"("user":[{"account":"s1"},{"account":"me"}],)"
                           R"("child":[{"groupid":"c1@group"}],"endid":5}})");
    groups()->loadMoreMembers("g1@group", 0);
    groups()->searchMembers("g1@group", "s", 0);
    groups()->getChildGroups("g1@group", 0);
    GroupTest::Settle();
    QCOMPARE(ImGroupMemberManager::instance()->getMemberCount(), 1);
    // Two accounts are under "user", but the search list ends with one of them.
    QCOMPARE(ImSearchUserManager::instance()->getMemberCount(), 1);
    QCOMPARE(ImGroupChildManager::instance()->getMemberCount(), 1);
    // A failed page changes no list.
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 3,
                           R"({"code":1,"result":{"member":[{"account":"m2"}]}})");
    groups()->loadMoreMembers("g1@group", 5);
    GroupTest::Settle();
    QCOMPARE(ImGroupMemberManager::instance()->getMemberCount(), 1);
  }

  void muteReplies() {
    Results results(groups());
    // The reply is read by its "code": "code" 1 reports 1.
    EngineDouble::SetReply(_REQUEST_HTTP_SENDPOST, 0, R"({"code":1})");
    groups()->muteNotifications("g1@group", true);
    GroupTest::Settle();
    // Status 0 with an empty body is reported as kRefused.
    EngineDouble::SetReply(_REQUEST_HTTP_SENDPOST, 0, "");
    groups()->muteNotifications("g1@group", false);
    GroupTest::Settle();
    // With both a status (9) and a body, the body's "code" -2 is what muteResult reports.
    EngineDouble::SetReply(_REQUEST_HTTP_SENDPOST, 9, R"({"code":-2})");
    groups()->muteNotifications("g1@group", false);
    GroupTest::Settle();
    const QList<QVariantList> seen = results.of("muteResult");
    // A request that failed without an answer is a refusal: the switch goes back.
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0].first().toInt(), 1);
    QCOMPARE(seen[1].first().toInt(), ImGroupManager::kRefused);
    QCOMPARE(seen[2].first().toInt(), -2);
    // A group notification is never a mute reply.
    deliver(_EVENT_COME_GROUPNOTIFY, 0, 0, R"({"notify":"ban","groupid":"g1@group"})");
    QCOMPARE(results.of("muteResult").size(), 3);
  }
};

// Because TestGroupReports declares Q_OBJECT inside this .cpp file, the generated .moc file is
// included right after it.
TESMO_CLIENT_TEST_MAIN(TestGroupReports)
#include "tst_groupreports.moc"
