/*
 * Runs the open conversation's chat view as a single list model: its message rows, what the view
 * shows, and what the user may send there. Every change to the open id, the page, the view's end
 * or the window's activity goes through updateUserCanSee, which works out showsNewest and
 * userCanSee and marks the conversation read once the user can see it. Each send goes through a
 * build method and buildOneMsg, which drops it when maySendTo refuses, and then through
 * updateDataToView into the view and the session list. Downloads and translations record dialog id
 * to message id in the private state, so their answers find the row; closeSession drops those
 * records with the rest of the open conversation's state.
 */
#include "conversations/ImSessionManager.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include "contacts/ImContactsManager.h"
#include "contacts/ImGroupManager.h"
#include "contacts/ImPersonNames.h"
#include "contacts/ImUserEntity.h"
#include "conversations/ImMessageQuery.h"
#include "conversations/ImMsgEntity.h"
#include "conversations/ImMsgThread.h"
#include "conversations/ImSessionListManager.h"
#include "conversations/ImSessionManagerPrivate.h"
#include "shell/ImNotifyManager.h"
#include "shell/ImUiInterface.h"
#include "shell/VExitCleanup.h"
#include "shell/VGlobal.h"
#include "shell/VLogged.h"
#include "shell/VTranslator.h"

namespace {
// Joined to the server address by getUrl each time translate posts a request.
const QString kTranslatePath = QStringLiteral("/speech/translate/process.do");
}  // namespace

// The list is allocated here and shared by the base model and m_items; the destructor deletes it
// last.
ImSessionManager::ImSessionManager() : ImSessionManager(new QList<QObject*>) {}

ImSessionManager::ImSessionManager(QList<QObject*>* items)
    : ImBaseListModel(nullptr, items), m_items(items), d(new ImSessionManagerPrivate) {
  // Registers the pointer type by name so it can travel through queued signals and the QML meta
  // system.
  qRegisterMetaType<ImSessionManager*>("ImSessionManager*");
  connect(ImUiInterface::instance()->notifyManager(), &ImNotifyManager::notify, this,
          &ImSessionManager::onNotify);
  connect(this, &ImSessionManager::downloadHistoryFinished, this,
          &ImSessionManager::doLoadMoreHistory);
  connect(VTranslator::instance(), &VTranslator::currentLanguageChanged, this,
          &ImSessionManager::retranslateRows);
  connect(ImPersonNames::instance(), &ImPersonNames::namesArrived, this,
          &ImSessionManager::renameSenders);
  connect(VGlobal::instance(), &VGlobal::windowAcitveChanged, this,
          &ImSessionManager::updateUserCanSee);
  // The network back, a history still owed is asked again.
  connect(VGlobal::instance(), &VGlobal::connectionStateChanged, this,
          [this](VGlobal::VConnectionState state) {
            // Only the CONNECT state asks again; every other state is ignored.
            if (state == VGlobal::CONNECT) askOwedPage();
          });
  // The group list learns first that the account is out of a group (a notice, a
  // refused command): the open conversation follows it at once.
  ImGroupManager* groups = ImGroupManager::instance();
  connect(groups, &ImGroupManager::membershipChanged, this, &ImSessionManager::updateMaySend);
  connect(groups, &ImGroupManager::itemCountChanged, this, &ImSessionManager::updateMaySend);
  // Runs through the setter so ImMessageQuery learns the own account even before any property
  // change is seen.
  setMyAccount(QString::fromUtf8(ImUiInterface::instance()->GetMyAccount()));
}

ImSessionManager::~ImSessionManager() {
  // The rows are wiped while d and the item list still exist, because wipeData works on both; the
  // list goes last.
  wipeData();
  delete d;
  delete m_items;
}

ImSessionManager* ImSessionManager::instance() {
  static ImSessionManager* s_instance = nullptr;
  // Created on the first call and then reused; the static pointer is handed to
  // VExitCleanup::singleton with the factory.
  return VExitCleanup::singleton(s_instance, [] { return new ImSessionManager; });
}

