// Start-up and the manager bootstrap against the engine test double: what QML
// sees before and after login, the stored language, the first window and exit,
// a web page shown by a program started as root, and a prompt sound followed by
// the main window's voice player.
#include <unistd.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QPointer>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <QtWebEngine>

#include "app/ImCreateClassManager.h"
#include "contacts/ImContactsManager.h"
#include "contacts/ImGroupAdminManager.h"
#include "contacts/ImGroupChildManager.h"
#include "contacts/ImGroupManager.h"
#include "contacts/ImGroupMemberManager.h"
#include "contacts/ImSearchUserManager.h"
#include "conversations/ImCurrencyManager.h"
#include "conversations/ImSessionListManager.h"
#include "conversations/ImSessionManager.h"
#include "double/EngineDouble.h"
#include "shell/ImLoginManager.h"
#include "shell/VClipboard.h"
#include "shell/VConfig.h"
#include "shell/VGlobal.h"
#include "shell/VSoundPlayThread.h"
#include "shell/VTranslator.h"
#include "support/ClientTestMain.h"

namespace {
const QStringList kStartupNames = {"classManager", "imLoginManager", "vConfig",
                                   "vTranslator",  "vGlobal",        "vClipboard"};
const QStringList kPostLoginNames = {
    "contactsManager",     "sessionListManager", "sessionManager",
    "groupManager",        "groupAdminManager",  "groupMemberManager",
    "atSearchUserManager", "groupChildManager",  "currencyManager"};

QObject* Published(QQmlEngine& engine, const QString& name) {
  return engine.rootContext()->contextProperty(name).value<QObject*>();
}

// What QML itself reads under the name, as a page would.
QObject* SeenByQml(QQmlEngine& engine, const QString& name) {
  QQmlExpression expression(engine.rootContext(), nullptr,
                            QStringLiteral("typeof %1 === 'undefined' ? null : %1").arg(name));
  return expression.evaluate().value<QObject*>();
}

const char kWebChild[] = "--web-child";

// As the program starts: its process settings, then the web engine, then a web
// page shown. 0 once the page loaded.
int WebChild(int argc, char** argv) {
  VStartup::setProcessAttributes();
  QtWebEngine::initialize();
  QApplication app(argc, argv);
  QQmlApplicationEngine engine;
  engine.loadData(R"(
    import QtQuick 2.12
    import QtQuick.Window 2.12
    import QtWebEngine 1.10
    Window {
      visible: true
      width: 320
      height: 240
      WebEngineView {
        anchors.fill: parent
        url: "data:text/html,<p>web</p>"
        onLoadingChanged: {
          if (loadRequest.status === WebEngineView.LoadSucceededStatus)
            Qt.exit(0)
          else if (loadRequest.status === WebEngineView.LoadFailedStatus)
            Qt.exit(2)
        }
      }
    })");
  QTimer::singleShot(120000, [] { QCoreApplication::exit(4); });
  return app.exec();
}

const char kSoundChild[] = "--sound-child";
// A child that saw an object made with a parent living on another thread.
constexpr int kCrossThreadParent = 5;

int g_crossThreadParents = 0;
QtMessageHandler g_previousHandler = nullptr;

void CountCrossThreadParents(QtMsgType type, const QMessageLogContext& context,
                             const QString& text) {
  if (text.contains(QLatin1String("Cannot create children"))) ++g_crossThreadParents;
  g_previousHandler(type, context, text);
}

// As after a login: the login sound on the sound thread, then the main window's
// voice player. 0 when no object got a parent of another thread.
int SoundChild(int argc, char** argv) {
  ClientTest::QuietDebugOutput();
  g_previousHandler = qInstallMessageHandler(CountCrossThreadParents);
  VStartup::setProcessAttributes();
  QApplication app(argc, argv);
  int result = 0;
  {
    QQmlEngine engine;
    QSharedPointer<ImCreateClassManager> classManager = VStartup::setupEngine(engine);
    auto* sounds = VGlobal::instance()->findChild<VSoundPlayThread*>();
    if (!sounds) return 2;
    QSignalSpy finished(sounds, &VSoundPlayThread::finished);
    // One after the other on the sound thread: once the missing one is over, the
    // player of the first has been made, whether an audio system plays it or not.
    emit sounds->play(QStringLiteral(":/sound/loginSuccess.wav"));
    emit sounds->play(QStringLiteral(":/sound/none.wav"));
    const auto missingOneOver = [&finished] {
      for (const QList<QVariant>& call : finished)
        if (call.at(0).toString() == QLatin1String(":/sound/none.wav")) return true;
      return false;
    };
    QElapsedTimer clock;
    clock.start();
    while (!missingOneOver() && clock.elapsed() < 120000) finished.wait(100);
    if (!missingOneOver()) return 3;
    QQmlComponent player(&engine);
    player.setData("import QtMultimedia 5.12\nMediaPlayer {}\n", QUrl("qrc:/test/player.qml"));
    QScopedPointer<QObject> made(player.create());
    if (!made) return 4;
    result = g_crossThreadParents > 0 ? kCrossThreadParent : 0;
    VStartup::shutdown(classManager);
  }
  VStartup::finish();
  return result;
}

// Runs this test program as the child named by the flag: empty once it ended with
// 0, else its exit code and the end of its output.
QString RunChild(const char* flag, const QProcessEnvironment& environment) {
  QProcess child;
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(flag)});
  if (!child.waitForFinished(180000)) return QStringLiteral("still running");
  const QString output = QString::fromUtf8(child.readAll());
  if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) return QString();
  return QStringLiteral("exit %1: %2").arg(child.exitCode()).arg(output.right(2000));
}

