#include "services/THistorySync.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <thread>
#include <utility>

#include "base/TAPIPacket.h"
#include "base/TAutoLock.h"
#include "base/TStopFlag.h"
#include "db/SqlText.h"
#include "db/TAccountScope.h"
#include "db/TDBManager.h"
#include "db/TDatabaseLock.h"
#include "db/TRecordSet.h"
#include "db/TSaveInfoType.h"
#include "db/TSqlStatement.h"
#include "net/THttpRequestService.h"
#include "net/TServerKeys.h"
#include "net/TUrlCodec.h"
#include "services/TContactCache.h"
#include "services/TGroupCatchUp.h"
#include "services/TGroupSetNotices.h"
#include "services/THistoryBatch.h"
#include "services/TMessageIds.h"
#include "services/TMessageInsertLock.h"
#include "services/TMessageService.h"
#include "services/TMessageStore.h"
#include "services/TMessageType.h"
#include "services/TReceivedRows.h"
#include "services/TRefusedTexts.h"
#include "services/TServiceContext.h"
#include "services/TServiceDatabase.h"
#include "services/TUserService.h"
#include "util/TJsonHelper.h"
#include "util/TJsonText.h"
#include "util/TTextUtil.h"

namespace {

constexpr char kPersonKey[] = "PERSON";
constexpr int kUserPageSize = 30;

std::string Num(long long v) { return std::to_string(v); }

std::string OwnAccount() {
  TServiceContext* core = TServiceContext::Instance();
  return core ? core->GetAccount() : std::string();
}

bool NamesGroup(const std::string& account) { return account.find("group") != std::string::npos; }

// The smallest and the largest plain number of a comma-separated id list; 0 and 0
// when there is none.
std::pair<long long, long long> ListedIdRange(const std::string& ids) {
  std::vector<std::string> items;
  SplitString(ids, ',', items);
  std::pair<long long, long long> range(0, 0);
  for (const std::string& item : items) {
    const std::string id = Trim(item);
    if (!SqlIsDecimalId(id)) continue;
    const long long number = SqlLeadingNumber(id);
    if (number > 0 && (range.first == 0 || number < range.first)) range.first = number;
    range.second = std::max(range.second, number);
  }
  return range;
}

// The newest `keep` plain ids of a comma-separated list, each once, in list order.
std::string NewestIds(const std::string& list, int keep) {
  std::vector<std::string> items;
  SplitString(list, ',', items);
  std::vector<std::pair<long long, std::string>> valid;
  std::set<long long> seen;
  for (const std::string& item : items) {
    std::string id = Trim(item);
    if (!SqlIsDecimalId(id)) continue;
    const long long number = SqlLeadingNumber(id);
    if (seen.insert(number).second) valid.emplace_back(number, std::move(id));
  }
  if (keep <= 0) return "";
  long long oldest = 0;  // the oldest id kept
  if (valid.size() > static_cast<size_t>(keep)) oldest = *std::next(seen.rbegin(), keep - 1);
  std::string ids;
  for (const auto& [number, id] : valid)
    if (number >= oldest) ids += (ids.empty() ? "" : ",") + id;
  return ids;
}

// The path on the IM server: the group form for a group target.
std::string HistoryPath(const std::string& target, const char* name) {
  return std::string(IsGroupTarget(target) ? "/im/message/group/" : "/im/message/user/") + name;
}

// Stores the pages handed to it on a thread of its own, one at a time and in the
// order given; joined before the next page starts and when it goes.
class TPageStorer {
 public:
  TPageStorer(THistorySync& sync, std::string target) : m_sync(sync), m_target(std::move(target)) {}
  ~TPageStorer() { Finish(); }
  TPageStorer(const TPageStorer&) = delete;
  TPageStorer& operator=(const TPageStorer&) = delete;