QString ImSessionManager::myAccount() const { return d->myAccount; }

QString ImSessionManager::setMyAccount(const QString& account) {
  // The own account is nobody's peer in the conversation statements.
  ImMessageQuery::setOwnAccount(account);
  if (d->myAccount != account) {
    d->myAccount = account;
    emit myAccountChanged();
  }
  return account;
}

QString ImSessionManager::currentSessionId() const { return d->currentSessionId; }

void ImSessionManager::setCurrentSessionId(const QString& sessionId) {
  // An unchanged id returns early with no signals; a new one reruns both the visibility and the
  // send checks.
  if (d->currentSessionId == sessionId) return;
  d->currentSessionId = sessionId;
  emit currentSessionIdChanged();
  updateUserCanSee();
  updateMaySend();
}

int ImSessionManager::currentSessionType() const { return d->currentSessionType; }

void ImSessionManager::setCurrentSessionType(int type) {
  if (d->currentSessionType == type) return;
  d->currentSessionType = type;
  emit currentSessionTypeChanged();
  updateMaySend();
}

bool ImSessionManager::maySend() const { return d->maySend; }

bool ImSessionManager::maySendTo(const QString& account, int totype) const {
  if (account.isEmpty()) return false;
  // The engine sends to a group whatever the type says when the account names one.
  const bool group = totype == 1 || account.contains(QLatin1String("group."));
  return !group || ImGroupManager::instance()->isMember(account);
}

void ImSessionManager::updateMaySend() {
  const QString& account = d->currentSessionId;
  // With no conversation open, sending counts as allowed, so maySend stays true.
  const bool may = account.isEmpty() || maySendTo(account, d->currentSessionType);
  // Compared before maySendAccount is overwritten. Opening a group the account is not in changes
  // maySend but raises no sendingEnded, because the account differs.
  const bool sameConversation = account == d->maySendAccount;
  d->maySendAccount = account;
  if (may == d->maySend) return;
  d->maySend = may;
  emit maySendChanged();
  // The user's own leave is answered by its own alert.
  if (!may && sameConversation && !ImGroupManager::instance()->leftByOwnChoice(account))
    emit sendingEnded(account);
}

int ImSessionManager::unReadMsgCount() const { return d->unReadMsgCount; }

int ImSessionManager::setUnReadMsgCount(int count) {
  if (d->unReadMsgCount != count) {
    d->unReadMsgCount = count;
    emit unReadMsgCountChanged();
  }
  return count;
}

bool ImSessionManager::noMoreMsg() const { return d->noMoreMsg; }

bool ImSessionManager::setNoMoreMsg(bool noMore) {
  if (d->noMoreMsg != noMore) {
    d->noMoreMsg = noMore;
    emit noMoreMsgChanged();
  }
  return noMore;
}

bool ImSessionManager::chatPageShown() const { return d->chatPageShown; }

void ImSessionManager::setChatPageShown(bool shown) {
  if (d->chatPageShown == shown) return;
  d->chatPageShown = shown;
  emit chatPageShownChanged();
  updateUserCanSee();
}

bool ImSessionManager::viewAtEnd() const { return d->viewAtEnd; }

void ImSessionManager::setViewAtEnd(bool atEnd) {
  if (d->viewAtEnd == atEnd) return;
  d->viewAtEnd = atEnd;
  emit viewAtEndChanged();
  updateUserCanSee();
}

bool ImSessionManager::userCanSee() const { return d->userCanSee; }

bool ImSessionManager::holdsNewest() const { return d->holdsNewest; }

void ImSessionManager::setHoldsNewest(bool holds) {
  if (d->holdsNewest == holds) return;
  d->holdsNewest = holds;
  // Holding the newest rows again drops the key of the newer page to load.
  if (holds) d->newerKey = ImMessageOrder();
  emit holdsNewestChanged();
  updateUserCanSee();
}

