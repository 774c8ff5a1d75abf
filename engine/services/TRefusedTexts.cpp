#include "services/TRefusedTexts.h"

#include "base/TAutoLock.h"
#include "db/SqlText.h"
#include "db/TDBManager.h"
#include "db/TDatabaseLock.h"
#include "db/TRecordSet.h"
#include "db/TSaveInfoType.h"
#include "services/TMessageFilter.h"
#include "services/TMessageText.h"
#include "services/TServiceDatabase.h"
#include "util/TJsonHelper.h"
#include "util/TJsonText.h"
#include "util/TTextCodec.h"

namespace {

constexpr char kMsgidKey[] = "msgid";

std::string OfKind(int kind) { return "nq_saveinfo where Type=" + std::to_string(kind); }

}  // namespace

void TRefusedTexts::RememberTold(const std::map<long long, std::string>& refusals) {
  Remember(refusals, false);
}

void TRefusedTexts::RememberTold(long long msgid, const std::string& sender) {
  Remember({{msgid, sender}}, false);
}

void TRefusedTexts::RememberDue(long long msgid, const std::string& sender) {
  Remember({{msgid, sender}}, true);
}

void TRefusedTexts::Remember(const std::map<long long, std::string>& refusals, bool due) {
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = ServiceDatabase();
  if (!db) return;
  bool kept = false;
  for (const auto& [msgid, sender] : refusals) {
    if (msgid <= 0) continue;
    const std::string key = std::to_string(msgid);
    if (db->SetSaveInfo(kSaveInfoRefusedText, key, sender)) kept = true;
    if (due)
      db->SetSaveInfo(kSaveInfoRefusalDue, key, sender);
    else
      db->Exec("delete from " + OfKind(kSaveInfoRefusalDue) + " and Key=" + SqlQuoted(key));
  }
  if (!kept) return;
  const std::string refused = OfKind(kSaveInfoRefusedText);
  db->Exec("delete from " + refused + " and Key not in (select Key from " + refused +
           " order by cast(Key as integer) desc limit " + std::to_string(kKept) + ")");
  // A refusal no longer kept is owed no more.
  db->Exec("delete from " + OfKind(kSaveInfoRefusalDue) + " and Key not in (select Key from " +
           refused + ")");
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

TRefusedTexts TRefusedTexts::Load() {
  TRefusedTexts refused;
  TAutoLock lock(DatabaseMutex());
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
