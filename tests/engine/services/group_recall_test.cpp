// Recalls of group messages pushed by the IM server. Who may recall is the server's to
// decide (it relays only the recalls it took), so a relayed recall of a message of the
// group is applied as it comes, whatever this device knows of the group's roles, with
// one notice and one report; the group server is never asked about it.
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <string>
#include <vector>

#include "db/TSaveInfoType.h"
#include "engine/net/PushTestEnv.h"
#include "engine/net/ServiceTestSupport.h"
#include "fakes/FakeGroupServer.h"

namespace {

using pushtest::kOwn;
constexpr char kGroup[] = "7@group.d.test";
constexpr char kWriter[] = "41@d.test";
constexpr char kOwner[] = "42@d.test";
constexpr char kManager[] = "43@d.test";
constexpr char kMember[] = "44@d.test";
constexpr auto kWait = std::chrono::seconds(60);

class GroupRecallTest : public pushtest::PushEnv {
 protected:
  void SetUp() override {
    ASSERT_TRUE(groupHttp.Start());
    groups.SetCaller(kOwn);
    FakeGroupServer::Group g;
    g.groupid = kGroup;
    g.groupname = "Seven";
    groups.AddGroup(g);
    const FakeGroupServer::Member members[] = {{kOwner, "Owner", 1},
                                               {kManager, "Manager", 2},
                                               {kWriter, "Writer", 3},
                                               {kMember, "Member", 3},
                                               {kOwn, "Me", 3}};
    for (const auto& m : members) groups.AddMember(kGroup, m);
    PushEnv::SetUp();
    for (const char* user : {"41", "42", "43", "44"}) users.AddUser(pushtest::User(user));
    NameGroupServer();
    LogIn();
  }
  void TearDown() override {
    PushEnv::TearDown();
    groupHttp.Stop();
  }
  void NameGroupServer() {
    core->SetServer("GROUPSERVER", "127.0.0.1:" + std::to_string(groupHttp.Port()));
  }

  void Say(long long msgid) {
    Push(Chat(kWriter, kGroup, "msg", msgid, "said in the group", {{"fromgroup", kGroup}}));
  }
  void Recall(const std::string& recaller, long long recall, long long msgid) {
    Push(Chat(recaller, kGroup, "revoke", recall, std::to_string(msgid), {{"fromgroup", kGroup}}));
  }
  void Notice(const std::string& kind, const std::string& account, long long msgid) {
    Push(Chat(kOwner, kGroup, "groupnotify", msgid,
              R"({"notify":")" + kind + R"(","members":[{"id":")" + account + R"("}]})",
              {{"fromgroup", kGroup}}));
  }
  std::string Flag(long long msgid) {
    return SelectOne("select revokeflag from nq_message where msgid=" + std::to_string(msgid));
  }
  std::string Role(const std::string& account) {
    return SelectOne("select role from nq_groupuser where groupid='" + std::string(kGroup) +
                     "' and account='" + account + "'");
  }
  // The recall's notice rows as "fromuser,content,seeflag".
  std::vector<std::string> Notices(long long recall) {
    std::vector<std::string> out;
    for (auto& r : Select("select fromuser,content,seeflag from nq_message where msgtype=9 and "
                          "msgid=" +
                          std::to_string(recall)))
      out.push_back(r[0] + "," + r[1] + "," + r[2]);
    return out;
  }
  std::string NoticeOf(const std::string& recaller, long long msgid, int seeflag) {
    return recaller + "," +
           SelectOne("select id from nq_message where msgid=" + std::to_string(msgid)) + "," +
           std::to_string(seeflag);
  }
  // Reports 100008 that carry the recall's notice as stored: its text names the
  // recalled row.
  size_t NoticeEvents(long long recall) {
    const std::string content = SelectOne(
        "select content from nq_message where msgtype=9 and msgid=" + std::to_string(recall));
    size_t n = 0;
    for (const auto& e : CallbackRecorder::Get().ReportsWith(_EVENT_COME_IMMESSAGE)) {
      Json::Value json;
      if (Json::Reader().parse(e.text, json) && json["msgid"].asInt64() == recall &&
          json["msgtype"].asInt() == 9 && e.id == json["id"].asInt() && e.a == 0 &&
          json["content"].asString() == content)
        ++n;
    }
    return n;
  }
  size_t Asked() {
    size_t n = 0;
    for (const Json::Value& body : groups.Bodies())
      if (body["cmd"].asString() == "getinfo" && body["groupid"].asString() == kGroup) ++n;
    return n;
  }
  // The recall as the refusal memory of an older version kept it.
  void KeepOldVerdicts(long long recall) {
    const std::string key = std::string(kGroup) + "#" + std::to_string(recall);
    for (int type : {kSaveInfoRetiredWaitingRecall, kSaveInfoRetiredRefusedRecall}) {
      ASSERT_GT(api.DBExecSql(("insert into nq_saveinfo(Type,Key,Content) values(" +
                               std::to_string(type) + ",'" + key + "','1')")
                                  .c_str()),
                0);
    }
  }

