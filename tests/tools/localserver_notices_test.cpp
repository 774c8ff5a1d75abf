// What the running local server tells a group's members and lets them take back,
// through the engine as the program drives it: the group list names each group's
// owner, a recall is taken only from its sender (in a group also from the owner and
// the managers), the control's recalls meet the same rule, "groupnotify" changes a
// group as its owner would and the members hear the group server's "set" notice, and a
// member hears each notice about itself (joining by code, being removed and added
// again, making a group) live as the group's history tells it. "sends" counts the
// requests to targets that exist.
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TAPIInterface.h"
#include "support/CallbackRecorder.h"
#include "tools/EngineQueries.h"
#include "tools/LocalServerFixture.h"
#include "tools/TlsExchange.h"

namespace {

const char* kWorld = TESMO_TEST_DATA_DIR "/localserver-notices-world.json";
const std::string kMe = "230001@notices.test";
const std::string kOwner = "230002@notices.test";
const std::string kTalker = "230003@notices.test";
const std::string kCrew = "330001@group.notices.test";    // a plain member here
const std::string kDesk = "330002@group.notices.test";    // the owner here
const std::string kWatch = "330003@group.notices.test";   // a manager here
const std::string kLounge = "330004@group.notices.test";  // outside, joins by code "1357"

Json::Value Parse(const std::string& text) {
  Json::Value v;
  Json::Reader().parse(text, v);
  return v;
}

// Repeats check until it holds (true) or a minute passes.
template <typename Check>
bool Eventually(Check check) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (check()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return check();
}

class LocalServerNoticesTest : public LocalServerFixture {
 protected:
  LocalServerNoticesTest() : LocalServerFixture(kWorld, "localserver-notices") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LocalServerFixture::SetUp());
    StartAndLogIn("mia.db", "13900000301", "301301", "DEVICE-M");
    // The background pass after the login has stored the groups and their history.
    ASSERT_TRUE(Wait(_EVENT_COME_FINISHIMHISTORY));
  }
  Json::Value Group(const std::string& cmd, Json::Value args = Json::Value(Json::objectValue)) {
    args["transid"] = "t-" + cmd;
    args["cmd"] = cmd;
    const int id = ++nextId;
    api.GroupCommand(id, Json::FastWriter().write(args).c_str());
    auto reply = Wait(_REQUEST_HTTP_GROUPCOMMAND, id);
    EXPECT_TRUE(reply) << args;
    if (!reply) return Json::Value();
    EXPECT_EQ(reply->a, 0) << reply->text;
    return Parse(reply->text);
  }
  // The local id of the stored message with this server id, once it is stored.
  int LocalIdOf(long long msgid) {
    int id = -1;
    Eventually([&] {
      id = QueryInt(api, "select id from nq_message where msgid=" + std::to_string(msgid));
      return id > 0;
    });
    return id;
  }
  // A message that the control pushes from FROM to TO; its local id here.
  int Pushed(const std::string& to, const std::string& from, const std::string& text) {
    const std::string answer = server->Command("push " + to + " " + from + " " + text);
    EXPECT_EQ(answer.rfind("pushed ", 0), 0u) << answer;
    return LocalIdOf(std::atoll(answer.c_str() + 7));
  }
  // A text sent as the program sends it; its local id once the server took it.
  int Sent(const std::string& to, const std::string& text) {
    const int id = api.SendMsgIM(to.c_str(), 0, text.c_str(), "{}");
    auto sent = Wait(_REQUEST_HTTP_SENDMSGIM, id);
    EXPECT_TRUE(sent && sent->a == 0) << text;
    return id;
  }
  // The first group notice reported since the start whose content says kind and holds
  // text; null when none came within a minute.
  Json::Value NoticeReported(const std::string& kind, const std::string& text) {
    Json::Value found;
    Eventually([&] {
      for (const RecordedReport& r : CallbackRecorder::Get().ReportsWith(_EVENT_COME_GROUPNOTIFY)) {
        const Json::Value notice = Parse(r.text);
        if (notice.isObject() && notice["notify"].asString() == kind &&
            r.text.find(text) != std::string::npos) {
          found = notice;
          return true;
        }
      }
      return false;
    });
    return found;
  }

  // The group's notices stored here, as "msgid kind", oldest first; only the unread
  // ones when asked.
  std::vector<std::string> Notices(const std::string& group, bool unreadOnly = false) {
    std::vector<std::string> out;
    for (const std::string& row :
         QueryRows(api, "select msgid||' '||content from nq_message where msgtype=6 and touser='" +
                            group + "'" + (unreadOnly ? " and seeflag=0" : "") + " order by id")) {
      const size_t space = row.find(' ');
      out.push_back(row.substr(0, space) + " " + Parse(row.substr(space + 1))["notify"].asString());
    }
    return out;
  }
  // The program started again on this account's database of an earlier start; waits
  // for the background pass after the login.
  void StartAgain() {
    PrepareEngine(*server);
    api.Run();
    ASSERT_GT(api.SetDatabase((dir + "/mia.db").c_str()), 0);
    ASSERT_EQ(api.SetMobileLogin("13900000301", "+86", "301301", "DEVICE-M", 1), 1);
    ASSERT_EQ(api.MakeRegister(), 1);
    ASSERT_TRUE(Wait(_EVENT_LOGIN_SUCCESS));
    ASSERT_TRUE(Wait(_EVENT_COME_FINISHIMHISTORY));
  }
  // A group command sent as another account's own client sends it, with its session.
  Json::Value CommandAs(const std::string& token, Json::Value body) {
    body["transid"] = "t-" + body["cmd"].asString();
    const std::string answer =
        TlsPostAs(server->Port("GROUPSERVER"), server->Value("TESMO_CA_FILE"), token,
                  "/group/info/process.do", Json::FastWriter().write(body));
    const size_t at = answer.find("\r\n\r\n");
    return Parse(at == std::string::npos ? "" : answer.substr(at + 4));
  }

  int nextId = 800;
};

