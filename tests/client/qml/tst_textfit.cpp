// The program's windows in each of its four languages: the login window, the main
// window's pages, the settings, the common dialogs, menus and alerts are switched
// to each language while they show, and every shown text is measured. A text that
// fits its place in English or simplified Chinese and is cut in traditional Chinese
// or Korean (elided, cut at its last line, or wider or taller than its box or the
// window) fails, named by its file, its English text and its language.
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <QtWebEngine>
#include <functional>

#include "app/ImCreateClassManager.h"
#include "app/VStartup.h"
#include "double/EngineDouble.h"
#include "shell/ImLoginManager.h"
#include "shell/ImUiInterface.h"
#include "shell/VConfig.h"
#include "shell/VGlobal.h"
#include "shell/VTranslator.h"
#include "support/ClientTestMain.h"

namespace {
const VTranslator::VLanguage kLanguages[] = {VTranslator::EN_US, VTranslator::ZH_CN,
                                             VTranslator::ZH_TW, VTranslator::KO_KR};
const char* const kLanguageNames[] = {"en_us", "zh_cn", "zh_tw", "ko_kr"};
// Slack for rounding of text metrics.
constexpr qreal kSlack = 1.0;

// How a shown text sits in its place: the ways it is cut, if any.
struct Look {
  QString file;
  QString text;
  QStringList cuts;  // "width", "height", "window"
  QString detail;
  // The label of a button: cut in no language.
  bool label = false;
};

// A QML type's name without the engine's numbering.
QString TypeName(const QObject* object) {
  const QString name = QString::fromLatin1(object->metaObject()->className());
  return name.left(name.indexOf(QLatin1String("_QML")));
}

// Where an item stands in its window, the same for an item made anew in the same
// place (a menu or popup made again when it opens).
QString PlaceOf(QQuickItem* item) {
  QStringList steps;
  for (QQuickItem* at = item; at->parentItem(); at = at->parentItem()) {
    steps.prepend(
        QStringLiteral("%1#%2").arg(TypeName(at)).arg(at->parentItem()->childItems().indexOf(at)));
  }
  return TypeName(item->window()) + QLatin1Char('/') + steps.join(QLatin1Char('/'));
}

// The QML file an item was written in: its own context, or its nearest ancestor's
// (items inside the controls' own styles have none of the program's).
QString FileOf(QQuickItem* item) {
  for (QQuickItem* at = item; at; at = at->parentItem()) {
    const QQmlContext* context = qmlContext(at);
    const QUrl url = context ? context->baseUrl() : QUrl();
    if (url.scheme() == QLatin1String("qrc") && url.path().startsWith(QLatin1String("/qml/")))
      return url.fileName();
  }
  return QStringLiteral("?");
}

qreal EffectiveOpacity(QQuickItem* item) {
  qreal opacity = 1;
  for (QQuickItem* at = item; at; at = at->parentItem()) opacity *= at->opacity();
  return opacity;
}

// How one shown text sits in its place; false when it is not shown.
bool Measure(QQuickItem* item, Look* look) {
  if (!item->isVisible() || EffectiveOpacity(item) < 0.01) return false;
  const QString text = item->property("text").toString();
  if (text.trimmed().isEmpty()) return false;
  const QRectF window(QPointF(0, 0), item->window()->size());
  const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  // Scrolled or moved out of the window entirely: not on screen.
  if (!window.intersects(box)) return false;
  const qreal contentWidth = item->property("contentWidth").toReal();
  const qreal contentHeight = item->property("contentHeight").toReal();
  // Elided on one line is cut in width, cut at its last line in height.
  const bool truncated = item->property("truncated").toBool();
  const bool wraps = item->property("wrapMode").toInt() != 0;
  look->file = FileOf(item);
  for (QQuickItem* at = item->parentItem(); at && !look->label; at = at->parentItem())
    look->label = at->inherits("QQuickAbstractButton") && at->property("text") == text;
  look->text = text;
  QStringList details;
  if ((truncated && !wraps) || contentWidth > item->width() + kSlack) {
    look->cuts << QStringLiteral("width");
    details << QStringLiteral("%1 of %2 wide%3")
                   .arg(contentWidth)
                   .arg(item->width())
                   .arg(truncated ? QStringLiteral(", elided") : QString());
  }
  if ((truncated && wraps) || contentHeight > item->height() + kSlack) {
    look->cuts << QStringLiteral("height");
    details << QStringLiteral("%1 of %2 high").arg(contentHeight).arg(item->height());
  }
  const QRectF drawn = item->mapRectToScene(item->boundingRect());
  if (!window.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(drawn)) {
    look->cuts << QStringLiteral("window");
    details << QStringLiteral("beyond the window");
  }
  look->detail = details.join(QStringLiteral(", "));
  return true;
}

void CollectTexts(QQuickItem* item, QList<QQuickItem*>* texts) {
  if (item->inherits("QQuickText")) texts->append(item);
  for (QQuickItem* child : item->childItems()) CollectTexts(child, texts);
}

// Every shown text of the program's shown windows, by its place.
QHash<QString, Look> ShownTexts() {
  QHash<QString, Look> looks;
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    auto* quick = qobject_cast<QQuickWindow*>(window);
    if (!quick || !quick->isVisible()) continue;
    QList<QQuickItem*> texts;
    CollectTexts(quick->contentItem(), &texts);
    for (QQuickItem* text : texts) {
      Look look;
      if (Measure(text, &look)) looks.insert(PlaceOf(text), look);
    }
  }
  return looks;
}

