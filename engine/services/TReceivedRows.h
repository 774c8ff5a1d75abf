// Messages the server sent, written into nq_message by one set of rules whichever road
// brought them (a push, a notice kept here, a page of history): the fields a row takes
// from the account it is stored for, and what makes a message one that is stored
// already.
#ifndef TESMO_SERVICES_TRECEIVEDROWS_H
#define TESMO_SERVICES_TRECEIVEDROWS_H

#include <set>
#include <string>
#include <utility>

#include "services/THistoryRecord.h"

class TDBManager;
class TSqlStatement;

class TReceivedRows {
 public:
  // Who the rows are stored for.
  struct TAccount {
    std::string own;
    std::string ownUserId;
    int ownDevice = 0;
    // The engine core's login; empty without one.
    static TAccount Current();
  };

  // Fills what a row takes from the account and its target: totype, accountid,
  // sendflag, localsend, a seeflag of 0 or 1, and atflag from the remark.
  static void Complete(THistoryRecord* r, const TAccount& account);

  // The caller holds the message insert lock and the database lock on db for the
  // writer's whole life (and the transaction, for a batch). The server ids stored in
  // [low, high] are read once, here.
  TReceivedRows(TDBManager& db, long long low, long long high);
  TReceivedRows(const TReceivedRows&) = delete;
  TReceivedRows& operator=(const TReceivedRows&) = delete;

  // False when the stored ids or the insert statement could not be had.
  bool Ready() const { return m_insert != nullptr; }

  static constexpr int kFailed = -1;
  // The local id of the new row. 0 when the message is stored already: its positive
  // server id in its conversation kind (the group for a group target, else the
  // one-to-one rows), a recall whose notice is stored, a group notice kept before
  // without the server's id that tells the same event (that row takes the id), or a
  // group notice without an id whose copy with one is stored. kFailed when a
  // statement failed. read: stored read (and so without a mention), whatever r says.
  int Insert(const THistoryRecord& r, bool read = false);

 private:
  TDBManager& m_db;
  TSqlStatement* m_insert = nullptr;
  std::set<std::pair<long long, std::string>> m_stored;  // (server id, group or "")
};

#endif
