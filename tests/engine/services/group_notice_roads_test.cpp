// A group's membership notices come on two roads: live, and again in the group's
// history at the next start. Each is one row whatever the road: the history copy of a
// notice stored live is not stored again, nor counted unread again, also when the live
// copy came from a server that sent no id.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/net/ServiceTestSupport.h"
#include "engine/services/account_test_env.h"

namespace {

using accounttest::AccountIsolationEnv;
using accounttest::GroupId;
using accounttest::kA;
using accounttest::kWait;
using accounttest::Member;

class GroupNoticeRoadsTest : public AccountIsolationEnv {
 protected:
  void SetUp() override {
    AccountIsolationEnv::SetUp();
    worldA.SetDelay(FakeSyncWorld::kGroupMidPath, 0);
    worldA.SetDelay(FakeSyncWorld::kUserMidPath, 0);
  }

  // A notice of the group as the group server words it, naming the own account among
  // those it is about.
  static std::string Notice(const std::string& kind, const std::string& group, int membercount) {
    Json::Value n;
    n["notify"] = kind;
    n["groupid"] = group;
    n["groupname"] = "Group";
    n["userid"] = Member(1);
    n["nick"] = "Owner";
    n["members"][0]["id"] = kA;
    n["members"][0]["nick"] = "Me";
    n["count"] = 1;
    n["recvusers"] = kA;
    n["membercount"] = membercount;
    return Json::FastWriter().write(n);
  }
  // Pushed as the IM server pushes a group notice; id "" for a server that sends none.
  void PushNotice(const std::string& group, const std::string& id, const std::string& content,
                  const std::string& time) {
    im.Server().Push(FakeIMServer::ChatPacket(Member(1), group, "groupnotify",
                                              {{"id", id},
                                               {"fromgroup", group},
                                               {"content", content},
                                               {"curtime", time},
                                               {"fromdev", "1"},
                                               {"fromversion", "1"}}));
  }
  void KeepInHistory(const std::string& group, int64_t id, const std::string& from,
                     const std::string& type, const std::string& content, const std::string& time) {
    FakeSyncWorld::Message m;
    m.id = id;
    m.fromuser = from;
    m.fromgroup = group;
    m.touser = group;
    m.msgtype = type;
    m.content = content;
    m.curtime = time;
    worldA.AddMessage(m);
  }
  std::string GroupState(const std::string& group) {
    return One("select groupstate from nq_group where groupid='" + group + "'");
  }
  // The group's notices as "msgid kind", oldest first; only the unread ones when asked.
  std::vector<std::string> Notices(const std::string& group, bool unreadOnly = false) {
    std::vector<std::string> out;
    for (const auto& row : storetest::Select(
             api, "select msgid,content from nq_message where msgtype=6 and touser='" + group +
                      "'" + (unreadOnly ? " and seeflag=0" : "") + " order by id")) {
      Json::Value content;
      Json::Reader().parse(row[1], content);
      out.push_back(row[0] + " " + content["notify"].asString());
    }
    return out;
  }
  static std::vector<std::string> Kinds(const std::vector<std::string>& notices) {
    std::vector<std::string> kinds;
    for (const std::string& n : notices) kinds.push_back(n.substr(n.find(' ') + 1));
    return kinds;
  }
};

TEST_F(GroupNoticeRoadsTest, ARemovalAndAReAddingToldLiveAreStoredOnceAfterARestart) {
  const struct {
    const char* name;
    int group;
    bool ids;  // the live copies carry the server's ids
  } rows[] = {
      {"told with the server's ids", 1, true},
      {"told by a server that sends no id", 2, false},
  };
  ASSERT_EQ(api.SetDatabase(File("a.db").c_str()), 2);
  ASSERT_NO_FATAL_FAILURE(LogIn(profileA));
  ASSERT_TRUE(WaitForPassEnd(0));

  const std::string removedAt = "2024-06-02 09:00:00";
  const std::string addedAt = "2024-06-02 09:05:00";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string group = GroupId(row.group);
    const int64_t base = 900000 + row.group * 10;
    const std::string removed = Notice("removeuser", group, 7);
    const std::string added = Notice("addeduser", group, 8);
    PushNotice(group, row.ids ? std::to_string(base + 1) : "", removed, removedAt);
    ASSERT_TRUE(WaitUntil([&] { return GroupState(group) == "1"; }, kWait));
    PushNotice(group, row.ids ? std::to_string(base + 2) : "", added, addedAt);
    ASSERT_TRUE(WaitUntil([&] { return GroupState(group) == "0"; }, kWait));
    // The group's history holds both, under the ids the server gave them, and a text
    // written while the user was away.
    KeepInHistory(group, base + 1, Member(1), "groupnotify", removed, removedAt);
    KeepInHistory(group, base + 2, Member(1), "groupnotify", added, addedAt);
    KeepInHistory(group, base + 3, Member(2), "msg", "while you were away", "2024-06-02 09:10:00");
  }
  ASSERT_TRUE(WaitUntil([&] { return Notices(GroupId(1)).size() == 2; }, kWait));
  std::vector<std::vector<std::string>> unread;
  for (const auto& row : rows) unread.push_back(Notices(GroupId(row.group), true));

  // The program quits and starts again; the next start reads the groups' history.
  api.Release();
  const size_t reports = CallbackRecorder::Get().Reports().size();
  StartEngine();
  ASSERT_GT(api.SetDatabase(File("a.db").c_str()), 0);
  ASSERT_NO_FATAL_FAILURE(LogIn(profileA));
  ASSERT_TRUE(WaitForPassEnd(reports));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& row = rows[i];
    SCOPED_TRACE(row.name);
    const std::string group = GroupId(row.group);
    const int64_t base = 900000 + row.group * 10;
    ASSERT_TRUE(WaitUntil(
        [&] {
          return One("select count(*) from nq_message where msgid=" + std::to_string(base + 3) +
                     " and touser='" + group + "'") == "1";
        },
        kWait));
    // The own account's view of each, once: removed, then added.
    EXPECT_EQ(Notices(group), (std::vector<std::string>{std::to_string(base + 1) + " remove",
                                                        std::to_string(base + 2) + " add"}));
    // What was unread before is unread once; the restart made no notice unread.
    const std::vector<std::string> now = Kinds(Notices(group, true));
    for (const std::string& kind : Kinds(unread[i]))
      EXPECT_EQ(std::count(now.begin(), now.end(), kind), 1) << kind;
    EXPECT_LE(now.size(), 2u);
    EXPECT_EQ(GroupState(group), "0");
  }
}

}  // namespace