const char kMe[] = "me@tesmo.x";
const char kFriend[] = "ann@tesmo.x";
const char kGroup[] = "g1@group";

bool Exec(const QString& sql) { return ImUiInterface::instance()->dbExecSql(sql); }

// One stored message, the newest of its conversation.
bool Store(int msgtype, const QString& from, const QString& to, int totype, const QString& content,
           int secondsAgo, int atflag = 0) {
  const QString when =
      QDateTime::currentDateTime().addSecs(-secondsAgo).toString("yyyy-MM-dd hh:mm:ss");
  if (!Exec(QStringLiteral("insert into nq_message(msgtype,fromuser,fromgroup,touser,totype,"
                           "content,remark,sendflag,sendstate,seeflag,atflag,sendtime) values(%1,"
                           "'%2','%3','%4',%5,'%6','',%7,1,0,%8,'%9')")
                .arg(msgtype)
                .arg(from, totype == 1 ? to : QString(), to)
                .arg(totype)
                .arg(QString(content).replace('\'', QStringLiteral("''")))
                .arg(from == QLatin1String(kMe) ? 1 : 0)
                .arg(atflag)
                .arg(when)))
    return false;
  const QString peer = totype == 1 || from == QLatin1String(kMe) ? to : from;
  return Exec(QStringLiteral("insert or replace into nq_messagenew(account,msgid) "
                             "select '%1', max(id) from nq_message")
                  .arg(peer));
}

// The group's "getinfo" answer: the account owns it, with a manager, members and a
// child group.
QString GroupInfo() {
  return QStringLiteral(
      R"({"code":1,"result":{"groupid":"g1@group","groupname":"Traders","membercount":4,)"
      R"("owner":[{"account":"me@tesmo.x","name":"Me"}],)"
      R"("admin":[{"account":"ann@tesmo.x","name":"Ann Lee"}],)"
      R"("member":[{"account":"bob@tesmo.x","name":"Bob"},{"account":"cy@tesmo.x","name":"Cy"}],)"
      R"("info":"","child":[{"groupid":"c1@group","groupname":"Kid"}]}})");
}

// The scrolling list of a drawer: its tallest flickable.
QQuickItem* TallestFlickable(QQuickItem* root) {
  QQuickItem* tallest = nullptr;
  for (QQuickItem* item : root->findChildren<QQuickItem*>()) {
    if (item->inherits("QQuickFlickable") &&
        (!tallest ||
         item->property("contentHeight").toReal() > tallest->property("contentHeight").toReal()))
      tallest = item;
  }
  return tallest;
}

// The first object under root made from the QML file of that name.
QObject* FindByType(QObject* root, const char* type) {
  const QByteArray prefix = QByteArray(type) + "_QMLTYPE_";
  for (QObject* object : root->findChildren<QObject*>()) {
    if (QByteArray(object->metaObject()->className()).startsWith(prefix)) return object;
  }
  return nullptr;
}

// The first object under root that offers that method.
QObject* FindWithMethod(QObject* root, const char* signature) {
  for (QObject* object : root->findChildren<QObject*>()) {
    if (object->metaObject()->indexOfMethod(signature) >= 0) return object;
  }
  return nullptr;
}

