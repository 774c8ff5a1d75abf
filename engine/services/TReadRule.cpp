#include "services/TReadRule.h"

#include <utility>

#include "db/TDBManager.h"
#include "db/TSqlStatement.h"
#include "services/TConversationRows.h"
#include "services/TMessageType.h"

// A conversation's own rows are the rows the account sent to its target. A peer's are
// read newest first along msg_touser, where every row to the peer is the account's
// ("+" keeps the index of all the account's rows out); a group's along msg_owngroup,
// which holds only the rows the account sent to groups ("+" keeps msg_touser, the walk
// through everyone's, out): the others' messages, however many, are never walked.
const char TReadRule::kGroupReadersSql[] =
    "select sendtime,msgid,id from nq_message where touser=?1 and totype=1 and sendflag=1 and "
    "+deleted=0 and +fromuser=?2 and (msgid>0 or (msgid=0 and localsend=1)) order by sendtime "
    "desc";
const char TReadRule::kPeerReadersSql[] =
    "select sendtime,msgid,id from nq_message where touser=?1 and totype=0 and deleted=0 and "
    "sendflag=1 and +fromuser=?2 and (msgid>0 or (msgid=0 and localsend=1)) order by sendtime "
    "desc";

bool TReadRule::Reads(const THistoryRecord& r, const std::string& own) {
  return !own.empty() && r.fromuser == own && (r.msgid > 0 || (r.msgid == 0 && r.localsend == 1));
}

TReadRule::TReadRule(TDBManager& db, std::string own) : m_db(db), m_own(std::move(own)) {}

void TReadRule::Add(const THistoryRecord& reader, const TMessageOrder& at) {
  auto [newest, first] = m_added.emplace(TConversationRows::Of(reader, m_own), at);
  if (!first && newest->second < at) newest->second = at;
}

bool TReadRule::IsRead(const THistoryRecord& r, const TMessageOrder& at) {
  if (Reads(r, m_own)) return true;
  if (m_own.empty()) return false;
  const std::string& conversation = TConversationRows::Of(r, m_own);
  auto added = m_added.find(conversation);
  if (added != m_added.end() && at <= added->second) return true;
  const std::optional<TMessageOrder>& stored = Stored(conversation);
  return stored && at <= *stored;
}

const std::optional<TMessageOrder>& TReadRule::Stored(const std::string& conversation) {
  auto found = m_stored.find(conversation);
  if (found != m_stored.end()) return found->second;
  std::optional<TMessageOrder>& newest = m_stored[conversation];
  TSqlStatement* readers =
      m_db.Cached(IsGroupTarget(conversation) ? kGroupReadersSql : kPeerReadersSql);
  if (!readers || conversation.empty()) return newest;
  readers->BindText(1, conversation);
  readers->BindText(2, m_own);
  // Only the newest second's rows: the server's id or the local id orders them.
  while (readers->Step() == TSqlStatement::kRow) {
    TMessageOrder at(readers->ColumnText(0), readers->ColumnInt64(1), readers->ColumnInt64(2));
    if (newest && at.SendTime() != newest->SendTime()) break;
    if (!newest || *newest < at) newest = std::move(at);
  }
  readers->Reset();
  return newest;
}
