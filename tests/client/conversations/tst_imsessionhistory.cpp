// Loading the open conversation: local pages read by key, time labels, hidden
// recalled rows, the @-jump, removal, read marks, and the page statements
// compared with the plain statements they replace.
#include <sqlite3.h>

#include <QJsonObject>
#include <QSignalSpy>
#include <functional>

#include "SessionFixture.h"
#include "contacts/ImGroupEntity.h"
#include "contacts/ImGroupManager.h"
#include "conversations/ImMessageQuery.h"
#include "conversations/ImSessionListManager.h"
#include "conversations/ImSessionManagerPrivate.h"
#include "conversations/SessionWorker.h"
#include "shell/VGlobal.h"
#include "support/ClientTestMain.h"
#include "support/ShownText.h"
#include "support/StubPing.h"

using namespace SessionFixture;

namespace {
// Ids a statement selects, in order.
QList<int> IdsOf(const QString& sql) {
  QList<int> ids;
  const long set = ui()->DBSelectSql(sql.toUtf8().constData());
  for (int row = 0; row < ui()->DBGetRecordCount(set); ++row)
    ids << ui()->DBGetIntValue(set, row, 0);
  ui()->DBRelease(set);
  return ids;
}

// How SQLite would run a statement on the file, one step a line.
QStringList PlanOf(const QString& path, const QString& statement) {
  QStringList steps;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* plan = nullptr;
    const QByteArray sql = "explain query plan " + statement.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &plan, nullptr) == SQLITE_OK) {
      while (sqlite3_step(plan) == SQLITE_ROW)
        steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    }
    sqlite3_finalize(plan);
  }
  sqlite3_close(db);
  return steps;
}

// The plain statements: the whole conversation sorted, newest first: by time, within
// a second by the server's id (none: the newest), then by local id.
QString Plain(const QString& account, int type) {
  const QString a = ImMessageQuery::quoted(account);
  const QString order =
      QStringLiteral(" ORDER BY sendtime DESC, msgid<=0 DESC, max(msgid,0) DESC, id DESC");
  if (type == 0) {
    return QStringLiteral(
               "SELECT id FROM nq_message WHERE (fromuser=%1 or touser=%1) and totype=0 "
               "and deleted=0")
               .arg(a) +
           order;
  }
  return QStringLiteral(
             "SELECT id FROM nq_message WHERE (touser=%1) and totype=1 and deleted=0 "
             "and touser=fromgroup")
             .arg(a) +
         order;
}
}  // namespace