  FakeHttpServer groupHttp;
  FakeGroupServer groups{groupHttp};
};

// Nothing but the own session: no member list, no group row. The owner's and a
// manager's recalls are applied as pushed, with one notice and one report each; a
// notice of a message read already is read too. The group server is not asked.
TEST_F(GroupRecallTest, AnOwnersOrManagersRecallBeforeTheMemberListIsLoadedIsApplied) {
  const struct {
    const char* name;
    const char* recaller;
    bool seen;  // the recalled message was read before its recall
  } rows[] = {
      {"a manager", kManager, false},
      {"the owner", kOwner, false},
      {"a manager, of a message read already", kManager, true},
  };
  long long msgid = 100;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const long long message = ++msgid;
    const long long recall = ++msgid;
    Say(message);
    Sync();
    if (row.seen) {
      ASSERT_GT(
          api.DBExecSql(
              ("update nq_message set seeflag=1 where msgid=" + std::to_string(message)).c_str()),
          0);
    }
    Recall(row.recaller, recall, message);
    Sync();
    EXPECT_EQ(Flag(message), "1");
    EXPECT_EQ(Notices(recall),
              std::vector<std::string>{NoticeOf(row.recaller, message, row.seen ? 1 : 0)});
    EXPECT_EQ(NoticeEvents(recall), 1u);
    EXPECT_EQ(Role(row.recaller), "");
  }
  EXPECT_EQ(Asked(), 0u);
}

// The group server is away: the recall does not wait for it.
TEST_F(GroupRecallTest, ARecallIsAppliedAtOnceWhileTheGroupServerIsDown) {
  groups.SetDown(true);
  Say(201);
  Recall(kManager, 202, 201);
  Sync();
  EXPECT_EQ(Flag(201), "1");
  EXPECT_EQ(Notices(202), std::vector<std::string>{NoticeOf(kManager, 201, 0)});
  EXPECT_EQ(NoticeEvents(202), 1u);
  EXPECT_EQ(Asked(), 0u);
}

// An older version's memory of a recall (waiting, or refused) harms nothing: the recall
// pushed again after the next start is applied, and a repeat of it adds nothing.
TEST_F(GroupRecallTest, ARecallAnOlderVersionKeptAsWaitingOrRefusedIsAppliedWhenItComesAgain) {
  Say(301);
  Sync();
  ASSERT_NO_FATAL_FAILURE(KeepOldVerdicts(302));
  api.Release();
  CallbackRecorder::Get().Clear();
  ASSERT_NO_FATAL_FAILURE(StartEngine(true));
  NameGroupServer();
  ASSERT_NO_FATAL_FAILURE(LogIn());
  Recall(kMember, 302, 301);
  Sync();
  EXPECT_EQ(Flag(301), "1");
  EXPECT_EQ(Notices(302), std::vector<std::string>{NoticeOf(kMember, 301, 0)});
  EXPECT_EQ(NoticeEvents(302), 1u);
  Recall(kMember, 302, 301);
  Sync();
  EXPECT_EQ(Notices(302).size(), 1u);
  EXPECT_EQ(NoticeEvents(302), 1u);
}

