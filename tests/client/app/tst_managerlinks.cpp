// The links the composition root makes between managers of different layers: a
// kick-out empties every list of the account, a coin reply fills the coin list,
// the QML helpers read contacts, once the bootstrap has been created, and the
// login shows what the account has stored.
#include <QJsonArray>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtTest>

#include "app/ImCreateClassManager.h"
#include "contacts/ImContactsManager.h"
#include "contacts/ImGroupManager.h"
#include "conversations/ImCurrencyManager.h"
#include "conversations/ImMsgEntity.h"
#include "conversations/ImSessionListManager.h"
#include "conversations/ImSessionManager.h"
#include "conversations/SessionFixture.h"
#include "double/EngineDouble.h"
#include "shell/ImLoginManager.h"
#include "shell/ImUiInterface.h"
#include "shell/VConfig.h"
#include "shell/VGlobal.h"
#include "support/ClientTestMain.h"
#include "support/MessageRows.h"
#include "support/ReportDelivery.h"

namespace {
ImUiInterface* Engine() { return ImUiInterface::instance(); }

void Exec(const QString& sql) { QVERIFY2(Engine()->dbExecSql(sql), qPrintable(sql)); }

// The dialog id of the newest recorded SendGet call.
int LastGetDialogId() {
  int id = 0;
  for (const std::string& call : EngineDouble::Calls()) {
    const QString text = QString::fromStdString(call);
    if (text.startsWith(QLatin1String("SendGet(")))
      id = text.section(QLatin1Char('('), 1).section(QLatin1Char(','), 0, 0).toInt();
  }
  return id;
}
}  // namespace

