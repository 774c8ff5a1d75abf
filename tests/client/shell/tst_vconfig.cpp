// The settings store: where each key lands before and after an account is
// remembered, the getters' defaults and the signals.
#include <sys/stat.h>

#include <QSettings>
#include <QtTest>

#include "shell/VConfig.h"
#include "support/ClientTestMain.h"

namespace {
// The store as a second reader sees it; shares the program's data in-process.
QVariant Raw(const QString& path) {
  // Opens a new QSettings on the same organization and application names at each call, so it reads
  // the store by full path, group prefix included (such as "acct/MY_NAME"), without VConfig's
  // account grouping.
  QSettings raw(QStringLiteral("Tesmo"), QStringLiteral("Tesmo Chat"));
  return raw.value(path);
}

// Run before every test: wipes the store, then writes an empty LastloginAccount through VConfig,
// so each test starts with no account remembered and plain keys land at the top level, as
// keyLandsInTheCurrentAccountGroup expects.
void ClearStore() {
  QSettings raw(QStringLiteral("Tesmo"), QStringLiteral("Tesmo Chat"));
  raw.clear();
  raw.sync();
  VConfig::instance()->setValue(QStringLiteral("LastloginAccount"), QString());
}

// Every change signal the spies watch, in SIGNAL() signature form; profileKeysSignalOnEveryWrite
// prefixes each with "2", the code SIGNAL() adds, and expects only the one named in its row to
// fire.
const char* const kSignals[] = {"currentAccountChanged()",
                                "currentUserIDChanged()",
                                "currentUserNameChanged()",
                                "currentUserLogoChanged()",
                                "currentUserBigLogoChanged()",
                                "currentUserSummaryChanged()",
                                "champflagChanged()",
                                "autoMoveToTopChanged()",
                                "desktopNotificationVisibleChanged(bool)",
                                "versionChanged()"};
}  // namespace

// All slots share the one VConfig singleton and the one settings file, so init clears the store
// before each test.
class TestVConfig : public QObject {
  Q_OBJECT

  VConfig* config() { return VConfig::instance(); }

 private slots:
  // The account remembered by an earlier run is the current one from the start.
  void initTestCase() {
    {
      QSettings raw(QStringLiteral("Tesmo"), QStringLiteral("Tesmo Chat"));
      raw.setValue(QStringLiteral("SETTINGS_ACCOUNTS_GROUP/LastloginAccount"), "stored");
      raw.setValue(QStringLiteral("stored/MY_NAME"), "Stored Name");
      raw.sync();
    }
    // VConfig takes the account from SETTINGS_ACCOUNTS_GROUP/LastloginAccount and reads the name
    // from that account's group, here "stored/MY_NAME".
    QCOMPARE(config()->currentUserName(), QStringLiteral("Stored Name"));
    QCOMPARE(config()->value("LastloginAccount"), QVariant("stored"));
  }

  void init() { ClearStore(); }

  // The lower-case "lastloginaccount" row shows that only the exact spelling "LastloginAccount" is
  // special: the other spelling is stored like any per-account key.
  void keyLandsInTheCurrentAccountGroup_data() {
    QTest::addColumn<QString>("key");
    for (const char* key : {"MY_ACCOUNT", "MY_USERID", "MY_NAME", "MY_LOGO", "MY_BIGLOGO",
                            "MY_SUMMARY", "MY_CHAMPFLAG", "MessagePromptToneSwitch",
                            "Auto_Move_To_Top", "DESKTOP_NOTIFICATION_VISIBLE", "CurrentLanguage",
                            "SYNC_CONTACTS_LIST", "SYNC_GROUPS_LIST", "CURRENT_SESSION_ID",
                            "LastLoginCountryCode", "lastStartSendVerificationCodeTime",
                            "noMorePromptsNextTimeSyncToImageClicked", "lastloginaccount"})
      QTest::newRow(key) << QString::fromLatin1(key);
  }