// After a hand-over the stored rows say the former owner is a plain member and the
// group row names the new owner: the recalls of both, relayed by the server, are
// applied.
TEST_F(GroupRecallTest, AfterAHandOverTheFormerAndTheNewOwnersRecallsAreApplied) {
  // The group list named the owner before the hand-over.
  ASSERT_GT(api.DBExecSql(("insert into nq_group(groupid,craccount,groupstate) values('" +
                           std::string(kGroup) + "','" + kOwner + "',0)")
                              .c_str()),
            0);
  Notice("changeowner", kManager, 401);
  Notice("changemember", kOwner, 402);
  Sync();
  EXPECT_EQ(SelectOne(std::string("select craccount from nq_group where groupid='") + kGroup + "'"),
            kManager);
  ASSERT_EQ(Role(kOwner), "3");
  long long msgid = 410;
  for (const char* recaller : {kOwner, kManager}) {
    SCOPED_TRACE(recaller);
    const long long message = ++msgid;
    const long long recall = ++msgid;
    Say(message);
    Recall(recaller, recall, message);
    Sync();
    EXPECT_EQ(Flag(message), "1");
    EXPECT_EQ(Notices(recall).size(), 1u);
    EXPECT_EQ(NoticeEvents(recall), 1u);
  }
  EXPECT_EQ(Asked(), 0u);
}

// Whatever wrote the recaller's member row before the recall (a nickname notice stores
// a new row as a plain member, a role notice, the program's own look at the group),
// the recall the server relays is applied; so is a plain member's recall of another's
// message, which the server took, and its repeat adds nothing.
TEST_F(GroupRecallTest, ARecallPushedAfterTheRecallersRowWasWrittenIsApplied) {
  enum class Road { kNick, kMadeManager, kMadeMember, kProgramGetInfo, kNone };
  const struct {
    const char* name;
    const char* recaller;
    Road road;
    const char* role;  // the recaller's stored role before the recall
  } rows[] = {
      {"a nickname notice wrote the row", kManager, Road::kNick, "3"},
      {"a notice made the recaller a manager", kMember, Road::kMadeManager, "2"},
      {"a notice made the recaller a plain member", kManager, Road::kMadeMember, "3"},
      {"the program's getinfo named the recaller a plain member", kMember, Road::kProgramGetInfo,
       "3"},
      {"a plain member the device knows nothing of", "45@d.test", Road::kNone, ""},
  };
  long long msgid = 500;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    switch (row.road) {
      case Road::kNick:
        Push(Chat(row.recaller, kGroup, "groupnotify", ++msgid,
                  R"({"notify":"nick","userid":")" + std::string(row.recaller) +
                      R"(","nick":"New nick"})",
                  {{"fromgroup", kGroup}}));
        break;
      case Road::kMadeManager:
        Notice("changeadmin", row.recaller, ++msgid);
        break;
      case Road::kMadeMember:
        Notice("changemember", row.recaller, ++msgid);
        break;
      case Road::kProgramGetInfo: {
        const int id = api.CreateDialogID();
        Json::Value args;
        args["cmd"] = "getinfo";
        args["groupid"] = kGroup;
        api.GroupCommand(id, Json::FastWriter().write(args).c_str());
        ASSERT_TRUE(CallbackRecorder::Get().WaitFor(_REQUEST_HTTP_GROUPCOMMAND, id, kWait));
        break;
      }
      case Road::kNone:
        break;
    }
    Sync();
    ASSERT_EQ(Role(row.recaller), row.role);
    const long long message = ++msgid;
    const long long recall = ++msgid;
    Say(message);
    Recall(row.recaller, recall, message);
    Sync();
    EXPECT_EQ(Flag(message), "1");
    EXPECT_EQ(Notices(recall), std::vector<std::string>{NoticeOf(row.recaller, message, 0)});
    EXPECT_EQ(NoticeEvents(recall), 1u);
    // The server pushes it again.
    Recall(row.recaller, recall, message);
    Sync();
    EXPECT_EQ(Notices(recall).size(), 1u);
    EXPECT_EQ(NoticeEvents(recall), 1u);
  }
  // Only the program asked, for its own look at the group.
  EXPECT_EQ(Asked(), 1u);
}

}  // namespace
