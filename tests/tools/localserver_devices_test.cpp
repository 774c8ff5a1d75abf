// Several devices of one account on the local server, as a real deployment treats
// them: the newest login of a device type takes the pushes and the older one is told
// it was logged in elsewhere (and told again should it speak up later, and its leave
// ends nothing of the newer one); devices of other types stay; a recall reaches the
// recaller's other devices once, also when several devices and the control recall one
// message at the same moment. The engine is one device, a socket of the test speaking
// the IM protocol by hand the other.
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TAPIInterface.h"
#include "support/CallbackRecorder.h"
#include "tools/EngineQueries.h"
#include "tools/LocalServerFixture.h"
#include "tools/RawImDevice.h"
#include "tools/TlsExchange.h"

namespace {

const char* kWorld = TESMO_TEST_DATA_DIR "/localserver-world.json";
const std::string kMe = "200001@test.local";
const std::string kFriend = "200002@test.local";
const std::string kPeer = "200003@test.local";  // never online here
const char* kDesktopOnline = "  online: device type 2 (loopback)";

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsKickout(const Json::Value& packet) {
  return packet["contenttype"] == "sys" && RawImDevice::Param(packet, "msgtype") == "kickout";
}

class LocalServerDevicesTest : public LocalServerFixture {
 protected:
  LocalServerDevicesTest() : LocalServerFixture(kWorld, "localserver-devices") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LocalServerFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn("tesChat.db", "13900000001", "111222", "DEVICE-A"));
  }
  // Whether the engine announced a chat message with this content.
  static bool Announced(const std::string& content) {
    for (const RecordedReport& r : CallbackRecorder::Get().ReportsWith(_EVENT_COME_IMMESSAGE)) {
      Json::Value m;
      if (Json::Reader().parse(r.text, m) && m["content"].asString() == content) return true;
    }
    return false;
  }
  bool WaitAnnounced(const std::string& content) {
    const auto deadline = std::chrono::steady_clock::now() + kReportWait;
    while (!Announced(content)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  void ExpectStatus(const std::string& expected) {
    std::string status;
    EXPECT_TRUE(server->WaitForAnswer("status", expected, &status)) << status;
  }
  // A text to someone, sent and accepted; its local id.
  int Send(const std::string& to, const std::string& text) {
    const int id = api.SendMsgIM(to.c_str(), 0, text.c_str(), "{}");
    auto sent = Wait(_REQUEST_HTTP_SENDMSGIM, id);
    EXPECT_TRUE(sent);
    if (sent) {
      EXPECT_EQ(sent->a, 0) << sent->text;
    }
    return id;
  }
  std::string MsgidOf(int id) {
    return QueryText(api, "select msgid from nq_message where id=" + std::to_string(id));
  }
  // Whether the account's line of "accounts" names no device online (within a minute,
  // for a leave the test cannot see handled).
  bool NoDeviceOnline() {
    const std::string line = server->AccountLine(kMe);
    return !line.empty() && line.find("  online:") == std::string::npos;
  }
  bool WaitNoDeviceOnline() {
    const auto deadline = std::chrono::steady_clock::now() + kReportWait;
    while (!NoDeviceOnline()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  // The recalls the server kept (of the message msgid only, when given).
  std::vector<Json::Value> KeptRecallRows(const std::string& msgid = "") {
    std::ifstream in(dir + "/state/messages.jsonl");
    std::vector<Json::Value> rows;
    for (std::string line; std::getline(in, line);) {
      Json::Value v;
      if (Json::Reader().parse(line, v) && v["type"] == "revoke" &&
          (msgid.empty() || v["content"] == msgid))
        rows.push_back(v);
    }
    return rows;
  }
  int KeptRecalls() { return static_cast<int>(KeptRecallRows().size()); }
  // A recall request of the account's device of that type, as its client sends it.
  static std::string RecallRequest(const std::string& token, const std::string& to,
                                   const std::string& msgid, int device) {
    Json::Value body;
    body["name"] = kMe;
    body["device"] = device;
    body["type"] = "revoke";
    body["touser"] = to;
    body["content"] = msgid;
    return PostRequest(token, "/im/message/user/send.do", Json::FastWriter().write(body));
  }
};

TEST_F(LocalServerDevicesTest, ANewerLoginOfTheDeviceTypeTakesThePushesTheOlderIsKickedOut) {
  EXPECT_TRUE(EndsWith(server->AccountLine(kMe), kDesktopOnline)) << server->AccountLine(kMe);

  // A second desktop logs in: the engine's registration is the older one now.
  RawImDevice second(server->Port("IM"));
  ASSERT_EQ(second.LogIn(kMe, 2, "second-desktop@1"), "t");
  auto kicked = Wait(_EVENT_RECV_KICKOUT);
  ASSERT_TRUE(kicked) << server->Output();
  EXPECT_EQ(kicked->text, "Your account logged in elsewhere.");
  EXPECT_EQ(api.LoginState(), 0);
  EXPECT_TRUE(EndsWith(server->AccountLine(kMe), kDesktopOnline)) << server->AccountLine(kMe);

  // A push reaches the newer login alone.
  ASSERT_EQ(
      server->Command("push " + kMe + " " + kFriend + " to the newest login").rfind("pushed ", 0),
      0u);
  EXPECT_FALSE(second
                   .WaitFor([](const Json::Value& p) {
                     return RawImDevice::Param(p, "content") == "to the newest login";
                   })
                   .isNull());
  // The kick-out and the text: one push each, both answered.
  ExpectStatus("pushes: 2 sent, 0 unanswered\n");
  EXPECT_FALSE(Announced("to the newest login"));

  // The engine's user logs in again: now the other desktop is the older one, told
  // which of its registrations ended and by which.
  size_t seen = second.Packets().size();
  ASSERT_EQ(api.MakeRegister(), 1);
  ASSERT_TRUE(CallbackRecorder::Get().WaitForCount(_EVENT_LOGIN_SUCCESS, 2, kReportWait))
      << server->Output();
  const Json::Value told = second.WaitFor(IsKickout, seen);
  ASSERT_FALSE(told.isNull());
  EXPECT_EQ(RawImDevice::Param(told, "regsterid"), "second-desktop@1");
  EXPECT_FALSE(RawImDevice::Param(told, "fromregsterid").empty());

  // Its later re-registration (five copies, as a client sends it) takes nothing back:
  // it is told again, once.
  seen = second.Packets().size();
  for (int i = 0; i < 5; ++i) second.SendText("r2" + kMe);
  const Json::Value again = second.WaitFor(IsKickout, seen);
  ASSERT_FALSE(again.isNull());
  EXPECT_EQ(RawImDevice::Param(again, "regsterid"), "second-desktop@1");
  EXPECT_TRUE(EndsWith(server->AccountLine(kMe), kDesktopOnline)) << server->AccountLine(kMe);
  ASSERT_EQ(
      server->Command("push " + kMe + " " + kFriend + " back to the engine").rfind("pushed ", 0),
      0u);
  EXPECT_TRUE(WaitAnnounced("back to the engine"));
  ExpectStatus("pushes: 5 sent, 0 unanswered\n");
  second.Drain(200);
  size_t kickouts = 0;
  for (size_t i = seen; i < second.Packets().size(); ++i) {
    EXPECT_NE(RawImDevice::Param(second.Packets()[i], "content"), "back to the engine");
    kickouts += IsKickout(second.Packets()[i]) ? 1 : 0;
  }
  EXPECT_EQ(kickouts, 1u);
  EXPECT_EQ(CallbackRecorder::Get().ReportsWith(_EVENT_RECV_KICKOUT).size(), 1u);
}

TEST_F(LocalServerDevicesTest, ARecallReachesTheRecallersOtherDevicesOnce) {
  const int first = Send(kPeer, "first to take back");
  const int second = Send(kPeer, "second to take back");
  const std::string firstMsgid = MsgidOf(first);
  const std::string secondMsgid = MsgidOf(second);
  ASSERT_FALSE(firstMsgid.empty());
  ASSERT_FALSE(secondMsgid.empty());

  // The control recalls the first as the account's phone would: the desktop engine,
  // another device of the recaller, takes it back too.
  EXPECT_EQ(server->Command("revoke " + kPeer + " " + kMe + " " + firstMsgid),
            "revoked " + firstMsgid + "\n");
  ExpectStatus("pushes: 1 sent, 0 unanswered\n");
  const std::string recalled =
      "select revokeflag from nq_message where id=" + std::to_string(first);
  const auto deadline = std::chrono::steady_clock::now() + kReportWait;
  while (QueryInt(api, recalled) != 1 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(QueryInt(api, recalled), 1);
  // Done once: a second recall is answered done and tells nobody.
  EXPECT_EQ(server->Command("revoke " + kPeer + " " + kMe + " " + firstMsgid),
            "revoked " + firstMsgid + " (already)\n");
  EXPECT_EQ(KeptRecalls(), 1);

  // The phone logs in beside the desktop: another device type, both stay online.
  RawImDevice phone(server->Port("IM"));
  ASSERT_EQ(phone.LogIn(kMe, 1, "phone@1"), "t");
  EXPECT_TRUE(EndsWith(server->AccountLine(kMe),
                       "  online: device type 2 (loopback), device type 1 (loopback)"))
      << server->AccountLine(kMe);

  // The desktop recalls the second: the phone is told, the desktop that did it is not.
  ASSERT_EQ(api.RevokeMsg(second), second);
  auto done = Wait(_REQUEST_HTTP_REVOKEMSG, second);
  ASSERT_TRUE(done);
  EXPECT_EQ(done->a, 0) << done->text;
  const Json::Value told = phone.WaitFor([&](const Json::Value& p) {
    return RawImDevice::Param(p, "msgtype") == "revoke" &&
           RawImDevice::Param(p, "content") == secondMsgid;
  });
  ASSERT_FALSE(told.isNull());
  EXPECT_EQ(told["from"], kMe);
  EXPECT_EQ(told["to"], kPeer);
  EXPECT_EQ(RawImDevice::Param(told, "fromdev"), "2");
  ExpectStatus("pushes: 2 sent, 0 unanswered\n");

  // Recalled again from the desktop, the second and the first the control recalled:
  // both answered done, with the recall the server kept; nobody told again.
  for (const int id : {second, first}) {
    const size_t answered = CallbackRecorder::Get().ReportsWith(_REQUEST_HTTP_REVOKEMSG).size();
    ASSERT_EQ(api.RevokeMsg(id), id);
    ASSERT_TRUE(
        CallbackRecorder::Get().WaitForCount(_REQUEST_HTTP_REVOKEMSG, answered + 1, kReportWait));
    const RecordedReport reply =
        CallbackRecorder::Get().ReportsWith(_REQUEST_HTTP_REVOKEMSG).back();
    EXPECT_EQ(reply.id, id);
    EXPECT_EQ(reply.a, 0) << reply.text;
  }
  phone.Drain(300);
  size_t recalls = 0;
  for (const Json::Value& p : phone.Packets())
    recalls += RawImDevice::Param(p, "msgtype") == "revoke" ? 1 : 0;
  EXPECT_EQ(recalls, 1u);
  ExpectStatus("pushes: 2 sent, 0 unanswered\n");
  EXPECT_EQ(KeptRecalls(), 2);
  EXPECT_EQ(CallbackRecorder::Get().ReportsWith(_EVENT_RECV_KICKOUT).size(), 0u);
}

// A device kicked out by a newer login of its type that then leaves (its unregister
// text, "R" + device type + account, from its own address) ends nothing of the newer
// login, which keeps taking the pushes; once the newer one leaves too, the account has
// no device online.
TEST_F(LocalServerDevicesTest, AKickedOutDeviceLeavingEndsNothingOfTheNewerLogin) {
  // The engine's user logs out first: its leave ends its registration.
  ASSERT_EQ(api.MakeUnRegister(), 1);
  ASSERT_TRUE(WaitNoDeviceOnline()) << server->AccountLine(kMe);
  RawImDevice older(server->Port("IM"));
  RawImDevice newer(server->Port("IM"));
  ASSERT_EQ(older.LogIn(kMe, 2, "older-desktop@1"), "t");
  ASSERT_EQ(newer.LogIn(kMe, 2, "newer-desktop@1"), "t");
  const Json::Value kicked = older.WaitFor(IsKickout);
  ASSERT_FALSE(kicked.isNull());
  EXPECT_EQ(RawImDevice::Param(kicked, "regsterid"), "older-desktop@1");

  // The older one leaves, as a client does (five copies).
  for (int i = 0; i < 5; ++i) older.SendText("R2" + kMe);
  ASSERT_TRUE(older.Settle());
  EXPECT_TRUE(EndsWith(server->AccountLine(kMe), kDesktopOnline)) << server->AccountLine(kMe);
  ASSERT_EQ(server->Command("push " + kMe + " " + kFriend + " after the leave").rfind("pushed ", 0),
            0u);
  EXPECT_FALSE(newer
                   .WaitFor([](const Json::Value& p) {
                     return RawImDevice::Param(p, "content") == "after the leave";
                   })
                   .isNull());
  older.Drain(200);
  for (const Json::Value& p : older.Packets())
    EXPECT_NE(RawImDevice::Param(p, "content"), "after the leave");
  ExpectStatus("pushes: 2 sent, 0 unanswered\n");

  // The newer one leaves: nothing is online, and a push finds nobody.
  for (int i = 0; i < 5; ++i) newer.SendText("R2" + kMe);
  ASSERT_TRUE(newer.Settle());
  EXPECT_TRUE(NoDeviceOnline()) << server->AccountLine(kMe);
  EXPECT_EQ(server->Command("sys " + kMe + " jlhb"), "not online: " + kMe + "\n");
}

// Recalls of one message made at nearly the same moment by several devices and by the
// control: one is kept and told, once to each device; the others are done and tell
// nobody.
TEST_F(LocalServerDevicesTest, RecallsOfOneMessageAtOnceAreKeptAndToldOnce) {
  RawImDevice phone(server->Port("IM"));
  ASSERT_EQ(phone.LogIn(kMe, 1, "phone@1"), "t");
  const std::string token = SessionToken(kMe);
  ASSERT_FALSE(token.empty());
  constexpr int kRounds = 6;
  constexpr int kDevices = 12;
  size_t pushes = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const std::string msgid = MsgidOf(Send(kPeer, "taken back at once " + std::to_string(round)));
    ASSERT_FALSE(msgid.empty());
    const size_t seen = phone.Packets().size();
    // Device type 3: neither the phone nor the desktop engine made them.
    const std::vector<std::string> requests(kDevices, RecallRequest(token, kPeer, msgid, 3));
    const std::vector<std::string> replies =
        TlsExchangeAtOnce(server->Port("IMSERVER"), server->Value("TESMO_CA_FILE"), requests, [&] {
          for (int i = 0; i < 3; ++i) {
            const std::string answer = server->Command("revoke " + kPeer + " " + kMe + " " + msgid);
            EXPECT_EQ(answer.rfind("revoked " + msgid, 0), 0u) << answer;
          }
        });
    for (const std::string& reply : replies) {
      const size_t body = reply.find("\r\n\r\n");
      Json::Value answer;
      ASSERT_NE(body, std::string::npos) << reply;
      ASSERT_TRUE(Json::Reader().parse(reply.substr(body + 4), answer)) << reply;
      EXPECT_EQ(answer["code"], 1) << reply;
    }

    const std::vector<Json::Value> kept = KeptRecallRows(msgid);
    ASSERT_EQ(kept.size(), 1u);
    // A device's recall reaches the phone and the desktop; the control's (device
    // type 1) the desktop alone.
    const bool byDevice = kept[0]["device"].asInt() == 3;
    pushes += byDevice ? 2 : 1;
    phone.Drain(200);
    ExpectStatus("pushes: " + std::to_string(pushes) + " sent, 0 unanswered\n");
    size_t told = 0;
    for (size_t i = seen; i < phone.Packets().size(); ++i)
      told += RawImDevice::Param(phone.Packets()[i], "msgtype") == "revoke" ? 1 : 0;
    EXPECT_EQ(told, byDevice ? 1u : 0u);
  }
  EXPECT_EQ(KeptRecalls(), kRounds);
}

}  // namespace
