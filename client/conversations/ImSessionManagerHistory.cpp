// The loading side of the open conversation: local history pages, the server's
// older history, the jump to the last @-message, removal and read marks.
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QTimer>

#include "contacts/ImContactsManager.h"
#include "contacts/ImGroupEntity.h"
#include "contacts/ImGroupManager.h"
#include "contacts/ImUserEntity.h"
#include "conversations/ImMsgEntity.h"
#include "conversations/ImSessionListManager.h"
#include "conversations/ImSessionManager.h"
#include "conversations/ImSessionManagerPrivate.h"
#include "shell/ImLoginManager.h"
#include "shell/ImUiInterface.h"
#include "shell/VConfig.h"
#include "shell/VGlobal.h"
#include "shell/VLogged.h"
#include "shell/VTranslator.h"

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
// The @-jump shows its rows before history answers may add more.
constexpr int kAtJumpSettleMs = 200;
constexpr int kAtMessageRow = -1;
// Pages read above the shown rows for a mention before it gets a window of its own.
constexpr int kAtJumpPages = 2;
constexpr int kPlaceholderId = ImSessionListManager::kPlaceholderId;

using namespace ImMessageColumns;
const char* const kColumnNames[kColumnCount] = {
    "id",         "msgid",    "msgtype",   "fromuser",  "fromgroup", "fromver",
    "device",     "touser",   "totype",    "content",   "remark",    "localpath",
    "fileurl",    "sendflag", "sendstate", "localsend", "seeflag",   "atflag",
    "cancelflag", "sendtime", "deleted",   "revokeflag"};