bool ImSessionManager::showsNewest() const { return d->showsNewest; }

void ImSessionManager::updateUserCanSee() {
  // Example: if the session is open, the view is at its end and the newest rows are held, shows is
  // true. If the window is inactive, sees is still false; the windowAcitveChanged connection
  // reruns this check later and flips it.
  const bool shows = !d->currentSessionId.isEmpty() && d->viewAtEnd && d->holdsNewest;
  if (shows != d->showsNewest) {
    d->showsNewest = shows;
    emit showsNewestChanged();
  }
  const bool sees = shows && VGlobal::instance()->active() && d->chatPageShown;
  if (sees == d->userCanSee) return;
  d->userCanSee = sees;
  emit userCanSeeChanged();
  // Read marking happens only on the change to visible, not on every call.
  if (sees) markOpenRead();
}

void ImSessionManager::markOpenRead() {
  if (!d->currentSessionId.isEmpty())
    ImSessionListManager::instance()->resetUnReadMsgCount(d->currentSessionId);
}

void ImSessionManager::sendTextMsg(const QString& toUser, const QString& content, int totype,
                                   bool atAll, const QStringList& atList) {
  // An empty map from a refused build reaches updateDataToView, which ignores it; every send
  // method follows this path.
  updateDataToView(buildTextMsg(toUser, content, totype, atAll, atList));
}

void ImSessionManager::sendGifMsg(const QString& toUser, const QString& content, int totype) {
  updateDataToView(buildGifMsg(toUser, content, totype));
}

void ImSessionManager::sendPicMsg(const QString& toUser, const QString& filePath, int totype) {
  updateDataToView(buildPicMsg(toUser, filePath, totype));
}

void ImSessionManager::sendAudioMsg(const QString& toUser, const QString& filePath, int totype) {
  updateDataToView(buildAudioMsg(toUser, filePath, totype));
}

void ImSessionManager::sendVideoMsg(const QString& toUser, const QString& filePath, int totype) {
  updateDataToView(buildVideoMsg(toUser, filePath, totype));
}

void ImSessionManager::sendFileMsg(const QString& toUser, const QString& filePath, int totype) {
  updateDataToView(buildFileMsg(toUser, filePath, totype));
}

QVariantMap ImSessionManager::buildOneMsg(const QString& toUser, const QString& content,
                                          int msgtype, int totype, bool atAll,
                                          const QStringList& atList) {
  if (!maySendTo(toUser, totype)) {
    // Only the type and the content length are logged.
    qDebug() << Q_FUNC_INFO << "the conversation takes no send: dropped, type" << msgtype
             << "length" << content.size();
    return QVariantMap();
  }
  // The last argument tells buildMsg whether the view holds no messages yet.
  return ImSessionManagerPrivate::buildMsg(toUser, content, msgtype, totype, atAll, atList,
                                           ImSessionManagerPrivate::targetOf(toUser, totype),
                                           d->msgMap.isEmpty());
}

QVariantMap ImSessionManager::buildTextMsg(const QString& toUser, const QString& content,
                                           int totype, bool atAll, const QStringList& atList) {
  // Each builder passes its own fixed message type code. Only text carries the @ data; the others
  // pass false and an empty list.
  return buildOneMsg(toUser, content, 0, totype, atAll, atList);
}

QVariantMap ImSessionManager::buildGifMsg(const QString& toUser, const QString& content,
                                          int totype) {
  return buildOneMsg(toUser, content, 8, totype, false, QStringList());
}

QVariantMap ImSessionManager::buildPicMsg(const QString& toUser, const QString& filePath,
                                          int totype) {
  return buildOneMsg(toUser, filePath, 2, totype, false, QStringList());
}

