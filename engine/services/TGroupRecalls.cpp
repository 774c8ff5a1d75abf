/*
 * Judges recalls of group messages and keeps undecided ones in the account database until the
 * group's roles are known. Receive judges each arriving recall against the stored member and group
 * rows through JudgeStored. A refusal is remembered under kSaveInfoRefusedRecall. An unknown
 * verdict stores the recall as JSON under kSaveInfoWaitingRecall, keyed by KeyOf. Queue posts an
 * internal request, and Run then drives RunOnce. RunOnce reloads the waiting rows, judges them
 * from the store, fetches roles for groups TRecallSchedule says are due, stores them with
 * StoreRoles and hands every verdict to Settle. Settle marks the recalled row, inserts and
 * announces the notice, and always takes MessageInsertLock before DatabaseMutex.
 */
#include "services/TGroupRecalls.h"

#include <string>
#include <utility>
#include <vector>

#include "base/TAPIPacket.h"
#include "base/TAutoLock.h"
#include "base/TStopFlag.h"
#include "db/SqlText.h"
#include "db/TAccountScope.h"
#include "db/TDBManager.h"
#include "db/TDatabaseLock.h"
#include "db/TRecordSet.h"
#include "db/TSaveInfoType.h"
#include "net/THttpRequestService.h"
#include "services/TGroupProcessor.h"
#include "services/TGroupProtocol.h"
#include "services/TGroupStore.h"
#include "services/TMessageIds.h"
#include "services/TMessageInsertLock.h"
#include "services/TMessageService.h"
#include "services/TMessageStore.h"
#include "services/TMessageType.h"
#include "services/TRecallSchedule.h"
#include "services/TServiceContext.h"
#include "services/TServiceDatabase.h"
#include "util/TJsonHelper.h"
#include "util/TJsonText.h"
#include "util/TTextCodec.h"

