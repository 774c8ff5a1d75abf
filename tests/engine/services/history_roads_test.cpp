// Every road a message comes by tells the same story: a push, the history of the next
// start, the paging of a chat and a new device's first download store it by the same
// rules. Through TAPIInterface as the program drives it, with logins against the
// loopback login, user, IM session and history servers: the black list, the engine's
// own refusal notices and the texts it refused, recalls, what a later start counts
// unread and which mentions it marks, a busy group's whole absence, and the line a
// first download draws by the servers' clock.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/history_roads_env.h"
#include "services/TGroupCatchUp.h"
#include "services/THistorySync.h"

namespace {

using historyroads::Group;
using historyroads::kBlocked;
using historyroads::kFriend;
using historyroads::kMember;
using historyroads::kOwn;
using historyroads::kWait;
using historyroads::Line;
using historyroads::Recall;
using historyroads::RefusalNotice;
using historyroads::Time;

class HistoryRoadsTest : public historyroads::HistoryRoadsEnv {};

// A blocked account's messages are dropped on every road, as a push of them is: a new
// device's first download, the next start's download, the paging of the chat. Its
// notices still come, as they do live; the notices the engine sent it (live, or from
// another device of the account) are never lines of the user's chat. A friend's
// messages are stored on every road.
TEST_F(HistoryRoadsTest, ABlockedSendersMessagesAndTheRefusalsSentToItAreStoredOnNoRoad) {
  users.SetBlackList(kBlocked);
  const std::string old = "2024-06-01 12:00:00";
  world.AddMessage(Line(101, kFriend, kOwn, old));
  world.AddMessage(Line(102, kBlocked, kOwn, old));
  world.AddMessage(Line(103, kBlocked, kOwn, old, "pic"));
  world.AddMessage(Line(104, kOwn, kBlocked, old));  // the user's own text
  world.AddMessage(Line(105, kBlocked, kOwn, old, "notify"));
  // Another device of the account refused the blocked account before.
  FakeSyncWorld::Message refusal = Line(106, kOwn, kBlocked, old, "notify");
  refusal.content = "对方拒收你的消息";
  refusal.remark = R"({"en":"The other party refused your message.","dest":"2003@im.test"})";
  world.AddMessage(refusal);
  const std::string mine =
      "(fromuser='" + std::string(kBlocked) + "' or touser='" + kBlocked + "')";
  const std::string blockedLines =
      "select group_concat(msgid) from (select msgid from nq_message where fromuser='" +
      std::string(kBlocked) + "' and msgtype<>1 order by msgid)";
  const std::string refusals =
      "select count(*) from nq_message where msgtype=1 and content='对方拒收你的消息'";

  // A new device's first download.
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  EXPECT_EQ(One(blockedLines), "");
  EXPECT_EQ(One(refusals), "0");
  EXPECT_EQ(One("select group_concat(msgid) from (select msgid from nq_message where " + mine +
                " order by msgid)"),
            "104,105");
  EXPECT_EQ(One("select count(*) from nq_message where msgid=101"), "1");

  // Live: the blocked account's text is dropped and refused; the refusal goes back
  // to the server, which keeps it.
  Push(Line(3001, kBlocked, kOwn, Time(0)));
  Push(Line(3002, kFriend, kOwn, Time(0)));
  ASSERT_TRUE(Reads("select count(*) from nq_message where msgid=3002", "1"));
  ASSERT_TRUE(sends.WaitForMessages(1));
  ASSERT_EQ(sends.Messages()[0].touser, kBlocked);
  EXPECT_EQ(One(blockedLines), "");
  LogOut();

  // While the user is away.
  world.AddMessage(Line(4001, kBlocked, kOwn, Time(60)));
  world.AddMessage(Line(4002, kFriend, kOwn, Time(60)));
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  EXPECT_EQ(One(blockedLines), "");
  EXPECT_EQ(One(refusals), "0");
  EXPECT_EQ(One("select count(*) from nq_message where msgid in (3002,4002)"), "2");

  // The chat with the blocked account paged from its start.
  ASSERT_NO_FATAL_FAILURE(Page(kBlocked, -1, 30));
  EXPECT_EQ(One(blockedLines), "");
  EXPECT_EQ(One(refusals), "0");
  EXPECT_EQ(One("select group_concat(msgid) from (select msgid from nq_message where " + mine +
                " order by msgid)"),
            "104,105");

  // And on a new device, which downloads the conversation with the refusal sent live.
  LogOut();
  ASSERT_NO_FATAL_FAILURE(LogIn("b.db"));
  ASSERT_NO_FATAL_FAILURE(Page(kBlocked, -1, 30));
  EXPECT_EQ(One(blockedLines), "");
  EXPECT_EQ(One(refusals), "0");
  EXPECT_EQ(One("select count(*) from nq_message where msgid in (101,3002,4002)"), "3");
}

// A later start counts unread only what came after the newest message this device had
// of the group: the older messages it fills in on the way are history, stored read.
TEST_F(HistoryRoadsTest, OneNewGroupMessageAfterAFirstPassLeavesExactlyOneUnread) {
  FakeSyncWorld::Group group;
  group.groupid = Group(1);
  world.AddGroup(group);
  for (int i = 0; i < 50; ++i)
    world.AddMessage(Line(1000 + i, kMember, Group(1), "2024-06-01 12:00:00"));
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  const std::string unread =
      "select count(*) from nq_message where touser='" + Group(1) + "' and seeflag=0";
  ASSERT_EQ(One("select count(*) from nq_message where touser='" + Group(1) + "'"), "30");
  ASSERT_EQ(One(unread), "0");
  LogOut();

  world.AddMessage(Line(1050, kMember, Group(1), Time(60)));
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  EXPECT_EQ(One("select count(*) from nq_message where touser='" + Group(1) + "'"), "51");
  EXPECT_EQ(One(unread), "1");
  EXPECT_EQ(One("select msgid from nq_message where touser='" + Group(1) + "' and seeflag=0"),
            "1050");
}

// After an absence every message of a busy group since the newest this device had is
// brought, so that its unread count and its mention are whole: past the newest page,
// past the rows a group keeps, up to the bound of a catch-up. What lies past that bound
// comes as the user pages, read.
TEST_F(HistoryRoadsTest, AMentionBeforeABusyAbsenceIsStoredWithItsMarkAndCounted) {
  const int limit = static_cast<int>(TGroupCatchUp::kLimit);
  const struct {
    const char* name;
    int later;  // messages after the mention
    int unread;
    bool mentionStored;
  } rows[] = {
      {"a mention and 150 messages", 150, 151, true},
      {"more than a group keeps", 999, 1000, true},
      {"past the bound of a catch-up", limit + 39, limit, false},
  };
  AddGroups(3);
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  LogOut();

  for (int g = 0; g < 3; ++g) {
    const int64_t first = 100000 * (g + 1) + 1;
    FakeSyncWorld::Message mention = Line(first, kMember, Group(g), Time(60));
    mention.remark = R"({"atUsers":[{"id":"1001@im.test","name":"Li Lei"}]})";
    world.AddMessage(mention);
    for (int i = 1; i <= rows[g].later; ++i)
      world.AddMessage(Line(first + i, kMember, Group(g), Time(60)));
  }
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE(rows[g].name);
    const std::string in = " from nq_message where touser='" + Group(g) + "'";
    const std::string mention = " and msgid=" + std::to_string(100000 * (g + 1) + 1);
    EXPECT_EQ(Number("select count(*)" + in + " and seeflag=0"), rows[g].unread);
    EXPECT_EQ(One("select atflag||seeflag" + in + mention), rows[g].mentionStored ? "10" : "");
  }

