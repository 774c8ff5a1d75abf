// Storing the messages that other clients (or other devices of this account) sent.
#include <climits>

#include "base/TAutoLock.h"
#include "db/SqlText.h"
#include "db/TDBManager.h"
#include "db/TDatabaseLock.h"
#include "db/TSqlStatement.h"
#include "services/TMessageInsertLock.h"
#include "services/TMessageStore.h"
#include "services/TMessageType.h"
#include "services/TSentMessageStore.h"
#include "services/TServiceContext.h"
#include "util/TJsonHelper.h"

namespace {

// Compiled once per connection: a push is stored in a few statements, and compiling
// their texts cost more than running them.
const char kDuplicateSql[] = "select id from nq_message where msgid=? and totype=0";
const char kGroupDuplicateSql[] = "select id from nq_message where msgid=? and touser=?";
// The group notices of one group and second, where a copy of one notice is looked for.
const char kNoticeCopiesSql[] =
    "select id,msgid,content from nq_message where touser=? and msgtype=? and sendtime=?";
constexpr long long kLocalNoticeId = -1;
const char kInsertSql[] =
    "insert into nq_message(msgid,accountid,msgtype,fromuser,fromgroup,fromver,device,touser,"
    "totype,content,remark,localpath,fileurl,sendflag,sendstate,localsend,seeflag,atflag,"
    "sendtime) values(?,?,?,?,?,?,?,?,?,?,?,'','',?,?,?,?,?,?)";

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

}  // namespace

bool TMessageStore::AdoptIdlessNotice(TDBManager& db, long long msgid, const std::string& touser,
                                      const std::string& content, const std::string& sendtime) {
  if (msgid <= 0) return false;
  const int copy = FindNoticeCopy(db, touser, content, sendtime, Among::kIdless);
  return copy > 0 && db.Exec("update nq_message set msgid=" + std::to_string(msgid) +
                             " where id=" + std::to_string(copy)) == 1;
}

int TMessageStore::InsertReceivedMessage(long long msgid, const std::string& fromuser,
                                         const std::string& fromgroup, int device, int fromver,
                                         const std::string& touser, int msgtype,
                                         const std::string& content, const std::string& remark,
                                         const std::string& sendtime, int atflag, int seeflag) {
  TAutoLock insertLock(MessageInsertLock());
  TServiceContext* core = TServiceContext::Instance();
  const std::string own = core ? core->GetAccount() : std::string();
  const int ownDevice = core ? core->GetDeviceType() : 0;
  const bool group = IsGroupTarget(touser);
  const bool fromOwn = !own.empty() && fromuser == own;
  const std::string time = sendtime.empty() ? NowText() : sendtime;

  long long rowid = 0;
  {
    TAutoLock dbLock(DatabaseMutex());
    TDBManager* db = Database();
    if (!db) return 0;
    // One notice per recall, whichever copy came first: the recalled row was looked up
    // before this lock was taken.
    if (msgtype == kRevokeType && RecallNoticeStored(*db, SqlLeadingNumber(content))) return 0;
    if (msgid > 0) {
      if (TSqlStatement* duplicate = db->Cached(group ? kGroupDuplicateSql : kDuplicateSql)) {
        duplicate->BindInt(1, msgid);
        if (group) duplicate->BindText(2, touser);
        const TSqlStatement::StepResult found = duplicate->Step();
        duplicate->Reset();
        if (found == TSqlStatement::kRow) return 0;
      }
      // The same notice kept before without the server's id is its one row.
      if (group && msgtype == kGroupNotifyType &&
          AdoptIdlessNotice(*db, msgid, touser, content, time))
        return 0;
    } else if (msgid == kLocalNoticeId && msgtype == kGroupNotifyType &&
               FindNoticeCopy(*db, touser, content, time, Among::kNumbered) > 0) {
      // Without the server's id: the copy of a notice kept with its id. Two without one
      // are two notices (an owner may remove the account twice in one second); nothing
      // tells them apart from one pushed twice, and a lost notice is the worse mistake.
      return 0;
    }
    TSqlStatement* insert = db->Cached(kInsertSql);
    if (!insert) return 0;
    int i = 0;
    insert->BindInt(++i, msgid);
    insert->BindInt(++i, PeerAccountId(fromuser, touser, fromgroup, own));
    insert->BindInt(++i, msgtype);
    insert->BindText(++i, fromuser);
    insert->BindText(++i, fromgroup);
    insert->BindInt(++i, fromver);
    insert->BindInt(++i, device);
    insert->BindText(++i, touser);
    insert->BindInt(++i, group ? 1 : 0);
    insert->BindText(++i, content);
    insert->BindText(++i, remark);
    insert->BindInt(++i, fromOwn ? 1 : 0);
    insert->BindInt(++i, kSendStateSent);
    insert->BindInt(++i, fromOwn && device == ownDevice ? 1 : 0);
    insert->BindInt(++i, seeflag == 1 ? 1 : 0);
    // Read already (here or where the own account wrote it): nothing to point the user to.
    insert->BindInt(++i, seeflag == 1 || fromOwn ? kAtNone : atflag);
    insert->BindText(++i, time);
    const TSqlStatement::StepResult inserted = insert->Step();
    insert->Reset();
    if (inserted != TSqlStatement::kDone) return 0;
    // Read on the same connection under the lock: another thread's insert between
    // the two statements cannot be mistaken for this row.
    rowid = db->LastInsertRowId();
  }
  if (rowid <= 0 || rowid > INT_MAX) return 0;
  const int id = static_cast<int>(rowid);

  if (!group) {
    UpsertConversation(fromOwn ? touser : fromuser, id, msgtype, content, time);
  } else if (fromgroup == touser) {
    // A message of a child group shown in its parent leaves the parent's row alone.
    UpsertConversation(touser, id, msgtype, content, time);
  }
  // Written from another device of this account: the conversation is read up to here.
  if (fromOwn) MarkConversationSeen(touser, id, true);
  return id;
}
