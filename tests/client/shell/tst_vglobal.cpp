// The global utility object: sound guard and recall windows on an injected clock,
// connection state transitions through a stub ping, flags, mentions per language,
// file classification and the rich text of the input.
#include <QDateTime>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include "double/EngineDouble.h"
#include "shell/ImUiInterface.h"
#include "shell/VCheckNetworkConnectionThread.h"
#include "shell/VConfig.h"
#include "shell/VGlobal.h"
#include "shell/VSoundPlayThread.h"
#include "shell/VTranslator.h"
#include "support/ClientTestMain.h"
#include "support/StubPing.h"

namespace {
// Fake time in milliseconds, starting at 0; tests advance it in large steps or set it outright,
// and VGlobal reads it once setClock has installed FakeClock.
qint64 g_now = 0;
// A plain function with no captures, so it can be handed to VGlobal::setClock as the clock
// callback; it only returns g_now.
qint64 FakeClock() { return g_now; }

// Every test works on this one instance, so the last sound time, stored mention names and
// connection state carry over from one slot to the next in declaration order.
VGlobal* Global() { return VGlobal::instance(); }

// Epoch milliseconds of the same string the recall tests pass, parsed with the same format, so
// g_now = kSent + elapsed puts the clock exactly elapsed ms after the send time.
const qint64 kSent =
    QDateTime::fromString("2026-03-01 10:00:00", "yyyy-MM-dd hh:mm:ss").toMSecsSinceEpoch();
}  // namespace

// Slots run in declaration order against shared singletons, and several rely on what earlier ones
// leave behind: the ping stub set back to Reachable, the sound spy from initTestCase and the
// mention names stored by mentionBookkeeping.
class TestVGlobal : public QObject {
  Q_OBJECT

  StubPing::Stub m_ping;
  // Scratch folder for the image files written in imagesAreJudgedByContent; it is removed together
  // with the test object.
  QTemporaryDir m_dir;
  // Records every play request on VGlobal's sound thread, including ones emitted directly; it is
  // created only after the start probe has answered, and deleted in cleanupTestCase.
  QSignalSpy* m_played = nullptr;

 private slots:
  void initTestCase() {
    // The stub must be usable before anything probes the network, since VGlobal's check thread
    // pings through it.
    QVERIFY(m_ping.valid());
    QVERIFY(m_dir.isValid());
    ImUiInterface::instance()->initInterface();
    VConfig::instance()->setValue("LastloginAccount", "vglobal");
    // From here on every time VGlobal reads comes from g_now, so sound guards and recall windows
    // depend only on the tests' arithmetic.
    VGlobal::setClock(FakeClock);
    // Made here: when the system reports no network the start probes once; its
    // answer is taken before the tests count answers of their own.
    auto* check = Global()->findChild<VCheckNetworkConnectionThread*>();
    // The check thread is found as a child of VGlobal; without it neither the start probe nor the
    // Notice helper can be observed.
    QVERIFY(check);
    QSignalSpy startProbe(check, &VCheckNetworkConnectionThread::hardConnectionStateChanged);
    // The wait happens only while VGlobal reports offline, and lasts at most 20000 ms for the
    // check thread's first answer.
    if (!Global()->isOnline()) QVERIFY(startProbe.wait(20000));
    auto* sounds = Global()->findChild<VSoundPlayThread*>();
    QVERIFY(sounds);
    m_played = new QSignalSpy(sounds, &VSoundPlayThread::play);
  }

  // Runs after the last slot, so the spy on the sound thread is freed before the singletons are
  // torn down.
  void cleanupTestCase() {
    delete m_played;
    // Removes the injected clock so nothing that runs after the tests reads g_now.
    VGlobal::setClock(nullptr);
  }

  // Emits the play signal itself, bypassing playSound and its guard; the spy records that request
  // too, which is why soundGuard clears it before every row.
  void soundsArePlayedOnTheSoundThread() {
    auto* sounds = Global()->findChild<VSoundPlayThread*>();
    QSignalSpy finished(sounds, &VSoundPlayThread::finished);
    // No such resource: the sound fails on its own thread. It runs before the tests
    // that play real sounds, so that the failure does not wait behind them.
    emit sounds->play(QStringLiteral(":/sound/none.wav"));
    // Scans all finished emissions for this path rather than the first one, since another sound
    // may finish in between.
    const auto seen = [&finished] {
      for (const QList<QVariant>& call : finished)
        if (call.at(0).toString() == QLatin1String(":/sound/none.wav")) return true;
      return false;
    };
    // Allows up to 120000 ms for the failure to come back from the sound thread.
    QTRY_VERIFY_WITH_TIMEOUT(seen(), 120000);
  }

