#include "services/TSentMessageStore.h"

#include <algorithm>
#include <climits>

#include "base/TAPIPacket.h"
#include "base/TAutoLock.h"
#include "db/SqlText.h"
#include "db/TDBManager.h"
#include "db/TDatabaseLock.h"
#include "db/TRecordSet.h"
#include "services/TConversationRows.h"
#include "services/TMessageInsertLock.h"
#include "services/TMessageOrder.h"
#include "services/TMessageService.h"
#include "services/TMessageStore.h"
#include "services/TMessageType.h"
#include "services/TServiceContext.h"
#include "services/TServiceDatabase.h"
#include "util/TTextUtil.h"
#include "util/TTimeUtil.h"

namespace {

TDBManager* Database() { return ServiceDatabase(); }

std::string Num(long long value) { return std::to_string(value); }

// Runs an update and tells whether it changed a row. The caller holds the
// database lock, so changes() belongs to this statement.
bool UpdateRow(TDBManager* db, const std::string& sql) {
  return db->Exec(sql) && db->QueryInt("select changes()", 0) > 0;
}

}  // namespace

int TSentMessageStore::InsertSentMessage(int msgtype, const std::string& touser,
                                         const std::string& content, const std::string& localpath,
                                         const std::string& remark, int fwflag) {
  TAutoLock insertLock(MessageInsertLock());
  TServiceContext* core = TServiceContext::Instance();
  const std::string own = core ? core->GetAccount() : std::string();
  const bool group = IsGroupTarget(touser);
  const std::string fromgroup = group ? touser : std::string();
  const std::string sendtime = GetLocalTimeString();

  std::string sql =
      "insert into nq_message(msgid,accountid,msgtype,fromuser,fromgroup,fromver,device,touser,"
      "totype,content,remark,localpath,fileurl,sendflag,sendstate,localsend,seeflag,atflag,"
      "sendtime,fwflag) values(0," +
      Num(TMessageStore::PeerAccountId(own, touser, fromgroup, own)) + "," + Num(msgtype) + "," +
      SqlQuoted(own) + "," + SqlQuoted(fromgroup) + "," + Num(core ? core->GetVersion() : 0) + "," +
      Num(core ? core->GetDeviceType() : 0) + "," + SqlQuoted(touser) + "," + Num(group ? 1 : 0) +
      "," + SqlQuoted(content) + "," + SqlQuoted(remark) + "," + SqlQuoted(localpath) + ",''," +
      "1," + Num(kSendStateSending) + ",1,1,0," + SqlQuoted(sendtime) + "," + Num(fwflag) + ")";

  long long rowid = 0;
  {
    // Other threads insert too (received messages, history, the program's own SQL):
    // the row id is read on the same connection before anyone else can insert.
    TAutoLock dbLock(DatabaseMutex());
    TDBManager* db = Database();
    if (!db || !db->Exec(sql)) return 0;
    rowid = db->QueryInt("select last_insert_rowid()", 0);
  }
  if (rowid <= 0 || rowid > INT_MAX) return 0;
  const int id = static_cast<int>(rowid);
  TMessageStore::UpsertConversation(touser, id, msgtype, content, sendtime);
  // Written here: the user read the conversation up to it, mentions too.
  TMessageStore::MarkConversationSeen(touser, id);
  return id;
}

int TSentMessageStore::MarkSent(int localId, int64_t msgid, const std::string& time,
                                const std::string& content, bool resent) {
  if (msgid <= 0 || Trim(time).empty()) return 0;
  // Taken as the inserts take it, so no history download stores the message between
  // the update and the clean-up below.
  TAutoLock insertLock(MessageInsertLock());
  TAutoLock dbLock(DatabaseMutex());
  TDBManager* db = Database();
  if (!db) return 0;
  const std::string id = Num(localId);
  TRecordSet was;
  if (!db->Exec("select sendtime,msgid,touser from nq_message where id=" + id, &was) ||
      was.GetRecordCount() < 1)
    return 0;
  const std::string serverTime = SqlQuoted(time);
  std::string sql = "update nq_message set msgid=" + Num(msgid) +
                    ",sendtime=" + (resent ? "max(sendtime," + serverTime + ")" : serverTime) +
                    ",sendstate=" + Num(kSendStateSent);
  if (!content.empty()) sql += ",content=" + SqlQuoted(content);
  sql += " where id=" + id;
  if (!UpdateRow(db, sql)) return 0;
  // Placed later than where this device put it (a clock behind the server's), the
  // message reads the rows it now comes after, as it would have had it been stored there.
  const TMessageOrder before(was.GetString(0, 0), was.GetInt64(0, 1), localId);
  const std::string placed = resent ? std::max(was.GetString(0, 0), time) : time;
  if (before < TMessageOrder(placed, msgid, localId))
    TMessageStore::MarkConversationSeen(was.GetString(0, 2), localId);
  // A history download that ran after the server took the message but before this
  // reply found no row with its msgid and stored a copy: the sent row stays, the copy
  // goes, and a conversation that named the copy names the sent row.
  const std::string copies = "select id from nq_message where msgid=" + Num(msgid) + " and id<>" +
                             id + " and totype=(select totype from nq_message where id=" + id +
                             ") and touser=(select touser from nq_message where id=" + id + ")";
  db->Exec("update nq_messagenew set msgid=" + id + " where msgid in (" + copies + ")");
  db->Exec("delete from nq_message where id in (" + copies + ")");
  // The conversation whose latest message this is takes the row's time.
  db->Exec("update nq_messagenew set crtime=(select sendtime from nq_message where id=" + id +
           ") where msgid=" + id + " and isservice=0");
  return 1;
}