// The group list names each group's owner, which the engine keeps as the group's
// creator account.
TEST_F(LocalServerNoticesTest, TheGroupListNamesEachGroupsOwner) {
  EXPECT_EQ(
      QueryRows(api, "select groupid,craccount from nq_group order by groupid"),
      (std::vector<std::string>{kCrew + "|" + kOwner, kDesk + "|" + kMe, kWatch + "|" + kOwner}));
}

// A plain member takes back only its own messages; the owner and a manager also
// another member's in their group; one to one, only the sender. A refusal is the
// server's answer, a code other than 1 with a "msg", which the engine reports as the
// recall's result; the message stays.
TEST_F(LocalServerNoticesTest, OnlyTheSenderTheOwnerOrAManagerRecallsAMessage) {
  const struct {
    const char* name;
    std::function<int()> message;  // its local id
    bool taken;
  } rows[] = {
      {"another member's, in a group of plain membership",
       [&] { return Pushed(kCrew, kTalker, "crew talk"); }, false},
      {"the own, in that group", [&] { return Sent(kCrew, "my crew talk"); }, true},
      {"another member's, in the own group", [&] { return Pushed(kDesk, kTalker, "desk talk"); },
       true},
      {"another member's, in a group run as a manager",
       [&] { return Pushed(kWatch, kTalker, "watch talk"); }, true},
      {"a friend's, one to one", [&] { return Pushed(kMe, kTalker, "just to you"); }, false},
      {"the own, one to one", [&] { return Sent(kTalker, "just to Moe"); }, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const int local = row.message();
    ASSERT_GT(local, 0);
    ASSERT_EQ(api.RevokeMsg(local), local);
    auto answer = Wait(_REQUEST_HTTP_REVOKEMSG, local);
    ASSERT_TRUE(answer);
    const std::string flag = "select revokeflag from nq_message where id=" + std::to_string(local);
    if (row.taken) {
      EXPECT_EQ(answer->a, 0) << answer->text;
      EXPECT_EQ(QueryInt(api, flag), 1);
    } else {
      EXPECT_EQ(answer->a, -4) << answer->text;
      EXPECT_NE(Parse(answer->text)["msg"].asString(), "") << answer->text;
      EXPECT_EQ(QueryInt(api, flag), 0);
    }
  }
}

// The control recalls as the account it names would: a recall that account may not make
// is refused on the control port and pushes nothing; one it may make reaches this
// device, which applies it whoever made it.
TEST_F(LocalServerNoticesTest, TheControlRecallsOnlyAsTheNamedAccountMay) {
  const int mine = Sent(kCrew, "mine in the crew");
  const int crewTalk = Pushed(kCrew, kTalker, "the talker in the crew");
  const int watchTalk = Pushed(kWatch, kTalker, "the talker in the watch");
  const int toMe = Pushed(kMe, kTalker, "the talker to me");
  const auto msgid = [&](int local) {
    return QueryText(api, "select msgid from nq_message where id=" + std::to_string(local));
  };
  const struct {
    const char* name;
    std::string to;
    std::string from;
    int local;
    bool taken;
  } rows[] = {
      {"a plain member recalls another's message", kCrew, kTalker, mine, false},
      {"the owner recalls one of another group", kCrew, kOwner, watchTalk, false},
      {"someone else recalls a one-to-one message", kMe, kOwner, toMe, false},
      {"the owner recalls a member's message", kCrew, kOwner, crewTalk, true},
      {"the sender recalls its one-to-one message", kMe, kTalker, toMe, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string id = msgid(row.local);
    const std::string answer = server->Command("revoke " + row.to + " " + row.from + " " + id);
    if (row.taken) {
      EXPECT_EQ(answer, "revoked " + id + "\n");
    } else {
      EXPECT_EQ(answer.rfind("refused: ", 0), 0u) << answer;
      EXPECT_GT(answer.size(), std::string("refused: \n").size()) << answer;
    }
  }
  // Pushed in order: once the last recall is applied, the refused ones would be too.
  const auto flag = [&](int local) {
    return QueryInt(api, "select revokeflag from nq_message where id=" + std::to_string(local));
  };
  ASSERT_TRUE(Eventually([&] { return flag(toMe) == 1; }));
  EXPECT_EQ(flag(crewTalk), 1);
  EXPECT_EQ(flag(mine), 0);
  EXPECT_EQ(flag(watchTalk), 0);
  EXPECT_EQ(QueryInt(api, "select count(*) from nq_message where msgtype=9"), 2);
}

// "groupnotify" changes the group as its owner would: the server keeps the change,
// and the members hear the group server's "set" notice (a ban on private chats or on
// speech: its "groupban" notice), which the engine stores.
TEST_F(LocalServerNoticesTest, GroupnotifyChangesTheGroupAsItsOwnerWould) {
  const struct {
    const char* name;
    std::string command;
    std::string answer;
    const char* kind;  // the notice the members hear
    std::string told;  // a text the reported notice holds ("" when none is told)
    // name|introduction|join type|ban on private chats|ban on speech stored afterwards
    std::string stored;
  } rows[] = {
      {"a new name", "name Crew Two", "notified\n", "set", "\"groupname\":\"Crew Two\"",
       "Crew Two|crew notes|0|0|0"},
      {"the same name again", "name Crew Two", "unchanged: nobody told\n", "set", "",
       "Crew Two|crew notes|0|0|0"},
      {"a new introduction", "info meet at noon", "notified\n", "set", "\"info\":\"meet at noon\"",
       "Crew Two|meet at noon|0|0|0"},
      {"the introduction emptied", "info", "notified\n", "set", "\"info\":\"\"", "Crew Two||0|0|0"},
      {"nobody joins by himself", "type 1", "notified\n", "set", "\"type\":1", "Crew Two||1|0|0"},
      {"private chats banned", "banchat 1", "notified\n", "groupban", "\"banchat\":1",
       "Crew Two||1|1|0"},
      {"banned again", "banchat 1", "unchanged: nobody told\n", "groupban", "", "Crew Two||1|1|0"},
      {"private chats allowed", "banchat 0", "notified\n", "groupban", "\"banchat\":0",
       "Crew Two||1|0|0"},
      {"speech banned", "banall 1", "notified\n", "groupban", "\"banall\":1", "Crew Two||1|0|1"},
      {"speech banned again", "banall 1", "unchanged: nobody told\n", "groupban", "",
       "Crew Two||1|0|1"},
      {"speech allowed", "banall 0", "notified\n", "groupban", "\"banall\":0", "Crew Two||1|0|0"},
  };
  const std::string stored =
      "select groupname||'|'||groupinfo||'|'||type||'|'||banchat||'|'||banall from nq_group "
      "where groupid='" +
      kCrew + "'";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(server->Command("groupnotify " + kCrew + " " + row.command), row.answer);
    if (!row.told.empty()) {
      const Json::Value notice = NoticeReported(row.kind, row.told);
      ASSERT_TRUE(notice.isObject());
      EXPECT_EQ(notice["groupid"].asString(), kCrew);
      EXPECT_EQ(notice["userid"].asString(), kOwner);
      EXPECT_EQ(notice["nick"].asString(), "Olly Owner");
    }
    EXPECT_TRUE(Eventually([&] { return QueryText(api, stored) == row.stored; }))
        << QueryText(api, stored);
  }
  // The server agrees, and kept one notice of each change in the group's history.
  Json::Value args;
  args["groupid"] = kCrew;
  const Json::Value info = Group("getinfo", args)["result"];
  EXPECT_EQ(info["groupname"].asString(), "Crew Two");
  EXPECT_EQ(info["info"].asString(), "");
  EXPECT_EQ(info["banchat"].asInt(), 0);
  EXPECT_EQ(info["banall"].asInt(), 0);
  EXPECT_EQ(QueryInt(api, "select count(*) from nq_message where msgtype=6 and touser='" + kCrew +
                              "' and content like '%\"set\"%'"),
            4);
  EXPECT_EQ(QueryInt(api, "select count(*) from nq_message where msgtype=6 and touser='" + kCrew +
                              "' and content like '%\"groupban\"%'"),
            4);
  // What it cannot do.
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " welcome everyone").rfind("usage: ", 0), 0u);
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " name").rfind("usage: ", 0), 0u);
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " type 2").rfind("usage: ", 0), 0u);
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " banchat 2").rfind("usage: ", 0), 0u);
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " banchat").rfind("usage: ", 0), 0u);
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " banall yes").rfind("usage: ", 0), 0u);
  EXPECT_EQ(server->Command("groupnotify 339999@group.notices.test name X"),
            "unknown group 339999@group.notices.test\n");
}

