#ifndef TESMO_CLIENT_CONVERSATIONS_IMMESSAGEQUERY_H
#define TESMO_CLIENT_CONVERSATIONS_IMMESSAGEQUERY_H

#include <QString>

#include "conversations/ImMessageOrder.h"

// The columns of a message row in the order the conversation queries read them;
// the list of conversations reads all but the last.
namespace ImMessageColumns {
enum Column {
  kId,
  kMsgid,
  kMsgtype,
  kFromuser,
  kFromgroup,
  kFromver,
  kDevice,
  kTouser,
  kTotype,
  kContent,
  kRemark,
  kLocalpath,
  kFileurl,
  kSendflag,
  kSendstate,
  kLocalsend,
  kSeeflag,
  kAtflag,
  kCancelflag,
  kSendtime,
  kDeleted,
  kRevokeflag,
  kColumnCount
};
}  // namespace ImMessageColumns

// The statements that read a conversation from nq_message. A one-to-one
// conversation is two index-ordered halves (rows the peer sent, rows sent to the
// peer) merged, and a group one reads its own index, so a page costs the same at
// any depth instead of sorting the whole conversation.
class ImMessageQuery {
 public:
  // The columns of a message map, in the order they are read (ImMessageColumns).
  static const char kColumns[];

  // The value as an SQL text literal.
  static QString quoted(const QString& value);
  // The condition of the rows of the one-to-one conversation with `account` (without
  // its totype): what it sent and what was sent to it. The own account is nobody's
  // peer: its conversation is the rows it sent to itself alone, never every row it
  // sent or got. `indexed` false keeps SQLite off the account indexes ("+").
  static QString personRows(const QString& account, bool indexed = true);
  // The signed-in account, set at each sign-in; whether an account is it.
  static void setOwnAccount(const QString& account);
  static bool isOwn(const QString& account);
  // Up to pageSize rows before the place (the newest rows for no place), newest
  // first; empty for a type other than 0 or 1.
  static QString page(const QString& account, int type, const ImMessageOrder& before, int pageSize);
  // Up to pageSize rows from the row at that place on back, that row included,
  // newest first.
  static QString pageFrom(const QString& account, int type, const ImMessageOrder& at, int pageSize);
  // Up to pageSize rows after the place (newer, not read yet), oldest first.
  static QString pageAfter(const QString& account, int type, const ImMessageOrder& after,
                           int pageSize);
  // The same rows as page() reached by an offset from the newest row.
  static QString pageAt(const QString& account, int type, int offset, int pageSize);
  // The one row of that local id.
  static QString message(int id);
  // Every row from the send time on, newest first (a group also lists rows whose
  // sending group differs).
  static QString fromTime(const QString& account, int type, const QString& sendtime);
  // Marks the rows of the conversation that are not read yet read; with `after`,
  // only rows of a higher id.
  static QString markRead(const QString& account, int type, int after = 0);
};

#endif
