#include "services/TReceivedRows.h"

#include <climits>

#include "db/SqlText.h"
#include "db/TDBManager.h"
#include "db/TSqlStatement.h"
#include "services/TMessageMention.h"
#include "services/TMessageStore.h"
#include "services/TMessageType.h"
#include "services/TSentMessageStore.h"
#include "services/TServiceContext.h"
#include "util/TJsonHelper.h"

namespace {

// Compiled once per connection: a push is stored in a few statements, and compiling
// their texts cost more than running them.
const char kStoredIdsSql[] =
    "select msgid,totype,touser from nq_message where msgid>=? and msgid<=?";
// The group notices of one group and second, where a copy of one notice is looked for.
const char kNoticeCopiesSql[] =
    "select id,msgid,content from nq_message where touser=? and msgtype=? and sendtime=?";
const char kInsertSql[] =
    "insert into nq_message(msgid,accountid,msgtype,fromuser,fromgroup,fromver,device,touser,"
    "totype,content,remark,localpath,fileurl,sendflag,sendstate,localsend,seeflag,atflag,"
    "sendtime) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// Which stored notices FindNoticeCopy looks among.
enum class Among { kIdless, kNumbered };

// The local id of a stored group notice that tells the same event as content: the same
// kind ("notify") by the same account ("userid") in the same group at the same time;
// only among the rows kept without the server's id, or only among those with it. 0
// when none is stored.
int FindNoticeCopy(TDBManager& db, const std::string& touser, const std::string& content,
                   const std::string& sendtime, Among among) {
  const Json::Value notice = TJsonHelper::Parse(content);
  const std::string kind = TJsonHelper::GetString(notice, "notify");
  if (kind.empty()) return 0;
  const std::string actor = TJsonHelper::GetString(notice, "userid");
  TSqlStatement* copies = db.Cached(kNoticeCopiesSql);
  if (!copies) return 0;
  copies->BindText(1, touser);
  copies->BindInt(2, kGroupNotifyType);
  copies->BindText(3, sendtime);
  int found = 0;
  while (found == 0 && copies->Step() == TSqlStatement::kRow) {
    const long long id = copies->ColumnInt64(1);
    if (among == Among::kIdless ? id != kLocalNoticeId : id <= 0) continue;
    const Json::Value stored = TJsonHelper::Parse(copies->ColumnText(2));
    if (TJsonHelper::GetString(stored, "notify") == kind &&
        TJsonHelper::GetString(stored, "userid") == actor) {
      found = static_cast<int>(copies->ColumnInt64(0));
    }
  }
  copies->Reset();
  return found;
}

// A group notice kept without the server's id that tells the same event as r, a copy
// with the id: that row is the notice's one record and takes the id.
bool AdoptIdlessNotice(TDBManager& db, const THistoryRecord& r) {
  const int copy = FindNoticeCopy(db, r.touser, r.content, r.sendtime, Among::kIdless);
  return copy > 0 && db.Exec("update nq_message set msgid=" + std::to_string(r.msgid) +
                             " where id=" + std::to_string(copy)) == 1;
}

}  // namespace

TReceivedRows::TAccount TReceivedRows::TAccount::Current() {
  TAccount account;
  if (TServiceContext* core = TServiceContext::Instance()) {
    account.own = core->GetAccount();
    account.ownUserId = core->GetUserID();
    account.ownDevice = core->GetDeviceType();
  }
  return account;
}

void TReceivedRows::Complete(THistoryRecord* r, const TAccount& account) {
  r->totype = IsGroupTarget(r->touser) ? 1 : 0;
  r->accountid = TMessageStore::PeerAccountId(r->fromuser, r->touser, r->fromgroup, account.own);
  r->sendflag = !account.own.empty() && r->fromuser == account.own ? 1 : 0;
  r->localsend = r->sendflag && r->device == account.ownDevice ? 1 : 0;
  r->seeflag = r->seeflag == 1 ? 1 : 0;
  // Most messages carry no remark, and an empty one mentions nobody.
  r->atflag = KeepsMention(r->seeflag == 1, r->sendflag == 1) && !r->remark.empty()
                  ? ParseMention(r->msgtype, r->remark, account.ownUserId, account.own)
                  : kAtNone;
}

TReceivedRows::TReceivedRows(TDBManager& db, long long low, long long high) : m_db(db) {
  if (high > 0) {
    TSqlStatement* stored = db.Cached(kStoredIdsSql);
    if (!stored) return;
    stored->BindInt(1, low);
    stored->BindInt(2, high);
    TSqlStatement::StepResult step;
    while ((step = stored->Step()) == TSqlStatement::kRow) {
      const bool group = stored->ColumnInt64(1) != 0;
      m_stored.emplace(stored->ColumnInt64(0), group ? stored->ColumnText(2) : std::string());
    }
    stored->Reset();
    if (step != TSqlStatement::kDone) return;
  }
  m_insert = db.Cached(kInsertSql);
}

int TReceivedRows::Insert(const THistoryRecord& r, bool read) {
  if (!m_insert) return kFailed;
  // A group message is the same message only in the same group; a one-to-one message
  // by its id among the one-to-one rows.
  if (r.msgid > 0 && !m_stored.emplace(r.msgid, r.totype ? r.touser : std::string()).second)
    return 0;
  // A recall relayed twice (two devices, a retry) under two ids is one notice.
  if (r.msgtype == kRevokeType &&
      TMessageStore::RecallNoticeStored(m_db, SqlLeadingNumber(r.content)))
    return 0;
  if (r.totype == 1 && r.msgtype == kGroupNotifyType) {
    // The same notice kept before without the server's id is its one row.
    if (r.msgid > 0 && AdoptIdlessNotice(m_db, r)) return 0;
    // Without the server's id: the copy of a notice kept with its id. Two without one
    // are two notices (an owner may remove the account twice in one second); nothing
    // tells them apart from one pushed twice, and a lost notice is the worse mistake.
    if (r.msgid == kLocalNoticeId &&
        FindNoticeCopy(m_db, r.touser, r.content, r.sendtime, Among::kNumbered) > 0)
      return 0;
  }
  TSqlStatement& insert = *m_insert;
  int i = 0;
  insert.BindInt(++i, r.msgid);
  insert.BindInt(++i, r.accountid);
  insert.BindInt(++i, r.msgtype);
  insert.BindText(++i, r.fromuser);
  insert.BindText(++i, r.fromgroup);
  insert.BindInt(++i, r.fromver);
  insert.BindInt(++i, r.device);
  insert.BindText(++i, r.touser);
  insert.BindInt(++i, r.totype);
  insert.BindText(++i, r.content);
  insert.BindText(++i, r.remark);
  insert.BindText(++i, r.localpath);
  insert.BindText(++i, r.fileurl);
  insert.BindInt(++i, r.sendflag);
  insert.BindInt(++i, kSendStateSent);
  insert.BindInt(++i, r.localsend);
  insert.BindInt(++i, read ? 1 : r.seeflag);
  insert.BindInt(++i, read ? kAtNone : r.atflag);
  insert.BindText(++i, r.sendtime);
  const TSqlStatement::StepResult done = insert.Step();
  insert.Reset();
  if (done != TSqlStatement::kDone) return kFailed;
  // Read on the same connection under the lock: another thread's insert between the
  // two statements cannot be mistaken for this row.
  const long long rowid = m_db.LastInsertRowId();
  return rowid > 0 && rowid <= INT_MAX ? static_cast<int>(rowid) : kFailed;
}
