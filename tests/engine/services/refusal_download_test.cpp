// A refused text is never stored, also when its refusal is remembered while the start's
// download that brings it is on its way: the download read the account's refusals
// before, but the rule holds for every row it stores after. Through TAPIInterface as
// the program drives it, with logins against the loopback login, user, IM session and
// history servers.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/history_roads_env.h"

namespace {

using historyroads::kFriend;
using historyroads::kOwn;
using historyroads::Line;
using historyroads::RefusalNotice;
using historyroads::Time;

class RefusalDownloadTest : public historyroads::HistoryRoadsEnv {};

// The start's download has read its first page, and the page that brings a text is held
// on its way; meanwhile the text is refused live: its blocked sender's copy comes live
// and is refused (and the user takes the sender off the list again before the page
// comes), or another device's refusal notice comes live. The page, the download's last,
// was served before the notice reached the server's history, so only the remembered
// refusal can keep the text out: it is not stored, and the conversation's row still
// names the sender's earlier line.
TEST_F(RefusalDownloadTest, ARefusalRememberedDuringTheStartsDownloadHoldsForItsLaterPages) {
  enum class Road { kRefusedLive, kToldLive };
  const struct {
    const char* name;
    Road road;
  } rows[] = {
      {"a blocked sender's text refused live", Road::kRefusedLive},
      {"another device's refusal notice told live", Road::kToldLive},
  };
  // One run of ids for the lines and the notices the engine sends, in the server's order.
  sends.SetFirstMsgid(70000);
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string peer = std::to_string(2060 + n) + "@im.test";
    const std::string file = "race" + std::to_string(n++) + ".db";
    AddUser(peer);
    const int64_t earlier = sends.TakeMsgid();
    world.AddMessage(Line(earlier, peer, kOwn, "2024-06-01 12:00:00"));
    ASSERT_NO_FATAL_FAILURE(LogIn(file));
    if (row.road == Road::kRefusedLive) {
      ASSERT_NO_FATAL_FAILURE(Black("adduser", peer));
    }
    LogOut();

    // Written while the device was away: a friend's line, then the text.
    const int64_t first = sends.TakeMsgid();
    const int64_t refused = sends.TakeMsgid();
    world.AddMessage(Line(first, kFriend, kOwn, Time(1)));
    const FakeSyncWorld::Message text = Line(refused, peer, kOwn, Time(1));
    world.AddMessage(text);
    // A page a message: the first is read, the second (the text, the last) held.
    world.SetLoginTimePageSize(1);
    const char* path = FakeSyncWorld::kLoginTimePath;
    world.HoldAfter(path, world.Count(path) + 1);
    const size_t passes = Passes();
    const size_t refusals = Refusals();
    ASSERT_NO_FATAL_FAILURE(BeginLogIn(file));
    const bool held = world.WaitHeld(1, 120000);
    bool refusedLive = false;
    if (held && row.road == Road::kRefusedLive) {
      Push(text);
      refusedLive = sends.WaitForMessages(refusals + 1, 120000);
      // Blocked still, the page's text would be left out by the list alone.
      if (refusedLive) Black("deluser", peer);
      refusedLive = refusedLive && !HasFatalFailure();
    } else if (held) {
      Push(RefusalNotice(sends.TakeMsgid(), peer, refused, Time(2)));
      // Pushes are handled in order: once this one is stored, the notice was taken.
      const int64_t marker = sends.TakeMsgid();
      Push(Line(marker, kFriend, kOwn, Time(2)));
      refusedLive =
          Reads("select count(*) from nq_message where msgid=" + std::to_string(marker), "1");
    }
    world.ReleaseHeld();
    world.SetLoginTimePageSize(100);
    ASSERT_TRUE(held);
    ASSERT_TRUE(refusedLive);
    ASSERT_NO_FATAL_FAILURE(AwaitPass(passes));

    EXPECT_EQ(One("select count(*) from nq_message where msgid=" + std::to_string(first)), "1");
    EXPECT_EQ(One("select count(*) from nq_message where msgid=" + std::to_string(refused)), "0");
    EXPECT_EQ(RowNames(peer), std::to_string(earlier));
    // Told once, live, on the first road; the notice of the second was another device's.
    EXPECT_EQ(Refusals(), refusals + (row.road == Road::kRefusedLive ? 1u : 0u));
    LogOut();
  }
}

}  // namespace
