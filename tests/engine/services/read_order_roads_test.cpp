// What the user has read goes by the server's order. At a start, a message may come
// live while the start's download is still on its way, and the download then stores
// the user's own message written meanwhile on another device: the conversation is
// read up to that own message as the server numbered it, whatever order this device
// stored the two in. Through TAPIInterface as the program drives it, with logins
// against the loopback login, user, IM session and history servers.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/history_roads_env.h"

namespace {

using historyroads::Group;
using historyroads::kFriend;
using historyroads::kMember;
using historyroads::kOwn;
using historyroads::Line;
using historyroads::Time;

class ReadOrderRoadsTest : public historyroads::HistoryRoadsEnv {};

// The user wrote from another device while this one was away, and someone wrote
// after that; at the next start a message comes live while the download of those two
// is held. Older than the own message, the live one was read where the user wrote;
// newer, it stays unread, its mention with it.
TEST_F(ReadOrderRoadsTest, AMessageComingLiveDuringTheStartsDownloadIsReadOnlyUpToTheOwnMessage) {
  const struct {
    const char* name;
    bool group;
    bool mention;
    bool ownNewer;      // the own message is newer than the live one
    const char* marks;  // the live message's atflag, then its seeflag
  } rows[] = {
      {"group, a mention, the own message older", true, true, false, "10"},
      {"group, a text, the own message older", true, false, false, "00"},
      {"group, a mention, the own message newer", true, true, true, "01"},
      {"group, a text, the own message newer", true, false, true, "01"},
      {"one to one, a mention, the own message older", false, true, false, "10"},
      {"one to one, a text, the own message older", false, false, false, "00"},
      {"one to one, a mention, the own message newer", false, true, true, "01"},
      {"one to one, a text, the own message newer", false, false, true, "01"},
  };
  AddGroups(1);
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  LogOut();
  int64_t id = 900000;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string chat = row.group ? Group(0) : std::string(kOwn);
    const std::string other = row.group ? std::string(kMember) : std::string(kFriend);
    // The server's ids: the own message, the other's after it, and the live one after
    // both, or between an earlier message of the other's and the own one.
    const int64_t before = ++id;
    const int64_t live = row.ownNewer ? ++id : 0;
    const int64_t own = ++id;
    const int64_t after = ++id;
    const int64_t liveId = row.ownNewer ? live : ++id;
    // The server's clock: its ids grow with it.
    const std::string second[] = {Time(60), Time(61), Time(62), Time(63)};
    world.AddMessage(Line(before, other, chat, second[0]));
    world.AddMessage(Line(own, kOwn, row.group ? chat : std::string(kFriend), second[1]));
    world.AddMessage(Line(after, other, chat, second[2]));

    const char* path = row.group ? FakeSyncWorld::kGroupMidPath : FakeSyncWorld::kLoginTimePath;
    world.HoldAfter(path, world.Count(path));
    const size_t passes = Passes();
    ASSERT_NO_FATAL_FAILURE(BeginLogIn("a.db"));
    ASSERT_TRUE(world.WaitHeld(1, 120000));
    FakeSyncWorld::Message message = Line(liveId, other, chat, second[row.ownNewer ? 1 : 3]);
    if (row.mention) message.remark = R"({"atUsers":[{"id":"1001@im.test","name":"Me"}]})";
    Push(message);
    const std::string marks =
        "select atflag||seeflag from nq_message where msgid=" + std::to_string(liveId);
    const bool stored = Reads(marks, row.mention ? "10" : "00");
    world.ReleaseHeld();
    ASSERT_TRUE(stored) << "stored live: " << One(marks);
    ASSERT_NO_FATAL_FAILURE(AwaitPass(passes));
    ASSERT_EQ(One("select count(*) from nq_message where msgid in (" + std::to_string(before) +
                  "," + std::to_string(own) + "," + std::to_string(after) + ")"),
              "3");
    EXPECT_EQ(One(marks), row.marks);
    // Read up to the own message in the server's order, the message before it too.
    EXPECT_EQ(One("select seeflag from nq_message where msgid=" + std::to_string(before)), "1");
    LogOut();
  }
}

}  // namespace
