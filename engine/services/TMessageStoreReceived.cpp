// Storing the messages that other clients (or other devices of this account) sent.
#include "base/TAutoLock.h"
#include "db/TDBManager.h"
#include "db/TDatabaseLock.h"
#include "services/TMessageInsertLock.h"
#include "services/TMessageOrder.h"
#include "services/TMessageStore.h"
#include "services/TMessageType.h"
#include "services/TReadRule.h"
#include "services/TReceivedRows.h"
#include "services/TRefusedTexts.h"

int TMessageStore::StoreReceived(THistoryRecord* r, long long refusalsAt) {
  TAutoLock insertLock(MessageInsertLock());
  if (r->sendtime.empty()) r->sendtime = NowText();
  const TReceivedRows::TAccount account = TReceivedRows::TAccount::Current();
  // A refusal kept since the text was judged (a download's page with another device's
  // notice) found no copy of it to take out; under the insert lock it is seen here, and
  // one kept after this takes the stored row out.
  if (refusalsAt != 0 && refusalsAt != TRefusedTexts::Generation() && !account.own.empty() &&
      r->touser == account.own && r->fromuser != account.own &&
      TRefusedTexts::OnDemand().Contains(r->msgid, r->fromuser)) {
    return 0;
  }
  TReceivedRows::Complete(r, account);
  const bool reads = TReadRule::Reads(*r, account.own);
  int id = 0;
  {
    TAutoLock dbLock(DatabaseMutex());
    TDBManager* db = Database();
    if (!db) return 0;
    // The recalled row was looked up before this lock was taken: whether its notice is
    // stored already is asked here, with the rest.
    TReceivedRows rows(*db, r->msgid, r->msgid);
    // The user may have written a newer message of its conversation before this one
    // came (live, or stored by the download running meanwhile).
    const bool read =
        !reads && TReadRule(*db, account.own)
                      .IsRead(*r, TMessageOrder(r->sendtime, r->msgid, TMessageOrder::kNotStored));
    id = rows.Insert(*r, read);
    if (read && id > 0) {
      r->seeflag = 1;
      r->atflag = kAtNone;
    }
  }
  if (id <= 0) return 0;

  if (!r->totype) {
    UpsertConversation(r->sendflag ? r->touser : r->fromuser, id, r->msgtype, r->content,
                       r->sendtime);
  } else if (r->fromgroup == r->touser) {
    // A message of a child group shown in its parent leaves the parent's row alone.
    UpsertConversation(r->touser, id, r->msgtype, r->content, r->sendtime);
  }
  // Written from another device of this account: the conversation is read up to here.
  if (reads) MarkConversationSeen(r->touser, id);
  return id;
}

int TMessageStore::InsertReceivedMessage(long long msgid, const std::string& fromuser,
                                         const std::string& fromgroup, int device, int fromver,
                                         const std::string& touser, int msgtype,
                                         const std::string& content, const std::string& remark,
                                         const std::string& sendtime, int seeflag,
                                         THistoryRecord* stored, long long refusalsAt) {
  THistoryRecord local;
  THistoryRecord& r = stored ? *stored : local;
  r.msgid = msgid;
  r.fromuser = fromuser;
  r.fromgroup = fromgroup;
  r.device = device;
  r.fromver = fromver;
  r.touser = touser;
  r.msgtype = msgtype;
  r.content = content;
  r.remark = remark;
  r.sendtime = sendtime;
  r.seeflag = seeflag;
  return StoreReceived(&r, refusalsAt);
}
