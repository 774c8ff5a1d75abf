// System pushes of the IM server through the engine's session: kick-outs checked
// against this login's registration, the friend synchronisation they start, the
// system notice and profile changes, and what is ignored.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "db/TDBManager.h"
#include "engine/net/PushTestEnv.h"
#include "engine/net/ServiceTestSupport.h"
#include "net/THttpRequestService.h"

namespace {

using pushtest::kOwn;

class PushSysTest : public pushtest::PushEnv {
 protected:
  void SetUp() override {
    PushEnv::SetUp();
    LogIn();
  }
  void Sys(const std::string& type, const FakeIMServer::Params& params) {
    Push(FakeIMServer::SysPacket(kOwn, type, params));
  }
  int State() { return core->GetIMSession()->ConnState().GetState(); }
  // What the server pushes after a kick-out is the ended login's and is dropped, a sync
  // marker too, until the next login: the kick-out's own event says that everything
  // pushed before it was handled, in order.
  void SyncAfter(int kickEvent) {
    // Waits up to 60 seconds for the first report of kickEvent with any id (std::nullopt) instead
    // of calling Sync. A failed wait fails the test, but ASSERT_TRUE returns only from this
    // helper, so the calling test keeps running.
    ASSERT_TRUE(CallbackRecorder::Get().WaitFor(kickEvent, std::nullopt, std::chrono::seconds(60)));
  }
};

// Pushes two kick-outs that do not match this login, one naming another registration and one with
// an empty regsterid. Neither may raise an event or leave the online state. Only the kick-out
// carrying this login's own id ends the session.
TEST_F(PushSysTest, KickoutsEndTheSessionOnlyForThisRegistration) {
  const std::string mine = TIMSession::GetRegistrationId();
  // A non-empty own id keeps the empty-regsterid kick-out below from matching this registration.
  ASSERT_FALSE(mine.empty());
  Sys("kickout", {{"regsterid", "1234@another"}, {"reason", "elsewhere"}});
  Sys("kickout", {{"regsterid", ""}, {"reason", "nobody"}});
  Sync();
  EXPECT_EQ(Count(_EVENT_RECV_KICKOUT), 0u);
  EXPECT_EQ(State(), TIMConnState::kStateOnline);

  // The extra fromregsterid parameter must not prevent the match, and the reason string becomes
  // the report's text.
  Sys("kickout", {{"regsterid", mine}, {"reason", "logged in elsewhere"}, {"fromregsterid", "x"}});
  SyncAfter(_EVENT_RECV_KICKOUT);
  const auto kicks = CallbackRecorder::Get().ReportsWith(_EVENT_RECV_KICKOUT);
  ASSERT_EQ(kicks.size(), 1u);
  EXPECT_EQ(kicks[0].text, "logged in elsewhere");
  EXPECT_EQ(kicks[0].a, 0);
  EXPECT_EQ(State(), TIMConnState::kStateNone);

  // The next login command brings the session back.
  CallbackRecorder::Get().Clear();
  // The session is back to online only after a second LogIn, because the kick-out set the state to
  // none.
  LogIn();
  EXPECT_EQ(State(), TIMConnState::kStateOnline);
}

// Two system pushes are ignored: the jlhb one is delivered as a notice, while the unknown kind
// produces nothing. A plain message whose msgtype is also jlhb must not be reported as a notice. A
// syskickout then ends the session.
TEST_F(PushSysTest, SystemKickoutAndNoticeAndIgnoredKinds) {
  Sys("jlhb", {{"content", R"({"money":"8.88"})"}});
  Sys("nosuchkind", {{"content", "ignored"}});
  // This is an ordinary "message" request, not a system packet, so its jlhb msgtype must not
  // produce _EVENT_COME_JLHB.
  Push(FakeIMServer::RequestText(FakeIMServer::NewId(), "server", kOwn, "message", "other",
                                 {{"msgtype", "jlhb"}, {"content", "other kind"}}));
  Sync();
  const auto notices = CallbackRecorder::Get().ReportsWith(_EVENT_COME_JLHB);
  // At least one notice is required, and the loop below checks that none of them carries the
  // ordinary message's content.
  ASSERT_GE(notices.size(), 1u);
  EXPECT_EQ(notices[0].text, R"({"money":"8.88"})");
  for (const auto& n : notices) EXPECT_NE(n.text, "other kind");
  EXPECT_EQ(State(), TIMConnState::kStateOnline);

  // Unlike kickout, syskickout carries no regsterid, and its content is reported as the event
  // text.
  Sys("syskickout", {{"content", "account frozen"}});
  SyncAfter(_EVENT_REPORT_SYSKICKOUT);
  const auto kicks = CallbackRecorder::Get().ReportsWith(_EVENT_REPORT_SYSKICKOUT);
  ASSERT_EQ(kicks.size(), 1u);
  EXPECT_EQ(kicks[0].text, "account frozen");
  EXPECT_EQ(State(), TIMConnState::kStateNone);
}

TEST_F(PushSysTest, UpdateFriendQueuesTheFriendSynchronisation) {
  std::atomic<int> runs{0};
  // For this scope, the executor for kInternalFriendSync is replaced by a counter, so the test
  // sees the request the push queues without running the real synchronisation.
  ScopedExecutor sync(*core->GetRequestService(), kInternalFriendSync,
                      [&](THttpRequestService&, TAPIPacket* p) {
                        EXPECT_EQ(p->code, kInternalFriendSync);
                        ++runs;
                        return 0;
                      });
  Sys("updatefriend", {});
  Sync();
  // The count is read through an atomic while the executor increments it. Exactly one run is
  // expected for one updatefriend push.
  ASSERT_TRUE(im.WaitFor([&] { return runs.load() == 1; }));
  // Internal requests are never answered through the callback.
  EXPECT_EQ(CallbackRecorder::Get().Count(kInternalFriendSync, 0), 0u);
}

TEST_F(PushSysTest, UpdateDetailStoresTheProfileAndBadContentChangesNothing) {
  // The bad contents cover text that is not JSON, empty text, a bare number, an array and null.
  // None of them is a JSON object, so none may raise the event or replace the logged-in name "Me".
  for (const char* bad : {"not json", "", "5", "[1,2]", "null"})
    Sys("updatedetail", {{"content", bad}});
  Sync();
  EXPECT_EQ(Count(_EVENT_REPORT_UPDATEDETAIL), 0u);
  EXPECT_EQ(core->GetName(), "Me");

  const std::string detail =
      R"({"name":"New 'Me'","logo":"http://l","biglogo":"http://b","summary":"s","userversion":9,"champflag":1})";
  Sys("updatedetail", {{"content", detail}});
  Sync();
  const auto events = CallbackRecorder::Get().ReportsWith(_EVENT_REPORT_UPDATEDETAIL);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].text, detail);
  EXPECT_EQ(core->GetName(), "New 'Me'");
  EXPECT_EQ(core->GetBigLogo(), "http://b");
  EXPECT_EQ(core->GetVersion(), 9);
  EXPECT_EQ(core->GetChampFlag(), 1);
  // The profile is kept in the database under row 1: logo is stored as ICON and biglogo as
  // BIGICON.
  TDBManager* db = core->GetDatabase();
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->GetSaveInfo(1, "NAME"), "New 'Me'");
  EXPECT_EQ(db->GetSaveInfo(1, "ICON"), "http://l");
  EXPECT_EQ(db->GetSaveInfo(1, "BIGICON"), "http://b");
  EXPECT_EQ(db->GetSaveInfo(1, "SUMMARY"), "s");
  EXPECT_EQ(db->GetSaveInfo(1, "VERSION"), "9");
  EXPECT_EQ(db->GetSaveInfo(1, "CHAMPFLAG"), "1");
}

class PushSysNoDatabaseTest : public PushSysTest {
 public:
  // gtest constructs the fixture before calling SetUp, so PushEnv::SetUp already sees
  // m_withDatabase as false.
  PushSysNoDatabaseTest() { m_withDatabase = false; }
};

// With no database, updatedetail still raises its event and updates the in-memory name and
// version.
TEST_F(PushSysNoDatabaseTest, UpdateDetailBeforeAnyDatabaseStillUpdatesTheProfile) {
  ASSERT_EQ(core->GetDatabase(), nullptr);
  Sys("updatedetail", {{"content", R"({"name":"Early","userversion":4})"}});
  Sync();
  EXPECT_EQ(Count(_EVENT_REPORT_UPDATEDETAIL), 1u);
  EXPECT_EQ(core->GetName(), "Early");
  EXPECT_EQ(core->GetVersion(), 4);
}

}  // namespace