int TSentMessageStore::PlaceResent(int localId) {
  // Taken as the inserts take it: no message comes in between the newest row read
  // and the one placed after it.
  TAutoLock insertLock(MessageInsertLock());
  TAutoLock dbLock(DatabaseMutex());
  TDBManager* db = Database();
  if (!db) return 0;
  const std::string id = Num(localId);
  TRecordSet row;
  // Only the own message whose send failed, which the server never numbered: one on its
  // way, one the server took, or one this account wrote on another device would reach
  // the peer twice.
  if (!db->Exec("select touser,totype,msgtype,content from nq_message where id=" + id +
                    " and deleted=0 and sendflag=1 and sendstate=" + Num(kSendStateFailed) +
                    " and ifnull(msgid,0)<=0",
                &row) ||
      row.GetRecordCount() < 1)
    return 0;
  const std::string touser = row.GetString(0, 0);
  const int totype = row.GetInt(0, 1);
  const std::string key = SqlQuoted(touser);
  // The conversation's rows as its chat reads them (a group's from the group itself),
  // each half along its index.
  const std::string shown = totype == 1 ? " and fromgroup=" + key : std::string();
  const std::string others =
      shown + " and deleted=0 and id<>" + id + " order by sendtime desc limit 1";
  std::string newest;
  for (const std::string& half :
       TConversationRows::Halves(touser, TConversationRows::OwnAccount())) {
    TRecordSet found;
    if (db->Exec("select sendtime from nq_message where " + half + others, &found) &&
        found.GetRecordCount() > 0 && found.GetString(0, 0) > newest)
      newest = found.GetString(0, 0);
  }
  std::string sendtime = GetLocalTimeString();
  if (!newest.empty() && newest >= sendtime) {
    const std::string after = TimeTextAfter(newest, 1);
    if (!after.empty()) sendtime = after;
  }
  const std::string time = SqlQuoted(sendtime);
  if (!UpdateRow(db, "update nq_message set sendtime=" + time +
                         ",sendstate=" + Num(kSendStateSending) + " where id=" + id))
    return 0;
  const std::string conversation = "msgid=" + id + ",msgtype=" + Num(row.GetInt(0, 2)) +
                                   ",content=" + SqlQuoted(row.GetString(0, 3)) + ",crtime=" + time;
  if (!UpdateRow(db,
                 "update nq_messagenew set " + conversation + ",deleted=0 where account=" + key)) {
    db->Exec("insert into nq_messagenew(account,accountid,msgid,msgtype,content,crtime) values(" +
             key + "," + Num(SqlLeadingNumber(touser)) + "," + id + "," + Num(row.GetInt(0, 2)) +
             "," + SqlQuoted(row.GetString(0, 3)) + "," + time + ")");
  }
  return 1;
}

std::string TSentMessageStore::ResentMessageJson(int localId) {
  TRecordSet row;
  {
    TAutoLock dbLock(DatabaseMutex());
    TDBManager* db = Database();
    if (!db ||
        !db->Exec("select msgid,msgtype,fromuser,fromgroup,fromver,device,touser,totype,content,"
                  "remark,atflag,sendtime from nq_message where id=" +
                      Num(localId) + " and deleted=0 and sendflag=1",
                  &row) ||
        row.GetRecordCount() < 1)
      return std::string();
  }
  return TMessageService::BuildMessageJson(
      localId, row.GetInt64(0, 0), row.GetInt(0, 1), row.GetString(0, 2), row.GetString(0, 3),
      row.GetInt(0, 4), row.GetInt(0, 5), row.GetString(0, 6), row.GetInt(0, 7),
      row.GetString(0, 8), row.GetString(0, 9), 1, row.GetInt(0, 10), row.GetString(0, 11));
}

int TSentMessageStore::MarkSendFailed(int localId) {
  TAutoLock dbLock(DatabaseMutex());
  TDBManager* db = Database();
  if (!db) return 0;
  return db->Exec("update nq_message set sendstate=" + Num(kSendStateFailed) +
                  " where id=" + Num(localId));
}

int TSentMessageStore::MarkRevoked(int localId) {
  TAutoLock dbLock(DatabaseMutex());
  TDBManager* db = Database();
  if (!db) return 0;
  return UpdateRow(db, "update nq_message set revokeflag=1  where id=" + Num(localId)) ? 1 : 0;
}
