// The read rule is written twice: as SQL, where a message the user wrote marks the rows
// stored before it (TMessageStore::MarkConversationSeen), and in C++, where a row stored
// after such a message is stored read (TReadRule, on the download and the live road).
// Both run here over the same rows and must give the same answer for every pair.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/TAutoLock.h"
#include "core/TEngineCore.h"
#include "db/TDBManager.h"
#include "db/TDatabaseLock.h"
#include "engine/db/StoreTestSupport.h"
#include "services/TConversationRows.h"
#include "services/TMessageOrder.h"
#include "services/TMessageStore.h"
#include "services/TReadRule.h"
#include "services/TSentMessageStore.h"
#include "services/TServiceDatabase.h"

namespace {

constexpr char kOwn[] = "1@tesmo.x";
constexpr char kPeer[] = "2@tesmo.x";
constexpr char kOther[] = "3@tesmo.x";
constexpr char kMember[] = "4@tesmo.x";
constexpr char kGroup[] = "8@group.tesmo.x";
constexpr char kChild[] = "9@group.tesmo.x";  // a child group whose lines the parent shows

struct Stored {
  const char* name;
  THistoryRecord r;
  int sendstate;
  int id = 0;
};

Stored Line(const char* name, const std::string& from, const std::string& to, long long msgid,
            const std::string& second, int sendstate = kSendStateSent,
            const std::string& fromgroup = "") {
  Stored s{name, THistoryRecord(), sendstate};
  THistoryRecord& r = s.r;
  r.msgid = msgid;
  r.fromuser = from;
  r.touser = to;
  r.totype = to.find("group.") != std::string::npos ? 1 : 0;
  r.fromgroup = r.totype ? (fromgroup.empty() ? to : fromgroup) : std::string();
  r.sendflag = from == kOwn ? 1 : 0;
  // Sent from this device: the rows still without the server's id.
  r.localsend = r.sendflag && msgid == 0 ? 1 : 0;
  r.sendtime = "2024-05-01 10:00:0" + second;
  return s;
}

class ReadRuleTest : public storetest::FacadeTest {
 protected:
  void SetUp() override {
    storetest::FacadeTest::SetUp();
    TEngineCore::Instance()->SetUserAccount("1", kOwn);
    // Rows of one second side by side, with and without the server's id, stored out of
    // the server's order.
    rows = {
        Line("a member's 20", kMember, kGroup, 20, "1"),
        Line("own 21", kOwn, kGroup, 21, "1"),
        Line("a child group's line 22", kMember, kGroup, 22, "1", kSendStateSent, kChild),
        Line("a group notice without an id", kMember, kGroup, kLocalNoticeId, "1"),
        Line("own, sending", kOwn, kGroup, 0, "1", kSendStateSending),
        Line("own, failed", kOwn, kGroup, 0, "0", kSendStateFailed),
        Line("a member's 19", kMember, kGroup, 19, "1"),
        Line("own through the child group 26", kOwn, kGroup, 26, "2", kSendStateSent, kChild),
        Line("a member's 30", kMember, kGroup, 30, "2"),
        Line("the peer's 40", kPeer, kOwn, 40, "1"),
        Line("own 41", kOwn, kPeer, 41, "1"),
        Line("a notice kept here", kOwn, kPeer, kLocalNoticeId, "1"),
        Line("own to the peer, sending", kOwn, kPeer, 0, "1", kSendStateSending),
        Line("the peer's 39", kPeer, kOwn, 39, "1"),
        Line("the peer's 42", kPeer, kOwn, 42, "2"),
        Line("another's 45", kOther, kOwn, 45, "1"),
        Line("a note to self 50", kOwn, kOwn, 50, "1"),
        Line("a note to self, failed", kOwn, kOwn, 0, "2", kSendStateFailed),
    };
    for (Stored& s : rows) {
      const THistoryRecord& r = s.r;
      ASSERT_TRUE(
          Exec("insert into nq_message(msgid,fromuser,fromgroup,touser,totype,sendflag,localsend,"
               "sendstate,sendtime,seeflag) values(" +
               std::to_string(r.msgid) + "," + storetest::Quote(r.fromuser) + "," +
               storetest::Quote(r.fromgroup) + "," + storetest::Quote(r.touser) + "," +
               std::to_string(r.totype) + "," + std::to_string(r.sendflag) + "," +
               std::to_string(r.localsend) + "," + std::to_string(s.sendstate) + "," +
               storetest::Quote(r.sendtime) + ",0)"));
      s.id = std::stoi(SelectOne("select max(id) from nq_message"));
    }
  }
  static TMessageOrder Place(const Stored& s) {
    return TMessageOrder(s.r.sendtime, s.r.msgid, s.id);
  }
  std::set<std::string> Names(const std::string& where) {
    std::set<std::string> names;
    for (const auto& row : Select("select id from nq_message where " + where))
      for (const Stored& s : rows)
        if (std::to_string(s.id) == row[0]) names.insert(s.name);
    return names;
  }