// "groupnotify GROUP remove ACCOUNT" removes a member as the group's owner would: the
// member hears the removal (the engine reports it as "remove" and stores the group as
// left), and the server no longer lists it.
TEST_F(LocalServerNoticesTest, GroupnotifyRemovesAMemberAsItsOwnerWould) {
  EXPECT_EQ(QueryInt(api, "select groupstate from nq_group where groupid='" + kCrew + "'"), 0);
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " remove " + kMe), "removed " + kMe + "\n");
  const Json::Value notice = NoticeReported("remove", kCrew);
  ASSERT_TRUE(notice.isObject());
  EXPECT_EQ(notice["groupid"].asString(), kCrew);
  EXPECT_TRUE(Eventually([&] {
    return QueryInt(api, "select groupstate from nq_group where groupid='" + kCrew + "'") == 1;
  }));
  Json::Value args;
  args["groupid"] = kCrew;
  EXPECT_EQ(Group("getinfo", args)["result"]["role"].asInt(), 0);
  // A text sent to the group now is refused, and counted among the requests received.
  EXPECT_EQ(server->Command("sends " + kCrew), "sends: 0 received\n");
  const int id = api.SendMsgIM(kCrew.c_str(), 0, "after the removal", "{}");
  const auto reply = CallbackRecorder::Get().WaitFor(_REQUEST_HTTP_SENDMSGIM, id, kReportWait);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->a, -3);
  EXPECT_EQ(server->Command("sends " + kCrew), "sends: 1 received\n");
  EXPECT_EQ(server->Command("sends 339999@group.notices.test"), "sends: 0 received\n");
  // What it cannot do.
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " remove " + kMe),
            "not a member of " + kCrew + ": " + kMe + "\n");
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " remove " + kOwner),
            "the owner is never removed\n");
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " remove").rfind("usage: ", 0), 0u);
}

