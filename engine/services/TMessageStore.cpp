#include "services/TMessageStore.h"

#include <climits>
#include <ctime>

#include "base/TAPIPacket.h"
#include "base/TAutoLock.h"
#include "db/SqlText.h"
#include "db/TDBManager.h"
#include "db/TDatabaseLock.h"
#include "db/TRecordSet.h"
#include "db/TSqlStatement.h"
#include "services/TConversationRows.h"
#include "services/TMessageOrder.h"
#include "services/TMessageType.h"
#include "services/TServiceContext.h"
#include "services/TServiceDatabase.h"

namespace {
std::string Num(long long v) { return std::to_string(v); }
}  // namespace

// The notice names the recalled row by its local id, in the row's conversation: a
// group's, or one to one from the row's own sender, the only one who may recall it.
// Read through msg_recallnotice, whose rows are those of type 9.
static_assert(kRevokeType == 9, "recall notices are indexed as type 9");
const char TMessageStore::kRecallNoticeSql[] =
    "select 1 from nq_message m, nq_message r where m.id=?1 and r.msgtype=9 and r.content=?2 "
    "and r.touser=m.touser and r.totype=m.totype and (m.totype=1 or r.fromuser=m.fromuser) "
    "limit 1";

TDBManager* TMessageStore::Database() { return ServiceDatabase(); }

std::string TMessageStore::NowText() {
  time_t now = time(nullptr);
  struct tm t {};
  localtime_r(&now, &t);
  char text[32];
  if (strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &t) == 0) return "";
  return text;
}

long long TMessageStore::PeerAccountId(const std::string& fromuser, const std::string& touser,
                                       const std::string& fromgroup) {
  TServiceContext* core = TServiceContext::Instance();
  return PeerAccountId(fromuser, touser, fromgroup, core ? core->GetAccount() : std::string());
}

long long TMessageStore::PeerAccountId(const std::string& fromuser, const std::string& touser,
                                       const std::string& fromgroup,
                                       const std::string& ownAccount) {
  if (!fromgroup.empty() && touser.find("group") != std::string::npos) {
    return SqlLeadingNumber(fromgroup);
  }
  if (touser == ownAccount) return SqlLeadingNumber(fromuser);
  return SqlLeadingNumber(touser);
}

int TMessageStore::LoadMessage(int localId, TMsgRecord* out) {
  if (!out) return 0;
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = Database();
  if (!db) return 0;
  TRecordSet rows;
  if (!db->Exec("select touser,msgtype,content,remark,localpath,fwflag,msgid from nq_message "
                "where id=" +
                    Num(localId),
                &rows) ||
      rows.GetRecordCount() < 1) {
    return 0;
  }
  out->touser = rows.GetString(0, 0);
  out->msgtype = rows.GetInt(0, 1);
  out->content = rows.GetString(0, 2);
  out->remark = rows.GetString(0, 3);
  out->localpath = rows.GetString(0, 4);
  out->fwflag = rows.GetInt(0, 5);
  out->msgid = rows.GetInt64(0, 6);
  return 1;
}

int TMessageStore::UpsertConversation(const std::string& account, int localId, int msgtype,
                                      const std::string& content, const std::string& time) {
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = Database();
  if (!db) return 0;
  const std::string crtime = time.empty() ? NowText() : time;
  // Compiled once per connection: every stored message comes through here.
  TSqlStatement* present = db->Cached("select msgid  from nq_messagenew where account=?");
  TSqlStatement* insert = db->Cached(
      "insert into nq_messagenew(account,accountid,msgid,msgtype,content,crtime) "
      "values(?,?,?,?,?,?)");
  // Within one second the order of messages decides (the server's id, a row without one
  // the newest of its second); the local id alone where a row is not in nq_message.
  static const std::string kNewerSql =
      "select 1 from nq_messagenew n where n.account=?1 and (n.crtime>?2 or (n.crtime=?2 and "
      "(select case when s.id is null or x.id is null then n.msgid>=?3 else (" +
      TMessageOrder::RankSql("s") + ",s.id)>=(" + TMessageOrder::RankSql("x") +
      ",x.id) end from (select 1) left join nq_message s on s.id=n.msgid left join nq_message x "
      "on x.id=?3)))";
  TSqlStatement* newer = db->Cached(kNewerSql);
  TSqlStatement* update = db->Cached(
      "update nq_messagenew set msgid=?,msgtype=?,content=?,crtime=?,deleted=0 where account=?");
  if (!present || !insert || !newer || !update) return 0;
  auto exists = [](TSqlStatement* query) {
    const bool row = query->Step() == TSqlStatement::kRow;
    query->Reset();
    return row;
  };
  auto run = [](TSqlStatement* statement) {
    const bool done = statement->Step() == TSqlStatement::kDone;
    statement->Reset();
    return done ? 1 : 0;
  };
  present->BindText(1, account);
  if (!exists(present)) {
    insert->BindText(1, account);
    insert->BindInt(2, SqlLeadingNumber(account));
    insert->BindInt(3, localId);
    insert->BindInt(4, msgtype);
    insert->BindText(5, content);
    insert->BindText(6, crtime);
    return run(insert);
  }
  if (!time.empty()) {
    // A row the list shows that is newer stays.
    newer->BindText(1, account);
    newer->BindText(2, time);
    newer->BindInt(3, localId);
    if (exists(newer)) return 1;
  }
  update->BindInt(1, localId);
  update->BindInt(2, msgtype);
  update->BindText(3, content);
  update->BindText(4, crtime);
  update->BindText(5, account);
  return run(update);
}

