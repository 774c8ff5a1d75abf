// Rows of outgoing messages on a real account database: what a new row holds, how
// it is marked sent, failed or revoked, and that every send finds its own row while
// other threads insert.
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/TEngineCore.h"
#include "engine/db/StoreTestSupport.h"
#include "services/TSentMessageStore.h"

namespace {

using storetest::Quote;

// The account the fixture signs in as; every row stored here has it as fromuser.
constexpr char kOwn[] = "1001@tesmo.x";

class SendStoreTest : public storetest::FacadeTest {
 protected:
  // Sets the account, profile and device type on the engine singleton before each test; the
  // expected fromver 7 and device 2 come from these calls.
  void SetUp() override {
    storetest::FacadeTest::SetUp();
    TEngineCore* core = TEngineCore::Instance();
    core->SetUserAccount("1001", kOwn);
    core->SetProfile("Me", "http://logo", "", "", 7, 0);
    core->SetDeviceType(2);
  }
  // Returns the first matching row, or an empty vector when the id matches nothing; callers index
  // [0] only where a row must exist.
  std::vector<std::string> Row(int id, const std::string& columns) {
    auto rows = Select("select " + columns + " from nq_message where id=" + std::to_string(id));
    return rows.empty() ? std::vector<std::string>() : rows[0];
  }
};

TEST_F(SendStoreTest, NewRowHoldsEveryColumnWithTextsAsGiven) {
  // A 100000-character text and remark show that neither is truncated on insert.
  const std::string bigText(100000, 'x');
  struct Case {
    const char* what;
    std::string to;
    int msgtype;
    std::string content;
    std::string path;
    std::string remark;
    int fwflag;
    const char* accountid;
    const char* fromgroup;
    const char* totype;
  } cases[] = {
      {"text to a person", "2002@tesmo.x", 0, "it's \xF0\x9F\x98\x80 ok", "", "{\"a\": 'q'}", 0,
       "2002", "", "0"},
      {"file to a group", "3003@group.tesmo.x", 3, "", "/home/me/it's here.txt",
       "{\"filename\": \"it's here.txt\"}", 0, "3003", "3003@group.tesmo.x", "1"},
      {"forwarded copy", "4004@tesmo.x", 2, "http://files/x.png", "", "", 1, "4004", "", "0"},
      {"quote in the target", "5'005@tesmo.x", 0, "'); drop table nq_message; --", "", "", 0, "5",
       "", "0"},
      {"long text", "6006@tesmo.x", 0, bigText, "", bigText, 0, "6006", "", "0"},
  };
  // The sendtime is generated when the row is stored, so only its shape is checked.
  std::regex timePattern(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Returns the new row's local id, which must be positive.
    int id = TSentMessageStore::InsertSentMessage(c.msgtype, c.to, c.content, c.path, c.remark,
                                                  c.fwflag);
    ASSERT_GT(id, 0);
    auto r = Row(id,
                 "msgid,accountid,msgtype,fromuser,fromgroup,fromver,device,touser,totype,content,"
                 "remark,localpath,fileurl,sendflag,sendstate,localsend,seeflag,atflag,sendtime,"
                 "fwflag,revokeflag");
    ASSERT_EQ(r.size(), 21u);
    std::vector<std::string> want = {"0",
                                     c.accountid,
                                     std::to_string(c.msgtype),
                                     kOwn,
                                     c.fromgroup,
                                     "7",
                                     "2",
                                     c.to,
                                     c.totype,
                                     c.content,
                                     c.remark,
                                     c.path,
                                     "",
                                     "1",
                                     "2",
                                     "1",
                                     "1",
                                     "0",
                                     r[18],
                                     std::to_string(c.fwflag),
                                     "0"};
    // The quote and injection cases come back exactly as given, so the text was stored as data.
    EXPECT_EQ(r, want);
    EXPECT_TRUE(std::regex_match(r[18], timePattern)) << r[18];
    // The conversation now points at the new row, with the plain content.
    auto conv = Select("select msgid,msgtype,content,crtime from nq_messagenew where account=" +
                       Quote(c.to));
    // There is exactly one conversation row per target, and its crtime equals the new row's
    // sendtime.
    ASSERT_EQ(conv.size(), 1u);
    EXPECT_EQ(conv[0][0], std::to_string(id));
    EXPECT_EQ(conv[0][1], std::to_string(c.msgtype));
    EXPECT_EQ(conv[0][2], c.content);
    EXPECT_EQ(conv[0][3], r[18]);
  }
  // Five cases give five rows; the case with a drop statement in its content did not remove the
  // table.
  EXPECT_EQ(SelectOne("select count(*) from nq_message"), "5");
}

// A send marks its conversation read up to the new row, the mentions there included:
// the user read them where they wrote. A forward into a group with an unread "@ me"
// leaves no mark behind. Other conversations keep theirs.
TEST_F(SendStoreTest, SendingMarksTheConversationReadUpToTheNewRowMentionsIncluded) {
  const std::string group = "8@group.tesmo.x";
  const std::string old = "2024-01-01 00:00:00";
  // Unread mentions in another person's conversation and in another group; the sends below must
  // leave them unread.
  const int otherPeer = InsertMessage("9009@tesmo.x", kOwn, 0, "other", old);
  const int otherGroup = InsertMessage("2002@tesmo.x", "9@group.tesmo.x", 1, "elsewhere", old, 0, 0,
                                       "9@group.tesmo.x");
  const struct {
    const char* what;
    std::string to;
    int fwflag;
  } rows[] = {
      {"a text to a person", "2002@tesmo.x", 0},
      {"a forward into a group", group, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const bool inGroup = row.to == group;
    // An unread mention in the same conversation the send goes to; in the group case it is
    // addressed to the group.
    const int mention = InsertMessage("2002@tesmo.x", inGroup ? group : kOwn, inGroup ? 1 : 0,
                                      "@me", old, 0, 0, inGroup ? group : "");
    ASSERT_TRUE(Exec("update nq_message set atflag=1 where id in (" + std::to_string(mention) +
                     "," + std::to_string(otherPeer) + "," + std::to_string(otherGroup) + ")"));
    const int id = TSentMessageStore::InsertSentMessage(0, row.to, "hi", "", "", row.fwflag);
    ASSERT_GT(id, 0);
    // seeflag and atflag are concatenated, so "10" means read with the mention cleared.
    EXPECT_EQ(Row(mention, "seeflag||atflag")[0], "10");
  }
  // "01" means still unread with the mention kept: the other conversations were not touched.
  EXPECT_EQ(Row(otherPeer, "seeflag||atflag")[0], "01");
  EXPECT_EQ(Row(otherGroup, "seeflag||atflag")[0], "01");
}

TEST_F(SendStoreTest, MarkSentTable) {
  struct Case {
    const char* what;
    int64_t msgid;
    std::string time;
    std::string content;
    bool unknownRow;
    int result;
  } cases[] = {
      {"text", 77, "2024-02-03 04:05:06", "", false, 1},
      {"file with its URL", 78, "2024-02-03 04:05:07", "http://files/it's.png", false, 1},
      {"quote in the time", 79, "2024-02-03'; update nq_message set sendstate=9; --", "", false, 1},
      {"large server id", 9007199254740993LL, "2024-02-03 04:05:08", "", false, 1},
      {"no msgid", 0, "2024-02-03 04:05:09", "", false, 0},
      {"no time", 80, "", "", false, 0},
      {"blank time", 81, "  ", "", false, 0},
      {"unknown row", 82, "2024-02-03 04:05:10", "", true, 0},
  };
  // Each case starts from a fresh pending row, so earlier cases cannot affect its result.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int id = TSentMessageStore::InsertSentMessage(0, "2002@tesmo.x", "typed", "", "", 0);
    ASSERT_GT(id, 0);
    std::string sendtime = Row(id, "sendtime")[0];
    // The unknown-row case passes an id that is 1000 past the new row, which no row has here.
    EXPECT_EQ(
        TSentMessageStore::MarkSent(c.unknownRow ? id + 1000 : id, c.msgid, c.time, c.content),
        c.result);
    auto r = Row(id, "sendstate,msgid,sendtime,content");
    // On success the row is marked sent with the server's id and time, and its content is replaced
    // only when a non-empty one is given.
    if (c.result == 1) {
      EXPECT_EQ(r[0], "1");
      EXPECT_EQ(r[1], std::to_string(c.msgid));
      EXPECT_EQ(r[2], c.time);
      EXPECT_EQ(r[3], c.content.empty() ? "typed" : c.content);
      // The conversation's latest message takes the server time.
      EXPECT_EQ(SelectOne("select crtime from nq_messagenew where account='2002@tesmo.x'"), c.time);
    } else {
      // On any refusal the row stays pending: state 2, msgid 0, its own time and its typed
      // content.
      EXPECT_EQ(r, (std::vector<std::string>{"2", "0", sendtime, "typed"}));
    }
  }
  // The injection text in the time was stored as text; no row got sendstate 9.
  EXPECT_EQ(SelectOne("select count(*) from nq_message where sendstate=9"), "0");
}

TEST_F(SendStoreTest, FailedAndRevokedMarks) {
  int id = TSentMessageStore::InsertSentMessage(0, "2002@tesmo.x", "x", "", "", 0);
  int other = TSentMessageStore::InsertSentMessage(0, "2002@tesmo.x", "y", "", "", 0);
  // Only the named row is marked failed; the other stays pending at 2.
  EXPECT_EQ(TSentMessageStore::MarkSendFailed(id), 1);
  EXPECT_EQ(Row(id, "sendstate")[0], "0");
  EXPECT_EQ(Row(other, "sendstate")[0], "2");
  EXPECT_EQ(TSentMessageStore::MarkRevoked(other), 1);
  EXPECT_EQ(Row(other, "revokeflag")[0], "1");
  EXPECT_EQ(Row(id, "revokeflag")[0], "0");
  // An id with no row returns 0.
  EXPECT_EQ(TSentMessageStore::MarkRevoked(other + 100), 0);
}

TEST_F(SendStoreTest, EverySendFindsItsOwnRowWhileOthersInsert) {
  // Another thread stores sent rows too (history, the program's own SQL), in batches;
  // a send that looked for the highest id would now and then take one of those.
  std::atomic<bool> done{false};
  std::vector<std::thread> others;
  // Two threads keep inserting batches of three sent rows until done is set.
  for (int t = 0; t < 2; ++t) {
    others.emplace_back([&, t] {
      int n = 0;
      while (!done) {
        std::string batch =
            "insert into nq_message(msgtype,fromuser,touser,content,sendflag) values";
        for (int i = 0; i < 3; ++i)
          batch += std::string(i ? "," : "") + "(0,'1001@tesmo.x','7@tesmo.x','other " +
                   std::to_string(t) + "-" + std::to_string(n++) + "',1)";
        EXPECT_TRUE(Exec(batch));
      }
    });
  }
  // The set catches a send that returned an id it had already returned.
  std::set<int> ids;
  for (int i = 0; i < 50; ++i) {
    std::string content = "mine " + std::to_string(i);
    int id = TSentMessageStore::InsertSentMessage(0, "2002@tesmo.x", content, "", "", 0);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(ids.insert(id).second);
    // The content match shows that the returned id is the row this send inserted and not one from
    // another thread.
    EXPECT_EQ(Row(id, "content")[0], content);
  }
  done = true;
  for (std::thread& t : others) t.join();
  // The other threads did insert, so the sends really ran alongside them.
  EXPECT_GT(atoi(SelectOne("select count(*) from nq_message where content like 'other%'").c_str()),
            0);
}

// An API initialised without an account database: each store call returns 0.
TEST(SendStoreNoDatabaseTest, NothingIsStoredWithoutADatabase) {
  TAPIInterface api;
  api.Init();
  EXPECT_EQ(TSentMessageStore::InsertSentMessage(0, "2@tesmo.x", "x", "", "", 0), 0);
  EXPECT_EQ(TSentMessageStore::MarkSent(1, 5, "2024-01-01 00:00:00", ""), 0);
  EXPECT_EQ(TSentMessageStore::MarkSendFailed(1), 0);
  EXPECT_EQ(TSentMessageStore::MarkRevoked(1), 0);
  api.Release();
}

}  // namespace
