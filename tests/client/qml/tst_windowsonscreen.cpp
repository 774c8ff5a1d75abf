// The login and main windows on a real (virtual) X server without a window
// manager: they show, the login code on screen decodes to exactly the text the
// login manager made, and the main window opens at its size, centred. The
// screenshots stay in the build folder for review.
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/ReadBarcode.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <QtWebEngine>
#include <cstdlib>
#include <cstring>

#include "app/ImCreateClassManager.h"
#include "app/VStartup.h"
#include "contacts/ImContactsManager.h"
#include "contacts/ImSearchUserManager.h"
#include "shell/ImLoginManager.h"
#include "shell/ImUiInterface.h"
#include "shell/VGlobal.h"
#include "support/ClientTestMain.h"

namespace {
const QString kPrefix = QStringLiteral("image://QZXing/encode/");
const QString kOptions = QStringLiteral("?corretionLevel=H&format=qrcode");

QImage Grab(QQuickWindow* window) {
  return window->screen()->grabWindow(window->winId()).toImage();
}

// Counts the log lines of the web host look-up while it lives: it must run only
// when the web tab is first shown.
class WebHostLookups {
 public:
  WebHostLookups() : m_debugWasOn(QLoggingCategory::defaultCategory()->isDebugEnabled()) {
    s_count = 0;
    // The tests keep debug lines off; the look-up speaks only at that level.
    QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, true);
    s_previous = qInstallMessageHandler(&WebHostLookups::handle);
  }
  ~WebHostLookups() {
    qInstallMessageHandler(s_previous);
    QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, m_debugWasOn);
  }
  int count() const { return s_count; }

 private:
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // The look-up's first line names the function alone.
    if (text == QLatin1String("void ImLoginManager::lookUpCurrentProUrl()")) ++s_count;
    if (s_previous && type != QtDebugMsg) s_previous(type, context, text);
  }
  const bool m_debugWasOn;
  static inline QtMessageHandler s_previous = nullptr;
  static inline int s_count = 0;
};

// A client of the X server of its own, doing what a window manager does.
class WindowSystem {
 public:
  WindowSystem() : m_connection(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(m_connection)) return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // Requests of windows about their state go to the root window.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
  }
  ~WindowSystem() { xcb_disconnect(m_connection); }

  bool valid() const { return !xcb_connection_has_error(m_connection) && m_root != 0; }

  xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return found;
  }

  // What the close button of a window frame sends.
  void deleteWindow(WId window) {
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
  }

  // Whether a window asked to be marked as wanting attention since forgetRequests().
  bool askedForAttention(WId window) {
    readRequests();
    return m_askedForAttention.contains(xcb_window_t(window));
  }

  void forgetRequests() {
    readRequests();
    m_askedForAttention.clear();
  }

 private:
  // The state changes windows asked the root window for so far.
  void readRequests() {
    // The program's own requests wait in its connection until a round trip.
    QGuiApplication::sync();
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const xcb_atom_t attention = atom("_NET_WM_STATE_DEMANDS_ATTENTION");
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
      if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (message->type == state && message->data.data32[0] == 1 &&
            (message->data.data32[1] == attention || message->data.data32[2] == attention))
          m_askedForAttention.insert(message->window);
      }
      free(event);
    }
  }

  xcb_connection_t* m_connection;
  xcb_window_t m_root = 0;
  QSet<xcb_window_t> m_askedForAttention;
};

QString Text(const QRect& r) {
  return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The whole screen, as a person would see it.
QImage screenShot(QQuickWindow* window) { return window->screen()->grabWindow(0).toImage(); }

void Keep(const QImage& image, const QString& name) {
  const QString folder = QStringLiteral(TESMO_ARTEFACT_DIR);
  QDir().mkpath(folder);
  image.save(folder + QLatin1Char('/') + name);
}
}  // namespace

class TestWindowsOnScreen : public QObject {
  Q_OBJECT

  QScopedPointer<QQmlEngine> m_engine;
  QSharedPointer<ImCreateClassManager> m_classes;
  QScopedPointer<QObject> m_splash;