QVariantMap ImSessionManager::buildAudioMsg(const QString& toUser, const QString& filePath,
                                            int totype) {
  return buildOneMsg(toUser, filePath, 4, totype, false, QStringList());
}

QVariantMap ImSessionManager::buildVideoMsg(const QString& toUser, const QString& filePath,
                                            int totype) {
  return buildOneMsg(toUser, filePath, 5, totype, false, QStringList());
}

QVariantMap ImSessionManager::buildFileMsg(const QString& toUser, const QString& filePath,
                                           int totype) {
  return buildOneMsg(toUser, filePath, 3, totype, false, QStringList());
}

void ImSessionManager::sendSyncTextMsg(const QStringList& toList, const QString& content,
                                       int totype) {
  // The worker may not read the contact and group lists: it gets each target's names.
  QStringList takers;
  // Holds each allowed account's target as targetOf gives it; refused accounts appear in neither
  // list.
  QVariantMap targets;
  for (const QString& account : toList) {
    if (!maySendTo(account, totype)) continue;
    takers << account;
    targets.insert(account, ImSessionManagerPrivate::targetOf(account, totype));
  }
  // Example: 5 targets with 2 groups the account is not in logs 2.
  if (takers.size() != toList.size())
    qDebug() << Q_FUNC_INFO
             << "targets that take no send left out:" << toList.size() - takers.size();
  // Nothing is emitted when every target was refused.
  if (!takers.isEmpty()) emit d->msgThread->syncTextMsg(takers, content, totype, targets);
}

void ImSessionManager::transmitMsg(const QStringList& toList, int id, int msgType,
                                   const QString& content, int totype) {
  qDebug() << Q_FUNC_INFO << VLogged("targets", toList) << "id = " << id << "msgType = " << msgType
           << "content length = " << content.size() << "totype = " << totype;
  QStringList takers;
  for (const QString& account : toList)
    if (maySendTo(account, totype)) takers << account;
  // Logs the request first, then returns quietly when no target may take the forward.
  if (takers.isEmpty()) return;
  // A copy taken here: the item may be deleted while the worker runs. The message
  // forwarded is the one the dialog was opened on, shown or not: another conversation
  // may have been opened meanwhile.
  const ImMsgEntity* item = getMsgEntity(id);
  // A loaded row gives its data; otherwise the message is read from the store, which yields an
  // empty map when it is absent.
  emit d->msgThread->transmitMsg(takers, id, msgType, content, totype,
                                 item ? item->getData() : storedMessage(id));
}

void ImSessionManager::updateDataToView(const QVariantMap& map) {
  // Nothing was sent.
  if (map.isEmpty()) return;
  // What the user sends goes under the newest rows, which come back first.
  const QString account =
      ImUiInterface::instance()->getPeerAccount(map.value(QStringLiteral("fromuser")).toString(),
                                                map.value(QStringLiteral("touser")).toString());
  // Under a window around an older message, the newest page is restored first so the sent row
  // lands among the newest rows.
  if (!d->holdsNewest && account == d->currentSessionId) showNewest();
  addDataToView(map);
  // The conversation list is updated even when the message belongs to another conversation.
  ImSessionListManager::instance()->updateData(map, false);
  // A send is the user's act in the chat: its history, when still owed, is asked again.
  if (account == d->currentSessionId) askOwedPage();
}

