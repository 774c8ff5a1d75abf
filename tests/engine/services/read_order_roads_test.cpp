// What the user has read goes by the server's order. At a start, a message may come
// live while the start's download is still on its way, and the download then stores
// the user's own message written meanwhile on another device, or the other way round:
// the conversation is read up to that own message as the server numbered it, whatever
// order this device stored the two in. Through TAPIInterface as the program drives it, with logins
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

// Someone wrote while this one was away, and the user wrote from another device; at the
// next start one of the two comes live while the download of the other is held. The
// other's message is read exactly when the own message is newer in the server's order,
// whichever of the two this device stored first; unread, it keeps its mention.
TEST_F(ReadOrderRoadsTest, AMessageComingLiveDuringTheStartsDownloadIsReadOnlyUpToTheOwnMessage) {
  const struct {
    const char* name;
    bool group;
    bool mention;
    bool ownNewer;      // the own message is newer than the other's
    bool ownLive;       // the own message comes live, else the other's
    const char* marks;  // the other's message's atflag, then its seeflag
  } rows[] = {
      {"group, a mention, the own message older", true, true, false, false, "10"},
      {"group, a text, the own message older", true, false, false, false, "00"},
      {"group, a mention, the own message newer", true, true, true, false, "01"},
      {"group, a text, the own message newer", true, false, true, false, "01"},
      {"one to one, a mention, the own message older", false, true, false, false, "10"},
      {"one to one, a text, the own message older", false, false, false, false, "00"},
      {"one to one, a mention, the own message newer", false, true, true, false, "01"},
      {"one to one, a text, the own message newer", false, false, true, false, "01"},
      {"group, a mention, the own message older and live", true, true, false, true, "10"},
      {"group, a text, the own message older and live", true, false, false, true, "00"},
      {"group, a mention, the own message newer and live", true, true, true, true, "01"},
      {"group, a text, the own message newer and live", true, false, true, true, "01"},
      {"one to one, a mention, the own message older and live", false, true, false, true, "10"},
      {"one to one, a text, the own message older and live", false, false, false, true, "00"},
      {"one to one, a mention, the own message newer and live", false, true, true, true, "01"},
      {"one to one, a text, the own message newer and live", false, false, true, true, "01"},
  };
  AddGroups(1);
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  LogOut();
  int64_t id = 900000;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string chat = row.group ? Group(0) : std::string(kOwn);
    const std::string other = row.group ? std::string(kMember) : std::string(kFriend);
    const std::string to = row.group ? chat : std::string(kFriend);
    // The server's clock: its ids grow with it.
    const std::string second[] = {Time(60), Time(61), Time(62), Time(63)};
    // The server's ids: an earlier message of the other's, the own message, the other's
    // after it; the message in question between the first two or after the last.
    const int64_t before = ++id;
    const int64_t between = row.ownNewer ? ++id : 0;
    const int64_t own = ++id;
    const int64_t after = ++id;
    const int64_t asked = row.ownNewer ? between : ++id;
    FakeSyncWorld::Message message = Line(asked, other, chat, second[row.ownNewer ? 1 : 3]);
    if (row.mention) message.remark = R"({"atUsers":[{"id":"1001@im.test","name":"Me"}]})";
    const FakeSyncWorld::Message mine = Line(own, kOwn, to, second[1]);
    world.AddMessage(Line(before, other, chat, second[0]));
    world.AddMessage(row.ownLive ? message : mine);
    world.AddMessage(Line(after, other, chat, second[2]));

    const char* path = row.group ? FakeSyncWorld::kGroupMidPath : FakeSyncWorld::kLoginTimePath;
    world.HoldAfter(path, world.Count(path));
    const size_t passes = Passes();
    ASSERT_NO_FATAL_FAILURE(BeginLogIn("a.db"));
    ASSERT_TRUE(world.WaitHeld(1, 120000));
    Push(row.ownLive ? mine : message);
    const std::string marks =
        "select atflag||seeflag from nq_message where msgid=" + std::to_string(asked);
    const std::string live =
        row.ownLive ? "select count(*) from nq_message where msgid=" + std::to_string(own) : marks;
    const bool stored = Reads(live, row.ownLive ? "1" : row.mention ? "10" : "00");
    world.ReleaseHeld();
    ASSERT_TRUE(stored) << "stored live: " << One(live);
    ASSERT_NO_FATAL_FAILURE(AwaitPass(passes));
    ASSERT_EQ(
        One("select count(*) from nq_message where msgid in (" + std::to_string(before) + "," +
            std::to_string(own) + "," + std::to_string(after) + "," + std::to_string(asked) + ")"),
        "4");
    EXPECT_EQ(One(marks), row.marks);
    // Read up to the own message in the server's order, the message before it too.
    EXPECT_EQ(One("select seeflag from nq_message where msgid=" + std::to_string(before)), "1");
    LogOut();
  }
}

}  // namespace
