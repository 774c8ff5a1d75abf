/*
 * Sets up and runs the Qt Quick client in stages that the caller invokes in turn: process
 * attributes and names, the application font and tray behaviour, and the QML engine with its
 * published singletons, stored language and registered types. Then come the splash page and the
 * event loop, and at the end release and clean-up. setProcessAttributes has to run before the
 * QApplication exists, because Qt reads those attributes when the application object is created.
 * StoredLanguage reads the stored language for both applyStoredLanguage and showStoredLanguage.
 */
#include "app/VStartup.h"

#include <unistd.h>

#include <QApplication>
#include <QDebug>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml>
#include <memory>

#include "app/ImCreateClassManager.h"
#include "contacts/ImGroupManager.h"
#include "shell/ImUiInterface.h"
#include "shell/QZXing.h"
#include "shell/VAction.h"
#include "shell/VClipboard.h"
#include "shell/VConfig.h"
#include "shell/VExitCleanup.h"
#include "shell/VFileSaveDialog.h"
#include "shell/VFocusReturn.h"
#include "shell/VGlobal.h"
#include "shell/VMentionedNameImageProvider.h"
#include "shell/VMenu.h"
#include "shell/VProcessValues.h"
#include "shell/VScreenImage.h"
#include "shell/VSeparator.h"
#include "shell/VSystemTrayIcon.h"
#include "shell/VTranslator.h"

namespace {
VTranslator::VLanguage StoredLanguage() {
  // A stored value that names none of the four languages counts as none stored.
  bool isNumber = false;
  int language = VConfig::instance()
                     ->value(VProcessValues::languageKey(), int(VTranslator::ZH_CN))
                     .toInt(&isNumber);
  // An unreadable value, such as stored text that is not a number, and a number outside the known
  // languages both fall back to ZH_CN, the same as an absent key.
  if (!isNumber || !VTranslator::isLanguage(language)) language = VTranslator::ZH_CN;
  return static_cast<VTranslator::VLanguage>(language);
}
}  // namespace

const QUrl& VStartup::firstWindow() {
  // Each of these getters builds its value once, on the first call, and returns that same object
  // by reference.
  static const QUrl url(QStringLiteral("qrc:/qml/VSplashPage.qml"));
  return url;
}

const QString& VStartup::preferredFontFamily() {
  static const QString family = QStringLiteral("Microsoft YaHei");
  return family;
}

const QString& VStartup::fallbackFontFamily() {
  // Covers simplified and traditional Chinese and Hangul on Debian.
  static const QString family = QStringLiteral("WenQuanYi Micro Hei");
  return family;
}

void VStartup::setProcessAttributes() {
  QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
  QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL, true);
  QCoreApplication::setOrganizationName(QStringLiteral("Tesmo"));
  QCoreApplication::setOrganizationDomain(QStringLiteral("tesmochat.com"));
  QCoreApplication::setApplicationName(QStringLiteral("Tesmo Chat"));
  // TESMO_PROGRAM_VERSION is placed inside QStringLiteral, so it must be defined as a string
  // literal at build time.
  QCoreApplication::setApplicationVersion(QStringLiteral(TESMO_PROGRAM_VERSION));
  // The web engine's sandbox refuses to run as root and ends the whole program
  // when the web page is first shown: as root it runs without it.
  if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void VStartup::setupApplication(QFont& font) {
  // The font passed in ends up holding the same font that is set for the application, so the
  // caller can keep using it.
  font = QApplication::font();
  // The preferred family is used only if the font database lists it. Otherwise the fallback family
  // is set without checking that it is installed.
  const bool preferred = QFontDatabase().families().contains(preferredFontFamily());
  font.setFamily(preferred ? preferredFontFamily() : fallbackFontFamily());
  font.setPointSize(12);
  font.setWeight(QFont::Normal);
  QApplication::setFont(font);
  qDebug() << "Current Font Family: " << QApplication::font().family();
  // Closing the last window keeps the program in the tray; the tray menu ends it.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  // The keyboard goes back to the window a closed popup or dialog belongs to.
  if (!qApp->findChild<VFocusReturn*>(QString(), Qt::FindDirectChildrenOnly))
    new VFocusReturn(qApp);
}

void VStartup::setWindowIcon() {
  QApplication::setWindowIcon(QIcon(VProcessValues::normalTrayIconPath()));
}