class TestImSessionHistory : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  StubPing::Stub m_ping;

  // Lets the network probe fail once the system reports a change, as on a network
  // that drops echo requests.
  void ProbeFails(bool fails) {
    m_ping.set(fails ? StubPing::Mode::Unreachable : StubPing::Mode::Reachable);
    QMetaObject::invokeMethod(VGlobal::instance(), "onlineStateChanged", Q_ARG(bool, true));
    // The probe answers from the check thread.
    QTRY_COMPARE_WITH_TIMEOUT(VGlobal::instance()->isOnline(), !fails, 5000);
  }

  // 100 rows with the peer, one a minute, newest last; returns their ids oldest first.
  QList<int> Seed100() {
    QList<int> ids;
    for (int i = 0; i < 100; ++i)
      ids << Insert({i % 2 ? kPeer : kMe, i % 2 ? kMe : kPeer, 0, 60 * i, i % 2 ? 0 : 1});
    return ids;
  }

  // The engine's report of a mention of the account in a group.
  static void TellGroupMention(int id, const QString& group, qint64 seconds) {
    Notify(100008, 0, 0,
           Json({{"id", id},
                 {"fromuser", "5@x"},
                 {"touser", group},
                 {"fromgroup", group},
                 {"totype", 1},
                 {"msgtype", 0},
                 {"content", "@me"},
                 {"sendflag", 0},
                 {"atflag", 1},
                 {"sendtime", Time(seconds)}}));
  }

  void PageToTheEnd() {
    for (int guard = 0; guard < 100 && !manager()->noMoreMsg(); ++guard)
      manager()->doLoadMoreHistory(true);
  }

  // The engine's report of a text from the peer it stored (as Insert does).
  static void TellStored(int id, qint64 seconds, int msgid, const QString& content,
                         int atflag = 0) {
    Notify(100008, 0, 0, PeerText(id, seconds, content, msgid, atflag));
  }

  // The view's rows are the newest of the conversation's stored rows, in its one
  // order, each labelled as a reopened chat labels it.
  static void ViewFollowsTheStore() {
    QList<int> stored = IdsOf(Plain(kPeer, 0));
    std::reverse(stored.begin(), stored.end());
    const QList<int> shown = ViewIds();
    QCOMPARE(shown, stored.mid(stored.size() - shown.size()));
    for (int row = 0; row < manager()->itemCount(); ++row) {
      const auto* item = qobject_cast<ImMsgEntity*>(manager()->get(row));
      const auto* above = row > 0 ? qobject_cast<ImMsgEntity*>(manager()->get(row - 1)) : nullptr;
      QCOMPARE(item->showTime(), !above || ImSessionManagerPrivate::startsAfterGap(
                                               above->sendtime(), item->sendtime()));
    }
  }

 private slots:
  void initTestCase() { VTranslator::instance()->setCurrentLanguage(VTranslator::EN_US); }
  void init() { Start(m_dir); }

  void pagesBackThroughTheWholeConversation() {
    const QList<int> ids = Seed100();
    Insert({"3000@tesmo.x", kMe, 0, 30});  // another conversation
    manager()->entrySession(kPeer, 0);
    QCOMPARE(ViewIds(), ids.mid(70));
    QSignalSpy noMore(manager(), &ImSessionManager::noMoreMsgChanged);
    manager()->doLoadMoreHistory(true);
    QCOMPARE(ViewIds(), ids.mid(40));
    QCOMPARE(manager()->noMoreMsg(), false);
    manager()->doLoadMoreHistory(false);  // a failed server answer still shows local rows
    QCOMPARE(ViewIds(), ids.mid(10));
    QCOMPARE(manager()->noMoreMsg(), false);
    PageToTheEnd();
    QCOMPARE(ViewIds(), ids);
    QCOMPARE(manager()->noMoreMsg(), true);
    QCOMPARE(noMore.count(), 1);

    // Opening it again starts from the newest rows.
    manager()->entrySession(kPeer, 0);
    QCOMPARE(ViewIds(), ids.mid(70));
    QCOMPARE(manager()->noMoreMsg(), false);
  }

  // The oldest message shown is labelled, and each first message after a gap of
  // more than 120,000 ms (it shows its own time); also the newest of a page.
  void timeLabels() {
    const qint64 gaps[] = {0, 120, 121, 60, 3600, 121};
    QList<int> ids;
    qint64 at = 0;
    for (qint64 gap : gaps) ids << Insert({kPeer, kMe, 0, at += gap});
    manager()->entrySession(kPeer, 0);
    QCOMPARE(ViewIds(), ids);
    auto label = [](int row) {
      return qobject_cast<ImMsgEntity*>(manager()->get(row))->showTime();
    };
    // Each row is compared with the message before it.
    QCOMPARE(label(0), true);   // the oldest row shown, always
    QCOMPARE(label(1), false);  // exactly 120 s after the one before
    QCOMPARE(label(2), true);   // 121 s
    QCOMPARE(label(3), false);  // 60 s
    QCOMPARE(label(4), true);   // 3600 s
    QCOMPARE(label(5), true);   // the newest, 121 s after the one before
  }

  // The gap is read from the texts' dates and clock times across days, months and
  // years; a time that is not one gets a label.
  void timeGapsAcrossDatesAndBadTimes() {
    struct Case {
      const char* before;
      const char* at;
      bool label;
    };
    const Case cases[] = {
        {"2026-12-11 10:00:00", "2026-12-11 10:02:00", false},
        {"2026-12-11 10:00:00", "2026-12-11 10:02:01", true},
        {"2026-12-11 23:59:00", "2026-12-12 00:01:00", false},
        {"2026-12-11 23:59:00", "2026-12-12 00:01:01", true},
        {"2026-02-28 23:59:30", "2026-03-01 00:00:10", false},
        {"2024-02-28 23:59:30", "2024-03-01 00:00:10", true},  // 29 February between
        {"2026-12-31 23:59:59", "2027-01-01 00:00:30", false},
        {"2026-12-11 10:00:00", "2026-12-11 09:59:00", false},  // older: no gap
        {"2026-12-11 10:00:00", "2026-12-11 10:00", true},
        {"2026-12-11 10:00:00", "2026-12-11T10:01:00", true},
        {"2026-12-11 10:00:00", "2026-13-11 10:01:00", true},
        {"2026-12-11 10:00:00", "2026-12-11 24:01:00", true},
        {"2026-12-11 10:00:00", "２026-12-11 10:01:00", true},
        {"", "2026-12-11 10:01:00", true},
    };
    for (const Case& c : cases) {
      QCOMPARE(ImSessionManagerPrivate::startsAfterGap(QString::fromUtf8(c.before),
                                                       QString::fromUtf8(c.at)),
               c.label);
    }
  }

  // A page shown above the oldest message takes the label over when it continues
  // without a gap; a message arriving later is labelled after a gap only.
  void timeLabelsFollowPagesAndArrivals() {
    QList<int> ids;
    for (int i = 0; i < 35; ++i) ids << Insert({kPeer, kMe, 0, 60 * i});
    manager()->entrySession(kPeer, 0);
    QCOMPARE(ViewIds(), ids.mid(5));
    ImMsgEntity* formerOldest = manager()->getMsgEntity(ids.at(5));
    QCOMPARE(formerOldest->showTime(), true);
    manager()->doLoadMoreHistory(true);
    QCOMPARE(ViewIds(), ids);
    QCOMPARE(manager()->getMsgEntity(ids.at(0))->showTime(), true);
    QCOMPARE(formerOldest->showTime(), false);
    for (int row = 1; row < ids.size(); ++row)
      QCOMPARE(qobject_cast<ImMsgEntity*>(manager()->get(row))->showTime(), false);

    auto arrive = [](qint64 seconds) {
      const int id = Insert({kPeer, kMe, 0, seconds});
      Notify(100008, 0, 0,
             Json({{"id", id},
                   {"fromuser", kPeer},
                   {"touser", kMe},
                   {"totype", 0},
                   {"msgtype", 0},
                   {"content", "new"},
                   {"sendflag", 0},
                   {"sendtime", Time(seconds)}}));
      return manager()->getMsgEntity(id);
    };
    const qint64 last = 60 * 34;
    ImMsgEntity* soon = arrive(last + 120);
    QVERIFY(soon);
    QCOMPARE(soon->showTime(), false);
    ImMsgEntity* later = arrive(last + 120 + 121);
    QVERIFY(later);
    QCOMPARE(later->showTime(), true);
  }

  // A row stored later within the second of a page's oldest row (an older message
  // the server sent) is not skipped by the next page; a second holding more rows
  // than a page is paged through whole.
  void pagingKeepsRowsOfTheBoundarySecond() {
    QList<int> ids;
    for (int i = 0; i < 35; ++i)
      ids << Insert({kPeer, kMe, 0, i, 0, 0, 0, QString(), QString(), 1000 + 10 * i});
    manager()->entrySession(kPeer, 0);
    QCOMPARE(ViewIds(), ids.mid(5));
    const int late = Insert({kPeer, kMe, 0, 5, 0, 0, 0, QString(), QString(), 1049});
    manager()->doLoadMoreHistory(true);
    QVERIFY2(manager()->getMsgEntity(late), "the row of the boundary second is shown");
    QCOMPARE(manager()->itemCount(), 36);
    PageToTheEnd();
    QCOMPARE(manager()->itemCount(), 36);

    QList<int> same;
    for (int i = 0; i < 70; ++i) same << Insert({"3000@tesmo.x", kMe, 0, 100});
    manager()->entrySession("3000@tesmo.x", 0);
    QCOMPARE(manager()->itemCount(), 30);
    PageToTheEnd();
    QList<int> shown = ViewIds();
    std::sort(shown.begin(), shown.end());
    QCOMPARE(shown, same);
  }

  void recalledReceivedRowsStayHiddenAndPagingGoesOn() {
    QList<int> shown;
    int t = 0;
    for (int i = 0; i < 10; ++i) shown << Insert({kPeer, kMe, 0, ++t});
    // More than two pages of rows the peer recalled, then the newest rows.
    for (int i = 0; i < 70; ++i) Insert({kPeer, kMe, 0, ++t, 0, 1});
    const int ownRecalled = Insert({kMe, kPeer, 0, ++t, 1, 1});
    shown << ownRecalled;
    for (int i = 0; i < 5; ++i) shown << Insert({kPeer, kMe, 0, ++t});
    manager()->entrySession(kPeer, 0);
    // The first page holds the 6 visible newest rows; the next page is recalled
    // rows only, and loading goes on past it instead of ending there.
    QCOMPARE(ViewIds(), shown.mid(10));
    manager()->doLoadMoreHistory(true);
    QCOMPARE(manager()->noMoreMsg(), false);
    QCOMPARE(ViewIds(), shown);
    manager()->doLoadMoreHistory(true);
    QCOMPARE(manager()->noMoreMsg(), true);
    QCOMPARE(ViewIds(), shown);
  }

  // The engine stores a recall's mark and notice only for a recall it took: the
  // reopened chat shows them as they stand, whatever the recaller's role is by now
  // (a manager made a plain member, one who left, an owner who handed the group
  // over): the message stays away and the notice shows.
  void storedRecallsStandOnReopen_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("byAuthor");
    QTest::addColumn<bool>("withNotice");
    QTest::newRow("manager made a plain member since") << 3 << false << true;
    QTest::newRow("manager who left since") << 0 << false << true;
    QTest::newRow("manager") << 2 << false << true;
    QTest::newRow("owner") << 1 << false << true;
    // -1: no member row, but the group list names the recaller as its owner.
    QTest::newRow("owner named by the group list") << -1 << false << true;
    QTest::newRow("owner who handed the group over since") << -2 << false << true;
    QTest::newRow("author") << 3 << true << true;
    QTest::newRow("mark without a notice") << 3 << false << false;
  }

  void storedRecallsStandOnReopen() {
    QFETCH(int, role);
    QFETCH(bool, byAuthor);
    QFETCH(bool, withNotice);
    const QString ann = "5@x";
    const QString bob = "6@x";
    const QString recaller = byAuthor ? ann : bob;
    if (role > 0) {
      QVERIFY(ui()->dbExecSql(
          QStringLiteral("insert into nq_groupuser(groupid,account,role) values('%1','%2',%3)")
              .arg(kGroup, recaller)
              .arg(role)));
    }
    if (role < 0) {
      QVERIFY(ui()->dbExecSql(
          QStringLiteral("insert into nq_group(groupid,craccount) values('%1','%2')")
              .arg(kGroup, role == -1 ? recaller : QStringLiteral("7@x"))));
    }
    const int before = Insert({ann, kGroup, 1, 1});
    const int message = Insert({ann, kGroup, 1, 2, 0, 1, 0, "kept"});
    // The user's own message marked by the same recall.
    const int mine = Insert({kMe, kGroup, 1, 3, 1, 1, 0, "mine"});
    QList<int> notices;
    if (withNotice) {
      notices << Insert(
          {recaller, kGroup, 1, 4, 0, 0, 9, QString::number(message), R"({"from":{"nick":"R"}})"});
      notices << Insert({recaller, kGroup, 1, 5, 0, 0, 9, QString::number(mine)});
    }
    manager()->entrySession(kGroup, 1);
    QCOMPARE(ViewIds(), QList<int>{before} << mine << notices);
    QCOMPARE(manager()->getMsgEntity(mine)->revokeflag(), 1);
    if (withNotice) {
      QCOMPARE(Plain(manager()->getMsgEntity(notices.at(0))->content()),
               QString("R recalled a message"));
    }
  }

  // The user's own recall of a member's message, reopened: the message stays away
  // and the notice names the user; the user's recall of an own message shows it in
  // the recalled row alone.
  void ownRecallsReadAsTheUsers() {
    const int message = Insert({"5@x", kGroup, 1, 1, 0, 1, 0, "gone"});
    const int notice = Insert({kMe, kGroup, 1, 2, 1, 0, 9, QString::number(message)});
    const int mine = Insert({kMe, kGroup, 1, 3, 1, 1, 0, "oops"});
    const int ownNotice = Insert({kMe, kGroup, 1, 4, 1, 0, 9, QString::number(mine)});
    manager()->entrySession(kGroup, 1);
    QCOMPARE(ViewIds(), (QList<int>{notice, mine, ownNotice}));
    QCOMPARE(manager()->getMsgEntity(notice)->content(), QString("You have recalled a message"));
    QCOMPARE(manager()->getMsgEntity(mine)->revokeflag(), 1);
    QCOMPARE(manager()->getMsgEntity(ownNotice)->content(), QString());
  }

  // A stored recall mark stands on its own: the received message stays hidden
  // whatever notice names it, or none.
  void recallMarksStandOnTheirOwn_data() {
    QTest::addColumn<int>("totype");
    QTest::addColumn<QString>("noticeFrom");
    QTest::addColumn<QString>("noticeTo");
    QTest::addColumn<bool>("shown");
    QTest::newRow("person: the author takes it back") << 0 << kPeer << kMe << false;
    QTest::newRow("person: only another conversation names it") << 0 << "7@x" << kMe << false;
    QTest::newRow("person: no notice") << 0 << QString() << QString() << false;
    QTest::newRow("group: the author takes it back") << 1 << "5@x" << kGroup << false;
    QTest::newRow("group: only another group names it") << 1 << "5@x"
                                                        << "other@group.x" << false;
  }

  void recallMarksStandOnTheirOwn() {
    QFETCH(int, totype);
    QFETCH(QString, noticeFrom);
    QFETCH(QString, noticeTo);
    QFETCH(bool, shown);
    const QString conversation = totype == 1 ? kGroup : kPeer;
    const int before = Insert({totype == 1 ? "5@x" : kPeer, totype == 1 ? kGroup : kMe, totype, 1});
    const int message =
        Insert({totype == 1 ? "5@x" : kPeer, totype == 1 ? kGroup : kMe, totype, 2, 0, 1, 0, "m"});
    if (!noticeFrom.isEmpty()) {
      QVERIFY(Insert({noticeFrom, noticeTo, totype, 3, noticeFrom == kMe ? 1 : 0, 0, 9,
                      QString::number(message)}) > 0);
    }
    manager()->entrySession(conversation, totype);
    QVERIFY(ViewIds().contains(before));
    QCOMPARE(ViewIds().contains(message), shown);
    if (shown) QCOMPARE(manager()->getMsgEntity(message)->revokeflag(), 0);
  }

  void groupPagesOnlyShowTheGroupsOwnRows() {
    QList<int> own;
    for (int i = 0; i < 40; ++i) {
      own << Insert({"5@x", kGroup, 1, i});
      Insert({"5@x", kGroup, 1, i, 0, 0, 0, QString(), QString(), 0, "other@group.x"});
    }
    manager()->entrySession(kGroup, 1);
    QCOMPARE(ViewIds(), own.mid(10));
    PageToTheEnd();
    QCOMPARE(ViewIds(), own);
  }

  // The page statements give the plain statements' rows in the same order, at
  // every depth, by offset and by key; also with equal times, server ids out of the
  // order rows were stored in, rows without one, messages to oneself and a quote in
  // the account.
  void pageStatementsMatchThePlainOnes_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("type");
    QTest::newRow("person") << kPeer << 0;
    QTest::newRow("person with a quote") << "o'neil@x" << 0;
    QTest::newRow("group") << kGroup << 1;
  }

  void pageStatementsMatchThePlainOnes() {
    QFETCH(QString, account);
    QFETCH(int, type);
    for (int i = 0; i < 230; ++i) {
      const qint64 second = i / 3;  // three rows share each time
      // Stored against the server's order within a second; every seventh has no id.
      const int msgid = i % 7 == 0 ? 0 : 5000 + 3 * (i / 3) + 2 - i % 3;
      if (type == 0) {
        switch (i % 5) {
          case 0:
            Insert({account, kMe, 0, second, 0, 0, 0, QString(), QString(), msgid});
            break;
          case 1:
            Insert({kMe, account, 0, second, 1, 0, 0, QString(), QString(), msgid});
            break;
          case 2:
            Insert({account, account, 0, second, 0, 0, 0, QString(), QString(), msgid});
            break;  // to oneself
          case 3:
            Insert({"x@x", kMe, 0, second});
            break;  // someone else
          default:
            Insert({account, kGroup, 1, second});
            break;  // a group message
        }
      } else {
        Insert({"5@x", account, 1, second, 0, 0, 0, QString(), QString(), msgid,
                i % 4 == 0 ? QString("relay@group.x") : QString()});
      }
    }
    QVERIFY(ui()->dbExecSql("update nq_message set deleted=1 where id % 17 = 0"));
    const QList<int> all = IdsOf(Plain(account, type));
    QVERIFY(all.size() > 60);
    for (int offset : {0, 7, 30, 59, all.size() - 3, all.size() + 5}) {
      QCOMPARE(IdsOf(ImMessageQuery::pageAt(account, type, offset, 30)), all.mid(offset, 30));
    }
    QList<int> byKey;
    ImMessageOrder key;
    for (int guard = 0; guard < 100; ++guard) {
      const long set = ui()->DBSelectSql(ImMessageQuery::page(account, type, key, 30).toUtf8());
      const int rows = ui()->DBGetRecordCount(set);
      for (int row = 0; row < rows; ++row) byKey << ui()->DBGetIntValue(set, row, 0);
      if (rows > 0) {
        key = ImMessageOrder(QString::fromUtf8(ui()->DBGetStrValue(set, rows - 1, 19)),
                             ui()->DBGetIntValue(set, rows - 1, 1),
                             ui()->DBGetIntValue(set, rows - 1, 0));
      }
      ui()->DBRelease(set);
      if (rows == 0) break;
    }
    QCOMPARE(byKey, all);
  }

  // One order of a conversation's messages, asked by the statements, by where a page
  // ends and the next begins, and by the view: by send time; within a second by the
  // server's id, a row without one (the own message not yet sent, a local notice)
  // being the newest; then by local id. Rows are stored in the order given, each
  // "second:server id", and read back oldest first as the expected positions.
  void conversationOrder_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("time decides across seconds") << "1:500 0:900" << QList<int>{1, 0};
    QTest::newRow("server ids within a second, stored out of order")
        << "0:702 0:701 0:703" << QList<int>{1, 0, 2};
    QTest::newRow("a download's older rows stored after the newer ones")
        << "0:710 0:711 1:712 0:705 0:706" << QList<int>{3, 4, 0, 1, 2};
    QTest::newRow("an unsent own row is the newest of its second")
        << "0:0 0:801 1:800" << QList<int>{1, 0, 2};
    QTest::newRow("a local notice is the newest of its second") << "0:-1 0:900" << QList<int>{1, 0};
    QTest::newRow("rows without a server id by local id") << "0:0 0:-1 0:0" << QList<int>{0, 1, 2};
  }

  void conversationOrder() {
    QFETCH(QString, stored);
    QFETCH(QList<int>, expected);
    QList<int> ids;
    for (const QString& row : stored.split(' ')) {
      const QStringList parts = row.split(':');
      ids << Insert(
          {kPeer, kMe, 0, parts[0].toInt(), 0, 0, 0, QString(), QString(), parts[1].toInt()});
    }
    QList<int> oldestFirst;
    for (int position : expected) oldestFirst << ids[position];

    // The view.
    manager()->entrySession(kPeer, 0);
    QCOMPARE(ViewIds(), oldestFirst);
    // The order of its items.
    for (int row = 1; row < manager()->itemCount(); ++row) {
      const auto* older = qobject_cast<ImMsgEntity*>(manager()->get(row - 1));
      const auto* newer = qobject_cast<ImMsgEntity*>(manager()->get(row));
      QVERIFY(ImMessageOrder::of(*older) < ImMessageOrder::of(*newer));
      QVERIFY(!(ImMessageOrder::of(*newer) < ImMessageOrder::of(*older)));
    }
    // The statement, and a page of one row after another, each from where the last ended.
    QList<int> newestFirst = oldestFirst;
    std::reverse(newestFirst.begin(), newestFirst.end());
    QCOMPARE(IdsOf(ImMessageQuery::page(kPeer, 0, ImMessageOrder(), 30)), newestFirst);
    QList<int> byKey;
    ImMessageOrder key;
    for (int guard = 0; guard < 10; ++guard) {
      const long set = ui()->DBSelectSql(ImMessageQuery::page(kPeer, 0, key, 1).toUtf8());
      const bool read = ui()->DBGetRecordCount(set) == 1;
      if (read) {
        byKey << ui()->DBGetIntValue(set, 0, 0);
        key = ImMessageOrder(QString::fromUtf8(ui()->DBGetStrValue(set, 0, 19)),
                             ui()->DBGetIntValue(set, 0, 1), ui()->DBGetIntValue(set, 0, 0));
      }
      ui()->DBRelease(set);
      if (!read) break;
    }
    QCOMPARE(byKey, newestFirst);
  }

  // Every statement of the chat reads its rows in the conversation's order along one
  // index, SQLite sorting nothing itself, on a new file and on one whose indexes an
  // earlier version made (on send time alone).
  void pageStatementsReadTheOrderFromAnIndex_data() {
    QTest::addColumn<bool>("earlier");
    QTest::newRow("a new file") << false;
    QTest::newRow("an earlier version's file") << true;
  }

  void pageStatementsReadTheOrderFromAnIndex() {
    QFETCH(bool, earlier);
    const QString path = m_dir.filePath(QStringLiteral("plan%1.db").arg(earlier));
    QCOMPARE(ui()->SetDatabase(path.toUtf8().constData()), 2);
    Seed100();
    if (earlier) {
      QVERIFY(ui()->dbExecSql("drop index msg_touser"));
      QVERIFY(ui()->dbExecSql("drop index msg_fromuser"));
      QVERIFY(
          ui()->dbExecSql("create index msg_touser on nq_message(touser,totype,deleted,sendtime)"));
      QVERIFY(ui()->dbExecSql(
          "create index msg_fromuser on nq_message(fromuser,totype,deleted,sendtime)"));
      QCOMPARE(ui()->SetDatabase(m_dir.filePath(QStringLiteral("other.db")).toUtf8().constData()),
               2);
      QCOMPARE(ui()->SetDatabase(path.toUtf8().constData()), 2);
    }
    const ImMessageOrder at(Time(3000), 5000, 40);
    for (const auto& [account, type] : {qMakePair(kPeer, 0), qMakePair(kGroup, 1)}) {
      const QString statements[] = {
          ImMessageQuery::page(account, type, ImMessageOrder(), 30),
          ImMessageQuery::page(account, type, at, 30),
          ImMessageQuery::pageAfter(account, type, at, 30),
          ImMessageQuery::pageAt(account, type, 60, 30),
          ImMessageQuery::fromTime(account, type, Time(3000)),
      };
      for (const QString& statement : statements) {
        const QStringList plan = PlanOf(path, statement);
        const QString shown = statement + QLatin1Char('\n') + plan.join(QLatin1Char('\n'));
        QVERIFY2(!plan.isEmpty(), qPrintable(shown));
        for (const QString& step : plan) {
          QVERIFY2(!step.contains(QLatin1String("TEMP B-TREE")), qPrintable(shown));
          if (step.startsWith(QLatin1String("SCAN")) || step.startsWith(QLatin1String("SEARCH"))) {
            QVERIFY2(step.contains(QLatin1String("USING INDEX msg_touser (")) ||
                         step.contains(QLatin1String("USING INDEX msg_fromuser (")),
                     qPrintable(shown));
          }
        }
      }
    }
  }

  // A message that comes live but is older in the conversation's order than the
  // newest shown (a push the server repeats after a loss, a late copy) takes its
  // place among the rows shown, or is left to the pages when it is older than every
  // row read; the list's row keeps showing the conversation's newest, also once the
  // newest and then the late message are deleted. Rows are 200 s apart, each labelled; the
  // late one is "second:server id".
  void aLateLiveMessageTakesItsPlace_data() {
    QTest::addColumn<QString>("late");
    QTest::addColumn<bool>("wholeHistory");
    QTest::newRow("a push repeated after a loss, minutes older") << "5950:1500" << false;
    QTest::newRow("a late copy of the newest second") << "7800:1385" << false;
    QTest::newRow("a copy right after the oldest shown") << "2030:1101" << false;
    QTest::newRow("older than every row read: the pages bring it") << "450:1021" << false;
    QTest::newRow("older than every row, the whole history shown") << "-50:999" << true;
  }

  void aLateLiveMessageTakesItsPlace() {
    QFETCH(QString, late);
    QFETCH(bool, wholeHistory);
    manager()->onFinishLoadAtMessage();  // an earlier @-jump's settle time is over
    ImSessionListManager* sessions = ImSessionListManager::instance();
    sessions->wipeData();
    QList<int> ids;
    for (int i = 0; i < 40; ++i)
      ids << Insert(
          {kPeer, kMe, 0, 200 * i, 0, 0, 0, "row " + QString::number(i), QString(), 1000 + 10 * i});
    manager()->entrySession(kPeer, 0);
    TellStored(ids.last(), 200 * 39, 1390, "row 39");
    if (wholeHistory) PageToTheEnd();
    ViewFollowsTheStore();
    const ImMsgEntity* row = sessions->getSession(kPeer);
    QVERIFY(row);
    QCOMPARE(row->id(), ids.last());

    const qint64 seconds = late.section(':', 0, 0).toLongLong();
    const int msgid = late.section(':', 1, 1).toInt();
    const int id = Insert({kPeer, kMe, 0, seconds, 0, 0, 0, "late", QString(), msgid});
    TellStored(id, seconds, msgid, "late");
    ViewFollowsTheStore();
    QCOMPARE(row->id(), ids.last());
    QCOMPARE(row->content(), QString("row 39"));
    QCOMPARE(row->sendtime(), Time(200 * 39));
    // Paged to its end, the view holds every row in place.
    if (!manager()->getMsgEntity(id)) {
      PageToTheEnd();
      QVERIFY(manager()->getMsgEntity(id));
      ViewFollowsTheStore();
    }

    // The newest deleted, the row shows the one before it in the order, with its
    // time; that one deleted too, the one before it.
    auto remove = [](int message) {
      manager()->removeMsg(message);
      QVERIFY(ui()->dbExecSql(
          QStringLiteral("update nq_message set deleted=1 where id=%1").arg(message)));
    };
    remove(ids.last());
    ViewFollowsTheStore();
    const bool lateIsNext = seconds == 200 * 39;
    QCOMPARE(row->id(), lateIsNext ? id : ids.at(38));
    QCOMPARE(row->content(), QString(lateIsNext ? "late" : "row 38"));
    QCOMPARE(row->sendtime(), Time(lateIsNext ? seconds : 200 * 38));
    remove(id);
    ViewFollowsTheStore();
    QCOMPARE(row->id(), ids.at(38));
    QCOMPARE(row->content(), QString("row 38"));
    QCOMPARE(row->sendtime(), Time(200 * 38));
  }

  // The "@ me" jump goes to the conversation's last mention in its one order, as its
  // paging reads it: by send time, within a second by the server's id, a row
  // without one being the newest. Rows are "second:server id", stored in the order
  // given, each a mention; a late one comes live after the chat is open.
  void theLastMentionIsTheLastInTheOrder_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("live");
    QTest::addColumn<int>("expected");
    QTest::newRow("server ids within a second, stored out of order")
        << "0:711 0:710" << QString() << 0;
    QTest::newRow("a row without a server id is the newest of its second")
        << "0:0 0:900" << QString() << 0;
    QTest::newRow("time decides across seconds") << "1:500 0:900" << QString() << 0;
    QTest::newRow("a late mention leaves the last one") << "0:900"
                                                        << "0:899" << 0;
    QTest::newRow("a newer mention becomes the last") << "0:900"
                                                      << "0:901" << 1;
  }

  void theLastMentionIsTheLastInTheOrder() {
    QFETCH(QString, stored);
    QFETCH(QString, live);
    QFETCH(int, expected);
    // Nothing kept of the conversations of the tests before: the mentions are stored.
    manager()->closeSession();
    ImSessionListManager::instance()->wipeData();
    QList<int> ids;
    for (int i = 0; i < 5; ++i) Insert({kPeer, kMe, 0, -60 * (i + 1)});
    auto mention = [&ids](const QString& at) {
      const int id = Insert({kPeer, kMe, 0, at.section(':', 0, 0).toLongLong(), 0, 0, 0, "@me",
                             QString(), at.section(':', 1, 1).toInt()});
      QVERIFY(
          ui()->dbExecSql(QStringLiteral("update nq_message set atflag=1 where id=%1").arg(id)));
      ids << id;
    };
    for (const QString& at : stored.split(' ')) mention(at);
    manager()->entrySession(kPeer, 0);
    if (!live.isEmpty()) {
      mention(live);
      TellStored(ids.last(), live.section(':', 0, 0).toLongLong(), live.section(':', 1, 1).toInt(),
                 "@me", 1);
    }
    const int row = manager()->getToLastAtMessage();
    QVERIFY(row >= 0);
    QCOMPARE(qobject_cast<ImMsgEntity*>(manager()->get(row))->id(), ids.at(expected));
    QCOMPARE(manager()->lastAtMessagePlace().value("row").toInt(), row);
    // The next cases find their mentions in their own store.
    manager()->closeSession();
  }

  void atJumpLoadsAroundAnUnloadedMessage() {
    const QList<int> ids = Seed100();
    QVERIFY(ui()->dbExecSql(QStringLiteral("update nq_message set msgid=id+5000")));
    // The @-message arrives while another conversation is open, stored with its
    // mark as the engine stores it before telling.
    manager()->entrySession("3000@tesmo.x", 0);
    const int target = ids.at(20);
    QVERIFY(
        ui()->dbExecSql(QStringLiteral("update nq_message set atflag=1 where id=%1").arg(target)));
    QVariantMap at{{"id", target},      {"msgid", target + 5000},
                   {"fromuser", kPeer}, {"touser", kMe},
                   {"totype", 0},       {"msgtype", 0},
                   {"content", "@me"},  {"sendflag", 0},
                   {"atflag", 1},       {"sendtime", Time(60 * 20)}};
    Notify(100008, 0, 0, Json(at));
    manager()->entrySession(kPeer, 0);
    QVERIFY(!manager()->getMsgEntity(target));
    ImMsgEntity* newest = manager()->getMsgEntity(ids.last());
    QVERIFY(newest);
    const int row = manager()->getToLastAtMessage();
    // Whole pages on top of the one shown, up to the one that holds the mention
    // (70..99, then 40..69 and 10..39): not every row from it to now in one read.
    QCOMPARE(row, 10);
    QCOMPARE(ViewIds(), ids.mid(10));
    QCOMPARE(manager()->getMsgEntity(target), manager()->get(row));
    // The rows shown before stay as they were.
    QCOMPARE(manager()->getMsgEntity(ids.last()), newest);
    // Now loaded: the row is found directly.
    QCOMPARE(manager()->getToLastAtMessage(), 10);
    // History answers during the jump add nothing; afterwards paging goes on.
    manager()->doLoadMoreHistory(true);
    QCOMPARE(manager()->itemCount(), 90);
    QTRY_VERIFY((manager()->doLoadMoreHistory(true), manager()->getMsgIndexByid(ids.first()) == 0));
  }

  // Whether the view shows the newest messages is decided here alone: the page tells
  // where the view stands, the manager knows which rows it holds. At the end of a
  // window around a far mention the view shows no newest, and the user sees none;
  // once the newer pages reach the newest rows it does.
  void theViewShowsTheNewestOnlyAtTheEndOfTheNewestRows() {
    QList<int> ids;
    for (int i = 0; i < 200; ++i) ids << Insert({kPeer, kMe, 0, 60 * i});
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("update nq_message set atflag=1 where id=%1").arg(ids.at(10))));
    VGlobal::instance()->setActive(true);
    manager()->setChatPageShown(true);
    manager()->entrySession(kPeer, 0);
    QSignalSpy shows(manager(), &ImSessionManager::showsNewestChanged);
    QVERIFY(!manager()->showsNewest());
    manager()->setViewAtEnd(true);
    QVERIFY(manager()->showsNewest());
    QVERIFY(manager()->userCanSee());

    QVERIFY(manager()->getToLastAtMessage() >= 0);
    QVERIFY(!manager()->holdsNewest());
    QVERIFY(manager()->viewAtEnd());
    QVERIFY(!manager()->showsNewest());
    QVERIFY(!manager()->userCanSee());
    for (int guard = 0; guard < 10 && !manager()->holdsNewest(); ++guard) manager()->loadNewerMsg();
    QVERIFY(manager()->holdsNewest());
    QCOMPARE(ViewIds().last(), ids.last());
    QVERIFY(manager()->showsNewest());
    QVERIFY(manager()->userCanSee());

    manager()->setViewAtEnd(false);
    QVERIFY(!manager()->showsNewest());
    QVERIFY(!manager()->userCanSee());
    QCOMPARE(shows.count(), 4);
  }

  // A mention far up (5,000 rows) is shown in a window of its own: a page up to it
  // and a page after it, however far up it is, instead of every row from it to now.
  // The newer rows come a page at a time as the view goes down, the newest page at
  // once when asked for (or when the user sends), and older rows page in as ever.
  void atJumpToAFarMentionShowsAWindow() {
    constexpr int kRows = 5000;
    constexpr int kMention = 100;
    QVERIFY(ui()->dbExecSql(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
            "INSERT INTO nq_message(msgid,msgtype,fromuser,fromgroup,touser,totype,content,remark,"
            "sendflag,sendstate,seeflag,sendtime,revokeflag,atflag,deleted) SELECT "
            "0,0,'%2','','%3',0,"
            "'row '||i,'',0,1,1,strftime('%Y-%m-%d %H:%M:%S','2026-01-01 00:00:00','+'||(60*i)||' "
            "seconds'),0,CASE WHEN i=%4 THEN 1 ELSE 0 END,0 FROM n")
            .arg(kRows - 1)
            .arg(kPeer, kMe)
            .arg(kMention)));
    const QList<int> ids = IdsOf(Plain(kPeer, 0));
    QCOMPARE(ids.size(), kRows);
    // Oldest first, as the view shows them.
    QList<int> all;
    for (auto it = ids.crbegin(); it != ids.crend(); ++it) all << *it;
    const int mention = all.at(kMention);
    // Nothing kept of the conversations of the tests before: the mention is stored.
    manager()->closeSession();
    manager()->entrySession(kPeer, 0);
    QCOMPARE(ViewIds(), all.mid(kRows - 30));
    QVERIFY(manager()->holdsNewest());

    const int row = manager()->getToLastAtMessage();
    QVERIFY2(manager()->itemCount() <= 2 * ImSessionManager::kPageSize,
             qPrintable(QString::number(manager()->itemCount())));
    QCOMPARE(ViewIds(), all.mid(kMention - 29, 60));
    QCOMPARE(row, 29);
    QCOMPARE(qobject_cast<ImMsgEntity*>(manager()->get(row))->id(), mention);
    QVERIFY(!manager()->holdsNewest());
    // The window's oldest row is labelled as the oldest shown.
    QVERIFY(qobject_cast<ImMsgEntity*>(manager()->get(0))->showTime());

    // Down: the next newer page under the rows shown.
    QCOMPARE(manager()->loadNewerMsg(), 30);
    QCOMPARE(ViewIds(), all.mid(kMention - 29, 90));
    // Up: the older page above them.
    manager()->onFinishLoadAtMessage();
    manager()->doLoadMoreHistory(true);
    QCOMPARE(ViewIds(), all.mid(kMention - 59, 120));
    // A message that comes in meanwhile comes with the newer pages, not under
    // the window.
    const int late = Insert({kPeer, kMe, 0, 60 * kRows, 0, 0, 0, "late"});
    Notify(100008, 0, 0,
           Json({{"id", late},
                 {"fromuser", kPeer},
                 {"touser", kMe},
                 {"totype", 0},
                 {"msgtype", 0},
                 {"content", "late"},
                 {"sendflag", 0},
                 {"sendtime", Time(60 * kRows)}}));
    QVERIFY(!manager()->getMsgEntity(late));
    // The newest page at once.
    manager()->showNewest();
    QVERIFY(manager()->holdsNewest());
    QCOMPARE(ViewIds(), all.mid(kRows - 29) << late);

    // A text sent under a window goes under the newest rows.
    QCOMPARE(manager()->getToLastAtMessage(), 29);
    QVERIFY(!manager()->holdsNewest());
    const QVariantMap sent = manager()->buildTextMsg(kPeer, "sent from the window");
    manager()->updateDataToView(sent);
    QVERIFY(manager()->holdsNewest());
    QCOMPARE(ViewIds().last(), sent.value("id").toInt());
    QCOMPARE(ViewIds().mid(0, ViewIds().size() - 1).last(), late);

    // A window's last row is no newest: deleting it leaves the list's row alone.
    QCOMPARE(manager()->getToLastAtMessage(), 29);
    const ImMsgEntity* listRow = ImSessionListManager::instance()->getSession(kPeer);
    QVERIFY(listRow);
    const QString preview = listRow->content();
    manager()->removeMsg(ViewIds().last());
    QCOMPARE(listRow->content(), preview);
  }

  // A mention that is never shown (its sender recalled it) stops the search once
  // the pages have passed it, instead of reading the whole conversation.
  void atJumpToAHiddenMentionStopsPastIt() {
    const QList<int> ids = Seed100();
    const int target = ids.at(60);
    // Nothing kept of the conversations of the tests before: the mention is stored.
    manager()->closeSession();
    manager()->entrySession("3000@tesmo.x", 0);
    Notify(100008, 0, 0,
           Json({{"id", target},
                 {"fromuser", kPeer},
                 {"touser", kMe},
                 {"totype", 0},
                 {"msgtype", 0},
                 {"content", "@me"},
                 {"sendflag", 0},
                 {"atflag", 1},
                 {"sendtime", Time(60 * 60)}}));
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("update nq_message set atflag=1, revokeflag=1, sendflag=0 where id=%1")
            .arg(target)));
    manager()->entrySession(kPeer, 0);
    QCOMPARE(ViewIds(), ids.mid(70));
    QCOMPARE(manager()->getToLastAtMessage(), -1);
    QList<int> shown = ids.mid(40);
    shown.removeOne(target);
    QCOMPARE(ViewIds(), shown);
  }

  void removeTheNewestAndTheOnlyMessage() {
    const int older = Insert({kPeer, kMe, 0, 1, 0, 0, 0, "older"});
    const int newest = Insert({kPeer, kMe, 0, 2, 0, 0, 0, "newest"});
    manager()->entrySession(kPeer, 0);
    ImSessionListManager::instance()->updateData(
        {{"fromuser", kPeer}, {"touser", kMe}, {"content", "newest"}, {"msgtype", 0}}, false);
    ImMsgEntity* session = ImSessionListManager::instance()->getSession(kPeer);
    QVERIFY(session);
    manager()->removeMsg(newest);
    QCOMPARE(ViewIds(), QList<int>{older});
    QCOMPARE(session->content(), QString("older"));
    QVERIFY(EngineDouble::Calls().size() > 0);
    QCOMPARE(CountCalls("DeleteMessage"), 1);
    manager()->removeMsg(older);
    QCOMPARE(ViewIds(), QList<int>());
    QCOMPARE(session->content(), QString());
    manager()->removeMsg(older);  // no longer shown: nothing
    QCOMPARE(CountCalls("DeleteMessage"), 2);
  }

  // Opening from the contact list gives the conversation list a row at once.
  void openingFromTheContactListListsTheConversation() {
    manager()->entrySession("4000@tesmo.x", 0, true, "Dee", "http://127.0.0.1/d.png");
    ImMsgEntity* session = ImSessionListManager::instance()->getSession("4000@tesmo.x");
    QVERIFY(session);
    QCOMPARE(session->id(), 999999999);
    QCOMPARE(session->name(), QString("Dee"));
    QCOMPARE(session->sendstate(), 2);
    QCOMPARE(VConfig::instance()->value("CURRENT_SESSION_ID").toString(), QString("4000@tesmo.x"));
  }

  // A listed group's name, information, icon and size head the open chat; its
  // name and logo also address outgoing messages.
  void openingAListedGroup() {
    // Listed as the group list lists groups: from the group table.
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("insert into nq_group (groupid, groupname, groupinfo, grouplogo, usercount) "
                       "values (%1, 'Builders', 'we build', 'http://127.0.0.1/g.png', 12)")
            .arg(ImMessageQuery::quoted(kGroup))));
    ImGroupManager::instance()->initData();
    manager()->entrySession(kGroup, 1);
    ImGroupManager* groups = ImGroupManager::instance();
    QCOMPARE(groups->groupname(), QString("Builders"));
    QCOMPARE(groups->info(), QString("we build"));
    QCOMPARE(groups->groupIcon(), QString("http://127.0.0.1/g.png"));
    QCOMPARE(groups->memberCount(), 12);
    const QVariantMap map = manager()->buildTextMsg(kGroup, "hi", 1);
    const QJsonObject to = QJsonDocument::fromJson(map.value("remark").toString().toUtf8())
                               .object()
                               .value("to")
                               .toObject();
    QCOMPARE(to, (QJsonObject{{"nick", "Builders"}, {"logo", "http://127.0.0.1/g.png"}}));

    // A group the list does not know: nothing of the group opened before heads it.
    const QString unknown = "55@group.tesmo.x";
    ImSessionListManager::instance()->updateData(
        {{"fromuser", "5@x"},
         {"touser", unknown},
         {"totype", 1},
         {"content", "hi"},
         {"remark", R"({"from":{"nick":"Ed"},"to":{"nick":"Newcomers","logo":"n.png"}})"}});
    manager()->entrySession(unknown, 1);
    QCOMPARE(groups->groupname(), QString("Newcomers"));
    QCOMPARE(groups->groupIcon(), QString("n.png"));
    QCOMPARE(groups->info(), QString());
    QCOMPARE(groups->memberCount(), 0);
    ImGroupManager::instance()->removeData(kGroup);
  }

  void readMarks() {
    const int person = Insert({kPeer, kMe, 0, 1});
    const int group = Insert({"5@x", kGroup, 1, 1});
    manager()->setAllMessageRead(kPeer, 2);
    QCOMPARE(Field(person, "seeflag"), QString("0"));
    manager()->setAllMessageRead(kPeer, 0);
    QCOMPARE(Field(person, "seeflag"), QString("1"));
    QCOMPARE(Field(group, "seeflag"), QString("0"));
    manager()->setAllMessageRead(kGroup, 1);
    QCOMPARE(Field(group, "seeflag"), QString("1"));
  }

  // Marking read writes only the rows not read yet, not the whole conversation.
  void readMarksWriteOnlyUnreadRows_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("type");
    QTest::newRow("person") << kPeer << 0;
    QTest::newRow("group") << kGroup << 1;
  }

  void readMarksWriteOnlyUnreadRows() {
    QFETCH(QString, account);
    QFETCH(int, type);
    const QString from = type == 1 ? QStringLiteral("5@x") : kPeer;
    const QString to = type == 1 ? kGroup : kMe;
    for (int i = 0; i < 50; ++i) Insert({from, to, type, i});
    QVERIFY(ui()->dbExecSql("update nq_message set seeflag=1"));
    const int unread = Insert({from, to, type, 60});
    QVERIFY(
        ui()->dbExecSql("update nq_message set seeflag=NULL where id=" + QString::number(unread)));
    QVERIFY(ui()->dbExecSql("create table written(id integer)"));
    QVERIFY(
        ui()->dbExecSql("create trigger count_writes after update on nq_message begin "
                        "insert into written(id) values(new.id); end"));
    manager()->entrySession(account, type);
    manager()->setAllMessageRead(account, type);
    QCOMPARE(Field(unread, "seeflag"), QString("1"));
    // Marked again after another message: only it is looked at, by its id.
    const int next = Insert({from, to, type, 70});
    manager()->setAllMessageRead(account, type);
    QCOMPARE(Field(next, "seeflag"), QString("1"));
    QVERIFY2(LastCallOf("DBExecSql").contains(QStringLiteral("id>%1").arg(next - 1)),
             qPrintable(LastCallOf("DBExecSql")));
    QCOMPARE(IdsOf("select id from written"), (QList<int>{unread, next}));
    QVERIFY(ui()->dbExecSql("drop trigger count_writes"));
    // Another conversation's mark looks at all of its rows.
    const int other = Insert({"9@x", kMe, 0, 80});
    manager()->setAllMessageRead("9@x", 0);
    QCOMPARE(Field(other, "seeflag"), QString("1"));
  }

  // Only the answer to the open request of the open conversation pages on: a late
  // answer for a conversation left since, or for an older request, is dropped.
  void historyAnswersMatchTheirRequest() {
    for (int i = 0; i < 35; ++i) {
      Insert({kPeer, kMe, 0, i, 0, 0, 0, QString(), QString(), 100 + i});
      Insert({"3000@tesmo.x", kMe, 0, i, 0, 0, 0, QString(), QString(), 500 + i});
    }
    EngineDouble::SetInt("LoginState", 1);
    manager()->onFinishLoadAtMessage();  // an earlier @-jump's settle time is over
    QSignalSpy finished(manager(), &ImSessionManager::downloadHistoryFinished);
    auto answers = [] {
      int count = 0;
      for (const EngineDouble::Report& report : EngineDouble::Delivered())
        count += report.code == 200206 ? 1 : 0;
      return count;
    };
    manager()->entrySession(kPeer, 0);
    const int answered = answers();
    manager()->loadMoreMsg();
    // The answer comes once another conversation is open.
    manager()->entrySession("3000@tesmo.x", 0);
    QTRY_COMPARE(answers(), answered + 1);
    // Delivered to the engine's callback: handed on to this thread, handled next.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(manager()->itemCount(), 30);
    QCOMPARE(manager()->noMoreMsg(), false);
    // Reports of 200206 for no open request change nothing either.
    Notify(200206, 0, 424242);
    Notify(200206, 0, 0);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(manager()->itemCount(), 30);
    // The open conversation's own answer pages on.
    manager()->loadMoreMsg();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(manager()->itemCount(), 35);
  }

  // The jump only ever leads to a mention of the open conversation: the last one
  // kept may be another conversation's, and after a start none is kept at all, so
  // it is looked up in the database.
  void atJumpStaysInTheOpenConversation() {
    QList<int> peer;
    for (int i = 0; i < 5; ++i) peer << Insert({kPeer, kMe, 0, 60 * i});
    const QString other = "88@group.tesmo.x";
    const int elsewhere = Insert({"5@x", other, 1, 30});
    TellGroupMention(elsewhere, other, 30);
    manager()->entrySession(kPeer, 0);
    QCOMPARE(manager()->getToLastAtMessage(), -1);
    QCOMPARE(ViewIds(), peer);

    // A group whose mention is only in the database.
    QList<int> group;
    for (int i = 0; i < 40; ++i) group << Insert({"5@x", kGroup, 1, 60 * i});
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("update nq_message set atflag=1 where id=%1").arg(group.at(3))));
    manager()->entrySession(kGroup, 1);
    QCOMPARE(ViewIds(), group.mid(10));
    const int row = manager()->getToLastAtMessage();
    QVERIFY(row >= 0);
    QCOMPARE(qobject_cast<ImMsgEntity*>(manager()->get(row))->id(), group.at(3));
  }

  // Opening a conversation whose row shows "@ me" keeps the mention for the banner
  // and clears the stored flags, so a count after sending there finds none; a
  // removed conversation takes its mentions along.
  void mentionTipsDoNotComeBack() {
    ImSessionListManager* sessions = ImSessionListManager::instance();
    const int mention = Insert({"5@x", kGroup, 1, 10});
    QVERIFY(
        ui()->dbExecSql(QStringLiteral("update nq_message set atflag=1 where id=%1").arg(mention)));
    sessions->updateData({{"id", mention},
                          {"fromuser", "5@x"},
                          {"touser", kGroup},
                          {"totype", 1},
                          {"content", "@me"},
                          {"sendtime", Time(10)}});
    QTRY_COMPARE(sessions->getSession(kGroup)->atflag(), 1);
    manager()->entrySession(kGroup, 1);
    QCOMPARE(Field(mention, "atflag"), QString("0"));
    QCOMPARE(sessions->getSession(kGroup)->atflag(), 0);
    // The user sends there: the fresh count finds no mention.
    manager()->sendTextMsg(kGroup, "thanks", 1);
    sessions->getSession(kGroup)->setAtflag(-1);  // any answer shows
    QTRY_VERIFY(sessions->getSession(kGroup)->atflag() != -1);
    QCOMPARE(sessions->getSession(kGroup)->atflag(), 0);
    // The banner's jump still finds the mention.
    const int row = manager()->getToLastAtMessage();
    QVERIFY(row >= 0);
    QCOMPARE(qobject_cast<ImMsgEntity*>(manager()->get(row))->id(), mention);

    // Left (or deleted) with a mention in it: a notice that brings the row back
    // brings no tip.
    const QString left = "66@group.tesmo.x";
    const int old = Insert({"5@x", left, 1, 20});
    QVERIFY(ui()->dbExecSql(QStringLiteral("update nq_message set atflag=1 where id=%1").arg(old)));
    sessions->updateData({{"id", old},
                          {"fromuser", "5@x"},
                          {"touser", left},
                          {"totype", 1},
                          {"content", "@me"},
                          {"sendtime", Time(20)}});
    QTRY_COMPARE(sessions->getSession(left)->atflag(), 1);
    sessions->removeSession(left);
    const int notice = Insert({"5@x", left, 1, 30, 0, 0, 1});
    sessions->updateData({{"id", notice},
                          {"fromuser", "5@x"},
                          {"touser", left},
                          {"totype", 1},
                          {"msgtype", 1},
                          {"content", "You left"},
                          {"sendtime", Time(30)}});
    ImMsgEntity* back = sessions->getSession(left);
    QVERIFY(back);
    back->setAtflag(-1);
    sessions->updateAtFlag(left);
    QTRY_VERIFY(back->atflag() != -1);
    QCOMPARE(back->atflag(), 0);
  }

  // The open conversation's mention, kept when it opened (its stored flags cleared
  // since), stays the banner's whatever mentions come elsewhere; one in the open
  // conversation takes its place.
  void mentionElsewhereLeavesTheOpenOnesAlone() {
    ImSessionListManager* sessions = ImSessionListManager::instance();
    QList<int> group;
    for (int i = 0; i < 40; ++i) group << Insert({"5@x", kGroup, 1, 60 * i});
    const int mention = group.at(25);
    QVERIFY(
        ui()->dbExecSql(QStringLiteral("update nq_message set atflag=1 where id=%1").arg(mention)));
    sessions->updateData({{"id", group.last()},
                          {"fromuser", "5@x"},
                          {"touser", kGroup},
                          {"totype", 1},
                          {"content", "m"},
                          {"sendtime", Time(60 * 39)}});
    QTRY_COMPARE(sessions->getSession(kGroup)->atflag(), 1);
    manager()->entrySession(kGroup, 1);
    QCOMPARE(Field(mention, "atflag"), QString("0"));
    const int shownRow = manager()->getMsgIndexByid(mention);
    QVERIFY(shownRow >= 0);

    const QString other = "88@group.tesmo.x";
    const int elsewhere = Insert({"5@x", other, 1, 60 * 40});
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("update nq_message set atflag=1 where id=%1").arg(elsewhere)));
    TellGroupMention(elsewhere, other, 60 * 40);
    QCOMPARE(manager()->lastAtMessagePlace().value("row", -2).toInt(), shownRow);
    QCOMPARE(manager()->getToLastAtMessage(), shownRow);

    const int here = Insert({"5@x", kGroup, 1, 60 * 41});
    TellGroupMention(here, kGroup, 60 * 41);
    QCOMPARE(manager()->getToLastAtMessage(), manager()->getMsgIndexByid(here));
    // The other conversation's mention is its own when it opens.
    manager()->entrySession(other, 1);
    QCOMPARE(manager()->getToLastAtMessage(), manager()->getMsgIndexByid(elsewhere));
  }

  // Clearing the flags of a conversation takes the row's tip away too, and asks
  // for a fresh count, which has the last word over one still on its way.
  void clearingMentionsResetsTheRow() {
    ImSessionListManager* sessions = ImSessionListManager::instance();
    const int mention = Insert({"5@x", kGroup, 1, 10});
    QVERIFY(
        ui()->dbExecSql(QStringLiteral("update nq_message set atflag=1 where id=%1").arg(mention)));
    sessions->updateData({{"id", mention},
                          {"fromuser", "5@x"},
                          {"touser", kGroup},
                          {"totype", 1},
                          {"content", "@me"},
                          {"sendtime", Time(10)}});
    QTRY_COMPARE(sessions->getSession(kGroup)->atflag(), 1);
    manager()->entrySession(kPeer, 0);
    const int searches = CountCalls("SearchAtMsg");
    manager()->clearAtFlag(kGroup);
    QCOMPARE(Field(mention, "atflag"), QString("0"));
    QCOMPARE(sessions->getSession(kGroup)->atflag(), 0);
    QTRY_COMPARE(CountCalls("SearchAtMsg"), searches + 2);
    QTest::qWait(50);
    QCOMPARE(sessions->getSession(kGroup)->atflag(), 0);
    // The engine's clear writes the whole conversation: again only for a newer mention.
    const int clears = CountCalls("ClearAtFlag");
    Insert({"5@x", kGroup, 1, 20});
    manager()->clearAtFlag(kGroup);
    QCOMPARE(CountCalls("ClearAtFlag"), clears);
    const int newer = Insert({"5@x", kGroup, 1, 30});
    QVERIFY(
        ui()->dbExecSql(QStringLiteral("update nq_message set atflag=1 where id=%1").arg(newer)));
    manager()->clearAtFlag(kGroup);
    QCOMPARE(CountCalls("ClearAtFlag"), clears + 1);
    QCOMPARE(Field(newer, "atflag"), QString("0"));
  }

  // A conversation this device holds nothing of (a new device's first download
  // brings only the newest messages of all peers) asks the server for its newest
  // page when it is opened, and shows what the answer stored; its list row shows
  // the newest of it. Paging then asks from the oldest server id shown until an
  // answer brings nothing older; after that the server is not asked again.
  void emptyConversationAsksTheServerWhenOpened() {
    EngineDouble::SetInt("LoginState", 1);
    manager()->onFinishLoadAtMessage();  // an earlier @-jump's settle time is over
    QSignalSpy finished(manager(), &ImSessionManager::downloadHistoryFinished);
    const int asked = CountCalls("GetHistoryMsg");
    manager()->entrySession(kPeer, 0, true, "Ann", QString());
    QCOMPARE(CountCalls("GetHistoryMsg"), asked + 1);
    QCOMPARE(LastCallOf("GetHistoryMsg"), "GetHistoryMsg(" + kPeer + ",-1,60)");
    // The engine stores the server's newest 35, then answers.
    QList<int> ids;
    for (int i = 0; i < 35; ++i)
      ids << Insert(
          {kPeer, kMe, 0, 60 * i, 0, 0, 0, "text " + QString::number(i), QString(), 900 + i});
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(ViewIds(), ids.mid(5));
    QCOMPARE(manager()->noMoreMsg(), false);
    ImMsgEntity* row = ImSessionListManager::instance()->getSession(kPeer);
    QVERIFY(row);
    QCOMPARE(row->content(), QString("text 34"));
    QCOMPARE(row->sendtime(), Time(60 * 34));

    struct Step {
      QString asks;  // the call made, empty for none
      QList<int> shown;
      bool noMore;
    };
    const Step steps[] = {
        {"GetHistoryMsg(" + kPeer + ",905,60)", ids, false},
        {"GetHistoryMsg(" + kPeer + ",900,60)", ids, true},
        {QString(), ids, true},
        {QString(), ids, true},
    };
    for (const Step& step : steps) {
      const int before = CountCalls("GetHistoryMsg");
      finished.clear();
      manager()->loadMoreMsg();
      QCOMPARE(CountCalls("GetHistoryMsg"), before + (step.asks.isEmpty() ? 0 : 1));
      if (!step.asks.isEmpty()) QCOMPARE(LastCallOf("GetHistoryMsg"), step.asks);
      QTRY_COMPARE(finished.count(), 1);
      QCOMPARE(ViewIds(), step.shown);
      QCOMPARE(manager()->noMoreMsg(), step.noMore);
    }
    // Opened again, the conversation's history is asked for anew.
    manager()->entrySession(kPeer, 0);
    manager()->loadMoreMsg();
    QCOMPARE(LastCallOf("GetHistoryMsg"),
             "GetHistoryMsg(" + kPeer + "," + QString::number(905) + ",60)");
  }

  // An answer whose page the chat does not show (messages their senders took back,
  // rows relayed from a child group) is no end of the history: the next page is asked
  // for at once, below the oldest id the answer named, and what it brings is shown.
  // Only an answer that names no page ends the history.
  void aPageOfRowsTheChatDoesNotShowIsNoEnd() {
    EngineDouble::SetInt("LoginState", 1);
    manager()->onFinishLoadAtMessage();  // an earlier @-jump's settle time is over
    QList<int> shown;
    for (int i = 0; i < 5; ++i)
      shown << Insert({kPeer, kMe, 0, 6000 + i, 0, 0, 0, QString(), QString(), 900 + i});
    manager()->entrySession(kPeer, 0);
    QCOMPARE(ViewIds(), shown);
    EngineDouble::Hold(200206);
    // The engine stores the page below 900: messages taken back, then answers.
    EngineDouble::SetReply(200206, 0, "", 850);
    manager()->loadMoreMsg();
    QCOMPARE(LastCallOf("GetHistoryMsg"), "GetHistoryMsg(" + kPeer + ",900,60)");
    for (int i = 0; i < 50; ++i)
      Insert({kPeer, kMe, 0, 5000 + i, 0, 1, 0, QString(), QString(), 850 + i});
    EngineDouble::SetReply(200206, 0, "", 800);
    QTRY_COMPARE(int(EngineDouble::HeldIds().size()), 1);
    QVERIFY(EngineDouble::ReleaseHeld(EngineDouble::HeldIds().front()));
    QTRY_COMPARE(int(EngineDouble::HeldIds().size()), 1);
    QCOMPARE(LastCallOf("GetHistoryMsg"), "GetHistoryMsg(" + kPeer + ",850,60)");
    QCOMPARE(manager()->noMoreMsg(), false);
    QCOMPARE(ViewIds(), shown);
    // The next page holds texts the chat shows.
    QList<int> older;
    for (int i = 0; i < 5; ++i)
      older << Insert({kPeer, kMe, 0, 4000 + i, 0, 0, 0, QString(), QString(), 800 + i});
    QVERIFY(EngineDouble::ReleaseHeld(EngineDouble::HeldIds().front()));
    QTRY_COMPARE(ViewIds(), older + shown);
    QCOMPARE(manager()->noMoreMsg(), false);
    EngineDouble::Hold(200206, false);
    // The server has nothing below them.
    EngineDouble::SetReply(200206, 0, "", 0);
    manager()->loadMoreMsg();
    QCOMPARE(LastCallOf("GetHistoryMsg"), "GetHistoryMsg(" + kPeer + ",800,60)");
    QTRY_COMPARE(manager()->noMoreMsg(), true);
    QCOMPARE(ViewIds(), older + shown);
  }

  // The answer for an empty conversation that comes once another is open is
  // stored but shown only in its own conversation, when it is opened again; its row
  // then previews the newest of those rows instead of staying empty.
  void lateAnswerOfAnEmptyConversationStaysInIt() {
    EngineDouble::SetInt("LoginState", 1);
    manager()->onFinishLoadAtMessage();  // an earlier @-jump's settle time is over
    const QString other = QStringLiteral("3000@tesmo.x");
    QList<int> otherIds;
    for (int i = 0; i < 3; ++i) otherIds << Insert({other, kMe, 0, 60 * i});
    auto answers = [] {
      int count = 0;
      for (const EngineDouble::Report& report : EngineDouble::Delivered())
        count += report.code == 200206 ? 1 : 0;
      return count;
    };
    const int answered = answers();
    // Opened from the contacts: its row is a placeholder until a message shows.
    ImSessionListManager::instance()->wipeData();
    manager()->entrySession(kPeer, 0, true, "Pat", QString());
    QCOMPARE(LastCallOf("GetHistoryMsg"), "GetHistoryMsg(" + kPeer + ",-1,60)");
    manager()->entrySession(other, 0);
    QList<int> peerIds;
    for (int i = 0; i < 4; ++i)
      peerIds << Insert({kPeer, kMe, 0, 60 * i + 1, 0, 0, 0, QStringLiteral("pat %1").arg(i)});
    // The engine lists the conversation by its newest row, and tells the list nothing.
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("insert or replace into nq_messagenew(account,msgid) values(%1,%2)")
            .arg(ImMessageQuery::quoted(kPeer))
            .arg(peerIds.last())));
    QTRY_COMPARE(answers(), answered + 1);
    QTest::qWait(50);  // handed on to this thread, handled next
    QCOMPARE(ViewIds(), otherIds);
    manager()->entrySession(kPeer, 0);
    QCOMPARE(ViewIds(), peerIds);
    // Opened again from its row, which shows what the chat shows.
    const ImMsgEntity* row = ImSessionListManager::instance()->getSession(kPeer);
    QVERIFY(row);
    QCOMPARE(row->id(), peerIds.last());
    QCOMPARE(row->content(), QString("pat 3"));
    QCOMPARE(row->sendtime(), Time(181));
  }

  // The probe's word alone never ends the paging while the engine is signed in: the
  // server is asked, and the rows its answer stored are shown.
  void probeFailureStillAsksTheServerWhileSignedIn() {
    const int kept = Insert({kPeer, kMe, 0, 60, 0, 0, 0, QString(), QString(), 811});
    ProbeFails(true);
    EngineDouble::SetInt("LoginState", 1);
    manager()->onFinishLoadAtMessage();  // an earlier @-jump's settle time is over
    manager()->entrySession(kPeer, 0);
    const int asked = CountCalls("GetHistoryMsg");
    manager()->loadMoreMsg();
    QCOMPARE(CountCalls("GetHistoryMsg"), asked + 1);
    QCOMPARE(LastCallOf("GetHistoryMsg"), "GetHistoryMsg(" + kPeer + ",811,60)");
    QCOMPARE(manager()->noMoreMsg(), false);
    // The engine stores the older message (a later local id), then answers.
    const int older = Insert({kPeer, kMe, 0, 0, 0, 0, 0, QString(), QString(), 810});
    QTRY_COMPARE(ViewIds(), (QList<int>{older, kept}));
    QCOMPARE(manager()->noMoreMsg(), false);

    // Signed out and the probe failing: only the local rows, the server is not asked,
    // and running out of them does not end the history.
    EngineDouble::SetInt("LoginState", 0);
    manager()->loadMoreMsg();
    QCOMPARE(CountCalls("GetHistoryMsg"), asked + 1);
    QCOMPARE(ViewIds(), (QList<int>{older, kept}));
    QCOMPARE(manager()->noMoreMsg(), false);
    ProbeFails(false);
  }

  // A failed history answer (200206 with a non-zero result) still shows the older
  // local rows but never ends the history: the next scroll to the top asks again. A
  // success that brings no row ends it, and the server is not asked again.
  void failedServerAnswersKeepThePagingOpen() {
    QList<int> ids;
    for (int i = 0; i < 100; ++i)
      ids << Insert({kPeer, kMe, 0, 60 * i, 0, 0, 0, QString(), QString(), 1000 + i});
    EngineDouble::SetInt("LoginState", 1);
    manager()->onFinishLoadAtMessage();  // an earlier @-jump's settle time is over
    manager()->entrySession(kPeer, 0);
    QSignalSpy finished(manager(), &ImSessionManager::downloadHistoryFinished);
    struct Step {
      int status;
      QList<int> shown;
      bool noMore;
      bool asks;
    };
    const Step steps[] = {
        {2, ids.mid(40), false, true}, {6, ids.mid(10), false, true}, {2, ids, false, true},
        {2, ids, false, true},         {0, ids, true, true},          {2, ids, true, false},
    };
    for (const Step& step : steps) {
      const int asked = CountCalls("GetHistoryMsg");
      EngineDouble::SetReply(200206, step.status, "");
      manager()->loadMoreMsg();
      QCOMPARE(CountCalls("GetHistoryMsg"), asked + (step.asks ? 1 : 0));
      QTRY_COMPARE(finished.count(), 1);
      QCOMPARE(finished.takeLast().at(0).toBool(), step.status == 0 || !step.asks);
      QCOMPARE(ViewIds(), step.shown);
      QCOMPARE(manager()->noMoreMsg(), step.noMore);
    }
  }

  // The first page of an empty chat that failed (a slow server gives up after a
  // minute) is asked for again when the user scrolls up, sends, or the connection
  // comes back, until an answer brings it. A text sent meanwhile takes its server id
  // and time once the send is answered, and paging from it asks below it instead of
  // ending the history.
  void aFailedFirstPageIsAskedAgain() {
    EngineDouble::SetInt("LoginState", 1);
    manager()->onFinishLoadAtMessage();  // an earlier @-jump's settle time is over
    EngineDouble::SetReply(200206, 2, "");
    EngineDouble::Hold(200201);
    QSignalSpy finished(manager(), &ImSessionManager::downloadHistoryFinished);
    const QString newestPage = "GetHistoryMsg(" + kPeer + ",-1,60)";
    manager()->entrySession(kPeer, 0, true, "Ann", QString());
    QCOMPARE(LastCallOf("GetHistoryMsg"), newestPage);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(manager()->itemCount(), 0);

    int sent = 0;
    struct Act {
      const char* what;
      std::function<void()> run;
    };
    const Act acts[] = {
        {"scrolled up", [] { manager()->loadMoreMsg(); }},
        {"the network check reads online again",
         [] {
           QMetaObject::invokeMethod(VGlobal::instance(), "networkConnectionStateChanged",
                                     Q_ARG(bool, true));
         }},
        {"the engine signed in again", [] { Notify(100006, 0, 0); }},
        {"sent a text",
         [&sent] {
           manager()->sendTextMsg(kPeer, "hello");
           sent = ViewIds().value(0);
         }},
        {"scrolled up over the text not answered yet", [] { manager()->loadMoreMsg(); }},
    };
    for (const Act& act : acts) {
      const int asked = CountCalls("GetHistoryMsg");
      finished.clear();
      act.run();
      QVERIFY2(CountCalls("GetHistoryMsg") == asked + 1, act.what);
      QCOMPARE(LastCallOf("GetHistoryMsg"), newestPage);
      QTRY_COMPARE(finished.count(), 1);
      QVERIFY2(!manager()->noMoreMsg(), act.what);
    }
    QVERIFY(sent > 0);
    QCOMPARE(ViewIds(), QList<int>{sent});

    // The send is answered: the engine stored the server's id and time first.
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("update nq_message set msgid=950, sendtime='%1', sendstate=1 where id=%2")
            .arg(Time(6000))
            .arg(sent)));
    QTRY_COMPARE(int(EngineDouble::HeldIds().size()), 1);
    QVERIFY(EngineDouble::ReleaseHeld(EngineDouble::HeldIds().front()));
    ImMsgEntity* text = manager()->getMsgEntity(sent);
    QTRY_COMPARE(text->sendstate(), 1);
    QCOMPARE(text->msgid(), 950);
    QCOMPARE(text->sendtime(), Time(6000));
    QCOMPARE(ImSessionListManager::instance()->getSession(kPeer)->msgid(), 950);

    // Paging from it asks below it; the answer brings the older rows, and then
    // nothing more is owed.
    QList<int> older;
    for (int i = 0; i < 3; ++i)
      older << Insert({kPeer, kMe, 0, 60 * i, 0, 0, 0, QString(), QString(), 900 + i});
    EngineDouble::SetReply(200206, 0, "", 900);
    finished.clear();
    manager()->loadMoreMsg();
    QCOMPARE(LastCallOf("GetHistoryMsg"), "GetHistoryMsg(" + kPeer + ",950,60)");
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(ViewIds(), older + QList<int>{sent});
    EngineDouble::Hold(200201, false);
    const int asked = CountCalls("GetHistoryMsg");
    Notify(100006, 0, 0);
    manager()->sendTextMsg(kPeer, "again");
    QTest::qWait(50);
    QCOMPARE(CountCalls("GetHistoryMsg"), asked);
  }

  // A conversation of the own account (a server's copy of a note to self, an older
  // store) is the rows the account sent to itself alone. Beside two friends'
  // conversations, each statement that reads or writes it touches none of theirs.
  void ownConversationTouchesNoFriendsRows_data() {
    QTest::addColumn<QString>("act");
    QTest::newRow("its page") << "page";
    QTest::newRow("its page by offset") << "pageAt";
    QTest::newRow("its rows after a place") << "pageAfter";
    QTest::newRow("its rows from a time") << "fromTime";
    QTest::newRow("its unread count") << "count";
    QTest::newRow("its read marking") << "read";
    QTest::newRow("its read marking above a mark") << "readAgain";
    QTest::newRow("its last mention") << "mention";
    QTest::newRow("its removal") << "remove";
  }

  void ownConversationTouchesNoFriendsRows() {
    QFETCH(QString, act);
    const QString friend2 = QStringLiteral("3000@tesmo.x");
    QList<int> friends;
    for (const QString& peer : {kPeer, friend2}) {
      friends << Insert({peer, kMe, 0, 10, 0}) << Insert({kMe, peer, 0, 20, 1})
              << Insert({peer, kMe, 0, 30, 0});
    }
    const int noteRead = Insert({kMe, kMe, 0, 5, 1});
    const int noteUnread = Insert({kMe, kMe, 0, 8, 0});
    QVERIFY(
        ui()->dbExecSql("update nq_message set seeflag=1 where id=" + QString::number(noteRead)));
    QVERIFY(ui()->dbExecSql("update nq_message set atflag=1"));
    const QList<int> own{noteRead, noteUnread};
    auto snapshot = [&friends]() {
      QStringList rows;
      for (int id : friends)
        rows << Field(id, "seeflag") + Field(id, "deleted") + Field(id, "atflag");
      return rows;
    };
    const QStringList before = snapshot();

    if (act == "page") {
      manager()->entrySession(kMe, 0);
      QCOMPARE(ViewIds(), own);
    } else if (act == "pageAt") {
      QCOMPARE(IdsOf(ImMessageQuery::pageAt(kMe, 0, 0, 30)), (QList<int>{noteUnread, noteRead}));
    } else if (act == "pageAfter") {
      const ImMessageOrder oldest(Time(0), 0, 0);
      QCOMPARE(IdsOf(ImMessageQuery::pageAfter(kMe, 0, oldest, 30)), own);
    } else if (act == "fromTime") {
      QCOMPARE(IdsOf(ImMessageQuery::fromTime(kMe, 0, Time(0))),
               (QList<int>{noteUnread, noteRead}));
    } else if (act == "count") {
      // The friends hold four unread rows; the note to self one.
      std::atomic<bool> stopping{false};
      SessionWorker worker(&stopping);
      QSignalSpy counted(&worker, &SessionWorker::msgCountChange);
      worker.doUpdateMsgCount(kMe, 0);
      QCOMPARE(counted.count(), 1);
      QCOMPARE(counted.first().at(1).toInt(), 1);
    } else if (act == "read") {
      manager()->setAllMessageRead(kMe, 0);
      QCOMPARE(Field(noteUnread, "seeflag"), QString("1"));
    } else if (act == "readAgain") {
      // A mark, then rows newer than it: a note and a friend's text.
      manager()->setAllMessageRead(kMe, 0);
      const int note = Insert({kMe, kMe, 0, 50, 0});
      friends << Insert({kPeer, kMe, 0, 50, 0});
      const QStringList marked = snapshot();
      manager()->setAllMessageRead(kMe, 0);
      QCOMPARE(Field(note, "seeflag"), QString("1"));
      QCOMPARE(snapshot(), marked);
    } else if (act == "mention") {
      QCOMPARE(ImSessionManagerPrivate::storedLastMention(kMe, 0).value("id").toInt(), noteUnread);
    } else if (act == "remove") {
      ImSessionListManager* list = ImSessionListManager::instance();
      list->updateData({{"fromuser", kMe}, {"touser", kMe}, {"totype", 0}, {"content", "m"}});
      QVERIFY(list->getSession(kMe));
      list->removeSession(kMe);
      QCOMPARE(Field(noteRead, "deleted"), QString("1"));
      QCOMPARE(Field(noteUnread, "deleted"), QString("1"));
    }
    QStringList after = snapshot();
    QCOMPARE(after.mid(0, before.size()), before);
  }

  void historyRowsOfFilesAndSpecialTypes() {
    const int red = Insert({kPeer, kMe, 0, 1, 0, 0, 7});
    const int voice = Insert(
        {kPeer, kMe, 0, 2, 0, 0, 4, "http://127.0.0.1/v.amr",
         R"({"from":{"nick":"Ann"},"filename":"../v.amr","filesize":2048,"recordText":"hi","seconds":3})"});
    const int recall = Insert({kPeer, kMe, 0, 3, 0, 0, 9, "x", R"({"from":{"nick":"Ann"}})"});
    manager()->entrySession(kPeer, 0);
    QCOMPARE(manager()->getMsgEntity(red)->content(), QString("[Tesmo Chat red envelope]"));
    ImMsgEntity* item = manager()->getMsgEntity(voice);
    QCOMPARE(item->audioText(), QString("hi"));
    QCOMPARE(item->seconds(), 3);
    QCOMPARE(item->fileSize(), QString("2KB"));
    QCOMPARE(item->fileurl(), QString("http://127.0.0.1/v.amr"));
    QVERIFY(item->localpath().endsWith(QStringLiteral("/Audio/%1_v.amr").arg(voice)));
    QCOMPARE(Field(voice, "localpath"), item->localpath());
    QCOMPARE(item->downloadState(), 0);
    QCOMPARE(LastDialogOf("DownloadFile") > 0, true);
    QCOMPARE(Plain(manager()->getMsgEntity(recall)->content()), QString("Ann recalled a message"));
  }
};

TESMO_CLIENT_TEST_MAIN(TestImSessionHistory)
#include "tst_imsessionhistory.moc"
