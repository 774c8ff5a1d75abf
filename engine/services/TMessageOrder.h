// Where a message stands in its conversation: the one order of messages, which the
// read marks of the store and the program's chat both follow.
//
// By send time; within one second by the server's id, a row the server has not
// numbered (the own message not yet sent, or never sent, a notice kept without an id)
// being the newest of its second; then by local id, which only says in what order this
// device stored rows. The server's ids grow with its clock, so between two rows it
// numbered this is the server's own order, whichever this device stored first.
#ifndef TESMO_SERVICES_TMESSAGEORDER_H
#define TESMO_SERVICES_TMESSAGEORDER_H

#include <climits>
#include <string>
#include <utility>

class TMessageOrder {
 public:
  // The local id of a row not stored yet: it is stored after every stored row.
  static constexpr long long kNotStored = LLONG_MAX;

  TMessageOrder() = default;
  TMessageOrder(std::string sendtime, long long msgid, long long id)
      : m_sendtime(std::move(sendtime)), m_msgid(msgid), m_id(id) {}

  const std::string& SendTime() const { return m_sendtime; }
  long long Id() const { return m_id; }
  // The server's id as the order reads it.
  long long Rank() const { return m_msgid > 0 ? m_msgid : kUnnumbered; }

  bool operator<(const TMessageOrder& other) const {
    if (m_sendtime != other.m_sendtime) return m_sendtime < other.m_sendtime;
    if (Rank() != other.Rank()) return Rank() < other.Rank();
    return m_id < other.m_id;
  }
  bool operator<=(const TMessageOrder& other) const { return !(other < *this); }

  // The same order over nq_message's columns: the rank, and the condition of the rows
  // that come no later than this place.
  static std::string RankSql();
  // The rank of the row that the table alias row names in a join.
  static std::string RankSql(const std::string& row);
  std::string UpToSql() const;

 private:
  static constexpr long long kUnnumbered = LLONG_MAX;

  std::string m_sendtime;
  long long m_msgid = 0;
  long long m_id = 0;
};

#endif
