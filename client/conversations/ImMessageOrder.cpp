#include "conversations/ImMessageOrder.h"

#include <limits>

#include "shell/ImSqlText.h"

namespace {

// The server's id as the order reads it: a row without one is the newest of its
// second. The store's conversation indexes hold this expression letter for letter
// after sendtime, so a page is read along them in this order; written otherwise,
// SQLite would sort each second's rows itself.
constexpr qint64 kUnnumbered = std::numeric_limits<qint64>::max();
const QString kRankSql =
    QStringLiteral("(CASE WHEN msgid>0 THEN msgid ELSE %1 END)").arg(kUnnumbered);

}  // namespace

ImMessageOrder::ImMessageOrder(const QString& sendtime, qint64 msgid, int id)
    : m_sendtime(sendtime), m_msgid(msgid), m_id(id), m_valid(true) {}

ImMessageOrder ImMessageOrder::of(const QVariantMap& message) {
  return ImMessageOrder(message.value(QStringLiteral("sendtime")).toString(),
                        message.value(QStringLiteral("msgid")).toLongLong(),
                        message.value(QStringLiteral("id")).toInt());
}

ImMessageOrder ImMessageOrder::justAfter() const {
  ImMessageOrder after = *this;
  ++after.m_id;
  return after;
}

qint64 ImMessageOrder::rank() const { return m_msgid > 0 ? m_msgid : kUnnumbered; }

bool ImMessageOrder::operator<(const ImMessageOrder& other) const {
  if (m_sendtime != other.m_sendtime) return m_sendtime < other.m_sendtime;
  if (rank() != other.rank()) return rank() < other.rank();
  return m_id < other.m_id;
}

QString ImMessageOrder::rankColumn() { return kRankSql + QStringLiteral(" AS msgrank"); }

QString ImMessageOrder::newestFirst() {
  return QStringLiteral(" ORDER BY sendtime DESC, msgrank DESC, id DESC");
}

QString ImMessageOrder::oldestFirst() {
  return QStringLiteral(" ORDER BY sendtime ASC, msgrank ASC, id ASC");
}

// "sendtime <=" (">=") first lets the index bound the range. The place itself is one
// comparison of row values: spelled as a disjunction, the same test costs SQLite more
// to plan than the whole page costs to read, as it tries each part against the indexes.
QString ImMessageOrder::rowsBefore() const {
  if (!m_valid) return QString();
  // One pass over the values, so a "%" in the time text is not taken for a marker.
  return QStringLiteral(" and sendtime<=%1 and (sendtime,%2,id)<(%1,%3,%4)")
      .arg(ImSqlText::quoted(m_sendtime), kRankSql, QString::number(rank()), QString::number(m_id));
}

QString ImMessageOrder::rowsAfter() const {
  if (!m_valid) return QString();
  return QStringLiteral(" and sendtime>=%1 and (sendtime,%2,id)>(%1,%3,%4)")
      .arg(ImSqlText::quoted(m_sendtime), kRankSql, QString::number(rank()), QString::number(m_id));
}