  // The messages past the bound come as the user scrolls up from the oldest shown: read,
  // so the mention among them is no "@ me" either.
  const std::string in = " from nq_message where touser='" + Group(2) + "'";
  ASSERT_NO_FATAL_FAILURE(Page(Group(2), Number("select min(msgid)" + in + " and seeflag=0"), 50));
  EXPECT_EQ(One("select atflag||seeflag" + in + " and msgid=300001"), "01");
  EXPECT_EQ(Number("select count(*)" + in + " and msgid>300000"), limit + 40);
  EXPECT_EQ(Number("select count(*)" + in + " and seeflag=0"), limit);
}

// A catch-up costs at most its bound in messages fetched and stored, about bound/100
// downloads, and a fixed number of id pages, whatever the server's pages list: one
// page of ten thousand ids, or pages that each bring one id not listed before.
TEST_F(HistoryRoadsTest, AGroupsCatchUpIsBoundedWhateverItsIdPagesList) {
  const size_t limit = TGroupCatchUp::kLimit;
  const struct {
    const char* name;
    int count;       // messages while the user is away
    bool creeping;   // the server's pages after the first bring one new id each
    size_t idPages;  // at most
  } rows[] = {
      {"one page of ten thousand ids", 10000, false, 1},
      {"a page of one new id after the first", 400, true, 2},
  };
  AddGroups(2);
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  LogOut();
  // One group at a time is away: the scripted pages answer its catch-up.
  for (int g = 0; g < 2; ++g) {
    SCOPED_TRACE(rows[g].name);
    const int64_t first = 100000 * (g + 1) + 1;
    const int64_t newest = first + rows[g].count - 1;
    for (int64_t id = first; id <= newest; ++id)
      world.AddMessage(Line(id, kMember, Group(g), Time(60)));
    auto ids = [](int64_t from, int64_t to) {  // newest first
      std::string text;
      for (int64_t id = from; id >= to; --id)
        text += (text.empty() ? "" : ",") + std::to_string(id);
      return text;
    };
    auto page = [](const std::string& list) {
      return R"({"code":1,"msg":"OK","result":{"msgids":")" + list + R"("}})";
    };
    if (!rows[g].creeping) {
      world.ScriptNext(FakeSyncWorld::kGroupIdsPath, page(ids(newest, first)));
    } else {
      const int64_t pageSize = TGroupCatchUp::kPageSize;
      world.ScriptNext(FakeSyncWorld::kGroupIdsPath, page(ids(newest, newest - pageSize + 1)));
      const std::string seen = ids(newest, newest - pageSize + 2);
      for (int64_t older = newest - pageSize; older > newest - pageSize - 300; --older)
        world.ScriptNext(FakeSyncWorld::kGroupIdsPath, page(seen + "," + std::to_string(older)));
    }
    const size_t idPages = world.Count(FakeSyncWorld::kGroupIdsPath);
    const size_t downloads = world.Count(FakeSyncWorld::kGroupMidPath);
    ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
    LogOut();
    const std::string in = " from nq_message where touser='" + Group(g) + "'";
    EXPECT_LE(world.Count(FakeSyncWorld::kGroupIdsPath) - idPages, rows[g].idPages);
    EXPECT_LE(world.Count(FakeSyncWorld::kGroupMidPath) - downloads, limit / 100);
    EXPECT_LE(Number("select count(*)" + in + " and seeflag=0"), static_cast<long long>(limit));
    // What it stored is the newest the server listed.
    EXPECT_EQ(Number("select max(msgid)" + in), newest);
  }
}