  // Hands page over and returns an empty page that keeps the record buffer of the one
  // stored before: the next pages are read into memory already in use, not grown
  // into and faulted in anew for every group.
  THistoryPage Store(THistoryPage page) {
    Finish();
    THistoryPage next;
    next.records = std::move(m_page.records);
    next.records.clear();
    m_page = std::move(page);
    // The page belongs to the account the download works for.
    m_thread = std::thread([this, stamp = TAccountScope::OfThread()] {
      TAccountScope scope(stamp);
      try {
        m_sync.StoreFetchedPage(m_target, &m_page, 1);
      } catch (...) {
        // Out of memory at worst: the rows stay on the server and the last id was
        // not moved past them, so the next synchronisation fetches them again.
      }
    });
    return next;
  }
  void Finish() {
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  THistorySync& m_sync;
  const std::string m_target;
  THistoryPage m_page;
  std::thread m_thread;
};

}  // namespace

THistorySync::THistorySync(THttpRequestService& service, std::string readBefore)
    : m_service(service) {
  m_line.afterTime = std::move(readBefore);
}

int THistorySync::OnGetHistoryRequest(TAPIPacket* packet) {
  const std::string target = packet->s1;
  std::string ids;
  // A failure is answered as one: the request gets its second run, and the program
  // does not take a passing server error for the start of the conversation. A
  // server that lists no ids has answered, and that is a success.
  const int pagesize =
      static_cast<int>(std::clamp<long long>(SqlLeadingNumber(packet->s3), 0, 1000));
  int result =
      FetchHistoryIds(packet, target, SqlLeadingNumber(packet->s2), pagesize, &ids, pagesize);
  if (result == 0 && !ids.empty()) result = GetMidHistory(packet, ids, 0, 1);
  // The answer carries no reply text: the program reads the stored rows. It learns
  // where the page ended, since a page of rows it does not show (recalled, relayed
  // from a child group) is no end of the history.
  packet->s4.clear();
  const long long oldest = result == 0 ? ListedIdRange(ids).first : 0;
  packet->b = static_cast<int>(std::min<long long>(oldest, INT_MAX));
  return result;
}

int THistorySync::SyncUserHistory(TAPIPacket* packet) {
  return SyncConversation(packet, kUserPageSize, 1);
}

int THistorySync::SyncGroupHistory(TAPIPacket* packet) {
  const std::string group = packet->s1;
  // What came while the user was away is what is newer than the newest message this
  // device had; older ones filled in on the way are history, stored read as paging
  // stores them. A first download keeps its line by time.
  const long long had = GetLastHistoryId(group);
  if (m_line.afterTime.empty()) {
    if (had > 0)
      m_line.afterId = had;
    else
      m_line.afterTime = packet->s2;
  }
  TGroupCatchUp catchUp(had);
  const int result = catchUp.Walk([&](long long below, std::string* ids) {
    if (IsEngineStopping() || TAccountScope::IsLoginOver()) return TGroupCatchUp::kStopped;
    // A page that lists more than it was asked for is the catch-up's to bound.
    return FetchHistoryIds(packet, group, below, TGroupCatchUp::kPageSize, ids,
                           static_cast<int>(TGroupCatchUp::kLimit));
  });
  // A page that did not come leaves the last id where it was: what the pages before
  // it listed is stored, and the next pass asks again from the same line.
  if (result != 0) m_incomplete = true;
  if (result == TGroupCatchUp::kStopped) return 0;
  const std::string ids = catchUp.Ids();
  if (!ids.empty() && GetMidHistory(packet, ids, kFinishAtEnd, 0) != 0) m_incomplete = true;
  return 0;
}

int THistorySync::SyncConversation(TAPIPacket* packet, int pagesize, int seeflag) {
  std::string ids;
  if (FetchHistoryIds(packet, packet->s1, -1, pagesize, &ids, pagesize) != 0 ||
      (!ids.empty() && GetMidHistory(packet, ids, 1, seeflag) != 0)) {
    m_incomplete = true;
  }
  return 0;
}

int THistorySync::SyncHistoryByLoginTime(TAPIPacket* packet) {
  const std::string url = m_service.GetServerUrl(HistoryPath("", "gethistory.do"), kImServer) +
                          "?logintime=" + UrlEncode(packet->s2);
  // Pages are stored a few at a time: one transaction and one conversation upkeep
  // per group of pages instead of per page. Each group is stored on a thread of its
  // own while the next pages are fetched and read; groups are stored one after the
  // other, in order, and all before this returns.
  THistoryPage pending;
  // A group and a page or two past it, grown into once.
  pending.records.reserve(kStoreRows + kStoreRows / 8);
  TPageStorer storer(*this, packet->s1);
  bool storing = false;  // a group was handed to the storer
  auto store = [&] {
    // The details come over this thread's HTTP client, before the rows are stored.
    FetchUnknownSenders(packet, pending.senders);
    THistoryPage next = storer.Store(std::move(pending));
    if (next.records.capacity() < kStoreRows) next.records.reserve(kStoreRows + kStoreRows / 8);
    pending = std::move(next);
    storing = true;
  };
  long long lastid = GetLastHistoryId("");
  // A later pass: what is newer than the last download came while the user was away.
  if (m_line.afterTime.empty()) m_line.afterId = lastid;
  while (!IsEngineStopping() && !TAccountScope::IsLoginOver()) {
    if (m_service.Get(packet, url + "&lastid=" + Num(lastid)) != 0 || packet->s4.empty()) break;
    const long long before = pending.maxid;
    if (!ReadHistory(packet->s4, 0, &pending, m_line, Refused())) break;
    // Done when the server says so, and when it does not move on (it would be asked
    // the same page forever).
    const bool done = pending.finish != 0 || pending.maxid <= std::max(before, lastid);
    const long long reached = std::max(before, pending.maxid);
    const size_t waiting = pending.records.size() + pending.revokes.size();
    if (done || waiting >= (storing ? kStoreRows : kFirstStoreRows)) store();
    if (done) break;
    lastid = std::max(lastid, reached);
  }
  if (!pending.records.empty() || !pending.revokes.empty() || pending.maxid > 0) store();
  storer.Finish();
  return 0;
}

std::string THistorySync::GetHistoryIds(TAPIPacket* packet, const std::string& target,
                                        long long lastid, int pagesize) {
  std::string ids;
  FetchHistoryIds(packet, target, lastid, pagesize, &ids, pagesize);
  return ids;
}

int THistorySync::FetchHistoryIds(TAPIPacket* packet, const std::string& target, long long lastid,
                                  int pagesize, std::string* ids, int keep) {
  ids->clear();
  std::string url = m_service.GetServerUrl(HistoryPath(target, "gethistoryid.do"), kImServer) +
                    "?lastid=" + Num(lastid) + "&pagesize=" + Num(pagesize);
  if (!target.empty()) url += "&touser=" + UrlEncode(target);
  const int exchange = m_service.Get(packet, url);
  if (exchange != 0) return exchange;
  Json::Value root = TJsonHelper::ParseAccepted(packet->s4);
  if (root.isNull()) return kHttpUndecodable;
  Json::Value result = TJsonHelper::GetValue(root, "result");
  if (!result.isObject()) return kHttpUndecodable;
  // What a server lists beyond the page it was asked for is not fetched: a page of ten
  // thousand ids would cost a hundred downloads.
  *ids = NewestIds(TJsonHelper::GetString(result, "msgids"), keep);
  return 0;
}

int THistorySync::GetMidHistory(TAPIPacket* packet, const std::string& ids, int finishConversations,
                                int seeflag) {
  if (ids.empty()) return 0;
  const std::string target = packet->s1;
  const std::string missing = FilterMissingIds(target, ids);
  // Once every listed message is stored, the newest of them is downloaded, also when
  // the rows came another way (a push, an earlier download that failed part way).
  auto allStored = [&] {
    if (!m_incomplete) SetLastHistoryId(target, ListedIdRange(ids).second);
  };
  if (missing.empty()) {
    allStored();
    return 0;
  }
  const std::string url =
      m_service.GetServerUrl(HistoryPath(target, "getmidhistory.do"), kImServer);
  std::vector<std::string> list;
  SplitString(missing, ',', list);
  // Oldest first, so a revoke never comes before the message it names.
  std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
    return SqlLeadingNumber(a) < SqlLeadingNumber(b);
  });
  THistoryPage pending;
  bool unstored = false;  // chunks were read into pending
  auto store = [&] {
    if (unstored) StoreHistoryPage(packet, &pending, finishConversations);
    pending = THistoryPage();
    unstored = false;
  };
  int failed = 0;
  bool ended = false;  // before its last chunk
  for (size_t start = 0; start < list.size() && !ended; start += kMidHistoryChunk) {
    if (IsEngineStopping()) {
      failed = kHttpSendFailed;
      break;
    }
    // The login the download was for is over: nothing more is fetched for it.
    if (TAccountScope::IsLoginOver()) break;
    std::string chunk;
    for (size_t i = start; i < list.size() && i < start + kMidHistoryChunk; ++i)
      chunk += (chunk.empty() ? "" : ",") + list[i];
    const std::string body = JsonTextCloseObject(JsonTextStringField("touser", target) +
                                                 JsonTextStringField("msgids", chunk));
    const int exchange = m_service.Post(packet, url, body);
    if (exchange != 0 || packet->s4.empty()) {
      failed = exchange != 0 ? exchange : kHttpUndecodable;
      ended = true;
      break;
    }
    if (ReadHistory(packet->s4, seeflag, &pending, m_line, Refused())) {
      unstored = true;
      if (pending.records.size() + pending.revokes.size() >= kStoreRows) store();
    } else {
      // An unreadable chunk stores nothing; the later chunks are still fetched, but
      // the last id stays below the missing rows (the chunks before it reach theirs).
      store();
      failed = kHttpUndecodable;
      m_incomplete = true;
    }
  }
  store();
  // What the chunks before a failed one stored is announced all the same.
  FinishStored();
  if (failed == 0 && !ended && !TAccountScope::IsLoginOver()) allStored();
  return failed;
}

