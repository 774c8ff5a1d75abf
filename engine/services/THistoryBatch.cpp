#include "services/THistoryBatch.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

#include "db/TDBManager.h"
#include "db/TSqlStatement.h"
#include "services/TConversationRows.h"
#include "services/TMessageFilter.h"
#include "services/TMessageOrder.h"
#include "services/TMessageStore.h"
#include "services/TMessageType.h"
#include "services/TReadRule.h"
#include "services/TReceivedRows.h"
#include "services/TRefusedTexts.h"

namespace {

// The rows one batch adds to a conversation.
struct TAddedRows {
  const THistoryRecord* newest = nullptr;  // the newest row shown in the conversation
  int newestId = 0;
};
using TListRows = std::map<std::string, TAddedRows>;

TListRows Conversations(const std::set<std::string>& conversations, const std::string& own) {
  TListRows rows;
  for (const std::string& conversation : conversations) {
    if (!conversation.empty() && conversation != own) rows.emplace(conversation, TAddedRows());
  }
  return rows;
}

// Notes r, stored under the local id id, as its conversation's newest row shown.
void Note(TListRows* rows, const THistoryRecord& r, int id) {
  // A row belongs only to the conversations named by its sender or its receiver.
  for (const std::string* key : {&r.fromuser, &r.touser}) {
    if (key == &r.touser && r.touser == r.fromuser) break;
    auto found = rows->find(*key);
    if (found == rows->end()) continue;
    const bool shown =
        IsGroupTarget(*key) ? r.touser == *key && r.touser == r.fromgroup : r.totype == 0;
    if (shown) {
      found->second.newest = &r;
      found->second.newestId = id;
    }
  }
}

// records without the texts the account refused since refusalsAt: a refusal kept by
// another road (the live one, another device's notice) after the records were judged.
// The generation moves only under the insert lock the caller holds, so a refusal kept
// after this look finds the rows stored and takes them out. *left holds the records
// left when some are refused.
const std::vector<THistoryRecord>& Unrefused(const std::vector<THistoryRecord>& records,
                                             long long refusalsAt, const std::string& own,
                                             std::vector<THistoryRecord>* left) {
  if (refusalsAt == TRefusedTexts::Generation()) return records;
  const TRefusedTexts refused = TRefusedTexts::Load();
  auto isRefused = [&](const THistoryRecord& r) {
    return TMessageFilter::Judge(r.fromuser, r.touser, r.msgtype, r.content, r.msgid, own,
                                 std::string(), refused) == TMessageFilter::kRefusedBefore;
  };
  if (std::none_of(records.begin(), records.end(), isRefused)) return records;
  std::copy_if(records.begin(), records.end(), std::back_inserter(*left),
               [&](const THistoryRecord& r) { return !isRefused(r); });
  return *left;
}

}  // namespace

THistoryBatch::THistoryBatch(TDBManager& db) : m_db(db) {
  // A download's rows file their index entries all over the time range (the messages
  // of one second in every conversation sit side by side): with SQLite's default
  // cache of 2 MB the pages they touch were written out and read back again within
  // the transaction. The memory is given back with the batch. A size set in pages
  // was chosen by someone and stays.
  if (TSqlStatement* size = db.Cached("PRAGMA cache_size")) {
    if (size->Step() == TSqlStatement::kRow) m_cacheBefore = size->ColumnInt64(0);
    size->Reset();
  }
  m_widened = m_cacheBefore < 0 && m_cacheBefore > -kCacheKiB &&
              db.Exec("PRAGMA cache_size=" + std::to_string(-kCacheKiB), nullptr, 0) == 1;
}

THistoryBatch::~THistoryBatch() {
  if (m_widened) m_db.Exec("PRAGMA cache_size=" + std::to_string(m_cacheBefore), nullptr, 0);
}

int THistoryBatch::Write(const std::vector<THistoryRecord>& judged,
                         const std::set<std::string>& conversations, long long refusalsAt) {
  if (judged.empty()) return 0;
  const std::string own = TReceivedRows::TAccount::Current().own;
  std::vector<THistoryRecord> left;
  const std::vector<THistoryRecord>& records = Unrefused(judged, refusalsAt, own, &left);
  if (records.empty()) return 0;
  // The stored ids of the batch's range are read once, and the writer remembers what
  // this batch adds.
  long long low = records.front().msgid;
  long long high = low;
  for (const THistoryRecord& r : records) {
    low = std::min(low, r.msgid);
    high = std::max(high, r.msgid);
  }
  TReceivedRows rows(m_db, low, high);
  if (!rows.Ready()) return -1;
  // Rows that a message the user wrote reads, stored before or in this batch, are
  // stored read at once: marking them afterwards wrote most rows of a download twice.
  TReadRule reads(m_db, own);
  auto place = [](const THistoryRecord& r) {
    return TMessageOrder(r.sendtime, r.msgid, TMessageOrder::kNotStored);
  };
  for (const THistoryRecord& r : records) {
    if (TReadRule::Reads(r, own)) reads.Add(r, place(r));
  }
  TListRows stored = Conversations(conversations, own);
  std::map<std::string, TMessageOrder> readers;  // the newest added by conversation
  int added = 0;
  for (const THistoryRecord& r : records) {
    const int id = rows.Insert(r, reads.IsRead(r, place(r)));
    // A row that cannot be written (a full disk, a file locked elsewhere) fails the
    // batch: its last id must not move past rows that were never stored.
    if (id == TReceivedRows::kFailed) return -1;
    if (id <= 0) continue;
    ++added;
    Note(&stored, r, id);
    if (TReadRule::Reads(r, own)) {
      const TMessageOrder at(r.sendtime, r.msgid, id);
      auto [reader, first] = readers.emplace(TConversationRows::Of(r, own), at);
      if (!first && reader->second < at) reader->second = at;
    }
  }
  // In the same transaction: the list rows change with the rows they point at, and
  // cost no commit of their own.
  for (const auto& [conversation, into] : stored) {
    if (into.newest) {
      TMessageStore::UpsertConversation(conversation, into.newestId, into.newest->msgtype,
                                        into.newest->content, into.newest->sendtime);
    }
  }
  // The rows stored before a message the batch added that reads them.
  for (const auto& [conversation, at] : readers)
    TMessageStore::MarkConversationSeen(conversation, static_cast<int>(at.Id()));
  return added;
}
