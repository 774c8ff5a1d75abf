/*
 * Writes TMessageOrder's comparison as SQL over nq_message's columns, so that queries rank and
 * bound rows just as operator< orders them.
 */
#include "services/TMessageOrder.h"

#include "db/SqlText.h"

std::string TMessageOrder::RankSql() {
  return "(case when msgid>0 then msgid else " + std::to_string(kUnnumbered) + " end)";
}

std::string TMessageOrder::RankSql(const std::string& row) {
  const std::string msgid = row + ".msgid";
  return "(case when " + msgid + ">0 then " + msgid + " else " + std::to_string(kUnnumbered) +
         " end)";
}

// "sendtime<=" first lets an index on the send time bound the range.
std::string TMessageOrder::UpToSql() const {
  const std::string time = SqlQuoted(m_sendtime);
  const std::string rank = RankSql();
  const std::string self = std::to_string(Rank());
  // A row qualifies when its second is earlier, or it shares the second with a lower rank, or it
  // ties on both and its local id is at most m_id.
  return "(sendtime<=" + time + " and (sendtime<" + time + " or " + rank + "<" + self + " or (" +
         rank + "=" + self + " and id<=" + std::to_string(m_id) + ")))";
}
