// A group recall that waits for roles while the group server has no answer is judged
// as soon as the roles come another way: the program's own "getinfo", or a role
// notice. No login here, so no retry comes between.
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>

#include "core/TEngineCore.h"
#include "db/TSaveInfoType.h"
#include "engine/net/ServiceTestSupport.h"
#include "engine/services/group_test_env.h"
#include "net/TIMPacket.h"
#include "services/TGroupProcessor.h"
#include "services/TGroupRecalls.h"

namespace {

// The group's owner, the writer of the recalled message, and the recaller. The fake server gives
// the recaller role 2 in each group.
constexpr char kOwner[] = "2001@tesmo.x";
constexpr char kWriter[] = "2002@tesmo.x";
constexpr char kRecaller[] = "2003@tesmo.x";
// The ids of the recalled message and of the recall itself.
constexpr long long kSaid = 801;
constexpr long long kRecall = 802;

// The three ways roles reach the program after the first ask failed: its own getinfo, or a role
// notice making the recaller a manager or a plain member.
enum class Road { kProgramGetInfo, kMadeManager, kMadeMember };

// SetUp builds three groups with the same members. Each row uses its own group, so an earlier
// row's stored recall or roles cannot decide a later one.
class GroupRecallRoadsTest : public grouptest::GroupEnv {
 protected:
  void SetUp() override {
    GroupEnv::SetUp();
    for (const char* id : {"7@group.tesmo.x", "8@group.tesmo.x", "9@group.tesmo.x"}) {
      FakeGroupServer::Group g;
      g.groupid = id;
      g.groupname = "Traders";
      groups.AddGroup(g);
      groups.AddMember(id, {kOwner, "Owner", 1});
      groups.AddMember(id, {kRecaller, "Recaller", 2});
      groups.AddMember(id, {kWriter, "Writer", 3});
      groups.AddMember(id, {grouptest::kOwn, "Me", 3});
    }
  }
  // Counts only the getinfo requests for the current row's group, so asks made for earlier rows'
  // groups are not counted.
  size_t Asked() {
    size_t n = 0;
    for (const Json::Value& body : groups.Bodies())
      n += body["cmd"].asString() == "getinfo" && body["groupid"].asString() == m_group ? 1 : 0;
    return n;
  }
  // The recaller's recall arrives while the group server is down, and its first ask
  // has failed.
  void RecallWhileTheServerIsDown() {
    // The server is made unreachable before the recall is received. Receive then returns kWaiting,
    // and the wait ensures its failed ask has happened before any other road is tried.
    groups.SetDown(true);
    ASSERT_TRUE(
        Exec("insert into nq_message(msgid,msgtype,fromuser,fromgroup,touser,totype,"
             "content,remark,sendtime) values(" +
             std::to_string(kSaid) + ",0,'" + kWriter + "','" + m_group + "','" + m_group +
             "',1,'said','','2024-06-01 10:00:00')"));
    TGroupRecall recall;
    recall.msgid = kRecall;
    recall.fromuser = kRecaller;
    recall.fromgroup = m_group;
    recall.touser = m_group;
    recall.recalled = kSaid;
    recall.sendtime = "2024-06-01 10:01:00";
    int revoked = 0;
    int seeflag = 0;
    ASSERT_EQ(TGroupRecalls::Receive(recall, &revoked, &seeflag), TGroupRecalls::kWaiting);
    ASSERT_TRUE(WaitUntil([&] { return Asked() >= 1; }));
  }
  // Feeds a role notice naming the recaller straight into OnGroupNotify, as if pushed for the
  // current group.
  void RoleNotice(const std::string& kind) {
    TIMPacket packet;
    packet.SetTo(m_group);
    packet.AddParam("content", R"({"notify":")" + kind + R"(","members":[{"id":")" +
                                   std::string(kRecaller) + R"("}]})");
    std::string text;
    TGroupProcessor(TEngineCore::Instance()->GetRequestService()).OnGroupNotify(packet, &text);
  }
  // The recalled message's revokeflag in the current group: "1" once the recall is applied, "0"
  // otherwise.
  std::string Flag() {
    return SelectOne("select revokeflag from nq_message where msgid=" + std::to_string(kSaid) +
                     " and touser='" + m_group + "'");
  }
  // Counts nq_saveinfo rows of one type, such as the waiting or refused recall entries.
  int Kept(int type) {
    return std::stoi(
        SelectOne("select count(*) from nq_saveinfo where Type=" + std::to_string(type)));
  }

  std::string m_group;  // the group of the row under test
};

// Each row leaves one recall waiting, then brings the recaller's role by one road. A manager's
// role (2) applies the recall; a plain member's (3) refuses it and keeps a refused entry.
TEST_F(GroupRecallRoadsTest, AWaitingRecallIsJudgedWhenTheRolesComeAnotherWay) {
  const struct {
    const char* name;
    const char* group;
    Road road;
    bool applied;
  } rows[] = {
      {"the program asks for the group information", "7@group.tesmo.x", Road::kProgramGetInfo,
       true},
      {"a notice makes the recaller a manager", "8@group.tesmo.x", Road::kMadeManager, true},
      {"a notice makes the recaller a plain member", "9@group.tesmo.x", Road::kMadeMember, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    m_group = row.group;
    CallbackRecorder::Get().Clear();
    ASSERT_NO_FATAL_FAILURE(RecallWhileTheServerIsDown());
    // Exactly one waiting entry exists before the road; the test later waits for it to go.
    ASSERT_EQ(Kept(kSaveInfoWaitingRecall), 1);
    switch (row.road) {
      case Road::kProgramGetInfo:
        // The server must answer again so the program's own getinfo gets the roles, which name the
        // recaller a manager.
        groups.SetDown(false);
        EXPECT_EQ(Command(Args("getinfo", m_group)).a, 0);
        break;
      case Road::kMadeManager:
        RoleNotice("changeadmin");
        break;
      case Road::kMadeMember:
        RoleNotice("changemember");
        break;
    }
    // Whatever the verdict, the waiting entry must be removed once the roles are in.
    ASSERT_TRUE(WaitUntil([&] { return Kept(kSaveInfoWaitingRecall) == 0; }));
    EXPECT_EQ(Kept(kSaveInfoRefusedRecall), row.applied ? 0 : 1);
    EXPECT_EQ(Flag(), row.applied ? "1" : "0");
    const std::string notice =
        SelectOne("select id from nq_message where msgtype=9 and msgid=" + std::to_string(kRecall) +
                  " and touser='" + m_group + "'");
    // A notice row exists only when the recall was applied; a refused recall leaves none.
    EXPECT_EQ(notice.empty(), !row.applied);
    auto reported = [&] {
      size_t n = 0;
      for (const auto& e : CallbackRecorder::Get().ReportsWith(_EVENT_COME_IMMESSAGE))
        n += std::to_string(e.id) == notice ? 1 : 0;
      return n;
    };
    // Reported once the row is stored.
    if (row.applied) {
      // The report may come after the row is stored, so it is waited for before being counted.
      EXPECT_TRUE(WaitUntil([&] { return reported() > 0; }));
    }
    EXPECT_EQ(reported(), row.applied ? 1u : 0u);
    // Only the program's own getinfo also stores the group's owner, as craccount.
    if (row.road == Road::kProgramGetInfo) {
      EXPECT_EQ(GroupRow(m_group, "craccount"), kOwner);
    }
  }
}

}  // namespace
