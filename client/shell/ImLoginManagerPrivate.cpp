/*
 * Sets up one account's login session: the constructor computes a device id from the processor
 * once, and each login makes the account's folders, opens or creates its SQLite database, and then
 * hands credentials and that id to the engine bridge. Folders must come before the database, and
 * the database path goes to the bridge before the login call and MakeRegister. The request helpers
 * build query URLs with percent-encoded values and a fresh transaction id. Each request keeps its
 * new dialog id in a member. The QR helper starts the poll and returns a display address that
 * carries the same query.
 */
#include "shell/ImLoginManagerPrivate.h"

#include <cpuid.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QUrl>

#include "shell/ImLoginManager.h"
#include "shell/ImUiInterface.h"
#include "shell/VLogged.h"
#include "shell/VPrivateFiles.h"

namespace {
// Passed as the last argument to both SetMobileLogin and SetQRLogin.
constexpr int kLoginMode = 1;
// The database sits at <app data>/data/<account>/ plus this name, beside the folders that
// makeAccountFolders creates.
const char kDatabaseFileName[] = "tesChat.db";
// The maker's mobile-app download page; TESMO_SERVER replaces its host.
const char kDownloadHost[] = "www.tesmochat.com";
const char kDownloadPath[] = "/down/#/tesmochat";

// Values pasted into a query are percent-encoded: a "+" would otherwise arrive
// as a space.
QString Encoded(const QString& value) {
  // Everything outside the unreserved characters is escaped, e.g. "+86" becomes "%2B86" and "a b"
  // becomes "a%20b".
  return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Gives a fresh value on each call; it fills the transid parameters and the QR auid.
QString NewTransId() { return QString::fromUtf8(ImUiInterface::instance()->NewTransID("")); }

// Upper-case hexadecimal of EDX, then EAX, of the processor identification leaf 1.
QString ComputeDeviceId() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // If leaf 1 is not available, both registers become zero and the id is "00". Digits are not
  // zero-padded, so edx 0x1F and eax 0xA give "1FA".
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) eax = edx = 0;
  return QString::number(edx, 16).toUpper() + QString::number(eax, 16).toUpper();
}
}  // namespace

// deviceId is fixed for the object's lifetime and goes into every login and QR query.
ImLoginManagerPrivate::ImLoginManagerPrivate() : deviceId(ComputeDeviceId()) {}

// This is the root for app.cfg and for every per-account data folder.
QString ImLoginManagerPrivate::dataBase() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString ImLoginManagerPrivate::appCfgPath() { return dataBase() + QStringLiteral("/app.cfg"); }

// A rejected name returns false before any member or folder is touched. Otherwise all five folder
// members are set, each ending in "/" so that file names can be appended. They are set whatever
// makePath returns.
bool ImLoginManagerPrivate::makeAccountFolders(const QString& account) {
  if (!ImLoginManager::isSafeAccountName(account)) {
    qWarning() << Q_FUNC_INFO << "refusing an account name that is no folder name";
    return false;
  }
  ImUiInterface* bridge = ImUiInterface::instance();
  const QString folder = dataBase() + QStringLiteral("/data/") + account;
  portraitsFolder = folder + QStringLiteral("/Portraits/");
  bridge->makePath(portraitsFolder);
  audioFolder = folder + QStringLiteral("/Audio/");
  bridge->makePath(audioFolder);
  documentsFolder = folder + QStringLiteral("/Documents/");
  bridge->makePath(documentsFolder);
  imagesFolder = folder + QStringLiteral("/Images/");
  bridge->makePath(imagesFolder);
  videoFolder = folder + QStringLiteral("/Video/");
  bridge->makePath(videoFolder);
  return true;
}

void ImLoginManagerPrivate::initDatabase(const QString& path) {
  // The path names the account (a phone number): it stays out of the output.
  qDebug() << Q_FUNC_INFO;
  {
    // Replaces the default connection of an earlier login.
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    // The unnamed call makes the default connection. The enclosing block ends this handle's
    // lifetime before SetDatabase, so a later login's removeDatabase finds no handle of it still
    // open.
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    database.setDatabaseName(path);
    // On a new path the folder is made first, then the file is prepared, then SQLite creates it on
    // open. An existing file only has its access narrowed.
    if (!QFileInfo::exists(path)) {
      qDebug() << "first init and create DB !!!";
      const QString folder = QFileInfo(path).absolutePath();
      if (!QDir(folder).exists()) {
        if (VPrivateFiles::makeFolder(folder))
          qDebug() << "made the database folder";
        else
          qDebug() << "fail to make the database folder";
      }
      // The whole history and the engine's session: created for the user alone.
      VPrivateFiles::prepareFile(path);
      // Opening creates the SQLite file; the connection is closed at once because it is used only
      // for creation here.
      if (database.open()) {
        qDebug() << "created the database";
        database.close();
      } else {
        qDebug() << "fail to open DB !!!";
      }
    } else {
      VPrivateFiles::restrict(path);
    }
  }
  // The bridge gets the path in every branch, including when creating or opening failed.
  ImUiInterface::instance()->SetDatabase(path.toUtf8().constData());
}