// A group the user never opens keeps, over absence after absence, its newest rows
// and its newest unread rows up to the bound of one catch-up: the rows do not grow
// by the bound at each start. What was trimmed comes, read, as the user pages.
TEST_F(HistoryRoadsTest, AGroupNeverReadKeepsAtMostItsNewestRowsAndTheBoundUnread) {
  const long long limit = static_cast<long long>(TGroupCatchUp::kLimit);
  const long long keep = THistorySync::kGroupKeepRows;
  AddGroups(1);
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  LogOut();
  const std::string in = " from nq_message where touser='" + Group(0) + "'";
  int64_t id = 100000;
  for (int absence = 1; absence <= 3; ++absence) {
    SCOPED_TRACE(absence);
    for (long long i = 0; i < limit + 100; ++i)
      world.AddMessage(Line(++id, kMember, Group(0), Time(60)));
    ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
    LogOut();
    EXPECT_LE(Number("select count(*)" + in), keep + limit);
    EXPECT_EQ(Number("select count(*)" + in + " and seeflag=0"), limit);
    EXPECT_EQ(Number("select min(msgid)" + in + " and seeflag=0"), id - limit + 1);
  }
}

// An account's first download stores read what was written before its login and unread
// what came after, with the login read by the servers' clock, which their replies'
// "Date" tells: a device clock minutes off neither hides new messages nor raises old
// ones. Where no reply tells it, the device's clock is all there is.
TEST_F(HistoryRoadsTest, AFirstDownloadDrawsTheLoginByTheServersClock) {
  const struct {
    const char* name;
    int serverAhead;  // seconds the servers' clock is ahead of this device's
    bool sendsDate;
    const char* marks;  // seeflag of the message before the login, then after it
  } rows[] = {
      {"servers ten minutes behind", -600, true, "10"},
      {"servers ten minutes ahead", 600, true, "10"},
      {"no Date: the device's clock draws the line", 600, false, "00"},
  };
  int64_t id = 7000;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new run of the program, which knows no server's clock yet.
    api.Release();
    StartEngine();
    for (FakeHttpServer* server : {&servers.Login(), &servers.User()}) {
      if (row.sendsDate)
        server->SetDateClock(row.serverAhead);
      else
        server->StopDateClock();
    }
    // By the servers' clock: two minutes before the login, two minutes after it.
    const int64_t before = ++id;
    const int64_t after = ++id;
    world.AddMessage(Line(before, kFriend, kOwn, Time(row.serverAhead - 120)));
    world.AddMessage(Line(after, kFriend, kOwn, Time(row.serverAhead + 120)));
    ASSERT_NO_FATAL_FAILURE(LogIn(std::string("device") + std::to_string(id) + ".db"));
    EXPECT_EQ(One("select group_concat(seeflag,'') from (select seeflag from nq_message where "
                  "msgid in (" +
                  std::to_string(before) + "," + std::to_string(after) + ") order by msgid)"),
              row.marks);
    LogOut();
  }
}