namespace {

std::string Num(long long v) { return std::to_string(v); }

// The key under which waiting and refused rows are stored: touser "g1" with msgid 42 gives
// "g1#42". A second arrival of the same recall maps to the same key, which is how Receive detects
// it.
std::string KeyOf(const TGroupRecall& r) { return r.touser + "#" + Num(r.msgid); }

// Writes every field that FromJson reads back, so a waiting recall can be rebuilt from its
// nq_saveinfo row on a later run.
std::string ToJson(const TGroupRecall& r) {
  return JsonTextCloseObject(
      JsonTextIntField("msgid", r.msgid) + JsonTextStringField("fromuser", r.fromuser) +
      JsonTextStringField("fromgroup", r.fromgroup) + JsonTextIntField("device", r.device) +
      JsonTextIntField("fromver", r.fromver) + JsonTextStringField("touser", r.touser) +
      JsonTextIntField("recalled", r.recalled) + JsonTextStringField("remark", r.remark) +
      JsonTextStringField("sendtime", r.sendtime) + JsonTextIntField("seeflag", r.seeflag));
}

// Returns false for text that is not a JSON object, or when msgid or recalled is not positive,
// fromuser is empty, or touser is not a group target. The fields may already be filled when it
// fails.
bool FromJson(const std::string& text, TGroupRecall* r) {
  const Json::Value v = TJsonHelper::Parse(text);
  if (!v.isObject()) return false;
  r->msgid = TJsonHelper::GetInt64(v, "msgid");
  r->fromuser = TJsonHelper::GetString(v, "fromuser");
  r->fromgroup = TJsonHelper::GetString(v, "fromgroup");
  r->device = TJsonHelper::GetInt(v, "device");
  r->fromver = TJsonHelper::GetInt(v, "fromver");
  r->touser = TJsonHelper::GetString(v, "touser");
  r->recalled = TJsonHelper::GetInt64(v, "recalled");
  r->remark = TJsonHelper::GetString(v, "remark");
  r->sendtime = TJsonHelper::GetString(v, "sendtime");
  r->seeflag = TJsonHelper::GetInt(v, "seeflag");
  return r->msgid > 0 && r->recalled > 0 && !r->fromuser.empty() && IsGroupTarget(r->touser);
}

// The recalled message as stored in the group.
struct Recalled {
  // The local nq_message row id: Receive and Settle update revokeflag through it, and Settle
  // stores it as the notice's content.
  int id = 0;
  std::string writer;
  std::string fromgroup;
  bool seen = false;
};

// Looks the message up by its server id inside the group (totype=1) and reads only the first row.
// A failed query, no row, or a non-positive id all count as not found.
bool FindRecalled(TDBManager& db, const TGroupRecall& r, Recalled* out) {
  TRecordSet rows;
  if (!db.Exec("select id,fromuser,fromgroup,seeflag from nq_message where msgid=" +
                   Num(r.recalled) + " and touser=" + SqlQuoted(r.touser) + " and totype=1",
               &rows) ||
      rows.GetRecordCount() < 1 || rows.GetInt(0, 0) <= 0) {
    return false;
  }
  out->id = rows.GetInt(0, 0);
  out->writer = rows.GetString(0, 1);
  out->fromgroup = rows.GetString(0, 2);
  out->seen = rows.GetInt(0, 3) == 1;
  return true;
}

// An accepted recall's notice carries the recall's server id in its group.
bool NoticeStored(TDBManager& db, const TGroupRecall& r) {
  // Only a result of exactly 1 counts as stored; any other result from QueryExists is treated as
  // no notice.
  return db.QueryExists("select 1 from nq_message where msgid=" + Num(r.msgid) +
                        " and touser=" + SqlQuoted(r.touser)) == 1;
}

void Forget(TDBManager& db, const std::string& key) {
  // Removes only the waiting row; a refused marker under the same key lives under another type and
  // stays.
  db.Exec("delete from nq_saveinfo where Type=" + Num(kSaveInfoWaitingRecall) +
          " and Key=" + SqlQuoted(key));
}

// A recall read back from the database, with what its verdict needs.
struct Waiting {
  std::string key;
  TGroupRecall recall;
  Recalled message;
  std::vector<std::string> groups;  // where the recaller's role counts
};

// The recalls waiting in the database, oldest first; with a group, only those whose
// verdict its roles take part in. Rows that cannot be judged any more go: an
// unreadable one, one whose message is gone, one whose notice is stored already (a
// write cut short after the notice).
std::vector<Waiting> LoadWaiting(const std::string* group) {
  // The whole scan, including the deletions, runs under the database lock. It returns nothing when
  // there is no database or the login is over.
  std::vector<Waiting> list;
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = ServiceDatabase();
  if (!db || TAccountScope::IsLoginOver()) return list;
  TRecordSet rows;
  if (!db->Exec("select Key,Content from nq_saveinfo where Type=" + Num(kSaveInfoWaitingRecall) +
                    " order by rowid",
                &rows)) {
    return list;
  }
  for (int i = 0; i < rows.GetRecordCount(); ++i) {
    Waiting w;
    w.key = rows.GetString(i, 0);
    // A row whose key no longer matches its own content is treated as unreadable too.
    if (!FromJson(rows.GetString(i, 1), &w.recall) || KeyOf(w.recall) != w.key) {
      ConsolePrintf("group recall %s: unreadable, dropped\n", JsonQuote(w.key).c_str());
      Forget(*db, w.key);
      continue;
    }
    if (!FindRecalled(*db, w.recall, &w.message) || NoticeStored(*db, w.recall)) {
      Forget(*db, w.key);
      continue;
    }
    // The recall's group comes first, then the group the message was written in if different. A
    // recall in "g1" of a message written in "g2" checks roles in {"g1","g2"}.
    w.groups.push_back(w.recall.touser);
    if (!w.message.fromgroup.empty() && w.message.fromgroup != w.recall.touser)
      w.groups.push_back(w.message.fromgroup);
    // Without a filter every row is kept; with one, a row is kept when any of its groups equals
    // it.
    bool wanted = !group;
    for (const std::string& g : w.groups) wanted = wanted || g == *group;
    if (wanted) list.push_back(std::move(w));
  }
  return list;
}

// Takes the database lock itself, because JudgeStored expects its caller to hold it. It returns
// kUnknown when there is no database.
TGroupRecalls::Verdict StoredVerdict(const Waiting& w) {
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = ServiceDatabase();
  if (!db) return TGroupRecalls::kUnknown;
  return TGroupRecalls::JudgeStored(*db, w.message.writer, w.message.fromgroup, w.recall.touser,
                                    w.recall.fromuser);
}

// With the group server's answers: named in one of the groups allows; not named in
// any, with every group answered, refuses.
TGroupRecalls::Verdict AnsweredVerdict(const Waiting& w,
                                       const std::map<std::string, TGroupRoles>& answers) {
  // Example: groups {"g1","g2"} with only "g1" answered and the recaller not named gives kUnknown.
  // With both answered and the recaller named in neither, it gives kRefused.
  bool all = true;
  for (const std::string& group : w.groups) {
    auto answer = answers.find(group);
    if (answer == answers.end()) {
      all = false;
    } else if (answer->second.Names(w.recall.fromuser)) {
      return TGroupRecalls::kAllowed;
    }
  }
  return all ? TGroupRecalls::kRefused : TGroupRecalls::kUnknown;
}

// Carries out a verdict on a waiting recall, once: accepted, the recalled row is marked,
// the notice stored and announced; refused, the refusal is remembered.
void Settle(THttpRequestService& service, const Waiting& w, TGroupRecalls::Verdict verdict) {
  // kUnknown leaves the waiting row in place for a later run.
  if (verdict == TGroupRecalls::kUnknown) return;
  const TGroupRecall& r = w.recall;
  int id = 0;
  std::string json;
  {
    // The insert lock is taken before the database lock, so the notice insert cannot interleave
    // with other message inserts.
    TAutoLock insertLock(MessageInsertLock());
    TAutoLock lock(DatabaseMutex());
    TDBManager* db = ServiceDatabase();
    if (!db || TAccountScope::IsLoginOver()) return;
    // Settled by another thread meanwhile.
    if (db->GetSaveInfo(kSaveInfoWaitingRecall, w.key).empty()) return;
    Recalled message;
    if (verdict == TGroupRecalls::kRefused) {
      // The refused marker makes Receive drop any later arrival of this recall.
      db->SetSaveInfo(kSaveInfoRefusedRecall, w.key, "1");
    } else if (FindRecalled(*db, r, &message) &&
               db->Exec("update nq_message set revokeflag=1  where id=" + Num(message.id))) {
      // The notice names the local row it recalls, as a recall judged on arrival does.
      const std::string content = Num(message.id);
      // A recall without a send time is stamped with the current time.
      const std::string time = r.sendtime.empty() ? TMessageStore::NowText() : r.sendtime;
      // The notice is marked seen when the recall said so or when the recalled message was already
      // seen.
      const int seen = r.seeflag == 1 || message.seen ? 1 : 0;
      id = TMessageStore::InsertReceivedMessage(r.msgid, r.fromuser, r.fromgroup, r.device,
                                                r.fromver, r.touser, kRevokeType, content, r.remark,
                                                time, kAtNone, seen);
      TServiceContext* core = TServiceContext::Instance();
      const bool fromOwn = core && r.fromuser == core->GetAccount();
      // The event JSON is built only when the insert returned a positive row id.
      if (id > 0) {
        json = TMessageService::BuildMessageJson(id, r.msgid, kRevokeType, r.fromuser, r.fromgroup,
                                                 r.fromver, r.device, r.touser, 1, content,
                                                 r.remark, fromOwn ? 1 : 0, kAtNone, time);
      }
    }
    // Both verdicts remove the waiting row, so a recall is settled once.
    Forget(*db, w.key);
  }
  // Shown as a recall that came now, whenever it was made.
  if (id > 0 && IsNewMessageId(id)) service.RaiseEvent(_EVENT_COME_IMMESSAGE, 0, id, json);
}

}  // namespace