// A menu with every entry it can offer.
void ShowEveryEntry(QObject* menu) {
  const QMetaObject* meta = menu->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    if (QByteArray(property.name()).endsWith("Visible") && property.type() == QVariant::Bool)
      property.write(menu, true);
  }
}

// Lets bindings, positioners and layouts of every window settle after a change.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    QTest::qWait(60);
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible())
        quick->update();
    }
  }
}
}  // namespace

class TestTextFit : public QObject {
  Q_OBJECT

  QScopedPointer<QQmlEngine> m_engine;
  QSharedPointer<ImCreateClassManager> m_classes;
  QScopedPointer<QObject> m_splash;
  QTemporaryDir m_folder;
  // Cuts already reported, by language and place: the main window behind each
  // dialog is not reported again with it.
  QSet<QString> m_reported;

  QQuickWindow* current() {
    return qobject_cast<QQuickWindow*>(m_splash->property("currentWindow").value<QObject*>());
  }

  QObject* call(QObject* target, const char* method, const QVariant& argument = QVariant()) {
    QVariant result;
    const bool called =
        argument.isValid()
            ? QMetaObject::invokeMethod(target, method, Q_RETURN_ARG(QVariant, result),
                                        Q_ARG(QVariant, argument))
            : QMetaObject::invokeMethod(target, method, Q_RETURN_ARG(QVariant, result));
    return called ? result.value<QObject*>() : nullptr;
  }

  // Shows a scene in each language in turn (show() runs again after each switch, as
  // texts set by handlers follow the language only when set anew): every text that
  // fits in English or simplified Chinese but not in a language of its own.
  QStringList cutsInEachLanguage(const QString& scene, const std::function<void()>& show) {
    QStringList cuts;
    QHash<QString, Look> looks[4];
    for (int i = 0; i < 4; ++i) {
      VTranslator::instance()->setCurrentLanguage(kLanguages[i]);
      show();
      Settle();
      looks[i] = ShownTexts();
      if (looks[i].isEmpty()) cuts << scene + QLatin1String(": no text shown");
    }
    for (int i = 0; i < 4; ++i) {
      const QString language = QLatin1String(kLanguageNames[i]);
      for (auto it = looks[i].cbegin(); it != looks[i].cend(); ++it) {
        if (m_reported.contains(language + it.key())) continue;
        QString cut;
        if (it->label && it->cuts.contains(QLatin1String("width"))) {
          cut = QStringLiteral("button \"%1\"").arg(it->text);
        } else if (i >= 2) {
          // Cut in a way English or simplified Chinese is not cut.
          for (int base = 0; base < 2; ++base) {
            const auto found = looks[base].constFind(it.key());
            if (found == looks[base].cend()) continue;
            for (const QString& way : it->cuts) {
              if (!found->cuts.contains(way))
                cut =
                    QStringLiteral("\"%1\" as \"%2\"").arg(looks[0].value(it.key()).text, it->text);
            }
          }
        }
        if (cut.isEmpty()) continue;
        cuts
            << QStringLiteral("%1 [%2] %3: %4: %5").arg(scene, language, it->file, cut, it->detail);
        m_reported.insert(language + it.key());
      }
    }
    return cuts;
  }

 private slots:
  void initTestCase() {
    QFont font;
    VStartup::setupApplication(font);
    m_engine.reset(new QQmlEngine);
    m_classes = VStartup::setupEngine(*m_engine);
    QQmlComponent component(m_engine.data(), QUrl(QStringLiteral("qrc:/qml/VSplashPage.qml")));
    m_splash.reset(component.create());
    QVERIFY2(m_splash, qPrintable(component.errorString()));
    QTRY_VERIFY(current() && current()->isVisible());
  }

  void cleanupTestCase() {
    VTranslator::instance()->setCurrentLanguage(VTranslator::ZH_CN);
    m_splash.reset();
    if (m_classes) ImUiInterface::instance()->releaseInterface();
    m_classes.reset();
    m_engine.reset();
  }

  void loginWindow() {
    QQuickWindow* login = current();
    QVERIFY(login);
    const QStringList cuts = cutsInEachLanguage(QStringLiteral("login"), [] {});
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
  }

