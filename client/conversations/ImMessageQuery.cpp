#include "conversations/ImMessageQuery.h"

#include <QMutex>
#include <QMutexLocker>

#include "shell/ImSqlText.h"

const char ImMessageQuery::kColumns[] =
    "id,msgid,msgtype,fromuser,fromgroup,fromver,device,touser,totype,content,remark,localpath,"
    "fileurl,sendflag,sendstate,localsend,seeflag,atflag,cancelflag,sendtime,deleted,revokeflag";

namespace {

// The signed-in account: written on the main thread at a sign-in, read by the
// counters thread too.
QMutex g_ownMutex;
QString g_own;

// The columns of a message, then its place in the conversation's order.
QString Select(const QString& where) {
  return QStringLiteral("SELECT ") + QLatin1String(ImMessageQuery::kColumns) + QLatin1Char(',') +
         ImMessageOrder::rankColumn() + QStringLiteral(" FROM nq_message WHERE ") + where;
}

// A one-to-one conversation: rows the peer sent and rows sent to the peer, each
// read along its own index (in send time order, each second sorted on its own);
// with the compound's ORDER BY, SQLite merges the two halves and stops at the
// LIMIT. A row the peer sent to itself belongs to the first half only. The own
// account's conversation is the one half of its notes to itself.
QString PersonHalves(const QString& account, const QString& condition) {
  if (ImMessageQuery::isOwn(account))
    return Select(ImMessageQuery::personRows(account) +
                  QStringLiteral(" and totype=0 and deleted=0") + condition);
  const QString a = ImMessageQuery::quoted(account);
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

void ImMessageQuery::setOwnAccount(const QString& account) {
  QMutexLocker lock(&g_ownMutex);
  g_own = account;
}

bool ImMessageQuery::isOwn(const QString& account) {
  QMutexLocker lock(&g_ownMutex);
  return !account.isEmpty() && account == g_own;
}

QString ImMessageQuery::personRows(const QString& account, bool indexed) {
  const QString a = quoted(account);
  const QString column = indexed ? QString() : QStringLiteral("+");
  const char* const rows =
      isOwn(account) ? "(%1fromuser=%2 and %1touser=%2)" : "(%1fromuser=%2 or %1touser=%2)";
  return QString::fromLatin1(rows).arg(column, a);
}

QString ImMessageQuery::page(const QString& account, int type, const ImMessageOrder& before,
                             int pageSize) {
  const QString a = quoted(account);
  const QString limit = QStringLiteral(" LIMIT %1").arg(pageSize);
  const QString newestFirst = ImMessageOrder::newestFirst();
  if (type == 0) return PersonHalves(account, before.rowsBefore()) + newestFirst + limit;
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
  if (type == 0) return PersonHalves(account, after.rowsAfter()) + oldestFirst + limit;
  if (type == 1) return GroupRows(a, after.rowsAfter()) + oldestFirst + limit;
  return QString();
}

QString ImMessageQuery::pageAt(const QString& account, int type, int offset, int pageSize) {
  const QString a = quoted(account);
  const QString limit = QStringLiteral(" LIMIT %1,%2").arg(offset).arg(pageSize);
  const QString newestFirst = ImMessageOrder::newestFirst();
  if (type == 0) return PersonHalves(account, QString()) + newestFirst + limit;
  if (type == 1) return GroupRows(a, QString()) + newestFirst + limit;
  return QString();
}

QString ImMessageQuery::message(int id) { return Select(QStringLiteral("id=%1").arg(id)); }

QString ImMessageQuery::fromTime(const QString& account, int type, const QString& sendtime) {
  const QString a = quoted(account);
  const QString since = QStringLiteral(" and sendtime>=") + quoted(sendtime);
  if (type == 0) return PersonHalves(account, since) + ImMessageOrder::newestFirst();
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
      return QStringLiteral("UPDATE nq_message SET seeflag=1 WHERE ") + personRows(account, false) +
             QStringLiteral(" and +totype=0 and +deleted=0") + newer;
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
    return QStringLiteral("UPDATE nq_message SET seeflag=1 WHERE ") + personRows(account) +
           QStringLiteral(" and totype=0 and deleted=0 and seeflag is not 1");
  }
  if (type == 1) {
    return QStringLiteral(
               "UPDATE nq_message SET seeflag=1 WHERE (touser=%1) and totype=1 and deleted=0 "
               "and seeflag is not 1")
        .arg(a);
  }
  return QString();
}
