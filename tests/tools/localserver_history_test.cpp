// What the local server keeps in history for a login that comes later, through the
// engine as the program drives it: recalls (with the message they take back, also
// when the two lie on different pages) and group notices given while a member was
// not online, both across a restart of the server.
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TAPIInterface.h"
#include "support/CallbackRecorder.h"
#include "tools/EngineQueries.h"
#include "tools/LocalServerFixture.h"

namespace {

const char* kWorld = TESMO_TEST_DATA_DIR "/localserver-history-world.json";
const std::string kAda = "210001@history.test";
const std::string kBo = "210002@history.test";
const std::string kCy = "210003@history.test";
const std::string kGroup = "410001@group.history.test";

class LocalServerHistoryTest : public LocalServerFixture {
 protected:
  LocalServerHistoryTest() : LocalServerFixture(kWorld, "localserver-history") {}
  // A login on a database file of its own; waits for the end of the background
  // synchronisation that follows it.
  void LogIn(const std::string& mobile, const std::string& code, const std::string& file) {
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn(file, mobile, code, "DEVICE-H"));
    ASSERT_TRUE(CallbackRecorder::Get().WaitForCount(_EVENT_COME_FINISHIMHISTORY, 1,
                                                     std::chrono::seconds(120)));
  }
  // Sends a text; its server msgid.
  long long Send(const std::string& to, const std::string& text) {
    const int id = api.SendMsgIM(to.c_str(), 0, text.c_str(), "{}");
    EXPECT_GT(id, 0);
    auto sent = Wait(_REQUEST_HTTP_SENDMSGIM, id);
    EXPECT_TRUE(sent && sent->a == 0) << (sent ? sent->text : "no answer");
    localIds[text] = id;
    return std::stoll(
        "0" + QueryText(api, "select msgid from nq_message where id=" + std::to_string(id)));
  }
  void Recall(const std::string& text) {
    const int id = localIds[text];
    ASSERT_EQ(api.RevokeMsg(id), id);
    auto answered = Wait(_REQUEST_HTTP_REVOKEMSG, id);
    ASSERT_TRUE(answered);
    ASSERT_EQ(answered->a, 0) << answered->text;
  }
  // One page of a conversation's history, as the chat view asks for it.
  void FetchPage(const std::string& peer, int lastid) {
    const int dialog = api.GetHistoryMsg(peer.c_str(), lastid, 30);
    ASSERT_TRUE(Wait(_REQUEST_HTTP_GETHISTORYMSG, dialog));
  }
  Json::Value Group(const std::string& cmd, Json::Value args) {
    args["transid"] = "t-" + cmd;
    args["language"] = "en";
    args["cmd"] = cmd;
    args["groupid"] = kGroup;
    const int id = ++nextDialog;
    api.GroupCommand(id, Json::FastWriter().write(args).c_str());
    auto reply = Wait(_REQUEST_HTTP_GROUPCOMMAND, id);
    EXPECT_TRUE(reply) << args;
    if (!reply) return Json::Value();
    EXPECT_EQ(reply->a, 0) << reply->text;
    Json::Value parsed;
    Json::Reader().parse(reply->text, parsed);
    return parsed;
  }

  std::map<std::string, int> localIds;  // text -> local id of the sender's row
  int nextDialog = 900;
};

