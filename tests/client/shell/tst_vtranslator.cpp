// Languages: loading the embedded translations, refusing values outside the four,
// a file that cannot be loaded, and the hint tables.
#include <QSettings>
#include <QtTest>

#include "shell/VConfig.h"
#include "shell/VTranslator.h"
#include "support/ClientTestMain.h"

// The embedded translations' registration, generated with the resources.
int qInitResources_i18n();
// The test calls the cleanup to unregister the embedded translations and the init to register them
// again.
int qCleanupResources_i18n();

namespace {
// Both look up source texts in the VLoginPage context; with no matching translation installed, Qt
// returns the source text itself.
QString LoginButton() { return QCoreApplication::translate("VLoginPage", "登  录"); }
QString PhoneLabel() { return QCoreApplication::translate("VLoginPage", "Mobile number"); }

// The default of -100 tells a missing setting apart from every language value.
int StoredLanguage() {
  return VConfig::instance()->value(QStringLiteral("CurrentLanguage"), -100).toInt();
}
}  // namespace

class TestVTranslator : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { VConfig::instance()->setValue("LastloginAccount", "translator"); }

  // The last two rows switch back from another language; the Chinese source of the login button
  // only comes back if the English translation was removed, not kept beside the new one.
  void everyLanguageLoadsItsFile_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("loginButton");
    QTest::addColumn<QString>("phoneLabel");
    QTest::newRow("english") << 0 << "Login"
                             << "Phone number";
    QTest::newRow("simplified chinese") << 1 << "登  录"
                                        << "手机号码";
    QTest::newRow("traditional chinese") << 2 << "登  入"
                                         << "手機號碼";
    QTest::newRow("korean") << 3 << "로그인"
                            << "휴대폰 번호";
    QTest::newRow("english after korean") << 0 << "Login"
                                          << "Phone number";
    QTest::newRow("chinese after english") << 1 << "登  录"
                                           << "手机号码";
  }

  void everyLanguageLoadsItsFile() {
    QFETCH(int, language);
    QFETCH(QString, loginButton);
    QFETCH(QString, phoneLabel);
    VTranslator* translator = VTranslator::instance();
    QSignalSpy changed(translator, &VTranslator::currentLanguageChanged);
    translator->setCurrentLanguage(static_cast<VTranslator::VLanguage>(language));
    // Exactly one change signal per call.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(int(translator->language()), language);
    QCOMPARE(int(VTranslator::currentLanguage()), language);
    // The choice is written to the CurrentLanguage setting.
    QCOMPARE(StoredLanguage(), language);
    QCOMPARE(LoginButton(), loginButton);
    QCOMPARE(PhoneLabel(), phoneLabel);
    // i18n is empty in every language.
    QCOMPARE(translator->i18n(), QString());
  }

  void sameLanguageAgainReloadsAndSignals() {
    VTranslator* translator = VTranslator::instance();
    translator->setCurrentLanguage(VTranslator::EN_US);
    // The stored value is changed by hand so the call below has to write it again.
    VConfig::instance()->setValue("CurrentLanguage", 2);
    QSignalSpy changed(translator, &VTranslator::currentLanguageChanged);
    translator->setCurrentLanguage(VTranslator::EN_US);
    // Choosing the language in use still emits once, and the stored 2 becomes 0 again.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(StoredLanguage(), 0);
    QCOMPARE(LoginButton(), QStringLiteral("Login"));
  }

  // Shown, not stored: the texts and the language switch, the setting keeps the
  // choice made before.
  void shownLanguageIsNotStored() {
    VTranslator* translator = VTranslator::instance();
    translator->setCurrentLanguage(VTranslator::EN_US);
    QSignalSpy changed(translator, &VTranslator::currentLanguageChanged);
    // showLanguage emits the change and switches the texts, but leaves the setting at 0.
    translator->showLanguage(VTranslator::KO_KR);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(int(translator->language()), 3);
    QCOMPARE(LoginButton(), QStringLiteral("로그인"));
    QCOMPARE(StoredLanguage(), 0);
  }

  // Only 0 to 3 are languages; these values leave signal, language, stored value and texts as they
  // were, Korean here.
  void valuesOutsideTheFourChangeNothing_data() {
    QTest::addColumn<int>("value");
    QTest::newRow("4") << 4;
    QTest::newRow("-1") << -1;
    QTest::newRow("large") << 1000;
  }

  void valuesOutsideTheFourChangeNothing() {
    QFETCH(int, value);
    VTranslator* translator = VTranslator::instance();
    translator->setCurrentLanguage(VTranslator::KO_KR);
    QSignalSpy changed(translator, &VTranslator::currentLanguageChanged);
    translator->setCurrentLanguage(static_cast<VTranslator::VLanguage>(value));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(int(translator->language()), 3);
    QCOMPARE(StoredLanguage(), 3);
    QCOMPARE(LoginButton(), QStringLiteral("로그인"));
  }

  void unloadableFileChangesNothing() {
    VTranslator* translator = VTranslator::instance();
    translator->setCurrentLanguage(VTranslator::EN_US);
    QSignalSpy changed(translator, &VTranslator::currentLanguageChanged);
    // Unregisters the embedded translations so the Chinese file cannot be found; they are
    // registered again straight after the attempt and before the checks.
    QVERIFY(qCleanupResources_i18n());
    QVERIFY(!QFile::exists(":/i18n/TesmoChat_zh_cn.qm"));
    translator->setCurrentLanguage(VTranslator::ZH_CN);
    qInitResources_i18n();
    QCOMPARE(changed.count(), 0);
    // The failed switch keeps English as the language and as the stored value.
    QCOMPARE(int(translator->language()), 0);
    QCOMPARE(StoredLanguage(), 0);
    // The English translation is still installed.
    QCOMPARE(LoginButton(), QStringLiteral("Login"));
    QCOMPARE(PhoneLabel(), QStringLiteral("Phone number"));
  }

  // Qt's own dialogs (the file dialogs, standard buttons) speak the chosen language
  // too, and English again after it.
  void qtTextsFollowTheLanguage_data() {
    // lookIn and cancel come from Qt's own contexts, QFileDialog and QPlatformTheme, not from the
    // program's files.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("lookIn");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("simplified chinese") << 1 << "查找范围："
                                        << "取消";
    QTest::newRow("traditional chinese") << 2 << "尋找於："
                                         << "取消";
    QTest::newRow("korean") << 3 << "다음에서 찾기:"
                            << "취소";
    QTest::newRow("english") << 0 << "Look in:"
                             << "Cancel";
  }

  void qtTextsFollowTheLanguage() {
    QFETCH(int, language);
    QFETCH(QString, lookIn);
    QFETCH(QString, cancel);
    VTranslator::instance()->setCurrentLanguage(static_cast<VTranslator::VLanguage>(language));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    // The program's own texts are still there.
    const QString loginButtons[] = {QStringLiteral("Login"), QStringLiteral("登  录"),
                                    QStringLiteral("登  入"), QStringLiteral("로그인")};
    // language indexes this array in the same 0 to 3 order.
    QCOMPARE(LoginButton(), loginButtons[language]);
  }

  void hintTexts_data() {
    // getString looks the key up in the current language's table; an unknown key gives an empty
    // string in any language.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // A line that names someone is one text with the name as its argument.
    QTest::newRow("english") << 0 << "hint_cjqtz"
                             << "%1 started a group chat";
    QTest::newRow("english, two names") << 0 << "hint_ygbjygz4"
                                        << "%2 muted %1";
    QTest::newRow("english last") << 0 << "hint_nchlytxx"
                                  << "You have recalled a message";
    QTest::newRow("chinese") << 1 << "hint_cjqtz"
                             << "%1发起了群聊";
    QTest::newRow("chinese recall") << 1 << "hint_chlytxx"
                                    << "%1 撤回了一条消息";
    // These two have texts of their own, as their translation files do.
    QTest::newRow("traditional chinese") << 2 << "hint_cjqtz"
                                         << "%1建立了群組";
    QTest::newRow("traditional chinese recall") << 2 << "hint_chlytxx"
                                                << "%1 收回了一則訊息";
    // In Korean the key for a message you recalled yourself has no name argument.
    QTest::newRow("korean") << 3 << "hint_nchlytxx"
                            << "메시지를 회수했습니다";
    QTest::newRow("korean recall, the particle on the name") << 3 << "hint_chlytxx"
                                                             << "%1님이 메시지를 회수했습니다";
    QTest::newRow("korean red envelope") << 3 << "hint_sdhbqzsjsck"
                                         << "[Tesmo Chat 레드 패킷]";
    QTest::newRow("korean unknown key") << 3 << "hint_none"
                                        << "";
    QTest::newRow("unknown key") << 0 << "hint_none"
                                 << "";
  }

  void hintTexts() {
    QFETCH(int, language);
    QFETCH(QString, key);
    QFETCH(QString, text);
    // The language is set first, since getString follows the current one.
    VTranslator::instance()->setCurrentLanguage(static_cast<VTranslator::VLanguage>(language));
    QCOMPARE(VTranslator::instance()->getString(key), text);
  }
};

TESMO_CLIENT_TEST_MAIN(TestVTranslator)
#include "tst_vtranslator.moc"