// A text this device refused while its sender was blocked stays refused once the user
// takes the sender off the black list, though the server keeps it in the conversation:
// neither the next start's download, nor the chat paged up, nor a first download run
// again after it was cut short stores it. The same friend's texts from before the block
// and after it are stored.
TEST_F(HistoryRoadsTest, ATextRefusedWhileItsSenderWasBlockedIsStoredOnNoLaterRoad) {
  enum class Road { kNextStart, kPaging, kFirstPassAgain };
  const struct {
    const char* name;
    Road road;
  } rows[] = {
      {"the next start's download", Road::kNextStart},
      {"the chat paged up", Road::kPaging},
      {"a first download run again", Road::kFirstPassAgain},
  };
  int64_t id = 20000;
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string peer = std::to_string(2010 + n) + "@im.test";
    const std::string file = "refused" + std::to_string(n++) + ".db";
    AddUser(peer);
    const int64_t before = ++id;
    const int64_t refused = ++id;
    const int64_t after = ++id;
    world.AddMessage(Line(before, peer, kOwn, "2024-06-01 12:00:00"));
    // The first download does not get through: the next login runs it again.
    if (row.road == Road::kFirstPassAgain)
      world.SetFixedReply(FakeSyncWorld::kUserIdsPath, R"({"code":0,"msg":"busy"})");
    ASSERT_NO_FATAL_FAILURE(LogIn(file));

    ASSERT_NO_FATAL_FAILURE(Black("adduser", peer));
    const size_t refusals = Refusals();
    Push(Line(refused, peer, kOwn, Time(0)));
    ASSERT_TRUE(sends.WaitForMessages(refusals + 1, 120000));
    // A start while the sender is still blocked: its download goes past the text, which
    // only the paging of the chat brings again.
    if (row.road == Road::kPaging) {
      LogOut();
      ASSERT_NO_FATAL_FAILURE(LogIn(file));
    }
    ASSERT_NO_FATAL_FAILURE(Black("deluser", peer));
    LogOut();

    world.AddMessage(Line(after, peer, kOwn, Time(60)));
    world.SetFixedReply(FakeSyncWorld::kUserIdsPath, "");
    ASSERT_NO_FATAL_FAILURE(LogIn(file));
    if (row.road == Road::kPaging) {
      ASSERT_NO_FATAL_FAILURE(Page(peer, -1, 30));
    }
    EXPECT_EQ(One("select group_concat(msgid) from (select msgid from nq_message where fromuser='" +
                  peer + "' order by msgid)"),
              std::to_string(before) + "," + std::to_string(after));
    EXPECT_EQ(Refusals(), refusals + 1);
    LogOut();
  }
}

