// A group's ban on speech that the sign-in learns, through the real engine against the
// local server with its demo world, driven as a person would: Alice reads "Weekend
// Plans" (Bob's group, she a plain member) with nothing banned, the server signs her
// out, Bob bans speech meanwhile, and she signs in again. The lists load the moment the
// login succeeds, as the login page loads them, before the sign-in's sync stores the
// ban; her text, sticker and file are refused at once all the same, and Bob lifting the
// ban while she reads lets all three go out. Under a virtual X server the screen is kept
// after each step (artefacts/groupban).
#include <QFile>
#include <QtQuickTest>

#include "app/ImCreateClassManager.h"
#include "conversations/ImMessageQuery.h"
#include "shell/ImLoginManager.h"
#include "shell/ImUiInterface.h"
#include "support/OnScreenSteps.h"

namespace {
const char kWorld[] = TESMO_DEMO_WORLD;
}  // namespace

class GroupBanFixture : public QObject {
  Q_OBJECT

 public:
  GroupBanFixture(LocalServerProcess* server, ImCreateClassManager* classes,
                  const QString& stateDir)
      : m_server(server), m_stateDir(stateDir) {
    ImLoginManager* login = ImLoginManager::instance();
    // What the login page does when a login succeeds: the stored lists load.
    connect(login, &ImLoginManager::loginSuccess, this, [classes] {
      if (classes) classes->createPostClass();
    });
    connect(login, &ImLoginManager::recvKickOut, this, [this] { ++m_kickOuts; });
  }

  Q_INVOKABLE bool serverStarted() const { return m_server->Value("TESMO_SERVER") != ""; }

  Q_INVOKABLE bool login(const QString& phone, const QString& code) {
    return m_session.login(phone, code);
  }

  Q_INVOKABLE bool shot(const QString& name) {
    return ClientTest::KeepScreen(QStringLiteral(TESMO_ARTEFACT_DIR "/groupban"), name);
  }

  // A control command of the local server; its answer.
  Q_INVOKABLE QString command(const QString& line) const {
    return QString::fromStdString(m_server->Command(line.toStdString()));
  }

  // The send requests the server received for the target.
  Q_INVOKABLE int sends(const QString& target) const {
    const QString answer = command(QStringLiteral("sends ") + target);
    return answer.section(QLatin1Char(' '), 1, 1).toInt();
  }

  // The kick-outs the program was told of.
  Q_INVOKABLE int kickOuts() const { return m_kickOuts; }

  // The group's ban on speech as stored; -1 without a row.
  Q_INVOKABLE int storedBan(const QString& groupid) const {
    const QString value =
        ClientTest::DbText(QStringLiteral("select banall from nq_group where groupid=") +
                           ImMessageQuery::quoted(groupid));
    return value.isEmpty() ? -1 : value.toInt();
  }

  // Messages the user stored for the group to send.
  Q_INVOKABLE int storedSends(const QString& groupid) const {
    return ImUiInterface::instance()->getDataCount(
        QStringLiteral("select id from nq_message where sendflag=1 and touser=") +
        ImMessageQuery::quoted(groupid));
  }

  // A small text file to send; its path.
  Q_INVOKABLE QString textFile(const QString& name) const {
    QFile file(m_stateDir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write("Saturday: the lake at ten\n") < 0)
      return QString();
    return file.fileName();
  }

 private:
  LocalServerProcess* m_server;
  QString m_stateDir;
  ClientTest::OnScreenSession m_session;
  int m_kickOuts = 0;
};

class GroupBanSetup : public QObject {
  Q_OBJECT

 public slots:
  void applicationAvailable() { m_run.applicationAvailable(kWorld); }

  void qmlEngineAvailable(QQmlEngine* engine) {
    m_run.qmlEngineAvailable(engine, [this] {
      if (!m_fixture)
        m_fixture.reset(new GroupBanFixture(m_run.server(), m_run.classes(), m_run.stateDir()));
      return m_fixture.data();
    });
  }

  void cleanupTestCase() { m_run.cleanupTestCase(); }

 private:
  ClientTest::OnScreenRun m_run;
  QScopedPointer<GroupBanFixture> m_fixture;
};

int main(int argc, char** argv) {
  QTEST_SET_MAIN_SOURCE_PATH
  GroupBanSetup setup;
  return ClientTest::RunQuickTests(argc, argv, "tesmochat_groupban_onscreen", QUICK_TEST_SOURCE_DIR,
                                   &setup);
}

#include "tst_groupbanonscreen.moc"