  const std::vector<std::string> conversations = {kGroup, kPeer, kOwn, kOther};
  std::vector<Stored> rows;
};

// Read up to any row of a conversation: the statement's rows are the C++ order's.
TEST_F(ReadRuleTest, TheStatementMarksWhatTheOrderPutsBefore) {
  for (const std::string& conversation : conversations) {
    for (const Stored& at : rows) {
      if (!TConversationRows::Holds(conversation, at.r, kOwn)) continue;
      SCOPED_TRACE(conversation + ", up to " + at.name);
      std::set<std::string> before;
      for (const Stored& s : rows) {
        if (TConversationRows::Holds(conversation, s.r, kOwn) && Place(s) <= Place(at))
          before.insert(s.name);
      }
      EXPECT_EQ(Names(TConversationRows::Sql(conversation, kOwn) + " and " + Place(at).UpToSql()),
                before);
      ASSERT_TRUE(Exec("update nq_message set seeflag=0"));
      TMessageStore::MarkConversationSeen(conversation, at.id);
      EXPECT_EQ(Names("seeflag=1"), before);
    }
  }
}

// The rows the user wrote read the conversation: a row stored afterwards is read by the
// C++ rule exactly when the statement run for the newest of them marks it.
TEST_F(ReadRuleTest, ARowStoredAfterIsReadAsTheNewestOwnMessageMarksIt) {
  for (const std::string& conversation : conversations) {
    SCOPED_TRACE(conversation);
    const Stored* newest = nullptr;
    for (const Stored& s : rows) {
      if (TConversationRows::Holds(conversation, s.r, kOwn) && TReadRule::Reads(s.r, kOwn) &&
          (!newest || Place(*newest) < Place(s)))
        newest = &s;
    }
    std::set<std::string> read;
    {
      TAutoLock lock(DatabaseMutex());
      TDBManager* db = ServiceDatabase();
      ASSERT_NE(db, nullptr);
      TReadRule rule(*db, kOwn);
      for (const Stored& s : rows) {
        if (TConversationRows::Holds(conversation, s.r, kOwn) && rule.IsRead(s.r, Place(s)))
          read.insert(s.name);
      }
    }
    ASSERT_TRUE(Exec("update nq_message set seeflag=0"));
    if (newest) TMessageStore::MarkConversationSeen(conversation, newest->id);
    EXPECT_EQ(Names("seeflag=1"), read);
    EXPECT_EQ(read.empty(), conversation == kOther);
  }
  // The own rows a server never numbered and this device did not send read nothing.
  for (const Stored& s : rows) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(TReadRule::Reads(s.r, kOwn), s.r.fromuser == kOwn && s.r.msgid != kLocalNoticeId);
  }
}

// The newest own message is one indexed look-up: a group's through the index of the
// rows the account sent to groups, which a file of an earlier version gains when it is
// opened, a peer's along the rows sent to him.
TEST_F(ReadRuleTest, TheNewestOwnMessageIsOneIndexedLookUp) {
  ASSERT_TRUE(Exec("drop index msg_owngroup"));
  ASSERT_EQ(SelectOne("select count(*) from sqlite_master where name='msg_owngroup'"), "0");
  ASSERT_EQ(api->SetDatabase(dir.File("other.db").c_str()), 2);
  ASSERT_EQ(api->SetDatabase(dbPath.c_str()), 2);
  const struct {
    const char* sql;
    const char* index;
  } lookups[] = {
      {TReadRule::kGroupReadersSql, "USING INDEX msg_owngroup (touser=?)"},
      {TReadRule::kPeerReadersSql, "USING INDEX msg_touser (touser=? AND totype=? AND deleted=?)"},
  };
  storetest::RawDb raw(dbPath);
  for (const auto& lookup : lookups) {
    SCOPED_TRACE(lookup.sql);
    std::string plan;
    for (const auto& row : raw.Query(std::string("explain query plan ") + lookup.sql))
      plan += row.back() + "\n";
    EXPECT_NE(plan.find(lookup.index), std::string::npos) << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
  }
}

}  // namespace
