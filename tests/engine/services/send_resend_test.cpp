// A message sent again through the engine against the loopback IM server: the engine
// makes it its conversation's newest at once (time, state, conversation row), tells
// the caller so before the send's answer, and the answer, accepted, refused or
// failed, leaves it there.
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/send_test_env.h"
#include "services/TMessageText.h"
#include "util/TTimeUtil.h"

namespace {

using sendtest::kGroup;
using sendtest::kOwn;
using sendtest::kPeer;
using Answer = FakeImHttpPaths::Answer;

// Holds the server's answer to every send until it is let go.
class Gate {
 public:
  FakeImHttpPaths::Script Wait(FakeImHttpPaths::Script answer) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waiting = true;
    m_cond.notify_all();
    m_cond.wait_for(lock, std::chrono::seconds(60), [this] { return m_open; });
    return answer;
  }
  bool WaitUntilHeld() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cond.wait_for(lock, std::chrono::seconds(60), [this] { return m_waiting; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = true;
    m_cond.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cond;
  bool m_waiting = false;
  bool m_open = false;
};

class SendResendTest : public sendtest::SendEnv {
 protected:
  void TearDown() override {
    // A held answer lets the engine stop.
    if (m_gate) m_gate->Open();
    SendEnv::TearDown();
  }

  // Stored and answered with the given refusal code: a failed message.
  int Failed(const std::string& to, const std::string& text) {
    im.ScriptNext({Answer::kCode, -3});
    const int id = api.SendMsgIM(to.c_str(), 0, text.c_str(), "{}");
    EXPECT_EQ(Reply(_REQUEST_HTTP_SENDMSGIM, id).a, -3);
    EXPECT_EQ(Column(id, "sendstate"), "0");
    return id;
  }
  void Exec(const std::string& sql) { ASSERT_EQ(api.DBExecSql(sql.c_str()), 1) << sql; }
  std::string Conversation(const std::string& account) {
    return storetest::SelectOne(
        api, "select msgid||' '||crtime from nq_messagenew where account='" + account + "'");
  }
  // The conversation's newest undeleted row as its chat orders them.
  std::string NewestOf(const std::string& account, bool group) {
    const std::string a = "'" + account + "'";
    return storetest::SelectOne(
        api, "select id from nq_message where deleted=0 and " +
                 (group ? "touser=" + a + " and totype=1"
                        : "(fromuser=" + a + " or touser=" + a + ") and totype=0") +
                 " order by sendtime desc, id desc limit 1");
  }
  // Every answer of the server waits until the gate opens, then is `answer`.
  void HoldAnswers(FakeImHttpPaths::Script answer) {
    m_gate.reset(new Gate);
    Gate* gate = m_gate.get();
    im.SetCheck([gate, answer](const FakeImHttpPaths::Message&, const FakeRequest&) {
      return gate->Wait(answer);
    });
  }
  // The reports of the message in the order they came.
  std::vector<RecordedReport> ReportsOf(int id) {
    std::vector<RecordedReport> mine;
    for (const RecordedReport& r : CallbackRecorder::Get().Reports())
      if (r.id == id && (r.code == _EVENT_COME_IMMESSAGE || r.code == _REQUEST_HTTP_SENDMSGIM ||
                         r.code == _REQUEST_HTTP_SENDMSGFILE))
        mine.push_back(r);
    return mine;
  }

  std::unique_ptr<Gate> m_gate;
};

// The newest other row of the conversation decides the time: now when it is older,
// one second past it when it is no older. The server's time counts only when later.
TEST_F(SendResendTest, ResentMessageIsTheNewestBeforeAndAfterTheAnswer) {
  const std::string future = "2099-06-01 12:00:00";
  const std::string past = "2001-06-01 12:00:00";
  struct Case {
    const char* what;
    std::string to;
    bool group;
    // The newer row that is there: sent by the user, or received from the peer.
    bool received;
    std::string newest;
    std::string server;
    // The time after the placement ("" for now) and after the answer.
    std::string placed;
    std::string kept;
  } cases[] = {
      {"an older newest, a server no later", kPeer, false, false, past, past, "", ""},
      {"an older newest, a later server", "2004@tesmo.x", false, false, past, "2098-01-01 00:00:00",
       "", "2098-01-01 00:00:00"},
      {"a newer sent row, a server no later", "2005@tesmo.x", false, false, future, future,
       "2099-06-01 12:00:01", "2099-06-01 12:00:01"},
      {"a newer received row, at midnight", "2006@tesmo.x", false, true, "2099-12-31 23:59:59",
       past, "2100-01-01 00:00:00", "2100-01-01 00:00:00"},
      {"a group's newer row, a later server", kGroup, true, false, future, "2099-06-01 12:00:05",
       "2099-06-01 12:00:01", "2099-06-01 12:00:05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    im.SetCheck(nullptr);
    const int failed = Failed(c.to, "failed first");
    Exec("update nq_message set sendtime='1999-01-01 00:00:00' where id=" + std::to_string(failed));
    int newer = 0;
    if (c.received) {
      Exec(
          "insert into nq_message(msgid,msgtype,fromuser,touser,totype,content,sendflag,"
          "sendstate,seeflag,sendtime) values(77,0,'" +
          c.to + "','" + kOwn + "',0,'a reply',0,1,1,'" + c.newest + "')");
      newer = std::stoi(storetest::SelectOne(api, "select max(id) from nq_message"));
    } else {
      newer = api.SendMsgIM(c.to.c_str(), 0, "went out", "{}");
      EXPECT_EQ(Reply(_REQUEST_HTTP_SENDMSGIM, newer).a, 0);
      Exec("update nq_message set sendtime='" + c.newest + "' where id=" + std::to_string(newer));
    }
    Exec("update nq_messagenew set msgid=" + std::to_string(newer) + ", crtime='" + c.newest +
         "' where account='" + c.to + "'");
    ASSERT_EQ(NewestOf(c.to, c.group), std::to_string(newer));

    im.SetTime(c.server);
    HoldAnswers({Answer::kAccept, 0});
    CallbackRecorder::Get().Clear();
    const std::string before = GetLocalTimeString();
    EXPECT_EQ(api.RepeatSendMsg(failed, ""), failed);
    const std::string after = GetLocalTimeString();

    // Placed before the server is asked.
    const std::string placed = Column(failed, "sendtime");
    if (c.placed.empty()) {
      EXPECT_GE(placed, before);
      EXPECT_LE(placed, after);
    } else {
      EXPECT_EQ(placed, c.placed);
    }
    EXPECT_EQ(Column(failed, "sendstate"), "2");
    EXPECT_EQ(Conversation(c.to), std::to_string(failed) + " " + placed);
    EXPECT_EQ(NewestOf(c.to, c.group), std::to_string(failed));

    // Told before the answer, in the form of a message event.
    ASSERT_TRUE(m_gate->WaitUntilHeld());
    auto told = CallbackRecorder::Get().WaitFor(_EVENT_COME_IMMESSAGE, failed);
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->a, _MESSAGE_RESENT);
    Json::Value json;
    ASSERT_TRUE(Json::Reader().parse(told->text, json)) << told->text;
    EXPECT_EQ(json["id"].asInt(), failed);
    EXPECT_EQ(json["sendtime"].asString(), placed);
    EXPECT_EQ(json["sendflag"].asInt(), 1);
    EXPECT_EQ(json["touser"].asString(), c.to);
    EXPECT_EQ(json["totype"].asInt(), c.group ? 1 : 0);
    EXPECT_EQ(json["content"].asString(), "failed first");
    EXPECT_EQ(CallbackRecorder::Get().Count(_REQUEST_HTTP_SENDMSGIM, failed), 0u);

    m_gate->Open();
    EXPECT_EQ(Reply(_REQUEST_HTTP_SENDMSGIM, failed).a, 0);
    const std::string kept = c.kept.empty() ? placed : c.kept;
    EXPECT_EQ(Column(failed, "sendstate"), "1");
    EXPECT_EQ(Column(failed, "sendtime"), kept);
    EXPECT_EQ(Conversation(c.to), std::to_string(failed) + " " + kept);
    EXPECT_EQ(NewestOf(c.to, c.group), std::to_string(failed));
    const auto reports = ReportsOf(failed);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].code, _EVENT_COME_IMMESSAGE);
    EXPECT_EQ(reports[1].code, _REQUEST_HTTP_SENDMSGIM);
  }
}