QString WriteQml(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return QString();
  return path;
}
}  // namespace

class TestStartup : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

 private slots:
  void initTestCase() { QVERIFY(m_dir.isValid()); }

  void applicationFontAndWindows() {
    QFont font;
    VStartup::setupApplication(font);
    const QString expected = QFontDatabase().families().contains(VStartup::preferredFontFamily())
                                 ? VStartup::preferredFontFamily()
                                 : VStartup::fallbackFontFamily();
    QCOMPARE(QApplication::font().family(), expected);
    QCOMPARE(QApplication::font().pointSize(), 12);
    QCOMPARE(QApplication::font().weight(), int(QFont::Normal));
    // The family is really installed, not only asked for.
    QCOMPARE(QFontInfo(QApplication::font()).family(), expected);
    QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Tesmo"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Tesmo Chat"));
  }

  // The window icon comes from the tray icon's file once the first shown window
  // has drawn, not while the window is being made; with no window drawing, a
  // second later.
  void windowIconFollowsTheFirstFrame_data() {
    QTest::addColumn<bool>("withWindow");
    QTest::newRow("a window draws") << true;
    QTest::newRow("no window") << false;
  }

  void windowIconFollowsTheFirstFrame() {
    QFETCH(bool, withWindow);
    QApplication::setWindowIcon(QIcon());
    QQuickWindow window;
    if (withWindow) {
      window.resize(100, 100);
      window.show();
    }
    // With a window the fallback lies far beyond the test: only its frame can set it.
    const int latestMs = withWindow ? 600000 : 300;
    QElapsedTimer clock;
    clock.start();
    VStartup::setWindowIconAfterFirstFrame(latestMs);
    QVERIFY(QApplication::windowIcon().isNull());
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::windowIcon().isNull(), 20000);
    if (!withWindow) QVERIFY(clock.elapsed() >= latestMs - 50);
    // Every picture of the icon file, the largest included.
    QVERIFY(QApplication::windowIcon().availableSizes().contains(QSize(256, 256)));
    QVERIFY(QApplication::windowIcon().availableSizes().contains(QSize(16, 16)));
    // Set once: later frames do not set it again.
    QApplication::setWindowIcon(QIcon());
    if (withWindow) {
      window.update();
      QTest::qWait(300);
    } else {
      QTest::qWait(latestMs + 200);
    }
    QVERIFY(QApplication::windowIcon().isNull());
  }

  // Before login QML sees exactly the start-up objects; after createPostClass the
  // nine managers too, and a second call publishes the same objects.
  void contextPropertiesBeforeAndAfterLogin() {
    EngineDouble::Reset();
    QQmlEngine engine;
    QSharedPointer<ImCreateClassManager> classManager = VStartup::setupEngine(engine);
    QVERIFY(EngineDouble::IsRunning());

    const QList<QObject*> startup = {classManager.data(), ImLoginManager::instance(),
                                     VConfig::instance(), VTranslator::instance(),
                                     VGlobal::instance(), VClipboard::instance()};
    for (int i = 0; i < kStartupNames.size(); ++i) {
      QCOMPARE(Published(engine, kStartupNames[i]), startup[i]);
      QCOMPARE(SeenByQml(engine, kStartupNames[i]), startup[i]);
    }
    for (const QString& name : kPostLoginNames) {
      QVERIFY2(!engine.rootContext()->contextProperty(name).isValid(), qPrintable(name));
      QCOMPARE(SeenByQml(engine, name), nullptr);
    }

    // The login page calls it from QML.
    QQmlExpression(engine.rootContext(), nullptr, "classManager.createPostClass()").evaluate();
    const QList<QObject*> managers = {
        ImContactsManager::instance(),   ImSessionListManager::instance(),
        ImSessionManager::instance(),    ImGroupManager::instance(),
        ImGroupAdminManager::instance(), ImGroupMemberManager::instance(),
        ImSearchUserManager::instance(), ImGroupChildManager::instance(),
        ImCurrencyManager::instance()};
    for (int i = 0; i < kPostLoginNames.size(); ++i) {
      QVERIFY(managers[i]);
      QCOMPARE(Published(engine, kPostLoginNames[i]), managers[i]);
      QCOMPARE(SeenByQml(engine, kPostLoginNames[i]), managers[i]);
    }
    // Nine different objects.
    QCOMPARE(QSet<QObject*>(managers.begin(), managers.end()).size(), 9);

    classManager->createPostClass();
    for (int i = 0; i < kPostLoginNames.size(); ++i)
      QCOMPARE(Published(engine, kPostLoginNames[i]), managers[i]);
    for (int i = 0; i < kStartupNames.size(); ++i)
      QCOMPARE(Published(engine, kStartupNames[i]), startup[i]);
  }

  void sessionListCompletionRefreshesGroupMemberCounts() {
    QQmlEngine engine;
    QSharedPointer<ImCreateClassManager> classManager = VStartup::setupEngine(engine);
    QSignalSpy spy(ImGroupManager::instance(), &ImGroupManager::memberCountChanged);
    emit ImSessionListManager::instance()->dataComplete();
    emit ImSessionListManager::instance()->dataComplete();
    QCOMPARE(spy.count(), 2);
  }

  void storedLanguageIsApplied_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("english") << QVariant(0) << 0;
    QTest::newRow("traditional chinese") << QVariant(2) << 2;
    QTest::newRow("korean as text") << QVariant("3") << 3;
    QTest::newRow("nothing stored") << QVariant() << 1;
    QTest::newRow("english again") << QVariant(0) << 0;
    QTest::newRow("beyond the four") << QVariant(7) << 1;
    QTest::newRow("negative") << QVariant(-1) << 1;
    QTest::newRow("not a number") << QVariant("korean") << 1;
  }

  void storedLanguageIsApplied() {
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    VConfig::instance()->setValue("LastloginAccount", "language");
    {
      QSettings raw(QStringLiteral("Tesmo"), QStringLiteral("Tesmo Chat"));
      if (stored.isValid())
        raw.setValue("language/CurrentLanguage", stored);
      else
        raw.remove("language/CurrentLanguage");
    }
    QQmlEngine engine;
    QSharedPointer<ImCreateClassManager> classManager = VStartup::setupEngine(engine);
    QCOMPARE(int(VTranslator::instance()->language()), expected);
  }

  void qmlTypesAreRegistered() {
    QQmlEngine engine;
    QSharedPointer<ImCreateClassManager> classManager = VStartup::setupEngine(engine);
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick 2.12
      import VTranslator 1.0
      import VGlobal 1.0
      import VSystemTrayIcon 1.0
      import VFileSaveDialog 1.0
      import VScreenImage 1.0
      import QZXing 2.3
      Item {
        property int language: VLanguage.KO_KR
        property int state: VConnectionState.CONNECTING
        property int sound: VSound.NETWORKCONNECTED
        property var made: [menu, action, separator, tray, saver, screen, zxing]
        VMenu { id: menu }
        VSystemTrayIcon { id: tray }
        VFileSaveDialog { id: saver }
        VScreenImage { id: screen }
        property VAction action: VAction {}
        property QtObject separator: VSeparator {}
        property QtObject zxing: QZXing {}
      })",
                      QUrl("qrc:/test/types.qml"));
    QScopedPointer<QObject> item(component.create());
    QVERIFY2(item, qPrintable(component.errorString()));
    QCOMPARE(item->property("language").toInt(), 3);
    QCOMPARE(item->property("state").toInt(), 2);
    QCOMPARE(item->property("sound").toInt(), 2);
    const QVariantList made = item->property("made").toList();
    QCOMPARE(made.size(), 7);
    for (const QVariant& object : made) QVERIFY(object.value<QObject*>());
  }

  void missingOrBrokenFirstWindowReturnsMinusOne_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("missing resource") << "qrc:/qml/NoSuchPage.qml";
    QTest::newRow("missing file") << QUrl::fromLocalFile(m_dir.filePath("none.qml")).toString();
    QTest::newRow("syntax error") << QUrl::fromLocalFile(WriteQml(m_dir, "broken.qml",
                                                                  "import QtQuick 2.12\nItem {"))
                                         .toString();
  }

  void missingOrBrokenFirstWindowReturnsMinusOne() {
    QFETCH(QString, url);
    QQmlApplicationEngine engine;
    QSharedPointer<ImCreateClassManager> classManager = VStartup::setupEngine(engine);
    QCOMPARE(VStartup::exec(engine, QUrl(url)), -1);
  }

  void firstWindowLoadsAndTheLoopReturnsItsCode() {
    const QString path = WriteQml(m_dir, "exits.qml",
                                  "import QtQuick 2.12\n"
                                  "QtObject { Component.onCompleted: Qt.exit(7) }\n");
    QQmlApplicationEngine engine;
    QSharedPointer<ImCreateClassManager> classManager = VStartup::setupEngine(engine);
    QCOMPARE(VStartup::exec(engine, QUrl::fromLocalFile(path)), 7);
    // The program's own first window loads with its objects in place.
    QQmlApplicationEngine program;
    QSharedPointer<ImCreateClassManager> programManager = VStartup::setupEngine(program);
    QVERIFY(VStartup::loadFirstWindow(program, VStartup::firstWindow()));
  }

  // A later start on the profile handed over: the window the user has comes back,
  // shown and no longer minimised, however it was left.
  void handOverBringsTheWindowBack() {
    QQmlApplicationEngine program;
    QSharedPointer<ImCreateClassManager> classManager = VStartup::setupEngine(program);
    QVERIFY(VStartup::loadFirstWindow(program, VStartup::firstWindow()));
    QWindow* window = nullptr;
    QTRY_VERIFY(
        window = qvariant_cast<QWindow*>(program.rootObjects().first()->property("currentWindow")));
    window->hide();
    VStartup::bringToFront(program);
    QVERIFY(window->isVisible());
    window->showMinimized();
    QTRY_COMPARE(window->visibility(), QWindow::Minimized);
    VStartup::bringToFront(program);
    QTRY_VERIFY(window->visibility() != QWindow::Minimized);
    QVERIFY(window->isVisible());
  }

  // Started as root by hand, without the switch scripts/run.sh sets, the program
  // still shows a web page: the web engine's sandbox would end the whole program.
  void webPageShowsWhenStartedAsRoot() {
    if (geteuid() != 0) QSKIP("the web engine's sandbox refuses only a program run as root");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    environment.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    const QString failure = RunChild(kWebChild, environment);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  // The login sound plays on the sound thread and the main window holds a voice
  // player: neither makes an object whose parent lives on the other's thread.
  void promptSoundAndVoicePlayerKeepToTheirThreads() {
    const QString failure = RunChild(kSoundChild, QProcessEnvironment::systemEnvironment());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  // Exit: the engine stops first, then the bootstrap goes, then every singleton
  // once while the application still exists.
  void shutdownStopsTheEngineAndDeletesEachManagerOnce() {
    QPointer<ImCreateClassManager> bootstrap;
    QList<QPointer<QObject>> singletons;
    {
      QQmlEngine engine;
      QSharedPointer<ImCreateClassManager> classManager = VStartup::setupEngine(engine);
      classManager->createPostClass();
      bootstrap = classManager.data();
      for (const QString& name : kStartupNames + kPostLoginNames)
        if (name != QLatin1String("classManager")) singletons.append(Published(engine, name));
      QVERIFY(EngineDouble::IsRunning());
      VStartup::shutdown(classManager);
      QVERIFY(!classManager);
      QVERIFY(!EngineDouble::IsRunning());
    }
    QVERIFY(!bootstrap);
    for (const QPointer<QObject>& object : singletons) QVERIFY(object);
    // Nothing deferred may touch them twice.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    VExitCleanup::runAll();
    for (const QPointer<QObject>& object : singletons) QVERIFY(!object);
    VExitCleanup::runAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

int main(int argc, char** argv) {
  if (argc >= 2 && qstrcmp(argv[1], kWebChild) == 0) return WebChild(argc, argv);
  if (argc >= 2 && qstrcmp(argv[1], kSoundChild) == 0) return SoundChild(argc, argv);
  return ClientTest::Run<TestStartup>(argc, argv);
}
#include "tst_startup.moc"
