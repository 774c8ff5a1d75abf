// What the program writes to its output while messages pass: desktop sessions keep
// that output in the journal, so no message text or translation may be in it; the
// bridge names the report's code and the text's length. Nor may phone numbers (of
// other people, or typed into a search), join codes, nicknames, group names,
// introductions and remarks, or the key that signs in a scanned login, whether in a
// request or in its answer: commands are named by their word, counts and ids.
// Nor file names (a received file's is the sender's), paths (account folders are
// named by the phone number), addresses and hosts: by kind and length only. Nor
// accounts, user numbers and group ids, one or a list of them: by kind, and length or
// count. Qt's own lines name files and addresses in full: the program's handler tells
// them by kind and length too.
#include <QGuiApplication>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "app/ImCreateClassManager.h"
#include "contacts/ImContactsManager.h"
#include "contacts/ImGroupManager.h"
#include "conversations/ImSessionListManager.h"
#include "conversations/ImSessionManager.h"
#include "double/EngineDouble.h"
#include "shell/ImLoginManager.h"
#include "shell/ImUiInterface.h"
#include "shell/VConfig.h"
#include "shell/VFileSaveDialog.h"
#include "shell/VGlobal.h"
#include "shell/VOutputMask.h"
#include "support/ClientTestMain.h"
#include "support/MessageRows.h"
#include "support/OutputCapture.h"
#include "support/ReportDelivery.h"
#include "support/StubPing.h"

namespace {

// This is the text that every passage of noMessageTextInTheOutput carries. It is also the private
// value that most commands send. It must never appear in a captured line.
const QString kSecret = QStringLiteral("Meet at pier 7 with the k3y");

// The dialog id of the latest recorded call of this name (its first argument); 0
// when there was none.
int LastDialogOf(const std::string& name) {
  // The loop keeps overwriting, so the last matching call wins. atoi reads the digits after "("
  // and stops at the comma, so "SendPost(12,...)" gives 12.
  int dialog = 0;
  for (const std::string& call : EngineDouble::Calls())
    if (call.rfind(name + "(", 0) == 0) dialog = std::atoi(call.c_str() + name.size() + 1);
  return dialog;
}

// Builds compact JSON the way the engine's reports look. A map that has already been passed
// through Json, such as remark, goes in as a string that holds JSON.
QString Json(const QVariantMap& map) {
  return QString::fromUtf8(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact));
}

// The "(" after the name makes this a whole-name match, so "Send" does not match a recorded
// "SendPost(...)".
bool HasCall(const std::string& name) {
  for (const std::string& call : EngineDouble::Calls())
    if (call.rfind(name + "(", 0) == 0) return true;
  return false;
}

// Each value of the enums below names one data row. The test's switch performs that passage, and
// the captured lines are examined afterwards.
enum class Passage { Received, Sent, Forwarded, SentToSeveral, Translated };

enum class FilePassage { Received, Saved, HostListed };

enum class Identified {
  Received,
  GroupReceived,
  SentWithMentions,
  SentToSeveral,
  Forwarded,
  GroupOpened,
  MembersAdded,
  MembersRemoved,
  RolesGranted,
  ChildGroupsReleased,
  GroupNotified,
  RemarkSet
};

enum class Command {
  Invite,
  CreateGroup,
  SetJoinCode,
  JoinByCode,
  SetIntroduction,
  JoinGroup,
  SearchMembers,
  ScannedLogin,
  GroupInfoAnswered,
  AccountSearched,
  ProfileChanged,
  RemarkSet
};

// The last recorded call of that name, "Name(arg,...)"; empty when there was none.
QString LastCall(const std::string& name) {
  // Unlike HasCall, this returns the whole recorded call, so a case can look inside its arguments.
  // It returns an empty string when nothing matched.
  std::string last;
  for (const std::string& call : EngineDouble::Calls())
    if (call.rfind(name + "(", 0) == 0) last = call;
  return QString::fromStdString(last);
}

}  // namespace

// Qt's meta-type registration lets QTest::addColumn and QFETCH carry these enums as row data.
Q_DECLARE_METATYPE(Passage)
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(FilePassage)
Q_DECLARE_METATYPE(Identified)