// A resend the server refuses, or that never reaches it, fails where the resend put
// it: the newest, told once, answered once.
TEST_F(SendResendTest, RefusedOrFailedResendStaysTheNewest) {
  struct Case {
    const char* what;
    std::string to;
    FakeImHttpPaths::Script answer;
    int result;
    bool file;
  } cases[] = {
      {"refused by the server", kPeer, {Answer::kCode, -3}, -3, false},
      {"an HTTP error", "2004@tesmo.x", {Answer::kHttpStatus, 500}, 6, false},
      {"the connection cut", "2005@tesmo.x", {Answer::kCloseAtOnce, 0}, 2, false},
      {"an upload that fails", "2006@tesmo.x", {Answer::kAccept, 0}, kSendNoMessage, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int failed = 0;
    int code = _REQUEST_HTTP_SENDMSGIM;
    if (c.file) {
      code = _REQUEST_HTTP_SENDMSGFILE;
      im.ScriptNext({Answer::kCode, -3});
      const std::string path = File("resent.txt", "some bytes");
      failed = api.SendMsgFile(c.to.c_str(), 3, path.c_str(), "{}");
      EXPECT_EQ(Reply(code, failed).a, -3);
    } else {
      failed = Failed(c.to, "failed first");
    }
    const int newer = api.SendMsgIM(c.to.c_str(), 0, "went out", "{}");
    EXPECT_EQ(Reply(_REQUEST_HTTP_SENDMSGIM, newer).a, 0);
    Exec("update nq_message set sendtime='2099-06-01 12:00:00' where id=" + std::to_string(newer));

    if (c.file)
      store.SetTrackerFault(FakeFileStore::TrackerFault::kRefuse);
    else
      im.ScriptNext(c.answer);
    CallbackRecorder::Get().Clear();
    EXPECT_EQ(api.RepeatSendMsg(failed, ""), failed);
    EXPECT_EQ(Reply(code, failed).a, c.result);
    store.SetTrackerFault(FakeFileStore::TrackerFault::kNone);
    EXPECT_EQ(Column(failed, "sendstate"), "0");
    EXPECT_EQ(Column(failed, "sendtime"), "2099-06-01 12:00:01");
    EXPECT_EQ(Conversation(c.to), std::to_string(failed) + " 2099-06-01 12:00:01");
    EXPECT_EQ(NewestOf(c.to, false), std::to_string(failed));
    const auto reports = ReportsOf(failed);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].code, _EVENT_COME_IMMESSAGE);
    EXPECT_EQ(reports[0].a, _MESSAGE_RESENT);
    EXPECT_EQ(reports[1].code, code);
  }
}