// What one device of the account refused stays refused on another: its refusal notice,
// kept by the server in the conversation, names the text, and a new device's download
// stores neither the text nor the notice, whether both come in its first pass, in the
// next start's download on pages of one message each, the notice in the first pass and
// the text in a page the chat brings as it is paged up, or in one page of more ids
// than one download fetches, the notice in its later download. The same sender's texts
// from before the block and after it are stored.
TEST_F(HistoryRoadsTest, ATextAnotherDeviceRefusedIsStoredOnNoRoadOfANewDevice) {
  enum class Road { kFirstPass, kNextStart, kPagedUp, kLongPage };
  const struct {
    const char* name;
    Road road;
    int before;  // the sender's texts before the block
    int after;   // and after it
    int shown;   // the sender's texts the first pass stores, when the chat is paged up
  } rows[] = {
      {"a new device's first pass", Road::kFirstPass, 1, 1, 0},
      {"the next start's download, a page per message", Road::kNextStart, 1, 1, 0},
      // The user's own text, between the refused one and the notice, is the oldest row
      // the first pass stores: the page up starts below the notice.
      {"paged up: the notice in a newer page than the text", Road::kPagedUp, 1, 28, 28},
      {"one page of more ids than a download fetches", Road::kLongPage, 99, 35, 30},
  };
  // One run of ids for the texts and the notices, within what a page request names.
  sends.SetFirstMsgid(40000);
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string peer = std::to_string(2020 + n) + "@im.test";
    const std::string device = "new" + std::to_string(n++) + ".db";
    AddUser(peer);
    for (int i = 0; i < row.before; ++i)
      world.AddMessage(Line(sends.TakeMsgid(), peer, kOwn, "2024-06-01 12:00:00"));
    if (row.road == Road::kNextStart) {
      ASSERT_NO_FATAL_FAILURE(LogIn(device));
      LogOut();
    }

    // Another device of the account refuses the text while the sender is blocked.
    const int64_t refused = sends.TakeMsgid();
    if (row.road == Road::kPagedUp)
      world.AddMessage(Line(sends.TakeMsgid(), kOwn, peer, "2024-06-01 12:00:00"));
    ASSERT_NO_FATAL_FAILURE(LogIn("other.db"));
    ASSERT_NO_FATAL_FAILURE(Black("adduser", peer));
    const size_t refusals = Refusals();
    Push(Line(refused, peer, kOwn, Time(0)));
    ASSERT_TRUE(sends.WaitForMessages(refusals + 1, 120000));
    ASSERT_NO_FATAL_FAILURE(Black("deluser", peer));
    LogOut();
    for (int i = 0; i < row.after; ++i)
      world.AddMessage(Line(sends.TakeMsgid(), peer, kOwn, Time(1)));

    if (row.road == Road::kNextStart) world.SetLoginTimePageSize(1);
    ASSERT_NO_FATAL_FAILURE(LogIn(device));
    world.SetLoginTimePageSize(100);
    const std::string in = " from nq_message where fromuser='" + peer + "'";
    if (row.shown > 0) {
      ASSERT_EQ(Number("select count(*)" + in), row.shown);
      const std::string chat =
          " from nq_message where fromuser='" + peer + "' or touser='" + peer + "'";
      ASSERT_NO_FATAL_FAILURE(Page(peer, Number("select min(msgid)" + chat), 200));
    }
    EXPECT_EQ(Number("select count(*)" + in), row.before + row.after);
    EXPECT_EQ(One("select count(*) from nq_message where msgid=" + std::to_string(refused)), "0");
    EXPECT_EQ(One("select count(*) from nq_message where touser='" + peer + "' and msgtype=1"),
              "0");
    EXPECT_EQ(Refusals(), refusals + 1);
    LogOut();
  }
}

// A refusal told live by another device of the account (the server relays the own
// account's messages to each of its devices) refuses the text it names when history
// serves it later, on the chat paged up or in the next start's download.
TEST_F(HistoryRoadsTest, ARefusalToldLiveByAnotherDeviceRefusesTheTextHistoryServesLater) {
  const struct {
    const char* name;
    bool paged;
  } rows[] = {{"paged up", true}, {"the next start's download", false}};
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string peer = std::to_string(2030 + n++) + "@im.test";
    AddUser(peer);
    const int64_t before = sends.TakeMsgid();
    const int64_t refused = sends.TakeMsgid();
    Push(RefusalNotice(sends.TakeMsgid(), peer, refused, Time(1)));
    // Pushes are handled in order: once this one is stored, so is the notice.
    const int64_t marker = sends.TakeMsgid();
    Push(Line(marker, kFriend, kOwn, Time(0)));
    ASSERT_TRUE(
        Reads("select count(*) from nq_message where msgid=" + std::to_string(marker), "1"));
    // The server had them before the notice; this device has not stored them yet.
    world.AddMessage(Line(before, peer, kOwn, Time(1)));
    world.AddMessage(Line(refused, peer, kOwn, Time(1)));
    if (row.paged) {
      ASSERT_NO_FATAL_FAILURE(Page(peer, -1, 30));
    } else {
      LogOut();
      ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
    }
    const std::string in = " from nq_message where fromuser='" + peer + "'";
    EXPECT_EQ(One("select group_concat(msgid)" + in), std::to_string(before));
    EXPECT_EQ(One("select count(*) from nq_message where touser='" + peer + "'"), "0");
  }
}