TRefusedTexts* THistorySync::Refused() {
  if (!m_refused) m_refused = TRefusedTexts::Load();
  return &*m_refused;
}

void THistorySync::FinishStored() {
  std::set<std::string> conversations;
  conversations.swap(m_unfinished);
  for (const std::string& conversation : conversations) FinishConversation(conversation);
}

std::string THistorySync::FilterMissingIds(const std::string& target, const std::string& ids) {
  std::vector<std::string> items;
  SplitString(ids, ',', items);
  std::vector<std::string> list;
  long long low = 0;
  long long high = 0;
  for (std::string& item : items) {
    item = Trim(item);
    if (!SqlIsDecimalId(item)) continue;
    const long long id = SqlLeadingNumber(item);
    // The server's order is not promised: bound the query by the smallest and the
    // largest id, not by the first and the last.
    low = list.empty() ? id : std::min(low, id);
    high = list.empty() ? id : std::max(high, id);
    list.push_back(item);
  }
  if (list.empty()) return "";

  std::set<long long> stored;
  {
    TAutoLock lock(DatabaseMutex());
    TDBManager* db = ServiceDatabase();
    TRecordSet rows;
    const std::string range = "msgid>=" + Num(low) + " and msgid<=" + Num(high);
    const std::string sql =
        IsGroupTarget(target)
            ? "select msgid  from nq_message where  accountid=" + Num(SqlLeadingNumber(target)) +
                  " and " + range + " and totype=1 "
            : "select msgid  from nq_message where  " + range + " and totype=0";
    if (db && db->Exec(sql, &rows)) {
      for (int i = 0; i < rows.GetRecordCount(); ++i) stored.insert(rows.GetInt64(i, 0));
    }
  }
  std::string missing;
  for (const std::string& item : list) {
    if (stored.count(SqlLeadingNumber(item))) continue;
    missing += (missing.empty() ? "" : ",") + item;
  }
  return missing;
}