void ImLoginManagerPrivate::doLogin(const QString& phone, const QString& nationCode,
                                    const QString& code) {
  ImUiInterface* bridge = ImUiInterface::instance();
  qDebug() << "--time::---doLogin " << bridge->getCurrentTime();
  // With an empty number nothing is made and the bridge is not called. nationCode and code are not
  // checked.
  if (phone.isEmpty()) {
    qDebug() << "data error !";
    return;
  }
  // Neither the number nor the code goes to the output (the journal keeps it).
  qDebug() << "phone login, nationCode = " << nationCode;
  // A refused account name stops the login before the database or the bridge is touched.
  if (!makeAccountFolders(phone)) return;
  initDatabase(dataBase() + QStringLiteral("/data/") + phone + QLatin1Char('/') +
               QLatin1String(kDatabaseFileName));
  bridge->SetMobileLogin(phone.toUtf8().constData(), nationCode.toUtf8().constData(),
                         code.toUtf8().constData(), deviceId.toUtf8().constData(), kLoginMode);
  // MakeRegister follows the login data so that the bridge already holds the credentials and the
  // device id.
  bridge->MakeRegister();
}

void ImLoginManagerPrivate::doQRLogin(const QString& qrInfo) {
  ImUiInterface* bridge = ImUiInterface::instance();
  qDebug() << "--time::---doQRLogin " << bridge->getCurrentTime();
  // The QR text itself names the account folder and database, so it must pass the same folder-name
  // check as a phone number.
  if (!makeAccountFolders(qrInfo)) return;
  initDatabase(dataBase() + QStringLiteral("/data/") + qrInfo + QLatin1Char('/') +
               QLatin1String(kDatabaseFileName));
  bridge->SetQRLogin(qrInfo.toUtf8().constData(), deviceId.toUtf8().constData(), kLoginMode);
  bridge->MakeRegister();
}

void ImLoginManagerPrivate::doSendGetVerifycode(const QString& phone, const QString& nationCode) {
  ImUiInterface* bridge = ImUiInterface::instance();
  const QString url = bridge->getUrl(QStringLiteral("/navigation/user/sendcheckcode.do")) +
                      QStringLiteral("?mobile=") + Encoded(phone) +
                      QStringLiteral("&chkcode=LOGIN&nationcode=") + Encoded(nationCode) +
                      QStringLiteral("&transid=") + Encoded(NewTransId());
  // The query holds the phone number: only the request is logged.
  qDebug() << Q_FUNC_INFO << "asking for a login code, nationCode = " << nationCode;
  // Each request replaces the stored id, so only the latest request's id is kept.
  verifyCodeDialogId = bridge->CreateDialogID();
  bridge->SendGet(verifyCodeDialogId, url.toUtf8().constData());
}

void ImLoginManagerPrivate::doQueryCurrency() {
  ImUiInterface* bridge = ImUiInterface::instance();
  const QString url = bridge->getUrl(QStringLiteral("/public/info/querycurrency.do")) +
                      QStringLiteral("?transid=") + Encoded(NewTransId()) +
                      QStringLiteral("&language=zh-CN&type=quotation&");
  qDebug() << Q_FUNC_INFO << VLogged("url", url);
  coinQueryDialogId = bridge->CreateDialogID();
  bridge->SendGet(coinQueryDialogId, url.toUtf8().constData());
}

QString ImLoginManagerPrivate::doGetQRcodeString() {
  ImUiInterface* bridge = ImUiInterface::instance();
  // The auid is new on each call, so the poll and the returned address always share one key.
  const QString query = QStringLiteral("?auid=") + Encoded(NewTransId()) +
                        QStringLiteral("&device=") + Encoded(deviceId);
  const QString pollUrl =
      bridge->getUrl(QStringLiteral("/navigation/qrcode/getuserinfo.do")) + query;
  // The poll key signs in whoever presents it: it stays out of the output.
  qDebug() << Q_FUNC_INFO << "polling for a scanned login code";
  bridge->GetQRUserInfo(pollUrl.toUtf8().constData());
  const QString shown = QStringLiteral("https://") +
                        bridge->deploymentHost(QString::fromLatin1(kDownloadHost)) +
                        QLatin1String(kDownloadPath) + query;
  return shown;
}