// A refusal that comes after its text was stored takes the text out again: the next
// start's download hands its pages to storing as it goes, and a notice of another
// device read after a hand-over finds its text stored already; a notice told live finds
// the text that came live before it. Either way the text is shown nowhere, and the
// conversation's row names no refused line.
TEST_F(HistoryRoadsTest, ATextStoredBeforeItsRefusalCameIsTakenOut) {
  enum class Road { kDownloadAfterAHandOver, kLive };
  const struct {
    const char* name;
    Road road;
  } rows[] = {
      {"the next start's download, the notice after a hand-over", Road::kDownloadAfterAHandOver},
      {"told live after the text came live", Road::kLive},
  };
  int64_t id = 60000;
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string peer = std::to_string(2050 + n) + "@im.test";
    const std::string file = "taken" + std::to_string(n++) + ".db";
    AddUser(peer);
    const int64_t earlier = ++id;
    const int64_t refused = ++id;
    world.AddMessage(Line(earlier, peer, kOwn, "2024-06-01 12:00:00"));
    ASSERT_NO_FATAL_FAILURE(LogIn(file));
    FakeSyncWorld::Message text = Line(refused, peer, kOwn, Time(1));
    if (row.road == Road::kLive) {
      Push(text);
      ASSERT_TRUE(
          Reads("select count(*) from nq_message where msgid=" + std::to_string(refused), "1"));
    } else {
      LogOut();
      world.AddMessage(text);
      // More than the download stores at its first hand-over come between the text and
      // the notice.
      const int between = static_cast<int>(THistorySync::kFirstStoreRows) + 100;
      world.AddConversation(kFriend, id + 1, between, Time(2));
      id += between;
    }
    // Another device of the account refuses the text and tells its sender.
    const FakeSyncWorld::Message notice = RefusalNotice(++id, peer, refused, Time(3));
    if (row.road == Road::kLive) {
      Push(notice);
    } else {
      world.AddMessage(notice);
      ASSERT_NO_FATAL_FAILURE(LogIn(file));
      ASSERT_GE(Number("select count(*) from nq_message where fromuser='" + std::string(kFriend) +
                       "' or touser='" + kFriend + "'"),
                THistorySync::kFirstStoreRows);
    }
    const std::string shown = "select count(*) from nq_message where deleted=0 and msgid=";
    EXPECT_TRUE(Reads(shown + std::to_string(refused), "0"));
    EXPECT_EQ(One(shown + std::to_string(earlier)), "1");
    // The conversation's row names its newest line still shown.
    EXPECT_EQ(RowNames(peer), std::to_string(earlier));
    EXPECT_EQ(One("select count(*) from nq_message where touser='" + peer + "'"), "0");
    EXPECT_EQ(Refusals(), 0u);
    LogOut();
  }
}

// A refusal notice refuses on a new device the text it names for the account it went
// to. One of an older version names no text, and one that names its text for another
// account, or by no plain number, refuses nothing: the text is stored as before. The
// notice is no line of the user's chat either way.
TEST_F(HistoryRoadsTest, ARefusalNoticeRefusesOnlyTheTextItNamesOnANewDevice) {
  const struct {
    const char* name;
    const char* remark;  // {dest} the peer, {id} the text's id
    bool stored;
  } rows[] = {
      {"names the text",
       R"({"en":"The other party refused your message.","dest":"{dest}","msgid":"{id}"})", false},
      {"an older version's", R"({"en":"The other party refused your message.","dest":"{dest}"})",
       true},
      {"dest another account",
       R"({"en":"The other party refused your message.","dest":"2099@im.test","msgid":"{id}"})",
       true},
      {"an id that is no number",
       R"({"en":"The other party refused your message.","dest":"{dest}","msgid":"{id}z"})", true},
  };
  auto fill = [](std::string text, const std::string& key, const std::string& value) {
    const size_t at = text.find(key);
    if (at != std::string::npos) text.replace(at, key.size(), value);
    return text;
  };
  int n = 0;
  std::vector<std::pair<std::string, int64_t>> texts;
  for (const auto& row : rows) {
    const std::string peer = std::to_string(2040 + n++) + "@im.test";
    AddUser(peer);
    const int64_t text = sends.TakeMsgid();
    world.AddMessage(Line(text, peer, kOwn, "2024-06-01 12:00:00"));
    FakeSyncWorld::Message notice =
        Line(sends.TakeMsgid(), kOwn, peer, "2024-06-01 12:00:01", "notify");
    notice.content = "对方拒收你的消息";
    notice.remark = fill(fill(row.remark, "{dest}", peer), "{id}", std::to_string(text));
    world.AddMessage(notice);
    texts.emplace_back(peer, text);
  }
  ASSERT_NO_FATAL_FAILURE(LogIn("new.db"));
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const auto& [peer, text] = texts[i];
    EXPECT_EQ(One("select count(*) from nq_message where msgid=" + std::to_string(text)),
              rows[i].stored ? "1" : "0");
    EXPECT_EQ(One("select count(*) from nq_message where touser='" + peer + "'"), "0");
  }
}

