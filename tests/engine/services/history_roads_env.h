// Shared set-up of the tests of the roads a message comes by (a push, the history of
// the next start, the paging of a chat, a new device's first download): a running
// engine driven through TAPIInterface as the program drives it, with logins against the
// loopback login, user, IM session and history servers, whose send paths keep what
// they accept in the history of the conversation, as the real server does.
#ifndef TESMO_TESTS_ENGINE_SERVICES_HISTORY_ROADS_ENV_H
#define TESMO_TESTS_ENGINE_SERVICES_HISTORY_ROADS_ENV_H

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <thread>

#include "TAPIInterface.h"
#include "engine/db/StoreTestSupport.h"
#include "fakes/FakeIMSessionServer.h"
#include "fakes/FakeImHttpPaths.h"
#include "fakes/FakeLoginServer.h"
#include "fakes/FakeSyncWorld.h"
#include "fakes/FakeUserServer.h"
#include "support/CallbackRecorder.h"

namespace historyroads {

inline constexpr char kOwn[] = "1001@im.test";
inline constexpr char kFriend[] = "2002@im.test";
inline constexpr char kBlocked[] = "2003@im.test";
inline constexpr char kMember[] = "2004@im.test";
inline constexpr auto kWait = std::chrono::seconds(120);

inline std::string Group(int n) { return std::to_string(500 + n) + "@group.im.test"; }

// This machine's local time, seconds from now, as the servers write message times.
inline std::string Time(int64_t fromNow) {
  const time_t when = time(nullptr) + static_cast<time_t>(fromNow);
  struct tm t {};
  localtime_r(&when, &t);
  char text[32];
  strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &t);
  return text;
}

inline FakeSyncWorld::Message Line(int64_t id, const std::string& from, const std::string& to,
                                   const std::string& curtime, const std::string& type = "msg") {
  FakeSyncWorld::Message m;
  m.id = id;
  m.fromuser = from;
  m.touser = to;
  if (to.find("group.") != std::string::npos) m.fromgroup = to;
  m.msgtype = type;
  m.content = type + " " + std::to_string(id) + " from " + from;
  m.curtime = curtime;
  return m;
}

// from's recall of its message said.
inline FakeSyncWorld::Message Recall(int64_t id, const std::string& from, const std::string& to,
                                     int64_t said, const std::string& curtime) {
  FakeSyncWorld::Message m = Line(id, from, to, curtime, "revoke");
  m.content = std::to_string(said);
  return m;
}

// The notice another device of the own account sent peer when it refused peer's text
// refused, as the server keeps it in their conversation.
inline FakeSyncWorld::Message RefusalNotice(int64_t id, const std::string& peer, int64_t refused,
                                            const std::string& curtime) {
  FakeSyncWorld::Message m = Line(id, kOwn, peer, curtime, "notify");
  m.content = "对方拒收你的消息";
  m.remark = R"({"en":"The other party refused your message.","dest":")" + peer + R"(","msgid":")" +
             std::to_string(refused) + R"("})";
  return m;
}

class HistoryRoadsEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    servers.SetIMPort(im.Port());
    users.SetOwn(kOwn);
    for (const char* account : {kOwn, kFriend, kBlocked, kMember}) AddUser(account);
    users.SetFriend(kFriend);
    users.Mount(servers.User(), "im.test");
    world.SetOwn(kOwn);
    // The server keeps what it accepted in the history of the conversation, as the
    // real one does: the engine's own refusal notices come back that way.
    sends.SetClock([] { return Time(0); });
    sends.SetAcceptHook([this](const FakeImHttpPaths::Message& m, const FakeRequest&) {
      world.AddMessage(FakeSyncWorld::Sent(kOwn, m));
    });
    ASSERT_TRUE(servers.Start());
    CallbackRecorder::Get().Clear();
    StartEngine();
  }
  void TearDown() override { api.Release(); }
  void AddUser(const std::string& account) {
    FakeUserServer::User u;
    u.account = account;
    u.userId = u.account.substr(0, 4);
    u.name = "User " + u.userId;
    users.AddUser(u);
  }
  // The program's start-up order; also after a Release in the same process.
  void StartEngine() {
    api.Init();
    api.SetCallBack(&CallbackRecorder::Callback);
    api.SetServerInfo("127.0.0.1", servers.Login().Port());
    api.SetDeviceType(2);
    api.Run();
  }

  // A login by code on file, and the background pass that follows it.
  void LogIn(const std::string& file) {
    const size_t passes = Passes();
    ASSERT_NO_FATAL_FAILURE(BeginLogIn(file));
    ASSERT_NO_FATAL_FAILURE(AwaitPass(passes));
  }
  // The login alone: its background pass may still be downloading.
  void BeginLogIn(const std::string& file) {
    ASSERT_EQ(api.SetDatabase(dir.File(file.c_str()).c_str()) > 0, true);
    const size_t logins = CallbackRecorder::Get().ReportsWith(_EVENT_LOGIN_SUCCESS).size();
    ASSERT_EQ(api.SetMobileLogin("13800000000", "+86", "123456", "DEVICE-1", 1), 1);
    ASSERT_EQ(api.MakeRegister(), 1);
    ASSERT_TRUE(CallbackRecorder::Get().WaitForCount(_EVENT_LOGIN_SUCCESS, logins + 1, kWait));
  }
  // The end of the pass after `passes` passes.
  void AwaitPass(size_t passes) {
    ASSERT_TRUE(
        CallbackRecorder::Get().WaitForCount(_EVENT_COME_FINISHIMHISTORY, passes + 1, kWait));
  }
  void LogOut() { ASSERT_EQ(api.MakeUnRegister(), 1); }
  // The user puts peer on the black list ("adduser") or takes it off ("deluser"), as
  // the program does: through the engine's request to the user server.
  void Black(const std::string& change, const std::string& peer) {
    const std::string url = api.CreateRequestURL("/userinfo/user/setblack.do", "USERSERVER");
    const int dialog = api.CreateDialogID();
    api.SendPost(dialog, url.c_str(), ("{\"" + change + "\":\"" + peer + "\"}").c_str());
    const auto answer = CallbackRecorder::Get().WaitFor(_REQUEST_HTTP_SENDPOST, dialog, kWait);
    ASSERT_TRUE(answer.has_value());
    ASSERT_EQ(std::string(api.GetBlackList()).find(peer) != std::string::npos, change == "adduser");
  }
  // The refusals the engine sent, kept by the server.
  size_t Refusals() { return sends.Messages().size(); }
  size_t Passes() {
    return CallbackRecorder::Get().ReportsWith(_EVENT_COME_FINISHIMHISTORY).size();
  }
  // A chat's next older page, as the program asks for it when the user scrolls up.
  void Page(const std::string& peer, long long before, int size) {
    const int dialog = api.GetHistoryMsg(peer.c_str(), static_cast<int>(before), size);
    const auto answer = CallbackRecorder::Get().WaitFor(_REQUEST_HTTP_GETHISTORYMSG, dialog, kWait);
    ASSERT_TRUE(answer.has_value());
    ASSERT_EQ(answer->a, 0);
  }
  // A live message pushed by the IM server, kept by it for history too.
  void Push(const FakeSyncWorld::Message& m) {
    world.AddMessage(m);
    im.Server().Push(FakeIMServer::ChatPacket(m.fromuser, m.touser, m.msgtype,
                                              {{"id", std::to_string(m.id)},
                                               {"fromgroup", m.fromgroup},
                                               {"content", m.content},
                                               {"remark", m.remark},
                                               {"curtime", m.curtime},
                                               {"fromdev", "1"},
                                               {"fromversion", "1"}}));
  }
  // Groups 0 to count-1 of the world, group g with one message from before the first
  // start, id 100000 * (g + 1).
  void AddGroups(int count) {
    for (int g = 0; g < count; ++g) {
      FakeSyncWorld::Group group;
      group.groupid = Group(g);
      world.AddGroup(group);
      world.AddMessage(Line(100000 * (g + 1), kMember, Group(g), "2024-06-01 12:00:00"));
    }
  }
  std::string One(const std::string& sql) { return storetest::SelectOne(api, sql); }
  // Waits until sql reads value (a push is stored on the engine's own thread).
  bool Reads(const std::string& sql, const std::string& value) {
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (One(sql) != value) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  long long Number(const std::string& sql) { return std::stoll("0" + One(sql)); }
  // The server id of the line the conversation's row names.
  std::string RowNames(const std::string& conversation) {
    return One(
        "select msgid from nq_message where id=(select msgid from nq_messagenew where "
        "account='" +
        conversation + "')");
  }

  FakeLoginServer servers;
  FakeIMSessionServer im;
  FakeUserServer users;
  FakeSyncWorld world{servers.User()};
  FakeImHttpPaths sends{servers.User()};
  storetest::TempDir dir;
  TAPIInterface api;
};

}  // namespace historyroads

#endif
