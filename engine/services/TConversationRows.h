// The rows of one conversation, as every statement that reads, counts, marks or deletes
// a conversation names them: a group's rows are those sent to it; one to one, the rows
// to and from the peer; with the own account, the account's rows to itself alone, so a
// note to self never reaches another conversation's rows.
#ifndef TESMO_SERVICES_TCONVERSATIONROWS_H
#define TESMO_SERVICES_TCONVERSATIONROWS_H

#include <string>
#include <vector>

#include "services/THistoryRecord.h"

class TConversationRows {
 public:
  // The conversation's rows as SQL conditions whose rows together are the
  // conversation's, each along one index of nq_message.
  static std::vector<std::string> Halves(const std::string& conversation, const std::string& own);
  // The same as one condition.
  static std::string Sql(const std::string& conversation, const std::string& own);
  // True when r is a row of the conversation.
  static bool Holds(const std::string& conversation, const THistoryRecord& r,
                    const std::string& own);
  // The conversation r is a row of: its group, else the other side of it (the own
  // account for a note to self).
  static const std::string& Of(const THistoryRecord& r, const std::string& own);
  // The own account of the engine's login; empty without one.
  static std::string OwnAccount();
};

#endif