// A recall takes back a message; it is no message of the blocked account's: the black
// list never keeps it out, and it is never answered with a refusal, live or in the next
// start's history.
TEST_F(HistoryRoadsTest, ABlockedFriendsRecallOfAnEarlierMessageIsAppliedAndNeverRefused) {
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  Push(Line(5001, kFriend, kOwn, Time(0)));
  Push(Line(5002, kFriend, kOwn, Time(0)));
  ASSERT_TRUE(Reads("select count(*) from nq_message where msgid in (5001,5002)", "2"));
  ASSERT_NO_FATAL_FAILURE(Black("adduser", kFriend));
  const size_t refusals = Refusals();

  Push(Recall(5003, kFriend, kOwn, 5001, Time(0)));
  Push(Line(5004, kFriend, kOwn, Time(0)));  // refused
  // Pushes are handled in order: once this one is stored, so are the two before it.
  Push(Line(5006, kMember, kOwn, Time(0)));
  ASSERT_TRUE(Reads("select count(*) from nq_message where msgid=5006", "1"));
  EXPECT_EQ(Refusals(), refusals + 1);
  LogOut();
  world.AddMessage(Recall(5005, kFriend, kOwn, 5002, Time(60)));
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));

  const struct {
    const char* road;
    int64_t said;
    int64_t recall;
  } rows[] = {{"live", 5001, 5003}, {"the next start's history", 5002, 5005}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.road);
    const std::string said = " from nq_message where msgid=" + std::to_string(row.said);
    EXPECT_EQ(One("select revokeflag" + said), "1");
    EXPECT_EQ(One("select content from nq_message where msgtype=9 and msgid=" +
                  std::to_string(row.recall)),
              One("select id" + said));
  }
  EXPECT_EQ(One("select count(*) from nq_message where msgid=5004"), "0");
  ASSERT_EQ(Refusals(), refusals + 1);
  EXPECT_EQ(sends.Messages().back().touser, kFriend);
}

