// One program per profile, with real second processes: a later start on the same
// settings or data folder hands over to the program holding it, which is asked to
// come to the front, whatever temporary folder each was started with; programs on
// other folders run side by side; a lock left by a program that died does not keep
// the next one from starting; a program that holds the profile but does not answer
// makes the later start tell the user and end with a failure.
#include <signal.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <vector>

#include "shell/VSingleInstance.h"
#include "shell/VTranslator.h"
#include "support/ClientTestMain.h"

namespace {
const char kChild[] = "--instance-child";
const char kDyingChild[] = "--dying-instance-child";
const char kHolderChild[] = "--holder-child";
const char kProgramChild[] = "--program-child";
// A later start that found the profile taken, by a program that answered or not.
constexpr int kHandedOver = 3;
constexpr int kUnanswered = 4;

void Say(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Ends when its standard input ends.
void QuitWithInput(QSocketNotifier& input) {
  QObject::connect(&input, &QSocketNotifier::activated, [&input] {
    char buffer[64];
    if (read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0) {
      input.setEnabled(false);
      QCoreApplication::quit();
    }
  });
}

// The folders given after the flag, else the profile the program would take;
// called before the application object, whose names select the profile.
QStringList FoldersOf(int argc, char** argv) {
  QStringList folders;
  for (int i = 2; i < argc; ++i) folders << QString::fromLocal8Bit(argv[i]);
  if (!folders.isEmpty()) return folders;
  VStartup::setProcessAttributes();
  return VSingleInstance::profileFolders();
}

// A program on the folders given after the flag (none: the program's profile):
// "first" when the profile is its own, then "front" for every later start that
// handed over, until its standard input ends; or it ends with kHandedOver or
// kUnanswered.
int Child(int argc, char** argv) {
  const QStringList folders = FoldersOf(argc, argv);
  QCoreApplication app(argc, argv);
  VSingleInstance instance(folders);
  switch (instance.claim()) {
    case VSingleInstance::Claim::Taken:
      break;
    case VSingleInstance::Claim::HandedOver:
      return kHandedOver;
    case VSingleInstance::Claim::Unanswered:
      return kUnanswered;
  }
  QObject::connect(&instance, &VSingleInstance::activationRequested, [] { Say("front"); });
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QuitWithInput(input);
  Say("first");
  return app.exec();
}

// Holds the program's profile as a hung program would: its locks taken, and its
// sockets ("silent") taking connections and never answering, or ("deaf") none.
// Says "held", then runs until its standard input ends.
int HolderChild(int argc, char** argv) {
  const bool silent = argc > 2 && qstrcmp(argv[2], "silent") == 0;
  const QStringList folders = FoldersOf(2, argv);
  QCoreApplication app(argc, argv);
  std::vector<std::unique_ptr<QLockFile>> locks;
  std::vector<std::unique_ptr<QLocalServer>> servers;
  for (const QString& folder : folders) {
    QDir().mkpath(folder);
    locks.push_back(std::make_unique<QLockFile>(QDir(folder).filePath("instance.lock")));
    locks.back()->setStaleLockTime(0);
    if (!locks.back()->tryLock(0)) return 2;
    if (!silent) continue;
    servers.push_back(std::make_unique<QLocalServer>());
    QLocalServer::removeServer(VSingleInstance::socketName(folder));
    if (!servers.back()->listen(VSingleInstance::socketName(folder))) return 2;
  }
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QuitWithInput(input);
  Say("held");
  return app.exec();
}

// Reads every message box the program shows, "notice:" and its text, and closes
// it with its button as the user would.
class NoticeReader : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box && event->type() == QEvent::Show) {
      QTimer::singleShot(0, box, [box] {
        Say(("notice:" + box->text()).toUtf8().constData());
        box->buttons().first()->click();
      });
    }
    return false;
  }
};

void WatchForNotices() { qApp->installEventFilter(new NoticeReader); }

// The program itself, as started from the desktop; a start that gets the profile
// says "running" once its first window is there, and ends.
int ProgramChild(int argc, char** argv) {
  qAddPreRoutine(WatchForNotices);
  return VStartup::run(argc, argv, [] {
    Say("running");
    return false;
  });
}

// Takes the profile, then dies as a crash would leave it: lock and socket files stay.
int DyingChild(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  VSingleInstance instance(QCoreApplication::arguments().mid(2));
  if (instance.claim() != VSingleInstance::Claim::Taken) return kHandedOver;
  Say("first");
  raise(SIGKILL);
  return 0;
}

