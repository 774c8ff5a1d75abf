// One program per profile, with real second processes: a later start on the same
// settings or data folder hands over to the program holding it, which is asked to
// come to the front; programs on other folders run side by side; a lock left by a
// program that died does not keep the next one from starting.
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

#include "shell/VSingleInstance.h"
#include "support/ClientTestMain.h"

namespace {
const char kChild[] = "--instance-child";
const char kDyingChild[] = "--dying-instance-child";
// A later start that found the profile taken.
constexpr int kHandedOver = 3;

void Say(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// A program on the folders given after the flag: "first" when the profile is its
// own, then "front" for every later start that handed over, until its standard
// input ends; or it ends with kHandedOver.
int Child(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  VSingleInstance instance(QCoreApplication::arguments().mid(2));
  if (!instance.claim()) return kHandedOver;
  QObject::connect(&instance, &VSingleInstance::activationRequested, [] { Say("front"); });
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&input] {
    char buffer[64];
    if (read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0) {
      input.setEnabled(false);
      QCoreApplication::quit();
    }
  });
  Say("first");
  return app.exec();
}

// Takes the profile, then dies as a crash would leave it: lock and socket files stay.
int DyingChild(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  VSingleInstance instance(QCoreApplication::arguments().mid(2));
  if (!instance.claim()) return kHandedOver;
  Say("first");
  raise(SIGKILL);
  return 0;
}

class Program {
 public:
  explicit Program(const QStringList& folders, const char* flag = kChild) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(), QStringList{flag} + folders);
  }
  ~Program() {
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

 private:
  QProcess m_process;
};
}  // namespace

class TestSingleInstance : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  QString Folder(const QString& name) { return m_dir.filePath(name); }

 private slots:
  void initTestCase() { QVERIFY(m_dir.isValid()); }

  // The profile is the settings and the data folder: a later start sharing either
  // with a running program hands over to it and ends; one sharing neither runs
  // beside it.
  void laterStartOnTheProfileHandsOver_data() {
    QTest::addColumn<QStringList>("later");
    QTest::addColumn<bool>("handsOver");
    QTest::newRow("same folders") << QStringList{"data", "config"} << true;
    QTest::newRow("same settings folder") << QStringList{"data2", "config"} << true;
    QTest::newRow("same data folder") << QStringList{"data", "config2"} << true;
    QTest::newRow("other folders") << QStringList{"data2", "config2"} << false;
  }

  void laterStartOnTheProfileHandsOver() {
    QFETCH(QStringList, later);
    QFETCH(bool, handsOver);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    VSingleInstance first({Folder(tag + "/data"), Folder(tag + "/config")});
    QSignalSpy front(&first, &VSingleInstance::activationRequested);
    QVERIFY(first.claim());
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
    QVERIFY(next.claim());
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
    QVERIFY(next.claim());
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
    QVERIFY(next.claim());
  }

  // Only the program's own word is taken: other bytes on the socket end the
  // connection and bring nothing to the front.
  void otherWordsBringNothingToTheFront() {
    const QString folder = Folder("words");
    VSingleInstance holder({folder});
    QSignalSpy front(&holder, &VSingleInstance::activationRequested);
    QVERIFY(holder.claim());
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
  return ClientTest::Run<TestSingleInstance>(argc, argv);
}

#include "tst_singleinstance.moc"