  void keyLandsInTheCurrentAccountGroup() {
    QFETCH(QString, key);
    // No account remembered yet: the top level.
    config()->setValue(key, "before");
    // With the remembered account empty, the bare key is written, e.g. "MY_NAME" with no group.
    QCOMPARE(Raw(key), QVariant("before"));
    QCOMPARE(config()->value(key), QVariant("before"));

    // The account itself goes to SETTINGS_ACCOUNTS_GROUP; from then on plain keys are read and
    // written under "8613800000001/".
    config()->setValue("LastloginAccount", "8613800000001");
    QCOMPARE(Raw("SETTINGS_ACCOUNTS_GROUP/LastloginAccount"), QVariant("8613800000001"));
    // The top-level "before" is not a fallback: the read gives the default passed in, an invalid
    // QVariant when none is.
    QCOMPARE(config()->value(key), QVariant());
    QCOMPARE(config()->value(key, "fallback"), QVariant("fallback"));
    config()->setValue(key, "after");
    QCOMPARE(Raw("8613800000001/" + key), QVariant("after"));
    // Writes under the account group leave the earlier top-level value as it was.
    QCOMPARE(Raw(key), QVariant("before"));
    QCOMPARE(config()->value(key), QVariant("after"));

    // Another account has its own group.
    config()->setValue("LastloginAccount", "8613800000002");
    // Switching accounts switches groups: "8613800000002/key" is empty, and the first account's
    // value is back once it is current again.
    QCOMPARE(config()->value(key), QVariant());
    config()->setValue("LastloginAccount", "8613800000001");
    QCOMPARE(config()->value(key), QVariant("after"));
  }

  void lastLoginAccountAndExplicitGroups() {
    config()->setValue("LastloginAccount", "acct");
    QCOMPARE(Raw("SETTINGS_ACCOUNTS_GROUP/LastloginAccount"), QVariant("acct"));
    // The account key is not mirrored into the account's own group.
    QCOMPARE(Raw("acct/LastloginAccount"), QVariant());
    QCOMPARE(config()->value("LastloginAccount"), QVariant("acct"));

    // Explicit groups: the top level for the crash flag and the version.
    config()->setValue("HasCrashDumpFile", QString(), true);
    // In the three-argument form an empty group means the top level, so "HasCrashDumpFile" is
    // unprefixed although "acct" is current.
    QCOMPARE(Raw("HasCrashDumpFile"), QVariant(true));
    QCOMPARE(config()->value("HasCrashDumpFile", QString(), false).toBool(), true);
    // value(key, group, default) gives the default when nothing is stored at that place.
    QCOMPARE(config()->value("Version", QString(), "default1"), QVariant("default1"));
    config()->setValue("Version", QString(), "2.1.0");
    QCOMPARE(config()->version(), QStringLiteral("2.1.0"));
    QCOMPARE(config()->property("version").toString(), QStringLiteral("2.1.0"));
    // Explicit-group writes do not move the current account.
    config()->setValue("LastloginAccount", "SETTINGS_ACCOUNTS_GROUP", "other");
    // The stored entry now says "other", yet the next plain write still lands under "acct": the
    // account VConfig uses is not reread from this entry.
    QCOMPARE(Raw("SETTINGS_ACCOUNTS_GROUP/LastloginAccount"), QVariant("other"));
    config()->setValue("MY_NAME", "still acct");
    QCOMPARE(Raw("acct/MY_NAME"), QVariant("still acct"));
  }

  // getUserLogo reads "<account>/MY_LOGO" for the account given, whatever the current one is; "z",
  // with nothing stored, gives an empty string.
  void getUserLogoReadsTheGivenAccount() {
    config()->setValue("LastloginAccount", "x");
    config()->setValue("MY_LOGO", "http://127.0.0.1/x.png");
    config()->setValue("LastloginAccount", "y");
    config()->setValue("MY_LOGO", "http://127.0.0.1/y.png");
    QCOMPARE(config()->getUserLogo("x"), QStringLiteral("http://127.0.0.1/x.png"));
    QCOMPARE(config()->getUserLogo("y"), QStringLiteral("http://127.0.0.1/y.png"));
    QCOMPARE(config()->getUserLogo("z"), QString());
    QCOMPARE(config()->currentUserLogo(), QStringLiteral("http://127.0.0.1/y.png"));
  }

