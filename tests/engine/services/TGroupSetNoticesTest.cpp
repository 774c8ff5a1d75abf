// A group's "set" notices that a later start's history brings, applied to the group row
// on a real account database: each field takes the value of the newest stored notice
// that carries it, and a newer notice told live meanwhile is not undone by an older
// one from history.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/db/StoreTestSupport.h"
#include "services/TGroupSetNotices.h"
#include "services/TMessageType.h"

namespace {

using storetest::Quote;

constexpr char kGroup[] = "31@group.im.test";

class GroupSetNoticesTest : public storetest::FacadeTest {
 protected:
  void Notice(long long msgid, const std::string& fields) {
    ASSERT_TRUE(
        InsertMessage("2002@im.test", kGroup, 1,
                      R"({"notify":"set","groupid":")" + std::string(kGroup) + "\"," + fields + "}",
                      "2024-06-01 12:00:00", kGroupNotifyType, msgid, kGroup) > 0);
  }
  std::string Group() {
    return SelectOne(
        "select groupname||'|'||grouplogo||'|'||groupinfo||'|'||type from nq_group "
        "where groupid=" +
        Quote(kGroup));
  }
};

TEST_F(GroupSetNoticesTest, ANewerNoticeToldLiveIsNotUndoneByAnOlderOneFromHistory) {
  // Told live and applied when it came: the newest name and introduction.
  ASSERT_TRUE(Exec("insert into nq_group(groupid,groupname,grouplogo,groupinfo,type) values(" +
                   Quote(kGroup) + ",'Live','live.png','Live intro',0)"));
  ASSERT_NO_FATAL_FAILURE(Notice(9000, R"("groupname":"Live","info":"Live intro")"));
  // Stored, not brought now: a newer picture, applied when it came.
  ASSERT_NO_FATAL_FAILURE(Notice(9500, R"("logo":"newer.png")"));
  // Brought by the history of the next start: older notices.
  ASSERT_NO_FATAL_FAILURE(Notice(8000, R"("groupname":"Old","info":"Old intro","type":1)"));
  ASSERT_NO_FATAL_FAILURE(Notice(8500, R"("logo":"")"));

  TGroupSetNotices::ApplyNewest(kGroup, {8000, 8500});
  // The name, introduction and picture stay as the newer notices left them; the type is
  // the older notice's, which no newer one changed.
  EXPECT_EQ(Group(), "Live|live.png|Live intro|1");

  // Brought, and the newest to carry its field: the picture is set.
  TGroupSetNotices::ApplyNewest(kGroup, {9500});
  EXPECT_EQ(Group(), "Live|newer.png|Live intro|1");
}

}  // namespace
