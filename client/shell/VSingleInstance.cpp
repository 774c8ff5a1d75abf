#include "shell/VSingleInstance.h"

#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QThread>

#include "shell/VLogged.h"
#include "shell/VPrivateFiles.h"

namespace {
const char kLockName[] = "instance.lock";
const char kSocketName[] = "instance.socket";
// The longest path a local socket address holds, its terminating zero left out.
constexpr int kLongestSocketPath = int(sizeof(sockaddr_un::sun_path)) - 1;
const QByteArray kShow = QByteArrayLiteral("show\n");
const QByteArray kShown = QByteArrayLiteral("shown\n");
// Time for the program holding the profile to answer. It listens right after it
// took its locks, so a start in the same instant waits a moment at most.
constexpr int kHandOverMs = 5000;
constexpr int kRetryMs = 50;
// Nothing the program says is longer.
constexpr int kLongestLine = 64;

QLockFile::LockError TryLock(QLockFile& lock) {
  // Held for the whole run: never stale by its age, only when its program is gone.
  lock.setStaleLockTime(0);
  return lock.tryLock(0) ? QLockFile::NoError : lock.error();
}

bool FitsSocketAddress(const QString& path) {
  return QFile::encodeName(path).size() <= kLongestSocketPath;
}
}  // namespace

QStringList VSingleInstance::profileFolders() {
  QStringList folders{QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                      VPrivateFiles::settingsFolder()};
  folders.removeAll(QString());
  folders.removeDuplicates();
  return folders;
}

VSingleInstance::VSingleInstance(const QStringList& folders, QObject* parent)
    : QObject(parent), m_folders(folders) {}

VSingleInstance::~VSingleInstance() = default;

QString VSingleInstance::socketName(const QString& folder) { return socketNames(folder).first(); }

QStringList VSingleInstance::socketNames(const QString& folder) {
  const QString inFolder = QDir(folder).absoluteFilePath(QLatin1String(kSocketName));
  if (FitsSocketAddress(inFolder)) return {inFolder, keyedSocketName(folder)};
  return {keyedSocketName(folder)};
}

QString VSingleInstance::keyedSocketName(const QString& folder) {
  // Keyed by where the folder really is: each profile has its own, and every
  // start on one profile computes the same.
  const QString canonical = QDir(folder).canonicalPath();
  const QByteArray key =
      QCryptographicHash::hash(
          (canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical).toUtf8(),
          QCryptographicHash::Sha1)
          .toHex()
          .left(16);
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty()) {
    const QString inRuntime =
        QDir(runtime).absoluteFilePath(QStringLiteral("tesmochat-") + QString::fromLatin1(key));
    if (FitsSocketAddress(inRuntime)) return inRuntime;
  }
  // The temporary folder is shared by every user: the user's id keeps the names apart.
  return QDir(QDir::tempPath())
      .absoluteFilePath(
          QStringLiteral("tesmochat-%1-%2").arg(getuid()).arg(QString::fromLatin1(key)));
}

QString VSingleInstance::unansweredText() {
  return tr(
      "Tesmo Chat is already running but does not respond. Close it, or end it if it "
      "hangs, then start Tesmo Chat again.");
}

void VSingleInstance::tellUnanswered() {
  QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), unansweredText(),
                  QMessageBox::Ok);
  box.exec();
}

VSingleInstance::Claim VSingleInstance::claim() {
  QStringList held;
  for (const QString& folder : qAsConst(m_folders)) {
    VPrivateFiles::makeFolder(folder);
    const QString path = QDir(folder).filePath(QLatin1String(kLockName));
    auto lock = std::make_unique<QLockFile>(path);
    QLockFile::LockError error = TryLock(*lock);
    if (error == QLockFile::LockFailedError) {
      if (handOver(folder)) {
        qInfo() << "TesmoChat already runs on this profile; it was brought to the front";
        m_locks.clear();
        return Claim::HandedOver;
      }
      // No program answers for the folder. The file may name a process id given to
      // another program of the same name since: its holder keeps an advisory lock on
      // it while it runs, which the system drops with the process, and only a file
      // without that lock is removed.
      if (lock->removeStaleLockFile()) error = TryLock(*lock);
      if (error == QLockFile::LockFailedError) {
        qWarning() << Q_FUNC_INFO << "the program holding the profile does not answer";
        m_locks.clear();
        return Claim::Unanswered;
      }
    }
    if (error != QLockFile::NoError) {
      qWarning() << Q_FUNC_INFO << "no lock in" << VLogged("folder", folder) << "error"
                 << int(error);
      continue;
    }
    m_locks.push_back(std::move(lock));
    held << folder;
  }
  for (const QString& folder : qAsConst(held)) listen(folder);
  return Claim::Taken;
}

bool VSingleInstance::handOver(const QString& folder) {
  // The holder listens at the first name that took a socket (the folder's own
  // file system may refuse one).
  const QStringList names = socketNames(folder);
  QElapsedTimer clock;
  clock.start();
  do {
    for (const QString& name : names) {
      QLocalSocket socket;
      socket.connectToServer(name);
      if (!socket.waitForConnected(kHandOverMs)) continue;
      socket.write(kShow);
      while (socket.waitForReadyRead(kHandOverMs)) {
        if (socket.canReadLine()) return socket.readLine() == kShown;
        if (socket.bytesAvailable() > kLongestLine) return false;
      }
      return false;
    }
    // Not listening yet, or no longer: asked again for a moment.
    QThread::msleep(kRetryMs);
  } while (clock.elapsed() < kHandOverMs);
  return false;
}

void VSingleInstance::listen(const QString& folder) {
  auto* server = new QLocalServer(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  // A file system that takes no socket (a network-mounted home) leaves the name
  // keyed by the folder, which later starts try next.
  for (const QString& name : socketNames(folder)) {
    if (!server->listen(name)) {
      // A socket left by a program that ended without closing it: the lock is this
      // program's, so nobody listens there any more.
      QLocalServer::removeServer(name);
      if (!server->listen(name)) {
        qInfo() << Q_FUNC_INFO << "no socket at" << VLogged("path", name) << server->errorString();
        continue;
      }
    }
    connect(server, &QLocalServer::newConnection, this, [this, server] { onConnection(server); });
    return;
  }
  qWarning() << Q_FUNC_INFO << "cannot listen for later starts";
  delete server;
}

void VSingleInstance::onConnection(QLocalServer* server) {
  while (QLocalSocket* socket = server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kLongestLine) socket->abort();
        return;
      }
      if (socket->readLine() != kShow) {
        socket->abort();
        return;
      }
      socket->write(kShown);
      socket->flush();
      emit activationRequested();
    });
  }
}
