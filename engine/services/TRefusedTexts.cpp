#include "services/TRefusedTexts.h"

#include <algorithm>
#include <atomic>

#include "base/TAutoLock.h"
#include "db/SqlText.h"
#include "db/TDBManager.h"
#include "db/TDatabaseLock.h"
#include "db/TRecordSet.h"
#include "db/TSaveInfoType.h"
#include "services/TMessageFilter.h"
#include "services/TMessageInsertLock.h"
#include "services/TMessageStore.h"
#include "services/TMessageText.h"
#include "services/TServiceDatabase.h"
#include "util/TJsonHelper.h"
#include "util/TJsonText.h"
#include "util/TTextCodec.h"

namespace {

constexpr char kMsgidKey[] = "msgid";

// Starts above 0, the generation of refusals never read at once.
std::atomic<long long> g_generation{1};

std::string OfKind(int kind) { return "nq_saveinfo where Type=" + std::to_string(kind); }

// Takes the stored copies of the text msgid from sender out of its chat (flagged
// deleted, as the user deletes a line): how many, or -1 when a statement failed. The
// caller holds the database lock on db.
int TakeOut(TDBManager& db, long long msgid, const std::string& sender) {
  if (sender.empty()) return 0;
  TRecordSet rows;
  if (!db.Exec("select id from nq_message where msgid=" + std::to_string(msgid) +
                   " and totype=0 and sendflag=0 and deleted=0 and fromuser=" + SqlQuoted(sender),
               &rows)) {
    return -1;
  }
  for (int i = 0; i < rows.GetRecordCount(); ++i) {
    if (!TMessageStore::DeleteMessage(db, rows.GetInt64(i, 0))) return -1;
  }
  return rows.GetRecordCount();
}

}  // namespace

bool TRefusedTexts::RememberTold(const std::map<long long, std::string>& refusals,
                                 std::set<std::string>* takenOut) {
  return Remember(refusals, false, takenOut);
}

bool TRefusedTexts::RememberTold(long long msgid, const std::string& sender,
                                 std::set<std::string>* takenOut) {
  return Remember({{msgid, sender}}, false, takenOut);
}

void TRefusedTexts::RememberDue(long long msgid, const std::string& sender) {
  Remember({{msgid, sender}}, true, nullptr);
}

bool TRefusedTexts::Remember(const std::map<long long, std::string>& refusals, bool due,
                             std::set<std::string>* takenOut) {
  if (std::none_of(refusals.begin(), refusals.end(), [](const auto& r) { return r.first > 0; }))
    return true;
  // The insert lock first, as the message store takes it: no copy of these texts is
  // stored between the look for stored ones and the commit.
  TAutoLock insertLock(MessageInsertLock());
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = ServiceDatabase();
  // One transaction: a text is taken out when, and only when, its refusal is kept.
  if (!db || !db->BeginTransaction(0)) return false;
  std::set<std::string> senders;
  bool kept = false;
  bool failed = false;
  for (const auto& [msgid, sender] : refusals) {
    if (msgid <= 0) continue;
    const std::string key = std::to_string(msgid);
    if (db->SetSaveInfo(kSaveInfoRefusedText, key, sender)) kept = true;
    if (due) {
      db->SetSaveInfo(kSaveInfoRefusalDue, key, sender);
      continue;
    }
    db->Exec("delete from " + OfKind(kSaveInfoRefusalDue) + " and Key=" + SqlQuoted(key));
    // Another device's refusal may come after its text was stored here: the text came
    // live before the notice, or in a part of the same download stored already.
    const int taken = TakeOut(*db, msgid, sender);
    if (taken < 0) failed = true;
    if (taken > 0) senders.insert(sender);
  }
  if (kept) {
    const std::string refused = OfKind(kSaveInfoRefusedText);
    db->Exec("delete from " + refused + " and Key not in (select Key from " + refused +
             " order by cast(Key as integer) desc limit " + std::to_string(kKept) + ")");
    // A refusal no longer kept is owed no more.
    db->Exec("delete from " + OfKind(kSaveInfoRefusalDue) + " and Key not in (select Key from " +
             refused + ")");
  }
  if (failed || !db->CommitTransaction(0)) {
    db->RollbackTransaction(0);
    return false;
  }
  ++g_generation;
  if (takenOut) takenOut->insert(senders.begin(), senders.end());
  return true;
}