  // first and second are VSound values cast from int; the rows show 0 as message.wav, 1 as
  // loginSuccess.wav and 2 as networkconnected.wav. gap is the ms between the two calls; played
  // lists the sources expected, in order.
  void soundGuard_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<qint64>("gap");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QStringList>("played");
    const QString message = ":/sound/message.wav";
    const QString login = ":/sound/loginSuccess.wav";
    const QString network = ":/sound/networkconnected.wav";
    // A second sound within 2000 ms of the last played one is dropped, the bound included: 1500
    // and 2000 give one play, 2001 and 2500 give two.
    QTest::newRow("1500 ms apart") << 0 << 0 << 1500LL << true << QStringList{message};
    QTest::newRow("exactly 2000 ms") << 0 << 0 << 2000LL << true << QStringList{message};
    QTest::newRow("2001 ms") << 0 << 0 << 2001LL << true << QStringList{message, message};
    QTest::newRow("2500 ms") << 0 << 0 << 2500LL << true << QStringList{message, message};
    // The guard spans sound kinds: a login sound 1999 ms after a message is dropped, one 2001 ms
    // after it plays.
    QTest::newRow("login within the guard") << 0 << 1 << 1999LL << true << QStringList{message};
    QTest::newRow("login after it") << 0 << 1 << 2001LL << true << QStringList{message, login};
    // A clock that stepped back 5 ms is not taken as inside the guard; both sounds play.
    QTest::newRow("clock went back") << 0 << 0 << -5LL << true << QStringList{message, message};
    // Login and network sounds are 3000 ms apart, clear of the guard, so only LoginState decides:
    // with 1 the network sound plays, with 0 it does not.
    QTest::newRow("network sound logged in")
        << 1 << 2 << 3000LL << true << QStringList{login, network};
    QTest::newRow("network sound logged out") << 1 << 2 << 3000LL << false << QStringList{login};
  }

  void soundGuard() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(qint64, gap);
    QFETCH(bool, loggedIn);
    QFETCH(QStringList, played);
    // LoginState is what playSound consults before the network sound; every row sets it so no
    // value leaks from a previous row.
    EngineDouble::SetInt("LoginState", loggedIn ? 1 : 0);
    // A jump of 1000000 ms puts the first call of every row far past any guard left by an earlier
    // row or test.
    g_now += 1000000;
    m_played->clear();
    Global()->playSound(static_cast<VGlobal::VSound>(first));
    g_now += gap;
    Global()->playSound(static_cast<VGlobal::VSound>(second));
    QStringList sources;
    // Collects each request's first argument, the sound path, in emission order.
    for (const QList<QVariant>& call : *m_played) sources << call.at(0).toString();
    QCOMPARE(sources, played);
  }

  // Trace: the call at t plays (1); the call at t+2500 with the tone off plays nothing; the call
  // at t+2600 is 2600 ms after t, so it plays (2).
  void switchedOffPlaysNothingAndKeepsTheTime() {
    g_now += 1000000;
    m_played->clear();
    Global()->playSound(VGlobal::MESSAGE);
    // Message tones are turned off through VConfig and turned back on before the third call, so
    // the tests after this one still hear messages.
    VConfig::instance()->setMessagePromptToneSwitch(false);
    g_now += 2500;
    Global()->playSound(VGlobal::MESSAGE);
    VConfig::instance()->setMessagePromptToneSwitch(true);
    // Had the silent call counted, this one would fall inside its guard.
    g_now += 100;
    Global()->playSound(VGlobal::MESSAGE);
    QCOMPARE(m_played->count(), 2);
  }

  void soundThreadEndsWithSoundsQueued() {
    // A separate sound thread, not VGlobal's, so its deletion cannot disturb later tests.
    auto* sounds = new VSoundPlayThread;
    QSignalSpy finished(sounds, &VSoundPlayThread::finished);
    for (int i = 0; i < 5; ++i) emit sounds->play(QStringLiteral(":/sound/none.wav"));
    // Waits for the thread; the players not yet started go with their worker.
    delete sounds;
    // Only an upper bound: how many of the five finish before the delete depends on timing, so any
    // count from zero to five passes; the call must simply return.
    QVERIFY(finished.count() <= 5);
  }

  // Both bounds are inclusive: recall up to 120000 ms after sending, editing of a recalled message
  // up to 360000 ms; a clock behind the send time counts as inside both.
  void recallWindows_data() {
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<bool>("recallable");
    QTest::addColumn<bool>("editable");
    QTest::newRow("just sent") << 0LL << true << true;
    QTest::newRow("before sending") << -5000LL << true << true;
    QTest::newRow("exactly 120000") << 120000LL << true << true;
    QTest::newRow("120001") << 120001LL << false << true;
    QTest::newRow("exactly 360000") << 360000LL << false << true;
    QTest::newRow("360001") << 360001LL << false << false;
  }

  void recallWindows() {
    QFETCH(qint64, elapsed);
    QFETCH(bool, recallable);
    QFETCH(bool, editable);
    // The clock is set outright, not advanced; tests that later add to g_now start from whatever
    // value the last row left.
    g_now = kSent + elapsed;
    QCOMPARE(Global()->isRecallable("2026-03-01 10:00:00"), recallable);
    QCOMPARE(Global()->isRecallMessageEditable("2026-03-01 10:00:00"), editable);
  }

  // With the clock exactly at a valid send time both answers would be true, so false here comes
  // only from the unreadable string and the empty one.
  void unreadableSendTimeIsNeverRecallable() {
    g_now = kSent;
    QVERIFY(!Global()->isRecallable("yesterday"));
    QVERIFY(!Global()->isRecallMessageEditable(""));
  }

  // The system's notification and the probe it asks for, as the check thread
  // answers it: returns once an answer with the stub's word has been taken. The
  // system may send notices of its own at any time; theirs are probes with the
  // same word and change nothing further.
  bool Notice(bool systemSays, bool reachable) {
    auto* check = Global()->findChild<VCheckNetworkConnectionThread*>();
    if (!check) return false;
    // The spy is created before the slot is invoked, so an answer emitted straight after the call
    // is not missed.
    QSignalSpy answered(check, &VCheckNetworkConnectionThread::hardConnectionStateChanged);
    // Calls the slot by name through the meta-object system, as the system's notifier would, with
    // systemSays as the flag it reports.
    QMetaObject::invokeMethod(Global(), "onlineStateChanged", Q_ARG(bool, systemSays));
    // Answers with the other value, from earlier probes or the system's own notices, are skipped,
    // so only an answer matching reachable within 20000 ms makes this true.
    return QTest::qWaitFor(
        [&answered, reachable] {
          for (const QList<QVariant>& answer : answered)
            if (answer.at(0).toBool() == reachable) return true;
          return false;
        },
        20000);
  }

  void connectionStateTransitions() {
    // The first notice expects a reachable answer, which settles VGlobal online before the stub is
    // switched.
    QVERIFY(Notice(false, true));
    m_ping.set(StubPing::Mode::Unreachable);
    // System says offline and the probe fails: offline, in state DISCONNECT.
    QVERIFY(Notice(false, false));
    QVERIFY(!Global()->isOnline());
    QCOMPARE(Global()->connectionState(), VGlobal::DISCONNECT);

    // Logged in, so the CONNECT step may play the network sound; the clock jump keeps that sound
    // out of any earlier guard.
    EngineDouble::SetInt("LoginState", 1);
    g_now += 1000000;
    m_played->clear();
    QSignalSpy state(Global(), &VGlobal::connectionStateChanged);
    // The probe decides, not the notification's own word.
    m_ping.set(StubPing::Mode::Reachable);
    // The notice says offline but the probe reaches the host: exactly one change, to CONNECTING,
    // and isOnline is already true before CONNECT.
    QVERIFY(Notice(false, true));
    QCOMPARE(state.count(), 1);
    QCOMPARE(state.at(0).at(0).value<VGlobal::VConnectionState>(), VGlobal::CONNECTING);
    QCOMPARE(Global()->connectionState(), VGlobal::CONNECTING);
    QVERIFY(Global()->isOnline());
    // The confirmation every 2000 ms moves it to CONNECT with the network sound, once.
    QTRY_COMPARE_WITH_TIMEOUT(state.count(), 2, 20000);
    QCOMPARE(state.at(1).at(0).value<VGlobal::VConnectionState>(), VGlobal::CONNECT);
    QCOMPARE(Global()->connectionState(), VGlobal::CONNECT);
    QCOMPARE(m_played->count(), 1);
    QCOMPARE(m_played->at(0).at(0).toString(), QStringLiteral(":/sound/networkconnected.wav"));
    // Waits longer than one 2000 ms cycle to show that neither the CONNECT change nor its sound is
    // repeated.
    QTest::qWait(2500);
    QCOMPARE(state.count(), 2);

    // Still reachable: nothing changes.
    QVERIFY(Notice(true, true));
    QCOMPARE(state.count(), 2);
    // Lost.
    m_ping.set(StubPing::Mode::Unreachable);
    QVERIFY(Notice(true, false));
    // One more change only: a lost connection goes straight to DISCONNECT with no state in
    // between.
    QCOMPARE(state.count(), 3);
    QCOMPARE(Global()->connectionState(), VGlobal::DISCONNECT);
    QVERIFY(!Global()->isOnline());
    // Leaves the stub reachable for the slots that follow.
    m_ping.set(StubPing::Mode::Reachable);
  }

  // The notification's probe runs off the main thread: the slot returns while the
  // probe is still waiting, and its answer arrives afterwards. A probe on the main
  // thread would have given up (2 s) before the gate opened.
  void noticeNeverWaitsForTheProbe() {
    // Starts from offline so the reachable answer further on is a real change.
    m_ping.set(StubPing::Mode::Unreachable);
    QVERIFY(Notice(false, false));
    QVERIFY(!Global()->isOnline());
    QSignalSpy state(Global(), &VGlobal::connectionStateChanged);
    // The gate is closed before the mode changes to Gated, so the probe started by the slot blocks
    // in the stub until openGate.
    m_ping.closeGate();
    m_ping.set(StubPing::Mode::Gated);
    // Invoked directly rather than through Notice, which would wait for the answer and so could
    // not show that the slot returns first.
    QMetaObject::invokeMethod(Global(), "onlineStateChanged", Q_ARG(bool, true));
    // Zero as soon as the slot has returned: no change can come from within the slot itself.
    QCOMPARE(state.count(), 0);
    m_ping.openGate();
    // At least one, because the CONNECT step may follow quickly after CONNECTING.
    QTRY_COMPARE_WITH_TIMEOUT(state.count() >= 1, true, 20000);
    QCOMPARE(state.at(0).at(0).value<VGlobal::VConnectionState>(), VGlobal::CONNECTING);
    QVERIFY(Global()->isOnline());
    // Reachable again, so the periodic confirmation ends at CONNECT and the later slots start
    // online.
    m_ping.set(StubPing::Mode::Reachable);
    QTRY_COMPARE_WITH_TIMEOUT(Global()->connectionState(), VGlobal::CONNECT, 20000);
  }

  void activeWindowStartsHardChecks() {
    // Set to inactive first so the next true is a real change whatever an earlier slot left.
    Global()->setActive(false);
    QSignalSpy active(Global(), &VGlobal::windowAcitveChanged);
    m_ping.clearCalls();
    Global()->setActive(true);
    // A repeated true emits nothing, yet it still asks for a check: hence at least two ping calls
    // for two calls.
    Global()->setActive(true);
    QCOMPARE(active.count(), 1);
    QVERIFY(Global()->active());
    // Each call asks for one immediate check.
    QTRY_COMPARE_WITH_TIMEOUT(m_ping.calls().size() >= 2, true, 20000);
    // Going inactive again emits a second time, carrying false.
    Global()->setActive(false);
    QCOMPARE(active.count(), 2);
    QCOMPARE(active.at(1).at(0).toBool(), false);
  }

  // Trace of dialogShowing: dialog on gives 1; alert on gives 0 while the dialog flag stays set;
  // alert off gives 1 again; dialog off gives 0. The alert flag never emits dialogShowingChanged.
  void dialogAndAlertFlags() {
    QSignalSpy dialog(Global(), &VGlobal::dialogShowingChanged);
    QSignalSpy alert(Global(), &VGlobal::alertMessageShowingChanged);
    Global()->setDialogShowing(true);
    Global()->setDialogShowing(true);
    QCOMPARE(dialog.count(), 1);
    QCOMPARE(Global()->dialogShowing(), 1);
    Global()->setAlertMessageShowing(true);
    Global()->setAlertMessageShowing(true);
    QCOMPARE(alert.count(), 1);
    QCOMPARE(dialog.count(), 1);
    QCOMPARE(Global()->dialogShowing(), 0);
    Global()->setAlertMessageShowing(false);
    QCOMPARE(Global()->dialogShowing(), 1);
    Global()->setDialogShowing(false);
    QCOMPARE(Global()->dialogShowing(), 0);
    // Fixed answers in this build: a forwarding limit of 10, animations on, and an OS check that
    // is false, so the suite expects a host other than Windows.
    QCOMPARE(Global()->maxForwardContacts(), 10);
    QVERIFY(Global()->animationEnabled());
    QVERIFY(!Global()->currentOsIsWindows());
  }

  void kickOutShowsTheLoginPage() {
    QSignalSpy login(Global(), &VGlobal::showLoginPage);
    // One call gives exactly one showLoginPage emission.
    Global()->kickOutToLogin();
    QCOMPARE(login.count(), 1);
  }

  // Before anything stored a name for everyone.
  void allMembersNameFollowsTheLanguage_data() {
    // language is a VTranslator::VLanguage value; the rows use 0 English, 1 simplified Chinese, 2
    // traditional Chinese, 3 Korean.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("name");
    QTest::newRow("english") << 0 << "All";
    QTest::newRow("simplified chinese") << 1 << "所有人";
    QTest::newRow("traditional chinese") << 2 << "所有人";
    QTest::newRow("korean") << 3 << "모두";
  }

  void allMembersNameFollowsTheLanguage() {
    QFETCH(int, language);
    QFETCH(QString, name);
    VTranslator::instance()->setCurrentLanguage(static_cast<VTranslator::VLanguage>(language));
    // atAllMembers gives the key for everyone; with no name stored for it, atName falls back to
    // the current language's word.
    QCOMPARE(Global()->atName(Global()->atAllMembers()), name);
    // No mention of everyone has been made yet; mentionBookkeeping changes that, so this slot has
    // to come first.
    QVERIFY(!Global()->isAtAll());
  }

  void mentionBookkeeping() {
    QSignalSpy mentioned(Global(), &VGlobal::atSomebodyAccount);
    VTranslator::instance()->setCurrentLanguage(VTranslator::EN_US);
    // Every call emits atSomebodyAccount, repeats and the everyone key included: five calls, five
    // signals.
    Global()->atSomebody("u2", "Bob");
    Global()->atSomebody("u1", "Ann");
    // The signal carries the new name Annie, while the name kept for u1 stays Ann.
    Global()->atSomebody("u1", "Annie");
    // For the everyone key the given name is dropped; the signal carries the current language's
    // word, All in English, and that word is what gets stored.
    Global()->atSomebody("AT_ALL_MEMBERS", "ignored");
    // u3 shares the name Bob with u2, which decides the lookup below.
    Global()->atSomebody("u3", "Bob");
    QCOMPARE(mentioned.count(), 5);
    QCOMPARE(mentioned.at(2).at(1).toString(), QStringLiteral("Annie"));
    QCOMPARE(mentioned.at(3).at(1).toString(), QStringLiteral("All"));
    // The first name stays.
    QCOMPARE(Global()->atName("u1"), QStringLiteral("Ann"));
    // An account with no stored name comes back as the account itself.
    QCOMPARE(Global()->atName("unknown"), QStringLiteral("unknown"));
    QVERIFY(Global()->isAtAll());
    // The stored word for everyone wins over a language switch.
    VTranslator::instance()->setCurrentLanguage(VTranslator::ZH_CN);
    QCOMPARE(Global()->atName("AT_ALL_MEMBERS"), QStringLiteral("All"));
    // Ann is a stored name; Annie was only signalled, never stored.
    QVERIFY(Global()->atNameContains("Ann"));
    QVERIFY(!Global()->atNameContains("Annie"));
    // The first account in account order; unknown and empty names skipped; duplicates kept.
    QCOMPARE(Global()->atSomebodyList({"Bob", "", "Zed", "Ann", "All", "Bob"}),
             QStringList({"u2", "u1", "AT_ALL_MEMBERS", "u2"}));
  }

  void pathsAndSuffixes_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("resource") << "qrc:/images/a.png"
                              << ":/images/a.png"
                              << "png";
    QTest::newRow("file url") << "file:///tmp/x.txt"
                              << "/tmp/x.txt"
                              << "txt";
    QTest::newRow("encoded file url") << "file:///tmp/a%20b.txt"
                                      << "/tmp/a b.txt"
                                      << "txt";
    // With two slashes or an upper-case scheme the string is returned untouched, yet the suffix is
    // still taken from it.
    QTest::newRow("two slashes") << "file://x.txt"
                                 << "file://x.txt"
                                 << "txt";
    QTest::newRow("upper case scheme") << "FILE:///a.b"
                                       << "FILE:///a.b"
                                       << "b";
    // Only the last part counts: GZ, not TAR.GZ.
    QTest::newRow("double suffix") << "/tmp/a.TAR.GZ"
                                   << "/tmp/a.TAR.GZ"
                                   << "GZ";
    // Without a dot the suffix is the whole name; a trailing dot gives an empty suffix.
    QTest::newRow("no dot") << "README"
                            << "README"
                            << "README";
    QTest::newRow("trailing dot") << "name."
                                  << "name."
                                  << "";
  }

  void pathsAndSuffixes() {
    QFETCH(QString, input);
    QFETCH(QString, path);
    QFETCH(QString, suffix);
    QCOMPARE(Global()->urlToPath(input), path);
    QCOMPARE(Global()->suffixOnlyByFileName(input), suffix);
  }

  void classification_data() {
    // icon is the varying part of the icon resource path; kinds lists the is* checks expected
    // true, and every check not listed must be false.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("kinds");
    // Only the last suffix decides, GZ, and case does not matter for the match.
    QTest::newRow("tar.gz") << "a.TAR.GZ"
                            << "zip"
                            << "zip";
    // Containment in the list texts: "mp" is in "*.mp3" and "*mp4", "ai" in "*.aiff".
    QTest::newRow("mp") << "a.mp"
                        << "audio"
                        << "audio video";
    QTest::newRow("mp4") << "a.mp4"
                         << "video"
                         << "video";
    QTest::newRow("amr") << "voice.amr"
                         << "audio"
                         << "audio";
    QTest::newRow("au") << "x.au"
                        << "audio"
                        << "audio";
    QTest::newRow("pdf upper") << "report.PDF"
                               << "pdf"
                               << "pdf";
    QTest::newRow("txt") << "notes.txt"
                         << "txt"
                         << "txt";
    QTest::newRow("docx") << "a.docx"
                          << "word"
                          << "word";
    QTest::newRow("xlsx") << "a.xlsx"
                          << "excel"
                          << "excel";
    QTest::newRow("pptx") << "a.pptx"
                          << "ppt"
                          << "ppt";
    QTest::newRow("psd") << "a.psd"
                         << "ps"
                         << "ps";
    // The audio list matches ai too, through aiff, and the icon is the audio one, not the ai one.
    QTest::newRow("ai") << "a.ai"
                        << "audio"
                        << "audio ai";
    QTest::newRow("key") << "a.key"
                         << "keynote"
                         << "keynote";
    QTest::newRow("pages") << "a.pages"
                           << "pages"
                           << "pages";
    QTest::newRow("numbers") << "a.numbers"
                             << "numbers"
                             << "numbers";
    // No list matches: the others icon and every check false.
    QTest::newRow("unknown") << "a.xyz"
                             << "others"
                             << "";
    // An empty suffix is contained in every list.
    QTest::newRow("trailing dot") << "name."
                                  << "zip"
                                  << "zip audio video word excel ppt";
  }

  void classification() {
    QFETCH(QString, name);
    QFETCH(QString, icon);
    QFETCH(QString, kinds);
    QCOMPARE(Global()->fileIconQrc(name),
             "qrc:/images/session_page/files/file_icon_" + icon + ".png");
    // SkipEmptyParts turns the empty kinds of the unknown row into an empty list.
    const QStringList expected = kinds.split(' ', Qt::SkipEmptyParts);
    const QMap<QString, bool> found = {
        {"zip", Global()->isZip(name)},         {"audio", Global()->isAudio(name)},
        {"video", Global()->isVideo(name)},     {"word", Global()->isWordFile(name)},
        {"excel", Global()->isExcelFile(name)}, {"ppt", Global()->isPPTFile(name)},
        {"pdf", Global()->isPDF(name)},         {"ps", Global()->isPS(name)},
        {"ai", Global()->isAI(name)},           {"pages", Global()->isPages(name)},
        {"numbers", Global()->isNumbers(name)}, {"keynote", Global()->isKeynote(name)},
        {"txt", Global()->isTextFile(name)}};
    // All thirteen checks are compared, so one returning true when unlisted fails too; the failure
    // message names the check.
    for (auto it = found.constBegin(); it != found.constEnd(); ++it)
      QVERIFY2(it.value() == expected.contains(it.key()), qPrintable(it.key()));
  }

  // The file choosers start in the user's folders, or at home while one is missing
  // (never in the working folder); asking makes no folder.
  void choosersStartInTheUsersFolders() {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // HOME points at an empty temporary folder; both folders are asked again after it changes, so
    // neither answer is kept from an earlier call.
    qputenv("HOME", QFile::encodeName(home.path()));
    QCOMPARE(Global()->documentsFolder(), QUrl::fromLocalFile(home.path()));
    QCOMPARE(Global()->picturesFolder(), QUrl::fromLocalFile(home.path()));
    QVERIFY(!QFileInfo::exists(home.path() + "/Documents"));
    QVERIFY(QDir(home.path()).mkpath("Documents"));
    QVERIFY(QDir(home.path()).mkpath("Pictures"));
    // Once the folders exist they are chosen over home.
    QCOMPARE(Global()->documentsFolder(), QUrl::fromLocalFile(home.path() + "/Documents"));
    QCOMPARE(Global()->picturesFolder(), QUrl::fromLocalFile(home.path() + "/Pictures"));
    // Restores HOME for the slots that follow; an unset HOME comes back as an empty value.
    qputenv("HOME", oldHome);
  }

  void imagesAreJudgedByContent() {
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString jpeg = m_dir.filePath("photo.jpg");
    const QString disguised = m_dir.filePath("photo.png");
    QVERIFY(image.save(jpeg, "JPEG"));
    // JPEG data under a .png name.
    QVERIFY(image.save(disguised, "JPEG"));
    QVERIFY(Global()->isImage(jpeg));
    QVERIFY(Global()->isImage(QUrl::fromLocalFile(jpeg).toString()));
    // An image whose content does not match its suffix is rejected, and so is a missing file.
    QVERIFY(!Global()->isImage(disguised));
    QVERIFY(!Global()->isImage(m_dir.filePath("missing.jpg")));
    QCOMPARE(Global()->imageSize(jpeg), QSize(7, 5));
    QVERIFY(!Global()->imageSize(m_dir.filePath("missing.jpg")).isValid());
    // format reads the content, so the disguised file reports jpg.
    QCOMPARE(Global()->format(disguised), QStringLiteral("jpg"));
    QCOMPARE(Global()->suffix(jpeg), QStringLiteral("jpg"));
    // A missing file has an empty suffix here, though its name ends in .jpg.
    QCOMPARE(Global()->suffix(m_dir.filePath("missing.jpg")), QString());
    QVERIFY(Global()->fileExists(jpeg));
    QVERIFY(Global()->isDir(m_dir.path()));
    QVERIFY(!Global()->isDir(jpeg));
    // The file-dialog filter listing the accepted image suffixes.
    QCOMPARE(Global()->supportImageFormat(), QStringLiteral("*.png *.jpeg *.jpg *.bmp *.gif"));
  }

  void richTextBackToPlainText_data() {
    QTest::addColumn<QString>("plain");
    QTest::newRow("one line") << "hello";
    QTest::newRow("markup characters") << "a < b & c > d \"quoted\"";
    QTest::newRow("two lines") << "first\nsecond";
    QTest::newRow("chinese and emoji") << "你好 😀";
  }

  void richTextBackToPlainText() {
    QFETCH(QString, plain);
    // The input breaks lines inside one paragraph, as Shift+Enter does.
    QTextDocument document;
    // toHtmlEscaped keeps the markup characters as text, and each newline becomes a <br /> inside
    // one paragraph; toHtml then yields the full document the input holds.
    document.setHtml(plain.toHtmlEscaped().replace("\n", "<br />"));
    // The round trip must give back the exact text, line breaks and characters outside the basic
    // plane included.
    QCOMPARE(Global()->htmlTextToPlainText(document.toHtml()), plain);
  }

  void malformedRichTextKeepsTheWholeMessage() {
    // The <b> is closed by </p> out of order; no word may be lost, and the entity must come back
    // as &.
    const QString html = "<html><body><p>one <b>two</p> three &amp; four</body></html>";
    const QString plain = Global()->htmlTextToPlainText(html);
    QVERIFY2(plain.contains("one") && plain.contains("two") && plain.contains("three & four"),
             qPrintable(plain));
  }

  // Rich text pasted from elsewhere: every block ends a line, as it showed there.
  void pastedRichTextKeepsItsLines_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("plain");
    // A clipboard head as browsers write it; it must add no text and no line.
    const QString browserHead =
        R"(<meta http-equiv="content-type" content="text/html; charset=utf-8">)";
    QTest::newRow("paragraphs") << browserHead + "<p>first</p><p>second</p>"
                                << "first\nsecond";
    QTest::newRow("divs") << "<div>one</div><div>two</div><div>three</div>"
                          << "one\ntwo\nthree";
    QTest::newRow("line breaks") << "a<br>b<br/>c"
                                 << "a\nb\nc";
    QTest::newRow("list") << "<ul><li>x</li><li>y</li></ul>"
                          << "x\ny";
    // Fragment markers and the newlines between tags in the source add neither text nor lines.
    QTest::newRow("whole document")
        << "<html><body>\n<!--StartFragment--><p>Hi &amp; bye</p>\n<p>next</p>"
           "<!--EndFragment-->\n</body></html>"
        << "Hi & bye\nnext";
    // Inline elements join without a break, and the single space between them stays.
    QTest::newRow("inline markup") << "<span>a</span> <b>b</b>"
                                   << "a b";
    // Under pre-wrap both spaces are kept.
    QTest::newRow("kept spaces") << "<span style=\"white-space:pre-wrap\">a  b</span>"
                                 << "a  b";
    QTest::newRow("plain") << "just text"
                           << "just text";
    // Empty input gives empty output.
    QTest::newRow("empty") << ""
                           << "";
  }

  void pastedRichTextKeepsItsLines() {
    QFETCH(QString, html);
    QFETCH(QString, plain);
    QCOMPARE(Global()->richTextToPlainText(html), plain);
  }

  // Another user's text as shown: one isolated run per line, whatever marks it
  // carries; an isolate it leaves open is closed, a stray closing one dropped.
  void isolatesAnotherUsersText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // FSI, PDI, RLO and RLI as the Unicode bidirectional algorithm defines them.
    const QString fsi(QChar(0x2068)), pdi(QChar(0x2069)), rlo(QChar(0x202E));
    const QString rli(QChar(0x2067)), hebrew = QString::fromUtf8(u8"\u05e9\u05dc\u05d5\u05dd");
    const QString arabic = QString::fromUtf8(u8"\u0634\u0631\u064a\u0641");
    // Every non-empty line is wrapped in FSI … PDI, whatever its script.
    QTest::newRow("a plain name") << "Ann" << fsi + "Ann" + pdi;
    QTest::newRow("a right-to-left name") << hebrew << fsi + hebrew + pdi;
    QTest::newRow("mixed") << "Ann " + arabic + " 2" << fsi + "Ann " + arabic + " 2" + pdi;
    // The override stays inside the isolate and cannot reach text after the closing PDI.
    QTest::newRow("right-to-left override") << rlo + "txt.exe" << fsi + rlo + "txt.exe" + pdi;
    // The stray PDI is removed; left in, it would end the outer isolate early.
    QTest::newRow("a stray closing isolate")
        << "a" + pdi + rlo + "b" << fsi + "a" + rlo + "b" + pdi;
    // The open RLI gets its own PDI before the outer one.
    QTest::newRow("an isolate left open") << rli + hebrew << fsi + rli + hebrew + pdi + pdi;
    // Lines split at \n and \r\n; the separators stay outside, and each line is wrapped alone.
    QTest::newRow("lines apart") << "one\n" + rlo + "two\r\nthree"
                                 << fsi + "one" + pdi + "\n" + fsi + rlo + "two" + pdi + "\r\n" +
                                        fsi + "three" + pdi;
    // Empty stays empty, with no marks added.
    QTest::newRow("empty") << ""
                           << "";
  }

  void isolatesAnotherUsersText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(Global()->isolate(text), shown);
  }

  // For a left-to-right line: a text with nothing of right-to-left stays as it is,
  // anything else is isolated as isolate() does.
  void isolatesOnlyRightToLeftText_data() {
    // isolated tells whether isolateRightToLeft must return isolate(text) or the text untouched.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isolated");
    const QString hebrew = QString::fromUtf8(u8"\u05e9\u05dc\u05d5\u05dd");
    const QString arabic = QString::fromUtf8(u8"\u0634\u0631\u064a\u0641");
    QTest::newRow("a plain name") << "Ann" << false;
    QTest::newRow("digits and signs") << "Bob: 3 (ok), 4.5%!" << false;
    QTest::newRow("Chinese and Korean")
        << QString::fromUtf8(u8"\u5f20\u4e09 \uae40\ucca0\uc218") << false;
    // Combining marks, a left-to-right mark and an emoji outside the basic plane carry nothing
    // right-to-left.
    QTest::newRow("a combining mark") << QString::fromUtf8(u8"e\u0301") << false;
    QTest::newRow("a left-to-right mark") << QString::fromUtf8(u8"a\u200eb") << false;
    QTest::newRow("an emoji outside the basic plane")
        << QString::fromUtf8(u8"hi \U0001F600") << false;
    QTest::newRow("Hebrew") << hebrew << true;
    QTest::newRow("Arabic among Latin") << "Ann " + arabic << true;
    // Arabic-Indic digits count as right-to-left.
    QTest::newRow("Arabic digits") << QString::fromUtf8(u8"\u0661\u0662") << true;
    QTest::newRow("a right-to-left mark") << QString::fromUtf8(u8"a\u200f") << true;
    QTest::newRow("an override") << QString(QChar(0x202E)) + "txt.exe" << true;
    // A stray PDI also leads to isolation, which drops it.
    QTest::newRow("a stray closing isolate") << "a" + QString(QChar(0x2069)) << true;
    // Surrogate pairs are read as one code point, so a right-to-left letter outside the basic
    // plane is found.
    QTest::newRow("right to left outside the basic plane")
        << QString::fromUtf8(u8"\U0001E900") << true;
    // A single right-to-left line is enough for the whole text to be isolated.
    QTest::newRow("one line of two") << "one\n" + hebrew << true;
    QTest::newRow("empty") << "" << false;
  }

  void isolatesOnlyRightToLeftText() {
    QFETCH(QString, text);
    QFETCH(bool, isolated);
    // Compared against isolate's own output, so both paths share one isolated form.
    QCOMPARE(Global()->isolateRightToLeft(text), isolated ? Global()->isolate(text) : text);
  }

  // What is left without marks is laid out as its isolated form, also after an
  // isolated right-to-left name: each character stands where it stood.
  void leftToRightTextStandsWhereItsIsolatedFormDoes() {
    const QString hebrew = QString::fromUtf8(u8"\u05e9\u05dc\u05d5\u05dd");
    // A line prefix: an isolated Hebrew name followed by ": ".
    const QString who = Global()->isolate(hebrew) + QStringLiteral(": ");
    // Lays the line out as one line and returns count + 1 cursor x positions starting at from, the
    // edges of each character.
    const auto place = [](const QString& line, int from, int count) {
      QTextLayout layout(line);
      layout.beginLayout();
      QTextLine laid = layout.createLine();
      layout.endLayout();
      QList<qreal> xs;
      for (int i = 0; i <= count; ++i) xs << laid.cursorToX(from + i);
      return xs;
    };
    for (const QString& text : {QStringLiteral("Ann"), QStringLiteral("(3) ok!"),
                                QStringLiteral("1, 2 and 3."), QStringLiteral("!hi?")}) {
      const QString isolated = who + Global()->isolate(text);
      const QString kept = who + Global()->isolateRightToLeft(text);
      // In the isolated form the text starts one position later, past the FSI; equal positions
      // mean leaving the text without marks moves no character.
      QCOMPARE(place(kept, who.size(), text.size()), place(isolated, who.size() + 1, text.size()));
    }
  }

  // The text after an isolated name keeps its own direction: "(5)" after a name
  // carrying a right-to-left override reads left to right, right of the name, as
  // Qt lays it out for a shown line.
  void theTextAfterAnIsolatedNameIsNotReversed() {
    // An RLO opens the name and is never closed inside it.
    const QString name = QString(QChar(0x202E)) + QStringLiteral("abc");
    const QString line = Global()->isolate(name) + QStringLiteral("(5)");
    QTextLayout layout(line);
    layout.beginLayout();
    QTextLine laid = layout.createLine();
    QVERIFY(laid.isValid());
    layout.endLayout();
    const int open = line.indexOf(QLatin1Char('('));
    const qreal first = laid.cursorToX(open);
    // In a left-to-right run the x positions increase from '(' to '5' to ')'.
    const qreal digit = laid.cursorToX(open + 1);
    const qreal last = laid.cursorToX(open + 2);
    QVERIFY2(first < digit && digit < last, "\"(5)\" reads left to right");
    // '(' must not stand left of the cursor before 'c', allowing one unit for rounding.
    QVERIFY2(first >= laid.cursorToX(line.indexOf(QLatin1Char('c'))) - 1, "after the name");
  }
};

TESMO_CLIENT_TEST_MAIN(TestVGlobal)
#include "tst_vglobal.moc"