bool IsTextColumn(int column) {
  switch (column) {
    case kFromuser:
    case kFromgroup:
    case kFromver:
    case kTouser:
    case kContent:
    case kRemark:
    case kLocalpath:
    case kFileurl:
    case kSendtime:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ImSessionManager::entrySession(const QString& sessionId, int type, bool isFromContact,
                                    const QString& name, const QString& icon) {
  // A name is the user's contact or group: its length only.
  qDebug() << Q_FUNC_INFO << VLogged("account", sessionId) << type << isFromContact
           << "name length:" << name.size();
  setNoMoreMsg(false);
  ImSessionListManager* sessions = ImSessionListManager::instance();
  if (type == 1) {
    ImGroupManager* groups = ImGroupManager::instance();
    // The group as the store holds it now (its count among the rest), loaded when
    // the list does not know it yet.
    groups->followStore(sessionId);
    if (const ImGroupEntity* group = groups->getGroupEntity(sessionId)) {
      groups->setGroupname(group->groupname());
      groups->setInfo(group->groupinfo());
      groups->setGroupIcon(group->grouplogo());
      groups->setMemberCount(group->usercount());
    } else {
      // A group the list does not know (yet): nothing of the group open before
      // may head it; its conversation row, or the caller, names it.
      const ImMsgEntity* row = sessions->getSession(sessionId);
      groups->setGroupname(row && !row->name().isEmpty() ? row->name() : name);
      groups->setInfo(QString());
      groups->setGroupIcon(row && !row->icon().isEmpty() ? row->icon() : icon);
      groups->setMemberCount(0);
    }
  }
  const bool switched = sessionId != d->currentSessionId;
  setCurrentSessionId(sessionId);
  VConfig::instance()->setValue(QStringLiteral("CURRENT_SESSION_ID"), sessionId);
  setCurrentSessionType(type);
  d->pageKey = ImMessageOrder();
  d->historyDialog = 0;
  d->historyEnded = false;
  d->newestPageOwed = false;
  d->historyBelow = 0;
  d->readAccount.clear();
  d->atClearedAccount.clear();
  wipeData();
  setHoldsNewest(true);
  loadNextPage();
  // Opening shows the row's mention: the last one is kept for the banner, and the
  // stored flags go with the row's tip, or the next count (after sending, say)
  // would bring the tip back.
  if (const ImMsgEntity* row = sessions->getSession(d->currentSessionId)) {
    if (row->atflag() > 0) {
      rememberStoredMention();
      clearStoredAtFlags(d->currentSessionId);
    }
  }
  sessions->resetAtflag(d->currentSessionId);
  if (isFromContact) {
    const QVariantMap placeholder{
        {QStringLiteral("id"), kPlaceholderId},
        {QStringLiteral("fromuser"), QString::fromUtf8(ImUiInterface::instance()->GetMyAccount())},
        {QStringLiteral("touser"), sessionId},
        {QStringLiteral("content"), QString()},
        {QStringLiteral("sendflag"), 1},
        {QStringLiteral("sendstate"), 2},
        {QStringLiteral("msgtype"), 0},
        {QStringLiteral("totype"), type},
        {QStringLiteral("icon"), icon},
        {QStringLiteral("name"), name},
        {QStringLiteral("sendtime"), QDateTime::currentDateTime().toString(kTimeFormat)}};
    sessions->updateData(placeholder, true);
  }
  // A placeholder still: the rows a history answer stored while another chat was
  // open came with no report to the list. The row shows what the chat shows.
  if (const ImMsgEntity* row = sessions->getSession(d->currentSessionId)) {
    if (row->id() == kPlaceholderId) rowShowsNewest();
  }
  // Read only once the user sees it: another conversation's view at its end says
  // nothing about this one, which the page places there first.
  if (switched)
    setViewAtEnd(false);
  else if (d->userCanSee)
    markOpenRead();
  // A first download brings only the newest messages of all peers together: a
  // conversation with nothing stored asks the server for its newest page, owed
  // until an answer brings it.
  if (itemCount() == 0) {
    d->newestPageOwed = true;
    loadMoreMsg();
  }
}

void ImSessionManager::askOwedPage() {
  if (d->newestPageOwed && d->historyDialog == 0 && !d->currentSessionId.isEmpty()) loadMoreMsg();
}

int ImSessionManager::loadNextPage() {
  ImUiInterface* ui = ImUiInterface::instance();
  // A page whose rows all stay hidden (recalled, already shown) is passed over, so
  // paging only ends when the table has no older row.
  for (;;) {
    const QString sql =
        ImMessageQuery::page(d->currentSessionId, d->currentSessionType, d->pageKey, kPageSize);
    if (sql.isEmpty()) return 0;
    const long set = ui->DBSelectSql(sql.toUtf8().constData());
    if (set == 0) return 0;
    const int rowsRead = ui->DBGetRecordCount(set);
    ImMessageOrder oldest;
    const QList<QVariantMap> maps = parseSqlParamToMsgs(set, -1, &oldest);
    ui->DBRelease(set);
    if (rowsRead <= 0) return 0;
    d->pageKey = oldest;
    const int added = parseData(maps);
    if (added > 0) return added;
  }
}

QList<QVariantMap> ImSessionManager::queryMessages(const QString& account, int type,
                                                   int messageIndex, int pageSize) {
  const QString sql = ImMessageQuery::pageAt(account, type, messageIndex, pageSize);
  if (sql.isEmpty()) return {};
  ImUiInterface* ui = ImUiInterface::instance();
  const long set = ui->DBSelectSql(sql.toUtf8().constData());
  if (set == 0) return {};
  const QList<QVariantMap> maps = parseSqlParamToMsgs(set, -1);
  ui->DBRelease(set);
  return maps;
}

QList<QVariantMap> ImSessionManager::queryMessage(const QString& account, int type, int msgid,
                                                  const QString& sendtime) {
  const QString sql = ImMessageQuery::fromTime(account, type, sendtime);
  if (sql.isEmpty()) return {};
  ImUiInterface* ui = ImUiInterface::instance();
  const long set = ui->DBSelectSql(sql.toUtf8().constData());
  if (set == 0) return {};
  const QList<QVariantMap> maps = parseSqlParamToMsgs(set, msgid);
  ui->DBRelease(set);
  return maps;
}

QList<QVariantMap> ImSessionManager::parseSqlParamToMsgs(long set, int targetMsgid,
                                                         ImMessageOrder* lastRead) {
  ImUiInterface* ui = ImUiInterface::instance();
  VTranslator* translator = VTranslator::instance();
  const int count = ui->DBGetRecordCount(set);
  int used = count;
  if (targetMsgid > 0) {
    for (int row = count - 1; row >= 0; --row) {
      if (ui->DBGetIntValue(set, row, kMsgid) == targetMsgid) {
        used = row + 1;
        break;
      }
    }
  }
  if (lastRead && used > 0) {
    *lastRead = ImMessageOrder(QString::fromUtf8(ui->DBGetStrValue(set, used - 1, kSendtime)),
                               ui->DBGetIntValue(set, used - 1, kMsgid),
                               ui->DBGetIntValue(set, used - 1, kId));
  }

  QList<QVariantMap> result;
  for (int row = 0; row < used; ++row) {
    // A received message that was recalled is not shown at all: its recall notice
    // tells it. The engine stores a mark only for a recall it accepted.
    const int revoked = ui->DBGetIntValue(set, row, kRevokeflag) == 1 ? 1 : 0;
    if (ui->DBGetIntValue(set, row, kSendflag) == 0 && revoked == 1) continue;
    // A group notice without a line (a "set" that did not rename) is no row.
    QString noticeLine;
    if (ui->DBGetIntValue(set, row, kMsgtype) == 6) {
      noticeLine = getGroupNotifyContent(QString::fromUtf8(ui->DBGetStrValue(set, row, kContent)));
      if (noticeLine.isEmpty()) continue;
    }
    QVariantMap map;
    for (int column = 0; column < kColumnCount; ++column) {
      const QString key = QLatin1String(kColumnNames[column]);
      if (IsTextColumn(column)) {
        map.insert(key, QString::fromUtf8(ui->DBGetStrValue(set, row, column)));
      } else {
        map.insert(key, ui->DBGetIntValue(set, row, column));
      }
    }
    map.insert(QStringLiteral("revokeflag"), revoked);
    map.insert(QStringLiteral("progress"), 0);

    const int id = map.value(QStringLiteral("id")).toInt();
    const int msgtype = map.value(QStringLiteral("msgtype")).toInt();
    const QString fromuser = map.value(QStringLiteral("fromuser")).toString();
    const std::string from = fromuser.toStdString();
    map.insert(QStringLiteral("icon"), QString::fromUtf8(ui->GetUserInfo(from, 2)));
    map.insert(QStringLiteral("champflag"), QString::fromUtf8(ui->GetUserInfo(from, 4)).toInt());

    const QString remarkText = map.value(QStringLiteral("remark")).toString();
    const QVariantMap remark =
        remarkText.isEmpty() ? QVariantMap() : ui->convJsonToVariantMap(remarkText);
    if (!remarkText.isEmpty()) {
      applyRemark(map, remark, false);
    } else if (const ImUserEntity* user = ImContactsManager::instance()->getUserEntity(fromuser)) {
      if (map.value(QStringLiteral("icon")).toString().isEmpty())
        map.insert(QStringLiteral("icon"), user->logo());
    }
    const QString nick =
        remark.value(QStringLiteral("from")).toMap().value(QStringLiteral("nick")).toString();
    map.insert(QStringLiteral("name"), ImSessionManagerPrivate::senderName(map, nick));

    switch (msgtype) {
      case 6:
        map.insert(QStringLiteral("content"), noticeLine);
        break;
      case 7:
        map.insert(QStringLiteral("content"),
                   translator->getString(QStringLiteral("hint_sdhbqzsjsck")));
        break;
      case 2:
      case 3:
      case 4:
      case 5:
      case 8: {
        const QString url = map.value(QStringLiteral("content")).toString();
        const QString localpath = map.value(QStringLiteral("localpath")).toString();
        map.insert(QStringLiteral("fileurl"), url);
        const bool present = !localpath.isEmpty() && ui->checkFileExists(localpath);
        map.insert(QStringLiteral("downloadState"), present ? 1 : 0);
        map.insert(QStringLiteral("progress"), present ? 1000 : 0);
        if (!present && (msgtype == 2 || msgtype == 4 || msgtype == 8) && !localpath.isEmpty() &&
            ImSessionManagerPrivate::isWebUrl(url)) {
          downloadFile(id, url, localpath, 1);
        }
        break;
      }
      case 9:
        map.insert(QStringLiteral("content"),
                   ImSessionManagerPrivate::recallNoticeLine(
                       map.value(QStringLiteral("sendflag")).toInt(),
                       map.value(QStringLiteral("content")).toString().toInt(),
                       map.value(QStringLiteral("name")).toString()));
        break;
      default:
        break;
    }
    result.append(map);
  }
  return result;
}

int ImSessionManager::parseData(const QList<QVariantMap>& list) {
  if (list.isEmpty()) return 0;
  // A page comes above the rows shown; a row of it that is newer than the oldest
  // shown (the newest page read again after messages came) takes its place among them.
  const auto* oldestShown = itemCount() > 0 ? qobject_cast<const ImMsgEntity*>(get(0)) : nullptr;
  const ImMessageOrder shownFrom =
      oldestShown ? ImMessageOrder::of(*oldestShown) : ImMessageOrder();
  QList<QObject*> items;
  int placed = 0;
  for (const QVariantMap& map : list) {
    const int id = map.value(QStringLiteral("id")).toInt();
    if (d->msgMap.contains(id)) continue;
    auto* item = new ImMsgEntity(map);
    if (shownFrom.isValid() && shownFrom < ImMessageOrder::of(*item)) {
      placeItem(item);
      ++placed;
      continue;
    }
    d->msgMap.insert(id, item);
    items.append(item);
  }
  if (items.isEmpty()) return placed;
  // Time labels: the oldest message shown, and each first message after a gap. The
  // items come newest first; the one that was the oldest shown now follows them.
  for (int i = 0; i < items.size(); ++i) {
    auto* item = static_cast<ImMsgEntity*>(items.at(i));
    const auto* older = i + 1 < items.size() ? static_cast<ImMsgEntity*>(items.at(i + 1)) : nullptr;
    item->setShowTime(!older ||
                      ImSessionManagerPrivate::startsAfterGap(older->sendtime(), item->sendtime()));
  }
  if (auto* formerOldest = itemCount() > 0 ? qobject_cast<ImMsgEntity*>(get(0)) : nullptr) {
    formerOldest->setShowTime(ImSessionManagerPrivate::startsAfterGap(
        static_cast<ImMsgEntity*>(items.first())->sendtime(), formerOldest->sendtime()));
  }
  prependItems(items);
  return items.size() + placed;
}

void ImSessionManager::loadMoreMsg() {
  // Once the server had nothing older, only the stored rows are left to show.
  if (d->historyEnded) {
    emit downloadHistoryFinished(true);
    return;
  }
  ImUiInterface* ui = ImUiInterface::instance();
  // The network probe is only a hint (many networks drop echo requests); while the
  // engine's session is up the server is asked, since only its answer may end the
  // paging. Without either, the next local rows are shown as after a failed answer:
  // running out of them proves nothing, since the server was not asked.
  if (!VGlobal::instance()->isOnline() && ui->LoginState() == 0) {
    emit downloadHistoryFinished(false);
    return;
  }
  const QByteArray peer = d->currentSessionId.toUtf8();
  // Below the oldest row shown, or below the pages answered already when their rows
  // are not shown (recalled, relayed from a child group): those are stored.
  int before = itemCount() > 0 ? getOldestServerId() : -1;
  if (d->historyBelow > 0 && (before < 1 || d->historyBelow < before)) before = d->historyBelow;
  if (itemCount() > 0 && before < 1) {
    // Only rows the server has not numbered (sent here, not answered yet) over a
    // newest page still owed: that page is asked for.
    if (!d->newestPageOwed) {
      emit downloadHistoryFinished(true);
      return;
    }
    before = -1;
  }
  d->historyAccount = d->currentSessionId;
  d->historyDialog = ui->GetHistoryMsg(peer.constData(), before, kServerPageSize);
}

int ImSessionManager::getOldestServerId() const {
  const int rows = itemCount();
  if (rows == 0) return -1;
  for (int row = 0; row < rows; ++row) {
    const auto* item = qobject_cast<const ImMsgEntity*>(get(row));
    if (item && item->msgid() > 0) return item->msgid();
  }
  const auto* last = qobject_cast<const ImMsgEntity*>(get(rows - 1));
  return last ? last->msgid() : -1;
}

void ImSessionManager::doLoadMoreHistory(bool success) {
  // An answer that named a page is no end, shown or not; the next one goes below it.
  const int named = success ? d->answeredBelow : 0;
  d->answeredBelow = 0;
  const bool movedOn = named > 0 && (d->historyBelow <= 0 || named < d->historyBelow);
  if (movedOn) d->historyBelow = named;
  if (d->atMessageLoading) return;
  const bool wasEmpty = itemCount() == 0;
  const int added = loadNextPage();
  // Only a server that answered can end the history; after a failure the user may
  // page again.
  if (success) {
    setNoMoreMsg(added <= 0 && !movedOn);
    if (added <= 0 && !movedOn) d->historyEnded = true;
  } else if (added > 0) {
    setNoMoreMsg(false);
  }
  // The first rows of a conversation this device held nothing of: its list row (a
  // placeholder when opened from the contacts) shows the newest of them.
  if (wasEmpty && added > 0) rowShowsNewest();
  // A page of rows the chat does not show: the one below it is asked for at once,
  // within the same wait of the view.
  if (success && added <= 0 && movedOn) loadMoreMsg();
}

void ImSessionManager::rowShowsNewest() {
  if (!d->holdsNewest || itemCount() == 0) return;
  if (const auto* newest = qobject_cast<const ImMsgEntity*>(get(itemCount() - 1)))
    ImSessionListManager::instance()->updateData(newest->getData(), false);
}

ImMsgEntity* ImSessionManager::getMsgEntity(int id) const { return d->msgMap.value(id, nullptr); }

int ImSessionManager::getMsgIndexByid(int id) const {
  for (int row = 0; row < itemCount(); ++row) {
    const auto* item = qobject_cast<const ImMsgEntity*>(get(row));
    if (item && item->id() == id) return row;
  }
  return kAtMessageRow;
}

QString ImSessionManager::getMsgRemark(int id) { return ImSessionManagerPrivate::storedRemark(id); }

bool ImSessionManager::rememberStoredMention() {
  const QVariantMap mention =
      ImSessionManagerPrivate::storedLastMention(d->currentSessionId, d->currentSessionType);
  if (mention.isEmpty()) return false;
  if (!d->lastAtMessage) {
    d->lastAtMessage = new ImMsgEntity(mention);
  } else {
    d->lastAtMessage->setData(mention);
  }
  d->lastAtAccount = d->currentSessionId;
  return true;
}

void ImSessionManager::clearStoredAtFlags(const QString& sessionId) {
  // The engine's clear writes every message of the conversation, and it runs after
  // each message read: once cleared, it runs again only for a newer mention.
  const int newest = ImSessionManagerPrivate::newestMessageId();
  const bool cleared = sessionId == d->atClearedAccount && newest >= d->atClearedUpTo;
  if (!cleared || ImSessionManagerPrivate::hasMentionAfter(sessionId, d->atClearedUpTo))
    ImUiInterface::instance()->ClearAtFlag(sessionId.toUtf8().constData());
  d->atClearedAccount = sessionId;
  d->atClearedUpTo = newest;
}

int ImSessionManager::getToLastAtMessage() {
  // Only a mention of the open conversation: the last one kept is another's when
  // it came elsewhere, and after a start none is kept yet.
  if (!d->lastAtMessage || d->lastAtAccount != d->currentSessionId) {
    if (!rememberStoredMention()) return -1;
  }
  const int id = d->lastAtMessage->id();
  // A mention near the rows shown comes in with the pages above them, a page at a
  // time, the rows shown staying. One further up is shown in a window of its own,
  // so that a jump reads a few pages however far up the mention is. A mention that
  // is not shown (recalled, deleted) ends the search once the pages passed its place.
  const ImMessageOrder mention = ImMessageOrder::of(*d->lastAtMessage);
  d->atMessageLoading = true;
  QTimer::singleShot(kAtJumpSettleMs, this, &ImSessionManager::onFinishLoadAtMessage);
  bool passed = false;
  for (int pages = 0; !d->msgMap.contains(id); ++pages) {
    const auto* oldest = itemCount() > 0 ? qobject_cast<const ImMsgEntity*>(get(0)) : nullptr;
    passed = oldest && ImMessageOrder::of(*oldest) < mention;
    if (passed || pages == kAtJumpPages) break;
    if (loadNextPage() <= 0) {
      passed = true;
      break;
    }
  }
  if (!d->msgMap.contains(id) && !passed) loadAround(mention);
  return d->msgMap.contains(id) ? getMsgIndexByid(id) : kAtMessageRow;
}

QVariantMap ImSessionManager::lastAtMessagePlace() {
  if (!d->lastAtMessage || d->lastAtAccount != d->currentSessionId) {
    if (!rememberStoredMention()) return QVariantMap();
  }
  const int id = d->lastAtMessage->id();
  if (d->msgMap.contains(id))
    return {{QStringLiteral("row"), getMsgIndexByid(id)}, {QStringLiteral("side"), 0}};
  // The newest rows held leave only older ones out.
  int side = -1;
  const auto* newest =
      itemCount() > 0 ? qobject_cast<const ImMsgEntity*>(get(itemCount() - 1)) : nullptr;
  if (newest && !d->holdsNewest &&
      ImMessageOrder::of(*d->lastAtMessage) > ImMessageOrder::of(*newest))
    side = 1;
  return {{QStringLiteral("row"), -1}, {QStringLiteral("side"), side}};
}

void ImSessionManager::loadAround(const ImMessageOrder& at) {
  const QString older =
      ImMessageQuery::pageFrom(d->currentSessionId, d->currentSessionType, at, kPageSize);
  if (older.isEmpty()) return;
  ImUiInterface* ui = ImUiInterface::instance();
  const long set = ui->DBSelectSql(older.toUtf8().constData());
  if (set == 0) return;
  const int rowsRead = ui->DBGetRecordCount(set);
  ImMessageOrder oldest;
  const QList<QVariantMap> maps = parseSqlParamToMsgs(set, -1, &oldest);
  // The newest row read: the window's newer pages start after it.
  ImMessageOrder newest;
  if (rowsRead > 0) {
    newest = ImMessageOrder(QString::fromUtf8(ui->DBGetStrValue(set, 0, kSendtime)),
                            ui->DBGetIntValue(set, 0, kMsgid), ui->DBGetIntValue(set, 0, kId));
  }
  ui->DBRelease(set);
  if (rowsRead <= 0) return;
  wipeData();
  d->pageKey = oldest;
  d->historyDialog = 0;
  d->historyBelow = 0;
  parseData(maps);
  d->newerKey = newest;
  setHoldsNewest(false);
  loadNewerMsg();
}

int ImSessionManager::loadNewerMsg() {
  if (d->holdsNewest) return 0;
  const QString sql =
      ImMessageQuery::pageAfter(d->currentSessionId, d->currentSessionType, d->newerKey, kPageSize);
  if (sql.isEmpty()) {
    showNewest();
    return itemCount();
  }
  ImUiInterface* ui = ImUiInterface::instance();
  const long set = ui->DBSelectSql(sql.toUtf8().constData());
  if (set == 0) return 0;
  const int rowsRead = ui->DBGetRecordCount(set);
  // Read oldest first: the last row read is the newest.
  ImMessageOrder newest;
  const QList<QVariantMap> maps = parseSqlParamToMsgs(set, -1, &newest);
  ui->DBRelease(set);
  if (newest.isValid()) d->newerKey = newest;
  const int added = appendNewer(maps);
  // A short page reached the newest row: from here on new messages come in live.
  if (rowsRead < kPageSize) setHoldsNewest(true);
  return added;
}

int ImSessionManager::appendNewer(const QList<QVariantMap>& maps) {
  int added = 0;
  for (const QVariantMap& map : maps) {
    const int id = map.value(QStringLiteral("id")).toInt();
    if (d->msgMap.contains(id)) continue;
    auto* item = new ImMsgEntity(map);
    const auto* last =
        itemCount() > 0 ? qobject_cast<const ImMsgEntity*>(get(itemCount() - 1)) : nullptr;
    item->setShowTime(!last ||
                      ImSessionManagerPrivate::startsAfterGap(last->sendtime(), item->sendtime()));
    d->msgMap.insert(id, item);
    append(item);
    ++added;
  }
  return added;
}

void ImSessionManager::showNewest() {
  if (d->holdsNewest) return;
  d->pageKey = ImMessageOrder();
  d->historyDialog = 0;
  d->historyBelow = 0;
  wipeData();
  setHoldsNewest(true);
  loadNextPage();
}

void ImSessionManager::onFinishLoadAtMessage() { d->atMessageLoading = false; }

void ImSessionManager::clearAtFlag(const QString& sessionId) {
  if (sessionId.isEmpty()) return;
  clearStoredAtFlags(sessionId);
  // The row's tip follows the stored flags; a count made before they were cleared
  // may still be on its way, a fresh one has the last word.
  ImSessionListManager* sessions = ImSessionListManager::instance();
  if (sessions->getSession(sessionId)) {
    sessions->resetAtflag(sessionId);
    sessions->updateAtFlag(sessionId);
  }
}

void ImSessionManager::setAllMessageRead(const QString& account, int type) {
  ImUiInterface* ui = ImUiInterface::instance();
  // Ids only grow: after a mark only newer rows can be unread. A smaller newest id
  // means another database.
  const int newest = ImSessionManagerPrivate::newestMessageId();
  const bool marked = account == d->readAccount && type == d->readType && newest >= d->readUpTo;
  const QString sql = ImMessageQuery::markRead(account, type, marked ? d->readUpTo : 0);
  if (sql.isEmpty()) return;
  if (ui->dbExecSql(sql) && newest > 0) {
    d->readAccount = account;
    d->readType = type;
    d->readUpTo = newest;
  }
}

void ImSessionManager::updateUnReadMsgCount() {
  ImSessionListManager::instance()->doUpdateUnReadMsgCount();
}

void ImSessionManager::removeMsg(int id) {
  ImMsgEntity* item = d->msgMap.value(id, nullptr);
  if (!item) return;
  const int row = indexOf(item);
  // The last row is the conversation's newest only while the view holds the newest:
  // the row before it in the order is the newest then.
  if (row >= 0 && row == itemCount() - 1 && d->holdsNewest) {
    ImSessionListManager* sessions = ImSessionListManager::instance();
    if (const auto* previous = row > 0 ? qobject_cast<const ImMsgEntity*>(get(row - 1)) : nullptr) {
      sessions->showMessage(d->currentSessionId, previous->getData());
    } else if (ImMsgEntity* session = sessions->getSession(d->currentSessionId)) {
      // It shows no message any more.
      session->setContent(QString());
      session->setId(0);
    }
  }
  ImUiInterface* ui = ImUiInterface::instance();
  ui->DeleteMessage(id);
  const int msgtype = item->msgtype();
  if (item->sendflag() == 0 && msgtype >= 2 && msgtype <= 5 &&
      ImSessionManagerPrivate::isInAccountFolder(item->localpath())) {
    ui->removeFile(item->localpath());
  }
  removeItem(item);
  d->msgMap.remove(id);
  delete item;
  // The row that took its place follows the one above it now.
  labelRow(row);
}

void ImSessionManager::wipeData() {
  if (d->msgMap.isEmpty()) return;
  const QList<ImMsgEntity*> items = d->msgMap.values();
  d->msgMap.clear();
  reset();
  qDeleteAll(items);
}