  // A signed-in account with a friend, a group it owns and rows of several kinds, so
  // that the lists, the chat and the drawers show their texts.
  void signIn() {
    QVERIFY(m_folder.isValid());
    EngineDouble::Reset();
    EngineDouble::SetText("GetMyAccount", kMe);
    EngineDouble::SetText("GetMyName", "Me");
    VConfig::instance()->setValue(QStringLiteral("LastloginAccount"), QString::fromLatin1(kMe));
    VConfig::instance()->setValue(QStringLiteral("MY_ACCOUNT"), QString::fromLatin1(kMe));
    QVERIFY(ImLoginManager::instance()->prepareAccountFolders(QString::fromLatin1(kMe)));
    QCOMPARE(
        ImUiInterface::instance()->SetDatabase(m_folder.filePath("db.db").toUtf8().constData()), 2);
    QVERIFY(Exec(QStringLiteral("insert into nq_contact(userid,account,name,logo,isfriend) "
                                "values(2000,'%1','Ann Lee','',1)")
                     .arg(kFriend)));
    QVERIFY(Exec(QStringLiteral("insert into nq_group(groupid,groupname,usercount,groupstate) "
                                "values('%1','Traders',4,0)")
                     .arg(kGroup)));
    QVERIFY(Exec(QStringLiteral("insert into nq_groupuser(groupid,account,role) "
                                "values('%1','%2',1)")
                     .arg(kGroup, kMe)));
    QVERIFY(Store(0, kFriend, kMe, 0, QStringLiteral("Hello"), 90000));
    QVERIFY(Store(7, kFriend, kGroup, 1, QString(), 600));
    QVERIFY(Store(6, kFriend, kGroup, 1,
                  QStringLiteral(R"({"notify":"banuser","nick":"Ann","members":"Bob","count":1})"),
                  500));
    QVERIFY(Store(9, kFriend, kGroup, 1, QStringLiteral("1"), 400));
    QVERIFY(Store(0, kMe, kGroup, 1, QStringLiteral("Good morning"), 300));
    // A conversation whose row marks a mention of the account.
    QVERIFY(
        Exec(QStringLiteral("insert into nq_group(groupid,groupname,usercount,groupstate) "
                            "values('g2@group','Weekend',3,0)")));
    QVERIFY(Store(0, kFriend, QStringLiteral("g2@group"), 1, QStringLiteral("@Me hi"), 200, 1));
    EngineDouble::SetReply(_REQUEST_HTTP_GROUPCOMMAND, 0, GroupInfo().toStdString());
  }

  void mainWindowPages() {
    m_classes->createPostClass();
    emit VGlobal::instance()->showIndexPage();
    QTRY_VERIFY(current() && current()->property("kickOutDialog").isValid());
    QQuickWindow* main = current();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QStringList cuts;
    for (int tab : {0, 1, 3}) {
      cuts << cutsInEachLanguage(QStringLiteral("tab %1").arg(tab),
                                 [main, tab] { main->setProperty("currentTab", tab); });
    }
    main->setProperty("currentTab", 0);
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
  }

  void addMenus() {
    QQuickWindow* main = current();
    QStringList cuts;
    int opened = 0;
    // The chat list's and the contact list's.
    for (int tab : {0, 1}) {
      main->setProperty("currentTab", tab);
      Settle();
      for (QQuickItem* button : main->findChildren<QQuickItem*>(QStringLiteral("addButton"))) {
        if (!button->isVisible()) continue;
        ++opened;
        cuts << cutsInEachLanguage(QStringLiteral("add menu %1").arg(tab),
                                   [button] { QMetaObject::invokeMethod(button, "openMenu"); });
        QTest::keyClick(main, Qt::Key_Escape);
      }
    }
    main->setProperty("currentTab", 0);
    QCOMPARE(opened, 2);
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
  }

  void settingsPopup() {
    QQuickWindow* main = current();
    const QStringList cuts = cutsInEachLanguage(QStringLiteral("settings"), [main] {
      if (!main->property("__popup").value<QObject*>()) {
        QMetaObject::invokeMethod(
            main, "openSettingsPopup",
            Q_ARG(QVariant, QVariant(QPointF(main->x() + 80, main->y() + 130))));
      }
    });
    if (auto* popup = main->property("__popup").value<QObject*>())
      QMetaObject::invokeMethod(popup, "close");
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
  }

  void dialogs_data() {
    QTest::addColumn<QString>("file");
    for (const char* file :
         {"VSystemSettingsPopupWindow.qml", "VCheckUpdatePopupWindow.qml",
          "VCodeEnterGroupPopupWindow.qml", "VDownloadTesmoChatAppPopupWindow.qml",
          "VForwardPopupWindow.qml", "VGroupManagersManagerPopupWindow.qml",
          "VGroupMembersManagerPopupWindow.qml", "VSearchAddFriendPopupWindow.qml",
          "VSyncToContactsConfirmPopupWindow.qml", "VSyncToContactsPopupWindow.qml",
          "VTransferGroupPopupWindow.qml"})
      QTest::newRow(file) << QString::fromLatin1(file);
  }

