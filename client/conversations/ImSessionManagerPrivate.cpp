/*
 * Static helpers behind the session manager, plus ownership of the worker thread object and the
 * kept mention message. buildMsg builds the remark JSON (sender, target, image size, mentions),
 * hands the message to the engine's send call and returns the map the view shows, keyed by the id
 * the engine returned. The stored* helpers, markSeen, newestMessageId and hasMentionAfter each run
 * one SQL statement on nq_message through the UI interface's database calls. The rest are text
 * checks: cleaning file names from the network, testing a path against the account folder,
 * deciding time labels from sendtime text and building recall lines.
 */
#include "conversations/ImSessionManagerPrivate.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "contacts/ImContactsManager.h"
#include "contacts/ImGroupEntity.h"
#include "contacts/ImGroupManager.h"
#include "contacts/ImPersonNames.h"
#include "contacts/ImUserEntity.h"
#include "conversations/ImMsgEntity.h"
#include "conversations/ImMsgThread.h"
#include "shell/ImLoginManager.h"
#include "shell/ImUiInterface.h"
#include "shell/VLogged.h"
#include "shell/VTextIsolation.h"
#include "shell/VTranslator.h"

namespace {
// Long enough for any real name, short enough for every file system once the
// message id and the folder are added.
constexpr int kMaxFileNameLength = 120;

// Messages further apart than this get a time label between them.
constexpr qint64 kTimeLabelGapMs = 120000;
// NowText writes sendtime in this format, and WallSeconds reads it back; it is always 19
// characters long.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// Message types 2 to 5 carry a file: buildMsg strips the file prefix and sends them with
// SendMsgFile instead of SendMsgIM.
bool IsFileType(int msgtype) { return msgtype >= 2 && msgtype <= 5; }

QString NowText() { return QDateTime::currentDateTime().toString(kTimeFormat); }

// Seconds of a "yyyy-MM-dd hh:mm:ss" text on the wall clock, -1 when it is not
// one. Read by hand: it runs for every message that arrives or is paged in.
qint64 WallSeconds(const QString& text) {
  // The layout is fixed: a 4-digit year, then five 2-digit fields, each followed by its separator,
  // 19 characters in all.
  if (text.size() != 19) return -1;
  int field[6];
  static const int kStart[6] = {0, 5, 8, 11, 14, 17};
  static const char kAfter[6] = {'-', '-', ' ', ':', ':', '\0'};
  for (int f = 0; f < 6; ++f) {
    // The year spans indexes 0 to 3, and each other field spans two digits from kStart. The
    // character at end must be the separator; the last field has none, so index 19 is never read.
    const int end = f == 0 ? 4 : kStart[f] + 2;
    int value = 0;
    for (int i = kStart[f]; i < end; ++i) {
      const QChar c = text.at(i);
      // Any non-digit, including a sign or a space, makes the whole text unreadable.
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
      value = value * 10 + (c.unicode() - '0');
    }
    if (kAfter[f] != '\0' && text.at(end) != QLatin1Char(kAfter[f])) return -1;
    field[f] = value;
  }
  const QDate date(field[0], field[1], field[2]);
  // QDate rejects a month of 13 or a 30th of February, and QTime::isValid rejects hour 24, so such
  // texts also give -1.
  if (!date.isValid() || !QTime::isValid(field[3], field[4], field[5])) return -1;
  // Days times 86400 plus seconds of the day gives one count that grows with time. For example,
  // 10:02:01 adds 36000 + 120 + 1 = 36121 to its day's base.
  return date.toJulianDay() * 86400 + field[3] * 3600 + field[4] * 60 + field[5];
}

// A null pointer from the engine yields an empty string.
QString Text(char* engineText) { return QString::fromUtf8(engineText ? engineText : ""); }
}  // namespace

// The instance creates msgThread and deletes it in the destructor; copying is deleted, so there is
// only one owner.
ImSessionManagerPrivate::ImSessionManagerPrivate() : msgThread(new ImMsgThread) {}

// lastAtMessage may still be nullptr here, and deleting it is then a no-op.
ImSessionManagerPrivate::~ImSessionManagerPrivate() {
  delete msgThread;
  delete lastAtMessage;
}

// totype 1 looks up a group, and any other value looks up a user. An unknown target leaves the map
// empty, so the remark's "to" becomes an empty object.
QVariantMap ImSessionManagerPrivate::targetOf(const QString& toUser, int totype) {
  QVariantMap to;
  if (totype == 1) {
    if (const ImGroupEntity* group = ImGroupManager::instance()->getGroupEntity(toUser)) {
      to.insert(QStringLiteral("logo"), group->grouplogo());
      to.insert(QStringLiteral("nick"), group->groupname());
    }
  } else if (const ImUserEntity* user = ImContactsManager::instance()->getUserEntity(toUser)) {
    to.insert(QStringLiteral("logo"), user->logo());
    to.insert(QStringLiteral("nick"), user->name());
  }
  return to;
}