  // With nothing stored for the account: empty strings, 0 for the champion flag, and true for the
  // three switches.
  void defaultsOfAFreshAccount() {
    config()->setValue("LastloginAccount", "fresh");
    QCOMPARE(config()->currentAccount(), QString());
    QCOMPARE(config()->currentUserID(), QString());
    QCOMPARE(config()->currentUserName(), QString());
    QCOMPARE(config()->currentUserLogo(), QString());
    QCOMPARE(config()->currentUserBigLogo(), QString());
    QCOMPARE(config()->currentUserSummary(), QString());
    QCOMPARE(config()->champflag(), 0);
    QCOMPARE(config()->messagePromptToneSwitch(), true);
    QCOMPARE(config()->autoMoveToTop(), true);
    QCOMPARE(config()->desktopNotificationVisible(), true);
    // No stored "Version": the running program's own.
    QVERIFY(!QCoreApplication::applicationVersion().isEmpty());
    QCOMPARE(config()->version(), QCoreApplication::applicationVersion());
    // Stored values come back through the usual conversions.
    config()->setValue("MY_CHAMPFLAG", "3");
    // The stored text "3" converts to the int 3.
    QCOMPARE(config()->champflag(), 3);
    config()->setMessagePromptToneSwitch(false);
    QCOMPARE(config()->messagePromptToneSwitch(), false);
    // The setter writes under the current account's group, "fresh/".
    QCOMPARE(Raw("fresh/MessagePromptToneSwitch").toBool(), false);
  }

  // Each write of a profile key signals, changed or not; other keys (also one
  // that differs only in case) signal nothing.
  void profileKeysSignalOnEveryWrite_data() {
    // Rows that must fire nothing have empty signal and property.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("property");
    QTest::newRow("account") << "MY_ACCOUNT"
                             << "currentAccountChanged()"
                             << "currentAccount";
    QTest::newRow("user id") << "MY_USERID"
                             << "currentUserIDChanged()"
                             << "currentUserID";
    QTest::newRow("name") << "MY_NAME"
                          << "currentUserNameChanged()"
                          << "currentUserName";
    QTest::newRow("logo") << "MY_LOGO"
                          << "currentUserLogoChanged()"
                          << "currentUserLogo";
    QTest::newRow("big logo") << "MY_BIGLOGO"
                              << "currentUserBigLogoChanged()"
                              << "currentUserBigLogo";
    QTest::newRow("summary") << "MY_SUMMARY"
                             << "currentUserSummaryChanged()"
                             << "currentUserSummary";
    QTest::newRow("champion") << "MY_CHAMPFLAG"
                              << "champflagChanged()"
                              << "champflag";
    // MY_NAME in lower case: matching is case sensitive, so no spy fires.
    QTest::newRow("lower case") << "my_name"
                                << ""
                                << "";
    QTest::newRow("other key") << "LastLoginCountryCode"
                               << ""
                               << "";
  }

  void profileKeysSignalOnEveryWrite() {
    QFETCH(QString, key);
    QFETCH(QString, signal);
    QFETCH(QString, property);
    // The account is set before the spies exist, so this write is not counted.
    config()->setValue("LastloginAccount", "signals");
    QList<QSignalSpy*> spies;
    for (const char* name : kSignals)
      spies.append(new QSignalSpy(config(), QByteArray("2") + name));
    config()->setValue(key, "1");
    config()->setValue(key, "1");
    for (int i = 0; i < spies.size(); ++i) {
      const bool expected = signal == QLatin1String(kSignals[i]);
      // Two writes of the same "1" give two emissions for the matching signal: profile keys do not
      // check for a change.
      QCOMPARE(spies[i]->count(), expected ? 2 : 0);
    }
    // The property getter reads the value back through the current account's group.
    if (!property.isEmpty())
      QCOMPARE(config()->property(property.toLatin1()).toString(), QStringLiteral("1"));
    qDeleteAll(spies);
  }