class Program {
 public:
  explicit Program(
      const QStringList& folders, const char* flag = kChild,
      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setProcessEnvironment(environment);
    m_process.start(QCoreApplication::applicationFilePath(), QStringList{flag} + folders);
  }
  ~Program() {
    // A stopped one goes on, to end as asked.
    if (m_process.processId() > 0) kill(pid_t(m_process.processId()), SIGCONT);
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(20000)) m_process.kill();
    m_process.waitForFinished(5000);
  }
  // The next line it prints, "" when it prints none in time.
  QString line(int timeoutMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!m_process.canReadLine() && clock.elapsed() < timeoutMs) m_process.waitForReadyRead(100);
    return m_process.canReadLine() ? QString::fromUtf8(m_process.readLine()).trimmed() : QString();
  }
  // Its exit code once it ended by itself, -1 when it still runs.
  int exitCode(int timeoutMs = 20000) {
    if (m_process.state() != QProcess::NotRunning) m_process.waitForFinished(timeoutMs);
    if (m_process.state() != QProcess::NotRunning) return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -2;
  }
  bool running() const { return m_process.state() != QProcess::NotRunning; }
  void quit() { m_process.closeWriteChannel(); }
  bool signal(int number) {
    return m_process.processId() > 0 && kill(pid_t(m_process.processId()), number) == 0;
  }

 private:
  QProcess m_process;
};

// A start on the profile under `home`, with the given temporary and runtime folders.
QProcessEnvironment ProfileEnvironment(const QString& home, const QString& temporary,
                                       const QString& runtime) {
  QDir().mkpath(temporary);
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_DATA_HOME", home + "/data");
  environment.insert("XDG_CONFIG_HOME", home + "/config");
  environment.insert("XDG_CACHE_HOME", home + "/cache");
  environment.insert("TMPDIR", temporary);
  environment.insert("XDG_RUNTIME_DIR", runtime);
  return environment;
}

// The notice as the program shows it in the language.
QString ExpectedNotice(int language) {
  static const char* const kFiles[] = {"en_us", "zh_cn", "zh_tw", "ko_kr"};
  QTranslator translator;
  if (!translator.load(QStringLiteral("TesmoChat_%1.qm").arg(QLatin1String(kFiles[language])),
                       QStringLiteral(":/i18n")))
    return QStringLiteral("<no translation>");
  QCoreApplication::installTranslator(&translator);
  const QString text = VSingleInstance::unansweredText();
  QCoreApplication::removeTranslator(&translator);
  return text;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class Holder { Stopped, Silent, Deaf };
}  // namespace

Q_DECLARE_METATYPE(Holder)