class TestManagerLinks : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QQmlEngine m_qml;
  QScopedPointer<ImCreateClassManager> m_bootstrap;

  // A friend, an active group and a conversation with the friend, as the account
  // stored them.
  void storeFriendGroupAndChat(int userid, const QString& account, const QString& name,
                               const QString& groupid) {
    Exec(QStringLiteral("INSERT INTO nq_contact (userid, account, name, logo, isfriend, champflag) "
                        "VALUES (%1, '%2', '%3', 'f.png', 1, 0)")
             .arg(userid)
             .arg(account, name));
    Exec(QStringLiteral("INSERT INTO nq_group (groupid, parentid, groupname, grouplogo, usercount, "
                        "groupstate, banchat, banurl, type) VALUES ('%1', '', 'Group', 'g.png', 3, "
                        "0, 0, 1, 2)")
             .arg(groupid));
    MessageRows::Message message;
    message.from = account;
    message.to = "me";
    QVERIFY(MessageRows::StoreNewest(account, message));
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    Engine()->initInterface();
    EngineDouble::SetText("GetMyAccount", "me");
    VConfig::instance()->setValue(QStringLiteral("MY_ACCOUNT"), QStringLiteral("me"));
    QVERIFY(Engine()->SetDatabase(m_dir.filePath("links.db").toUtf8().constData()) > 0);
    m_bootstrap.reset(new ImCreateClassManager(m_qml.rootContext()));
    m_bootstrap->initPreClass();
  }

  void cleanupTestCase() { m_bootstrap.reset(); }

  // First of all, while no contact list exists yet: the engine's friend report can
  // come before the login creates the managers, and nothing else asks for the list.
  // The stored friends, groups and conversations show as soon as the managers exist.
  void storedListsShowWhenTheFriendReportCameFirst() {
    storeFriendGroupAndChat(8, "early", "Early Bird", "e1@group");
    QVERIFY(ReportDelivery::Deliver(_EVENT_REPORT_FRIENDNOTIFY, 0, 0, ""));
    QVERIFY(ReportDelivery::WasDelivered(_EVENT_REPORT_FRIENDNOTIFY));

    m_bootstrap->createPostClass();
    ImContactsManager* contacts = ImContactsManager::instance();
    QCOMPARE(contacts->rowCount(), 1);
    QCOMPARE(contacts->getName("early"), QStringLiteral("Early Bird"));
    QCOMPARE(ImGroupManager::instance()->rowCount(), 1);
    QVERIFY(ImGroupManager::instance()->getGroupEntity("e1@group"));
    ImMsgEntity* row = ImSessionListManager::instance()->getSession("early");
    QVERIFY(row);
    QCOMPARE(row->name(), QStringLiteral("Early Bird"));
  }

  void kickOutEmptiesEveryListOfTheAccount() {
    storeFriendGroupAndChat(7, "friend", "Friend", "g1@group");
    MessageRows::Message message;
    message.from = "friend";
    message.to = "me";
    ImContactsManager::instance()->initData();
    ImGroupManager::instance()->initData();
    ImSessionListManager::instance()->initData();
    ImSessionManager* session = ImSessionManager::instance();
    session->entrySession("friend", 0);
    session->addDataToView(session->buildTextMsg("friend", "hello"));
    QVERIFY(ImContactsManager::instance()->rowCount() > 0);
    QVERIFY(ImGroupManager::instance()->rowCount() > 0);
    QVERIFY(ImSessionListManager::instance()->rowCount() > 0);
    QVERIFY(session->rowCount() > 0);

    QSignalSpy kicked(ImLoginManager::instance(), &ImLoginManager::recvKickOut);
    QVERIFY(ReportDelivery::Deliver(_EVENT_RECV_KICKOUT, 0, 0, "signed in elsewhere"));
    QTRY_COMPARE_WITH_TIMEOUT(kicked.count(), 1, 20000);
    QCOMPARE(ImContactsManager::instance()->rowCount(), 0);
    QCOMPARE(ImGroupManager::instance()->rowCount(), 0);
    QCOMPARE(ImSessionListManager::instance()->rowCount(), 0);
    QCOMPARE(session->rowCount(), 0);
    // The conversation is closed too: after the next login the friend's message
    // counts and alerts as for any conversation not open, even with the chat page
    // on screen.
    QCOMPARE(session->currentSessionId(), QString());
    ImSessionListManager::instance()->initData();
    VGlobal::instance()->setActive(true);
    session->setChatPageShown(true);
    message.content = "after the next login";
    const int id = MessageRows::StoreNewest("friend", message);
    QVERIFY(id > 0);
    QSignalSpy alert(VGlobal::instance(), &VGlobal::messagesReceivedAlert);
    const QString report =
        QStringLiteral(R"({"id":%1,"fromuser":"friend","touser":"me","totype":0,)"
                       R"("msgtype":0,"content":"after","sendflag":0})")
            .arg(id);
    QVERIFY(ReportDelivery::Deliver(_EVENT_COME_IMMESSAGE, 0, 0, report.toStdString()));
    QTRY_COMPARE_WITH_TIMEOUT(alert.count(), 1, 20000);
    QCOMPARE(session->rowCount(), 0);
    session->setChatPageShown(false);
  }

  // Changes of a group still out when the account's session ends belong to it: their
  // late answers (an ended login's refusals) reach nobody of the next session, and no
  // group stays known as left.
  void aKickOutForgetsTheGroupChangesInFlight() {
    ImGroupManager* groups = ImGroupManager::instance();
    QVERIFY(ReportDelivery::Deliver(_EVENT_COME_GROUPNOTIFY, 0, 0,
                                    R"({"notify":"remove","groupid":"g9@group"})"));
    QVERIFY(!groups->isMember("g9@group"));
    QSignalSpy answers(groups, &ImGroupManager::changeAnswered);
    QSignalSpy nicknames(groups, &ImGroupManager::joinGroupResult);
    // An ended login's requests are answered with 16 and an empty text.
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 16, "");
    EngineDouble::SetReply(_REQUEST_HTTP_SENDPOST, 16, "");
    const size_t before = EngineDouble::Delivered().size();
    QVERIFY(groups->setGroupInfo("g1@group", "", "", "An introduction") > 0);
    QVERIFY(groups->joinGroup("g1@group", "Nick") > 0);
    QVERIFY(groups->muteNotifications("g1@group", true) > 0);
    emit ImLoginManager::instance()->accountDataWipe();
    QVERIFY(EngineDouble::WaitDelivered(before + 3));
    QTest::qWait(100);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(nicknames.count(), 0);
    QVERIFY(groups->isMember("g9@group"));
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0, "");
    EngineDouble::SetReply(_REQUEST_HTTP_SENDPOST, 0, "");
  }

  // Each login starts with no conversation open, for the account now signed in.
  void eachLoginStartsWithNoConversationOpen() {
    ImSessionManager* session = ImSessionManager::instance();
    MessageRows::Message message;
    message.from = "friend";
    message.to = "me";
    QVERIFY(MessageRows::StoreNewest("friend", message));
    session->entrySession("friend", 0);
    QCOMPARE(session->currentSessionId(), QStringLiteral("friend"));
    QVERIFY(session->rowCount() > 0);
    EngineDouble::SetText("GetMyAccount", "other");
    m_bootstrap->createPostClass();
    QCOMPARE(session->currentSessionId(), QString());
    QCOMPARE(session->rowCount(), 0);
    QCOMPARE(session->myAccount(), QStringLiteral("other"));
    EngineDouble::SetText("GetMyAccount", "me");
    m_bootstrap->createPostClass();
    QCOMPARE(session->myAccount(), QStringLiteral("me"));
  }

  void coinReplyFillsTheCoinList() {
    ImLoginManager::instance()->queryCurrency();
    const int id = LastGetDialogId();
    QVERIFY(id != 0);
    QVERIFY(ReportDelivery::Deliver(
        _REQUEST_HTTP_SENDGET, 0, id,
        R"({"result":{"params":[{"id":1,"name":"BTC"},{"id":2,"name":"ETH"}]}})"));
    QTRY_COMPARE_WITH_TIMEOUT(ImCurrencyManager::instance()->rowCount(), 2, 20000);
  }

  void qmlHelpersReadTheContactList() {
    Exec(
        "INSERT INTO nq_contact (userid, account, name, logo, isfriend, summary) "
        "VALUES (42, 'champ', 'Champ', 'c.png', 1, 'about me')");
    EngineDouble::SetText("GetUserInfo:champ:4", "3");
    ImContactsManager::instance()->initData();
    QCOMPARE(VGlobal::instance()->getUseridByAccount("champ"), 42);
    QCOMPARE(VGlobal::instance()->getChampflagByAccount("champ"), 3);
    QCOMPARE(VGlobal::instance()->getSummaryByAccount("champ"), QStringLiteral("about me"));
    QCOMPARE(VGlobal::instance()->getUseridByAccount("nobody"), 0);
  }

  // Downloads and translations still out when the account's session ends are its
  // own: their answers (late, or an ended login's refusals) land on nothing of the
  // next account, whose messages reuse the local ids.
  void aKickOutDropsTheAnswersOfItsDownloadsAndTranslations_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("download done") << int(_REQUEST_HTTP_DOWNFILE) << 0 << QString();
    QTest::newRow("download refused") << int(_REQUEST_HTTP_DOWNFILE) << 16 << QString();
    QTest::newRow("download progress") << int(_EVENT_REPORT_GETFILEPROGRESS) << 500 << QString();
    QTest::newRow("translation") << int(_REQUEST_HTTP_SENDPOST) << 0
                                 << QStringLiteral(R"({"result":{"text":"hello"}})");
  }

  void aKickOutDropsTheAnswersOfItsDownloadsAndTranslations() {
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(QString, text);
    ImSessionManager* session = ImSessionManager::instance();
    static int databases = 0;
    // Each account on a database of its own: their first messages share the local id.
    auto signIn = [this](const QString& name) {
      QVERIFY(Engine()->SetDatabase(m_dir.filePath(name).toUtf8().constData()) > 0);
      m_bootstrap->createPostClass();
    };
    const int answerCode = code == _EVENT_REPORT_GETFILEPROGRESS ? _REQUEST_HTTP_DOWNFILE : code;
    EngineDouble::SetReply(answerCode, status, text.toStdString());
    EngineDouble::Hold(_REQUEST_HTTP_DOWNFILE);
    EngineDouble::Hold(_REQUEST_HTTP_SENDPOST);
    signIn(QStringLiteral("first%1.db").arg(++databases));
    MessageRows::Message message;
    message.from = "friend";
    message.to = "me";
    message.msgtype = 2;
    message.content = "http://127.0.0.1/p.png";
    const int id = MessageRows::StoreNewest("friend", message);
    QVERIFY(id > 0);
    session->entrySession("friend", 0);
    session->downloadFile(id, message.content, m_dir.filePath("p.png"));
    session->translate(id, "auto", "en", "bonjour");
    const int dialog = SessionFixture::LastDialogOf(
        code == _REQUEST_HTTP_SENDPOST ? "SendPost" : "DownloadFile");
    QVERIFY(dialog > 0);

    QVERIFY(ReportDelivery::Deliver(_EVENT_RECV_KICKOUT, 0, 0, "signed in elsewhere"));
    // The wipe is done before the next account signs in, as with a real login.
    QTRY_VERIFY(session->currentSessionId().isEmpty());
    signIn(QStringLiteral("next%1.db").arg(databases));
    message.msgtype = 0;
    message.content = "the next account's";
    QCOMPARE(MessageRows::StoreNewest("friend", message), id);
    session->entrySession("friend", 0);
    const ImMsgEntity* item = session->getMsgEntity(id);
    QVERIFY(item);
    const int downloadState = item->downloadState();
    const int progress = item->progress();
    item = nullptr;  // the chat may rebuild its rows meanwhile: asked again below

    if (code == _EVENT_REPORT_GETFILEPROGRESS) {
      QVERIFY(ReportDelivery::Deliver(code, status, dialog, ""));
    } else {
      const size_t before = EngineDouble::Delivered().size();
      QVERIFY(EngineDouble::ReleaseHeld(dialog));
      QVERIFY(EngineDouble::WaitDelivered(before + 1));
    }
    QTest::qWait(100);
    item = session->getMsgEntity(id);
    QVERIFY(item);
    QCOMPARE(item->content(), QStringLiteral("the next account's"));
    QCOMPARE(item->downloadState(), downloadState);
    QCOMPARE(item->progress(), progress);
    QCOMPARE(item->translation(), QString());
    EngineDouble::Hold(_REQUEST_HTTP_DOWNFILE, false);
    EngineDouble::Hold(_REQUEST_HTTP_SENDPOST, false);
    for (int held : EngineDouble::HeldIds()) EngineDouble::ReleaseHeld(held);
    EngineDouble::SetReply(answerCode, 0, "");
  }
};

TESMO_CLIENT_TEST_MAIN(TestManagerLinks)
#include "tst_managerlinks.moc"
