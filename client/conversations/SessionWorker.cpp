#include "conversations/SessionWorker.h"

#include "conversations/ImMessageQuery.h"
#include "conversations/ImSessionListManagerPrivate.h"
#include "shell/ImUiInterface.h"

SessionWorker::SessionWorker(const std::atomic<bool>* stopping) : m_stopping(stopping) {}

QString SessionWorker::unreadCountSql(const QString& account, int type) {
  const QString quoted = ImMessageQuery::quoted(account);
  QString unread;
  if (type == 0)
    unread = ImMessageQuery::personRows(account) +
             QStringLiteral(" and totype = 0 and seeflag = 0 and deleted = 0");
  else if (type == 1)
    unread =
        QStringLiteral("touser = %1 and totype = 1 and seeflag = 0 and deleted = 0").arg(quoted);
  else
    return QString();
  // Plain rows are counted by SQLite and recalled ones not at all (their notice is
  // what there is to read); only group notices, which may say nothing, come back one
  // by one to be judged. The first column tells the count row (-1) from those. One
  // pass over the conversation's rows: its unread ones are not indexed.
  return QStringLiteral(
             "select case when msgtype = 6 then 6 else -1 end, count(*), content, 0 from "
             "nq_message where (%1 and revokeflag is not 1) group by case when msgtype = 6 "
             "then id else -1 end")
      .arg(unread);
}

bool SessionWorker::countsAsUnread(int msgtype, const QString& content, int revokeflag) {
  // A recalled message is not counted: its recall notice is the one thing to read.
  if (revokeflag == 1) return false;
  return !ImSessionListManagerPrivate::showsNothing(msgtype, content);
}

void SessionWorker::doUpdateMsgCount(const QString& account, int type) {
  if (m_stopping->load()) return;
  const QString sql = unreadCountSql(account, type);
  int count = 0;
  if (!sql.isEmpty()) {
    ImUiInterface* engine = ImUiInterface::instance();
    const long set = engine->DBSelectSql(sql.toUtf8().constData());
    const int rows = set != 0 ? engine->DBGetRecordCount(set) : 0;
    for (int row = 0; row < rows; ++row) {
      if (m_stopping->load()) break;
      const int kind = engine->DBGetIntValue(set, row, 0);
      if (kind == -1) {
        count += qMax(0, engine->DBGetIntValue(set, row, 1));
        continue;
      }
      // The text is copied at once: the engine recycles its result buffers.
      const QString content = QString::fromUtf8(engine->DBGetStrValue(set, row, 2));
      if (countsAsUnread(kind, content, engine->DBGetIntValue(set, row, 3))) ++count;
    }
    engine->DBRelease(set);
  }
  // A count cut short by the stop is no answer.
  if (m_stopping->load()) return;
  emit msgCountChange(account, count);
}

void SessionWorker::doUpdateAtFlag(const QString& account) {
  if (m_stopping->load()) return;
  ImUiInterface* engine = ImUiInterface::instance();
  const QByteArray peer = account.toUtf8();
  // Both searches always run: a mention of the user (1) outranks @all (2).
  int flag = 0;
  if (engine->SearchAtMsg(peer.constData(), 2) > 0) flag = 2;
  if (engine->SearchAtMsg(peer.constData(), 1) > 0) flag = 1;
  emit msgAtFlagChange(account, flag);
}

void SessionWorker::doUpdateCounters(const QStringList& accounts, const QList<int>& types) {
  const int count = qMin(accounts.size(), types.size());
  for (int i = 0; i < count && !m_stopping->load(); ++i) {
    doUpdateMsgCount(accounts.at(i), types.at(i));
    if (types.at(i) == 1) doUpdateAtFlag(accounts.at(i));
  }
}
