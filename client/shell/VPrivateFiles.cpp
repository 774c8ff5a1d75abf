/*
 * Keeps the program's data, settings and cache folders and their files private to their owner by
 * clearing all group and other permission bits. New folders are made with mode 0700 and new files
 * with 0600; existing entries are narrowed with chmod, and links are left as they are.
 * protectProgramFolders closes each top folder at once and then walks the trees on the global
 * thread pool. protectProgramFoldersNow does the same walk before it returns.
 */
#include "shell/VPrivateFiles.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>

#include "shell/VLogged.h"

namespace {
constexpr mode_t kFolderMode = S_IRWXU;
constexpr mode_t kFileMode = S_IRUSR | S_IWUSR;
// All group and other bits; an entry that has none of them is left untouched.
constexpr mode_t kOthers = S_IRWXG | S_IRWXO;

// lstat and chmod, not following links: a link inside the data could point anywhere.
bool RestrictPath(const QByteArray& path) {
  struct stat st {};
  if (lstat(path.constData(), &st) != 0) return false;
  // A link counts as done without any change, because chmod would follow it.
  if (S_ISLNK(st.st_mode)) return true;
  if ((st.st_mode & kOthers) == 0) return true;
  // The 07777 mask drops the file-type bits of st_mode. Example: 0644 becomes 0600, and setuid or
  // sticky bits are kept.
  return chmod(path.constData(), st.st_mode & ~kOthers & 07777) == 0;
}

}  // namespace

QString VPrivateFiles::settingsFolder() {
  // The QSettings object is made only to ask for its file name; the folder is that file's parent.
  const QSettings settings(QStringLiteral("Tesmo"), QStringLiteral("Tesmo Chat"));
  return QFileInfo(settings.fileName()).absolutePath();
}

QStringList VPrivateFiles::programFolders() {
  QStringList folders;
  for (const QString& folder :
       {QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), settingsFolder(),
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation)}) {
    // Locations that cannot be determined come back empty and are skipped; duplicate folders are
    // not removed.
    if (!folder.isEmpty()) folders << folder;
  }
  return folders;
}

bool VPrivateFiles::makeFolder(const QString& path) {
  if (path.isEmpty()) return false;
  // The folders that do not exist yet, from the outermost in.
  QStringList missing;
  // Example: for "/a/b/c" where only "/a" exists, missing becomes ["/a/b", "/a/b/c"], outermost
  // first, so each mkdir has its parent.
  QString folder = QDir::cleanPath(QDir(path).absolutePath());
  while (!QFileInfo::exists(folder)) {
    missing.prepend(folder);
    const QString parent = QFileInfo(folder).path();
    // Reaching the root stops the walk even when the root does not exist.
    if (parent == folder) break;
    folder = parent;
  }
  bool made = true;
  for (const QString& step : missing) {
    const QByteArray name = QFile::encodeName(step);
    // Made private from the start: never a moment with wider rights.
    if (mkdir(name.constData(), kFolderMode) == 0) {
      // Whatever the umask took away.
      chmod(name.constData(), kFolderMode);
    } else if (errno != EEXIST) {
      made = false;
      break;
    }
  }
  if (!made) qWarning() << Q_FUNC_INFO << "cannot make" << VLogged("folder", path);
  // A made folder is not enough: an existing non-folder at path gives false.
  return made && QFileInfo(path).isDir();
}

bool VPrivateFiles::restrict(const QString& path) { return RestrictPath(QFile::encodeName(path)); }

bool VPrivateFiles::prepareFile(const QString& path) {
  if (path.isEmpty()) return false;
  makeFolder(QFileInfo(path).absolutePath());
  const QByteArray name = QFile::encodeName(path);
  // O_EXCL never opens or truncates an existing entry and does not follow a link at that name. The
  // makeFolder result is ignored; a missing folder makes open fail, which returns false.
  const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  return errno == EEXIST && RestrictPath(name);
}

void VPrivateFiles::restrictTree(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return;
  restrict(folder);
  // Without FollowSymlinks the walk does not enter linked folders. Failures of restrict are
  // ignored.
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) restrict(it.next());
}

void VPrivateFiles::protectProgramFolders() {
  const QStringList folders = programFolders();
  for (const QString& folder : folders) {
    makeFolder(folder);
    // Closed to others at once: nothing inside can be reached past this folder.
    restrict(folder);
  }
  // The list is copied into the task, and this function returns before the walk ends.
  QThreadPool::globalInstance()->start([folders] {
    for (const QString& folder : folders) restrictTree(folder);
  });
}

// The same work as protectProgramFolders, done entirely on the calling thread before it returns.
void VPrivateFiles::protectProgramFoldersNow() {
  for (const QString& folder : programFolders()) {
    makeFolder(folder);
    restrictTree(folder);
  }
}