// A message stored read was read where the user read it, its mention with it: whatever
// road stores it read, it carries no "@ me", and the conversation's mark follows. Only
// what came after a new device's login, unread, keeps its mark.
TEST_F(HistoryRoadsTest, AMessageStoredReadCarriesNoMentionOnAnyRoad) {
  const std::string old = "2024-06-01 12:00:00";
  auto mention = [](int64_t id, int g, const std::string& time) {
    FakeSyncWorld::Message m = Line(id, kMember, Group(g), time);
    m.remark = R"({"atUsers":[{"id":"1001@im.test","name":"Me"}]})";
    return m;
  };
  for (int g = 1; g <= 4; ++g) {
    FakeSyncWorld::Group group;
    group.groupid = Group(g);
    world.AddGroup(group);
  }
  // A new device's first download: one mention from before its login, one from after.
  world.AddMessage(mention(61001, 1, old));
  world.AddMessage(mention(61002, 1, Time(120)));
  // Mentions older than the newest page a first download takes.
  for (int g : {2, 3}) {
    const int64_t first = 60000 + g * 1000;
    world.AddMessage(mention(first, g, old));
    for (int i = 1; i <= 40; ++i) world.AddMessage(Line(first + i, kMember, Group(g), old));
  }
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));

  // Live, then answered by the own account from another device (to everyone).
  Push(mention(64001, 4, Time(0)));
  ASSERT_TRUE(Reads("select atflag||seeflag from nq_message where msgid=64001", "10"));
  FakeSyncWorld::Message reply = Line(64002, kOwn, Group(4), Time(0));
  reply.remark = R"({"atAll":true})";
  Push(reply);
  ASSERT_TRUE(Reads("select count(*) from nq_message where msgid=64002", "1"));

  // A later start's catch-up fills in what lies below the newest it had, read.
  LogOut();
  world.AddMessage(Line(62041, kMember, Group(2), Time(60)));
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  // The user pages up.
  ASSERT_NO_FATAL_FAILURE(Page(
      Group(3), Number("select min(msgid) from nq_message where touser='" + Group(3) + "'"), 50));

  const struct {
    const char* road;
    int64_t msgid;
    const char* marks;  // atflag, then seeflag
  } rows[] = {
      {"first download, written before the login", 61001, "01"},
      {"first download, written after the login", 61002, "10"},
      {"live, then read by the own account's reply", 64001, "01"},
      {"the own account's reply to everyone", 64002, "01"},
      {"a later start's catch-up, below what this device had", 62000, "01"},
      {"paged up", 63000, "01"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.road);
    EXPECT_EQ(
        One("select atflag||seeflag from nq_message where msgid=" + std::to_string(row.msgid)),
        row.marks);
  }
  // The conversation row's "@ me" and "@ all" marks.
  const struct {
    int group;
    int atMe;
    int atAll;
  } marks[] = {{1, 1, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  for (const auto& mark : marks) {
    SCOPED_TRACE(Group(mark.group));
    EXPECT_EQ(api.SearchAtMsg(Group(mark.group).c_str(), 1), mark.atMe);
    EXPECT_EQ(api.SearchAtMsg(Group(mark.group).c_str(), 2), mark.atAll);
  }
}

// Two devices, or a retry, make the server relay one recall twice, under two ids: the
// message is recalled once, with one notice and one report, whichever roads bring them.
TEST_F(HistoryRoadsTest, ARecallRelayedTwiceIsOneNoticeAndOneReport) {
  const struct {
    const char* name;
    bool firstLive;
    bool secondLive;
  } rows[] = {
      {"both live", true, true},
      {"live, then its twin in the next start's history", true, false},
      {"both in the next start's history", false, false},
  };
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  int64_t id = 8000;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const int64_t said = ++id;
    const int64_t first = ++id;
    const int64_t second = ++id;
    const int64_t marker = ++id;
    Push(Line(said, kFriend, kOwn, Time(0)));
    ASSERT_TRUE(Reads("select count(*) from nq_message where msgid=" + std::to_string(said), "1"));
    for (const auto& [recall, live] : {std::pair(first, row.firstLive), {second, row.secondLive}}) {
      if (live)
        Push(Recall(recall, kFriend, kOwn, said, Time(0)));
      else
        world.AddMessage(Recall(recall, kFriend, kOwn, said, Time(60)));
    }
    // Handled and reported in order: once the text after them is reported, so are the
    // recalls.
    Push(Line(marker, kFriend, kOwn, Time(0)));
    ASSERT_TRUE(
        Reads("select count(*) from nq_message where msgid=" + std::to_string(marker), "1"));
    const int markerId =
        std::stoi(One("select id from nq_message where msgid=" + std::to_string(marker)));
    ASSERT_TRUE(CallbackRecorder::Get().WaitFor(_EVENT_COME_IMMESSAGE, markerId, kWait));
    if (!row.secondLive) {
      LogOut();
      ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
    }
    const std::string notices =
        " from nq_message where msgtype=9 and content=(select id from "
        "nq_message where msgid=" +
        std::to_string(said) + ")";
    EXPECT_EQ(One("select revokeflag from nq_message where msgid=" + std::to_string(said)), "1");
    EXPECT_EQ(One("select count(*)" + notices), "1");
    std::set<std::string> stored;
    for (const auto& notice : storetest::Select(api, "select id" + notices))
      stored.insert(notice[0]);
    size_t reports = 0;
    for (const auto& e : CallbackRecorder::Get().ReportsWith(_EVENT_COME_IMMESSAGE))
      reports += stored.count(std::to_string(e.id));
    EXPECT_EQ(reports, 1u);
  }
}

}  // namespace