QVariantMap ImSessionManagerPrivate::buildMsg(const QString& toUser, const QString& content,
                                              int msgtype, int totype, bool atAll,
                                              const QStringList& atList, const QVariantMap& to,
                                              bool firstInView) {
  // Content is logged by length only.
  qDebug() << Q_FUNC_INFO << VLogged("target", toUser) << "content length = " << content.size()
           << "msgtype = " << msgtype << "totype = " << totype << "atAll = " << atAll
           << VLogged("mentions", atList);
  ImUiInterface* ui = ImUiInterface::instance();
  QVariantMap result;
  QString body = content;
  if (IsFileType(msgtype)) {
    body = ui->removeFilePrefix(content);
    // Type 2 gets width and height instead of a size text. The other file types get a size text,
    // which is built from 0 when the file is missing.
    if (msgtype != 2) {
      const qint64 size = ui->checkFileExists(body) ? ui->getFileSize(body) : 0;
      result.insert(QStringLiteral("fileSize"), ui->getSizeStr(size));
    }
  }

  const QString myName = Text(ui->GetMyName());
  QJsonObject remark;
  remark.insert(QStringLiteral("from"), QJsonObject{{QStringLiteral("logo"), Text(ui->GetMyLogo())},
                                                    {QStringLiteral("nick"), myName}});
  // fromName carries the same ": " suffix that onNewMessage gives received messages.
  result.insert(QStringLiteral("fromName"), myName + QStringLiteral(": "));
  remark.insert(QStringLiteral("to"), QJsonObject::fromVariantMap(to));
  if (msgtype == 2) {
    const QSize size = ui->getImageSize(body);
    // An unreadable image size is stored as -1 in both the remark and the result, so both hold the
    // same values.
    const int width = size.isValid() ? size.width() : -1;
    const int height = size.isValid() ? size.height() : -1;
    remark.insert(QStringLiteral("width"), width);
    remark.insert(QStringLiteral("height"), height);
    result.insert(QStringLiteral("width"), width);
    result.insert(QStringLiteral("height"), height);
  }
  remark.insert(QStringLiteral("atAll"), atAll);
  QJsonArray atUsers;
  for (const QString& account : atList)
    atUsers.append(QJsonObject{{QStringLiteral("id"), account}});
  remark.insert(QStringLiteral("atUsers"), atUsers);
  // The remark is serialized once; the same bytes go to the engine and into the result's "remark".
  const QByteArray remarkText = QJsonDocument(remark).toJson(QJsonDocument::Indented);

  // The UTF-8 arrays live in locals so that their constData pointers stay valid during the engine
  // call.
  const QByteArray target = toUser.toUtf8();
  const QByteArray payload = body.toUtf8();
  int id;
  if (IsFileType(msgtype)) {
    // The returned local id becomes the map's "id". Send reports later find the shown item by it
    // through getMsgEntity(m_DialogID).
    id = ui->SendMsgFile(target.constData(), msgtype, payload.constData(), remarkText.constData());
    result.insert(QStringLiteral("localpath"), body);
    result.insert(QStringLiteral("downloadState"), 1);
    result.insert(QStringLiteral("fileName"), ui->getFileName(body));
  } else {
    id = ui->SendMsgIM(target.constData(), msgtype, payload.constData(), remarkText.constData());
  }
  result.insert(QStringLiteral("id"), id);
  result.insert(QStringLiteral("fromuser"), Text(ui->GetMyAccount()));
  result.insert(QStringLiteral("touser"), toUser);
  // The conversation list tells groups from people by these two.
  result.insert(QStringLiteral("totype"), totype);
  result.insert(QStringLiteral("remark"), QString::fromUtf8(remarkText));
  result.insert(QStringLiteral("content"), body);
  // sendflag 1 marks the user's own message. sendstate 2 holds until the send report sets it to 1
  // on success or 0 on failure.
  result.insert(QStringLiteral("sendflag"), 1);
  result.insert(QStringLiteral("sendstate"), 2);
  result.insert(QStringLiteral("msgtype"), msgtype);
  result.insert(QStringLiteral("revokeflag"), 0);
  result.insert(QStringLiteral("champflag"), ui->GetChampFlag());
  result.insert(QStringLiteral("sendtime"), NowText());
  // Without firstInView, "showTime" is left for the caller to decide.
  if (firstInView) result.insert(QStringLiteral("showTime"), true);
  return result;
}

