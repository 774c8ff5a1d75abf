// One order of messages for the system: the chat shows a conversation's rows by the
// program's order (ImMessageOrder) and the engine marks them read by its own
// (TMessageOrder, the store's). Both run here over every pair of rows a server and
// this device can make, and must give the same answer.
#include <QtTest>

#include "conversations/ImMessageOrder.h"
#include "services/TMessageOrder.h"
#include "support/ClientTestMain.h"

namespace {

struct Row {
  QString sendtime;
  qint64 msgid;  // the server's id; 0 an own message not (yet) sent, -1 a notice kept here
  int id;        // the local id
};

QList<Row> Rows() {
  QList<Row> rows;
  int id = 0;
  // Three seconds; ids the server gives within and across them, and rows without one.
  const qint64 ids[] = {-1, 0, 10, 11, 12, 20, 21, 30};
  for (const char* second : {"2024-05-01 10:00:00", "2024-05-01 10:00:01", "2024-05-01 10:00:02"})
    for (qint64 msgid : ids)
      for (int copy = 0; copy < 2; ++copy) rows.append({QString::fromLatin1(second), msgid, ++id});
  return rows;
}

bool ProgramBefore(const Row& a, const Row& b) {
  return ImMessageOrder(a.sendtime, a.msgid, a.id) < ImMessageOrder(b.sendtime, b.msgid, b.id);
}

bool EngineBefore(const Row& a, const Row& b) {
  return TMessageOrder(a.sendtime.toStdString(), a.msgid, a.id) <
         TMessageOrder(b.sendtime.toStdString(), b.msgid, b.id);
}

// The server numbers messages as its clock goes: a later second never holds a lower id.
bool ServerCouldMake(const Row& a, const Row& b) {
  if (a.msgid <= 0 || b.msgid <= 0 || a.sendtime == b.sendtime) return true;
  return (a.sendtime < b.sendtime) == (a.msgid < b.msgid);
}

}  // namespace

class TestMessageOrder : public QObject {
  Q_OBJECT

 private slots:
  void theProgramAndTheEngineOrderEveryPairAlike() {
    const QList<Row> rows = Rows();
    int pairs = 0;
    for (const Row& a : rows) {
      for (const Row& b : rows) {
        if (!ServerCouldMake(a, b)) continue;
        ++pairs;
        const QByteArray where = QStringLiteral("%1:%2 (%3) against %4:%5 (%6)")
                                     .arg(a.sendtime)
                                     .arg(a.msgid)
                                     .arg(a.id)
                                     .arg(b.sendtime)
                                     .arg(b.msgid)
                                     .arg(b.id)
                                     .toUtf8();
        QVERIFY2(ProgramBefore(a, b) == EngineBefore(a, b), where.constData());
        // Between two rows the server numbered, its ids decide, whatever the local ids.
        if (a.msgid > 0 && b.msgid > 0 && a.msgid != b.msgid)
          QVERIFY2(EngineBefore(a, b) == (a.msgid < b.msgid), where.constData());
      }
    }
    QVERIFY(pairs > 1000);
  }
};

TESMO_CLIENT_TEST_MAIN(TestMessageOrder)
#include "tst_messageorder.moc"
