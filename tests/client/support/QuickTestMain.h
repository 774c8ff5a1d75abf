#ifndef TESMO_TESTS_CLIENT_QUICKTESTMAIN_H
#define TESMO_TESTS_CLIENT_QUICKTESTMAIN_H

// main() of the program's Qt Quick tests: the QML files of a folder run on a
// QApplication, as the program's pages do (their menus are widgets).
#include <QFont>
#include <QGuiApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <QtTest>
#include <QtWebEngine>
#include <vector>

#include "app/VStartup.h"
#include "shell/ImUiInterface.h"
#include "shell/VExitCleanup.h"
#include "support/ClientTestMain.h"

namespace ClientTest {

// Before the application object exists: the home folder, the process settings and
// the web engine.
inline void PrepareQuickTests(const QTemporaryDir& home) {
  if (home.isValid()) UseHome(home.path());
  QuietDebugOutput();
  VStartup::setProcessAttributes();
  QtWebEngine::initialize();
}

inline void SetUpQuickApplication() {
  QFont font;
  VStartup::setupApplication(font);
}

// After the last test: the engine stopped, the managers dropped and the singletons
// gone, in the program's order at exit.
template <typename Managers>
void EndQuickTests(Managers& managers) {
  ImUiInterface::instance()->releaseInterface();
  managers.clear();
  VExitCleanup::runAll();
}

inline int RunQuickTests(int argc, char** argv, const char* name, const char* folder,
                         QObject* setup) {
  std::vector<char*> args(argv, argv + argc);
  static char widgets[] = "-widgets";
  args.push_back(widgets);
  const int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  return quick_test_main_with_setup(count, args.data(), name, folder, setup);
}

// Types where the keyboard really is: into the window that has it, as a person's keys
// go. False when no window of the program has the keyboard.
inline bool TypeIntoFocusWindow(const QString& text) {
  QWindow* window = QGuiApplication::focusWindow();
  if (!window) return false;
  for (const QChar c : text) {
    // Keys with no key code of their own (an en space) go as text alone.
    if (c.unicode() < 0x80)
      QTest::keyClick(window, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  return true;
}

// One key pressed and released where the keyboard is, with the modifiers held.
inline bool KeyIntoFocusWindow(int key, int modifiers = Qt::NoModifier) {
  QWindow* window = QGuiApplication::focusWindow();
  if (!window) return false;
  const auto held = static_cast<Qt::KeyboardModifiers>(modifiers);
  QPointer<QWindow> pressed = window;
  QTest::keyPress(window, static_cast<Qt::Key>(key), held);
  // The key may close the window it went to; its release then goes where the keyboard
  // went.
  QWindow* now = pressed ? pressed.data() : QGuiApplication::focusWindow();
  if (now) QTest::keyRelease(now, static_cast<Qt::Key>(key), held);
  return true;
}

}  // namespace ClientTest

#endif