// A ban on speech the owner sets while the member's program is not running is kept by
// the server, across a restart too, and comes with the next sign-in's group list, which
// stores it, as does the group's information; the server itself takes the member's text
// all the same (a group's bans are the devices' to keep). Lifted live, the member hears
// the "groupban" notice at once.
TEST_F(LocalServerNoticesTest, ABanOnSpeechSetWhileAwayComesWithTheSignInsGroupList) {
  const std::string stored = "select banall from nq_group where groupid='" + kCrew + "'";
  ASSERT_EQ(QueryInt(api, stored), 0);
  api.Release();
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " banall 1"), "notified\n");
  ASSERT_NO_FATAL_FAILURE(RestartServer());
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  EXPECT_EQ(QueryInt(api, stored), 1);
  const std::vector<std::string> notices = Notices(kCrew);
  ASSERT_FALSE(notices.empty());
  EXPECT_NE(notices.back().find(" groupban"), std::string::npos) << notices.back();
  // What the group list and the group's information say of it.
  Json::Value update;
  update["cmd"] = "getupdate";
  update["group"] = Json::Value(Json::arrayValue);
  int listed = 0;
  const Json::Value list = CommandAs(SessionToken(kMe), update);
  for (const Json::Value& g : list["result"]["group"]) {
    const int expected = g["groupid"].asString() == kCrew ? 1 : 0;
    listed += expected;
    EXPECT_EQ(g["banall"].asInt(), expected) << g;
  }
  EXPECT_EQ(listed, 1);
  Json::Value args;
  args["groupid"] = kCrew;
  EXPECT_EQ(Group("getinfo", args)["result"]["banall"].asInt(), 1);
  EXPECT_EQ(QueryInt(api, stored), 1);

  EXPECT_EQ(server->Command("sends " + kCrew), "sends: 0 received\n");
  Sent(kCrew, "said under the ban");
  EXPECT_EQ(server->Command("sends " + kCrew), "sends: 1 received\n");

  EXPECT_EQ(server->Command("groupnotify " + kCrew + " banall 0"), "notified\n");
  const Json::Value lifted = NoticeReported("groupban", "\"banall\":0");
  ASSERT_TRUE(lifted.isObject());
  EXPECT_EQ(lifted["groupid"].asString(), kCrew);
  EXPECT_TRUE(Eventually([&] { return QueryInt(api, stored) == 0; }));
}

