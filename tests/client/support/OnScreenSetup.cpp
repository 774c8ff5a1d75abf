/*
 * Carries out the setup and fixture declared beside it. The fixture passes its calls on to the
 * local server process, to its own login session and to the screen keeper. The setup hands each Qt
 * Quick test slot to its OnScreenRun, and makes the fixture only when a QML engine first asks for
 * it.
 */
#include "support/OnScreenSetup.h"

#include <utility>

namespace ClientTest {

OnScreenFixture::OnScreenFixture(LocalServerProcess* server, const QString& shots)
    : m_server(server), m_shots(shots) {}

bool OnScreenFixture::serverStarted() const { return m_server->Value("TESMO_SERVER") != ""; }

bool OnScreenFixture::login(const QString& phone, const QString& code) {
  return m_session.login(phone, code);
}

bool OnScreenFixture::shot(const QString& name) const { return KeepScreen(m_shots, name); }

QString OnScreenFixture::command(const QString& line) const {
  return QString::fromStdString(m_server->Command(line.toStdString()));
}

OnScreenSetup::OnScreenSetup(const char* world, MakeFixture makeFixture)
    : m_world(world), m_makeFixture(std::move(makeFixture)) {}

void OnScreenSetup::applicationAvailable() { m_run.applicationAvailable(m_world); }

void OnScreenSetup::qmlEngineAvailable(QQmlEngine* engine) {
  m_run.qmlEngineAvailable(engine, [this] {
    // The fixture is made once, at the first engine, and later engines get the same object; the
    // scoped pointer owns it, so it is deleted with the setup.
    if (!m_fixture) m_fixture.reset(m_makeFixture(m_run));
    return m_fixture.data();
  });
}

void OnScreenSetup::cleanupTestCase() { m_run.cleanupTestCase(); }

}  // namespace ClientTest