  QQuickWindow* current() {
    return qobject_cast<QQuickWindow*>(m_splash->property("currentWindow").value<QObject*>());
  }

 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsEmpty("TESMO_SCREEN_TEST")) QSKIP("needs a virtual X server");
    QFont font;
    VStartup::setupApplication(font);
    m_engine.reset(new QQmlEngine);
    m_classes = VStartup::setupEngine(*m_engine);
    QQmlComponent component(m_engine.data(), QUrl(QStringLiteral("qrc:/qml/VSplashPage.qml")));
    m_splash.reset(component.create());
    QVERIFY2(m_splash, qPrintable(component.errorString()));
  }

  void cleanupTestCase() {
    m_splash.reset();
    if (m_classes) ImUiInterface::instance()->releaseInterface();
    m_classes.reset();
    m_engine.reset();
  }

  void loginCodeDecodesToTheManagersText() {
    QQuickWindow* login = current();
    QVERIFY(login);
    QVERIFY(QTest::qWaitForWindowExposed(login));
    auto* code = login->findChild<QQuickItem*>(QStringLiteral("qrImage"));
    QVERIFY(code);
    const QString source = code->property("source").toUrl().toString();
    // The URL keeps its host in lower case.
    QVERIFY(source.startsWith(kPrefix, Qt::CaseInsensitive));
    QVERIFY(source.endsWith(kOptions));
    const QString text =
        source.mid(kPrefix.size(), source.size() - kPrefix.size() - kOptions.size());
    QVERIFY2(text.contains(QLatin1String("auid=")) && text.size() > 60, qPrintable(text));
    QCOMPARE(code->width(), 170.0);

    QImage shot;
    ZXing::Result result;
    // Give the image provider and the first frames time to arrive.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          shot = Grab(login);
          const QRectF area = code->mapRectToScene(QRectF(0, 0, code->width(), code->height()));
          Keep(shot, QStringLiteral("login-window.png"));
          const QImage gray = shot.copy(area.toAlignedRect().adjusted(-12, -12, 12, 12))
                                  .convertToFormat(QImage::Format_Grayscale8);
          ZXing::DecodeHints hints;
          hints.setFormats(ZXing::BarcodeFormat::QRCode);
          hints.setTryHarder(true);
          result = ZXing::ReadBarcode({gray.constBits(), gray.width(), gray.height(),
                                       ZXing::ImageFormat::Lum, gray.bytesPerLine()},
                                      hints);
          return result.isValid();
        }(),
        10000);
    Keep(shot, QStringLiteral("login-window.png"));
    QCOMPARE(QString::fromStdString(result.text()), text);
    QCOMPARE(QString::fromStdString(result.ecLevel()), QStringLiteral("H"));
  }

  void mainWindowOpensCentredAtItsSize() {
    WebHostLookups lookups;
    QPointer<QQuickWindow> login = current();
    m_classes->createPostClass();
    emit VGlobal::instance()->showIndexPage();
    QQuickWindow* main = current();
    QVERIFY(main && main != login);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QTRY_VERIFY_WITH_TIMEOUT(login.isNull(), 10000);
    const QSize screen = main->screen()->size();
    const int side = qMin(screen.width(), screen.height());
    QCOMPARE(main->width(), qMax(915, int(0.915 * side)));
    QCOMPARE(main->height(), qMax(600, int(0.6 * side)));
    QCOMPARE(main->x(), (screen.width() - main->width()) / 2);
    QCOMPARE(main->y(), (screen.height() - main->height()) / 2);
    QTest::qWait(500);
    Keep(Grab(main), QStringLiteral("main-window.png"));
    QCOMPARE(lookups.count(), 0);
  }

  void webHostIsLookedUpOnceWhenTheWebTabIsFirstShown() {
    QQuickWindow* main = current();
    QVERIFY(main);
    WebHostLookups lookups;
    for (int tab : {2, 0, 2, 0}) {
      QVERIFY(main->setProperty("currentTab", tab));
      QCoreApplication::processEvents();
    }
    QCOMPARE(lookups.count(), 1);
  }

  // Without a compositor a transparent margin would show black: the popup's edge
  // and corners are drawn in the page's own colours.
  void settingsPopupShowsNoBlackFrame() {
    QQuickWindow* main = current();
    QVERIFY(main);
    QVERIFY(QMetaObject::invokeMethod(
        main, "openSettingsPopup",
        Q_ARG(QVariant, QVariant(QPointF(main->x() + 80, main->y() + 130)))));
    auto* popup = qobject_cast<QQuickWindow*>(main->property("__popup").value<QObject*>());
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QTest::qWait(500);
    const QImage screen = screenShot(main);
    Keep(screen, QStringLiteral("settings-popup.png"));
    // As the screen shows it: an X server without a compositor ignores alpha.
    const QImage shot = screen.copy(QRect(popup->mapToGlobal(QPoint(0, 0)), popup->size()));
    QCOMPARE(shot.size(), popup->size());
    const auto isBlack = [&shot](int x, int y) { return (shot.pixel(x, y) & 0xFFFFFF) == 0; };
    int black = 0;
    for (int x = 0; x < shot.width(); ++x)
      for (int y : {0, 1, 2, shot.height() - 3, shot.height() - 2, shot.height() - 1})
        black += isBlack(x, y);
    for (int y = 0; y < shot.height(); ++y)
      for (int x : {0, 1, 2, shot.width() - 3, shot.width() - 2, shot.width() - 1})
        black += isBlack(x, y);
    QCOMPARE(black, 0);
    QMetaObject::invokeMethod(popup, "close");
  }

  // A new message for a chat not on screen, while another window is active: the
  // main window asks the window system to mark it (the taskbar's alert).
  void newMessageAsksForAttention() {
    QQuickWindow* main = current();
    QVERIFY(main);
    WindowSystem x;
    QVERIFY(x.valid());
    QQuickWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    QTRY_VERIFY_WITH_TIMEOUT(other.isActive() && !main->isActive(), 10000);
    x.forgetRequests();
    emit VGlobal::instance()->messagesReceivedAlert();
    QTRY_VERIFY_WITH_TIMEOUT(x.askedForAttention(main->winId()), 10000);
    other.close();
    main->requestActivate();
    QTRY_VERIFY_WITH_TIMEOUT(main->isActive(), 10000);
  }

  // The add-friend dialog opens over the middle of the main window and grows when
  // a search finds someone: all of it stays over the main window, at its size and
  // at its minimum size, wherever that window stands. Opened again, it is short
  // again.
  void addFriendDialogWithAResultStaysInsideTheMainWindow() {
    QQuickWindow* main = current();
    QVERIFY(main);
    const QRect before = main->geometry();
    const QPoint corner = main->screen()->geometry().topLeft();
    const struct {
      QSize size;
      QPoint at;
      const char* shot;
    } cases[] = {{before.size(), before.topLeft(), "add-friend-result.png"},
                 {main->minimumSize(), corner, "add-friend-result-minimum.png"}};
    for (const auto& c : cases) {
      main->setGeometry(QRect(c.at, c.size));
      QTRY_COMPARE(main->geometry(), QRect(c.at, c.size));
      emit VGlobal::instance()->showSearchAddFriendPopupWindow();
      QVariant made;
      QVERIFY(QMetaObject::invokeMethod(
          main, "dialogSlot", Q_RETURN_ARG(QVariant, made),
          Q_ARG(QVariant, QStringLiteral("VSearchAddFriendPopupWindow.qml"))));
      auto* dialog = qobject_cast<QQuickWindow*>(made.value<QObject*>());
      QVERIFY(dialog);
      QVERIFY(QTest::qWaitForWindowExposed(dialog));
      // Without a result the dialog is short, with one tall.
      QTRY_COMPARE(dialog->height(), 153);
      ImSearchUserManager::accountInstance()->wipeData();
      ImSearchUserManager::accountInstance()->addData(
          QJsonArray{QJsonObject{{"account", "p@x"}, {"name", "Pat Found"}, {"userid", 55}}});
      emit ImContactsManager::instance()->searchAccountResult(1);
      QTRY_COMPARE(dialog->height(), 410);
      const QRect mainRect(main->mapToGlobal(QPoint(0, 0)), main->size());
      // Where the X server really has it.
      const auto onScreen = [dialog] {
        return QRect(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
      };
      QTRY_VERIFY2_WITH_TIMEOUT(mainRect.contains(onScreen()),
                                qPrintable(Text(onScreen()) + " over " + Text(mainRect)), 5000);
      QTest::qWait(300);
      Keep(screenShot(main), QString::fromLatin1(c.shot));
      QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
      QTRY_VERIFY(!dialog->isVisible());
      QTRY_COMPARE(dialog->property("currentResult").toInt(), 0);
    }
    main->setGeometry(before);
    QTRY_COMPARE(main->geometry(), before);
  }

  // The contact card opens at the pointer resting on a friend's row. For the last
  // row of a long list at the bottom of the screen all of the card stays on the
  // screen, and over the main window where it fits there: with the main window at
  // its size or at its minimum size against the screen's bottom, and reaching below
  // the screen's edge.
  void contactCardOfTheLastRowStaysOnScreen() {
    QQuickWindow* main = current();
    QVERIFY(main);
    QTemporaryDir folder;
    ImUiInterface* engine = ImUiInterface::instance();
    QVERIFY(engine->SetDatabase(folder.filePath(QStringLiteral("cards.db")).toUtf8().constData()) >
            0);
    QVERIFY(engine->dbExecSql(QStringLiteral("BEGIN")));
    for (int i = 0; i < 40; ++i)
      QVERIFY(engine->dbExecSql(
          QStringLiteral("INSERT INTO nq_contact (userid, account, name, logo, summary, isfriend, "
                         "champflag) VALUES (%1, 'f%1@x', 'Friend %1', '', 'About %1', 1, 0)")
              .arg(100 + i)));
    QVERIFY(engine->dbExecSql(QStringLiteral("COMMIT")));
    ImContactsManager::instance()->initData();
    QTRY_VERIFY(ImContactsManager::instance()->rowCount() >= 40);
    QVERIFY(main->setProperty("currentTab", 1));
    auto* list = main->findChild<QQuickItem*>(QStringLiteral("friendList"));
    QVERIFY(list);

    const QRect before = main->geometry();
    const QRect screen = main->screen()->geometry();
    const QSize smallest = main->minimumSize();
    const struct {
      QRect place;
      const char* shot;
    } cases[] = {
        {QRect(QPoint(before.x(), screen.bottom() + 1 - before.height()), before.size()),
         "contact-card-last-row.png"},
        {QRect(
             QPoint(screen.right() + 1 - smallest.width(), screen.bottom() + 1 - smallest.height()),
             smallest),
         "contact-card-last-row-minimum.png"},
        {QRect(QPoint(before.x(), screen.bottom() + 1 - before.height() + 150), before.size()),
         "contact-card-last-row-below-the-screen.png"}};
    for (const auto& c : cases) {
      main->setGeometry(c.place);
      QTRY_COMPARE(main->geometry(), c.place);
      QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtEnd"));
      QCoreApplication::processEvents();
      // The lowest row the list shows.
      QQuickItem* last = nullptr;
      const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
      const auto rows = list->property("contentItem").value<QQuickItem*>()->childItems();
      for (QQuickItem* row : rows) {
        const QRectF at = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        if (row->isVisible() && row->height() > 0 && shown.contains(at.center()) &&
            (!last || at.top() > last->mapToScene(QPointF(0, 0)).y()))
          last = row;
      }
      QVERIFY(last);
      const QPoint pointer = last->mapToScene(QPointF(120, last->height() / 2)).toPoint();
      QTest::mouseMove(main, pointer - QPoint(0, 5));
      QTest::mouseMove(main, pointer);
      QQuickWindow* card = nullptr;
      QTRY_VERIFY_WITH_TIMEOUT(
          [&] {
            for (QWindow* window : QGuiApplication::topLevelWindows())
              if (window->isVisible() && !window->property("currentAccount").toString().isEmpty())
                card = qobject_cast<QQuickWindow*>(window);
            return card != nullptr;
          }(),
          5000);
      const QRect cardRect(card->mapToGlobal(QPoint(0, 0)), card->size());
      const QRect onScreen = QRect(main->mapToGlobal(QPoint(0, 0)), main->size()) & screen;
      QTest::qWait(300);
      Keep(screenShot(main), QString::fromLatin1(c.shot));
      QVERIFY2(screen.contains(cardRect), qPrintable(Text(cardRect) + " on " + Text(screen)));
      QVERIFY2(onScreen.contains(cardRect), qPrintable(Text(cardRect) + " over " + Text(onScreen)));
      QObject* page = list;
      while (page && page->metaObject()->indexOfMethod("closeCard()") < 0) page = page->parent();
      QVERIFY(page);
      QVERIFY(QMetaObject::invokeMethod(page, "closeCard"));
      QTRY_VERIFY(!card->isVisible());
      QTest::mouseMove(main, QPoint(5, 5));
    }
    QVERIFY(main->setProperty("currentTab", 0));
    main->setGeometry(before);
    QTRY_COMPARE(main->geometry(), before);
  }

  // The title of a group's settings: a name carrying a right-to-left override, then
  // the member count. On the screen the name's override ends with the name: the
  // title shows what the same characters show in their shown order without any
  // mark, the count "(4)" after the name.
  void aNameKeepsItsDirectionToItself() {
    QQuickWindow window;
    window.setColor(Qt::white);
    window.resize(420, 120);
    QQmlComponent header(m_engine.data(),
                         QUrl(QStringLiteral("qrc:/qml/contacts/VGroupSettingsHeader.qml")));
    QQmlComponent reference(m_engine.data());
    reference.setData(
        "import QtQuick 2.12\n"
        "Text { x: 75; y: 80; font.pixelSize: 16; color: \"#333333\";"
        " textFormat: Text.PlainText; text: \"ba(4)\" }",
        QUrl());
    QScopedPointer<QQuickItem> title(
        qobject_cast<QQuickItem*>(header.beginCreate(m_engine->rootContext())));
    QVERIFY2(title, qPrintable(header.errorString()));
    title->setProperty("name", QString(QChar(0x202E)) + QStringLiteral("ab"));
    title->setProperty("count", 4);
    title->setProperty("width", 400);
    title->setParentItem(window.contentItem());
    header.completeCreate();
    QScopedPointer<QQuickItem> expected(qobject_cast<QQuickItem*>(reference.create()));
    QVERIFY2(expected, qPrintable(reference.errorString()));
    expected->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* shown = title->findChild<QQuickItem*>(QStringLiteral("groupTitle"));
    QVERIFY(shown);
    QTRY_VERIFY(shown->property("contentWidth").toReal() > 0);
    const int width = qCeil(expected->property("contentWidth").toReal());
    const int height = qCeil(expected->property("contentHeight").toReal());
    QCOMPARE(qCeil(shown->property("contentWidth").toReal()), width);
    const QPoint at = shown->mapToScene(QPointF(0, (shown->height() - height) / 2)).toPoint();
    const QPoint from = expected->mapToScene(QPointF(0, 0)).toPoint();
    // Grabbed until both texts are drawn (a loaded display may show a frame late);
    // a title whose override reached "(4)" never matches.
    QImage shot;
    const auto same = [&] {
      shot = window.screen()->grabWindow(window.winId()).toImage();
      return shot.copy(QRect(at, QSize(width, height))) ==
             shot.copy(QRect(from, QSize(width, height)));
    };
    QTRY_VERIFY_WITH_TIMEOUT(same(), 10000);
    Keep(shot, QStringLiteral("title-with-an-override.png"));
  }

  // Nobody places dialogs on an X server without a window manager: the kick-out
  // dialog shows over the middle of the main window, not at the screen's corner.
  void kickOutDialogStandsOverTheMainWindow() {
    QQuickWindow* main = current();
    QVERIFY(main);
    auto* dialog = qobject_cast<QQuickWindow*>(main->property("kickOutDialog").value<QObject*>());
    QVERIFY(dialog);
    ImLoginManager* login =
        qobject_cast<ImLoginManager*>(m_engine->rootContext()
                                          ->contextProperty(QStringLiteral("imLoginManager"))
                                          .value<QObject*>());
    QVERIFY(login);
    emit login->recvKickOut(QStringLiteral("elsewhere"));
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTest::qWait(500);
    Keep(screenShot(main), QStringLiteral("kick-out-dialog.png"));
    // Where the X server really put it.
    const QPoint onScreen = dialog->mapToGlobal(QPoint(0, 0));
    const QRect mainRect(main->mapToGlobal(QPoint(0, 0)), main->size());
    QVERIFY2(mainRect.contains(QRect(onScreen, dialog->size())),
             qPrintable(QStringLiteral("dialog at %1,%2").arg(onScreen.x()).arg(onScreen.y())));
    QVERIFY(qAbs(onScreen.x() + dialog->width() / 2 - mainRect.center().x()) <= 1);
    QVERIFY(qAbs(onScreen.y() + dialog->height() / 2 - mainRect.center().y()) <= 1);
    // It has the keyboard, and Return closes it, which leads back to the login window.
    QTRY_VERIFY(dialog->isActive());
    QVERIFY(dialog->activeFocusItem());
    QCOMPARE(dialog->activeFocusItem()->objectName(), QStringLiteral("kickOutOk"));
    QPointer<QQuickWindow> held = main;
    // A press alone: the dialog is gone before a release could reach it.
    QTest::keyPress(dialog, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(held.isNull(), 10000);
    QVERIFY(current() && current()->property("qrcodeLoginOnly").isValid());
  }

  // The login window after the kick-out, closed through the window system as a
  // window manager's close button does: the program quits, as by its own button.
  void loginWindowClosedByTheWindowSystemQuits() {
    QQuickWindow* login = current();
    QVERIFY(login && login->property("qrcodeLoginOnly").isValid());
    QVERIFY(QTest::qWaitForWindowExposed(login));
    WindowSystem x;
    QVERIFY(x.valid());
    QSignalSpy quit(m_engine.data(), &QQmlEngine::quit);
    x.deleteWindow(login->winId());
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 10000);
  }
};

int main(int argc, char** argv) {
  QtWebEngine::initialize();
  return ClientTest::Run<TestWindowsOnScreen>(argc, argv);
}
#include "tst_windowsonscreen.moc"