int TMessageStore::MarkConversationSeen(const std::string& peer, int localId) {
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = Database();
  if (!db) return 1;
  // Read now: the rows keep no mention (KeepsMention).
  std::string sql = "update nq_message set seeflag=1,atflag=" + Num(kAtNone) + " where " +
                    TConversationRows::Sql(peer, TConversationRows::OwnAccount());
  if (localId != 0) {
    TRecordSet at;
    if (!db->Exec("select sendtime,msgid from nq_message where id=" + Num(localId), &at) ||
        at.GetRecordCount() < 1)
      return 1;
    sql += " and " + TMessageOrder(at.GetString(0, 0), at.GetInt64(0, 1), localId).UpToSql();
  }
  // Rows already seen are left alone (a NULL flag counts as unseen): every send marks
  // its conversation, and a long conversation is marked page after page.
  db->Exec(sql + " and (seeflag is not 1 or atflag<>" + Num(kAtNone) + ")");
  return 1;
}

int TMessageStore::MarkRevokedByMsgId(long long msgid, const std::string& touser,
                                      const std::string& revoker, int* seen) {
  if (seen) *seen = 0;
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = Database();
  if (!db) return 0;
  // One-to-one ids are the server's across all peers: the recall names a message of
  // its own conversation only when revoker wrote it to the recall's target. Found by
  // its server id ("+" keeps the conversation's indexes out: through them the look-up
  // walked every message of the group or the peer), and compiled once per connection:
  // a download may bring a thousand recalls.
  const bool group = IsGroupTarget(touser);
  TSqlStatement* find = db->Cached(
      group ? "select id,seeflag from nq_message where msgid=? and +touser=? and totype=1"
            : "select id,seeflag from nq_message where msgid=? and +touser=? and totype=0 and "
              "+fromuser=?");
  TSqlStatement* flag = db->Cached("update nq_message set revokeflag=1 where id=?");
  if (!find || !flag) return 0;
  find->BindInt(1, msgid);
  find->BindText(2, touser);
  if (!group) find->BindText(3, revoker);
  long long local = 0;
  bool wasSeen = false;
  if (find->Step() == TSqlStatement::kRow) {
    local = find->ColumnInt64(0);
    wasSeen = find->ColumnInt64(1) == 1;
  }
  find->Reset();
  // Recalled already once its notice is stored: a second recall adds nothing. The flag
  // alone does not tell, since it may stand without its notice (a notice whose store
  // failed), and then the next copy of the recall brings the notice.
  if (local <= 0 || local > INT_MAX || RecallNoticeStored(*db, local)) return 0;
  flag->BindInt(1, local);
  const bool flagged = flag->Step() == TSqlStatement::kDone;
  flag->Reset();
  if (!flagged) return 0;
  if (seen) *seen = wasSeen ? 1 : 0;
  return static_cast<int>(local);
}

bool TMessageStore::RecallNoticeStored(TDBManager& db, long long localId) {
  if (localId <= 0) return false;
  TSqlStatement* query = db.Cached(kRecallNoticeSql);
  if (!query) return false;
  const std::string named = Num(localId);  // bound, not copied: lives until Reset
  query->BindInt(1, localId);
  query->BindText(2, named);
  const bool found = query->Step() == TSqlStatement::kRow;
  query->Reset();
  return found;
}

bool TMessageStore::RecallNoticeStored(long long localId) {
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = Database();
  return db && RecallNoticeStored(*db, localId);
}

int TMessageStore::DeleteMessage(int localId) {
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = Database();
  return db ? DeleteMessage(*db, localId) : 0;
}

int TMessageStore::DeleteMessage(TDBManager& db, long long localId) {
  TRecordSet message;
  if (!db.Exec("select id from nq_message where id=" + Num(localId), &message) ||
      message.GetRecordCount() < 1) {
    return 0;
  }
  if (!db.Exec("update nq_message set deleted=1 where ID=" + Num(localId))) return 0;

  TRecordSet conversations;
  db.Exec("select account from nq_messagenew where msgid=" + Num(localId) + " and isservice=0",
          &conversations);
  const std::string own = TConversationRows::OwnAccount();
  const std::string rank = TMessageOrder::RankSql();
  for (int i = 0; i < conversations.GetRecordCount(); ++i) {
    const std::string account = conversations.GetString(i, 0);
    const std::string key = SqlQuoted(account);
    // The conversation's newest undeleted row in the order of messages: rows of older
    // pages are stored after newer ones.
    TRecordSet previous;
    if (!db.Exec("select id,sendtime,msgtype,content from nq_message where " +
                     TConversationRows::Sql(account, own) + " and deleted=0 order by sendtime " +
                     "desc," + rank + " desc,id desc LIMIT 1",
                 &previous)) {
      continue;
    }
    if (previous.GetRecordCount() > 0 && previous.GetInt(0, 0) > 0) {
      db.Exec("update nq_messagenew set msgid=" + Num(previous.GetInt(0, 0)) + ",msgtype=" +
              Num(previous.GetInt(0, 2)) + ",content=" + SqlQuoted(previous.GetString(0, 3)) +
              ",crtime=" + SqlQuoted(previous.GetString(0, 1)) + " where account=" + key);
    } else {
      db.Exec("delete from nq_messagenew  where account=" + key);
    }
  }
  return 1;
}

int TMessageStore::ClearAtFlag(const std::string& peer) {
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = Database();
  if (!db) return 0;
  return db->Exec("update nq_message set atflag=0 where " +
                  TConversationRows::Sql(peer, TConversationRows::OwnAccount()));
}

int TMessageStore::SearchAtMsg(const std::string& peer, int atflag) {
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = Database();
  if (!db) return 0;
  return db->QueryExists("select atflag from nq_message where atflag=" + Num(atflag) + " and " +
                         TConversationRows::Sql(peer, TConversationRows::OwnAccount()));
}
