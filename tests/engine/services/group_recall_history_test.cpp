// Group recalls downloaded with the history of a new device: the server served the
// recall, so it took it when it was made. The first background pass after the login
// stores it applied, whatever roles the group has today and whatever this device
// knows of them, and asks the group server nothing about them.
#include <gtest/gtest.h>
#include <json/json.h>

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
    // Today the one who recalled is a plain member: a manager then, demoted since.
    FakeGroupServer::Group g;
    g.groupid = group;
    groups.AddGroup(g);
    groups.AddMember(group, {Member(1), "Owner", 1});
    groups.AddMember(group, {manager, "Former manager", 3});
    groups.AddMember(group, {writer, "Writer", 3});
    groups.AddMember(group, {kA, "Me", 3});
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
  size_t AskedForRoles() {
    size_t n = 0;
    for (const Json::Value& body : groups.Bodies())
      n += body["cmd"].asString() == "getinfo" ? 1 : 0;
    return n;
  }

  const std::string group = GroupId(1);
  const std::string writer = Member(2);
  const std::string manager = Member(10);
  const std::string recalled = " from nq_message where msgid=100150 and touser='" + group + "'";
  FakeHttpServer groupHttp;
  FakeGroupServer groups{groupHttp};
};

TEST_F(GroupRecallHistoryTest, ANewDevicesFirstPassStoresAFormerManagersRecallAsApplied) {
  AddRecallToTheHistory();
  const struct {
    const char* name;
    const char* file;
    bool memberRowKnown;  // the device stored today's member row (role 3) before the pass
  } rows[] = {
      {"nothing known of the members", "a.db", false},
      {"today's member row names the recaller a plain member", "a2.db", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (api.GetMyAccount()[0] != '\0') {
      ASSERT_EQ(api.MakeUnRegister(), 1);
    }
    CallbackRecorder::Get().Clear();
    ASSERT_EQ(api.SetDatabase(File(row.file).c_str()), 2);
    if (row.memberRowKnown) {
      ASSERT_GT(api.DBExecSql(("insert into nq_groupuser(groupid,account,nick,role) values('" +
                               group + "','" + manager + "','Former manager',3)")
                                  .c_str()),
                0);
    }
    ASSERT_NO_FATAL_FAILURE(LogIn(profileA));
    ASSERT_TRUE(WaitForPassEnd(0));
    ASSERT_TRUE(WaitUntil([&] { return One("select revokeflag" + recalled) == "1"; }, kWait));
    // A first pass stores what it downloads as read: so is the notice of a read message.
    EXPECT_EQ(One("select seeflag" + recalled), "1");
    EXPECT_EQ(One("select fromuser||','||content||','||seeflag from nq_message where msgtype=9 "
                  "and msgid=100151"),
              manager + "," + One("select id" + recalled) + ",1");
    EXPECT_EQ(One("select count(*) from nq_message where msgtype=9"), "1");
    // Reported once, as the history road reports a conversation's newest message.
    const std::string notice = One("select id from nq_message where msgtype=9");
    auto reported = [&] {
      size_t n = 0;
      for (const auto& e : CallbackRecorder::Get().ReportsWith(_EVENT_COME_IMMESSAGE))
        n += std::to_string(e.id) == notice ? 1 : 0;
      return n;
    };
    EXPECT_TRUE(WaitUntil([&] { return reported() > 0; }, kWait));
    EXPECT_EQ(reported(), 1u);
    EXPECT_EQ(One("select count(*) from nq_groupuser where account='" + manager + "' and role<>3"),
              "0");
  }
  EXPECT_EQ(AskedForRoles(), 0u);
}

// The group server is away for the whole pass: the recall does not depend on it, and
// nothing of it is kept to be judged later.
TEST_F(GroupRecallHistoryTest, ARecallInHistoryIsAppliedWhileTheGroupServerIsDown) {
  groups.SetDown(true);
  AddRecallToTheHistory();
  ASSERT_EQ(api.SetDatabase(File("a.db").c_str()), 2);
  ASSERT_NO_FATAL_FAILURE(LogIn(profileA));
  ASSERT_TRUE(WaitForPassEnd(0));
  ASSERT_TRUE(WaitUntil([&] { return One("select revokeflag" + recalled) == "1"; }, kWait));
  EXPECT_EQ(One("select count(*) from nq_message where msgtype=9 and msgid=100151"), "1");
  EXPECT_EQ(One("select count(*) from nq_saveinfo where Type in (" +
                std::to_string(kSaveInfoRetiredWaitingRecall) + "," +
                std::to_string(kSaveInfoRetiredRefusedRecall) + ")"),
            "0");
  EXPECT_EQ(AskedForRoles(), 0u);
}

}  // namespace
