/*
 * Picks out one conversation's message rows in two matching forms: SQL conditions for statements,
 * and a test on one record in memory. Halves and Holds apply the same three cases (group, note to
 * self, peer), and Sql only joins what Halves gives, so a statement and a check in memory agree on
 * which rows belong. Group rows carry totype 1, one-to-one rows totype 0.
 */
#include "services/TConversationRows.h"

#include "db/SqlText.h"
#include "services/TMessageType.h"
#include "services/TServiceContext.h"

std::vector<std::string> TConversationRows::Halves(const std::string& conversation,
                                                   const std::string& own) {
  const std::string key = SqlQuoted(conversation);
  // A group needs one condition only: every row sent to it carries its id as touser.
  if (IsGroupTarget(conversation)) return {"touser=" + key + " and totype=1"};
  // Every one-to-one row of the account is from it or to it.
  if (conversation == own) return {"fromuser=" + key + " and touser=" + key + " and totype=0"};
  // For a peer such as bob, the rows to bob and the rows from bob, one condition for each.
  return {"touser=" + key + " and totype=0", "fromuser=" + key + " and totype=0"};
}

std::string TConversationRows::Sql(const std::string& conversation, const std::string& own) {
  std::string sql;
  for (const std::string& half : Halves(conversation, own))
    sql += (sql.empty() ? "((" : ") or (") + half;
  return sql + "))";
}

bool TConversationRows::Holds(const std::string& conversation, const THistoryRecord& r,
                              const std::string& own) {
  if (IsGroupTarget(conversation)) return r.totype == 1 && r.touser == conversation;
  if (r.totype != 0) return false;
  // The same rule as the self case of Halves: from the account and to the account both.
  if (conversation == own) return r.fromuser == own && r.touser == own;
  return r.touser == conversation || r.fromuser == conversation;
}

const std::string& TConversationRows::Of(const THistoryRecord& r, const std::string& own) {
  if (r.totype == 1) return r.touser;
  // For a note to self both sides are the own account, so touser is returned, which equals own.
  return r.fromuser == own ? r.touser : r.fromuser;
}

std::string TConversationRows::OwnAccount() {
  TServiceContext* core = TServiceContext::Instance();
  return core ? core->GetAccount() : std::string();
}