int THistorySync::ParseHistory(TAPIPacket* packet, const std::string& reply,
                               int finishConversations, int seeflag, int* finish) {
  THistoryPage page;
  if (!ReadHistory(reply, seeflag, &page, m_line, Refused())) return 0;
  if (finish) *finish = page.finish;
  StoreHistoryPage(packet, &page, finishConversations);
  return 1;
}

void THistorySync::StoreHistoryPage(TAPIPacket* packet, THistoryPage* page,
                                    int finishConversations) {
  FetchUnknownSenders(packet, page->senders);
  StoreFetchedPage(packet->s1, page, finishConversations);
}

void THistorySync::StoreFetchedPage(const std::string& target, THistoryPage* page,
                                    int finishConversations) {
  // Kept for the later roads: the refused texts may come in an older page. Each was
  // told to its sender by the notice that names it. A text an earlier part of this
  // download stored already is taken out with it.
  std::set<std::string> takenOut;
  bool stored = page->refusals.empty() || TRefusedTexts::RememberTold(page->refusals, &takenOut);
  stored =
      StoreHistoryBatch(page->records, page->conversations, page->refusalsAt) != kStoreFailed &&
      stored;
  // Revokes after the messages they came with are stored, so a revoke finds the
  // message it names even when both came in one page.
  if (!page->revokes.empty()) {
    std::set<std::string> revokeConversations;
    stored = StoreRecalls(&page->revokes, &revokeConversations) && stored;
    page->conversations.insert(revokeConversations.begin(), revokeConversations.end());
  }
  // Their chats show the lines taken out no more.
  page->conversations.insert(takenOut.begin(), takenOut.end());
  // The group rows follow the "set" notices a later pass brought from the user's
  // absence. Older ones (paging, a first download) are history the group list has
  // outdated.
  if (m_line.afterTime.empty() && m_line.afterId >= 0) {
    std::map<std::string, std::set<long long>> notices;
    for (const THistoryRecord& r : page->records) {
      if (r.msgtype == kGroupNotifyType && r.totype == 1 && r.msgid > m_line.afterId &&
          TGroupSetNotices::IsSetNotice(r.content))
        notices[r.touser].insert(r.msgid);
    }
    for (const auto& [group, ids] : notices) TGroupSetNotices::ApplyNewest(group, ids);
  }
  // Only after the rows are stored: a download cut short, or one whose rows could
  // not be written, starts again from them.
  if (!stored) m_incomplete = true;
  if (page->maxid > 0 && !m_incomplete) SetLastHistoryId(target, page->maxid);
  if (finishConversations == kFinishAtEnd) {
    m_unfinished.insert(page->conversations.begin(), page->conversations.end());
  } else if (finishConversations) {
    for (const std::string& conversation : page->conversations) FinishConversation(conversation);
  }
}

