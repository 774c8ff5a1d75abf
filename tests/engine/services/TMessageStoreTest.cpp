// The message store on a real account database: conversation rows, seen and
// revoke marks, deleting messages, loading one, the once-per-id filter and the texts
// refused live.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/TEngineCore.h"
#include "db/TSaveInfoType.h"
#include "engine/db/StoreTestSupport.h"
#include "services/TMessageIds.h"
#include "services/TMessageStore.h"
#include "services/TRefusedTexts.h"

using storetest::FacadeTest;

using MessageStoreTest = FacadeTest;

TEST_F(MessageStoreTest, UpsertConversationTable) {
  const std::string t0 = "2024-05-01 10:00:00";
  // Row state before the call (none when msgid is 0), the call, and the row after.
  struct Row {
    const char* what;
    int rowMsgid;
    std::string rowTime;
    int rowDeleted;
    int id;
    std::string time;
    int wantMsgid;
    std::string wantTime;  // "now" for the local time
  } rows[] = {
      {"new conversation", 0, "", 0, 5, t0, 5, t0},
      {"older message", 5, t0, 0, 6, "2024-05-01 09:59:59", 5, t0},
      {"newer message", 5, t0, 0, 6, "2024-05-01 10:00:01", 6, "2024-05-01 10:00:01"},
      {"same second, later insert", 5, t0, 0, 6, t0, 6, t0},
      {"same second, earlier insert", 5, t0, 0, 4, t0, 5, t0},
      {"same second, same message", 5, t0, 0, 5, t0, 5, t0},
      {"newer time wins over id", 5, t0, 0, 3, "2024-05-01 10:00:01", 3, "2024-05-01 10:00:01"},
      {"no time: now, always", 5, "2999-01-01 00:00:00", 0, 2, "", 2, "now"},
      {"removed conversation comes back", 5, t0, 1, 6, "2024-05-02 00:00:00", 6,
       "2024-05-02 00:00:00"},
  };
  std::regex nowPattern(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
  int n = 0;
  for (const Row& r : rows) {
    std::string account = std::to_string(1000 + n++) + "@tesmo.x";
    if (r.rowMsgid) {
      ASSERT_TRUE(
          Exec("insert into nq_messagenew(account,msgid,msgtype,content,crtime,deleted) "
               "values('" +
               account + "'," + std::to_string(r.rowMsgid) + ",0,'old','" + r.rowTime + "'," +
               std::to_string(r.rowDeleted) + ")"));
    }
    EXPECT_EQ(TMessageStore::UpsertConversation(account, r.id, 2, "it's new", r.time), 1) << r.what;
    auto got = Select(
        "select msgid,crtime,content,deleted,accountid,msgtype from nq_messagenew "
        "where account='" +
        account + "'");
    ASSERT_EQ(got.size(), 1u) << r.what;
    EXPECT_EQ(got[0][0], std::to_string(r.wantMsgid)) << r.what;
    if (r.wantTime == "now") {
      EXPECT_TRUE(std::regex_match(got[0][1], nowPattern)) << got[0][1];
      EXPECT_NE(got[0][1], "2999-01-01 00:00:00");
    } else {
      EXPECT_EQ(got[0][1], r.wantTime) << r.what;
    }
    bool replaced = r.wantMsgid == r.id && (r.rowMsgid == 0 || r.rowMsgid != r.id);
    EXPECT_EQ(got[0][2], replaced ? "it's new" : "old") << r.what;
    if (replaced) {
      EXPECT_EQ(got[0][3], "0") << r.what;
      EXPECT_EQ(got[0][5], "2") << r.what;
    }
    if (!r.rowMsgid) {
      EXPECT_EQ(got[0][4], std::to_string(1000 + n - 1)) << r.what;
    }
  }
}

// Within one second the list row shows the conversation's newest message in the order
// of messages (the server's id, a row without one the newest of its second), not the
// row stored last: a download stores older messages after newer live ones.
TEST_F(MessageStoreTest, UpsertConversationKeepsTheNewestOfASecondInTheOrder) {
  const std::string t = "2024-05-01 10:00:00";
  const std::string me = "1@tesmo.x";
  struct Row {
    const char* what;
    int shownMsgid;  // server id of the row the list shows; 0: none
    int newMsgid;    // of the row stored after it in the same second
    bool replaced;
  } rows[] = {
      {"a higher server id stored later", 40, 41, true},
      {"a lower server id stored later", 41, 40, false},
      {"a row without an id stored later", 41, 0, true},
      {"a numbered row stored after one without an id", 0, 40, false},
      {"two rows without an id: the later stored", 0, 0, true},
  };
  int n = 0;
  for (const Row& r : rows) {
    const std::string peer = std::to_string(2000 + n++) + "@tesmo.x";
    const int shown = InsertMessage(peer, me, 0, "shown", t, 0, r.shownMsgid);
    const int stored = InsertMessage(peer, me, 0, "stored", t, 0, r.newMsgid);
    ASSERT_EQ(TMessageStore::UpsertConversation(peer, shown, 0, "shown", t), 1) << r.what;
    ASSERT_EQ(TMessageStore::UpsertConversation(peer, stored, 0, "stored", t), 1) << r.what;
    EXPECT_EQ(SelectOne("select msgid from nq_messagenew where account='" + peer + "'"),
              std::to_string(r.replaced ? stored : shown))
        << r.what;
  }
}

// Read up to a message goes by the order of messages: by send time, within a second by
// server id, a row without one (a notice, an own message not yet sent) the newest of its
// second. The local id, the order rows happened to be stored in, decides only between
// rows without an id.
TEST_F(MessageStoreTest, MarkConversationSeenTable) {
  const std::string g = "8@group.tesmo.x";
  const std::string u = "7@tesmo.x";
  const std::string me = "1@tesmo.x";
  struct Row {
    const char* what;
    std::string peer;
    int upToIndex;         // -1: all
    std::string wantSeen;  // seeflag of the eight messages in order
  } rows[] = {
      {"group, all", g, -1, "11000000"},
      {"group, up to a newer message stored first", g, 0, "11000000"},
      {"group, up to an older message stored later", g, 1, "01000000"},
      {"user, all", u, -1, "00111011"},
      {"user, up to its newest", u, 3, "00111011"},
      {"user, up to a message with an older one stored later", u, 2, "00101001"},
      {"user, up to a notice without a server id: the newest of its second", u, 6, "00101011"},
      {"user, up to an own message not yet sent: at its time", u, 7, "00001001"},
  };
  for (const Row& r : rows) {
    ASSERT_TRUE(Exec("delete from nq_message"));
    const std::string t = "2024-01-01 10:00:0";
    int ids[8] = {
        InsertMessage(me, g, 1, "g1", t + "2", 0, 20),
        InsertMessage(u, g, 1, "g2", t + "1", 0, 10),
        InsertMessage(u, me, 0, "u1", t + "1", 0, 31),
        InsertMessage(me, u, 0, "u2", t + "2", 0, 32),
        InsertMessage(u, me, 0, "u3", t + "0", 0, 30),
        InsertMessage("9@tesmo.x", me, 0, "other", t + "0", 0, 29),
        InsertMessage(u, me, 0, "notice", t + "1", 1, -1),
        InsertMessage(me, u, 0, "sending", t + "0"),
    };
    ASSERT_TRUE(
        Exec("update nq_message set sendflag=1,sendstate=2 where id=" + std::to_string(ids[7])));
    int upTo = r.upToIndex < 0 ? 0 : ids[r.upToIndex];
    EXPECT_EQ(TMessageStore::MarkConversationSeen(r.peer, upTo), 1);
    EXPECT_EQ(SelectOne("select group_concat(seeflag,'') from (select seeflag from nq_message "
                        "order by id)"),
              r.wantSeen)
        << r.what;
  }
}

// Marking a conversation seen writes only the rows that change: every send marks
// its conversation, and rewriting seen rows made each send cost the whole
// conversation. NULL and other values still become 1.
TEST_F(MessageStoreTest, MarkConversationSeenWritesOnlyUnseenRows) {
  const std::string u = "7@tesmo.x";
  const std::string me = "1@tesmo.x";
  for (int i = 0; i < 20; ++i) InsertMessage(u, me, 0, "old", "t");
  ASSERT_TRUE(Exec("update nq_message set seeflag=1"));
  const int unseen = InsertMessage(me, u, 0, "new", "t");
  const int odd = InsertMessage(u, me, 0, "odd", "t");
  ASSERT_TRUE(Exec("update nq_message set seeflag=null where id=" + std::to_string(odd)));
  const long long before = std::stoll(SelectOne("select total_changes()"));
  EXPECT_EQ(TMessageStore::MarkConversationSeen(u, 0), 1);
  EXPECT_EQ(std::stoll(SelectOne("select total_changes()")) - before, 2);
  EXPECT_EQ(SelectOne("select count(*) from nq_message where seeflag=1"), "22");
  (void)unseen;
}

TEST_F(MessageStoreTest, MarkRevokedByMsgId) {
  const std::string g = "8@group.tesmo.x";
  int inGroup = InsertMessage("7@tesmo.x", g, 1, "hi", "t", 0, 501);
  int elsewhere = InsertMessage("7@tesmo.x", "9@group.tesmo.x", 1, "hi", "t", 0, 502);
  int direct = InsertMessage("7@tesmo.x", "1@tesmo.x", 0, "hi", "t", 0, 503);
  // In a group, whoever the server relays the recall from.
  EXPECT_EQ(TMessageStore::MarkRevokedByMsgId(501, g, "6@tesmo.x"), inGroup);
  EXPECT_EQ(TMessageStore::MarkRevokedByMsgId(502, g, "7@tesmo.x"), 0);  // another group's
  // One to one, only its writer, into the conversation it was written in.
  EXPECT_EQ(TMessageStore::MarkRevokedByMsgId(503, "1@tesmo.x", "1@tesmo.x"), 0);
  EXPECT_EQ(TMessageStore::MarkRevokedByMsgId(503, "2@tesmo.x", "7@tesmo.x"), 0);
  EXPECT_EQ(TMessageStore::MarkRevokedByMsgId(503, g, "7@tesmo.x"), 0);
  EXPECT_EQ(TMessageStore::MarkRevokedByMsgId(503, "1@tesmo.x", "7@tesmo.x"), direct);
  EXPECT_EQ(TMessageStore::MarkRevokedByMsgId(999, "1@tesmo.x", "7@tesmo.x"), 0);
  EXPECT_EQ(SelectOne("select group_concat(revokeflag,'') from (select revokeflag from "
                      "nq_message order by id)"),
            "101");
  (void)elsewhere;
}

// Whether a recall's notice is stored is asked of every copy of a recall: a notice
// naming the recalled row counts in that row's conversation only, and it is found
// through the index of recall notices, which an older file gains when it is opened.
TEST_F(MessageStoreTest, ARecallsNoticeIsFoundInItsConversationThroughItsIndex) {
  const std::string me = "1@tesmo.x";
  const std::string peer = "7@tesmo.x";
  const std::string other = "8@tesmo.x";
  const std::string g = "9@group.tesmo.x";
  const std::string t = "2024-05-01 10:00:00";
  constexpr int kRevoke = 9;
  const int fromPeer = InsertMessage(peer, me, 0, "the peer's", t, 0, 601);
  const int ownElsewhere = InsertMessage(me, peer, 0, "written on another device", t, 0, 602);
  const int inGroup = InsertMessage(other, g, 1, "a member's", t, 0, 603, g);
  const int notFromPeer = InsertMessage(peer, me, 0, "noticed by another", t, 0, 604);
  const int textOnly = InsertMessage(peer, me, 0, "named by a text", t, 0, 605);
  const int elsewhere = InsertMessage(peer, me, 0, "noticed in a group", t, 0, 606);
  const int none = InsertMessage(peer, me, 0, "no notice", t, 0, 607);
  auto id = [](int v) { return std::to_string(v); };
  InsertMessage(peer, me, 0, id(fromPeer), t, kRevoke, 701);
  InsertMessage(me, peer, 0, id(ownElsewhere), t, kRevoke, 702);
  InsertMessage(me, g, 1, id(inGroup), t, kRevoke, 703, g);  // the owner took it back
  InsertMessage(other, me, 0, id(notFromPeer), t, kRevoke, 704);
  InsertMessage(peer, me, 0, id(textOnly), t, 0, 705);
  InsertMessage(peer, g, 1, id(elsewhere), t, kRevoke, 706, g);
  const struct {
    const char* name;
    int recalled;
    bool stored;
  } rows[] = {
      {"the peer's text, its notice from the peer", fromPeer, true},
      {"the account's text from another device", ownElsewhere, true},
      {"a member's text, the owner's notice in the group", inGroup, true},
      {"a notice of another sender", notFromPeer, false},
      {"a text naming the id", textOnly, false},
      {"a notice in another conversation", elsewhere, false},
      {"nothing names it", none, false},
      {"no such row", 9999, false},
  };
  auto check = [&] {
    for (const auto& row : rows) {
      SCOPED_TRACE(row.name);
      EXPECT_EQ(TMessageStore::RecallNoticeStored(row.recalled), row.stored);
    }
  };
  check();
  // One look-up through the notices' own index, not a walk through the conversation.
  std::string detail;
  storetest::RawDb raw(dbPath);
  for (const auto& row :
       raw.Query(std::string("explain query plan ") + TMessageStore::kRecallNoticeSql))
    detail += row.back() + "\n";
  EXPECT_NE(detail.find("USING INDEX msg_recallnotice (content=? AND touser=?)"), std::string::npos)
      << detail;

  // A file of an earlier version has no such index: opening it makes one.
  ASSERT_TRUE(Exec("drop index msg_recallnotice"));
  ASSERT_EQ(api->SetDatabase(dir.File("other.db").c_str()), 2);
  ASSERT_EQ(api->SetDatabase(dbPath.c_str()), 2);
  EXPECT_EQ(SelectOne("select count(*) from sqlite_master where name='msg_recallnotice'"), "1");
  check();
}

TEST_F(MessageStoreTest, DeleteMessageTable) {
  const std::string u = "7@tesmo.x";
  const std::string me = "1@tesmo.x";
  const std::string g = "7@group.tesmo.x";
  struct Row {
    const char* what;
    int deleteIndex;  // which message of the conversation to delete
    bool keepsRow;    // the conversation row still exists
    int wantIndex;    // the message it points to afterwards (-1: unchanged)
  } rows[] = {
      {"latest of three: previous one-to-one message", 2, true, 1},
      {"older message: conversation untouched", 0, true, -1},
  };
  for (const Row& r : rows) {
    ASSERT_TRUE(Exec("delete from nq_message; delete from nq_messagenew"));
    int ids[3] = {
        InsertMessage(u, me, 0, "first", "2024-01-01 10:00:00", 0),
        InsertMessage(me, u, 0, "second, it's a picture", "2024-01-01 10:00:01", 2),
        InsertMessage(me, u, 0, "third", "2024-01-01 10:00:02", 0),
    };
    // The peer also wrote in a group after that: not part of this conversation.
    InsertMessage(u, g, 1, "group text", "2024-01-01 10:00:03", 0);
    ASSERT_EQ(TMessageStore::UpsertConversation(u, ids[2], 0, "third", "2024-01-01 10:00:02"), 1);
    EXPECT_EQ(api->DeleteMessage(ids[r.deleteIndex]), 1) << r.what;
    EXPECT_EQ(
        SelectOne("select deleted from nq_message where id=" + std::to_string(ids[r.deleteIndex])),
        "1");
    auto row =
        Select("select msgid,msgtype,content,crtime from nq_messagenew where account='" + u + "'");
    ASSERT_EQ(row.size(), r.keepsRow ? 1u : 0u) << r.what;
    if (r.wantIndex < 0) {
      EXPECT_EQ(row[0][0], std::to_string(ids[2])) << r.what;
      EXPECT_EQ(row[0][2], "third");
    } else {
      EXPECT_EQ(row[0][0], std::to_string(ids[r.wantIndex])) << r.what;
      EXPECT_EQ(row[0][1], "2") << r.what;  // the previous message's type and content
      EXPECT_EQ(row[0][2], "second, it's a picture") << r.what;
      EXPECT_EQ(row[0][3], "2024-01-01 10:00:01") << r.what;
    }
  }

  // Deleting down to nothing removes the conversation row.
  ASSERT_TRUE(Exec("delete from nq_message; delete from nq_messagenew"));
  int only = InsertMessage(u, me, 0, "only", "2024-01-01 10:00:00");
  InsertMessage(u, g, 1, "group text", "2024-01-01 10:00:03");
  ASSERT_EQ(TMessageStore::UpsertConversation(u, only, 0, "only", "2024-01-01 10:00:00"), 1);
  EXPECT_EQ(api->DeleteMessage(only), 1);
  EXPECT_EQ(SelectOne("select count(*) from nq_messagenew where account='" + u + "'"), "0");

  // A group conversation falls back to its own previous group message.
  int g1 = InsertMessage(u, g, 1, "g one", "2024-01-01 11:00:00");
  int g2 = InsertMessage(me, g, 1, "g two", "2024-01-01 11:00:01");
  ASSERT_EQ(TMessageStore::UpsertConversation(g, g2, 0, "g two", "2024-01-01 11:00:01"), 1);
  EXPECT_EQ(api->DeleteMessage(g2), 1);
  EXPECT_EQ(SelectOne("select msgid||'|'||content from nq_messagenew where account='" + g + "'"),
            std::to_string(g1) + "|g one");

  // The previous message is the newest in the order of messages, not the last stored: a
  // page of older history comes after the newer rows.
  ASSERT_TRUE(Exec("delete from nq_message; delete from nq_messagenew"));
  const int newer = InsertMessage(u, me, 0, "newer", "2024-01-01 12:00:02", 0, 12);
  InsertMessage(u, me, 0, "older, paged", "2024-01-01 12:00:00", 0, 10);
  const int newest = InsertMessage(me, u, 0, "newest", "2024-01-01 12:00:05", 0, 15);
  ASSERT_EQ(TMessageStore::UpsertConversation(u, newest, 0, "newest", "2024-01-01 12:00:05"), 1);
  EXPECT_EQ(api->DeleteMessage(newest), 1);
  EXPECT_EQ(SelectOne("select msgid||'|'||content from nq_messagenew where account='" + u + "'"),
            std::to_string(newer) + "|newer");

  // Unknown ids are not reported as deleted.
  EXPECT_EQ(api->DeleteMessage(99999), 0);
  EXPECT_EQ(api->DeleteMessage(0), 0);
  EXPECT_EQ(api->DeleteMessage(-3), 0);
}

TEST_F(MessageStoreTest, LoadMessage) {
  ASSERT_TRUE(
      Exec("insert into nq_message(msgid,msgtype,touser,content,remark,localpath,fwflag)"
           " values(4000000000,3,'7@tesmo.x','c''t','{\"r\":1}','/tmp/f',1)"));
  int id = atoi(SelectOne("select max(id) from nq_message").c_str());
  TMsgRecord rec;
  ASSERT_EQ(TMessageStore::LoadMessage(id, &rec), 1);
  EXPECT_EQ(rec.touser, "7@tesmo.x");
  EXPECT_EQ(rec.msgtype, 3);
  EXPECT_EQ(rec.content, "c't");
  EXPECT_EQ(rec.remark, "{\"r\":1}");
  EXPECT_EQ(rec.localpath, "/tmp/f");
  EXPECT_EQ(rec.fwflag, 1);
  EXPECT_EQ(rec.msgid, 4000000000LL);
  EXPECT_EQ(TMessageStore::LoadMessage(id + 1, &rec), 0);
  EXPECT_EQ(TMessageStore::LoadMessage(id, nullptr), 0);
  rec.Clear();
  EXPECT_TRUE(rec.touser.empty() && rec.content.empty() && rec.remark.empty() &&
              rec.localpath.empty());
  EXPECT_EQ(rec.msgtype, 0);
  EXPECT_EQ(rec.fwflag, 0);
  EXPECT_EQ(rec.msgid, 0);
}

TEST_F(MessageStoreTest, AtFlagExports) {
  const std::string peer = "8@group.tesmo.x";
  ASSERT_TRUE(Exec("insert into nq_message(touser,totype,atflag) values('" + peer + "',1,1),('" +
                   peer + "',1,2),('other',0,1)"));
  EXPECT_EQ(api->SearchAtMsg(peer.c_str(), 1), 1);
  EXPECT_EQ(api->SearchAtMsg(peer.c_str(), 2), 1);
  EXPECT_EQ(api->SearchAtMsg("nobody", 1), 0);
  EXPECT_EQ(api->ClearAtFlag(peer.c_str()), 1);
  EXPECT_EQ(api->SearchAtMsg(peer.c_str(), 1), 0);
  EXPECT_EQ(api->SearchAtMsg("other", 1), 1);
  EXPECT_EQ(api->ClearAtFlag(nullptr), 1);
  EXPECT_EQ(api->SearchAtMsg(nullptr, 1), 0);
}

TEST_F(MessageStoreTest, NewMessageIdsAreForgottenWithTheDatabase) {
  EXPECT_EQ(IsNewMessageId(41), 1);
  EXPECT_EQ(IsNewMessageId(41), 0);
  EXPECT_EQ(IsNewMessageId(0), 1);
  EXPECT_EQ(IsNewMessageId(0), 1);
  EXPECT_EQ(IsNewMessageId(-4), 1);
  EXPECT_EQ(IsNewMessageId(-4), 0);
  // Same database: still remembered.
  ASSERT_EQ(api->SetDatabase(dbPath.c_str()), 1);
  EXPECT_EQ(IsNewMessageId(41), 0);
  // Another account's database numbers its messages from 1 again.
  std::string other = dir.File("other.db");
  ASSERT_EQ(api->SetDatabase(other.c_str()), 2);
  EXPECT_EQ(IsNewMessageId(41), 1);
  EXPECT_EQ(IsNewMessageId(41), 0);
}

// The refused texts kept are the newest by server id, as numbers: by their texts "999"
// would outrank "1000". A refusal names its sender: the id of another's text is not it.
TEST_F(MessageStoreTest, RefusedTextsKeepTheNewestByServerId) {
  const int kept = TRefusedTexts::kKept;
  ASSERT_TRUE(Exec("with recursive n(i) as (select 1 union all select i+1 from n where i<" +
                   std::to_string(kept) + ") insert into nq_saveinfo(Type,Key,Content) select " +
                   std::to_string(kSaveInfoRefusedText) + ",i,'5@tesmo.x' from n"));
  // The oldest was still owed its notice: no longer kept, it is owed no more.
  ASSERT_TRUE(Exec("insert into nq_saveinfo(Type,Key,Content) values(" +
                   std::to_string(kSaveInfoRefusalDue) + ",'1','5@tesmo.x')"));
  TRefusedTexts::RememberDue(kept + 2, "6@tesmo.x");
  TRefusedTexts::RememberTold(kept + 1, "6@tesmo.x");
  const TRefusedTexts refused = TRefusedTexts::Load();
  EXPECT_EQ(Select("select count(*) from nq_saveinfo where Type=" +
                   std::to_string(kSaveInfoRefusedText))[0][0],
            std::to_string(kept));
  const struct {
    long long msgid;
    const char* sender;
    bool kept;
  } rows[] = {{1, "5@tesmo.x", false},        {2, "5@tesmo.x", false},
              {3, "5@tesmo.x", true},         {1000, "5@tesmo.x", true},
              {kept + 1, "6@tesmo.x", true},  {kept + 2, "6@tesmo.x", true},
              {kept + 2, "5@tesmo.x", false}, {kept + 3, "6@tesmo.x", false}};
  for (const auto& row : rows)
    EXPECT_EQ(refused.Contains(row.msgid, row.sender), row.kept) << row.msgid << " " << row.sender;
  EXPECT_EQ(TRefusedTexts::Due(), (std::map<long long, std::string>{{kept + 2, "6@tesmo.x"}}));
}

// A push judged before a refusal of its text was kept (another device's notice, stored by
// the download meanwhile) is looked at again as it is stored: that refusal found no copy
// to take out, so the text stays out here.
TEST_F(MessageStoreTest, ATextRefusedAfterItWasJudgedIsNotStored) {
  TEngineCore::Instance()->SetUserAccount("1001", "1001@tesmo.x");
  const struct {
    const char* name;
    long long refused;  // the text refused since the push was judged
    const char* refusedSender;
    long long msgid;  // the push
    bool stored;
  } rows[] = {
      {"its own text", 501, "5@tesmo.x", 501, false},
      {"another text", 602, "5@tesmo.x", 601, true},
      {"the same id from another sender", 702, "6@tesmo.x", 702, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const long long judgedAt = TRefusedTexts::Generation();
    ASSERT_TRUE(TRefusedTexts::RememberTold(row.refused, row.refusedSender));
    const int id = TMessageStore::InsertReceivedMessage(
        row.msgid, "5@tesmo.x", "", 1, 1, "1001@tesmo.x", 0, "text", "", "2024-05-01 10:00:00", 0,
        nullptr, judgedAt);
    EXPECT_EQ(id > 0, row.stored);
    EXPECT_EQ(
        Select("select count(*) from nq_message where msgid=" + std::to_string(row.msgid))[0][0],
        row.stored ? "1" : "0");
  }
}
