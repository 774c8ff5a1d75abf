// The read marks a stored page of history, or a pushed message, leaves: the own
// account's newest message of a conversation reads that conversation up to it in the
// server's order, mentions included, whether it was stored before the rows it reads or
// after them.
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

#include "core/TEngineCore.h"
#include "engine/db/StoreTestSupport.h"
#include "services/THistorySync.h"
#include "services/TMessageStore.h"
#include "services/TSentMessageStore.h"

namespace {

constexpr char kOwn[] = "1001@a.test";
constexpr char kPeer[] = "2002@a.test";
constexpr char kOther[] = "2003@a.test";
constexpr char kGroup[] = "77@group.a.test";
constexpr char kChild[] = "78@group.a.test";  // a child group whose lines the parent shows

// How a row comes into the store: in a page of the history download, as a push, or,
// for the own message, sent from this device (and then taken by the server).
enum class Road { kPage, kPush, kSentHere };

class HistoryBatchTest : public storetest::FacadeTest {
 protected:
  void SetUp() override {
    storetest::FacadeTest::SetUp();
    TEngineCore::Instance()->SetUserAccount("1001", kOwn);
  }

  // A page as the server sends it, read as a later pass reads it (everything unread
  // that is newer than the newest id this device had, here none) and stored.
  void Store(const std::vector<Json::Value>& items) {
    Json::Value root;
    root["code"] = 1;
    root["result"]["maxid"] = 0;
    root["result"]["count"] = static_cast<int>(items.size());
    root["result"]["finish"] = 1;
    root["result"]["array"] = Json::Value(Json::arrayValue);
    for (const Json::Value& m : items) root["result"]["array"].append(m);
    THistoryPage page;
    THistoryReadLine line;
    line.afterId = 0;
    ASSERT_EQ(THistorySync::ReadHistory(Json::FastWriter().write(root), 0, &page, line), 1);
    ASSERT_GE(THistorySync::StoreHistoryBatch(page.records, page.conversations, page.refusalsAt),
              0);
  }
  // One line (see Line) stored by road.
  void StoreBy(Road road, const std::string& code, bool group);
};

// One line of a page: "o11" the own account's message 11, "p10" the peer's (in a group
// a member's), "c12" a member's relayed from the child group, "q13" another person's
// to the account; a trailing "@" mentions the account.
Json::Value Line(const std::string& code, bool group) {
  const char who = code[0];
  const bool mention = code.back() == '@';
  const std::string id = code.substr(1, code.size() - 1 - (mention ? 1 : 0));
  Json::Value m;
  m["id"] = static_cast<Json::Int64>(std::stoll(id));
  m["fromuser"] = who == 'o' ? kOwn : who == 'q' ? kOther : kPeer;
  m["touser"] = group ? kGroup : who == 'o' ? kPeer : kOwn;
  if (group) m["fromgroup"] = who == 'c' ? kChild : kGroup;
  m["msgtype"] = "msg";
  m["content"] = "line " + id;
  m["curtime"] = "2024-06-01 12:00:" + id;
  if (mention) m["remark"] = R"({"atUsers":[{"id":")" + std::string(kOwn) + R"(","name":"Me"}]})";
  return m;
}

void HistoryBatchTest::StoreBy(Road road, const std::string& code, bool group) {
  const Json::Value m = Line(code, group);
  if (road == Road::kPage) {
    ASSERT_NO_FATAL_FAILURE(Store({m}));
  } else if (road == Road::kPush) {
    ASSERT_GT(TMessageStore::InsertReceivedMessage(
                  m["id"].asInt64(), m["fromuser"].asString(), m["fromgroup"].asString(), 1, 1,
                  m["touser"].asString(), 0, m["content"].asString(), m["remark"].asString(),
                  m["curtime"].asString()),
              0);
  } else {
    const int id = TSentMessageStore::InsertSentMessage(0, m["touser"].asString(),
                                                        m["content"].asString(), "", "", 0);
    ASSERT_GT(id, 0);
    ASSERT_EQ(TSentMessageStore::MarkSent(id, m["id"].asInt64(), m["curtime"].asString(), ""), 1);
  }
}

TEST_F(HistoryBatchTest, ThePagesOwnNewestMessageReadsItsConversationUpToItself) {
  const struct {
    const char* name;
    bool group;
    std::vector<std::string> before;  // stored by an earlier page
    std::vector<std::string> page;
    const char* marks;  // atflag and seeflag of each line of the page, by server id
  } rows[] = {
      {"person", false, {}, {"p10@", "o11", "p12@", "q13@"}, "01 01 10 10"},
      {"group, a child group's line", true, {}, {"p10@", "c11@", "o12", "p13@"}, "01 01 01 10"},
      {"person, own 11 stored before", false, {"o11"}, {"p10@", "o11", "p12@"}, "01 01 10"},
      {"group, own 11 stored before", true, {"o11"}, {"p10@", "o11", "p12@"}, "01 01 10"},
      {"person, own 13 stored before",
       false,
       {"o13"},
       {"p10@", "o11", "p12@", "o13", "p14@"},
       "01 01 01 01 10"},
      {"group, own 13 stored before",
       true,
       {"o13"},
       {"p10@", "o11", "p12@", "o13", "p14@"},
       "01 01 01 01 10"},
      {"person, own lines newest first",
       false,
       {},
       {"o13", "p12@", "o11", "p10@", "p14@"},
       "01 01 01 01 10"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(Exec("delete from nq_message"));
    ASSERT_TRUE(Exec("delete from nq_messagenew"));
    std::vector<Json::Value> before;
    for (const std::string& code : row.before) before.push_back(Line(code, row.group));
    if (!before.empty()) {
      ASSERT_NO_FATAL_FAILURE(Store(before));
    }
    std::vector<Json::Value> page;
    std::string ids;
    for (const std::string& code : row.page) {
      page.push_back(Line(code, row.group));
      ids += (ids.empty() ? "" : ",") + page.back()["id"].asString();
    }
    ASSERT_NO_FATAL_FAILURE(Store(page));
    EXPECT_EQ(SelectOne("select group_concat(marks,' ') from (select atflag||seeflag as marks "
                        "from nq_message where msgid in (" +
                        ids + ") order by msgid)"),
              row.marks);
  }
}

// A message M of someone else's and the own message O, newer or older than M in the
// server's order, stored in either order, each by any road: M is read, its mention
// gone, exactly when O is newer, whichever of the two was stored first.
TEST_F(HistoryBatchTest, AMessageIsReadWhenTheOwnMessageIsNewerWhicheverWasStoredFirst) {
  const Road roads[] = {Road::kPage, Road::kPush, Road::kSentHere};
  const char* const names[] = {"a page", "a push", "sent here"};
  for (const bool group : {false, true}) {
    for (const bool mention : {false, true}) {
      for (const bool ownNewer : {false, true}) {
        for (const bool ownFirst : {false, true}) {
          for (const Road mRoad : {Road::kPage, Road::kPush}) {
            for (const Road oRoad : roads) {
              // Sent here after M was stored, the own message is numbered after it.
              if (oRoad == Road::kSentHere && !ownFirst && !ownNewer) continue;
              SCOPED_TRACE(std::string(group ? "group" : "one to one") +
                           (mention ? ", a mention" : ", a text") +
                           (ownNewer ? ", own newer" : ", own older") +
                           (ownFirst ? ", stored before M" : ", stored after M") + ", M by " +
                           names[static_cast<int>(mRoad)] + ", own by " +
                           names[static_cast<int>(oRoad)]);
              ASSERT_TRUE(Exec("delete from nq_message"));
              ASSERT_TRUE(Exec("delete from nq_messagenew"));
              const std::string m = mention ? "p12@" : "p12";
              const std::string o = ownNewer ? "o13" : "o11";
              for (const bool own : {ownFirst, !ownFirst}) {
                ASSERT_NO_FATAL_FAILURE(StoreBy(own ? oRoad : mRoad, own ? o : m, group));
              }
              EXPECT_EQ(SelectOne("select atflag||seeflag from nq_message where msgid=12"),
                        ownNewer  ? "01"
                        : mention ? "10"
                                  : "00");
            }
          }
        }
      }
    }
  }
}

// A message sent here is stored at this device's clock; the server may place it later
// (a clock behind the server's). A message stored meanwhile that the server put before
// the own one is read once the own message has its place.
TEST_F(HistoryBatchTest, AMessageSentHereReadsWhatTheServerPutBeforeIt) {
  for (const bool group : {false, true}) {
    SCOPED_TRACE(group ? "group" : "one to one");
    ASSERT_TRUE(Exec("delete from nq_message"));
    const Json::Value o = Line("o13", group);
    const int id =
        TSentMessageStore::InsertSentMessage(0, o["touser"].asString(), "mine", "", "", 0);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(Exec("update nq_message set sendtime='2024-06-01 12:00:05' where id=" +
                     std::to_string(id)));
    ASSERT_NO_FATAL_FAILURE(StoreBy(Road::kPush, "p12@", group));
    const std::string marks = "select atflag||seeflag from nq_message where msgid=12";
    EXPECT_EQ(SelectOne(marks), "10");
    ASSERT_EQ(TSentMessageStore::MarkSent(id, 13, o["curtime"].asString(), ""), 1);
    EXPECT_EQ(SelectOne(marks), "01");
  }
}

// A batch works with a wider page cache and gives the memory back: the size is what it
// was afterwards, and one the program chose larger, or in pages, is left alone.
TEST_F(HistoryBatchTest, ABatchGivesItsPageCacheBack) {
  const std::string own = SelectOne("select cache_size from pragma_cache_size");
  const char* const sizes[] = {"", "-1000", "-40000", "500"};  // "": SQLite's own
  int id = 10;
  for (const char* size : sizes) {
    SCOPED_TRACE(size);
    if (*size) {
      ASSERT_TRUE(Exec(std::string("PRAGMA cache_size=") + size));
    }
    ASSERT_NO_FATAL_FAILURE(Store({Line("p" + std::to_string(id++), false)}));
    EXPECT_EQ(SelectOne("select cache_size from pragma_cache_size"), *size ? size : own);
  }
  EXPECT_EQ(SelectOne("select count(*) from nq_message"), "4");
}

}  // namespace
