#include "services/TRefusedTexts.h"

#include "base/TAutoLock.h"
#include "db/SqlText.h"
#include "db/TDBManager.h"
#include "db/TDatabaseLock.h"
#include "db/TRecordSet.h"
#include "db/TSaveInfoType.h"
#include "services/TServiceDatabase.h"

namespace {
std::string OfKind() { return "nq_saveinfo where Type=" + std::to_string(kSaveInfoRefusedText); }
}  // namespace

void TRefusedTexts::Remember(long long msgid, const std::string& sender) {
  if (msgid <= 0) return;
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = ServiceDatabase();
  if (!db || !db->SetSaveInfo(kSaveInfoRefusedText, std::to_string(msgid), sender)) return;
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

bool TRefusedTexts::Contains(long long msgid, const std::string& sender) const {
  const auto found = m_senders.find(msgid);
  return found != m_senders.end() && found->second == sender;
}