void THistorySync::FetchUnknownSenders(TAPIPacket* packet, const std::set<std::string>& senders) {
  const std::string own = OwnAccount();
  TContactCache* cache = ServiceContactCache();
  std::string unknown;
  for (const std::string& sender : senders) {
    if (sender.empty() || NamesGroup(sender) || sender == own) continue;
    if (cache && cache->Contains(sender)) continue;
    unknown += (unknown.empty() ? "" : ",") + sender;
  }
  if (unknown.empty()) return;
  const std::string reply = packet->s4;
  TUserService(m_service).GetDetailList(packet, unknown, 0);
  packet->s4 = reply;
}

int THistorySync::StoreHistoryBatch(const std::vector<THistoryRecord>& records,
                                    const std::set<std::string>& conversations,
                                    long long refusalsAt) {
  // The message insert lock first: the send and receive paths read back their own
  // rows by the newest id and must not see these in between.
  TAutoLock insertLock(MessageInsertLock());
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = ServiceDatabase();
  if (!db) return kStoreFailed;
  if (records.empty()) return 0;
  THistoryBatch batch(*db);
  if (!db->BeginTransaction(0)) return kStoreFailed;
  const int inserted = batch.Write(records, conversations, refusalsAt);
  if (inserted < 0 || !db->CommitTransaction(0)) {
    db->RollbackTransaction(0);
    return kStoreFailed;
  }
  return inserted;
}

bool THistorySync::StoreRecalls(std::vector<THistoryRecord>* revokes,
                                std::set<std::string>* conversations) {
  TAutoLock insertLock(MessageInsertLock());
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = ServiceDatabase();
  if (!db) return false;
  THistoryBatch batch(*db);
  if (!db->BeginTransaction(0)) return false;
  // One transaction for the flags and their notices: a notice that cannot be stored
  // leaves its message unflagged, and the next copy of the recall applies it whole.
  std::vector<THistoryRecord> kept;
  for (THistoryRecord& r : *revokes) {
    int seen = 0;
    const int revoked =
        TMessageStore::MarkRevokedByMsgId(SqlLeadingNumber(r.content), r.touser, r.fromuser, &seen);
    if (revoked == 0) continue;  // a revoke of a message never stored is dropped
    if (seen) r.seeflag = 1;
    r.content = Num(revoked);
    conversations->insert(r.fromuser);
    conversations->insert(r.touser);
    kept.push_back(std::move(r));
  }
  // A recall is no text to refuse.
  const long long refusalsAt = TRefusedTexts::Generation();
  if ((!kept.empty() && batch.Write(kept, *conversations, refusalsAt) < 0) ||
      !db->CommitTransaction(0)) {
    db->RollbackTransaction(0);
    return false;
  }
  return true;
}