class TestMessageLogging : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  // The bootstrap receives this engine's root context, and the same engine compiles the opener
  // component in qtsOwnLinesTellPathsByKind.
  QQmlEngine m_qml;
  QScopedPointer<ImCreateClassManager> m_bootstrap;
  // Collects the program's output lines. It is created last in initTestCase and emptied before
  // each row by init.
  QScopedPointer<OutputCapture::Capture> m_output;

  // Lines were written, none with any of the values in it.
  void outputLeavesOut(const QStringList& secrets) {
    // Pending events run first, so lines written by work that a passage queued are in the capture
    // before it is read.
    QCoreApplication::processEvents();
    const QStringList lines = m_output->lines();
    // An empty capture would pass the loop below without checking anything, so at least one line
    // is required.
    QVERIFY(!lines.isEmpty());
    for (const QString& line : lines)
      for (const QString& secret : secrets) QVERIFY2(!line.contains(secret), qPrintable(line));
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    ImUiInterface::instance()->initInterface();
    EngineDouble::SetText("GetMyAccount", "me");
    VConfig::instance()->setValue(QStringLiteral("MY_ACCOUNT"), QStringLiteral("me"));
    QVERIFY(ImUiInterface::instance()->SetDatabase(m_dir.filePath("log.db").toUtf8().constData()) >
            0);
    m_bootstrap.reset(new ImCreateClassManager(m_qml.rootContext()));
    m_bootstrap->initPreClass();
    m_bootstrap->createPostClass();
    // A friend's chat stays open for every case. GroupOpened and GroupInfoAnswered switch away
    // from it and bring it back.
    ImSessionManager::instance()->entrySession(QStringLiteral("friend"), 0);
    // Capturing starts only after setup, so lines from initialising the engine and the managers
    // are never examined.
    m_output.reset(new OutputCapture::Capture);
  }

  void cleanupTestCase() {
    m_output.reset();
    m_bootstrap.reset();
  }

  // Each data row is judged only on the lines that its own passage writes.
  void init() { m_output->clear(); }

  void noMessageTextInTheOutput_data() {
    QTest::addColumn<Passage>("passage");
    QTest::newRow("received through the bridge") << Passage::Received;
    QTest::newRow("sent") << Passage::Sent;
    QTest::newRow("forwarded") << Passage::Forwarded;
    QTest::newRow("sent to several") << Passage::SentToSeveral;
    QTest::newRow("translation answered") << Passage::Translated;
  }

  void noMessageTextInTheOutput() {
    QFETCH(Passage, passage);
    ImSessionManager* session = ImSessionManager::instance();
    QString report;
    switch (passage) {
      case Passage::Received: {
        MessageRows::Message message;
        message.from = "friend";
        message.to = "me";
        message.content = kSecret;
        // The message is stored first, so the report's id names a row that is already in the
        // database.
        const int id = MessageRows::StoreNewest("friend", message);
        QVERIFY(id > 0);
        // The remark is itself JSON text inside the report, and it gives the sender's nick.
        const QVariantMap remark{{"from", QVariantMap{{"nick", "F"}}}};
        report = Json({{"id", id},
                       {"fromuser", "friend"},
                       {"touser", "me"},
                       {"totype", 0},
                       {"msgtype", 0},
                       {"content", kSecret},
                       {"sendflag", 0},
                       {"remark", Json(remark)}});
        QVERIFY(ReportDelivery::Deliver(_EVENT_COME_IMMESSAGE, 0, 0, report.toStdString()));
        // Polls until the chat holds the entity. The content comparison then shows the private
        // text really passed through the program.
        QTRY_VERIFY(session->getMsgEntity(id));
        QCOMPARE(session->getMsgEntity(id)->content(), kSecret);
        break;
      }
      case Passage::Sent:
        session->sendTextMsg(QStringLiteral("friend"), kSecret);
        break;
      case Passage::Forwarded: {
        const QVariantMap sent = session->buildTextMsg(QStringLiteral("friend"), kSecret);
        // The built message goes into the chat first, so transmitMsg is handed the id that
        // buildTextMsg gave it.
        session->updateDataToView(sent);
        session->transmitMsg(QStringList{QStringLiteral("other")}, sent.value("id").toInt(), 0,
                             kSecret);
        // Waits until the engine double has recorded an FwSendMsg call, which means the forward
        // reached the engine.
        QTRY_VERIFY(HasCall("FwSendMsg"));
        break;
      }
      case Passage::SentToSeveral: {
        session->sendSyncTextMsg(QStringList{QStringLiteral("a"), QStringLiteral("b")}, kSecret);
        // The session list gains an entry for b once the send to several has been handled.
        QTRY_VERIFY(ImSessionListManager::instance()->getSession(QStringLiteral("b")));
        break;
      }
      case Passage::Translated: {
        // The translation goes out as a SendPost. Its dialog id lets the answer below be delivered
        // as the reply to that request.
        session->translate(1, QStringLiteral("en"), QStringLiteral("de"), kSecret);
        const int dialog = LastDialogOf("SendPost");
        QVERIFY(dialog != 0);
        report = Json({{"result", QVariantMap{{"text", kSecret}}}});
        QVERIFY(ReportDelivery::Deliver(_REQUEST_HTTP_SENDPOST, 0, dialog, report.toStdString()));
        break;
      }
    }
    // Reports of the engine's own arrive too: the one sent here is awaited by its line.
    if (!report.isEmpty()) {
      // The bridge names only the report's length, so the awaited line is built from
      // report.size(). Sent, Forwarded and SentToSeveral build no report and skip this wait.
      const QString line = QStringLiteral("ui_CallBack :  m_Arg1 length =  %1").arg(report.size());
      QTRY_VERIFY2(m_output->lines().contains(line), qPrintable(line));
    }
    QCoreApplication::processEvents();
    const QStringList lines = m_output->lines();
    QVERIFY(!lines.isEmpty());
    for (const QString& line : lines) QVERIFY2(!line.contains(kSecret), qPrintable(line));
  }

  void noPrivateValueInTheOutput_data() {
    QTest::addColumn<Command>("command");
    QTest::newRow("one-key invite of a vCard file") << Command::Invite;
    QTest::newRow("group created") << Command::CreateGroup;
    QTest::newRow("join code set") << Command::SetJoinCode;
    QTest::newRow("group looked up by its code") << Command::JoinByCode;
    QTest::newRow("introduction set") << Command::SetIntroduction;
    QTest::newRow("group joined under a nick") << Command::JoinGroup;
    QTest::newRow("members searched by name") << Command::SearchMembers;
    QTest::newRow("scanned login polled") << Command::ScannedLogin;
    QTest::newRow("group information answered") << Command::GroupInfoAnswered;
    QTest::newRow("phone number searched and found") << Command::AccountSearched;
    QTest::newRow("own name and introduction changed") << Command::ProfileChanged;
    QTest::newRow("remark set") << Command::RemarkSet;
  }

  void noPrivateValueInTheOutput() {
    QFETCH(Command, command);
    ImGroupManager* groups = ImGroupManager::instance();
    // A short join code. It is private in SetJoinCode, JoinByCode and GroupInfoAnswered.
    const QString code = QStringLiteral("k3Q7");
    // Cases replace this list or extend it with the values that their passage carries.
    QStringList secrets{kSecret};
    // The values the request carries; all of them unless a case says otherwise.
    QStringList requested;
    // Group commands are checked against the last GroupCommand call. Other cases name their own
    // call, and an empty name skips the request check.
    std::string call = "GroupCommand";
    switch (command) {
      case Command::Invite: {
        const QString path = m_dir.filePath(QStringLiteral("friends.vcf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two vCards with spaced numbers, one with a country prefix. The test expects the request
        // to carry them as bare digits, as listed in secrets.
        file.write(
            "BEGIN:VCARD\r\nVERSION:2.1\r\nTEL;CELL:+86 139 7351 2468\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:2.1\r\nTEL;CELL:158 2046 9137\r\nEND:VCARD\r\n");
        file.close();
        secrets = QStringList{"13973512468", "15820469137"};
        ImContactsManager::instance()->batchInvite(path);
        call = "SendPost";
        // The invite counts as sent once the last SendPost holds the first number.
        QTRY_VERIFY(LastCall(call).contains(secrets.first()));
        break;
      }
      case Command::CreateGroup:
        groups->createGroup(QString(), kSecret, QStringLiteral("0"), QStringList{"friend"});
        break;
      case Command::SetJoinCode:
        // In this case the code alone is private.
        groups->setGroupPassword(QStringLiteral("g1@group"), code);
        secrets = QStringList{code};
        break;
      case Command::JoinByCode:
        groups->getGroupByPassword(code, kSecret);
        // The code is private here as well as kSecret, which this lookup also sends.
        secrets << code;
        break;
      case Command::SetIntroduction:
        groups->setGroupInfo(QStringLiteral("g1@group"), QString(), QString(), kSecret);
        break;
      case Command::JoinGroup:
        groups->joinGroup(QStringLiteral("g1@group"), kSecret);
        break;
      case Command::SearchMembers:
        groups->searchMembers(QStringLiteral("g1@group"), kSecret, 0);
        break;
      case Command::ScannedLogin: {
        // Asking for the QR code string starts the poll whose address carries the login key.
        ImLoginManager::instance()->getQRcodeString();
        call = "GetQRUserInfo";
        // The key is the poll address's "auid".
        const QString poll = LastCall(call);
        const int at = poll.indexOf(QStringLiteral("auid="));
        QVERIFY2(at >= 0, qPrintable(poll));
        // The key runs from just after "auid=" (five characters) to the next "&", or to the end of
        // the address.
        const QString key = poll.mid(at + 5).section(QLatin1Char('&'), 0, 0);
        // A key longer than 8 characters stops the later absence check from passing on an empty or
        // very short text.
        QVERIFY(key.size() > 8);
        secrets = QStringList{key};
        break;
      }
      case Command::GroupInfoAnswered: {
        // What the group server answers on opening the drawer: the join code, the
        // introduction, the own nickname and the group's name.
        secrets = QStringList{code, kSecret, QStringLiteral("Nicky Quartz"),
                              QStringLiteral("Quartz Lounge")};
        const QVariantMap result{{"groupid", "g1@group"},
                                 {"code", code},
                                 {"info", kSecret},
                                 {"nick", secrets.at(2)},
                                 {"groupname", secrets.at(3)},
                                 {"membercount", 3}};
        // The double answers the group command with code 1 and this result, so the drawer's fields
        // come from this reply.
        EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0,
                               Json({{"code", 1}, {"result", result}}).toStdString());
        // The drawer asks for the group whose chat is open; the chat open before is
        // open again afterwards, as the cases that follow expect it.
        ImSessionManager* session = ImSessionManager::instance();
        const QVariant before = session->property("currentSessionId");
        session->setProperty("currentSessionId", QStringLiteral("g1@group"));
        groups->getGroupInfo(QStringLiteral("g1@group"));
        // Once the manager holds the answered code and introduction, they are in memory but must
        // still be absent from the output.
        QTRY_COMPARE(groups->code(), code);
        QCOMPARE(groups->info(), kSecret);
        session->setProperty("currentSessionId", before);
        // These values came in an answer, not in a request, so there is no request to look into.
        call.clear();
        break;
      }
      case Command::AccountSearched: {
        ImContactsManager* contacts = ImContactsManager::instance();
        const QString phone = QStringLiteral("13973512468");
        secrets = QStringList{phone, kSecret};
        const QVariantMap found{
            {"account", "p@x"}, {"name", "P"}, {"mobile", phone}, {"summary", kSecret}};
        EngineDouble::SetReply(_REQUEST_HTTP_SENDPOST, 0,
                               Json({{"code", 1}, {"result", found}}).toStdString());
        // The spy shows that the search answer was handled before the output is read.
        QSignalSpy answered(contacts, &ImContactsManager::searchAccountResult);
        contacts->searchAccount(phone);
        QTRY_COMPARE(answered.count(), 1);
        call = "SendPost";
        // The found person's introduction came in the answer only.
        requested = QStringList{phone};
        break;
      }
      case Command::ProfileChanged: {
        ImContactsManager* contacts = ImContactsManager::instance();
        secrets = QStringList{QStringLiteral("Quartz Myself"), kSecret};
        EngineDouble::SetText("GetMyName", "Quartz Myself");
        EngineDouble::SetText("GetMySummary", kSecret.toStdString());
        // A reply with code 1 lets updateUserInfo finish, and the spy below waits for its success
        // signal.
        EngineDouble::SetReply(_REQUEST_HTTP_USERCOMMAND, 0, R"({"code":1})");
        QSignalSpy done(contacts, &ImContactsManager::updateUserInfoSuccess);
        contacts->updateUserInfo(secrets.at(0), kSecret, QString(), QString());
        QTRY_COMPARE(done.count(), 1);
        call = "UserCommand";
        break;
      }
      case Command::RemarkSet:
        secrets = QStringList{QStringLiteral("Quartz Remark")};
        // The remark text is the only private value here, and it goes out in a SendPost.
        ImContactsManager::instance()->setRemark(QStringLiteral("friend"), secrets.first());
        call = "SendPost";
        break;
    }
    // A request went out with the values in it (an answer's came back): only the
    // output leaves them out.
    if (!call.empty()) {
      const QString sent = LastCall(call);
      // When requested is set, only its values must be in the request. The output check still
      // covers every entry of secrets.
      for (const QString& secret : requested.isEmpty() ? secrets : requested)
        QVERIFY2(sent.contains(secret), qPrintable(secret + " in " + sent));
    }
    outputLeavesOut(secrets);
  }

  void noFileNameOrAddressInTheOutput_data() {
    QTest::addColumn<FilePassage>("passage");
    QTest::newRow("file received, placed, looked for and fetched") << FilePassage::Received;
    QTest::newRow("file and screen capture saved elsewhere") << FilePassage::Saved;
    QTest::newRow("deployment's web hosts tried") << FilePassage::HostListed;
  }

  void noFileNameOrAddressInTheOutput() {
    QFETCH(FilePassage, passage);
    ImSessionManager* session = ImSessionManager::instance();
    // The account's folders are named by its phone number.
    const QString account = QStringLiteral("13944445555");
    // The account's folders are named by this phone number. The check afterwards looks both for
    // the number and for the folder's path.
    QVERIFY(ImLoginManager::instance()->prepareAccountFolders(account));
    const QString folder = ImLoginManager::instance()->getLocalDataPath(3);
    QVERIFY(folder.contains(account));
    // The file name appears plain in the remark and URL-encoded in the address below.
    const QString name = QStringLiteral("Quartz Plan 2027");
    const QString host = QStringLiteral("10.77.66.55");
    const QString url = "https://" + host + ":8443/store/Quartz%20Plan%202027.pdf";
    // The folder is listed by its absolute path, as it would appear in full paths that the program
    // writes.
    QStringList secrets{account, name, host, QDir(folder).absolutePath()};
    // Only what the passage itself writes.
    m_output->clear();
    switch (passage) {
      case FilePassage::Received: {
        MessageRows::Message message;
        message.from = "friend";
        message.to = "me";
        message.msgtype = 3;
        message.content = url;
        const QVariantMap remark{
            {"from", QVariantMap{{"nick", "F"}}}, {"filename", name + ".pdf"}, {"filesize", 2048}};
        message.remark = Json(remark);
        const int id = MessageRows::StoreNewest("friend", message);
        QVERIFY(id > 0);
        // A file of that name is there already: the new one is numbered.
        const QString taken = folder + QString::number(id) + '_' + name + ".pdf";
        QFile planted(taken);
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.close();
        const QString report = Json({{"id", id},
                                     {"fromuser", "friend"},
                                     {"touser", "me"},
                                     {"totype", 0},
                                     {"msgtype", 3},
                                     {"content", url},
                                     {"sendflag", 0},
                                     {"remark", message.remark}});
        QVERIFY(ReportDelivery::Deliver(_EVENT_COME_IMMESSAGE, 0, 0, report.toStdString()));
        QTRY_VERIFY(session->getMsgEntity(id));
        const QString placed = session->getMsgEntity(id)->localpath();
        // With id 5, the taken name is "5_Quartz Plan 2027.pdf", so the new file is placed as
        // "5_Quartz Plan 2027_1.pdf".
        QCOMPARE(placed, folder + QString::number(id) + '_' + name + "_1.pdf");
        // What the chat view does with it.
        QVERIFY(!session->checkFileExists(QUrl::fromLocalFile(placed).toString()));
        session->downloadFile(id, url, QUrl::fromLocalFile(placed).toString(), 1);
        QVERIFY(HasCall("DownloadFile"));
        QVERIFY(session->updateLocalPath(id, placed));
        QVERIFY(!VGlobal::instance()->isDir(placed));
        break;
      }
      case FilePassage::Saved: {
        // The source sits in the account folder, so its path carries the phone number.
        const QString source = folder + name + ".pdf";
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("pdf");
        file.close();
        const QString copy = m_dir.filePath(QStringLiteral("Quartz Copy Elsewhere.pdf"));
        const QString capture = m_dir.filePath(QStringLiteral("Quartz Capture.png"));
        secrets << QStringLiteral("Quartz Copy Elsewhere") << QStringLiteral("Quartz Capture");
        VFileSaveDialog dialog;
        QVERIFY(dialog.saveAs(QUrl::fromLocalFile(source).toString(),
                              QUrl::fromLocalFile(copy).toString()));
        QVERIFY(QFile::exists(copy));
        // No capture was taken: nothing is written, and the try is logged all the same.
        dialog.saveAsScreenCapture(QUrl::fromLocalFile(capture).toString());
        break;
      }
      case FilePassage::HostListed: {
        StubPing::Stub ping;
        QVERIFY(ping.valid());
        const QString other = QStringLiteral("quartz-relay.test");
        secrets << other;
        const QString cfg = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                            QStringLiteral("/app.cfg");
        QFile file(cfg);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A config file exists at the app-data path. The host list that the program gets comes
        // from the double's answer to GetAppCfgString.
        file.write("ENCRYPTED");
        file.close();
        EngineDouble::SetText(
            "GetAppCfgString",
            Json({{"mac_domain", QVariantMap{{"pro_host", QStringList{other, host}}}}})
                .toStdString());
        ping.set(StubPing::Mode::Hosts, host);
        QCOMPARE(ImLoginManager::instance()->getCurrentProUrl(), host);
        // With the stub answering for host, host is chosen after two pings, so both listed hosts
        // were tried.
        QCOMPARE(ping.calls().size(), 2);
        // The stub goes back to unreachable and the config file is removed, so later tests see no
        // host list.
        ping.set(StubPing::Mode::Unreachable);
        QFile::remove(cfg);
        break;
      }
    }
    outputLeavesOut(secrets);
  }

  void noAccountOrGroupIdInTheOutput_data() {
    QTest::addColumn<Identified>("passage");
    QTest::newRow("message received") << Identified::Received;
    QTest::newRow("group message received") << Identified::GroupReceived;
    QTest::newRow("text sent to a group with mentions") << Identified::SentWithMentions;
    QTest::newRow("text sent to several") << Identified::SentToSeveral;
    QTest::newRow("message forwarded") << Identified::Forwarded;
    QTest::newRow("group chat opened") << Identified::GroupOpened;
    QTest::newRow("members added") << Identified::MembersAdded;
    QTest::newRow("members removed") << Identified::MembersRemoved;
    QTest::newRow("roles granted") << Identified::RolesGranted;
    QTest::newRow("child groups released") << Identified::ChildGroupsReleased;
    QTest::newRow("group notice") << Identified::GroupNotified;
    QTest::newRow("remark set") << Identified::RemarkSet;
  }

  void noAccountOrGroupIdInTheOutput() {
    QFETCH(Identified, passage);
    ImSessionManager* session = ImSessionManager::instance();
    ImGroupManager* groups = ImGroupManager::instance();
    const QString peer = QStringLiteral("731904@quartz.test");
    const QString other = QStringLiteral("731905@quartz.test");
    const QString group = QStringLiteral("8813@group.quartz.test");
    const QString child = QStringLiteral("8814@group.quartz.test");
    const QString userNumber = QStringLiteral("7319046");
    // Accounts, group ids and a numeric user id are all private. Each case passes at least one of
    // them through the program.
    const QStringList secrets{peer, other, group, child, userNumber};
    m_output->clear();
    switch (passage) {
      case Identified::Received:
      case Identified::GroupReceived: {
        const bool inGroup = passage == Identified::GroupReceived;
        MessageRows::Message message;
        message.from = peer;
        message.to = inGroup ? group : QStringLiteral("me");
        // In both the stored row and the report, totype is 1 for a group message and 0 for a
        // direct one, following inGroup.
        message.totype = inGroup ? 1 : 0;
        message.content = QStringLiteral("hi");
        const int id = MessageRows::StoreNewest(inGroup ? group : peer, message);
        QVERIFY(id > 0);
        const QString report = Json({{"id", id},
                                     {"accountid", userNumber.toInt()},
                                     {"fromuser", peer},
                                     {"fromgroup", inGroup ? group : QString()},
                                     {"touser", message.to},
                                     {"totype", message.totype},
                                     {"msgtype", 0},
                                     {"content", message.content},
                                     {"sendflag", 0}});
        QVERIFY(ReportDelivery::Deliver(_EVENT_COME_IMMESSAGE, 0, 0, report.toStdString()));
        QTRY_VERIFY(ImSessionListManager::instance()->getSession(inGroup ? group : peer));
        break;
      }
      case Identified::SentWithMentions:
        // The mentions carry both accounts into the group send. The SendMsgIM call shows the send
        // reached the engine before the output is read.
        session->sendTextMsg(group, QStringLiteral("@both"), 1, false, QStringList{peer, other});
        QVERIFY(HasCall("SendMsgIM"));
        break;
      case Identified::SentToSeveral:
        session->sendSyncTextMsg(QStringList{peer, other}, QStringLiteral("to both"));
        QTRY_VERIFY(ImSessionListManager::instance()->getSession(other));
        break;
      case Identified::Forwarded: {
        const QVariantMap sent = session->buildTextMsg(QStringLiteral("friend"), "fw");
        session->updateDataToView(sent);
        session->transmitMsg(QStringList{peer, other}, sent.value("id").toInt(), 0, "fw");
        QTRY_VERIFY(ImSessionListManager::instance()->getSession(other));
        break;
      }
      case Identified::GroupOpened:
        // Opens the group chat, then returns to the friend's chat that the other cases expect to
        // be open.
        session->entrySession(group, 1);
        session->entrySession(QStringLiteral("friend"), 0);
        break;
      case Identified::MembersAdded:
        groups->addGroupMembers(group, QStringList{peer, other});
        break;
      case Identified::MembersRemoved:
        groups->deleteGroupMember(group, QStringList{peer, other});
        break;
      case Identified::RolesGranted:
        groups->setGrantInfo(group, QStringList{peer}, QStringList{other}, QStringList());
        break;
      case Identified::ChildGroupsReleased:
        groups->releaseGroup(child, group, QStringList{child});
        break;
      case Identified::GroupNotified:
        QVERIFY(ReportDelivery::Deliver(
            _EVENT_COME_GROUPNOTIFY, 0, 0,
            Json({{"notify", "addeduser"}, {"groupid", group}, {"userid", peer}}).toStdString()));
        break;
      case Identified::RemarkSet:
        ImContactsManager::instance()->setRemark(peer, QStringLiteral("R"));
        break;
    }
    outputLeavesOut(secrets);
  }

  // Qt's own warnings pass the program's handler: opening a received picture where
  // the desktop has no program for it names its whole path, and with it the account's
  // folder and the sender's file name. Qt's desktop services exist on a desktop
  // platform only: tst_messagelogging_xvfb runs this on one.
  void qtsOwnLinesTellPathsByKind() {
    // xcb is Qt's X11 platform. Everywhere else the test is skipped.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      QSKIP("no desktop services on this platform; tst_messagelogging_xvfb runs it");
    QVERIFY(ImLoginManager::instance()->prepareAccountFolders(QStringLiteral("13944445555")));
    const QString folder = ImLoginManager::instance()->getLocalDataPath(2);
    const QString picture = folder + QStringLiteral("12_Quartz Beach 2027.jpg");
    QFile file(picture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // No program opens anything: no launcher on the path, no browser named.
    const QByteArray path = qgetenv("PATH");
    // PATH points at the temporary folder, which holds only this test's files, so no launcher can
    // be found. The old value is restored afterwards.
    qputenv("PATH", m_dir.path().toUtf8());
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    // Puts the program's masking handler in place and returns the previous handler, which is
    // reinstalled right after the call, before any check runs.
    const QtMessageHandler before = VOutputMask::install();
    m_output->clear();
    // As the chat's picture does it, from QML.
    QQmlComponent opener(&m_qml);
    // Going through Qt.openUrlExternally makes the warning Qt's own line rather than one the
    // program writes.
    opener.setData(
        "import QtQuick 2.12\nQtObject { function open(url) { "
        "return Qt.openUrlExternally(url) } }",
        QUrl());
    QScopedPointer<QObject> bubble(opener.create());
    QVERIFY2(bubble, qPrintable(opener.errorString()));
    QVariant opened;
    QVERIFY(QMetaObject::invokeMethod(bubble.data(), "open", Q_RETURN_ARG(QVariant, opened),
                                      Q_ARG(QVariant, QUrl::fromLocalFile(picture).toString())));
    qInstallMessageHandler(before);
    qputenv("PATH", path);
    // Nothing can launch the file, so opening reports failure.
    QVERIFY(!opened.toBool());
    const QStringList lines = m_output->lines();
    // Qt said it could not open it, without saying what.
    QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                         [](const QString& line) {
                           // The warning still names the launcher, while the address shows only as
                           // "[url length ...]".
                           return line.contains(QLatin1String("launcher")) &&
                                  line.contains(QLatin1String("[url length"));
                         }),
             qPrintable(lines.join('\n')));
    outputLeavesOut({QStringLiteral("13944445555"), QStringLiteral("Quartz Beach"),
                     QDir(folder).absolutePath()});
  }

  void theMaskTellsWhatItHides_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");
    // Each row gives an input line and the line that the mask must turn it into.
    auto row = [](const char* name, const char* line, const char* shown) {
      QTest::newRow(name) << QString::fromUtf8(line) << QString::fromUtf8(shown);
    };
    row("quoted file address with spaces", "no launcher for 'file:///home/u/13944445555/a b.jpg'",
        "no launcher for '[url length 34]'");
    row("quoted path", "QFile: \"/tmp/x y/z.txt\" not open",
        "QFile: \"[path length 14]\" not open");
    row("launch command", "Launch failed (xdg-open file:///tmp/a%20b.jpg)",
        "Launch failed (xdg-open [url length 21])");
    row("web address", "get https://host.test:8443/p?q=1, failed", "get [url length 28], failed");
    // The full stop after the path stays in the line: /var/lib/x.db is 13 characters.
    row("path", "cannot read /var/lib/x.db.", "cannot read [path length 13].");
    row("network address with port", "to 10.77.66.55:8443 failed", "to [address length 16] failed");
    row("IPv6 address", "from fe80::1:2 and ::1", "from [address length 9] and [address length 3]");
    row("account", "sender 100005@partner.local left", "sender [account length 20] left");
    // qrc resources, function signatures, times with colons and short fractions such as a/b are
    // left exactly as they are.
    row("resource", "qrc:/qml/VIndexPage.qml:53: TypeError",
        "qrc:/qml/VIndexPage.qml:53: TypeError");
    row("function and time", "void ImSessionManager::onNotify() 12:34:56:789 a/b 3/4",
        "void ImSessionManager::onNotify() 12:34:56:789 a/b 3/4");
    // A line with nothing to hide passes through unchanged.
    row("nothing", "ui_CallBack :  m_Arg1 length =  42", "ui_CallBack :  m_Arg1 length =  42");
  }

  void theMaskTellsWhatItHides() {
    QFETCH(QString, line);
    QFETCH(QString, shown);
    QCOMPARE(VOutputMask::masked(line), shown);
  }
};

TESMO_CLIENT_TEST_MAIN(TestMessageLogging)
#include "tst_messagelogging.moc"
