// A conversation of the own account with itself (a server's copy of a note to self, a
// row of an older store) is the account's rows to itself alone: marking it read,
// clearing its mentions, sending into it or deleting from it touches no friend's row.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/TEngineCore.h"
#include "engine/db/StoreTestSupport.h"
#include "services/TMessageStore.h"
#include "services/TSentMessageStore.h"

namespace {

constexpr char kMe[] = "1@tesmo.x";
constexpr char kAnn[] = "2@tesmo.x";
constexpr char kBob[] = "3@tesmo.x";

class OwnConversationTest : public storetest::FacadeTest {
 public:
  // The table's steps reach the fixture through a reference.
  using storetest::FacadeTest::api;
  using storetest::FacadeTest::SelectOne;

 protected:
  void SetUp() override {
    storetest::FacadeTest::SetUp();
    TEngineCore::Instance()->SetUserAccount("1", kMe);
  }

 public:
  // Two friends' conversations, unread with mentions, and two notes to self; each
  // conversation's list row names its newest row.
  void Seed() {
    const std::string t = "2024-05-01 10:00:0";
    Row(kAnn, kMe, 101, t + "1", 1);
    Row(kMe, kAnn, 102, t + "2", 0);
    const int ann = Row(kAnn, kMe, 103, t + "5", 1);
    Row(kBob, kMe, 104, t + "1", 1);
    // A friend's row with a time ahead of every other (a clock that ran fast).
    const int bob = Row(kBob, kMe, 105, "2999-01-01 00:00:00", 0);
    notes[0] = Row(kMe, kMe, 106, t + "3", 0);
    notes[1] = Row(kMe, kMe, 107, t + "4", 0);
    ASSERT_EQ(TMessageStore::UpsertConversation(kAnn, ann, 0, "103", t + "5"), 1);
    ASSERT_EQ(TMessageStore::UpsertConversation(kBob, bob, 0, "105", "2999-01-01 00:00:00"), 1);
    ASSERT_EQ(TMessageStore::UpsertConversation(kMe, notes[1], 0, "107", t + "4"), 1);
  }
  int Row(const std::string& from, const std::string& to, int msgid, const std::string& time,
          int atflag) {
    const int id = InsertMessage(from, to, 0, std::to_string(msgid), time, 0, msgid);
    EXPECT_TRUE(Exec("update nq_message set seeflag=0,atflag=" + std::to_string(atflag) +
                     ",sendflag=" + (from == kMe ? "1" : "0") + " where id=" + std::to_string(id)));
    return id;
  }
  // Everything of the friends' conversations.
  storetest::Rows Friends() {
    const std::string me = storetest::Quote(kMe);
    auto rows = Select(
        "select id,msgid,seeflag,atflag,deleted,sendtime from nq_message where not "
        "(fromuser=" +
        me + " and touser=" + me + ") order by id");
    auto list = Select("select account,msgid,content,crtime from nq_messagenew where account<>" +
                       me + " order by account");
    rows.insert(rows.end(), list.begin(), list.end());
    return rows;
  }
  std::string ListRow() {
    return SelectOne("select msgid from nq_messagenew where account=" + storetest::Quote(kMe));
  }

  int notes[2] = {0, 0};
};

TEST_F(OwnConversationTest, ItsStatementsTouchNoFriendsRow) {
  const struct {
    const char* name;
    std::function<void(OwnConversationTest&)> act;
    std::function<void(OwnConversationTest&)> check;  // of the note's own rows
  } rows[] = {
      {"marked read up to its newest note",
       [](OwnConversationTest& t) { TMessageStore::MarkConversationSeen(kMe, t.notes[1]); },
       [](OwnConversationTest& t) {
         EXPECT_EQ(t.SelectOne("select group_concat(seeflag,'') from nq_message where msgid in "
                               "(106,107)"),
                   "11");
       }},
      {"marked read whole",
       [](OwnConversationTest&) { TMessageStore::MarkConversationSeen(kMe, 0); }, nullptr},
      {"a note sent here",
       [](OwnConversationTest&) {
         EXPECT_GT(TSentMessageStore::InsertSentMessage(0, kMe, "note", "", "", 0), 0);
       },
       nullptr},
      {"a note written on another device",
       [](OwnConversationTest&) {
         EXPECT_GT(TMessageStore::InsertReceivedMessage(108, kMe, "", 1, 1, kMe, 0, "note", "",
                                                        "2024-05-01 10:00:06"),
                   0);
       },
       nullptr},
      {"its mentions cleared", [](OwnConversationTest& t) { t.api->ClearAtFlag(kMe); },
       [](OwnConversationTest& t) {
         EXPECT_EQ(t.api->SearchAtMsg(kMe, 1), 0);
         EXPECT_EQ(t.api->SearchAtMsg(kAnn, 1), 1);
       }},
      {"its newest note deleted",
       [](OwnConversationTest& t) { EXPECT_EQ(t.api->DeleteMessage(t.notes[1]), 1); },
       [](OwnConversationTest& t) { EXPECT_EQ(t.ListRow(), std::to_string(t.notes[0])); }},
      {"every note deleted",
       [](OwnConversationTest& t) {
         EXPECT_EQ(t.api->DeleteMessage(t.notes[1]), 1);
         EXPECT_EQ(t.api->DeleteMessage(t.notes[0]), 1);
       },
       [](OwnConversationTest& t) { EXPECT_EQ(t.ListRow(), ""); }},
      {"a failed note sent again",
       [](OwnConversationTest&) {
         const int id = TSentMessageStore::InsertSentMessage(0, kMe, "again", "", "", 0);
         ASSERT_GT(id, 0);
         ASSERT_EQ(TSentMessageStore::MarkSendFailed(id), 1);
         ASSERT_EQ(TSentMessageStore::PlaceResent(id), 1);
       },
       [](OwnConversationTest& t) {
         // After the notes, not after a friend's row of another conversation.
         EXPECT_LT(t.SelectOne("select sendtime from nq_message where content='again'"),
                   "2999-01-01 00:00:00");
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(Exec("delete from nq_message"));
    ASSERT_TRUE(Exec("delete from nq_messagenew"));
    ASSERT_NO_FATAL_FAILURE(Seed());
    const storetest::Rows before = Friends();
    row.act(*this);
    EXPECT_EQ(Friends(), before);
    if (row.check) row.check(*this);
  }
}

}  // namespace
