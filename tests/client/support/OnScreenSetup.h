#ifndef TESMO_TESTS_CLIENT_ONSCREENSETUP_H
#define TESMO_TESTS_CLIENT_ONSCREENSETUP_H

// The setup object of an on-screen Qt Quick test against the local server: the
// server on a world, the program's managers, and the test's fixture, made once the
// managers exist and published as "e2e"; and what every such fixture offers the test.
#include <QObject>
#include <QScopedPointer>
#include <QString>
#include <functional>

#include "support/OnScreenSteps.h"

namespace ClientTest {

// The server, a login by phone and code, the screen kept: a test's fixture adds its own.
class OnScreenFixture : public QObject {
  Q_OBJECT

 public:
  // shots: the folder of the screens kept.
  OnScreenFixture(LocalServerProcess* server, const QString& shots);

  Q_INVOKABLE bool serverStarted() const;
  Q_INVOKABLE bool login(const QString& phone, const QString& code);
  Q_INVOKABLE bool shot(const QString& name) const;
  // A control command of the local server ("push TO FROM TEXT", ...); its answer.
  Q_INVOKABLE QString command(const QString& line) const;

 private:
  LocalServerProcess* m_server;
  QString m_shots;
  OnScreenSession m_session;
};

class OnScreenSetup : public QObject {
  Q_OBJECT

 public:
  using MakeFixture = std::function<QObject*(OnScreenRun& run)>;

  OnScreenSetup(const char* world, MakeFixture makeFixture);

 public slots:
  void applicationAvailable();
  void qmlEngineAvailable(QQmlEngine* engine);
  void cleanupTestCase();

 private:
  const char* m_world;
  MakeFixture m_makeFixture;
  OnScreenRun m_run;
  QScopedPointer<QObject> m_fixture;
};

}  // namespace ClientTest

#endif