  void dialogs() {
    QFETCH(QString, file);
    QQuickWindow* main = current();
    QObject* dialog = nullptr;
    const QStringList cuts = cutsInEachLanguage(file, [&] {
      if (!dialog) dialog = call(main, "showDialog", file);
    });
    QVERIFY(dialog);
    QMetaObject::invokeMethod(dialog, "close");
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
  }

  void userInfoEditor() {
    QQuickWindow* main = current();
    QObject* editor = nullptr;
    const QStringList cuts = cutsInEachLanguage(QStringLiteral("profile editor"), [&] {
      if (!editor) editor = call(main, "openUserInfoEditor");
    });
    QVERIFY(editor);
    QMetaObject::invokeMethod(editor, "close");
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
  }

  void alerts_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"messageInputTooLong", "userInfoUpdateSuccessed", "openGroupSettingsDrawerFaild",
          "functionIsDeveloping", "requestLeaveGroup", "requestDisbandGroup", "leaveGroupFaild",
          "leaveGroupSuccessed", "disbandGroupFaild", "disbandGroupSuccessed",
          "disbandGroupNotifyMember", "notGroupMember", "noSyncToContactsPermission",
          "selectUpToMaxContactsAndGroups", "selectUpToMaxManagersCount",
          "noMemberForTransferGroup", "releaseChildGroupFaild", "banSingleChat", "fileIsNotExists"})
      QTest::newRow(name) << QString::fromLatin1(name);
  }

  void alerts() {
    QFETCH(QString, name);
    QObject* alert = current()->property("alertMessage").value<QObject*>();
    QVERIFY(alert);
    const QStringList cuts = cutsInEachLanguage(QStringLiteral("alert ") + name, [&] {
      QVariant shown;
      QMetaObject::invokeMethod(alert, "showAlert", Q_RETURN_ARG(QVariant, shown),
                                Q_ARG(QVariant, name), Q_ARG(QVariant, QStringLiteral("9")));
    });
    QMetaObject::invokeMethod(alert, "close");
    QTRY_VERIFY(!alert->property("visible").toBool());
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
  }

  // A chat opened from the list, then its drawer.
  void chatsAndDrawers_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("group");
    QTest::addColumn<QString>("drawer");
    QTest::newRow("group") << QString::fromLatin1(kGroup) << true
                           << QStringLiteral("groupSettingsDrawer");
    QTest::newRow("friend") << QString::fromLatin1(kFriend) << false
                            << QStringLiteral("singleChatDrawer");
  }

  void chatsAndDrawers() {
    QFETCH(QString, account);
    QFETCH(bool, group);
    QFETCH(QString, drawer);
    QQuickWindow* main = current();
    QObject* page = main->property("chatsPage").value<QObject*>();
    QVERIFY(page);
    QMetaObject::invokeMethod(main, "openChat", Q_ARG(QVariant, account), Q_ARG(QVariant, group));
    QTRY_COMPARE(page->property("currentAccount").toString(), account);
    QStringList cuts = cutsInEachLanguage(QStringLiteral("chat ") + account, [] {});
    QObject* column = FindWithMethod(page, "toggleDrawer()");
    QVERIFY(column);
    QMetaObject::invokeMethod(column, "toggleDrawer");
    QObject* shown = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((shown = page->property(drawer.toLatin1()).value<QObject*>()) &&
                                 [shown] {
                                   QVariant showing;
                                   QMetaObject::invokeMethod(shown, "isShowing",
                                                             Q_RETURN_ARG(QVariant, showing));
                                   return showing.toBool();
                                 }(),
                             10000);
    // Page by page through a drawer that scrolls, its end included.
    QQuickItem* list = TallestFlickable(qobject_cast<QQuickItem*>(shown));
    QList<qreal> places = {0};
    if (list) {
      const qreal end = list->property("contentHeight").toReal() - list->height();
      for (qreal y = list->height() * 0.8; y < end; y += list->height() * 0.8) places << y;
      if (end > 0) places << end;
    }
    for (qreal y : places) {
      cuts << cutsInEachLanguage(QStringLiteral("%1 at %2").arg(drawer).arg(y), [list, y] {
        if (list) list->setProperty("contentY", y);
      });
    }
    QMetaObject::invokeMethod(column, "toggleDrawer");
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
  }

  // The menus and popups of the open group chat, each with every entry it offers.
  void chatMenus_data() {
    QTest::addColumn<QString>("menu");
    for (const char* menu :
         {"VChatItemMenu", "VSessionListMenu", "VScreenshotMenu", "VInputAreaMenu",
          "VTranslationSwitchPopupWindow", "VEmojiPopupWindow", "VAtSomebodyPopupWindow"})
      QTest::newRow(menu) << QString::fromLatin1(menu);
  }

  void chatMenus() {
    QFETCH(QString, menu);
    QQuickWindow* main = current();
    QObject* page = main->property("chatsPage").value<QObject*>();
    QMetaObject::invokeMethod(main, "openChat", Q_ARG(QVariant, QString::fromLatin1(kGroup)),
                              Q_ARG(QVariant, true));
    QTRY_COMPARE(page->property("currentAccount").toString(), QString::fromLatin1(kGroup));
    QObject* column =
        FindWithMethod(page, "showTranslationSwitchMenu(QVariant,QVariant,QVariant,QVariant)");
    QObject* input = FindWithMethod(page, "openEmojiPopup(QVariant)");
    QObject* field = FindWithMethod(page, "_openMenu(QVariant,QVariant)");
    QVERIFY(column && input && field);
    // Near the corner, so that every popup has room in the window.
    const QVariant at(10);
    // Makes the popup if need be; null when it is not made.
    const auto open = [&]() -> QObject* {
      if (menu == QLatin1String("VInputAreaMenu")) {
        QMetaObject::invokeMethod(field, "_openMenu", Q_ARG(QVariant, at), Q_ARG(QVariant, at));
        QObject* made = field->property("_menu").value<QObject*>();
        if (made) {
          ShowEveryEntry(made);
          QMetaObject::invokeMethod(made, "fitWidth");
        }
        return made;
      }
      if (menu == QLatin1String("VTranslationSwitchPopupWindow")) {
        QMetaObject::invokeMethod(column, "showTranslationSwitchMenu", Q_ARG(QVariant, at),
                                  Q_ARG(QVariant, at), Q_ARG(QVariant, QString()),
                                  Q_ARG(QVariant, 1));
        return page->property("translationSwitchPopup").value<QObject*>();
      }
      if (menu == QLatin1String("VEmojiPopupWindow")) {
        QVariant made;
        QMetaObject::invokeMethod(input, "openEmojiPopup", Q_RETURN_ARG(QVariant, made),
                                  Q_ARG(QVariant, QVariant::fromValue(input)));
        return made.value<QObject*>();
      }
      if (menu == QLatin1String("VAtSomebodyPopupWindow")) {
        QMetaObject::invokeMethod(input, "showAtSomebody");
        return page->property("atSomebodyPopup").value<QObject*>();
      }
      QObject* found = FindByType(main, menu.toLatin1().constData());
      if (found) {
        found->setProperty("x", at);
        found->setProperty("y", at);
        QMetaObject::invokeMethod(found, "open");
        // Every entry, the width fitted to them as on opening.
        ShowEveryEntry(found);
        QMetaObject::invokeMethod(found, "fitWidth");
      }
      return found;
    };
    // Opened anew in each language, as a menu fits its width when it opens.
    QObject* shown = nullptr;
    const QStringList cuts = cutsInEachLanguage(menu, [&] {
      if (shown) QMetaObject::invokeMethod(shown, "close");
      QTest::qWait(50);
      shown = open();
    });
    QVERIFY2(shown, qPrintable(menu));
    QMetaObject::invokeMethod(shown, "close");
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
  }

  // Last: closing it would sign out.
  void kickOutDialog() {
    QQuickWindow* main = current();
    QObject* dialog = main->property("kickOutDialog").value<QObject*>();
    QVERIFY(dialog);
    const QStringList cuts = cutsInEachLanguage(QStringLiteral("kick-out"), [dialog] {
      if (!dialog->property("visible").toBool()) QMetaObject::invokeMethod(dialog, "show");
    });
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
  }
};

int main(int argc, char** argv) {
  VStartup::setProcessAttributes();
  QtWebEngine::initialize();
  return ClientTest::Run<TestTextFit>(argc, argv);
}

#include "tst_textfit.moc"