// Clears *revoked and sets *seeflag from the recall before any early return, so callers always
// read defined values.
TGroupRecalls::Outcome TGroupRecalls::Receive(const TGroupRecall& recall, int* revoked,
                                              int* seeflag) {
  if (revoked) *revoked = 0;
  if (seeflag) *seeflag = recall.seeflag;
  if (recall.msgid <= 0 || recall.fromuser.empty()) return kDropped;
  {
    TAutoLock lock(DatabaseMutex());
    TDBManager* db = ServiceDatabase();
    if (!db) return kDropped;
    const std::string key = KeyOf(recall);
    // The verdict made on its first arrival stands: refused, accepted (the notice is
    // stored), or still to come.
    if (!db->GetSaveInfo(kSaveInfoRefusedRecall, key).empty() ||
        !db->GetSaveInfo(kSaveInfoWaitingRecall, key).empty() || NoticeStored(*db, recall)) {
      return kDropped;
    }
    Recalled message;
    if (!FindRecalled(*db, recall, &message)) return kDropped;
    // kAllowed marks the row at once. kRefused remembers the refusal. kUnknown parks the recall as
    // JSON.
    switch (JudgeStored(*db, message.writer, message.fromgroup, recall.touser, recall.fromuser)) {
      case kAllowed:
        // If the update fails nothing is stored, so a later arrival of the same recall is judged
        // afresh.
        if (!db->Exec("update nq_message set revokeflag=1  where id=" + Num(message.id)))
          return kDropped;
        if (revoked) *revoked = message.id;
        if (seeflag && message.seen) *seeflag = 1;
        return kApplied;
      case kRefused:
        db->SetSaveInfo(kSaveInfoRefusedRecall, key, "1");
        return kDropped;
      case kUnknown:
        if (!db->SetSaveInfo(kSaveInfoWaitingRecall, key, ToJson(recall))) return kDropped;
        break;
    }
  }
  // Outside the database lock, a run is queued only when the schedule wants one for this group.
  if (TRecallSchedule::Want(recall.touser)) Queue();
  return kWaiting;
}