QString ImSessionManagerPrivate::safeFileName(const QString& name, int id) {
  QString base = name;
  // Both separator styles then cut the same way. For example, "dir\..\x.pdf" becomes
  // "dir/../x.pdf", and only "x.pdf" is kept.
  base.replace(QLatin1Char('\\'), QLatin1Char('/'));
  base = base.mid(base.lastIndexOf(QLatin1Char('/')) + 1);
  QString clean;
  for (const QChar c : base) {
    // Control and format characters are dropped, which includes invisible direction marks.
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) continue;
    clean.append(c);
  }
  clean = clean.trimmed();
  // Leading dots would hide the file or spell "..".
  while (clean.startsWith(QLatin1Char('.'))) clean.remove(0, 1);
  // The extension is kept when its dot is not the first character and the extension is at most 16
  // characters with the dot. For example, a 200-character name ending in ".pdf" becomes its first
  // 116 characters plus ".pdf", 120 in all.
  if (clean.size() > kMaxFileNameLength) {
    const int dot = clean.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot > 0 && clean.size() - dot <= 16 ? clean.mid(dot) : QString();
    clean = clean.left(kMaxFileNameLength - suffix.size()) + suffix;
  }
  // A name that cleaning empties, such as "...", becomes "file", giving "7_file" for id 7.
  if (clean.isEmpty()) clean = QStringLiteral("file");
  return QString::number(id) + QLatin1Char('_') + clean;
}

bool ImSessionManagerPrivate::startsAfterGap(const QString& previous, const QString& time) {
  const qint64 at = WallSeconds(time);
  const qint64 before = WallSeconds(previous);
  // An unreadable time counts as a gap, so a label shows. For example, 10:00:00 to 10:02:00 is
  // 120000 ms, which is not above the limit, so no label; 10:02:01 gets one. A later message with
  // an earlier time never gets a label from this check.
  return at < 0 || before < 0 || (at - before) * 1000 > kTimeLabelGapMs;
}

