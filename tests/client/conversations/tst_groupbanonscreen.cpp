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
#include "support/OnScreenSetup.h"

namespace {
const char kWorld[] = TESMO_DEMO_WORLD;
}  // namespace

class GroupBanFixture : public ClientTest::OnScreenFixture {
  Q_OBJECT

 public:
  GroupBanFixture(LocalServerProcess* server, ImCreateClassManager* classes,
                  const QString& stateDir)
      : OnScreenFixture(server, QStringLiteral(TESMO_ARTEFACT_DIR "/groupban")),
        m_stateDir(stateDir) {
    ImLoginManager* login = ImLoginManager::instance();
    // What the login page does when a login succeeds: the stored lists load.
    connect(login, &ImLoginManager::loginSuccess, this, [classes] {
      if (classes) classes->createPostClass();
    });
    connect(login, &ImLoginManager::recvKickOut, this, [this] { ++m_kickOuts; });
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
  QString m_stateDir;
  int m_kickOuts = 0;
};

int main(int argc, char** argv) {
  QTEST_SET_MAIN_SOURCE_PATH
  ClientTest::OnScreenSetup setup(kWorld, [](ClientTest::OnScreenRun& run) -> QObject* {
    return new GroupBanFixture(run.server(), run.classes(), run.stateDir());
  });
  return ClientTest::RunQuickTests(argc, argv, "tesmochat_groupban_onscreen", QUICK_TEST_SOURCE_DIR,
                                   &setup);
}

#include "tst_groupbanonscreen.moc"
