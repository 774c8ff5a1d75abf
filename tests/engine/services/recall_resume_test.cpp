// A recall whose notice could not be stored (a full disk, a file locked elsewhere) is
// finished by the next copy of it the server serves: the recalled message keeps its
// notice, exactly one, whichever road brought the recall. Through TAPIInterface as the
// program drives it, against the loopback login, user, IM session and history servers.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/history_roads_env.h"

namespace {

using historyroads::Group;
using historyroads::kFriend;
using historyroads::kMember;
using historyroads::kOwn;
using historyroads::kWait;
using historyroads::Line;
using historyroads::Recall;
using historyroads::Time;

class RecallResumeTest : public historyroads::HistoryRoadsEnv {
 protected:
  // Until Heal, no recall notice can be stored, as on a full disk: the statement fails
  // and the batch it is in is rolled back.
  void FailRecallNotices() {
    ASSERT_EQ(api.DBExecSql("create trigger no_recall_notice before insert on nq_message when "
                            "new.msgtype=9 begin select raise(abort, 'disk full'); end"),
              1);
  }
  void Heal() { ASSERT_EQ(api.DBExecSql("drop trigger no_recall_notice"), 1); }
  // The notices that name the stored row of `which` ("msgid=..." or "id=...").
  std::string Notices(const std::string& which) {
    return One(
        "select count(*) from nq_message where msgtype=9 and content=(select id from "
        "nq_message where " +
        which + ")");
  }
};

TEST_F(RecallResumeTest, ARecallWhoseNoticeFailedGetsItsNoticeFromTheNextCopy) {
  FakeSyncWorld::Group group;
  group.groupid = Group(1);
  world.AddGroup(group);
  world.AddMessage(Line(9001, kFriend, kOwn, "2024-06-01 12:00:00"));
  world.AddMessage(Line(9002, kMember, Group(1), "2024-06-01 12:00:00"));
  // The user's own messages are newer than anything the first download lists.
  sends.SetFirstMsgid(20000);
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  const int own = api.SendMsgIM(kFriend, 0, "soon taken back", "{}");
  auto sent = CallbackRecorder::Get().WaitFor(_REQUEST_HTTP_SENDMSGIM, own, kWait);
  ASSERT_TRUE(sent.has_value());
  ASSERT_EQ(sent->a, 0);

  ASSERT_NO_FATAL_FAILURE(FailRecallNotices());
  // The server takes the user's recall; its notice is not stored here.
  api.RevokeMsg(own);
  auto recalled = CallbackRecorder::Get().WaitFor(_REQUEST_HTTP_REVOKEMSG, own, kWait);
  ASSERT_TRUE(recalled.has_value());
  ASSERT_EQ(recalled->a, 0);
  LogOut();
  // While the user is away the peer and a member recall theirs; the next start's
  // download cannot store their notices either.
  world.AddMessage(Recall(9003, kFriend, kOwn, 9001, Time(60)));
  world.AddMessage(Recall(9004, kMember, Group(1), 9002, Time(60)));
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  const struct {
    const char* name;
    std::string which;
  } rows[] = {
      {"the peer's recall, in the next start's download", "msgid=9001"},
      {"a member's recall, in the group's catch-up", "msgid=9002"},
      {"the user's own recall, answered done", "id=" + std::to_string(own)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(Notices(row.which), "0");
  }
  ASSERT_NO_FATAL_FAILURE(Heal());
  LogOut();

  // The next start's download serves the recalls again.
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(One("select revokeflag from nq_message where " + row.which), "1");
    EXPECT_EQ(Notices(row.which), "1");
  }
}

}  // namespace