TGroupRecalls::Verdict TGroupRecalls::JudgeStored(TDBManager& db, const std::string& writer,
                                                  const std::string& fromgroup,
                                                  const std::string& group,
                                                  const std::string& recaller) {
  // Worked cases: an empty recaller is refused. Recaller "a" on writer "a"'s message is allowed.
  // Recaller "b" whose only member row is an ordinary member is refused. Recaller "b" with no
  // member row is allowed only if a group row names "b" as craccount, and is otherwise unknown.
  if (recaller.empty()) return kRefused;
  if (recaller == writer) return kAllowed;
  std::string groups = SqlQuoted(group);
  // The IN list holds one group, or two when the message came from a different child group.
  if (!fromgroup.empty() && fromgroup != group) groups += "," + SqlQuoted(fromgroup);
  TRecordSet roles;
  if (!db.Exec("select role from nq_groupuser where groupid in (" + groups +
                   ") and account=" + SqlQuoted(recaller),
               &roles)) {
    return kUnknown;
  }
  // A member row is the newest word on a role: it wins over an owner the group row
  // still names after a hand-over.
  for (int i = 0; i < roles.GetRecordCount(); ++i) {
    const int role = roles.GetInt(i, 0);
    if (role == kRoleOwner || role == kRoleManager) return kAllowed;
  }
  // Any member row without role 1 or 2 refuses, even when the group row still names the recaller
  // as owner.
  if (roles.GetRecordCount() > 0) return kRefused;
  TRecordSet owner;
  if (!db.Exec("select 1 from nq_group where groupid in (" + groups +
                   ") and craccount=" + SqlQuoted(recaller),
               &owner)) {
    return kUnknown;
  }
  // No owner match leaves the verdict unknown rather than refused, so the group server is asked.
  return owner.GetRecordCount() > 0 ? kAllowed : kUnknown;
}

// Builds one batch and succeeds only if ExecBatch returns 1. Example for owners {a}, managers {b},
// group g: upsert a as owner and b as manager, demote every other owner or manager of g to member,
// then set g's craccount.
bool TGroupRecalls::StoreRoles(const std::string& group, const TGroupRoles& roles) {
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = ServiceDatabase();
  // A fetch of a login that is over stores nothing.
  if (!db || TAccountScope::IsLoginOver()) return false;
  std::vector<std::string> batch;
  std::string named;
  auto add = [&](const std::set<std::string>& accounts, int role) {
    for (const std::string& account : accounts) {
      TGroupMemberRecord m;
      m.groupid = group;
      m.account = account;
      m.role = role;
      const std::string sql = TGroupStore::BuildMemberUpsertSql(m);
      if (!sql.empty()) batch.push_back(sql);
      // Collects the quoted accounts for the NOT IN list of the demotion below.
      named += (named.empty() ? "" : ",") + SqlQuoted(account);
    }
  };
  add(roles.owners, kRoleOwner);
  add(roles.managers, kRoleManager);
  // The answer names every owner and manager: anyone else is one no longer.
  if (!named.empty()) {
    batch.push_back("update nq_groupuser set role=" + Num(kRoleMember) +
                    " where groupid=" + SqlQuoted(group) + " and role in (" + Num(kRoleOwner) +
                    "," + Num(kRoleManager) + ") and account not in (" + named + ")");
  }
  if (!roles.owner.empty()) {
    batch.push_back("update nq_group set craccount=" + SqlQuoted(roles.owner) +
                    " where groupid=" + SqlQuoted(group));
  }
  return db->ExecBatch(batch) == 1;
}