// "sends" counts the requests to targets that exist, refused or not: one to a target
// nobody has (a client may name anything) is refused and counted nowhere.
TEST_F(LocalServerNoticesTest, SendsCountsOnlyTargetsThatExist) {
  const std::string token = SessionToken(kMe);
  ASSERT_FALSE(token.empty());
  const struct {
    std::string path;
    std::string to;
    int code;
  } rows[] = {
      {"/im/message/user/send.do", "299999@notices.test", -2},
      {"/im/message/user/send.do", "not even an account", -2},
      {"/im/message/group/send.do", "339999@group.notices.test", -2},
      {"/im/message/group/send.do", kCrew, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.to);
    Json::Value body;
    body["name"] = kMe;
    body["device"] = 2;
    body["type"] = "msg";
    body["touser"] = row.to;
    body["content"] = "counted or not";
    const std::string answer = TlsPostAs(server->Port("IMSERVER"), server->Value("TESMO_CA_FILE"),
                                         token, row.path, Json::FastWriter().write(body));
    const size_t at = answer.find("\r\n\r\n");
    EXPECT_EQ(Parse(at == std::string::npos ? "" : answer.substr(at + 4))["code"], row.code)
        << answer;
    EXPECT_EQ(server->Command("sends " + row.to),
              std::string("sends: ") + (row.code == 1 ? "1" : "0") + " received\n");
  }
  EXPECT_EQ(server->Command("sends"), "sends: 1 received\n");
}

