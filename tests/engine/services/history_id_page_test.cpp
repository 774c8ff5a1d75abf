// A server whose id page lists far more ids than it was asked for costs one page of
// history on every road that asks for one page: a new device's first download, of the
// one-to-one messages and of each group, and the paging of a chat. The newest ids the
// page lists are the ones fetched. Through TAPIInterface as the program drives it,
// against the loopback login, user, IM session and history servers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/services/history_roads_env.h"

namespace {

using historyroads::Group;
using historyroads::kFriend;
using historyroads::kMember;
using historyroads::kOwn;
using historyroads::Line;

constexpr int kListed = 10000;

// An id page listing the ids from newest down to oldest.
std::string IdPage(int64_t newest, int64_t oldest) {
  std::string ids;
  for (int64_t id = newest; id >= oldest; --id)
    ids += (ids.empty() ? "" : ",") + std::to_string(id);
  return R"({"code":1,"msg":"OK","result":{"msgids":")" + ids + R"("}})";
}

class HistoryIdPageTest : public historyroads::HistoryRoadsEnv {
 protected:
  // The downloads on path since the count before, and the ids they asked for.
  std::string Downloads(const char* path, size_t before) {
    const auto requests = world.Requests(path);
    size_t ids = 0;
    for (size_t i = before; i < requests.size(); ++i) ids += requests[i].idCount;
    return std::to_string(requests.size() - before) + " asking " + std::to_string(ids);
  }
};

TEST_F(HistoryIdPageTest, AnIdPageOfTenThousandIdsCostsOnePageOfHistory) {
  const int64_t peerFirst = 100001;
  const int64_t groupFirst = 200001;
  FakeSyncWorld::Group group;
  group.groupid = Group(1);
  world.AddGroup(group);
  for (int64_t i = 0; i < kListed; ++i) {
    world.AddMessage(Line(peerFirst + i, kFriend, kOwn, "2024-06-01 12:00:00"));
    world.AddMessage(Line(groupFirst + i, kMember, Group(1), "2024-06-01 12:00:00"));
  }
  const int64_t peerNewest = peerFirst + kListed - 1;
  const int64_t groupNewest = groupFirst + kListed - 1;
  const std::string peerRows =
      " from nq_message where totype=0 and fromuser='" + std::string(kFriend) + "'";
  const std::string groupRows = " from nq_message where touser='" + Group(1) + "'";

  // A new device's first download asks for the newest 30 of each.
  world.ScriptNext(FakeSyncWorld::kUserIdsPath, IdPage(peerNewest, peerFirst));
  world.ScriptNext(FakeSyncWorld::kGroupIdsPath, IdPage(groupNewest, groupFirst));
  ASSERT_NO_FATAL_FAILURE(LogIn("a.db"));
  EXPECT_EQ(Downloads(FakeSyncWorld::kUserMidPath, 0), "1 asking 30");
  EXPECT_EQ(Downloads(FakeSyncWorld::kGroupMidPath, 0), "1 asking 30");
  EXPECT_EQ(One("select count(*)||' '||min(msgid)" + peerRows),
            "30 " + std::to_string(peerNewest - 29));
  EXPECT_EQ(One("select count(*)||' '||min(msgid)" + groupRows),
            "30 " + std::to_string(groupNewest - 29));

  // The user scrolls up each chat: a page of 60 below the oldest shown.
  const struct {
    const char* name;
    std::string peer;
    const char* idsPath;
    const char* midPath;
    int64_t oldestShown;
    int64_t first;
    std::string rows;
  } chats[] = {
      {"a one-to-one chat", kFriend, FakeSyncWorld::kUserIdsPath, FakeSyncWorld::kUserMidPath,
       peerNewest - 29, peerFirst, peerRows},
      {"a group chat", Group(1), FakeSyncWorld::kGroupIdsPath, FakeSyncWorld::kGroupMidPath,
       groupNewest - 29, groupFirst, groupRows},
  };
  for (const auto& chat : chats) {
    SCOPED_TRACE(chat.name);
    const size_t before = world.Count(chat.midPath);
    world.ScriptNext(chat.idsPath, IdPage(chat.oldestShown - 1, chat.first));
    ASSERT_NO_FATAL_FAILURE(Page(chat.peer, chat.oldestShown, 60));
    EXPECT_EQ(Downloads(chat.midPath, before), "1 asking 60");
    EXPECT_EQ(One("select count(*)||' '||min(msgid)" + chat.rows),
              "90 " + std::to_string(chat.oldestShown - 60));
  }
}

}  // namespace
