// Downloaded rows written inside one transaction of the caller's: the rows that are
// not stored yet, each conversation's list row, and the read marks of the messages the
// user wrote (TReadRule).
#ifndef TESMO_SERVICES_THISTORYBATCH_H
#define TESMO_SERVICES_THISTORYBATCH_H

#include <set>
#include <string>
#include <vector>

#include "services/THistoryRecord.h"

class TDBManager;

class THistoryBatch {
 public:
  // The page cache a batch works with, in KiB.
  static constexpr long long kCacheKiB = 16384;

  // The caller holds the message insert lock and the database lock on db for the
  // batch's whole life. The page cache is widened until the batch goes.
  explicit THistoryBatch(TDBManager& db);
  ~THistoryBatch();
  THistoryBatch(const THistoryBatch&) = delete;
  THistoryBatch& operator=(const THistoryBatch&) = delete;

  // Writes records inside the caller's transaction and brings each conversation of
  // conversations up to date: its list row points at its newest new row, and its
  // rows up to the newest message the user wrote in it, stored before or in the
  // batch, are read. refusalsAt: the generation of the account's refusals the
  // records were judged by (TRefusedTexts::Generation); the texts refused since are
  // left out. The number of rows inserted, or -1 when a row could not be written.
  int Write(const std::vector<THistoryRecord>& records, const std::set<std::string>& conversations,
            long long refusalsAt);

 private:
  TDBManager& m_db;
  long long m_cacheBefore = 0;  // as "PRAGMA cache_size" reads it
  bool m_widened = false;
};

#endif
