// When the waiting group recalls are judged again: the retry delays, the runs asked
// for, and the ticks that ask for them only while the login is in.
#include <gtest/gtest.h>

#include "db/TAccountScope.h"
#include "services/TRecallSchedule.h"

namespace {

constexpr char kGroup[] = "7@group.tesmo.x";

TEST(RecallScheduleTest, RetriesWaitLongerEachTimeUpToFiveMinutes) {
  const struct {
    int failures;
    int delayMs;
  } rows[] = {{1, 2000}, {2, 4000}, {3, 8000}, {8, 256000}, {9, 300000}, {1000, 300000}};
  for (const auto& row : rows)
    EXPECT_EQ(TRecallSchedule::RetryDelayMs(row.failures), row.delayMs) << row.failures;
}

TEST(RecallScheduleTest, ARunAskedForWhileOneIsUnderWayGoesOnceMore) {
  TRecallSchedule::Clear();
  EXPECT_TRUE(TRecallSchedule::Want(kGroup));
  // The queued run takes these too.
  EXPECT_FALSE(TRecallSchedule::Want("8@group.tesmo.x"));
  EXPECT_FALSE(TRecallSchedule::Wake());
  ASSERT_TRUE(TRecallSchedule::Begin());
  EXPECT_FALSE(TRecallSchedule::Want("9@group.tesmo.x"));
  EXPECT_TRUE(TRecallSchedule::End());
  TRecallSchedule::Waiting({});
  EXPECT_FALSE(TRecallSchedule::End());
  // Nothing waits any more: a change of roles asks for no run.
  EXPECT_FALSE(TRecallSchedule::Wake());
}

TEST(RecallScheduleTest, TicksAskForRunsOnlyWhileTheLoginIsIn) {
  TRecallSchedule::Clear();
  EXPECT_FALSE(TRecallSchedule::Tick());
  TRecallSchedule::LoggedIn();
  EXPECT_TRUE(TRecallSchedule::Tick());   // the login's waiting recalls are read first
  EXPECT_FALSE(TRecallSchedule::Tick());  // that run is queued already
  ASSERT_TRUE(TRecallSchedule::Begin());
  TRecallSchedule::Waiting({kGroup});
  TRecallSchedule::Failed(kGroup);
  EXPECT_FALSE(TRecallSchedule::Due(kGroup));
  EXPECT_FALSE(TRecallSchedule::End());
  EXPECT_FALSE(TRecallSchedule::Tick());  // the retry is not due yet

  // A logout: the session may tick on for a moment, and asks nothing.
  TAccountScope::EndLogin();
  EXPECT_FALSE(TRecallSchedule::Tick());
  // Logged in again: the database is read again.
  TRecallSchedule::LoggedIn();
  EXPECT_TRUE(TRecallSchedule::Tick());
}

}  // namespace