// A member that joins by code hears its own "join" at once, the notice the group's
// history holds for it: another device of the same account, logging in later, stores
// the same notice, under the same id.
TEST_F(LocalServerNoticesTest, AJoinByCodeIsToldLiveAsTheHistoryTellsIt) {
  Json::Value byCode;
  byCode["code"] = "1357";
  byCode["nick"] = "Mia";
  EXPECT_EQ(Group("getbycode", byCode)["result"]["groupid"].asString(), kLounge);
  const Json::Value live = NoticeReported("join", kMe);
  ASSERT_TRUE(live.isObject());
  EXPECT_EQ(live["groupid"].asString(), kLounge);
  const std::string joins = "select msgid from nq_message where msgtype=6 and touser='" + kLounge +
                            "' and content like '%\"join\"%' and content like '%" + kMe + "%'";
  std::vector<std::string> here;
  ASSERT_TRUE(Eventually([&] {
    here = QueryRows(api, joins);
    return !here.empty();
  }));
  EXPECT_EQ(here.size(), 1u);

  // The other device.
  ASSERT_EQ(api.MakeUnRegister(), 1);
  const size_t passes = CallbackRecorder::Get().ReportsWith(_EVENT_COME_FINISHIMHISTORY).size();
  ASSERT_NO_FATAL_FAILURE(LogInByCode("mia-laptop.db", "13900000301", "301301", "DEVICE-L"));
  ASSERT_TRUE(
      CallbackRecorder::Get().WaitForCount(_EVENT_COME_FINISHIMHISTORY, passes + 1, kReportWait));
  EXPECT_EQ(QueryRows(api, joins), here);
}