// A recall is kept with the message it takes back: a login after it, on a database of
// its own and after a restart of the server, finds the message recalled and the
// recall notice, never the recalled text as a plain message.
TEST_F(LocalServerHistoryTest, ARecalledMessageComesBackRecalledToALaterLogin) {
  ASSERT_NO_FATAL_FAILURE(LogIn("13900000101", "101101", "ada.db"));
  const struct {
    const char* text;
    std::string to;
    bool recalled;
  } rows[] = {
      {"said to Bo and kept", kBo, false},
      {"said to Bo and taken back", kBo, true},
      {"said in the group and kept", kGroup, false},
      {"said in the group and taken back", kGroup, true},
  };
  std::map<std::string, long long> msgids;
  for (const auto& row : rows) msgids[row.text] = Send(row.to, row.text);
  // Many messages between a recalled one and its recall: the recall lies on the first
  // page of the conversation, the message it takes back on an older one.
  for (int i = 0; i < 40; ++i) {
    const std::string answer =
        server->Command("push " + kBo + " " + kAda + " filler " + std::to_string(i));
    ASSERT_EQ(answer.rfind("pushed ", 0), 0u) << answer;
  }
  for (const auto& row : rows) {
    if (row.recalled) {
      ASSERT_NO_FATAL_FAILURE(Recall(row.text));
    }
  }
  api.Release();
  ASSERT_NO_FATAL_FAILURE(RestartServer());

  ASSERT_NO_FATAL_FAILURE(LogIn("13900000102", "102102", "bo.db"));
  // The chat with Ada opened and scrolled back: the newest page, then the older ones.
  ASSERT_NO_FATAL_FAILURE(FetchPage(kAda, -1));
  for (int page = 0; page < 3; ++page) {
    const int oldest =
        QueryInt(api, "select min(msgid) from nq_message where msgid>0 and totype=0");
    ASSERT_NO_FATAL_FAILURE(FetchPage(kAda, oldest));
  }
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const std::string where = " from nq_message where msgid=" + std::to_string(msgids[row.text]) +
                              " and touser='" + row.to + "'";
    ASSERT_EQ(QueryInt(api, "select count(*)" + where), 1);
    EXPECT_EQ(QueryInt(api, "select revokeflag" + where), row.recalled ? 1 : 0);
    EXPECT_EQ(
        QueryInt(api, "select count(*) from nq_message where msgtype=9 and touser='" + row.to +
                          "' and content='" + QueryText(api, "select id" + where) + "'"),
        row.recalled ? 1 : 0);
  }
}

// A notice to a group reaches a member who was not online when it was given: the
// group's history holds it, and the member's first login stores it.
TEST_F(LocalServerHistoryTest, AGroupNoticeGivenWhileAMemberIsAwayReachesItsHistory) {
  ASSERT_NO_FATAL_FAILURE(LogIn("13900000101", "101101", "ada.db"));
  Json::Value admin;
  admin["admin"][0]["id"] = kCy;
  Group("grantuser", admin);
  EXPECT_EQ(server->Command("groupnotify " + kGroup + " name Kept Talk Two"), "notified\n");
  Json::Value removal;
  removal["user"][0]["id"] = kCy;
  Group("remove", removal);
  api.Release();
  ASSERT_NO_FATAL_FAILURE(RestartServer());

  ASSERT_NO_FATAL_FAILURE(LogIn("13900000102", "102102", "bo.db"));
  const std::vector<std::string> notices =
      QueryRows(api, "select content from nq_message where msgtype=6 and touser='" + kGroup + "'");
  const struct {
    const char* name;
    std::string notify;  // the notice's kind
    std::string names;   // a text it holds: the member concerned, the new name
  } rows[] = {
      {"a member made a manager", "changeadmin", kCy},
      {"the group renamed", "set", "Kept Talk Two"},
      {"a member removed", "removeuser", kCy},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    int found = 0;
    for (const std::string& text : notices) {
      Json::Value notice;
      if (!Json::Reader().parse(text, notice) || !notice.isObject()) continue;
      if (notice["notify"].asString() != row.notify) continue;
      ++found;
      EXPECT_NE(text.find(row.names), std::string::npos) << text;
    }
    EXPECT_EQ(found, 1) << ::testing::PrintToString(notices);
  }
  EXPECT_EQ(QueryText(api, "select groupname from nq_group where groupid='" + kGroup + "'"),
            "Kept Talk Two");
}