bool ImSessionManagerPrivate::isWebUrl(const QString& url) {
  // The scheme is compared in lower case. A local path has another scheme or none, so it gives
  // false.
  const QString scheme = QUrl(url).scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString ImSessionManagerPrivate::storedField(int id, const char* column) {
  ImUiInterface* ui = ImUiInterface::instance();
  // The column name is inserted into the SQL as written.
  const QByteArray sql = QStringLiteral("SELECT %1 FROM nq_message WHERE id=%2")
                             .arg(QLatin1String(column))
                             .arg(id)
                             .toUtf8();
  const long set = ui->DBSelectSql(sql.constData());
  QString value;
  if (set != 0) {
    // Only the first column of the first row is read. A missing result set or no row leaves the
    // value empty.
    if (ui->DBGetRecordCount(set) > 0) value = QString::fromUtf8(ui->DBGetStrValue(set, 0, 0));
    ui->DBRelease(set);
  }
  return value;
}

QVariantMap ImSessionManagerPrivate::storedPlace(int id) {
  ImUiInterface* ui = ImUiInterface::instance();
  const long set =
      ui->DBSelectSql(QStringLiteral("SELECT msgid,sendtime,touser FROM nq_message WHERE id=%1")
                          .arg(id)
                          .toUtf8()
                          .constData());
  QVariantMap place;
  if (set != 0 && ui->DBGetRecordCount(set) > 0) {
    place.insert(QStringLiteral("id"), id);
    // msgid is read as an integer, and the other two fields as text.
    place.insert(QStringLiteral("msgid"), ui->DBGetIntValue(set, 0, 0));
    place.insert(QStringLiteral("sendtime"), QString::fromUtf8(ui->DBGetStrValue(set, 0, 1)));
    place.insert(QStringLiteral("touser"), QString::fromUtf8(ui->DBGetStrValue(set, 0, 2)));
  }
  ui->DBRelease(set);
  return place;
}

QString ImSessionManagerPrivate::storedRemark(int id) { return storedField(id, "remark"); }

QString ImSessionManagerPrivate::storedLocalPath(int id) { return storedField(id, "localpath"); }

QString ImSessionManagerPrivate::storedFileUrl(int id) {
  // A sent file's row holds its web address in place of the local path.
  const QString content = storedField(id, "content");
  // Anything but an http or https address gives an empty string, such as a local path before the
  // upload finishes.
  return isWebUrl(content) ? content : QString();
}

void ImSessionManagerPrivate::markSeen(int id) {
  // Ids of 0 or below are skipped without touching the store.
  if (id <= 0) return;
  ImUiInterface::instance()->dbExecSql(
      QStringLiteral("UPDATE nq_message SET seeflag=1 WHERE id=%1").arg(id));
}

int ImSessionManagerPrivate::newestMessageId() {
  ImUiInterface* ui = ImUiInterface::instance();
  const long set = ui->DBSelectSql("select max(id) from nq_message");
  // When there is no result set, the result is 0.
  const int newest = set != 0 ? ui->DBGetIntValue(set, 0, 0) : 0;
  ui->DBRelease(set);
  return newest;
}

bool ImSessionManagerPrivate::hasMentionAfter(const QString& account, int after) {
  ImUiInterface* ui = ImUiInterface::instance();
  // In SQLite a unary plus on touser keeps its index out of the plan, so the id range drives the
  // scan.
  const long set = ui->DBSelectSql(
      QStringLiteral("select id from nq_message where id>%1 and +touser=%2 and atflag>0 limit 1")
          .arg(QString::number(after), ImMessageQuery::quoted(account))
          .toUtf8()
          .constData());
  const bool found = ui->DBGetRecordCount(set) > 0;
  ui->DBRelease(set);
  return found;
}

QVariantMap ImSessionManagerPrivate::storedLastMention(const QString& account, int type) {
  const QString a = ImMessageQuery::quoted(account);
  QString where;
  // Type 0 uses ImMessageQuery's person rows; type 1 uses group rows whose touser and fromgroup
  // are both the account. Any other type returns an empty map without a query.
  if (type == 0)
    where = ImMessageQuery::personRows(account) + QStringLiteral(" and totype=0");
  else if (type == 1)
    where = QStringLiteral("touser=%1 and totype=1 and fromgroup=%1").arg(a);
  else
    return QVariantMap();
  ImUiInterface* ui = ImUiInterface::instance();
  // Rows are ordered by ImMessageOrder newest first, and only the first is taken. The rank column
  // is selected for the ordering but not read.
  const long set =
      ui->DBSelectSql((QStringLiteral("SELECT id,msgid,sendtime,") + ImMessageOrder::rankColumn() +
                       QStringLiteral(" FROM nq_message WHERE ") + where +
                       QStringLiteral(" and deleted=0 and atflag>0") +
                       ImMessageOrder::newestFirst() + QStringLiteral(" LIMIT 1"))
                          .toUtf8()
                          .constData());
  QVariantMap mention;
  if (set != 0 && ui->DBGetRecordCount(set) > 0) {
    mention.insert(QStringLiteral("id"), ui->DBGetIntValue(set, 0, 0));
    mention.insert(QStringLiteral("msgid"), ui->DBGetIntValue(set, 0, 1));
    mention.insert(QStringLiteral("sendtime"), QString::fromUtf8(ui->DBGetStrValue(set, 0, 2)));
  }
  ui->DBRelease(set);
  return mention;
}

bool ImSessionManagerPrivate::isInAccountFolder(const QString& path) {
  const QString documents = ImLoginManager::instance()->getLocalDataPath(0);
  if (documents.isEmpty() || path.isEmpty()) return false;
  // The root is the parent of the documents folder. For example, "/data/u1/Documents" gives
  // "/data/u1/".
  const QString root = QFileInfo(QDir::cleanPath(documents)).path() + QLatin1Char('/');
  const QFileInfo file(path);
  // An existing path is canonicalized, which resolves links and "..". A missing one is made
  // absolute and cleaned below.
  const QString resolved = file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
  const QFileInfo rootInfo(root);
  const QString realRoot =
      rootInfo.exists() ? rootInfo.canonicalFilePath() + QLatin1Char('/') : root;
  // The trailing slash on the root keeps "/data/u10/x" from matching "/data/u1/".
  return QDir::cleanPath(resolved).startsWith(realRoot);
}

QString ImSessionManagerPrivate::senderName(const QVariantMap& message, const QString& remarkNick) {
  // Only group messages (totype 1) pass touser as the group; sendflag 1 marks the user's own
  // message.
  const bool group = message.value(QStringLiteral("totype")).toInt() == 1;
  return ImPersonNames::senderName(
      message.value(QStringLiteral("fromuser")).toString(),
      message.value(QStringLiteral("sendflag")).toInt() == 1, remarkNick,
      group ? message.value(QStringLiteral("touser")).toString() : QString());
}

QString ImSessionManagerPrivate::recallLine(const QString& name) {
  // The name is another user's text: its direction marks end with it.
  return VTranslator::instance()
      ->getString(QStringLiteral("hint_chlytxx"))
      .arg(VTextIsolation::isolate(name))
      .trimmed();
}

QString ImSessionManagerPrivate::recallNoticeLine(int sendflag, int recalledId,
                                                  const QString& senderName) {
  // A received recall names its sender. For the user's own recall, the recalled row's stored
  // sendflag decides: "1" means the user's own message and gives an empty line, and anything else
  // gives the fixed line.
  if (sendflag != 1) return recallLine(senderName);
  if (storedField(recalledId, "sendflag") == QLatin1String("1")) return QString();
  return VTranslator::instance()->getString(QStringLiteral("hint_nchlytxx"));
}
