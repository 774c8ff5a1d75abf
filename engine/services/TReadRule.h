// What the user has read: a conversation is read up to the newest message the user
// wrote in it, in the one order of messages (TMessageOrder), whatever was stored first.
// A row stored after such a message is stored read when it comes no later; the message
// itself, when stored, marks the rows stored before it (TMessageStore::
// MarkConversationSeen). Only rows the user wrote read: those with the server's id and
// those sent from this device, still without one; one the user deleted here no longer
// reads what comes after it. A notice the engine or a server keeps without an id reads
// nothing.
#ifndef TESMO_SERVICES_TREADRULE_H
#define TESMO_SERVICES_TREADRULE_H

#include <map>
#include <optional>
#include <string>

#include "services/THistoryRecord.h"
#include "services/TMessageOrder.h"

class TDBManager;

class TReadRule {
 public:
  // True when r reads its conversation up to itself.
  static bool Reads(const THistoryRecord& r, const std::string& own);
  // Its queries: the newest stored rows of a conversation that read it, by send time,
  // each along an index; ?1 the conversation's target (a group; a peer, or the own
  // account for notes to self), ?2 the own account.
  static const char kGroupReadersSql[];
  static const char kPeerReadersSql[];

  // For a writer that holds the database lock on db while it uses the rule.
  TReadRule(TDBManager& db, std::string own);
  TReadRule(const TReadRule&) = delete;
  TReadRule& operator=(const TReadRule&) = delete;

  // A row that reads (Reads) about to be stored at the place at.
  void Add(const THistoryRecord& reader, const TMessageOrder& at);
  // True when r, stored at the place at, reads or comes no later than the newest row
  // that reads its conversation, added or stored. Stored ones are looked up once per
  // conversation, and only for a row that does not read itself.
  bool IsRead(const THistoryRecord& r, const TMessageOrder& at);

 private:
  const std::optional<TMessageOrder>& Stored(const std::string& conversation);

  TDBManager& m_db;
  const std::string m_own;
  std::map<std::string, TMessageOrder> m_added;
  std::map<std::string, std::optional<TMessageOrder>> m_stored;
};

#endif