void ImSessionManager::addDataToView(const QVariantMap& map) {
  if (map.isEmpty()) return;
  ImUiInterface* ui = ImUiInterface::instance();
  const QString fromuser = map.value(QStringLiteral("fromuser")).toString();
  const QString account =
      ui->getPeerAccount(fromuser, map.value(QStringLiteral("touser")).toString());
  // Messages for any other conversation are ignored here; updateDataToView has already passed them
  // to the list.
  if (account != d->currentSessionId) {
    qDebug() << Q_FUNC_INFO << VLogged("account", account) << "not this session";
    return;
  }
  const int id = map.value(QStringLiteral("id")).toInt();
  // A message whose id is already held is ignored, so a repeated report makes no second row.
  if (d->msgMap.contains(id)) return;
  // It takes its place by the conversation's order, also when it came late (a copy,
  // a push repeated after a loss), unless the pages bring it. A report that names
  // no time has no place: it comes last, as it came.
  const ImMessageOrder place = ImMessageOrder::of(map);
  const bool timed = !place.sendtime().isEmpty();
  // A timed message outside the range of rows read is skipped, because paging will bring it. An
  // untimed one is placed last (inOrder false).
  if (timed && !placeIsShown(place)) return;

  QVariantMap data = map;
  const std::string from = fromuser.toStdString();
  // The icon comes from the engine's user info first, then from the remark's "from" logo. The
  // contact entity's logo is used only when there is no remark.
  QString icon = QString::fromUtf8(ui->GetUserInfo(from, 2));
  data.insert(QStringLiteral("champflag"), QString::fromUtf8(ui->GetUserInfo(from, 4)).toInt());
  const QString remarkText = map.value(QStringLiteral("remark")).toString();
  QVariantMap sender;
  if (!remarkText.isEmpty()) {
    sender = ui->convJsonToVariantMap(remarkText).value(QStringLiteral("from")).toMap();
    if (icon.isEmpty()) icon = sender.value(QStringLiteral("logo")).toString();
  } else if (const ImUserEntity* user = ImContactsManager::instance()->getUserEntity(fromuser)) {
    if (icon.isEmpty()) icon = user->logo();
  }
  // The remark's nick is passed to senderName, which chooses the displayed name.
  data.insert(QStringLiteral("name"), ImSessionManagerPrivate::senderName(
                                          map, sender.value(QStringLiteral("nick")).toString()));
  data.insert(QStringLiteral("icon"), icon);
  placeItem(new ImMsgEntity(data), timed);
}

void ImSessionManager::repeatSendMsg(int id) {
  // A message of a conversation the user may no longer write to is not sent again.
  const QString touser = ImSessionManagerPrivate::storedField(id, "touser");
  // With an empty touser in the store the check is skipped and the resend goes ahead.
  if (!touser.isEmpty() &&
      !maySendTo(touser, ImSessionManagerPrivate::storedField(id, "totype").toInt())) {
    qDebug() << Q_FUNC_INFO << "the conversation takes no send: not sent again" << id;
    return;
  }
  // The engine makes it its conversation's newest and says so (onResent); its answer
  // tells how the send went.
  ImUiInterface::instance()->RepeatSendMsg(id, "");
  // Only a loaded row shows the new send state; the engine's answer updates it later.
  if (ImMsgEntity* item = getMsgEntity(id)) item->setSendstate(2);
}

QVariantMap ImSessionManager::storedMessage(int id) {
  ImUiInterface* ui = ImUiInterface::instance();
  const long set = ui->DBSelectSql(ImMessageQuery::message(id).toUtf8().constData());
  // A zero result set means the query failed: an empty map is returned, and nothing is released.
  if (set == 0) return {};
  const QList<QVariantMap> maps = parseSqlParamToMsgs(set);
  ui->DBRelease(set);
  // value(0) gives an empty map when the set held no rows.
  return maps.value(0);
}

void ImSessionManager::recallMsg(int id) { ImUiInterface::instance()->RevokeMsg(id); }

void ImSessionManager::downloadFile(int id, const QString& url, const QString& filePath,
                                    int needProgress) {
  // The address and the file's name are the sender's.
  qDebug() << Q_FUNC_INFO << id << VLogged("url", url) << VLogged("path", filePath) << needProgress;
  ImUiInterface* ui = ImUiInterface::instance();
  // The engine gets a plain path without the file prefix.
  const QString path = ui->removeFilePrefix(filePath);
  // Download replies share their codes with other managers' requests: each
  // download gets its own dialog id, mapped back to the message.
  const int dialog = ui->CreateDialogID();
  // The mapping lets itemOfDialog find the message when the download's replies arrive.
  d->downloads.insert(dialog, id);
  ui->DownloadFile(dialog, url.toUtf8().constData(), path.toUtf8().constData(), needProgress);
  // Only a loaded row shows the started download.
  if (ImMsgEntity* item = getMsgEntity(id)) item->setDownloadState(2);
}

