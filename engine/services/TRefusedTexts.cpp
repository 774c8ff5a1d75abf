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

std::string OfKind() { return "nq_saveinfo where Type=" + std::to_string(kSaveInfoRefusedText); }

}  // namespace

void TRefusedTexts::Remember(long long msgid, const std::string& sender) {
  if (msgid <= 0) return;
  Remember(std::map<long long, std::string>{{msgid, sender}});
}

void TRefusedTexts::Remember(const std::map<long long, std::string>& refusals) {
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = ServiceDatabase();
  if (!db) return;
  bool kept = false;
  for (const auto& [msgid, sender] : refusals) {
    if (msgid > 0 && db->SetSaveInfo(kSaveInfoRefusedText, std::to_string(msgid), sender))
      kept = true;
  }
  if (!kept) return;
  db->Exec("delete from " + OfKind() + " and Key not in (select Key from " + OfKind() +
           " order by cast(Key as integer) desc limit " + std::to_string(kKept) + ")");
}

TRefusedTexts TRefusedTexts::Load() {
  TRefusedTexts refused;
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = ServiceDatabase();
  TRecordSet rows;
  if (!db || !db->Exec("select Key,Content from " + OfKind(), &rows)) return refused;
  for (int i = 0; i < rows.GetRecordCount(); ++i)
    refused.m_senders[SqlLeadingNumber(rows.GetString(i, 0))] = rows.GetString(i, 1);
  return refused;
}

bool TRefusedTexts::IsRefused(long long msgid, const std::string& sender) {
  if (msgid <= 0) return false;
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = ServiceDatabase();
  return db && !sender.empty() &&
         db->GetSaveInfo(kSaveInfoRefusedText, std::to_string(msgid)) == sender;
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
  return found != m_senders.end() && found->second == sender;
}