// The owner removes this account from a group and adds it again while it is online:
// each is told live as the group's history tells it, under the same id, so the next
// start, after a restart of the server too, stores neither again and counts neither
// unread twice.
TEST_F(LocalServerNoticesTest, ARemovalAndAReAddingToldLiveAreStoredOnceAfterARestart) {
  // The owner's session, for its own client's commands.
  api.Release();
  ASSERT_NO_FATAL_FAILURE(StartAndLogIn("olly.db", "13900000302", "302302", "DEVICE-O"));
  const std::string owner = SessionToken(kOwner);
  ASSERT_FALSE(owner.empty());
  api.Release();
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  const std::string state = "select groupstate from nq_group where groupid='" + kCrew + "'";

  Json::Value removal;
  removal["cmd"] = "remove";
  removal["groupid"] = kCrew;
  removal["user"][0]["id"] = kMe;
  ASSERT_EQ(CommandAs(owner, removal)["result"]["cmd"].asString(), "OK");
  // Heard as a removal of this account, which is out of the group.
  const Json::Value told = NoticeReported("remove", kCrew);
  ASSERT_TRUE(told.isObject());
  EXPECT_EQ(told["userid"].asString(), kOwner);
  EXPECT_TRUE(Eventually([&] { return QueryInt(api, state) == 1; }));
  ASSERT_TRUE(Eventually([&] { return Notices(kCrew).size() == 1; }));

  Json::Value adding;
  adding["cmd"] = "adduser";
  adding["groupid"] = kCrew;
  adding["user"][0]["id"] = kMe;
  adding["user"][0]["name"] = "Mia Member";
  ASSERT_EQ(CommandAs(owner, adding)["result"]["cmd"].asString(), "OK");
  ASSERT_TRUE(NoticeReported("add", kCrew).isObject());
  EXPECT_TRUE(Eventually([&] { return QueryInt(api, state) == 0; }));
  ASSERT_TRUE(Eventually([&] { return Notices(kCrew).size() == 2; }));
  const std::vector<std::string> live = Notices(kCrew);
  const std::vector<std::string> unread = Notices(kCrew, true);
  ASSERT_EQ(live.size(), 2u);
  EXPECT_NE(live[0].find(" remove"), std::string::npos) << live[0];
  EXPECT_NE(live[1].find(" add"), std::string::npos) << live[1];
  for (const std::string& notice : live) EXPECT_GT(std::atoll(notice.c_str()), 0) << notice;

  // The program quits; the group talks on; the server restarts; the program starts
  // again and reads the group's history.
  api.Release();
  const std::string pushed = server->Command("push " + kCrew + " " + kTalker + " while away");
  ASSERT_EQ(pushed.rfind("pushed ", 0), 0u) << pushed;
  ASSERT_NO_FATAL_FAILURE(RestartServer());
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  EXPECT_GT(LocalIdOf(std::atoll(pushed.c_str() + 7)), 0);
  EXPECT_EQ(Notices(kCrew), live);
  EXPECT_EQ(Notices(kCrew, true), unread);
  EXPECT_EQ(QueryInt(api, state), 0);
}

// The creator of a group hears of its creation at once, the notice that the group's
// history holds for every member, and of the members it added with it: another device
// of the same account stores the same notices under the same ids.
TEST_F(LocalServerNoticesTest, TheCreatorIsToldOfItsGroupLiveAsTheHistoryTellsIt) {
  Json::Value create;
  create["cmd"] = "create";
  create["groupname"] = "Mia's Den";
  create["nick"] = "Mia";
  create["user"][0]["id"] = kTalker;
  const std::string group = Group("create", create)["result"]["groupid"].asString();
  ASSERT_NE(group.find("@group.notices.test"), std::string::npos) << group;
  const Json::Value live = NoticeReported("create", group);
  ASSERT_TRUE(live.isObject());
  EXPECT_EQ(live["userid"].asString(), kMe);
  EXPECT_EQ(live["groupname"].asString(), "Mia's Den");
  std::vector<std::string> here;
  ASSERT_TRUE(Eventually([&] {
    here = Notices(group);
    return here.size() == 2;
  }));
  EXPECT_NE(here[0].find(" create"), std::string::npos) << here[0];
  EXPECT_NE(here[1].find(" addeduser"), std::string::npos) << here[1];
  for (const std::string& notice : here) EXPECT_GT(std::atoll(notice.c_str()), 0) << notice;

  // The other device.
  ASSERT_EQ(api.MakeUnRegister(), 1);
  const size_t passes = CallbackRecorder::Get().ReportsWith(_EVENT_COME_FINISHIMHISTORY).size();
  ASSERT_NO_FATAL_FAILURE(LogInByCode("mia-laptop.db", "13900000301", "301301", "DEVICE-L"));
  ASSERT_TRUE(
      CallbackRecorder::Get().WaitForCount(_EVENT_COME_FINISHIMHISTORY, passes + 1, kReportWait));
  EXPECT_EQ(Notices(group), here);
}

}  // namespace