void THistorySync::FinishConversation(const std::string& target) {
  if (target.empty() || target == OwnAccount()) return;
  std::string json;
  int newest = 0;
  {
    TAutoLock lock(DatabaseMutex());
    TDBManager* db = ServiceDatabase();
    if (!db) return;
    if (IsGroupTarget(target)) {
      // Only the group's own rows: a one-to-one peer may share the number.
      const std::string rows =
          " from nq_message where accountid=" + Num(SqlLeadingNumber(target)) + " and totype=1";
      const long long count = db->QueryInt("select count(*)" + rows, 0);
      if (count > kGroupKeepRows) {
        // The oldest by the server's order: older pages fetched later have higher
        // local ids. Rows the server never numbered (a failed send, a local notice)
        // are not the server's to age out, but take their place among the kept. The
        // newest unread rows stay too, however old, as many as one catch-up brings:
        // the unread count and the "@ me" mark are read from the rows. Older unread
        // ones go, or a group never read would grow by a catch-up at every absence;
        // paging brings them back, read.
        const long long numbered = db->QueryInt("select count(*)" + rows + " and msgid>0", 0);
        const long long keep = std::max(0LL, kGroupKeepRows - (count - numbered));
        const std::string newestFirst = " order by msgid desc,sendtime desc,id desc limit ";
        db->Exec("delete from nq_message where id in (select id" + rows +
                 " and msgid>0 and id not in (select id" + rows + " and msgid>0" + newestFirst +
                 Num(keep) + ") and id not in (select id" + rows + " and msgid>0 and seeflag=0" +
                 newestFirst + Num(TGroupCatchUp::kLimit) + "))");
      }
    }
    newest = static_cast<int>(
        db->QueryInt("select msgid from nq_messagenew where account=" + SqlQuoted(target), 0));
    if (newest > 0) json = BuildMessageJson(newest);
  }
  if (newest > 0 && !json.empty() && IsNewMessageId(newest))
    m_service.RaiseEvent(_EVENT_COME_IMMESSAGE, 1, newest, json);
  m_service.RaiseEvent(_EVENT_COME_HISTORYIM, 0, 0, target);
}

std::string THistorySync::BuildMessageJson(int id) {
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = ServiceDatabase();
  TRecordSet row;
  if (!db ||
      !db->Exec("select id,accountid,msgid,msgtype,fromuser,fromgroup,fromver,device,touser,"
                "totype,content,remark,sendflag,atflag,sendtime from nq_message where id=" +
                    Num(id),
                &row) ||
      row.GetRecordCount() < 1) {
    return "";
  }
  std::string fields;
  int column = 0;
  auto number = [&](const char* key) {
    fields += JsonTextIntField(key, row.GetInt64(0, column++));
  };
  auto text = [&](const char* key) {
    fields += JsonTextStringField(key, row.GetString(0, column++));
  };
  number("id");
  number("accountid");
  number("msgid");
  number("msgtype");
  text("fromuser");
  text("fromgroup");
  number("fromver");
  number("device");
  text("touser");
  number("totype");
  text("content");
  text("remark");
  number("sendflag");
  number("atflag");
  text("sendtime");
  return JsonTextCloseObject(fields);
}

long long THistorySync::GetLastHistoryId(const std::string& target) {
  TDBManager* db = ServiceDatabase();
  if (!db) return 0;
  return SqlLeadingNumber(db->GetSaveInfo(kSaveInfoHistory, target.empty() ? kPersonKey : target));
}

void THistorySync::SetLastHistoryId(const std::string& target, long long id) {
  // Read and write under one lock hold, so two downloads cannot lower the id.
  TAutoLock lock(DatabaseMutex());
  TDBManager* db = ServiceDatabase();
  if (!db || id <= GetLastHistoryId(target)) return;
  db->SetSaveInfoInt(kSaveInfoHistory, target.empty() ? kPersonKey : target, id);
}
