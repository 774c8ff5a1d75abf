// Group recalls downloaded with the history of an account that knows none of its
// groups' roles yet: the first background pass after the login stores a manager's
// recall as applied once the group server has named the managers.
#include <gtest/gtest.h>
#include <json/json.h>

#include <condition_variable>
#include <mutex>
#include <string>

#include "db/TSaveInfoType.h"
#include "engine/net/ServiceTestSupport.h"
#include "engine/services/account_test_env.h"
#include "fakes/FakeGroupServer.h"

namespace {

using accounttest::AccountIsolationEnv;
using accounttest::GroupId;
using accounttest::kA;
using accounttest::kWait;
using accounttest::Member;

class GroupRecallHistoryTest : public AccountIsolationEnv {
 protected:
  void SetUp() override {
    AccountIsolationEnv::SetUp();
    ASSERT_TRUE(groupHttp.Start());
    groups.SetCaller(kA);
    // The groups' own server, named by their domain in the login reply.
    profileA.servers.push_back(
        {"group." + std::string(accounttest::kDomain), accounttest::Address(groupHttp)});
  }
  void TearDown() override {
    AccountIsolationEnv::TearDown();
    groupHttp.Stop();
  }

  // The first group's history holds the writer's message and the manager's recall of
  // it, in one page.
  void AddRecallToTheHistory() {
    usersA.AddUser(accounttest::User(manager));
    FakeSyncWorld::Message said;
    said.id = 100150;
    said.fromuser = writer;
    said.fromgroup = group;
    said.touser = group;
    said.content = "soon taken back";
    worldA.AddMessage(said);
    FakeSyncWorld::Message recall = said;
    recall.id = 100151;
    recall.fromuser = manager;
    recall.msgtype = "revoke";
    recall.content = std::to_string(said.id);
    worldA.AddMessage(recall);
  }
  std::string Count(const std::string& sql) { return One("select count(*) from " + sql); }
  std::string Waiting() {
    return Count("nq_saveinfo where Type=" + std::to_string(kSaveInfoWaitingRecall));
  }

  const std::string group = GroupId(1);
  const std::string writer = Member(2);
  const std::string manager = Member(10);
  const std::string recalled = " from nq_message where msgid=100150 and touser='" + group + "'";
  FakeHttpServer groupHttp;
  FakeGroupServer groups{groupHttp};
};

TEST_F(GroupRecallHistoryTest, ANewAccountsFirstPassStoresAManagersRecallAsApplied) {
  FakeGroupServer::Group g;
  g.groupid = group;
  groups.AddGroup(g);
  groups.AddMember(group, {Member(1), "Owner", 1});
  groups.AddMember(group, {manager, "Manager", 2});
  groups.AddMember(group, {writer, "Writer", 3});
  groups.AddMember(group, {kA, "Me", 3});
  AddRecallToTheHistory();

  ASSERT_EQ(api.SetDatabase(File("a.db").c_str()), 2);
  ASSERT_NO_FATAL_FAILURE(LogIn(profileA));
  ASSERT_TRUE(WaitForPassEnd(0));
  ASSERT_TRUE(WaitUntil([&] { return One("select revokeflag" + recalled) == "1"; }, kWait));
  // A first pass stores what it downloads as read: so is the notice of a read message.
  EXPECT_EQ(One("select seeflag" + recalled), "1");
  EXPECT_EQ(One("select fromuser||','||content||','||seeflag from nq_message where msgtype=9 and "
                "msgid=100151"),
            manager + "," + One("select id" + recalled) + ",1");
  EXPECT_EQ(One("select count(*) from nq_message where msgtype=9"), "1");
  // Shown as a recall that came now.
  const std::string notice = One("select id from nq_message where msgtype=9");
  auto reported = [&] {
    size_t n = 0;
    for (const auto& e : CallbackRecorder::Get().ReportsWith(_EVENT_COME_IMMESSAGE))
      n += std::to_string(e.id) == notice && e.a == 0 ? 1 : 0;
    return n;
  };
  EXPECT_TRUE(WaitUntil([&] { return reported() > 0; }, kWait));
  EXPECT_EQ(reported(), 1u);
  EXPECT_EQ(Waiting(), "0");
}

// The group server answers only after the login that asked is over and another
// account's file is open: the answer is stored nowhere, and the recall waits in its
// own account's file until that account logs in again.
TEST_F(GroupRecallHistoryTest, AnAnswerForAnEndedLoginIsStoredNowhere) {
  std::mutex mutex;
  std::condition_variable released;
  bool hold = true;
  const std::string answer = R"({"code":1,"msg":"OK","result":{"cmd":"OK","owner":[{"id":")" +
                             Member(1) + R"(","nick":"Owner"}],"admin":[{"id":")" + manager +
                             R"(","nick":"Manager"}],"member":[]}})";
  groupHttp.Handle(FakeGroupServer::kPath, [&](const FakeRequest&) {
    std::unique_lock<std::mutex> lock(mutex);
    // Bounded, so that a test that fails before its release still ends.
    released.wait_for(lock, kWait, [&] { return !hold; });
    return FakeReply::Json(answer);
  });
  auto release = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    hold = false;
    released.notify_all();
  };
  AddRecallToTheHistory();

  ASSERT_EQ(api.SetDatabase(File("a.db").c_str()), 2);
  ASSERT_NO_FATAL_FAILURE(LogIn(profileA));
  ASSERT_TRUE(groupHttp.WaitForRequests(1, 60000));
  ASSERT_EQ(api.MakeUnRegister(), 1);
  ASSERT_EQ(api.SetDatabase(File("b.db").c_str()), 2);
  release();
  const size_t reports = CallbackRecorder::Get().Reports().size();
  ASSERT_NO_FATAL_FAILURE(LogIn(profileB));
  ASSERT_TRUE(WaitForPassEnd(reports));
  EXPECT_EQ(Count("nq_groupuser"), "0");
  EXPECT_EQ(Count("nq_saveinfo where Type in (" + std::to_string(kSaveInfoWaitingRecall) + "," +
                  std::to_string(kSaveInfoRefusedRecall) + ")"),
            "0");
  EXPECT_EQ(Count("nq_message"), "0");

  // A's file: the recall still waits, and no role came with the late answer.
  ASSERT_EQ(api.MakeUnRegister(), 1);
  ASSERT_EQ(api.SetDatabase(File("a.db").c_str()), 2);
  EXPECT_EQ(Waiting(), "1");
  EXPECT_EQ(Count("nq_groupuser where account='" + manager + "'"), "0");
  EXPECT_EQ(One("select revokeflag" + recalled), "0");
  ASSERT_NO_FATAL_FAILURE(LogIn(profileA));
  ASSERT_TRUE(WaitUntil([&] { return One("select revokeflag" + recalled) == "1"; }, kWait));
  EXPECT_EQ(Count("nq_message where msgtype=9 and msgid=100151"), "1");
  EXPECT_EQ(Waiting(), "0");
}

}  // namespace
