// The conversation page through the real engine against the local server with its
// demo world, driven as a person would: log in, open a conversation, send a text
// and a picture, see the scripted friend's reply, recall, let texts arrive behind
// the main window's contacts tab, type there and on the chat tab after a message's
// menu, press the chat's shortcuts and keys behind the contacts tab (none acts), leave
// a group while a file is being chosen for it, undo after a switch of conversation,
// with keys going where the keyboard really is. Under a virtual X server the screen is kept after
// each step (artefacts/conversations).
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQuickWindow>
#include <QTest>
#include <QWindow>
#include <QtQuickTest>

#include "conversations/ImMessageQuery.h"
#include "shell/ImUiInterface.h"
#include "support/OnScreenSetup.h"
#include "support/ShownFileChooser.h"

namespace {
const char kWorld[] = TESMO_DEMO_WORLD;
}  // namespace

class SessionOnScreenFixture : public ClientTest::OnScreenFixture {
  Q_OBJECT

 public:
  SessionOnScreenFixture(LocalServerProcess* server, const QString& stateDir)
      : OnScreenFixture(server, QStringLiteral(TESMO_ARTEFACT_DIR "/conversations")),
        m_stateDir(stateDir) {}

  // Stored messages from that account not yet read.
  Q_INVOKABLE int unreadFrom(const QString& account) const {
    return ImUiInterface::instance()->getDataCount(
        QStringLiteral("select id from nq_message where seeflag=0 and fromuser=") +
        ImMessageQuery::quoted(account));
  }

  // Stored messages from the user to that account with exactly this text.
  Q_INVOKABLE int sentTo(const QString& account, const QString& content) const {
    return ImUiInterface::instance()->getDataCount(
        QStringLiteral("select id from nq_message where sendflag=1 and touser=") +
        ImMessageQuery::quoted(account) + QStringLiteral(" and content=") +
        ImMessageQuery::quoted(content));
  }

  // Types where the keyboard really is, as a person's keys go.
  Q_INVOKABLE bool typeIntoFocusWindow(const QString& text) const {
    return ClientTest::TypeIntoFocusWindow(text);
  }
  Q_INVOKABLE bool keyIntoFocusWindow(int key, int modifiers = 0) const {
    return ClientTest::KeyIntoFocusWindow(key, modifiers);
  }

  // Stored messages, to anyone, with exactly this text.
  Q_INVOKABLE int stored(const QString& content) const {
    return ImUiInterface::instance()->getDataCount(
        QStringLiteral("select id from nq_message where content=") +
        ImMessageQuery::quoted(content));
  }

  // The newest local message id; pictures and files stored after it.
  Q_INVOKABLE int newestId() const {
    ImUiInterface* ui = ImUiInterface::instance();
    const long set = ui->DBSelectSql("select max(id) from nq_message");
    const int id = set ? ui->DBGetIntValue(set, 0, 0) : 0;
    ui->DBRelease(set);
    return id;
  }
  Q_INVOKABLE int filesSince(int id) const {
    return ImUiInterface::instance()->getDataCount(
        QStringLiteral("select id from nq_message where msgtype in (2,3) and id>%1").arg(id));
  }

  // Whether Qt's file chooser shows; takes a file in it as a person does.
  Q_INVOKABLE bool chooserShown() const { return ClientTest::ShownFileChooser() != nullptr; }
  Q_INVOKABLE bool chooseFile(const QString& path) const {
    return ClientTest::ChooseInShownChooser(path);
  }

  // A picture file to send; its path.
  Q_INVOKABLE QString picture(const QString& name) const {
    const QString path = m_stateDir + QLatin1Char('/') + name + QStringLiteral(".png");
    QImage image(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(40 + x, 120, 250 - y));
    return image.save(path) ? path : QString();
  }

 private:
  QString m_stateDir;
};

int main(int argc, char** argv) {
  QTEST_SET_MAIN_SOURCE_PATH
  ClientTest::OnScreenSetup setup(kWorld, [](ClientTest::OnScreenRun& run) -> QObject* {
    return new SessionOnScreenFixture(run.server(), run.stateDir());
  });
  return ClientTest::RunQuickTests(argc, argv, "tesmochat_conversations_onscreen",
                                   QUICK_TEST_SOURCE_DIR, &setup);
}

#include "tst_sessiononscreen.moc"