void VStartup::setWindowIconAfterFirstFrame(int latestMs) {
  // pending is the context object of every connection below, so deleting it after the first apply
  // drops all the rest, the timer included.
  auto* pending = new QObject(QCoreApplication::instance());
  // The shared flag stops a second apply, because several queued frame signals and the timer can
  // already be posted before the deleteLater takes effect.
  auto applied = std::make_shared<bool>(false);
  auto apply = [pending, applied] {
    if (*applied) return;
    *applied = true;
    setWindowIcon();
    pending->deleteLater();
  };
  // Only the windows visible at this moment are watched. A window shown later is covered by the
  // timer alone.
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    auto* quick = qobject_cast<QQuickWindow*>(window);
    // frameSwapped comes from the render thread: handled on this one.
    if (quick && quick->isVisible())
      QObject::connect(quick, &QQuickWindow::frameSwapped, pending, apply, Qt::QueuedConnection);
  }
  // A window that never draws (hidden, or no window at all) still gets it.
  QTimer::singleShot(latestMs, pending, apply);
}

QSharedPointer<ImCreateClassManager> VStartup::setupEngine(QQmlEngine& engine) {
  QZXing::registerQMLTypes();
  QZXing::registerQMLImageProvider(engine);

  QQmlContext* context = engine.rootContext();
  // The class manager and its login manager are published before any QML is loaded, so the first
  // window can bind to them. The returned pointer keeps the manager alive until shutdown.
  QSharedPointer<ImCreateClassManager> classManager(new ImCreateClassManager(context));
  classManager->initPreClass();

  // The engine takes ownership of the image provider.
  engine.addImageProvider(QStringLiteral("mentionedName"), new VMentionedNameImageProvider);

  context->setContextProperty(QStringLiteral("vConfig"), VConfig::instance());
  context->setContextProperty(QStringLiteral("vTranslator"), VTranslator::instance());
  context->setContextProperty(QStringLiteral("vGlobal"), VGlobal::instance());
  context->setContextProperty(QStringLiteral("vClipboard"), VClipboard::instance());

  applyStoredLanguage();

  registerQmlTypes();
  return classManager;
}

void VStartup::applyStoredLanguage() {
  VTranslator::instance()->setCurrentLanguage(StoredLanguage());
}

void VStartup::showStoredLanguage() { VTranslator::instance()->showLanguage(StoredLanguage()); }

void VStartup::registerQmlTypes() {
  qmlRegisterType<VTranslator>("VTranslator", 1, 0, "VLanguage");
  qmlRegisterType<VGlobal>("VGlobal", 1, 0, "VConnectionState");
  qmlRegisterType<VGlobal>("VGlobal", 1, 0, "VSound");
  qmlRegisterType<VMenu>("VSystemTrayIcon", 1, 0, "VMenu");
  qmlRegisterType<VAction>("VSystemTrayIcon", 1, 0, "VAction");
  qmlRegisterType<VSeparator>("VSystemTrayIcon", 1, 0, "VSeparator");
  qmlRegisterType<VSystemTrayIcon>("VSystemTrayIcon", 1, 0, "VSystemTrayIcon");
  qmlRegisterType<VFileSaveDialog>("VFileSaveDialog", 1, 0, "VFileSaveDialog");
  qmlRegisterType<VScreenImage>("VScreenImage", 1, 0, "VScreenImage");
  // The kinds of a group change, by name; the group list itself is "groupManager".
  qmlRegisterUncreatableType<ImGroupManager>("ImGroupManager", 1, 0, "VGroupChange",
                                             QStringLiteral("only its change kinds are read"));
}

bool VStartup::loadFirstWindow(QQmlApplicationEngine& engine, const QUrl& url) {
  engine.load(url);
  // load gives back no result, so a window that failed to load shows up as an empty list of root
  // objects.
  return !engine.rootObjects().isEmpty();
}

int VStartup::exec(QQmlApplicationEngine& engine, const QUrl& url) {
  // When the first window does not load, -1 is returned without entering the event loop.
  if (!loadFirstWindow(engine, url)) return -1;
  setWindowIconAfterFirstFrame();
  return QApplication::exec();
}

void VStartup::bringToFront(QQmlApplicationEngine& engine) {
  // The method is called by name on each root, straight away. A root that lacks it only makes
  // invokeMethod fail for that root.
  for (QObject* root : engine.rootObjects())
    QMetaObject::invokeMethod(root, "bringToFront", Qt::DirectConnection);
}

void VStartup::shutdown(QSharedPointer<ImCreateClassManager>& classManager) {
  // The interface is released first. Then this reference to the class manager is dropped, which
  // deletes the manager only if no other holder remains.
  ImUiInterface::instance()->releaseInterface();
  classManager.reset();
}

void VStartup::finish() {
  // The registered clean-up runs first, and the configuration is flushed last.
  VExitCleanup::runAll();
  VConfig::flush();
}
