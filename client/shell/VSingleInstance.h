#ifndef TESMO_CLIENT_SHELL_VSINGLEINSTANCE_H
#define TESMO_CLIENT_SHELL_VSINGLEINSTANCE_H

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

class QLocalServer;
class QLockFile;

// One program per profile: the settings and data folders. A second program on the
// same folders would log the same account in beside the first, which then gets no
// messages and no kick-out while it looks online. A later start finds the profile
// taken, asks the program holding it to come to the front, and ends.
//
// Each folder holds a lock file; the program holding it listens on a local socket
// in the folder itself, so that every start on the profile finds it whatever its
// temporary folder (where the folder takes no socket, at a name keyed by it in the
// user's runtime folder). A lock left by a program that crashed names a process
// that is gone and is taken over.
class VSingleInstance : public QObject {
  Q_OBJECT

 public:
  enum class Claim {
    // The profile is this program's from now on.
    Taken,
    // Another program holds it and was asked to come to the front.
    HandedOver,
    // Another program holds it and does not answer (hung, stopped, or another
    // user's): this start can neither run nor hand over.
    Unanswered
  };
  Q_ENUM(Claim)

  // The profile's folders as the program resolves them: data, settings.
  static QStringList profileFolders();

  explicit VSingleInstance(const QStringList& folders = profileFolders(),
                           QObject* parent = nullptr);
  ~VSingleInstance() override;

  // A folder that cannot hold a lock (not writable) does not keep the program
  // from running.
  Claim claim();

  // The local socket of a folder's program: a path in the folder, or, when that
  // is too long for a socket address, one keyed by the folder in the user's
  // runtime folder.
  static QString socketName(const QString& folder);
  // The names the program listens at, first that takes a socket: socketName, then
  // the keyed one when the folder's own file system refuses sockets.
  static QStringList socketNames(const QString& folder);

  // What the user is told when the program holding the profile does not answer.
  static QString unansweredText();
  // Tells it in a message box and returns once the user closed it.
  static void tellUnanswered();

 signals:
  // A later start on this profile handed over to this program.
  void activationRequested();

 private:
  // Asks the program holding the folder to come to the front; false when it
  // could not be reached.
  static bool handOver(const QString& folder);
  static QString keyedSocketName(const QString& folder);
  void listen(const QString& folder);
  void onConnection(QLocalServer* server);

  QStringList m_folders;
  std::vector<std::unique_ptr<QLockFile>> m_locks;
};

#endif
