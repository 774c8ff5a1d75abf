#ifndef TESMO_CLIENT_CONVERSATIONS_IMMESSAGEORDER_H
#define TESMO_CLIENT_CONVERSATIONS_IMMESSAGEORDER_H

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

// Where a message stands in its conversation, oldest first: by send time; within one
// second by the server's id, a row the server has not numbered (the own message not
// yet sent, a local notice) being the newest of its second; then by local id, which
// only says in what order this device stored rows. The chat's statements sort by it,
// a page ends and the next one begins by it, and the view's rows follow it.
class ImMessageOrder {
 public:
  // No place: a page bounded by it has no bound.
  ImMessageOrder() = default;
  ImMessageOrder(const QString& sendtime, qint64 msgid, int id);
  // The place of a message item (ImMsgEntity).
  template <class Message>
  static ImMessageOrder of(const Message& message) {
    return ImMessageOrder(message.sendtime(), message.msgid(), message.id());
  }
  // The place of a message map, keyed by nq_message's columns.
  static ImMessageOrder of(const QVariantMap& message);

  bool isValid() const { return m_valid; }
  const QString& sendtime() const { return m_sendtime; }
  qint64 msgid() const { return m_msgid; }
  int id() const { return m_id; }
  // The place right after this one: every row up to this one comes before it, and
  // no other row lies between.
  ImMessageOrder justAfter() const;

  bool operator<(const ImMessageOrder& other) const;
  bool operator>(const ImMessageOrder& other) const { return other < *this; }

  // The statements' side of the same order, over nq_message's columns: the result
  // column the ORDER BY clauses sort by (a compound statement sorts only by its
  // result columns), and the clauses.
  static QString rankColumn();
  static QString newestFirst();
  static QString oldestFirst();
  // " and " the condition of the rows before this place, or after it; empty for no
  // place.
  QString rowsBefore() const;
  QString rowsAfter() const;

 private:
  qint64 rank() const;

  QString m_sendtime;
  qint64 m_msgid = 0;
  int m_id = 0;
  bool m_valid = false;
};

#endif
