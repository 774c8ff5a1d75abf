// Recalls of group messages pushed while this device does not know the group's roles:
// the group server is asked for the owner and managers, the recall waits while it has
// no answer (also across a quit), and the verdict, once made, is the one that stands.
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
  // Reports 100008 that carry the recall's notice.
  size_t NoticeEvents(long long recall) {
    size_t n = 0;
    for (const auto& e : CallbackRecorder::Get().ReportsWith(_EVENT_COME_IMMESSAGE)) {
      Json::Value json;
      if (Json::Reader().parse(e.text, json) && json["msgid"].asInt64() == recall &&
          json["msgtype"].asInt() == 9 && e.id == json["id"].asInt() && e.a == 0)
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
  int Kept(int type) {
    return std::stoi(
        SelectOne("select count(*) from nq_saveinfo where Type=" + std::to_string(type)));
  }

  FakeHttpServer groupHttp;
  FakeGroupServer groups{groupHttp};
};

// Nothing but the own session: no member list, no group row. The owner's and a
// manager's recalls are applied as pushed, with one notice and one report each; a
// notice of a message read already is read too.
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
    ASSERT_TRUE(WaitUntil([&] { return NoticeEvents(recall) == 1; }, kWait));
    EXPECT_EQ(Flag(message), "1");
    EXPECT_EQ(Notices(recall),
              std::vector<std::string>{NoticeOf(row.recaller, message, row.seen ? 1 : 0)});
    // The roles the server named are stored; the recall waits no more.
    EXPECT_EQ(SelectOne(std::string("select role from nq_groupuser where account='") +
                        row.recaller + "'"),
              row.recaller == kOwner ? "1" : "2");
    EXPECT_EQ(Kept(kSaveInfoWaitingRecall), 0);
    Sync();
    EXPECT_EQ(NoticeEvents(recall), 1u);
  }
}

// The group server is away: the recall waits in the database, asked after again and
// again, and is applied once the server answers, without a restart.
TEST_F(GroupRecallTest, ARecallWaitsWhileTheGroupServerIsDownAndIsAppliedOnceItAnswers) {
  groups.SetDown(true);
  Say(201);
  Recall(kManager, 202, 201);
  Sync();
  // A first ask and a retry, both without an answer.
  ASSERT_TRUE(WaitUntil([&] { return Asked() >= 2; }, kWait));
  EXPECT_EQ(Flag(201), "0");
  EXPECT_TRUE(Notices(202).empty());
  EXPECT_EQ(Kept(kSaveInfoWaitingRecall), 1);
  groups.SetDown(false);
  ASSERT_TRUE(WaitUntil([&] { return NoticeEvents(202) == 1; }, kWait));
  EXPECT_EQ(Flag(201), "1");
  EXPECT_EQ(Notices(202), std::vector<std::string>{NoticeOf(kManager, 201, 0)});
  EXPECT_EQ(Kept(kSaveInfoWaitingRecall), 0);
}

// A recall still waiting when the program quits is judged after the engine starts
// again on the same database and logs in.
TEST_F(GroupRecallTest, ARecallWaitingAtQuitIsJudgedAfterTheNextStart) {
  groups.SetDown(true);
  Say(301);
  Recall(kManager, 302, 301);
  Sync();
  ASSERT_TRUE(WaitUntil([&] { return Asked() >= 1; }, kWait));
  api.Release();
  ASSERT_EQ(Kept(kSaveInfoWaitingRecall), 1);
  groups.SetDown(false);
  CallbackRecorder::Get().Clear();
  ASSERT_NO_FATAL_FAILURE(StartEngine(true));
  NameGroupServer();
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_TRUE(WaitUntil([&] { return NoticeEvents(302) == 1; }, kWait));
  EXPECT_EQ(Flag(301), "1");
  EXPECT_EQ(Notices(302), std::vector<std::string>{NoticeOf(kManager, 301, 0)});
  EXPECT_EQ(Kept(kSaveInfoWaitingRecall), 0);
}

// After a hand-over the group row no longer names the former owner, and the member
// row that says the former owner is a plain member wins: the former owner's recall is
// refused, the new owner's applied.
TEST_F(GroupRecallTest, AfterAHandOverTheFormerOwnersRecallIsRefusedAndTheNewOwnersApplied) {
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
  const struct {
    const char* name;
    const char* recaller;
    bool applied;
  } rows[] = {
      {"the former owner", kOwner, false},
      {"the new owner", kManager, true},
  };
  long long msgid = 410;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const long long message = ++msgid;
    const long long recall = ++msgid;
    Say(message);
    Recall(row.recaller, recall, message);
    Sync();
    EXPECT_EQ(Flag(message), row.applied ? "1" : "0");
    EXPECT_EQ(Notices(recall).size(), row.applied ? 1u : 0u);
    EXPECT_EQ(NoticeEvents(recall), row.applied ? 1u : 0u);
  }
  // Both were judged by the stored roles alone.
  EXPECT_EQ(Asked(), 0u);
}

// A plain member's recall of another's message is refused once the server's answer
// does not name the member as owner or manager; the refusal stands when the same
// recall comes again after the member was made a manager.
TEST_F(GroupRecallTest, APlainMembersRecallIsRefusedAfterAskingAndStaysRefused) {
  Say(501);
  Recall(kMember, 502, 501);
  Sync();
  ASSERT_TRUE(WaitUntil([&] { return Asked() >= 1 && Kept(kSaveInfoWaitingRecall) == 0; }, kWait));
  EXPECT_EQ(Kept(kSaveInfoRefusedRecall), 1);
  EXPECT_EQ(Flag(501), "0");
  EXPECT_TRUE(Notices(502).empty());
  EXPECT_EQ(NoticeEvents(502), 0u);

  Notice("changeadmin", kMember, 503);
  Recall(kMember, 502, 501);  // the server pushes it again
  Sync();
  EXPECT_EQ(SelectOne(std::string("select role from nq_groupuser where account='") + kMember + "'"),
            "2");
  EXPECT_EQ(Flag(501), "0");
  EXPECT_TRUE(Notices(502).empty());
  EXPECT_EQ(NoticeEvents(502), 0u);
}

}  // namespace