// A blocked account's texts come by no road, as the live one drops them: not by the
// next start's history, not by a new device's first download, not by the paging of its
// chat; nor do the refusals the engine sent it, which the server keeps in that chat's
// history. A friend's texts come by every road.
TEST_F(LocalServerHistoryTest, ABlockedAccountsTextsComeByNoRoad) {
  auto logIn = [&](const std::string& file) {
    PrepareEngine(*server);
    api.Run();
    ASSERT_GT(api.SetDatabase((dir + "/" + file).c_str()), 0);
    ASSERT_EQ(api.SetMobileLogin("13900000101", "+86", "101101", "DEVICE-H", 1), 1);
    ASSERT_EQ(api.MakeRegister(), 1);
    ASSERT_TRUE(Wait(_EVENT_LOGIN_SUCCESS));
    ASSERT_TRUE(CallbackRecorder::Get().WaitForCount(_EVENT_COME_FINISHIMHISTORY, 1,
                                                     std::chrono::seconds(120)));
  };
  const std::string blocked =
      "select count(*) from nq_message where fromuser='" + kCy + "' and totype=0";
  const std::string refusals =
      "select count(*) from nq_message where msgtype=1 and touser='" + kCy + "'";
  auto friendsLine = [&](const std::string& text) {
    return QueryInt(api, "select count(*) from nq_message where fromuser='" + kBo +
                             "' and content='" + text + "'");
  };
  auto push = [&](const std::string& from, const std::string& text) {
    const std::string answer = server->Command("push " + kAda + " " + from + " " + text);
    ASSERT_EQ(answer.rfind("pushed ", 0), 0u) << answer;
  };

  ASSERT_NO_FATAL_FAILURE(logIn("ada.db"));
  ASSERT_NO_FATAL_FAILURE(push(kCy, "spam while online"));
  ASSERT_NO_FATAL_FAILURE(push(kBo, "hello while online"));
  // Pushes are handled in turn: once the friend's is stored, the refusal went out.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (friendsLine("hello while online") == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(friendsLine("hello while online"), 1);
  EXPECT_EQ(QueryInt(api, blocked), 0);
  api.Release();

  ASSERT_NO_FATAL_FAILURE(push(kCy, "spam while away"));
  ASSERT_NO_FATAL_FAILURE(push(kBo, "hello while away"));
  for (const char* file : {"ada.db", "ada-new-device.db"}) {
    SCOPED_TRACE(file);
    ASSERT_NO_FATAL_FAILURE(logIn(file));
    FetchPage(kCy, -1);
    FetchPage(kBo, -1);
    EXPECT_EQ(QueryInt(api, blocked), 0);
    EXPECT_EQ(QueryInt(api, refusals), 0);
    EXPECT_EQ(friendsLine("hello while online"), 1);
    EXPECT_EQ(friendsLine("hello while away"), 1);
    api.Release();
  }
}

// A text refused on one device while its sender was blocked comes to no other device of
// the account once the sender is taken off the black list: the refusal the server keeps
// names it. The sender's later texts come as any do.
TEST_F(LocalServerHistoryTest, ATextRefusedOnOneDeviceComesToNoOtherAfterTheUnblock) {
  ASSERT_NO_FATAL_FAILURE(LogIn("13900000101", "101101", "ada.db"));
  auto push = [&](const std::string& from, const std::string& text) {
    const std::string answer = server->Command("push " + kAda + " " + from + " " + text);
    EXPECT_EQ(answer.rfind("pushed ", 0), 0u) << answer;
    return std::stoll("0" + answer.substr(std::string("pushed ").size()));
  };
  auto stored = [&](const std::string& text) {
    return QueryInt(api, "select count(*) from nq_message where content='" + text + "'");
  };
  auto await = [&](const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (stored(text) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return stored(text) == 1;
  };
  const long long refused = push(kCy, "refused while blocked");
  ASSERT_GT(refused, 0);
  // Pushes are handled in turn: once the friend's is stored, the refusal went out.
  push(kBo, "hello after the refusal");
  ASSERT_TRUE(await("hello after the refusal"));
  const std::string url = api.CreateRequestURL("/userinfo/user/setblack.do", "USERSERVER");
  const int dialog = api.CreateDialogID();
  api.SendPost(dialog, url.c_str(), ("{\"deluser\":\"" + kCy + "\"}").c_str());
  ASSERT_TRUE(Wait(_REQUEST_HTTP_SENDPOST, dialog));
  ASSERT_EQ(std::string(api.GetBlackList()).find(kCy), std::string::npos);
  push(kCy, "said after the unblock");
  ASSERT_TRUE(await("said after the unblock"));
  api.Release();

  ASSERT_NO_FATAL_FAILURE(LogIn("13900000101", "101101", "ada-second-device.db"));
  EXPECT_EQ(QueryRows(api, "select content from nq_message where fromuser='" + kCy + "'"),
            std::vector<std::string>{"said after the unblock"});
  EXPECT_EQ(QueryInt(api, "select count(*) from nq_message where msgid=" + std::to_string(refused)),
            0);
  EXPECT_EQ(QueryInt(api, "select count(*) from nq_message where touser='" + kCy + "'"), 0);
}

}  // namespace