class TestSingleInstance : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  QString Folder(const QString& name) { return m_dir.filePath(name); }

 private slots:
  void initTestCase() { QVERIFY(m_dir.isValid()); }

  // The profile is the settings and the data folder: a later start sharing either
  // with a running program hands over to it and ends; one sharing neither runs
  // beside it.
  // Folders with paths too long for a socket address have their sockets elsewhere,
  // still one per folder; so do folders whose file system takes no socket (a
  // network-mounted home), here a folder standing where the socket would be.
  void laterStartOnTheProfileHandsOver_data() {
    QTest::addColumn<QStringList>("later");
    QTest::addColumn<bool>("handsOver");
    QTest::addColumn<bool>("longPaths");
    QTest::addColumn<bool>("noSocketInFolder");
    QTest::newRow("same folders") << QStringList{"data", "config"} << true << false << false;
    QTest::newRow("same settings folder")
        << QStringList{"data2", "config"} << true << false << false;
    QTest::newRow("same data folder") << QStringList{"data", "config2"} << true << false << false;
    QTest::newRow("other folders") << QStringList{"data2", "config2"} << false << false << false;
    QTest::newRow("same folders, long paths")
        << QStringList{"data", "config"} << true << true << false;
    QTest::newRow("other folders, long paths")
        << QStringList{"data2", "config2"} << false << true << false;
    QTest::newRow("same folders, no socket in them")
        << QStringList{"data", "config"} << true << false << true;
    QTest::newRow("same settings folder, no socket in them")
        << QStringList{"data2", "config"} << true << false << true;
    QTest::newRow("other folders, no socket in them")
        << QStringList{"data2", "config2"} << false << false << true;
  }

  void laterStartOnTheProfileHandsOver() {
    QFETCH(QStringList, later);
    QFETCH(bool, handsOver);
    QFETCH(bool, longPaths);
    QFETCH(bool, noSocketInFolder);
    QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    if (longPaths) tag += '/' + QString(110, 'l');
    if (noSocketInFolder) {
      // Not removable as a stale socket would be, whoever runs the test.
      for (const char* name : {"data", "config", "data2", "config2"}) {
        const QString obstacle = Folder(tag + "/" + name + "/instance.socket");
        QVERIFY(QDir().mkpath(obstacle));
        QFile keep(obstacle + "/keep");
        QVERIFY(keep.open(QIODevice::WriteOnly));
      }
    }
    VSingleInstance first({Folder(tag + "/data"), Folder(tag + "/config")});
    QSignalSpy front(&first, &VSingleInstance::activationRequested);
    QCOMPARE(first.claim(), VSingleInstance::Claim::Taken);
    QStringList folders;
    for (const QString& name : later) folders << Folder(tag + "/" + name);
    Program second(folders);
    if (handsOver) {
      // The first is asked while the second waits for its answer.
      QTRY_COMPARE_WITH_TIMEOUT(front.count(), 1, 20000);
      QCOMPARE(second.exitCode(), kHandedOver);
      return;
    }
    // Both run; a third start on the second's profile reaches the second alone.
    QCOMPARE(second.line(), QString("first"));
    Program third(folders);
    QCOMPARE(third.exitCode(), kHandedOver);
    QCOMPARE(second.line(), QString("front"));
    QVERIFY(second.running());
    QCOMPARE(front.count(), 0);
    second.quit();
    QCOMPARE(second.exitCode(), 0);
  }

  // The program's socket lives with the profile: a start with another temporary or
  // runtime folder (another session's, or another user's setting) still reaches
  // the program holding it.
  void laterStartReachesTheFirstWhateverItsTemporaryFolder_data() {
    QTest::addColumn<bool>("otherTemporary");
    QTest::addColumn<bool>("otherRuntime");
    QTest::newRow("another temporary folder") << true << false;
    QTest::newRow("another runtime folder") << false << true;
  }

  void laterStartReachesTheFirstWhateverItsTemporaryFolder() {
    QFETCH(bool, otherTemporary);
    QFETCH(bool, otherRuntime);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    const QString home = Folder(tag + "/home");
    Program first({}, kChild,
                  ProfileEnvironment(home, Folder(tag + "/tmp1"), Folder(tag + "/run1")));
    QCOMPARE(first.line(), QString("first"));
    Program later({}, kProgramChild,
                  ProfileEnvironment(home, Folder(tag + (otherTemporary ? "/tmp2" : "/tmp1")),
                                     Folder(tag + (otherRuntime ? "/run2" : "/run1"))));
    QCOMPARE(later.exitCode(120000), 0);
    QCOMPARE(first.line(), QString("front"));
    QCOMPARE(later.line(1000), QString());
    first.quit();
    QCOMPARE(first.exitCode(), 0);
  }

  // A program that holds the profile but does not answer (stopped, hung with its
  // socket open, or without one): the later start neither runs beside it nor ends
  // as if it had handed over. It tells the user, in the language the settings hold
  // (simplified Chinese when they hold none), and ends with a failure once the user
  // closed the notice; the holder keeps the profile. The settings are the holder's:
  // the later start leaves them as they were, byte for byte, also where it fell
  // back to its own language.
  void startOnAProfileWhoseProgramDoesNotAnswerFails_data() {
    QTest::addColumn<Holder>("holder");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("stopped program, in Korean")
        << Holder::Stopped << QVariant(int(VTranslator::KO_KR)) << int(VTranslator::KO_KR);
    QTest::newRow("socket that never answers, in English")
        << Holder::Silent << QVariant(int(VTranslator::EN_US)) << int(VTranslator::EN_US);
    QTest::newRow("no socket, no language stored")
        << Holder::Deaf << QVariant() << int(VTranslator::ZH_CN);
    QTest::newRow("stopped program, a number naming no language")
        << Holder::Stopped << QVariant(7) << int(VTranslator::ZH_CN);
    QTest::newRow("no socket, not a number")
        << Holder::Deaf << QVariant(QStringLiteral("korean")) << int(VTranslator::ZH_CN);
  }

  void startOnAProfileWhoseProgramDoesNotAnswerFails() {
    QFETCH(Holder, holder);
    QFETCH(QVariant, stored);
    QFETCH(int, shown);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    const QString home = Folder(tag + "/home");
    const QProcessEnvironment environment =
        ProfileEnvironment(home, Folder(tag + "/tmp"), Folder(tag + "/run"));
    // As the holder left them: an account logged in, its values in its own group.
    const QString settingsFile = home + "/config/Tesmo/Tesmo Chat.conf";
    {
      QSettings settings(settingsFile, QSettings::IniFormat);
      settings.setValue("SETTINGS_ACCOUNTS_GROUP/LastloginAccount", "held@x");
      settings.setValue("held@x/MY_ACCOUNT", "held@x");
      if (stored.isValid()) settings.setValue("held@x/CurrentLanguage", stored);
      settings.setValue("held@x/MessagePromptToneSwitch", true);
      settings.sync();
      QCOMPARE(settings.status(), QSettings::NoError);
    }
    const QByteArray settingsBefore = FileBytes(settingsFile);
    QVERIFY(!settingsBefore.isEmpty());
    const QString expected = ExpectedNotice(shown);
    if (shown != VTranslator::EN_US) QVERIFY(expected != ExpectedNotice(VTranslator::EN_US));
    std::unique_ptr<Program> held;
    if (holder == Holder::Stopped) {
      held = std::make_unique<Program>(QStringList(), kChild, environment);
      QCOMPARE(held->line(), QString("first"));
      QVERIFY(held->signal(SIGSTOP));
    } else {
      held = std::make_unique<Program>(QStringList{holder == Holder::Silent ? "silent" : "deaf"},
                                       kHolderChild, environment);
      QCOMPARE(held->line(), QString("held"));
    }
    Program later({}, kProgramChild, environment);
    QCOMPARE(later.line(120000), "notice:" + expected);
    QCOMPARE(later.exitCode(60000), VStartup::kUnansweredExitCode);
    QVERIFY(held->running());
    QCOMPARE(FileBytes(settingsFile), settingsBefore);
  }

  // The profile is free again once its program ended: the next start takes it.
  void profileIsFreeOnceItsProgramEnded() {
    const QStringList folders{Folder("ended/data"), Folder("ended/config")};
    {
      Program program(folders);
      QCOMPARE(program.line(), QString("first"));
      program.quit();
      QCOMPARE(program.exitCode(), 0);
    }
    VSingleInstance next(folders);
    QCOMPARE(next.claim(), VSingleInstance::Claim::Taken);
  }

  // A program killed on the spot leaves its lock and socket files behind; the next
  // start takes the profile at once, and later starts reach the new holder.
  void crashLeavesNothingThatBlocks() {
    const QStringList folders{Folder("crash/data"), Folder("crash/config")};
    {
      Program dying(folders, kDyingChild);
      QCOMPARE(dying.line(), QString("first"));
      QCOMPARE(dying.exitCode(), -2);
    }
    for (const QString& folder : folders)
      QVERIFY(QFileInfo::exists(QDir(folder).filePath("instance.lock")));
    QElapsedTimer clock;
    clock.start();
    VSingleInstance next(folders);
    QSignalSpy front(&next, &VSingleInstance::activationRequested);
    QCOMPARE(next.claim(), VSingleInstance::Claim::Taken);
    QVERIFY2(clock.elapsed() < 10000, "waited for the dead program");
    Program later(folders);
    QTRY_COMPARE_WITH_TIMEOUT(front.count(), 1, 20000);
    QCOMPARE(later.exitCode(), kHandedOver);
  }

  // The lock file of a program that died names a process id that a program of the
  // same name has since: nothing answers for the profile and the file is not held,
  // so the start takes it over.
  void lockNamingAReusedProcessIdIsTakenOver() {
    const QString folder = Folder("reused");
    QVERIFY(QDir().mkpath(folder));
    QFile lock(QDir(folder).filePath("instance.lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // This test's own id and name: a live process of the same program.
    lock.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
               QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
               QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();
    VSingleInstance next({folder});
    QCOMPARE(next.claim(), VSingleInstance::Claim::Taken);
  }

  // Only the program's own word is taken: other bytes on the socket end the
  // connection and bring nothing to the front.
  void otherWordsBringNothingToTheFront() {
    const QString folder = Folder("words");
    VSingleInstance holder({folder});
    QSignalSpy front(&holder, &VSingleInstance::activationRequested);
    QCOMPARE(holder.claim(), VSingleInstance::Claim::Taken);
    for (const QByteArray& words : {QByteArray("hello\n"), QByteArray(200, 'x')}) {
      QLocalSocket socket;
      socket.connectToServer(VSingleInstance::socketName(folder));
      QVERIFY(socket.waitForConnected(5000));
      socket.write(words);
      QVERIFY(socket.waitForBytesWritten(5000));
      QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, 20000);
    }
    QCOMPARE(front.count(), 0);
  }
};

int main(int argc, char** argv) {
  if (argc >= 2 && qstrcmp(argv[1], kChild) == 0) return Child(argc, argv);
  if (argc >= 2 && qstrcmp(argv[1], kDyingChild) == 0) return DyingChild(argc, argv);
  if (argc >= 2 && qstrcmp(argv[1], kHolderChild) == 0) return HolderChild(argc, argv);
  if (argc >= 2 && qstrcmp(argv[1], kProgramChild) == 0) return ProgramChild(argc, argv);
  return ClientTest::Run<TestSingleInstance>(argc, argv);
}

#include "tst_singleinstance.moc"
