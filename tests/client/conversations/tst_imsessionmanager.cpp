// The open conversation's sending side and its engine reports, against the engine
// test double and a database of the engine's schema.
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrl>

#include "SessionFixture.h"
#include "contacts/ImContactsManager.h"
#include "contacts/ImGroupManager.h"
#include "conversations/ImSessionListManager.h"
#include "shell/ImLoginManager.h"
#include "shell/VGlobal.h"
#include "shell/VTranslator.h"
#include "support/ClientTestMain.h"
#include "support/ShownText.h"

using namespace SessionFixture;

class TestImSessionManager : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  QJsonObject RemarkOf(const QVariantMap& map) {
    return QJsonDocument::fromJson(map.value("remark").toString().toUtf8()).object();
  }

  // A message report of the engine for a received message, sent when the store
  // says (by its id in seconds when it holds no such row).
  QString Received(int id, const QString& from, const QString& to, int totype, int msgtype,
                   const QString& content, const QVariantMap& remark = QVariantMap(),
                   int atflag = 0) {
    const QString stored = Field(id, "sendtime");
    QVariantMap map{{"id", id},
                    {"fromuser", from},
                    {"touser", to},
                    {"totype", totype},
                    {"msgtype", msgtype},
                    {"content", content},
                    {"sendflag", 0},
                    {"atflag", atflag},
                    {"sendtime", stored.isEmpty() ? Time(id) : stored},
                    {"fromgroup", totype == 1 ? to : QString()}};
    if (!remark.isEmpty()) map.insert("remark", Json(remark));
    return Json(map);
  }

 private slots:
  void initTestCase() { VTranslator::instance()->setCurrentLanguage(VTranslator::EN_US); }

  void init() {
    Start(m_dir);
    // Each case has a store of its own: no row stands for a message of another's.
    ImSessionListManager::instance()->wipeData();
    // The chat page stands on screen unless a test hides it; its view is placed at
    // the end by the tests that need it.
    manager()->setChatPageShown(true);
    manager()->setViewAtEnd(false);
    manager()->entrySession(kPeer, 0);
  }

  void textSendStoresTheRowAndShowsItAtOnce() {
    const QVariantMap first = manager()->buildTextMsg(kPeer, "hello");
    manager()->updateDataToView(first);
    const int id = first.value("id").toInt();
    QVERIFY(id > 0);
    QCOMPARE(Field(id, "sendflag"), QString("1"));
    QCOMPARE(Field(id, "sendstate"), QString("2"));
    QCOMPARE(Field(id, "content"), QString("hello"));
    QCOMPARE(first.value("sendflag").toInt(), 1);
    QCOMPARE(first.value("sendstate").toInt(), 2);
    QCOMPARE(first.value("msgtype").toInt(), 0);
    QCOMPARE(first.value("revokeflag").toInt(), 0);
    QCOMPARE(first.value("totype").toInt(), 0);
    QCOMPARE(first.value("fromName").toString(), QString("Me: "));
    QCOMPARE(first.value("showTime").toBool(), true);
    for (const char* key : {"localpath", "fileName", "downloadState"})
      QVERIFY2(!first.contains(key), key);
    const QJsonObject remark = RemarkOf(first);
    QCOMPARE(remark.value("from").toObject().value("nick").toString(), QString("Me"));
    QCOMPARE(remark.value("to").toObject(), QJsonObject());
    QCOMPARE(remark.value("atAll").toBool(true), false);
    QCOMPARE(remark.value("atUsers").toArray(), QJsonArray());
    QCOMPARE(ViewIds(), QList<int>{id});

    // Later messages carry no time label; the list's row follows the newest one.
    const QVariantMap second = manager()->buildTextMsg(kPeer, "again");
    QVERIFY(!second.contains("showTime"));
    manager()->updateDataToView(second);
    QCOMPARE(ImSessionListManager::instance()->getSession(kPeer)->content(), QString("again"));
  }

  // What an action sends to a conversation that is not open (a chooser opened in
  // it, another opened since) is stored there and shown on its row; the open chat's
  // view and row stay as they are.
  void sendingToAConversationNotOpen_data() {
    QTest::addColumn<int>("msgtype");
    QTest::newRow("text") << 0;
    QTest::newRow("sticker") << 8;
    QTest::newRow("picture") << 2;
    QTest::newRow("file") << 3;
  }

  void sendingToAConversationNotOpen() {
    QFETCH(int, msgtype);
    const QString other = QStringLiteral("3000@tesmo.x");
    const QVariantMap shown = manager()->buildTextMsg(kPeer, "shown");
    manager()->updateDataToView(shown);
    const QList<int> view = ViewIds();
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = m_dir.filePath("sent elsewhere.png");
    QVERIFY(image.save(path));
    const int before = CountCalls(msgtype == 2 || msgtype == 3 ? "SendMsgFile" : "SendMsgIM");
    switch (msgtype) {
      case 0: manager()->sendTextMsg(other, "elsewhere"); break;
      case 8: manager()->sendGifMsg(other, "emotion_gif_001"); break;
      case 2: manager()->sendPicMsg(other, QUrl::fromLocalFile(path).toString()); break;
      default: manager()->sendFileMsg(other, QUrl::fromLocalFile(path).toString()); break;
    }
    QCOMPARE(CountCalls(msgtype == 2 || msgtype == 3 ? "SendMsgFile" : "SendMsgIM"), before + 1);
    const ImMsgEntity* row = ImSessionListManager::instance()->getSession(other);
    QVERIFY(row);
    QVERIFY(row->id() > shown.value("id").toInt());
    QCOMPARE(Field(row->id(), "touser"), other);
    QCOMPARE(Field(row->id(), "msgtype"), QString::number(msgtype));
    QCOMPARE(row->msgtype(), msgtype);
    QCOMPARE(ViewIds(), view);
    QCOMPARE(manager()->currentSessionId(), kPeer);
    QCOMPARE(ImSessionListManager::instance()->getSession(kPeer)->id(), shown.value("id").toInt());
    // Its answer changes nothing of the open chat.
    Notify(msgtype == 2 || msgtype == 3 ? 200202 : 200201, 0, row->id());
    QCOMPARE(manager()->getMsgEntity(shown.value("id").toInt())->sendstate(), 2);
  }

  void mentionsKeepTheirOrder() {
    const QVariantMap map =
        manager()->buildTextMsg(kGroup, "@a @b", 1, false, QStringList{"b@x", "a@x"});
    const QJsonArray users = RemarkOf(map).value("atUsers").toArray();
    QCOMPARE(users.size(), 2);
    QCOMPARE(users.at(0).toObject().value("id").toString(), QString("b@x"));
    QCOMPARE(users.at(1).toObject().value("id").toString(), QString("a@x"));
    QCOMPARE(RemarkOf(map).value("atAll").toBool(true), false);
  }

  void pictureToAGroupGoesFromWhereItLies() {
    const QString path = m_dir.filePath("pic #1.png");
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path));
    manager()->entrySession(kGroup, 1);
    const QVariantMap map = manager()->buildPicMsg(kGroup, QUrl::fromLocalFile(path).toString(), 1);
    QCOMPARE(CountCalls("SendMsgFile"), 1);
    QString call;
    for (const std::string& made : EngineDouble::Calls())
      if (made.rfind("SendMsgFile(", 0) == 0) call = QString::fromStdString(made);
    QVERIFY2(call.startsWith("SendMsgFile(" + kGroup + ",2," + path + ","), qPrintable(call));
    QCOMPARE(map.value("content").toString(), path);
    QCOMPARE(map.value("localpath").toString(), path);
    QCOMPARE(map.value("fileName").toString(), QString("pic #1.png"));
    QCOMPARE(map.value("downloadState").toInt(), 1);
    QCOMPARE(map.value("totype").toInt(), 1);
    QCOMPARE(map.value("width").toInt(), 3);
    QCOMPARE(RemarkOf(map).value("height").toInt(), 2);
    QCOMPARE(Field(map.value("id").toInt(), "totype"), QString("1"));
    // The conversation list files it under the group, not under a person.
    manager()->updateDataToView(map);
    QVERIFY(ImSessionListManager::instance()->getSession(kGroup));
  }

  void missingPictureReportsAnUnknownSize() {
    const QVariantMap map = manager()->buildPicMsg(kPeer, m_dir.filePath("gone.png"));
    QCOMPARE(map.value("width").toInt(), -1);
    QCOMPARE(map.value("fileName").toString(), QString());
  }

  void addDataToViewIgnoresOtherConversationsAndDuplicates() {
    const QVariantMap mine = manager()->buildTextMsg(kPeer, "x");
    manager()->addDataToView(mine);
    manager()->addDataToView(mine);
    QVariantMap other = mine;
    other.insert("id", mine.value("id").toInt() + 100);
    other.insert("touser", "3000@tesmo.x");
    manager()->addDataToView(other);
    manager()->addDataToView(QVariantMap());
    QCOMPARE(ViewIds(), QList<int>{mine.value("id").toInt()});
  }

  void resendOfAnUnshownMessageStillAsksTheEngine() {
    manager()->repeatSendMsg(4242);
    QCOMPARE(CountCalls("RepeatSendMsg"), 1);
    const QVariantMap map = manager()->buildTextMsg(kPeer, "x");
    manager()->addDataToView(map);
    Notify(200201, 5, map.value("id").toInt());
    ImMsgEntity* item = manager()->getMsgEntity(map.value("id").toInt());
    QCOMPARE(item->sendstate(), 0);
    manager()->repeatSendMsg(item->id());
    QCOMPARE(item->sendstate(), 2);
  }

  // Download and translation answers are matched by their own dialog ids: another
  // manager's answer whose dialog id equals a message id changes nothing.
  void downloadAndTranslationRepliesNeverCross() {
    const QVariantMap map = manager()->buildTextMsg(kPeer, "bonjour");
    manager()->addDataToView(map);
    const int id = map.value("id").toInt();
    ImMsgEntity* item = manager()->getMsgEntity(id);

    manager()->downloadFile(id, "http://127.0.0.1/f",
                            QUrl::fromLocalFile(m_dir.filePath("f#1")).toString());
    const int download = LastDialogOf("DownloadFile");
    QVERIFY(download > 0 && download != id);
    QVERIFY(LastCallOf("DownloadFile").contains(m_dir.filePath("f#1")));
    QCOMPARE(item->downloadState(), 2);
    Notify(200104, 0, id);  // someone else's download
    Notify(100003, 7, id);
    QCOMPARE(item->downloadState(), 2);
    QCOMPARE(item->progress(), 0);
    Notify(100003, 500, download);
    QCOMPARE(item->progress(), 500);
    Notify(200104, 3, download);
    QCOMPARE(item->downloadState(), 3);

    manager()->translate(id, "auto", "en", "bonjour");
    const int translation = LastDialogOf("SendPost");
    QVERIFY(translation > 0 && translation != id && translation != download);
    const QString answer = R"({"result":{"text":"hello"}})";
    Notify(200102, 0, id, answer);  // another manager's post
    QCOMPARE(item->translation(), QString());
    Notify(200102, 0, translation, "not json");
    QCOMPARE(item->translation(), QString());
    manager()->translate(id, "auto", "en", "bonjour");
    Notify(200102, 0, LastDialogOf("SendPost"), answer);
    QCOMPARE(item->translation(), QString("hello"));
  }

  void reportTable_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    for (bool loaded : {true, false}) {
      const char* tag = loaded ? "loaded" : "not loaded";
      QTest::addRow("upload progress, %s", tag)
          << 100002 << 300 << loaded << "progress" << QVariant(loaded ? 300 : 0);
      QTest::addRow("text sent, %s", tag)
          << 200201 << 0 << loaded << "sendstate" << QVariant(loaded ? 1 : 2);
      QTest::addRow("text failed, %s", tag)
          << 200201 << 9 << loaded << "sendstate" << QVariant(loaded ? 0 : 2);
      QTest::addRow("file sent, %s", tag)
          << 200202 << 0 << loaded << "sendstate" << QVariant(loaded ? 1 : 2);
      QTest::addRow("recalled, %s", tag)
          << 200204 << 0 << loaded << "revokeflag" << QVariant(loaded ? 1 : 0);
      QTest::addRow("recall refused, %s", tag)
          << 200204 << 11 << loaded << "revokeflag" << QVariant(0);
      QTest::addRow("unknown code, %s", tag) << 123456 << 0 << loaded << "sendstate" << QVariant(2);
    }
  }

  void reportTable() {
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(bool, loaded);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    const QVariantMap map = manager()->buildTextMsg(kPeer, "x");
    manager()->updateDataToView(map);
    const int id = map.value("id").toInt();
    ImMsgEntity* item = manager()->getMsgEntity(id);
    // A report about a message that is not shown finds no item.
    QSignalSpy recall(manager(), &ImSessionManager::recallMsgNotify);
    Notify(code, status, loaded ? id : id + 1000);
    QCOMPARE(item->property(property.toLatin1()), expected);
    QCOMPARE(recall.count(), code == 200204 ? 1 : 0);
    if (code == 200204) {
      QCOMPARE(recall.at(0).at(0).toInt(), status);
      // The conversation row reads revoked on success, also when the item is not shown.
      QCOMPARE(ImSessionListManager::instance()->getSession(kPeer)->revokeflag(),
               status == 0 ? 1 : 0);
    }
  }

  // The row previews the newest message: recalling an older one leaves it as it is;
  // recalling the newest makes it read as the user's own recall.
  void recallUpdatesTheRowOnlyForTheNewestMessage() {
    const QVariantMap older = manager()->buildTextMsg(kPeer, "older");
    manager()->updateDataToView(older);
    const QVariantMap newest = manager()->buildTextMsg(kPeer, "newest");
    manager()->updateDataToView(newest);
    QVERIFY(ui()->dbExecSql(QStringLiteral("insert or replace into nq_messagenew(account,msgid) "
                                           "values('%1',%2)")
                                .arg(kPeer)
                                .arg(newest.value("id").toInt())));
    ImMsgEntity* row = ImSessionListManager::instance()->getSession(kPeer);
    QVERIFY(row);
    row->setSendflag(0);
    Notify(200204, 0, older.value("id").toInt());
    QCOMPARE(row->revokeflag(), 0);
    QCOMPARE(row->content(), QString("newest"));
    Notify(200204, 0, newest.value("id").toInt());
    QCOMPARE(row->revokeflag(), 1);
    QCOMPARE(row->sendflag(), 1);
  }

  // The send report names no address: the shown row takes the one the engine
  // stored with the sent file, and nothing else.
  void sentFileRowTakesTheStoredAddress_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    const QString url = "http://127.0.0.1:8080/group1/M00/00/00/notes.txt";
    QTest::newRow("file sent") << 200202 << 0 << url << url;
    QTest::newRow("https") << 200202 << 0 << "https://files.test/a.bin"
                           << "https://files.test/a.bin";
    QTest::newRow("file failed") << 200202 << 7 << url << QString();
    QTest::newRow("still the local path") << 200202 << 0 << "/tmp/notes.txt" << QString();
    QTest::newRow("text report") << 200201 << 0 << url << QString();
  }

  void sentFileRowTakesTheStoredAddress() {
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath("notes.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("notes");
    file.close();
    manager()->sendFileMsg(kPeer, QUrl::fromLocalFile(path).toString());
    const int id = ViewIds().last();
    ImMsgEntity* item = manager()->getMsgEntity(id);
    QVERIFY(item);
    QCOMPARE(item->fileurl(), QString());
    // What the engine writes once the upload and the send went through.
    QVERIFY(ui()->dbExecSql(
        QString("UPDATE nq_message SET content='%1' WHERE id=%2").arg(stored).arg(id)));
    Notify(code, status, id, R"({"code":1,"msgid":77,"time":"2026-03-01 10:00:00"})");
    QCOMPARE(item->fileurl(), expected);
    QCOMPARE(item->sendstate(), status == 0 ? 1 : 0);
    QCOMPARE(item->localpath(), path);
  }

  void historyAnswersAndStoredHistory() {
    QSignalSpy finished(manager(), &ImSessionManager::downloadHistoryFinished);
    QSignalSpy reload(manager(), &ImSessionManager::needReloadMsg);
    EngineDouble::SetInt("LoginState", 1);
    manager()->onFinishLoadAtMessage();
    // A failure first: a success that brings nothing ends the asking.
    for (int status : {4, 0}) {
      EngineDouble::SetReply(200206, status, "");
      manager()->loadMoreMsg();
      QTRY_COMPARE(finished.count(), status == 0 ? 2 : 1);
    }
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(finished.at(1).at(0).toBool(), true);
    // An answer to no request of this manager is not its answer.
    Notify(200206, 0, 1);
    QCOMPARE(finished.count(), 2);
    EngineDouble::SetInt("LoginState", 0);
    Notify(100011, 0, 0, "3000@tesmo.x");
    QCOMPARE(reload.count(), 0);
    Notify(100011, 0, 0, kPeer);
    QCOMPARE(reload.count(), 1);
  }

  void newMessageOfTheOpenConversation() {
    VGlobal::instance()->setActive(true);
    // The page placed the view at the conversation's end.
    manager()->setViewAtEnd(true);
    QVERIFY(manager()->userCanSee());
    QSignalSpy end(manager(), &ImSessionManager::listViewToEnd);
    QSignalSpy alert(VGlobal::instance(), &VGlobal::messagesReceivedAlert);
    const int id = Insert({kPeer, kMe, 0, 10});
    Notify(100008, 0, 0,
           Received(id, kPeer, kMe, 0, 0, "hi", {{"from", QVariantMap{{"nick", "Ann"}}}}));
    QCOMPARE(ViewIds(), QList<int>{id});
    QCOMPARE(end.count(), 1);
    QCOMPARE(alert.count(), 0);
    QCOMPARE(manager()->getMsgEntity(id)->name(), QString("Ann"));
    QCOMPARE(ImSessionListManager::instance()->getSession(kPeer)->fromName(), QString("Ann: "));
    // Shown where the user sees it: read at once; a message of another
    // conversation alerts and stays unread.
    QCOMPARE(Field(id, "seeflag"), QString("1"));
    const int elsewhere = Insert({"7@x", kMe, 0, 11});
    Notify(100008, 0, 0, Received(elsewhere, "7@x", kMe, 0, 0, "psst"));
    QVERIFY(Field(elsewhere, "seeflag") != QString("1"));
    QCOMPARE(alert.count(), 1);
    // With the window not active the open conversation's message alerts too.
    VGlobal::instance()->setActive(false);
    const int unseen = Insert({kPeer, kMe, 0, 12});
    Notify(100008, 0, 0, Received(unseen, kPeer, kMe, 0, 0, "are you there"));
    QVERIFY(manager()->getMsgEntity(unseen));
    QVERIFY(Field(unseen, "seeflag") != QString("1"));
    QCOMPARE(alert.count(), 2);
    VGlobal::instance()->setActive(true);

    // The own message echoed from another device reads sent.
    QVariantMap own{{"id", id + 1}, {"fromuser", kMe},   {"touser", kPeer}, {"totype", 0},
                    {"msgtype", 0}, {"content", "mine"}, {"sendflag", 1},   {"sendstate", 2}};
    Notify(100008, 0, 0, Json(own));
    QCOMPARE(manager()->getMsgEntity(id + 1)->sendstate(), 1);
    // Other statuses are not messages.
    Notify(100008, 2, 0, Received(id + 100, kPeer, kMe, 0, 0, "x"));
    QVERIFY(!manager()->getMsgEntity(id + 100));
  }

  // One rule decides whether the user sees the open conversation's newest messages
  // (the window active, the chat tab shown, the view at its end): a message that
  // comes in then is read at once, silently; else it stays unread and sounds and
  // alerts, as one of another conversation does. A message the store already holds
  // as seen (a late recall of a message the user read) is no news either.
  void newMessageAlertsUnlessSeen_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<int>("sendflag");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("storedSeen");
    QTest::addColumn<int>("alerts");
    QTest::addColumn<bool>("read");
    QTest::newRow("open, seen") << true << true << true << true << 0 << 0 << 0 << 0 << true;
    QTest::newRow("open, view away from the end")
        << true << true << true << false << 0 << 0 << 0 << 1 << false;
    QTest::newRow("open, another tab current")
        << true << true << false << true << 0 << 0 << 0 << 1 << false;
    QTest::newRow("open, window not active")
        << true << false << true << true << 0 << 0 << 0 << 1 << false;
    QTest::newRow("open, both") << true << false << false << true << 0 << 0 << 0 << 1 << false;
    QTest::newRow("open, another tab, own from elsewhere")
        << true << true << false << true << 1 << 0 << 0 << 0 << false;
    QTest::newRow("open, another tab, history")
        << true << true << false << true << 0 << 1 << 0 << 0 << false;
    QTest::newRow("another conversation")
        << false << true << true << true << 0 << 0 << 0 << 1 << false;
    QTest::newRow("another conversation, history")
        << false << true << true << true << 0 << 1 << 0 << 0 << false;
    QTest::newRow("another conversation, stored seen")
        << false << true << true << true << 0 << 0 << 1 << 0 << true;
    QTest::newRow("open, another tab, stored seen")
        << true << true << false << true << 0 << 0 << 1 << 0 << true;
  }

  void newMessageAlertsUnlessSeen() {
    QFETCH(bool, open);
    QFETCH(bool, active);
    QFETCH(bool, shown);
    QFETCH(bool, atEnd);
    QFETCH(int, sendflag);
    QFETCH(int, status);
    QFETCH(int, storedSeen);
    QFETCH(int, alerts);
    QFETCH(bool, read);
    VGlobal::instance()->setActive(active);
    manager()->setChatPageShown(shown);
    manager()->setViewAtEnd(atEnd);
    QSignalSpy alert(VGlobal::instance(), &VGlobal::messagesReceivedAlert);
    const QString peer = open ? kPeer : QStringLiteral("7@x");
    const int id = Insert({sendflag ? kMe : peer, sendflag ? peer : kMe, 0, 10, sendflag});
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("update nq_message set seeflag=%1 where id=%2").arg(storedSeen).arg(id)));
    QVariantMap map{{"id", id},
                    {"fromuser", sendflag ? kMe : peer},
                    {"touser", sendflag ? peer : kMe},
                    {"totype", 0},
                    {"msgtype", 0},
                    {"content", "hi"},
                    {"sendflag", sendflag},
                    {"sendtime", Time(10)}};
    Notify(100008, status, 0, Json(map));
    QCOMPARE(alert.count(), alerts);
    QCOMPARE(manager()->getMsgEntity(id) != nullptr, open);
    QCOMPARE(Field(id, "seeflag") == QString("1"), read);
    VGlobal::instance()->setActive(true);
    manager()->setViewAtEnd(false);
  }

  void mutedGroupsStaySilent() {
    QSignalSpy alert(VGlobal::instance(), &VGlobal::messagesReceivedAlert);
    const QString muted = "88@group.tesmo.x";
    EngineDouble::SetText("GetBlackList", (muted + ",9@x").toStdString());
    Notify(100008, 0, 0, Received(501, "5@x", muted, 1, 0, "psst"));
    QCOMPARE(alert.count(), 0);
    QVERIFY(ImSessionListManager::instance()->getSession(muted));
    // History batches never alert; a live message of an unmuted conversation does.
    Notify(100008, 1, 0, Received(502, "5@x", kGroup, 1, 0, "old"));
    QCOMPARE(alert.count(), 0);
    Notify(100008, 0, 0, Received(503, "5@x", kGroup, 1, 0, "new"));
    QCOMPARE(alert.count(), 1);
    // A group message relayed from another group is dropped.
    QVariantMap relayed{{"id", 504},     {"fromuser", "5@x"},   {"touser", "99@group.x"},
                        {"totype", 1},   {"fromgroup", kGroup}, {"msgtype", 0},
                        {"content", "x"}};
    Notify(100008, 0, 0, Json(relayed));
    QVERIFY(!ImSessionListManager::instance()->getSession("99@group.x"));
  }

  // The engine stores a recall notice only for a recall it took: the message it
  // names goes (a received file with it) and the notice shows, live and reopened,
  // whatever role the recaller has by now.
  void recallNoticesStand_data() {
    QTest::addColumn<int>("totype");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("recaller");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("taken");
    const QString ann = "5@x";
    const QString bob = "6@x";
    QTest::newRow("person, own message") << 0 << kPeer << kPeer << 0 << true;
    QTest::newRow("user from another device") << 0 << kMe << kMe << 0 << true;
    QTest::newRow("group, own message") << 1 << ann << ann << 3 << true;
    QTest::newRow("group manager, another's") << 1 << ann << bob << 2 << true;
    QTest::newRow("group manager made member since, another's") << 1 << ann << bob << 3 << true;
    QTest::newRow("group manager made member since, the user's") << 1 << kMe << bob << 3 << true;
    QTest::newRow("group owner, the user's") << 1 << kMe << bob << 1 << true;
    QTest::newRow("group manager who left since") << 1 << ann << bob << -1 << true;
  }

  void recallNoticesStand() {
    QFETCH(int, totype);
    QFETCH(QString, author);
    QFETCH(QString, recaller);
    QFETCH(int, role);
    QFETCH(bool, taken);
    const QString key = totype == 1 ? kGroup : kPeer;
    manager()->entrySession(key, totype);
    if (totype == 1 && role >= 0) {
      QVERIFY(ui()->dbExecSql(
          QStringLiteral("insert into nq_groupuser(groupid,account,role) values('%1','%2',%3)")
              .arg(kGroup, recaller)
              .arg(role)));
    }
    // A received file already downloaded into the account folder.
    const QString to = totype == 1 ? kGroup : (author == kMe ? kPeer : kMe);
    const int shown = Insert({author, to, totype, 10, author == kMe ? 1 : 0, 0, 3});
    const QString path = ImLoginManager::instance()->getLocalDataPath(3) + "kept.txt";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("update nq_message set localpath='%1' where id=%2").arg(path).arg(shown)));
    manager()->entrySession(key, totype);
    QCOMPARE(ViewIds(), QList<int>{shown});
    const bool own = recaller == kMe;
    const int notice = Insert({recaller, own ? kPeer : (totype == 1 ? kGroup : kMe), totype, 11,
                               own ? 1 : 0, 0, 9, QString::number(shown)});
    QVariantMap map{{"id", notice},
                    {"fromuser", recaller},
                    {"touser", own ? kPeer : to},
                    {"totype", totype},
                    {"msgtype", 9},
                    {"content", QString::number(shown)},
                    {"sendflag", own ? 1 : 0},
                    {"sendtime", Time(11)},
                    {"fromgroup", totype == 1 ? kGroup : QString()},
                    {"remark", Json({{"from", QVariantMap{{"nick", "R"}}}})}};
    if (totype == 1) map.insert("touser", kGroup);
    // Marked as the engine marks a recall it took.
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("update nq_message set revokeflag=1 where id=%1").arg(shown)));
    Notify(100008, 0, 0, Json(map));
    const QList<int> live = taken ? QList<int>{notice} : QList<int>{shown};
    QCOMPARE(ViewIds(), live);
    QCOMPARE(QFile::exists(path), !taken || author == kMe);
    QFile::remove(path);
    // Reopened (as after a restart), the chat shows what it showed live; the
    // double only records the deletion the engine would store.
    if (LastDialogOf("DeleteMessage") == shown) {
      QVERIFY(ui()->dbExecSql(
          QStringLiteral("update nq_message set deleted=1 where id=%1").arg(shown)));
    }
    manager()->entrySession(key, totype);
    QCOMPARE(ViewIds(), live);
    if (!taken) QCOMPARE(manager()->getMsgEntity(shown)->revokeflag(), 0);
  }

  // The row of the recalled message reads as a recall, for the user who recalled it
  // (the engine's notice is the conversation's newest by then) and for the peer
  // (the notice may come in the second of the message and leave the row on it).
  void recalledRowsReadAsRecalls() {
    ImSessionListManager* sessions = ImSessionListManager::instance();
    const QVariantMap sent = manager()->buildTextMsg(kPeer, "oops");
    manager()->updateDataToView(sent);
    const int id = sent.value("id").toInt();
    // What the engine stores once the server took the recall.
    const int notice = Insert({kMe, kPeer, 0, 20, 1, 0, 9, QString::number(id)});
    QVERIFY(
        ui()->dbExecSql(QStringLiteral("update nq_message set revokeflag=1 where id=%1").arg(id)));
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("insert or replace into nq_messagenew(account,msgid) values('%1',%2)")
            .arg(kPeer)
            .arg(notice)));
    Notify(200204, 0, id);
    ImMsgEntity* row = sessions->getSession(kPeer);
    QCOMPARE(row->revokeflag(), 1);
    QCOMPARE(row->sendflag(), 1);

    // The peer's message and its recall in one second: the list table still names
    // the message.
    const QString carl = "8@x";
    const int message = Insert({carl, kMe, 0, 30, 0, 0, 0, "secret"});
    Notify(100008, 0, 0, Received(message, carl, kMe, 0, 0, "secret"));
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("insert or replace into nq_messagenew(account,msgid) values('%1',%2)")
            .arg(carl)
            .arg(message)));
    ImMsgEntity* carlRow = sessions->getSession(carl);
    QCOMPARE(carlRow->content(), QString("secret"));
    const int recall = Insert({carl, kMe, 0, 30, 0, 0, 9, QString::number(message)});
    QVariantMap map{{"id", recall},
                    {"fromuser", carl},
                    {"touser", kMe},
                    {"totype", 0},
                    {"msgtype", 9},
                    {"content", QString::number(message)},
                    {"sendflag", 0},
                    {"sendtime", Time(30)},
                    {"remark", Json({{"from", QVariantMap{{"nick", "Carl"}}}})}};
    Notify(100008, 0, 0, Json(map));
    QCOMPARE(carlRow->revokeflag(), 1);
    QCOMPARE(carlRow->sendflag(), 0);
  }

  // The user (owner or manager) recalls a member's message: it goes from the chat
  // and the notice of the recall names the user, live as in the reopened chat; the
  // conversation row reads as the user's recall. The user's recall of an own
  // message reads so in its own row.
  void ownRecallOfAMembersMessageNamesTheUser() {
    ImSessionListManager* sessions = ImSessionListManager::instance();
    manager()->entrySession(kGroup, 1);
    const QString carol = "9@x";
    const int theirs = Insert({carol, kGroup, 1, 10, 0, 0, 0, "carol's"});
    Notify(100008, 0, 0,
           Received(theirs, carol, kGroup, 1, 0, "carol's",
                    {{"from", QVariantMap{{"nick", "Carol"}}}}));
    QCOMPARE(ViewIds(), QList<int>{theirs});
    // What the engine stores once the server took the user's recall.
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("update nq_message set revokeflag=1 where id=%1").arg(theirs)));
    const int notice = Insert({kMe, kGroup, 1, 11, 1, 0, 9, QString::number(theirs)});
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("insert or replace into nq_messagenew(account,msgid) values('%1',%2)")
            .arg(kGroup)
            .arg(notice)));
    QSignalSpy recalled(manager(), &ImSessionManager::recallMsgNotify);
    Notify(200204, 0, theirs);
    QCOMPARE(recalled.count(), 1);
    QCOMPARE(ViewIds(), QList<int>{notice});
    const QString line = QStringLiteral("You have recalled a message");
    QCOMPARE(manager()->getMsgEntity(notice)->content(), line);
    QCOMPARE(manager()->getMsgEntity(notice)->sendflag(), 1);
    // The store keeps the message; only the view let it go.
    QVERIFY(Field(theirs, "deleted") != QString("1"));
    ImMsgEntity* row = sessions->getSession(kGroup);
    QCOMPARE(row->revokeflag(), 1);
    QCOMPARE(row->sendflag(), 1);

    // Reopened, and after a rebuild of the list.
    manager()->entrySession(kPeer, 0);
    manager()->entrySession(kGroup, 1);
    QCOMPARE(ViewIds(), QList<int>{notice});
    QCOMPARE(manager()->getMsgEntity(notice)->content(), line);
    sessions->initData();
    QCOMPARE(sessions->getSession(kGroup)->revokeflag(), 1);
    QCOMPARE(sessions->getSession(kGroup)->sendflag(), 1);

    // The user's own message: its row reads as recalled in its place.
    const QVariantMap mine = manager()->buildTextMsg(kGroup, "mine", 1);
    manager()->updateDataToView(mine);
    const int id = mine.value("id").toInt();
    Notify(200204, 0, id);
    QCOMPARE(manager()->getMsgEntity(id)->revokeflag(), 1);
    QCOMPARE(ViewIds().last(), id);
  }

  // Opening a conversation reads it only by the one rule: the user sees it (the
  // window active, the chat tab shown, the view placed at its end). The next row
  // opened behind another tab or an inactive window (after the open group was
  // dissolved, say) keeps its messages unread until the user sees them.
  void openingReadsOnlyWhatTheUserSees_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("shown");
    QTest::newRow("seen") << true << true;
    QTest::newRow("another tab current") << true << false;
    QTest::newRow("window not active") << false << true;
  }

  void openingReadsOnlyWhatTheUserSees() {
    QFETCH(bool, active);
    QFETCH(bool, shown);
    const QString other = "7@x";
    const int first = Insert({other, kMe, 0, 10, 0, 0, 0, "one"});
    const int second = Insert({other, kMe, 0, 11, 0, 0, 0, "two"});
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("insert or replace into nq_messagenew(account,msgid) values('%1',%2)")
            .arg(other)
            .arg(second)));
    ImSessionListManager* sessions = ImSessionListManager::instance();
    sessions->initData();
    QTRY_COMPARE(sessions->getSession(other)->unReadMsgCount(), 2);
    VGlobal::instance()->setActive(active);
    manager()->setChatPageShown(shown);
    // The view of the conversation open before stood at its end.
    manager()->setViewAtEnd(true);
    manager()->entrySession(other, 0);
    QCOMPARE(ViewIds(), (QList<int>{first, second}));
    QVERIFY(!manager()->userCanSee());
    QCOMPARE(Field(first, "seeflag"), QString("0"));
    QCOMPARE(sessions->getSession(other)->unReadMsgCount(), 2);
    // The page places the new view at its end.
    manager()->setViewAtEnd(true);
    const bool read = active && shown;
    QCOMPARE(manager()->userCanSee(), read);
    QCOMPARE(Field(second, "seeflag"), QString(read ? "1" : "0"));
    QTRY_COMPARE(sessions->getSession(other)->unReadMsgCount(), read ? 0 : 2);
    // Once the user sees it, it is read.
    VGlobal::instance()->setActive(true);
    manager()->setChatPageShown(true);
    QCOMPARE(Field(second, "seeflag"), QString("1"));
    QTRY_COMPARE(sessions->getSession(other)->unReadMsgCount(), 0);
  }

  void recallNoticeRemovesTheLoadedMessage() {
    const int shown = Insert({kPeer, kMe, 0, 10});
    Notify(100008, 0, 0, Received(shown, kPeer, kMe, 0, 0, "oops"));
    QCOMPARE(ViewIds(), QList<int>{shown});
    const int notice = Insert({kPeer, kMe, 0, 11, 0, 0, 9});
    Notify(100008, 0, 0,
           Received(notice, kPeer, kMe, 0, 9, QString::number(shown),
                    {{"from", QVariantMap{{"nick", "Ann"}}}}));
    QCOMPARE(ViewIds(), QList<int>{notice});
    QCOMPARE(Plain(manager()->getMsgEntity(notice)->content()), QString("Ann recalled a message"));
  }

  // A peer's recall names the recalled row by its local id: the open chat shows
  // the sender's name, found as a reopened chat finds it, and never the number.
  void recallNoticeNamesTheSender_data() {
    QTest::addColumn<QString>("cached");
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("name");
    QTest::newRow("remark only") << ""
                                 << "Ann"
                                 << "Ann";
    QTest::newRow("no remark, engine cache") << "Cached"
                                             << ""
                                             << "Cached";
    QTest::newRow("cache before remark") << "Cached"
                                         << "Ann"
                                         << "Cached";
    QTest::newRow("nobody known, the account") << ""
                                               << ""
                                               << "2000@tesmo.x";
  }

  void recallNoticeNamesTheSender() {
    QFETCH(QString, cached);
    QFETCH(QString, nick);
    QFETCH(QString, name);
    if (!cached.isEmpty())
      EngineDouble::SetText("GetUserInfo:" + kPeer.toStdString() + ":0", cached.toStdString());
    const int shown = Insert({kPeer, kMe, 0, 10});
    Notify(100008, 0, 0, Received(shown, kPeer, kMe, 0, 0, "oops"));
    QVariantMap remark;
    if (!nick.isEmpty()) remark.insert("from", QVariantMap{{"nick", nick}});
    const int notice = Insert({kPeer, kMe, 0, 11, 0, 0, 9, QString::number(shown),
                               remark.isEmpty() ? QString() : Json(remark)});
    Notify(100008, 0, 0, Received(notice, kPeer, kMe, 0, 9, QString::number(shown), remark));
    QCOMPARE(ViewIds(), QList<int>{notice});
    const QString live = manager()->getMsgEntity(notice)->content();
    // The name is the sender's text, its own run: its direction marks end with it.
    const QString run = name.isEmpty() ? name : QChar(0x2068) + name + QChar(0x2069);
    QCOMPARE(live, run + " recalled a message");
    QVERIFY(!live.contains(QString::number(shown)));
    // Reopened, the same line.
    manager()->entrySession(kPeer, 0);
    QCOMPARE(manager()->getMsgEntity(notice)->content(), live);
  }

  // A group notice with nothing to say adds no row to the chat, leaves the
  // conversation's preview and place alone, makes no sound, counts as nothing
  // unread, and stays out of the reopened chat; one with a line is shown.
  void silentNoticesLeaveChatAndListAlone_data() {
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("line");
    QTest::newRow("introduction") << R"({"notify":"set","nick":"Bob","info":"I"})"
                                  << "";
    QTest::newRow("picture") << R"({"notify":"set","nick":"Bob","logo":"l.png"})"
                             << "";
    QTest::newRow("join type") << R"({"notify":"set","nick":"Bob","type":1})"
                               << "";
    QTest::newRow("invite") << R"({"notify":"invite","nick":"Bob"})"
                            << "";
    QTest::newRow("no switch") << R"({"notify":"groupban","nick":"Bob"})"
                               << "";
    QTest::newRow("renamed") << R"({"notify":"set","nick":"Bob","groupname":"G2"})"
                             << "Bob changed the group name to G2";
  }

  void silentNoticesLeaveChatAndListAlone() {
    QFETCH(QString, notice);
    QFETCH(QString, line);
    ImSessionListManager* sessions = ImSessionListManager::instance();
    manager()->entrySession(kGroup, 1);
    VGlobal::instance()->setActive(false);
    QSignalSpy alert(VGlobal::instance(), &VGlobal::messagesReceivedAlert);
    const int text = Insert({"5@x", kGroup, 1, 10, 0, 0, 0, "hello"});
    Notify(100008, 0, 0, Received(text, "5@x", kGroup, 1, 0, "hello"));
    const int other = Insert({kPeer, kMe, 0, 11, 0, 0, 0, "psst"});
    Notify(100008, 0, 0, Received(other, kPeer, kMe, 0, 0, "psst"));
    QCOMPARE(sessions->getSessionAccount(0), kPeer);
    const int alerts = alert.count();

    const int id = Insert({"5@x", kGroup, 1, 12, 0, 0, 6, notice});
    Notify(100008, 0, 0, Received(id, "5@x", kGroup, 1, 6, notice));
    VGlobal::instance()->setActive(true);
    const bool silent = line.isEmpty();
    const QList<int> shown = silent ? QList<int>{text} : QList<int>({text, id});
    QCOMPARE(ViewIds(), shown);
    QCOMPARE(Plain(sessions->getSession(kGroup)->content()), silent ? QString("hello") : line);
    QCOMPARE(sessions->getSessionAccount(0), silent ? kPeer : kGroup);
    QCOMPARE(alert.count(), silent ? alerts : alerts + 1);
    QCOMPARE(Field(id, "seeflag") == "1", silent);
    manager()->entrySession(kGroup, 1);
    QCOMPARE(ViewIds(), shown);
  }

  // A member who joined by code comes with an empty nick: the line names it by its
  // name in the group, else its contact name, else its account, in the chat (live
  // and reopened) and in the conversation row (live and rebuilt); so do the lists
  // of members other notices carry.
  void joinWithoutANickNamesTheMember_data() {
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("memberNick");
    QTest::addColumn<QString>("contactName");
    QTest::addColumn<QString>("line");
    auto row = [](const char* name, const char* nick, const char* member, const char* contact,
                  const char* line) {
      QTest::newRow(name) << QString(nick) << QString(member) << QString(contact) << QString(line);
    };
    row("its nick", "Sam", "Member", "Contact", "Sam joined the group");
    row("name in the group", "", "Member", "", "Member joined the group");
    row("contact name", "", "", "Contact", "Contact joined the group");
    row("nobody knows it", "", "", "", "6@x joined the group");
  }

  void joinWithoutANickNamesTheMember() {
    QFETCH(QString, nick);
    QFETCH(QString, memberNick);
    QFETCH(QString, contactName);
    QFETCH(QString, line);
    const QString joiner = QStringLiteral("6@x");
    if (!memberNick.isEmpty())
      QVERIFY(ui()->dbExecSql(
          QStringLiteral(
              "insert into nq_groupuser(groupid,account,nick,role) values('%1','%2','%3',3)")
              .arg(kGroup, joiner, memberNick)));
    if (!contactName.isEmpty())
      QVERIFY(ui()->dbExecSql(
          QStringLiteral(
              "insert into nq_contact(userid,account,name,isfriend) values(6,'%1','%2',1)")
              .arg(joiner, contactName)));
    ImContactsManager::instance()->initData();
    ImSessionListManager* sessions = ImSessionListManager::instance();
    manager()->entrySession(kGroup, 1);
    const QString notice = Json({{"notify", "join"},
                                 {"groupid", kGroup},
                                 {"userid", joiner},
                                 {"nick", nick},
                                 {"groupname", "Lounge"},
                                 {"membercount", 4}});
    const int id = Insert({joiner, kGroup, 1, 12, 0, 0, 6, notice});
    Notify(100008, 0, 0, Received(id, joiner, kGroup, 1, 6, notice));
    QCOMPARE(ViewIds(), QList<int>{id});
    QCOMPARE(Plain(manager()->getMsgEntity(id)->content()), line);
    QCOMPARE(Plain(sessions->getSession(kGroup)->content()), line);
    manager()->entrySession(kPeer, 0);
    manager()->entrySession(kGroup, 1);
    QCOMPARE(Plain(manager()->getMsgEntity(id)->content()), line);
    sessions->initData();
    QCOMPARE(Plain(sessions->getSession(kGroup)->content()), line);
    // Listed without a nick among members removed (or any list of members), alike.
    const QString name = line.section(QStringLiteral(" joined"), 0, 0);
    const QString removed =
        Json({{"notify", "removeuser"},
              {"groupid", kGroup},
              {"nick", "Bob"},
              {"count", 1},
              {"members", QVariantList{QVariantMap{{"id", joiner}, {"nick", nick}}}}});
    QCOMPARE(Plain(manager()->getGroupNotifyContent(removed)),
             QStringLiteral("Bob removed ") + name + QStringLiteral(" from the group"));
    ImContactsManager::instance()->wipeData();
  }

  // A group message's sender is named the same way in the chat and on the
  // conversation row, live and after a rebuild or a reopen: the message's nick, a
  // friend's name, his name in the group's member list, the name the engine's
  // contact cache knows, else his account.
  void groupSenderIsNamedAlikeInTheChatAndTheRow_data() {
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("friendName");
    QTest::addColumn<QString>("memberNick");
    QTest::addColumn<QString>("cachedName");
    QTest::addColumn<QString>("shown");
    auto row = [](const char* name, const char* nick, const char* friendName, const char* member,
                  const char* cached, const char* shown) {
      QTest::newRow(name) << QString(nick) << QString(friendName) << QString(member)
                          << QString(cached) << QString(shown);
    };
    row("the message's nick", "Sam", "", "Member", "Cached", "Sam");
    row("a friend", "", "Pal", "Member", "Pal", "Pal");
    row("not a friend, a member's name", "", "", "Member", "Cached", "Member");
    row("not a friend, no member's name", "", "", "", "Cached", "Cached");
    row("nobody knows him", "", "", "", "", "6@x");
  }

  void groupSenderIsNamedAlikeInTheChatAndTheRow() {
    QFETCH(QString, nick);
    QFETCH(QString, friendName);
    QFETCH(QString, memberNick);
    QFETCH(QString, cachedName);
    QFETCH(QString, shown);
    const QString sender = QStringLiteral("6@x");
    QVERIFY(ui()->dbExecSql(
        QStringLiteral(
            "insert into nq_groupuser(groupid,account,nick,role) values('%1','%2','%3',3)")
            .arg(kGroup, sender, memberNick)));
    if (!friendName.isEmpty())
      QVERIFY(ui()->dbExecSql(
          QStringLiteral(
              "insert into nq_contact(userid,account,name,isfriend) values(6,'%1','%2',1)")
              .arg(sender, friendName)));
    ImContactsManager::instance()->initData();
    if (!cachedName.isEmpty())
      EngineDouble::SetText("GetUserInfo:" + sender.toStdString() + ":0", cachedName.toStdString());
    const QVariantMap remark =
        nick.isEmpty() ? QVariantMap() : QVariantMap{{"from", QVariantMap{{"nick", nick}}}};
    ImSessionListManager* sessions = ImSessionListManager::instance();
    manager()->entrySession(kGroup, 1);
    const int id =
        Insert({sender, kGroup, 1, 12, 0, 0, 0, "hi", remark.isEmpty() ? "" : Json(remark)});
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("insert or replace into nq_messagenew(account,msgid) values('%1',%2)")
            .arg(kGroup)
            .arg(id)));
    Notify(100008, 0, 0, Received(id, sender, kGroup, 1, 0, "hi", remark));
    QCOMPARE(manager()->getMsgEntity(id)->name(), shown);
    QCOMPARE(sessions->getSession(kGroup)->fromName(), shown + ": ");
    sessions->initData();
    QCOMPARE(sessions->getSession(kGroup)->fromName(), shown + ": ");
    manager()->entrySession(kPeer, 0);
    manager()->entrySession(kGroup, 1);
    QCOMPARE(manager()->getMsgEntity(id)->name(), shown);
    ImContactsManager::instance()->wipeData();
  }

  // A sender nobody knew when his first message came (no nick in it, not a friend, no
  // member table yet, no stored details) is shown by his account; the row and the
  // open chat take his name as soon as it comes, whichever way it comes.
  void aSenderShownByHisAccountTakesHisNameWhenItComes_data() {
    QTest::addColumn<int>("totype");
    QTest::addColumn<QString>("arrival");
    QTest::newRow("group: his details stored") << 1 << "details";
    QTest::newRow("group: the group's information answered") << 1 << "information";
    QTest::newRow("group: a page of members answered") << 1 << "page";
    QTest::newRow("group: a notice of members") << 1 << "notice";
    QTest::newRow("person: his details stored") << 0 << "details";
  }

  void aSenderShownByHisAccountTakesHisNameWhenItComes() {
    QFETCH(int, totype);
    QFETCH(QString, arrival);
    const QString sender = QStringLiteral("100005@partner.x");
    const QString conversation = totype == 1 ? kGroup : sender;
    ImContactsManager::instance()->initData();
    ImSessionListManager* sessions = ImSessionListManager::instance();
    manager()->entrySession(conversation, totype);
    const int id = Insert({sender, totype == 1 ? kGroup : kMe, totype, 20, 0, 0, 0, "hello"});
    QVERIFY(ui()->dbExecSql(
        QStringLiteral("insert or replace into nq_messagenew(account,msgid) values('%1',%2)")
            .arg(conversation)
            .arg(id)));
    Notify(100008, 0, 0, Received(id, sender, totype == 1 ? kGroup : kMe, totype, 0, "hello"));
    QCOMPARE(manager()->getMsgEntity(id)->name(), sender);
    if (totype == 1) QCOMPARE(sessions->getSession(kGroup)->fromName(), sender + ": ");

    ImGroupManager* groups = ImGroupManager::instance();
    const auto storeMember = [&] {
      QVERIFY(ui()->dbExecSql(QStringLiteral("insert into nq_groupuser(groupid,account,nick,role) "
                                             "values('%1','%2','Dana',3)")
                                  .arg(kGroup, sender)));
    };
    if (arrival == "details") {
      EngineDouble::SetText("GetUserInfo:" + sender.toStdString() + ":0", "Dana");
      EngineDouble::Raise(0, _EVENT_REPORT_FRIENDNOTIFY, _CONTACT_DETAILS_STORED, 0, 0,
                          sender.toStdString());
    } else if (arrival == "information") {
      storeMember();
      EngineDouble::SetReply(
          _REQUEST_HTTP_GROUPCOMMAND, 0,
          Json({{"code", 1}, {"result", QVariantMap{{"groupid", kGroup}, {"membercount", 2}}}})
              .toStdString());
      groups->getGroupInfo(kGroup);
    } else if (arrival == "page") {
      storeMember();
      EngineDouble::SetReply(
          _REQUEST_HTTP_GROUPCOMMAND, 0,
          Json({{"code", 1}, {"result", QVariantMap{{"endid", 0}}}}).toStdString());
      groups->loadMoreMembers(kGroup, 0);
    } else {
      storeMember();
      EngineDouble::Raise(
          0, _EVENT_COME_GROUPNOTIFY, 0, 0, 0,
          Json({{"notify", "addeduser"}, {"groupid", kGroup}, {"membercount", 2}}).toStdString());
    }
    QTRY_COMPARE(manager()->getMsgEntity(id)->name(), QStringLiteral("Dana"));
    if (totype == 1)
      QCOMPARE(sessions->getSession(kGroup)->fromName(), QStringLiteral("Dana: "));
    else
      QCOMPARE(sessions->getSession(sender)->name(), QStringLiteral("Dana"));
    // A rebuild names him alike.
    sessions->initData();
    if (totype == 1)
      QCOMPARE(sessions->getSession(kGroup)->fromName(), QStringLiteral("Dana: "));
    else
      QCOMPARE(sessions->getSession(sender)->name(), QStringLiteral("Dana"));
  }

  // The open chat's notice, recall and red envelope rows follow a switch of the
  // interface language, whether they were read from history or arrived since.
  void languageSwitchRewritesTheOpenChat() {
    manager()->entrySession(kGroup, 1);
    const QString leave = R"({"notify":"leave","nick":"Bob"})";
    const int stored = Insert({"5@x", kGroup, 1, 10, 0, 0, 6, leave});
    const int red = Insert({"5@x", kGroup, 1, 11, 0, 0, 7});
    manager()->entrySession(kGroup, 1);
    const QString create = R"({"notify":"create","nick":"Ann"})";
    const int live = Insert({"5@x", kGroup, 1, 12, 0, 0, 6, create});
    Notify(100008, 0, 0, Received(live, "5@x", kGroup, 1, 6, create));
    const int recalled = Insert({"5@x", kGroup, 1, 13});
    Notify(100008, 0, 0, Received(recalled, "5@x", kGroup, 1, 0, "oops"));
    const int recall = Insert({"5@x", kGroup, 1, 14, 0, 0, 9, QString::number(recalled)});
    Notify(100008, 0, 0,
           Received(recall, "5@x", kGroup, 1, 9, QString::number(recalled),
                    {{"from", QVariantMap{{"nick", "Ann"}}}}));
    QCOMPARE(ViewIds(), QList<int>({stored, red, live, recall}));
    QCOMPARE(ImSessionListManager::instance()->getSession(kGroup)->id(), recall);

    VTranslator::instance()->setCurrentLanguage(VTranslator::ZH_CN);
    QCOMPARE(Plain(manager()->getMsgEntity(stored)->content()),
             QString::fromUtf8(u8"Bob离开了该群"));
    QCOMPARE(manager()->getMsgEntity(red)->content(), QString::fromUtf8(u8"[TesmoChat红包]"));
    QCOMPARE(Plain(manager()->getMsgEntity(live)->content()), QString::fromUtf8(u8"Ann发起了群聊"));
    QCOMPARE(Plain(manager()->getMsgEntity(recall)->content()), QString::fromUtf8(u8"Ann 撤回了一条消息"));
    VTranslator::instance()->setCurrentLanguage(VTranslator::EN_US);
    QCOMPARE(Plain(manager()->getMsgEntity(stored)->content()), QString("Bob left the group"));
    QCOMPARE(Plain(manager()->getMsgEntity(recall)->content()), QString("Ann recalled a message"));
  }

  void dissolvedGroupIsReportedOnce() {
    QSignalSpy destroyed(manager(), &ImSessionManager::destroyGroupNotify);
    const QString notice = Json({{"notify", "destroy"}, {"nick", "Bob"}});
    Notify(100008, 0, 0, Received(601, "5@x", kGroup, 1, 6, notice));
    QCOMPARE(destroyed.count(), 1);
    QCOMPARE(destroyed.at(0).at(0).toString(), kGroup);
    Notify(100008, 0, 0, Received(602, kPeer, kMe, 0, 0, "next"));
    // A notice text made elsewhere (the conversation list) does not count either.
    manager()->getGroupNotifyContent(notice);
    Notify(100008, 0, 0, Received(603, kPeer, kMe, 0, 0, "after"));
    QCOMPARE(destroyed.count(), 1);
  }

  // The sender's file name never chooses where the file lands.
  void hostileFileNamesStayInTheAccountFolder_data() {
    QTest::addColumn<QString>("filename");
    QTest::newRow("parent") << "../../x";
    QTest::newRow("absolute") << "/etc/passwd";
    QTest::newRow("folder") << "a/b";
    QTest::newRow("backslashes") << "..\\..\\win.ini";
    QTest::newRow("dots only") << "..";
    QTest::newRow("empty") << "";
    QTest::newRow("quote") << "it's.txt";
    QTest::newRow("control characters") << QString("a\nb\x01.txt");
    QTest::newRow("very long") << QString(5000, 'n') + ".pdf";
  }

  void hostileFileNamesStayInTheAccountFolder() {
    QFETCH(QString, filename);
    const QString folder = ImLoginManager::instance()->getLocalDataPath(3);
    QVERIFY(!folder.isEmpty());
    QStringList paths;
    for (int i = 0; i < 2; ++i) {
      const int id = Insert({kPeer, kMe, 0, 20 + i, 0, 0, 3, "http://127.0.0.1/f"});
      Notify(100008, 0, 0,
             Received(id, kPeer, kMe, 0, 3, "http://127.0.0.1/f",
                      {{"filename", filename}, {"filesize", 10}}));
      const QString path = manager()->getMsgEntity(id)->localpath();
      QCOMPARE(Field(id, "localpath"), path);
      QVERIFY2(path.startsWith(folder), qPrintable(path));
      const QString name = path.mid(folder.size());
      QVERIFY2(!name.contains('/') && !name.contains('\\') && !name.startsWith('.'),
               qPrintable(name));
      QVERIFY(name.size() <= 140);
      for (const QChar c : name) QVERIFY(c.unicode() >= 0x20);
      paths << path;
    }
    // Two messages with one name never share a file.
    QVERIFY(paths.at(0) != paths.at(1));
    // Removing such a received file only ever touches the account folder.
    manager()->removeMsg(manager()->getMsgEntity(ViewIds().first())->id());
  }

  void onlyWebFilesAreFetchedByThemselves() {
    const int web = Insert({kPeer, kMe, 0, 30, 0, 0, 2});
    Notify(100008, 0, 0,
           Received(web, kPeer, kMe, 0, 2, "https://127.0.0.1/p.jpg", {{"filename", "p.jpg"}}));
    QCOMPARE(CountCalls("DownloadFile"), 1);
    const int local = Insert({kPeer, kMe, 0, 31, 0, 0, 2});
    Notify(100008, 0, 0,
           Received(local, kPeer, kMe, 0, 2, "file:///etc/passwd", {{"filename", "p.jpg"}}));
    QCOMPARE(CountCalls("DownloadFile"), 1);
  }

  // A message announced again (the newest of a conversation, after a later start's
  // history download) keeps the file it already has: no second path, no second
  // download. One not placed yet gets its path as any new message.
  void announcedAgainKeepsItsPlacedFile_data() {
    QTest::addColumn<int>("msgtype");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("placed");
    for (int msgtype : {2, 3, 4}) {
      for (int status : {0, 1}) {
        QTest::addRow("type %d, status %d, placed", msgtype, status) << msgtype << status << true;
        QTest::addRow("type %d, status %d, not placed", msgtype, status)
            << msgtype << status << false;
      }
    }
  }

  void announcedAgainKeepsItsPlacedFile() {
    QFETCH(int, msgtype);
    QFETCH(int, status);
    QFETCH(bool, placed);
    const QString url = "https://127.0.0.1/f.bin";
    const int id = Insert({kPeer, kMe, 0, 40, 0, 0, msgtype, url});
    const QString folder = ImLoginManager::instance()->getLocalDataPath(msgtype);
    const QString kept = folder + QString::number(id) + "_f.bin";
    if (placed) {
      QFile file(kept);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("placed");
      file.close();
      QVERIFY(ui()->dbExecSql(
          QStringLiteral("update nq_message set localpath='%1' where id=%2").arg(kept).arg(id)));
    }
    const int downloads = CountCalls("DownloadFile");
    Notify(100008, status, 0, Received(id, kPeer, kMe, 0, msgtype, url, {{"filename", "f.bin"}}));
    ImMsgEntity* item = manager()->getMsgEntity(id);
    QVERIFY(item);
    QCOMPARE(Field(id, "localpath"), item->localpath());
    if (placed) {
      QCOMPARE(item->localpath(), kept);
      QCOMPARE(item->downloadState(), 1);
      QCOMPARE(item->progress(), 1000);
      QCOMPARE(CountCalls("DownloadFile"), downloads);
    } else {
      QVERIFY(item->localpath().startsWith(folder));
      QCOMPARE(item->downloadState(), msgtype == 3 ? 0 : 2);
      QCOMPARE(CountCalls("DownloadFile"), downloads + (msgtype == 3 ? 0 : 1));
    }
    QCOMPARE(item->fileName(), QString("f.bin"));
  }

  void mentionsAreKeptForTheJump() {
    QSignalSpy at(manager(), &ImSessionManager::atMsgNotify);
    Notify(100008, 0, 0,
           Received(701, "5@x", kGroup, 1, 0, "@me",
                    {{"from", QVariantMap{{"nick", "Cy"}, {"logo", "L"}}}}, 1));
    QCOMPARE(at.count(), 1);
    QCOMPARE(at.at(0), (QVariantList{kGroup, "Cy", "L", 1}));
  }

  // The desktop notice of a mention follows the rule of the sound and the tray:
  // none for a mention the user reads in the open chat, one wherever the user does
  // not see it. The jump to the mention is kept either way.
  void mentionNoticeOnlyWhereUnseen_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<int>("notices");
    QTest::newRow("open, seen") << true << true << true << true << 0;
    QTest::newRow("open, view away from the end") << true << true << true << false << 1;
    QTest::newRow("open, another tab current") << true << true << false << true << 1;
    QTest::newRow("open, window not active") << true << false << true << true << 1;
    QTest::newRow("another conversation") << false << true << true << true << 1;
  }

  void mentionNoticeOnlyWhereUnseen() {
    QFETCH(bool, open);
    QFETCH(bool, active);
    QFETCH(bool, shown);
    QFETCH(bool, atEnd);
    QFETCH(int, notices);
    if (open) manager()->entrySession(kGroup, 1);
    VGlobal::instance()->setActive(active);
    manager()->setChatPageShown(shown);
    manager()->setViewAtEnd(atEnd);
    QSignalSpy at(manager(), &ImSessionManager::atMsgNotify);
    const int id = Insert({"5@x", kGroup, 1, 20});
    Notify(100008, 0, 0,
           Received(id, "5@x", kGroup, 1, 0, "@me", {{"from", QVariantMap{{"nick", "Cy"}}}}, 1));
    QCOMPARE(at.count(), notices);
    QCOMPARE(manager()->getMsgEntity(id) != nullptr, open);
    if (open) QCOMPARE(manager()->getToLastAtMessage(), manager()->getMsgIndexByid(id));
    VGlobal::instance()->setActive(true);
    manager()->setChatPageShown(true);
    manager()->setViewAtEnd(false);
  }

  void forwardingMakesOneMessagePerTarget() {
    const QVariantMap source = manager()->buildTextMsg(kPeer, "fw me");
    manager()->updateDataToView(source);
    const int id = source.value("id").toInt();
    // Answered: the server numbered the source; a copy is a message of its own,
    // numbered once its own send is answered.
    QTRY_COMPARE(manager()->getMsgEntity(id)->sendstate(), 1);
    QVERIFY(
        ui()->dbExecSql(QStringLiteral("update nq_message set msgid=4242 where id=%1").arg(id)));
    manager()->getMsgEntity(id)->setMsgid(4242);
    EngineDouble::Hold(200201);
    const QStringList targets{"a@x", "b@x", kPeer};
    manager()->transmitMsg(targets, id, 0, "fw me", 0);
    QTRY_COMPARE(CountCalls("FwSendMsg"), 3);
    QTRY_COMPARE(manager()->itemCount(), 2);
    const auto* copy = qobject_cast<ImMsgEntity*>(manager()->get(1));
    QVERIFY(copy->id() > id);
    QCOMPARE(copy->msgid(), 0);
    EngineDouble::Hold(200201, false);
    for (int held : EngineDouble::HeldIds()) QVERIFY(EngineDouble::ReleaseHeld(held));
    QCOMPARE(copy->touser(), kPeer);
    QCOMPARE(copy->showTime(), false);
    QCOMPARE(copy->content(), QString("fw me"));
    QCOMPARE(Field(copy->id(), "touser"), kPeer);
    QTRY_VERIFY(ImSessionListManager::instance()->getSession("a@x"));
    QTRY_VERIFY(ImSessionListManager::instance()->getSession("b@x"));

    // A source row that is gone makes no phantom message.
    QVERIFY(ui()->dbExecSql(QStringLiteral("delete from nq_message where id=%1").arg(id)));
    manager()->transmitMsg({"c@x", kPeer}, id, 0, "fw me", 0);
    QTRY_COMPARE(CountCalls("FwSendMsg"), 5);
    QTest::qWait(200);
    QCOMPARE(manager()->itemCount(), 2);
    QVERIFY(!manager()->getMsgEntity(0));
    QVERIFY(!ImSessionListManager::instance()->getSession("c@x"));
    // Nothing is forwarded from an item that is not shown.
    manager()->transmitMsg({"d@x"}, 987654, 0, "x", 0);
    QTest::qWait(200);
    QCOMPARE(CountCalls("FwSendMsg"), 5);
  }

  void syncSendsOneTextPerTarget() {
    manager()->sendSyncTextMsg({"s1@x", "s2@x"}, "sync", 0);
    QTRY_COMPARE(CountCalls("SendMsgIM"), 2);
    QTRY_VERIFY(ImSessionListManager::instance()->getSession("s2@x"));
    QCOMPARE(ImSessionListManager::instance()->getSession("s1@x")->content(), QString("sync"));
    manager()->sendSyncTextMsg({}, "none", 0);
    QTest::qWait(100);
    QCOMPARE(CountCalls("SendMsgIM"), 2);
  }
};

TESMO_CLIENT_TEST_MAIN(TestImSessionManager)
#include "tst_imsessionmanager.moc"
