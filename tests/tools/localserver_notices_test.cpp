// What the running local server tells a group's members and lets them take back,
// through the engine as the program drives it: the group list names each group's
// owner, a recall is taken only from its sender (in a group also from the owner and
// the managers), "groupnotify" changes a group as its owner would and the members
// hear the group server's "set" notice, and a member that joins by code hears its own
// "join" live as its history tells it.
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
  // The control still pushes a recall of anyone's message, whoever it names.
  const long long mine = std::atoll(
      QueryText(api, "select msgid from nq_message where content='my crew talk'").c_str());
  EXPECT_EQ(server->Command("revoke " + kCrew + " " + kTalker + " " + std::to_string(mine)),
            "revoked " + std::to_string(mine) + "\n");
}

// "groupnotify" changes the group as its owner would: the server keeps the change,
// and the members hear the group server's "set" notice, which the engine stores.
TEST_F(LocalServerNoticesTest, GroupnotifyChangesTheGroupAsItsOwnerWould) {
  const struct {
    const char* name;
    std::string command;
    std::string answer;
    std::string told;    // a text the reported "set" notice holds ("" when none is told)
    std::string stored;  // name|introduction|join type stored afterwards
  } rows[] = {
      {"a new name", "name Crew Two", "notified\n", "\"groupname\":\"Crew Two\"",
       "Crew Two|crew notes|0"},
      {"the same name again", "name Crew Two", "unchanged: nobody told\n", "",
       "Crew Two|crew notes|0"},
      {"a new introduction", "info meet at noon", "notified\n", "\"info\":\"meet at noon\"",
       "Crew Two|meet at noon|0"},
      {"the introduction emptied", "info", "notified\n", "\"info\":\"\"", "Crew Two||0"},
      {"nobody joins by himself", "type 1", "notified\n", "\"type\":1", "Crew Two||1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(server->Command("groupnotify " + kCrew + " " + row.command), row.answer);
    if (!row.told.empty()) {
      const Json::Value notice = NoticeReported("set", row.told);
      ASSERT_TRUE(notice.isObject());
      EXPECT_EQ(notice["groupid"].asString(), kCrew);
      EXPECT_EQ(notice["userid"].asString(), kOwner);
      EXPECT_EQ(notice["nick"].asString(), "Olly Owner");
    }
    EXPECT_TRUE(Eventually([&] {
      return QueryText(api,
                       "select groupname||'|'||groupinfo||'|'||type from nq_group where "
                       "groupid='" +
                           kCrew + "'") == row.stored;
    })) << QueryText(api,
                     "select groupname||'|'||groupinfo||'|'||type from nq_group where groupid='" +
                         kCrew + "'");
  }
  // The server agrees, and kept one notice of each change in the group's history.
  Json::Value args;
  args["groupid"] = kCrew;
  const Json::Value info = Group("getinfo", args)["result"];
  EXPECT_EQ(info["groupname"].asString(), "Crew Two");
  EXPECT_EQ(info["info"].asString(), "");
  EXPECT_EQ(QueryInt(api, "select count(*) from nq_message where msgtype=6 and touser='" + kCrew +
                              "' and content like '%\"set\"%'"),
            4);
  // What it cannot do.
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " welcome everyone").rfind("usage: ", 0), 0u);
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " name").rfind("usage: ", 0), 0u);
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " type 2").rfind("usage: ", 0), 0u);
  EXPECT_EQ(server->Command("groupnotify 339999@group.notices.test name X"),
            "unknown group 339999@group.notices.test\n");
}

// "groupnotify GROUP remove ACCOUNT" removes a member as the group's owner would: the
// member hears "remove", which the engine stores as the group left, and the server no
// longer lists it.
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
  // What it cannot do.
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " remove " + kMe),
            "not a member of " + kCrew + ": " + kMe + "\n");
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " remove " + kOwner),
            "the owner is never removed\n");
  EXPECT_EQ(server->Command("groupnotify " + kCrew + " remove").rfind("usage: ", 0), 0u);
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

}  // namespace
