// A new device's history through the real engine against the local server, driven
// as a person would: the first download brought only the newest messages of all
// peers, so a friend's chat opened from the contacts tab holds nothing until the
// server is asked; scrolling up then brings the older messages until none are
// left. Under a virtual X server the screen is kept after each step
// (artefacts/history).
#include <QtQuickTest>

#include "conversations/ImMessageQuery.h"
#include "shell/ImNotifyManager.h"
#include "shell/ImUiInterface.h"
#include "shell/UIMessage.h"
#include "support/OnScreenSetup.h"

namespace {
const char kWorld[] = TESMO_TEST_DATA_DIR "/localserver-paging-world.json";
}  // namespace

class HistoryOnScreenFixture : public ClientTest::OnScreenFixture {
  Q_OBJECT

 public:
  explicit HistoryOnScreenFixture(LocalServerProcess* server)
      : OnScreenFixture(server, QStringLiteral(TESMO_ARTEFACT_DIR "/history")) {
    connect(ImUiInterface::instance()->notifyManager(), &ImNotifyManager::notify, this,
            [this](const UIMessage* msg) {
              if (msg->m_Method == _REQUEST_HTTP_GETHISTORYMSG) ++m_historyAnswers;
            });
  }

  // Stored one-to-one messages with that account, either way.
  Q_INVOKABLE int storedWith(const QString& account) const {
    const QString quoted = ImMessageQuery::quoted(account);
    return ImUiInterface::instance()->getDataCount(
        QStringLiteral("select id from nq_message where totype=0 and (fromuser=%1 or touser=%1)")
            .arg(quoted));
  }

  // The engine's answers to requests for older history: one per request.
  Q_INVOKABLE int historyAnswers() const { return m_historyAnswers; }

 private:
  int m_historyAnswers = 0;
};

int main(int argc, char** argv) {
  QTEST_SET_MAIN_SOURCE_PATH
  ClientTest::OnScreenSetup setup(kWorld, [](ClientTest::OnScreenRun& run) -> QObject* {
    return new HistoryOnScreenFixture(run.server());
  });
  return ClientTest::RunQuickTests(argc, argv, "tesmochat_history_onscreen", QUICK_TEST_SOURCE_DIR,
                                   &setup);
}

#include "tst_historyonscreen.moc"
