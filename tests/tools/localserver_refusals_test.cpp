// A blocked friend's text while two devices of the account are online on the local
// server: the engine (a desktop) and a phone spoken by hand. The friend is told of the
// refusal once (the server keeps one notice for it, which reaches the friend live or in
// history), whichever device refuses first, since the server relays a device's refusal
// notice to the account's other devices as it relays recalls; a refusal whose notice
// the server did not take is told at the next copy of the text or at the next start.
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "TAPIInterface.h"
#include "support/CallbackRecorder.h"
#include "tools/EngineQueries.h"
#include "tools/LocalServerFixture.h"
#include "tools/RawImDevice.h"
#include "tools/TlsExchange.h"

namespace {

const char* kWorld = TESMO_TEST_DATA_DIR "/localserver-history-world.json";
const std::string kAda = "210001@history.test";  // the account; Cy is on her black list
const std::string kBo = "210002@history.test";
const std::string kCy = "210003@history.test";
const std::string kRefusal = "对方拒收你的消息";

class LocalServerRefusalsTest : public LocalServerFixture {
 protected:
  LocalServerRefusalsTest() : LocalServerFixture(kWorld, "localserver-refusals") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LocalServerFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn("ada.db", "13900000101", "101101", "DEVICE-R"));
    ASSERT_NO_FATAL_FAILURE(WaitForPass(1));
  }
  void WaitForPass(size_t n) {
    ASSERT_TRUE(CallbackRecorder::Get().WaitForCount(_EVENT_COME_FINISHIMHISTORY, n,
                                                     std::chrono::seconds(120)));
  }
  // The engine logs out and in again: the next start of the account, on its database.
  void StartAgain() {
    const size_t passes = CallbackRecorder::Get().ReportsWith(_EVENT_COME_FINISHIMHISTORY).size();
    const size_t logins = CallbackRecorder::Get().ReportsWith(_EVENT_LOGIN_SUCCESS).size();
    ASSERT_EQ(api.MakeUnRegister(), 1);
    ASSERT_EQ(api.MakeRegister(), 1);
    ASSERT_TRUE(
        CallbackRecorder::Get().WaitForCount(_EVENT_LOGIN_SUCCESS, logins + 1, kReportWait));
    ASSERT_NO_FATAL_FAILURE(WaitForPass(passes + 1));
  }
  // Whether the server has seen the desktop leave (within a minute).
  bool DesktopOffline() {
    const auto deadline = std::chrono::steady_clock::now() + kReportWait;
    while (server->AccountLine(kAda).find("device type 2") != std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  // A text from Cy to the account, pushed to its devices online; its server id.
  long long FromCy(const std::string& text) {
    const std::string answer = server->Command("push " + kAda + " " + kCy + " " + text);
    EXPECT_EQ(answer.rfind("pushed ", 0), 0u) << answer;
    return std::stoll("0" + answer.substr(std::string("pushed ").size()));
  }
  // Pushes are handled in turn: once a friend's text pushed after them is stored, the
  // engine has handled them, and sent what it sends for them.
  void Settle() {
    const std::string marker = "marker " + std::to_string(++m_markers);
    ASSERT_EQ(server->Command("push " + kAda + " " + kBo + " " + marker).rfind("pushed ", 0), 0u);
    const std::string stored = "select count(*) from nq_message where content='" + marker + "'";
    const auto deadline = std::chrono::steady_clock::now() + kReportWait;
    while (QueryInt(api, stored) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(QueryInt(api, stored), 1);
  }
  // The server hands the kept text msgid over again, as it does until it is sure of it.
  void Repeat(long long msgid) {
    EXPECT_EQ(server->Command("repeat " + std::to_string(msgid)),
              "repeated " + std::to_string(msgid) + "\n");
  }
  static std::function<bool(const Json::Value&)> RefusalOf(long long msgid) {
    return [msgid](const Json::Value& p) {
      Json::Value remark;
      return p["from"] == kAda && RawImDevice::Param(p, "msgtype") == "notify" &&
             RawImDevice::Param(p, "content") == kRefusal &&
             Json::Reader().parse(RawImDevice::Param(p, "remark"), remark) &&
             remark["msgid"] == Json::Value(std::to_string(msgid));
    };
  }
  // The refusals of the text msgid a device was pushed, once nothing more comes.
  static size_t Refusals(RawImDevice& device, long long msgid) {
    device.Drain(300);
    size_t n = 0;
    for (const Json::Value& p : device.Packets()) n += RefusalOf(msgid)(p) ? 1 : 0;
    return n;
  }
  // The refusals of the text msgid the server took for Cy.
  size_t ToldCy(long long msgid) {
    std::ifstream in(dir + "/state/messages.jsonl");
    size_t n = 0;
    for (std::string line; std::getline(in, line);) {
      Json::Value m;
      Json::Value remark;
      if (Json::Reader().parse(line, m) && m["from"] == kAda && m["to"] == kCy &&
          m["type"] == "notify" && m["content"] == kRefusal &&
          Json::Reader().parse(m["remark"].asString(), remark) &&
          remark["msgid"] == Json::Value(std::to_string(msgid)))
        ++n;
    }
    return n;
  }
  bool WaitToldCy(long long msgid) {
    const auto deadline = std::chrono::steady_clock::now() + kReportWait;
    while (ToldCy(msgid) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return ToldCy(msgid) > 0;
  }
  int Stored(long long msgid) {
    return QueryInt(api, "select count(*) from nq_message where msgid=" + std::to_string(msgid));
  }

  int m_markers = 0;
};

TEST_F(LocalServerRefusalsTest, OneRefusalReachesTheFriendWhicheverDeviceRefusesFirst) {
  RawImDevice phone(server->Port("IM"));
  ASSERT_EQ(phone.LogIn(kAda, 1, "ada-phone@1"), "t");

  // The desktop refuses first; the phone is told of it and refuses nothing itself.
  const long long first = FromCy("blocked, seen by both devices");
  ASSERT_TRUE(WaitToldCy(first));
  const Json::Value relayed = phone.WaitFor(RefusalOf(first));
  ASSERT_FALSE(relayed.isNull());
  EXPECT_EQ(RawImDevice::Param(relayed, "fromdev"), "2");
  // The server hands the text over again: not told twice.
  Repeat(first);
  ASSERT_NO_FATAL_FAILURE(Settle());
  EXPECT_EQ(ToldCy(first), 1u);

  // A text the desktop did not see live: it comes while the desktop is away, and its
  // next start's download refuses it without telling anyone.
  ASSERT_EQ(api.MakeUnRegister(), 1);
  ASSERT_TRUE(DesktopOffline()) << server->AccountLine(kAda);
  const long long second = FromCy("blocked, seen by the phone");
  ASSERT_FALSE(phone
                   .WaitFor([&](const Json::Value& p) {
                     return RawImDevice::Param(p, "id") == std::to_string(second);
                   })
                   .isNull());
  ASSERT_EQ(api.MakeRegister(), 1);
  ASSERT_TRUE(CallbackRecorder::Get().WaitForCount(_EVENT_LOGIN_SUCCESS, 2, kReportWait));
  ASSERT_NO_FATAL_FAILURE(WaitForPass(2));
  // The phone refuses it and tells Cy, as the account's other client does; the desktop
  // is told of that too.
  Json::Value remark;
  remark["en"] = "The other party refused your message.";
  remark["dest"] = kCy;
  remark["msgid"] = std::to_string(second);
  Json::Value body;
  body["name"] = "Ada Owner";
  body["device"] = 1;
  body["type"] = "notify";
  body["touser"] = kCy;
  body["content"] = kRefusal;
  body["remark"] = Json::FastWriter().write(remark);
  const std::string reply =
      TlsPostAs(server->Port("IMSERVER"), server->Value("TESMO_CA_FILE"), SessionToken(kAda),
                "/im/message/user/send.do", Json::FastWriter().write(body));
  ASSERT_NE(reply.find("\"code\" : 1"), std::string::npos) << reply;
  ASSERT_TRUE(WaitToldCy(second));
  ASSERT_NO_FATAL_FAILURE(Settle());
  // Handed the text now, the desktop refuses it without a word.
  Repeat(second);
  ASSERT_NO_FATAL_FAILURE(Settle());
  EXPECT_EQ(ToldCy(second), 1u);
  EXPECT_EQ(Refusals(phone, second), 0u);  // its own notice is not pushed back to it
  EXPECT_EQ(Stored(first), 0);
  EXPECT_EQ(Stored(second), 0);
}

TEST_F(LocalServerRefusalsTest, ARefusalTheServerDidNotTakeIsToldAtTheNextChance) {
  // A text refused while the server fails the send requests: told to nobody yet.
  auto failedRefusal = [&](const std::string& text) {
    EXPECT_EQ(server->Command("failsends 1"), "failing the next 1 send requests\n");
    const long long msgid = FromCy(text);
    Settle();
    EXPECT_EQ(ToldCy(msgid), 0u);
    return msgid;
  };
  // At the server's next copy of the text.
  const long long copied = failedRefusal("refused while the server failed");
  Repeat(copied);
  ASSERT_TRUE(WaitToldCy(copied));

  // At the next start.
  const long long restarted = failedRefusal("refused before a restart");
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  ASSERT_TRUE(WaitToldCy(restarted));

  // Told, each is owed no more: another start and another copy tell nothing.
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  Repeat(restarted);
  ASSERT_NO_FATAL_FAILURE(Settle());
  EXPECT_EQ(ToldCy(copied), 1u);
  EXPECT_EQ(ToldCy(restarted), 1u);
  EXPECT_EQ(Stored(copied), 0);
  EXPECT_EQ(Stored(restarted), 0);
}

// A refusal owed to a sender whose account is gone is refused by the server: owed no
// more, and it keeps no other owed refusal waiting. Both were owed when the engine last
// stopped; the real sender is told at the first start.
TEST_F(LocalServerRefusalsTest, ARefusalOwedToAGoneAccountKeepsNoneOtherWaiting) {
  const std::string gone = "210099@history.test";
  // Told in the order of their server ids: the gone account's first.
  const long long toGone = 1000000901;
  const long long toCy = 1000000902;
  // The refused texts (kind 7) and the refusals owed (kind 8), as a run that stopped
  // before telling them left them.
  for (const auto& [msgid, sender] : {std::make_pair(toGone, gone), std::make_pair(toCy, kCy)}) {
    for (int kind : {7, 8}) {
      ASSERT_EQ(api.DBExecSql(("insert into nq_saveinfo(Type,Key,Content) values(" +
                               std::to_string(kind) + ",'" + std::to_string(msgid) + "','" +
                               sender + "')")
                                  .c_str()),
                1);
    }
  }
  ASSERT_NO_FATAL_FAILURE(StartAgain());
  ASSERT_TRUE(WaitToldCy(toCy));
  const auto deadline = std::chrono::steady_clock::now() + kReportWait;
  const std::string owed = "select count(*) from nq_saveinfo where Type=8";
  while (QueryInt(api, owed) != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(QueryInt(api, owed), 0);
  // Still refused, both.
  EXPECT_EQ(QueryInt(api, "select count(*) from nq_saveinfo where Type=7 and Key in ('" +
                              std::to_string(toGone) + "','" + std::to_string(toCy) + "')"),
            2);
}

}  // namespace
