#include "conversations/ImMessageQuery.h"

#include "shell/ImSqlText.h"

const char ImMessageQuery::kColumns[] =
    "id,msgid,msgtype,fromuser,fromgroup,fromver,device,touser,totype,content,remark,localpath,"
    "fileurl,sendflag,sendstate,localsend,seeflag,atflag,cancelflag,sendtime,deleted,revokeflag";

namespace {

// The columns of a message, then its place in the conversation's order.
QString Select(const QString& where) {
  return QStringLiteral("SELECT ") + QLatin1String(ImMessageQuery::kColumns) + QLatin1Char(',') +
         ImMessageOrder::rankColumn() + QStringLiteral(" FROM nq_message WHERE ") + where;
}

// A one-to-one conversation: rows the peer sent and rows sent to the peer, each
// read along its own index (in send time order, each second sorted on its own);
// with the compound's ORDER BY, SQLite merges the two halves and stops at the
// LIMIT. A row the peer sent to itself belongs to the first half only.
QString PersonHalves(const QString& a, const QString& condition) {
  return Select(QStringLiteral("fromuser=%1 and totype=0 and deleted=0").arg(a) + condition) +
         QStringLiteral(" UNION ALL ") +
         Select(
             QStringLiteral("touser=%1 and totype=0 and deleted=0 and fromuser IS NOT %1").arg(a) +
             condition);
}

QString GroupRows(const QString& a, const QString& condition) {
  return Select(QStringLiteral("touser=%1 and totype=1 and deleted=0 and fromgroup=%1").arg(a) +
                condition);
}

}  // namespace

QString ImMessageQuery::quoted(const QString& value) { return ImSqlText::quoted(value); }

QString ImMessageQuery::page(const QString& account, int type, const ImMessageOrder& before,
                             int pageSize) {
  const QString a = quoted(account);
  const QString limit = QStringLiteral(" LIMIT %1").arg(pageSize);
  const QString newestFirst = ImMessageOrder::newestFirst();
  if (type == 0) return PersonHalves(a, before.rowsBefore()) + newestFirst + limit;
  if (type == 1) return GroupRows(a, before.rowsBefore()) + newestFirst + limit;
  return QString();
}

QString ImMessageQuery::pageFrom(const QString& account, int type, const ImMessageOrder& at,
                                 int pageSize) {
  if (!at.isValid()) return QString();
  return page(account, type, at.justAfter(), pageSize);
}

QString ImMessageQuery::pageAfter(const QString& account, int type, const ImMessageOrder& after,
                                  int pageSize) {
  if (!after.isValid()) return QString();
  const QString a = quoted(account);
  const QString limit = QStringLiteral(" LIMIT %1").arg(pageSize);
  const QString oldestFirst = ImMessageOrder::oldestFirst();
  if (type == 0) return PersonHalves(a, after.rowsAfter()) + oldestFirst + limit;
  if (type == 1) return GroupRows(a, after.rowsAfter()) + oldestFirst + limit;
  return QString();
}

QString ImMessageQuery::pageAt(const QString& account, int type, int offset, int pageSize) {
  const QString a = quoted(account);
  const QString limit = QStringLiteral(" LIMIT %1,%2").arg(offset).arg(pageSize);
  const QString newestFirst = ImMessageOrder::newestFirst();
  if (type == 0) return PersonHalves(a, QString()) + newestFirst + limit;
  if (type == 1) return GroupRows(a, QString()) + newestFirst + limit;
  return QString();
}

QString ImMessageQuery::message(int id) { return Select(QStringLiteral("id=%1").arg(id)); }

QString ImMessageQuery::fromTime(const QString& account, int type, const QString& sendtime) {
  const QString a = quoted(account);
  const QString since = QStringLiteral(" and sendtime>=") + quoted(sendtime);
  if (type == 0) return PersonHalves(a, since) + ImMessageOrder::newestFirst();
  if (type == 1) {
    return Select(QStringLiteral("touser=%1 and totype=1 and deleted=0").arg(a) + since) +
           ImMessageOrder::newestFirst();
  }
  return QString();
}

QString ImMessageQuery::markRead(const QString& account, int type, int after) {
  const QString a = quoted(account);
  // Only rows not yet seen are written (a NULL flag counts as unseen): the mark runs
  // for every message read, and rewriting a long conversation each time is slow.
  if (after > 0) {
    // Only rows newer than a mark can be unread: the "+" keeps SQLite on the id
    // range instead of walking the whole conversation in its index.
    const QString newer = QStringLiteral(" and id>%1 and seeflag is not 1").arg(after);
    if (type == 0) {
      return QStringLiteral(
                 "UPDATE nq_message SET seeflag=1 WHERE (+fromuser=%1 or +touser=%1) and "
                 "+totype=0 and +deleted=0")
                 .arg(a) +
             newer;
    }
    if (type == 1) {
      return QStringLiteral(
                 "UPDATE nq_message SET seeflag=1 WHERE (+touser=%1) and +totype=1 and +deleted=0")
                 .arg(a) +
             newer;
    }
    return QString();
  }
  if (type == 0) {
    return QStringLiteral(
               "UPDATE nq_message SET seeflag=1 WHERE (fromuser=%1 or touser=%1) and totype=0 "
               "and deleted=0 and seeflag is not 1")
        .arg(a);
  }
  if (type == 1) {
    return QStringLiteral(
               "UPDATE nq_message SET seeflag=1 WHERE (touser=%1) and totype=1 and deleted=0 "
               "and seeflag is not 1")
        .arg(a);
  }
  return QString();
}