// Only an own message whose send failed is sent again, once, as its conversation's
// newest. Any other row is no message to send: an unknown id, a message the user
// deleted, one received from someone else, one the server took already, one the
// account wrote on another device, one still on its way. The resend is answered as
// no message; the row and its conversation stay as they were, nothing is told but the
// answer, and nothing reaches the server; the message on its way goes once.
TEST_F(SendResendTest, OnlyAFailedOwnMessageIsSentAgain) {
  enum class Kind { kFailed, kSent, kOtherDevice, kReceived, kDeleted, kUnknown, kOnItsWay };
  const struct {
    const char* name;
    Kind kind;
  } rows[] = {
      {"an own message whose send failed", Kind::kFailed},
      {"an own message the server took", Kind::kSent},
      {"an own message written on another device", Kind::kOtherDevice},
      {"a message received from the peer", Kind::kReceived},
      {"a message the user deleted", Kind::kDeleted},
      {"an unknown id", Kind::kUnknown},
      {"an own message still on its way", Kind::kOnItsWay},
  };
  auto inserted = [&](const std::string& from, const std::string& to, int sendflag, int device,
                      const std::string& content) {
    Exec(
        "insert into nq_message(msgid,msgtype,fromuser,touser,totype,content,sendflag,sendstate,"
        "device,seeflag,sendtime) values(" +
        std::to_string(7000 + device) + ",0,'" + from + "','" + to + "',0,'" + content + "'," +
        std::to_string(sendflag) + ",1," + std::to_string(device) + ",1,'2001-01-01 00:00:00')");
    return std::stoi(storetest::SelectOne(api, "select max(id) from nq_message"));
  };
  const std::string row = "sendtime||' '||sendstate||' '||msgid||' '||content";
  int onItsWay = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    int id = 555;
    switch (r.kind) {
      case Kind::kFailed:
        id = Failed(kPeer, "failed once");
        break;
      case Kind::kSent:
        id = api.SendMsgIM(kPeer, 0, "went out", "{}");
        ASSERT_EQ(Reply(_REQUEST_HTTP_SENDMSGIM, id).a, 0);
        break;
      case Kind::kOtherDevice:
        id = inserted(kOwn, kPeer, 1, 1, "from the phone");
        break;
      case Kind::kReceived:
        id = inserted(kPeer, kOwn, 0, 2, "theirs");
        break;
      case Kind::kDeleted:
        id = Failed(kPeer, "deleted later");
        Exec("update nq_message set deleted=1, sendtime='2001-01-01 00:00:00' where id=" +
             std::to_string(id));
        break;
      case Kind::kUnknown:
        break;
      case Kind::kOnItsWay:
        HoldAnswers({Answer::kAccept, 0});
        id = onItsWay = api.SendMsgIM(kPeer, 0, "on its way", "{}");
        ASSERT_TRUE(m_gate->WaitUntilHeld());
        break;
    }
    const size_t sends = im.Messages().size();
    const std::string before = Column(id, row);
    const std::string conversation = Conversation(kPeer);
    CallbackRecorder::Get().Clear();
    EXPECT_EQ(api.RepeatSendMsg(id, ""), id);
    if (r.kind == Kind::kFailed) {
      EXPECT_EQ(Reply(_REQUEST_HTTP_SENDMSGIM, id).a, 0);
      EXPECT_EQ(Column(id, "sendstate"), "1");
      EXPECT_EQ(NewestOf(kPeer, false), std::to_string(id));
      ASSERT_EQ(im.Messages().size(), sends + 1);
      EXPECT_EQ(im.Messages().back().content, "failed once");
      continue;
    }
    EXPECT_EQ(Reply(_REQUEST_HTTP_SENDMSGIM, id).a, kSendNoMessage);
    EXPECT_EQ(Column(id, row), before);
    EXPECT_EQ(Conversation(kPeer), conversation);
    EXPECT_TRUE(CallbackRecorder::Get().ReportsWith(_EVENT_COME_IMMESSAGE).empty());
    EXPECT_EQ(im.Messages().size(), sends);
  }
  const size_t sends = im.Messages().size();
  CallbackRecorder::Get().Clear();
  m_gate->Open();
  EXPECT_EQ(Reply(_REQUEST_HTTP_SENDMSGIM, onItsWay).a, 0);
  EXPECT_EQ(Column(onItsWay, "sendstate"), "1");
  EXPECT_EQ(im.Messages().size(), sends + 1);
  EXPECT_EQ(im.Messages().back().content, "on its way");
}

}  // namespace
