#include "services/THistoryBatch.h"

#include <algorithm>
#include <map>
#include <utility>

#include "db/TDBManager.h"
#include "db/TSqlStatement.h"
#include "services/TMessageStore.h"
#include "services/TMessageType.h"
#include "services/TReceivedRows.h"

namespace {

// The rows one batch adds to a conversation.
struct TAddedRows {
  const THistoryRecord* newest = nullptr;  // the newest row shown in the conversation
  int newestId = 0;
  // The newest row the own account sent into it, in the server's order.
  const THistoryRecord* ownNewest = nullptr;
  int ownNewestId = 0;
};
using TConversationRows = std::map<std::string, TAddedRows>;

// True when a comes after b in the server's order: by server id, by send time where
// either has none.
bool ServerLater(const THistoryRecord& a, const THistoryRecord& b) {
  if (a.msgid > 0 && b.msgid > 0) return a.msgid > b.msgid;
  return a.sendtime > b.sendtime;
}

TConversationRows Conversations(const std::set<std::string>& conversations,
                                const std::string& own) {
  TConversationRows rows;
  for (const std::string& conversation : conversations) {
    if (!conversation.empty() && conversation != own) rows.emplace(conversation, TAddedRows());
  }
  return rows;
}

// Notes r, stored under the local id id, in the conversations it belongs to.
void Note(TConversationRows* rows, const THistoryRecord& r, int id, const std::string& own) {
  // A row belongs only to the conversations named by its sender or its receiver.
  for (const std::string* key : {&r.fromuser, &r.touser}) {
    if (key == &r.touser && r.touser == r.fromuser) break;
    auto found = rows->find(*key);
    if (found == rows->end()) continue;
    TAddedRows& into = found->second;
    const bool shown =
        IsGroupTarget(*key) ? r.touser == *key && r.touser == r.fromgroup : r.totype == 0;
    if (shown) {
      into.newest = &r;
      into.newestId = id;
    }
    if (r.fromuser == own && r.touser == *key &&
        (!into.ownNewest || ServerLater(r, *into.ownNewest))) {
      into.ownNewest = &r;
      into.ownNewestId = id;
    }
  }
}

// True when the own account's newest message of one of r's conversations reads r by
// its server id, as TMessageStore::MarkConversationSeen would mark r: a group's rows
// are those sent to it, a person's the one-to-one rows from or to him. A newest
// message without a server id reads by time; that is left to the statement.
bool ReadByOwnNewest(const TConversationRows& rows, const THistoryRecord& r) {
  if (r.msgid <= 0) return false;
  for (const std::string* key : {&r.fromuser, &r.touser}) {
    auto found = rows.find(*key);
    if (found == rows.end() || !found->second.ownNewest) continue;
    const bool member = IsGroupTarget(*key) ? r.touser == *key : r.totype == 0;
    const long long upTo = found->second.ownNewest->msgid;
    if (member && upTo > 0 && r.msgid <= upTo) return true;
  }
  return false;
}

// Rows stored read by an own message that the batch did not add after all (it was
// stored before) get back the marks they came with; the conversation's marking then
// decides for them as for any other row.
bool Unread(TDBManager& db, const std::vector<std::pair<int, const THistoryRecord*>>& rows) {
  if (rows.empty()) return true;
  TSqlStatement* restore = db.Cached("update nq_message set seeflag=?,atflag=? where id=?");
  if (!restore) return false;
  for (const auto& [id, r] : rows) {
    restore->BindInt(1, r->seeflag);
    restore->BindInt(2, r->atflag);
    restore->BindInt(3, id);
    const bool done = restore->Step() == TSqlStatement::kDone;
    restore->Reset();
    if (!done) return false;
  }
  return true;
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

int THistoryBatch::Write(const std::vector<THistoryRecord>& records,
                         const std::set<std::string>& conversations) {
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
  const std::string own = TReceivedRows::TAccount::Current().own;
  // Rows that the own account's newest message of the batch reads are stored read at
  // once: marking them afterwards wrote most rows of a download twice.
  TConversationRows planned = Conversations(conversations, own);
  for (const THistoryRecord& r : records) Note(&planned, r, 0, own);
  std::vector<std::pair<int, const THistoryRecord*>> added;  // local id, row
  std::vector<std::pair<int, const THistoryRecord*>> storedRead;
  added.reserve(records.size());
  for (const THistoryRecord& r : records) {
    const bool read = ReadByOwnNewest(planned, r) && (r.seeflag != 1 || r.atflag != kAtNone);
    const int id = rows.Insert(r, read);
    // A row that cannot be written (a full disk, a file locked elsewhere) fails the
    // batch: its last id must not move past rows that were never stored.
    if (id == TReceivedRows::kFailed) return -1;
    if (id <= 0) continue;
    added.emplace_back(id, &r);
    if (read) storedRead.emplace_back(id, &r);
  }
  if (added.empty()) return 0;
  // The rows the batch did add decide. They are the only rows that can be new, since
  // the caller holds the insert lock from the first insert to here.
  TConversationRows stored = Conversations(conversations, own);
  for (const auto& [id, r] : added) Note(&stored, *r, id, own);
  storedRead.erase(std::remove_if(storedRead.begin(), storedRead.end(),
                                  [&](const std::pair<int, const THistoryRecord*>& row) {
                                    return ReadByOwnNewest(stored, *row.second);
                                  }),
                   storedRead.end());
  if (!Unread(m_db, storedRead)) return -1;
  // In the same transaction: the list rows change with the rows they point at, and
  // cost no commit of their own. The marking reaches the rows stored before.
  for (const auto& [conversation, into] : stored) {
    if (into.newest) {
      TMessageStore::UpsertConversation(conversation, into.newestId, into.newest->msgtype,
                                        into.newest->content, into.newest->sendtime);
    }
    if (into.ownNewestId > 0) TMessageStore::MarkConversationSeen(conversation, into.ownNewestId);
  }
  return static_cast<int>(added.size());
}