void TGroupRecalls::OnRolesAnswered(THttpRequestService& service, const std::string& group,
                                    const TGroupRoles& roles) {
  // If storing fails, nothing is judged, so the waiting rows stay for a later run.
  if (!StoreRoles(group, roles)) return;
  const std::map<std::string, TGroupRoles> answers = {{group, roles}};
  for (const Waiting& w : LoadWaiting(&group)) {
    // The rows just stored may already decide the recall. The answer itself is consulted only when
    // they do not.
    Verdict verdict = StoredVerdict(w);
    if (verdict == kUnknown) verdict = AnsweredVerdict(w, answers);
    Settle(service, w, verdict);
  }
}

void TGroupRecalls::Wake() {
  // Queues a run only when the schedule's Wake returns true.
  if (TRecallSchedule::Wake()) Queue();
}

void TGroupRecalls::OnTick(TIMSession&) {
  if (TRecallSchedule::Tick()) Queue();
}

void TGroupRecalls::Queue() {
  TServiceContext* core = TServiceContext::Instance();
  THttpRequestService* service = core ? core->GetRequestService() : nullptr;
  // With no request service, or one that is stopping, the schedule's Abandon is called instead of
  // queuing.
  if (!service || service->IsStopping()) {
    TRecallSchedule::Abandon();
    return;
  }
  TAPIPacket* run = new TAPIPacket;
  run->code = kInternalGroupRecalls;
  run->id = 0;
  service->Enqueue(run);
}

void TGroupRecalls::Run(THttpRequestService& service, TAPIPacket* packet) {
  // Returns at once when Begin refuses. It then repeats RunOnce for as long as End returns true.
  if (!TRecallSchedule::Begin()) return;
  try {
    do {
      RunOnce(service, packet);
    } while (TRecallSchedule::End());
  } catch (...) {
    // Out of memory at worst: the recalls stay in the database for the next run.
    TRecallSchedule::Abandon();
  }
}

void TGroupRecalls::RunOnce(THttpRequestService& service, TAPIPacket* packet) {
  std::vector<Waiting> open;
  // First pass: recalls the store can decide are settled now; the rest go on to the group server.
  for (Waiting& w : LoadWaiting(nullptr)) {
    const Verdict verdict = StoredVerdict(w);
    if (verdict == kUnknown)
      open.push_back(std::move(w));
    else
      Settle(service, w, verdict);
  }
  std::set<std::string> groups;
  for (const Waiting& w : open) groups.insert(w.groups.begin(), w.groups.end());
  // Tells the schedule every group that open recalls depend on.
  TRecallSchedule::Waiting(groups);

  std::map<std::string, TGroupRoles> answers;
  for (const std::string& group : groups) {
    // Stops between fetches once the engine is stopping or the login is over.
    if (IsEngineStopping() || TAccountScope::IsLoginOver()) return;
    if (!TRecallSchedule::Due(group)) continue;
    TGroupRoles roles;
    // A non-zero result is a failed fetch: the group is reported as failed and skipped.
    if (TGroupProcessor(&service).FetchRoles(packet, group, &roles) != 0) {
      TRecallSchedule::Failed(group);
      continue;
    }
    // A store failure ends the run without judging anything against the answers.
    if (!StoreRoles(group, roles)) return;
    TRecallSchedule::Answered(group);
    answers[group] = std::move(roles);
  }
  if (answers.empty()) return;
  std::set<std::string> still;
  // Second pass: each open recall is judged against all answers gathered in this run.
  for (const Waiting& w : open) {
    const Verdict verdict = AnsweredVerdict(w, answers);
    if (verdict == kUnknown)
      still.insert(w.groups.begin(), w.groups.end());
    else
      Settle(service, w, verdict);
  }
  // Reports only the groups whose recalls are still unknown after the answers.
  TRecallSchedule::Waiting(still);
}