  void desktopNotificationSignalsOnlyOnChange() {
    config()->setValue("LastloginAccount", "notify");
    QSignalSpy spy(config(), &VConfig::desktopNotificationVisibleChanged);
    // The default is already true, so writing true again is no change and emits nothing.
    config()->setDesktopNotificationVisible(true);
    QCOMPARE(spy.count(), 0);
    config()->setDesktopNotificationVisible(false);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toBool(), false);
    config()->setDesktopNotificationVisible(false);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(config()->desktopNotificationVisible(), false);
    QCOMPARE(Raw("notify/DESKTOP_NOTIFICATION_VISIBLE").toBool(), false);
  }

  void autoMoveToTopSignalsOnEveryWrite() {
    config()->setValue("LastloginAccount", "move");
    QSignalSpy spy(config(), &VConfig::autoMoveToTopChanged);
    // Unlike the desktop notification switch, each write emits even without a change: two writes
    // of true give 2.
    config()->setAutoMoveToTop(true);
    config()->setAutoMoveToTop(true);
    QCOMPARE(spy.count(), 2);
    // A write through the Qt property also emits, making 3.
    config()->setProperty("autoMoveToTop", false);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(config()->autoMoveToTop(), false);
  }

  // Writing what is stored already leaves the file as it is (it is rewritten
  // through a new file, so a rewrite shows as a new inode); a new value is written.
  void sameValueLeavesTheFileAlone() {
    // The file QSettings uses for these names; valuesReachTheSettingsFile checks VConfig writes
    // the same one.
    const QString path = QSettings(QStringLiteral("Tesmo"), QStringLiteral("Tesmo Chat")).fileName();
    // The file's inode, 0 when stat fails, which the check below the first flush rejects.
    auto inode = [&path] {
      struct stat info {};
      return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    // Numbers, booleans, text, an empty string, a list and raw bytes, so the unchanged-value check
    // covers each kind of value the file stores.
    const QVariantList values{2, true, false, QStringLiteral("text"), QString(),
                              QStringList{"a", "b"}, QByteArray("\x01\x02")};
    // Stored as "grp/Same0" to "grp/Same6" with the explicit-group form.
    for (int i = 0; i < values.size(); ++i)
      config()->setValue(QStringLiteral("Same%1").arg(i), QStringLiteral("grp"), values.at(i));
    // Pushes pending writes to disk so the inode reflects them.
    VConfig::flush();
    const ino_t written = inode();
    QVERIFY(written != 0);
    // As a later start sees them: read back from the file.
    QSettings(QStringLiteral("Tesmo"), QStringLiteral("Tesmo Chat")).sync();
    // The same seven values again, now compared with what was read back from the file.
    for (int i = 0; i < values.size(); ++i)
      config()->setValue(QStringLiteral("Same%1").arg(i), QStringLiteral("grp"), values.at(i));
    VConfig::flush();
    // Same inode: none of the seven writes counted as a change.
    QCOMPARE(inode(), written);
    // A value of another type or text is a change.
    config()->setValue(QStringLiteral("Same0"), QStringLiteral("grp"), QStringLiteral("2.0"));
    // "2.0" differs in text from the stored 2, so it is written and the inode changes.
    VConfig::flush();
    QVERIFY(inode() != written);
    QCOMPARE(config()->value(QStringLiteral("Same0"), QStringLiteral("grp"), QVariant()),
             QVariant(QStringLiteral("2.0")));
    // Flipping true to false is a change; the new value reads back as false.
    config()->setValue(QStringLiteral("Same1"), QStringLiteral("grp"), false);
    QCOMPARE(config()->value(QStringLiteral("Same1"), QStringLiteral("grp"), QVariant()).toBool(),
             false);
  }

  void valuesReachTheSettingsFile() {
    config()->setValue("LastloginAccount", "disk");
    // Non-ASCII text, to check it survives the file's encoding.
    config()->setValue("MY_NAME", QString::fromUtf8("\xe5\xbc\xa0\xe4\xb8\x89"));
    QSettings raw(QStringLiteral("Tesmo"), QStringLiteral("Tesmo Chat"));
    raw.sync();
    // The file sits under the XDG_CONFIG_HOME of the test environment.
    QVERIFY(raw.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    // Opened by path instead of by names, so the value has to come from the file's contents.
    QSettings reread(raw.fileName(), QSettings::IniFormat);
    QCOMPARE(reread.value("disk/MY_NAME").toString(),
             QString::fromUtf8("\xe5\xbc\xa0\xe4\xb8\x89"));
  }
};

TESMO_CLIENT_TEST_MAIN(TestVConfig)
#include "tst_vconfig.moc"