bool ImSessionManager::checkFileExists(const QString& path) {
  return ImUiInterface::instance()->checkFileExists(path);
}

void ImSessionManager::translate(int id, const QString& from, const QString& to,
                                 const QString& text) {
  qDebug() << Q_FUNC_INFO << id << from << to << "text length = " << text.size();
  ImUiInterface* ui = ImUiInterface::instance();
  const QString url = ui->getUrl(kTranslatePath);
  // Each request carries a new transaction id from the engine.
  QJsonObject body{{QStringLiteral("transid"), QString::fromUtf8(ui->NewTransID(""))},
                   {QStringLiteral("cmd"), QStringLiteral("translate")},
                   {QStringLiteral("from"), from},
                   {QStringLiteral("to"), to},
                   {QStringLiteral("text"), text}};
  const int dialog = ui->CreateDialogID();
  d->translations.insert(dialog, id);
  // The answer is matched back through the dialog id kept in translations.
  ui->SendPost(dialog, url.toUtf8().constData(),
               QJsonDocument(body).toJson(QJsonDocument::Indented).constData());
}

void ImSessionManager::resetStatus() {
  // Paging keys are cleared before the rows are wiped. setHoldsNewest then resets newerKey and
  // reruns the visibility check.
  d->pageKey = ImMessageOrder();
  d->historyDialog = 0;
  d->historyBelow = 0;
  wipeData();
  setHoldsNewest(true);
}

void ImSessionManager::closeSession() {
  resetStatus();
  setNoMoreMsg(false);
  // Setters that see no change return early, so the direct updateUserCanSee below still recomputes
  // when the session was already empty.
  setCurrentSessionId(QString());
  setCurrentSessionType(0);
  setViewAtEnd(false);
  updateUserCanSee();
  // What was marked for the last account says nothing about the next one's
  // database, whose ids may run past it.
  d->readAccount.clear();
  // -1 and 0 stand for no marked conversation and nothing marked.
  d->readType = -1;
  d->readUpTo = 0;
  d->atClearedAccount.clear();
  d->atClearedUpTo = 0;
  d->lastAtAccount.clear();
  d->newestPageOwed = false;
  d->pageAwaited = false;
  d->pageTopRow = -1;
  // Every paging field is reset here, and pagingChanged below tells the page.
  d->pageTopId = -1;
  // Answers still on their way belong to the account that asked: the next one's
  // messages reuse its local ids.
  d->downloads.clear();
  d->translations.clear();
  // Raised once after all the paging fields are reset.
  emit pagingChanged();
}

bool ImSessionManager::updateLocalPath(int id, const QString& path) {
  qDebug() << Q_FUNC_INFO << id << VLogged("path", path);
  // The path is quoted through ImMessageQuery::quoted, and the id goes in as a number; the result
  // is the engine's success flag.
  return ImUiInterface::instance()->dbExecSql(
      QStringLiteral("UPDATE nq_message SET localpath=%1 WHERE id=%2")
          .arg(ImMessageQuery::quoted(path), QString::number(id)));
}

// Serves both d->downloads and d->translations. It returns null for an unknown dialog or a message
// no longer loaded, and it leaves the entry in the map.
ImMsgEntity* ImSessionManager::itemOfDialog(int dialogId, QMap<int, int>& requests) {
  const auto it = requests.find(dialogId);
  if (it == requests.end()) return nullptr;
  return getMsgEntity(it.value());
}