void TRefusedTexts::Told(long long msgid) {
  if (msgid <= 0) return;
  TAutoLock lock(DatabaseMutex());
  if (TDBManager* db = ServiceDatabase())
    db->Exec("delete from " + OfKind(kSaveInfoRefusalDue) +
             " and Key=" + SqlQuoted(std::to_string(msgid)));
}

std::map<long long, std::string> TRefusedTexts::Due() {
  std::map<long long, std::string> due;
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = ServiceDatabase();
  TRecordSet rows;
  if (!db || !db->Exec("select Key,Content from " + OfKind(kSaveInfoRefusalDue), &rows)) return due;
  for (int i = 0; i < rows.GetRecordCount(); ++i) {
    const long long msgid = SqlLeadingNumber(rows.GetString(i, 0));
    if (msgid > 0) due[msgid] = rows.GetString(i, 1);
  }
  return due;
}

bool TRefusedTexts::IsDue(long long msgid) {
  if (msgid <= 0) return false;
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = ServiceDatabase();
  return db && !db->GetSaveInfo(kSaveInfoRefusalDue, std::to_string(msgid)).empty();
}

long long TRefusedTexts::Generation() { return g_generation.load(); }

TRefusedTexts TRefusedTexts::Load() {
  TRefusedTexts refused;
  // Under the database lock, as Remember moves the generation on: the rows read are
  // those of the generation noted.
  TAutoLock lock(DatabaseMutex());
  refused.m_readAt = g_generation.load();
  TDBManager* db = ServiceDatabase();
  TRecordSet rows;
  if (!db || !db->Exec("select Key,Content from " + OfKind(kSaveInfoRefusedText), &rows))
    return refused;
  for (int i = 0; i < rows.GetRecordCount(); ++i)
    refused.m_senders[SqlLeadingNumber(rows.GetString(i, 0))] = rows.GetString(i, 1);
  return refused;
}

TRefusedTexts TRefusedTexts::OnDemand() {
  TRefusedTexts refused;
  refused.m_onDemand = true;
  return refused;
}

void TRefusedTexts::Add(long long msgid, const std::string& sender) {
  if (msgid > 0) m_senders[msgid] = sender;
}

std::string TRefusedTexts::NoticeRemark(const std::string& dest, long long msgid) {
  std::string fields =
      JsonTextStringField("en", TMessageFilter::kRefusalTextEn) + JsonTextStringField("dest", dest);
  if (msgid > 0) fields += JsonTextStringField(kMsgidKey, std::to_string(msgid));
  return JsonTextCloseObject(fields);
}

long long TRefusedTexts::RefusedBy(const std::string& remark, const std::string& touser) {
  const Json::Value root = TJsonHelper::Parse(remark);
  // An older version's notice names no text: it refuses nothing.
  if (!TJsonHelper::HasMember(root, kMsgidKey)) return 0;
  if (TJsonHelper::GetString(root, "dest") != touser) {
    ConsolePrintf("TRefusedTexts: ignored a refusal notice naming another account\n");
    return 0;
  }
  const std::string id = TJsonHelper::GetString(root, kMsgidKey);
  const long long msgid = ParseServerMessageId(id);
  if (msgid <= 0) {
    ConsolePrintf(
        "TRefusedTexts: ignored a refusal notice whose text id (%zu bytes) is no number\n",
        id.size());
  }
  return msgid;
}

bool TRefusedTexts::Contains(long long msgid, const std::string& sender) const {
  const auto found = m_senders.find(msgid);
  if (found != m_senders.end()) return found->second == sender;
  if (!m_onDemand || msgid <= 0 || sender.empty()) return false;
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = ServiceDatabase();
  return db && db->GetSaveInfo(kSaveInfoRefusedText, std::to_string(msgid)) == sender;
}
