/*
 * Keeps the friend list of the local contact table and carries every friend-related request, sent
 * through the engine or ImGroupCommand. initData reads the friends' rows, keeps one ImUserEntity
 * per account in d->m_accounts and shows each as a row of the list model, updating known ones in
 * place. Each request stores the dialog id it got in d, and onNotify hands every engine message to
 * the handler whose stored id matches it. The batch invitation goes out through ImContactsThread,
 * whose mobilesRead and readFailed signals come back to doBatchInvite and failBatchInvite.
 */
#include "contacts/ImContactsManager.h"

#include <QDebug>
#include <QJsonObject>
#include <QSet>
#include <iterator>
#include <utility>

#include "contacts/ImContactsManagerPrivate.h"
#include "contacts/ImContactsThread.h"
#include "contacts/ImConversationLink.h"
#include "contacts/ImGroupCommand.h"
#include "contacts/ImPersonNames.h"
#include "contacts/ImSearchUserManager.h"
#include "contacts/ImUserEntity.h"
#include "shell/ImNotifyManager.h"
#include "shell/ImSqlText.h"
#include "shell/ImUiInterface.h"
#include "shell/VConfig.h"
#include "shell/VExitCleanup.h"
#include "shell/VLogged.h"

namespace {
// The VConfig key of the accounts marked for copies: initData reads it to mark new entities, and
// saveIsSyncAccounts rewrites it.
const char kSyncContactsKey[] = "SYNC_CONTACTS_LIST";
// The column order is what initData's indexes follow: userid is column 0, account 1, mobile 2, and
// so on to champflag at 11.
const char kSelectFriends[] =
    "SELECT userid, account, mobile, email, name, summary, logo, biglogo, isfriend, version, "
    "modifytime, champflag FROM nq_contact where isfriend = 1;";
const char kSetBlackPath[] = "/userinfo/user/setblack.do";
const char kSetRemarkPath[] = "/userinfo/user/setremark.do";
const char kSearchAccountPath[] = "/navigation/user/searchaccount.do";
const char kInvitePath[] = "/userinfo/user/sendinviesm.do";
const char kGroupMark[] = "@group";
// The "code" value of a reply that the server accepted; any other code, or none, counts as
// kFailure.
constexpr int kServerSuccess = 1;
// Passed to the engine's GetUserInfo as the field to read; getChampflag turns the answer into a
// number.
constexpr int kChampFlagField = 4;

QString Key(const char* key) { return QString::fromLatin1(key); }
// A stored id of 0 means nothing is out, so it never matches, not even a message whose dialog id
// is also 0.
bool Answers(int stored, int dialogId) { return stored != 0 && stored == dialogId; }
}  // namespace

// The private part owns the contacts thread and deletes it in its destructor.
ImContactsManagerPrivate::ImContactsManagerPrivate() : m_contactsThread(new ImContactsThread) {}

ImContactsManagerPrivate::~ImContactsManagerPrivate() { delete m_contactsThread; }

// The item list is allocated here and shared: the base model and m_items point to the same list,
// and the destructor deletes it.
ImContactsManager::ImContactsManager() : ImContactsManager(new QList<QObject*>) {}

ImContactsManager::ImContactsManager(QList<QObject*>* items)
    : ImBaseListModel(nullptr, items), m_items(items), d(new ImContactsManagerPrivate) {
  // Registered so that these pointer types can be held in a QVariant and passed through queued
  // connections and QML.
  qRegisterMetaType<ImContactsManager*>("ImContactsManager*");
  qRegisterMetaType<ImUserEntity*>("ImUserEntity*");
  // Every engine notification reaches onNotify, which picks out the replies meant for this
  // manager.
  connect(ImUiInterface::instance()->notifyManager(), &ImNotifyManager::notify, this,
          &ImContactsManager::onNotify);
  // The vCard read's outcome comes back through these two connections: the numbers, or a failure.
  connect(d->m_contactsThread, &ImContactsThread::mobilesRead, this,
          &ImContactsManager::doBatchInvite);
  connect(d->m_contactsThread, &ImContactsThread::readFailed, this,
          &ImContactsManager::failBatchInvite);
}

ImContactsManager::~ImContactsManager() {
  // The entities are deleted while d still holds their map; the private part and then the shared
  // list go afterwards.
  wipeData();
  delete d;
  delete m_items;
}

ImContactsManager* ImContactsManager::instance() {
  static ImContactsManager* s_instance = nullptr;
  // The constructor is private, so this is the only way to get a manager; the lambda builds it and
  // s_instance is handed to VExitCleanup::singleton along with it.
  return VExitCleanup::singleton(s_instance, [] { return new ImContactsManager; });
}

void ImContactsManager::initData() {
  qDebug() << Q_FUNC_INFO;
  ImUiInterface* engine = ImUiInterface::instance();
  // The select returns a result handle, 0 when the table cannot be read; it is released on both
  // paths.
  const long set = engine->DBSelectSql(kSelectFriends);
  if (!set) {
    qDebug() << Q_FUNC_INFO << "the contact table cannot be read";
    engine->DBRelease(set);
    return;
  }
  const int count = engine->DBGetRecordCount(set);
  const QStringList synced = VConfig::instance()->value(kSyncContactsKey).toStringList();
  // The own account, used below to find the own row in the friend list.
  const QString own = QString::fromUtf8(engine->GetMyAccount());
  auto text = [&](int row, int col) {
    return QString::fromUtf8(engine->DBGetStrValue(set, row, col));
  };
  QList<QObject*> fresh;
  QSet<QString> listed;
  for (int row = 0; row < count; ++row) {
    const QString account = text(row, 1);
    QVariantMap map{{Key("userid"), engine->DBGetIntValue(set, row, 0)},
                    {Key("account"), account},
                    {Key("mobile"), text(row, 2)},
                    {Key("email"), text(row, 3)},
                    {Key("name"), text(row, 4)},
                    {Key("summary"), text(row, 5)},
                    {Key("logo"), text(row, 6)},
                    {Key("biglogo"), text(row, 7)},
                    {Key("isfriend"), engine->DBGetIntValue(set, row, 8)},
                    {Key("version"), engine->DBGetIntValue(set, row, 9)},
                    {Key("modifytime"), text(row, 10)},
                    {Key("champflag"), text(row, 11)}};
    // The own row takes its champflag and, where the engine has them, name, logo and summary from
    // the engine rather than the table.
    if (account == own) {
      map.insert(Key("champflag"), engine->GetChampFlag());
      ownProfile(&map);
    }
    // The first row for an account wins. With two rows for "a", the second is skipped, but "a" is
    // still in listed and so is kept below.
    if (account.isEmpty() || listed.contains(account)) continue;
    listed.insert(account);
    // Updated in place, the object QML holds stays the same, and its selection, sync and added
    // marks are kept.
    if (ImUserEntity* known = d->m_accounts.value(account)) {
      // A friend's newer profile is in the table now: the row shows it.
      refresh(known, map);
      continue;
    }
    // New friends are collected and added to the model only after the loop, in query order.
    ImUserEntity* user = new ImUserEntity(map);
    user->setIsSync(synced.contains(account));
    d->m_accounts.insert(account, user);
    fresh.append(user);
  }
  engine->DBRelease(set);
  // Friends the table no longer lists are gone: no picker may offer them.
  for (const QString& account : d->m_accounts.keys()) {
    if (listed.contains(account)) continue;
    ImUserEntity* user = d->m_accounts.take(account);
    // The row leaves the model before the entity is deleted, so no row points to a deleted object.
    removeItem(user);
    delete user;
  }
  parseData(fresh);
  // The setting is rewritten from the current marks: accounts gone from the table drop out, and
  // the own account is never kept.
  saveIsSyncAccounts();
}

void ImContactsManager::ownProfile(QVariantMap* map) {
  // The engine holds the own profile as last changed; the own contact row may be older.
  ImUiInterface* engine = ImUiInterface::instance();
  // A value the engine returns empty leaves the table's value in the map.
  const std::pair<const char*, QString> values[] = {
      {"name", QString::fromUtf8(engine->GetMyName())},
      {"logo", QString::fromUtf8(engine->GetMyLogo())},
      {"biglogo", QString::fromUtf8(engine->GetMyBigLogo())},
      {"summary", QString::fromUtf8(engine->GetMySummary())}};
  for (const auto& value : values)
    if (!value.second.isEmpty()) map->insert(Key(value.first), value.second);
}

// The account is the map key and stays as it is; the selected, sync and added marks are not
// touched.
void ImContactsManager::refresh(ImUserEntity* user, const QVariantMap& map) {
  user->setUserid(map.value(Key("userid")).toInt());
  user->setMobile(map.value(Key("mobile")).toString());
  user->setEmail(map.value(Key("email")).toString());
  user->setName(map.value(Key("name")).toString());
  user->setSummary(map.value(Key("summary")).toString());
  user->setLogo(map.value(Key("logo")).toString());
  user->setBigLogo(map.value(Key("biglogo")).toString());
  user->setVersion(map.value(Key("version")).toInt());
  user->setModifytime(map.value(Key("modifytime")).toString());
  user->setChampflag(map.value(Key("champflag")).toInt());
}

void ImContactsManager::parseData(const QList<QObject*>& items) {
  // prependItems reverses its list; the query order is wanted on top.
  QList<QObject*> reversed;
  // For fresh a, b, c the list becomes c, b, a, which prependItems puts on top as a, b, c.
  for (QObject* item : items) reversed.prepend(item);
  prependItems(reversed);
}

void ImContactsManager::wipeData() {
  // Each entity leaves the model before it is deleted; the map and the item list are emptied
  // after.
  for (ImUserEntity* user : qAsConst(d->m_accounts)) {
    removeItem(user);
    delete user;
  }
  d->m_accounts.clear();
  m_items->clear();
}

ImUserEntity* ImContactsManager::getUserEntity(const QString& account) {
  return d->m_accounts.value(account);
}

QStringList ImContactsManager::checkAccounts() const {
  QStringList accounts;
  // Only ImUserEntity rows count; any other object in the list is skipped.
  for (const QObject* row : qAsConst(*m_items))
    if (const auto* user = qobject_cast<const ImUserEntity*>(row)) accounts << user->account();
  return accounts;
}

ImSearchUserManager* ImContactsManager::accountSearchUserManager() const {
  return ImSearchUserManager::accountInstance();
}

void ImContactsManager::updateUserInfo(const QString& name, const QString& summary,
                                       const QString& logo, const QString& bigLog) {
  // The own name and introduction are the user's text: lengths only.
  qDebug() << Q_FUNC_INFO << "name length:" << name.size() << "summary length:" << summary.size()
           << "new logo:" << !logo.isEmpty() << !bigLog.isEmpty();
  // The logo path, with its file prefix removed, is sent as both logo and biglogo.
  const QString path = ImUiInterface::instance()->removeFilePrefix(logo);
  const QVariantMap keys{
      {Key("cmd"), Key("modify")}, {Key("userid"), VConfig::instance()->value(Key("MY_USERID"))},
      {Key("name"), name},         {Key("summary"), summary},
      {Key("logo"), path},         {Key("biglogo"), path}};
  ImUiInterface* engine = ImUiInterface::instance();
  // Only this id is answered by onUserInfoReply; a second call replaces it, so the earlier
  // request's reply is ignored.
  d->m_nUpdateUserInfoDid = engine->CreateDialogID();
  const QByteArray body = ImGroupCommand::body(keys);
  engine->UserCommand(d->m_nUpdateUserInfoDid, body.constData());
}

bool ImContactsManager::mayChatWith(const QString& account) {
  // An empty account is refused without asking the engine.
  return !account.isEmpty() &&
         account != QString::fromUtf8(ImUiInterface::instance()->GetMyAccount());
}

void ImContactsManager::updateSelected(const QString& account, bool selected) {
  if (ImUserEntity* user = getUserEntity(account)) user->setSelected(selected);
}

void ImContactsManager::setAllSelected(bool selected) {
  for (ImUserEntity* user : qAsConst(d->m_accounts)) user->setSelected(selected);
}

QStringList ImContactsManager::selectedAccounts() {
  // The accounts of m_accounts whose entity passes the test; the own account fails it through
  // mayChatWith.
  return ImKeysWhere(d->m_accounts, [this](const ImUserEntity* item) {
    return item->selected() && mayChatWith(item->account());
  });
}

void ImContactsManager::setAllIsSync(bool isSync) {
  for (ImUserEntity* user : qAsConst(d->m_accounts)) user->setIsSync(isSync);
}

QStringList ImContactsManager::isSyncAccounts() {
  return ImKeysWhere(d->m_accounts, [this](const ImUserEntity* item) {
    return item->isSync() && mayChatWith(item->account());
  });
}

void ImContactsManager::saveIsSyncAccounts() {
  VConfig::instance()->setValue(kSyncContactsKey, isSyncAccounts());
}

void ImContactsManager::updateIsSync(const QString& account, bool isSync) {
  if (ImUserEntity* user = getUserEntity(account)) user->setIsSync(isSync);
}

void ImContactsManager::checkMoreMembers(const QString& groupid) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid) << d->m_nCheckMoreMembersPage;
  // Pages of rows: the add-member picker reveals the rows a reply has checked.
  const QStringList page = checkAccounts().mid(
      d->m_nCheckMoreMembersPage * d->m_nCheckMoreMembersPageSize, d->m_nCheckMoreMembersPageSize);
  if (page.isEmpty()) return;
  // Kept so the result can name the group, even if the user has moved on to another.
  d->m_checkGroup = groupid;
  d->m_nCheckMoreMembersDid = ImGroupCommand::send(
      Key("checkuser"), {{Key("groupid"), groupid}, {Key("user"), ImGroupCommand::accounts(page)}});
}

void ImContactsManager::resetAllAddState(bool state) {
  // A page still out belongs to the picking that ends here: its late answer must not
  // mark rows or move the paging of the next one.
  d->m_nCheckMoreMembersDid = 0;
  d->m_nCheckMoreMembersPage = 0;
  // Every listed friend takes the same mark; updateAddState then clears it for the users a reply
  // lists.
  for (ImUserEntity* user : qAsConst(d->m_accounts)) user->setAdded(state);
}

void ImContactsManager::updateAddState(const QJsonArray& users) {
  for (const QJsonValue& element : users) {
    // The id goes through QVariant, so a numeric id and a text id both give the account text.
    const QString account = element.toObject().value(QLatin1String("id")).toVariant().toString();
    if (ImUserEntity* user = getUserEntity(account)) user->setAdded(false);
  }
}

QString ImContactsManager::getName(const QString& account) {
  const ImUserEntity* user = getUserEntity(account);
  return user ? user->name() : QString();
}

QString ImContactsManager::getLogo(const QString& account) {
  const ImUserEntity* user = getUserEntity(account);
  return user ? user->logo() : QString();
}

int ImContactsManager::getUserid(const QString& account) {
  if (const ImUserEntity* user = getUserEntity(account)) return user->userid();
  // A user who is not a listed friend is looked up in the table; a missing row gives a null value,
  // which converts to 0.
  return storedContact(account, "userid").toInt();
}

QString ImContactsManager::getSummary(const QString& account) {
  if (const ImUserEntity* user = getUserEntity(account)) return user->summary();
  return storedContact(account, "summary").toString();
}

// The column name goes into the text as given, and only the account is quoted; an empty account
// returns null without a query.
QVariant ImContactsManager::storedContact(const QString& account, const char* column) {
  if (account.isEmpty()) return QVariant();
  ImUiInterface* engine = ImUiInterface::instance();
  const QString sql = QStringLiteral("SELECT %1 FROM nq_contact WHERE account = %2 LIMIT 1;")
                          .arg(QLatin1String(column), ImSqlText::quoted(account));
  const long set = engine->DBSelectSql(sql.toUtf8().constData());
  QVariant value;
  if (set && engine->DBGetRecordCount(set) > 0)
    value = QString::fromUtf8(engine->DBGetStrValue(set, 0, 0));
  engine->DBRelease(set);
  return value;
}

int ImContactsManager::getChampflag(const QString& account) {
  // The engine is asked on every call; an answer that is not a number gives 0.
  return QString::fromUtf8(
             ImUiInterface::instance()->GetUserInfo(account.toStdString(), kChampFlagField))
      .toInt();
}

void ImContactsManager::updateAdded(const QString& account, bool added) {
  if (ImUserEntity* user = getUserEntity(account)) user->setAdded(added);
}

void ImContactsManager::batchInvite(const QString& filePath) {
  qDebug() << Q_FUNC_INFO << VLogged("path", filePath);
  // The file is read by the contacts thread's side; the result returns through the connections
  // made in the constructor.
  emit d->m_contactsThread->batchInvite(filePath);
}

void ImContactsManager::doBatchInvite(const QStringList& mobiles) {
  // Phone numbers of other people: only how many.
  qDebug() << Q_FUNC_INFO << "numbers:" << mobiles.size();
  // No numbers: the invitation completes with 0 at once and nothing is posted.
  if (mobiles.isEmpty()) {
    emit batchInviteComplete(0);
    return;
  }
  // The numbers go as one comma-separated value; the stored id lets onHttpReply report this
  // invitation's result.
  d->m_nBatchInviteDid =
      ImGroupCommand::post(Key(kInvitePath), {{Key("mobiles"), mobiles.join(QLatin1Char(','))}});
}

void ImContactsManager::failBatchInvite() {
  qDebug() << Q_FUNC_INFO;
  emit batchInviteComplete(kFailure);
}

QStringList ImContactsManager::getBlackList() {
  // An empty black list splits into one empty entry, which is why inBlackList refuses an empty
  // account.
  return QString::fromUtf8(ImUiInterface::instance()->GetBlackList()).split(QLatin1Char(','));
}

QStringList ImContactsManager::getContactsBlackList() {
  QStringList accounts;
  for (const QString& entry : getBlackList())
    if (!entry.contains(QLatin1String(kGroupMark))) accounts << entry;
  return accounts;
}

bool ImContactsManager::inBlackList(const QString& account) {
  // Whole entries only: "12" is not blocked because "1234" is.
  if (account.isEmpty()) return false;
  return getBlackList().contains(account);
}

void ImContactsManager::changeBlackList(const char* change, const QString& account) {
  // An earlier change still out for the account is forgotten, so its late reply matches nothing
  // and emits no result.
  for (auto it = d->m_blackListChanges.begin(); it != d->m_blackListChanges.end();)
    it = it.value() == account ? d->m_blackListChanges.erase(it) : std::next(it);
  const int did = ImGroupCommand::post(Key(kSetBlackPath), {{Key(change), account}});
  // A dialog id of 0 is not stored, since Answers-style matching treats 0 as nothing out.
  if (did != 0) d->m_blackListChanges.insert(did, account);
}

void ImContactsManager::defriend(const QString& account) {
  qDebug() << Q_FUNC_INFO << VLogged("account", account);
  // Defriending puts the account on the black list; addfriend takes it off again.
  changeBlackList("adduser", account);
}

void ImContactsManager::addfriend(const QString& account) {
  qDebug() << Q_FUNC_INFO << VLogged("account", account);
  changeBlackList("deluser", account);
}

void ImContactsManager::setRemark(const QString& account, const QString& remark) {
  qDebug() << Q_FUNC_INFO << VLogged("account", account) << "remark length:" << remark.size();
  // A second call replaces both the account and the id, so only the last remark's reply is
  // reported.
  d->m_remarkAccount = account;
  d->m_nSetRemarkDid =
      ImGroupCommand::post(Key(kSetRemarkPath), {{Key("friend"), account}, {Key("name"), remark}});
}

void ImContactsManager::searchAccount(const QString& key) {
  // What is typed is a phone number or an id: its length only.
  qDebug() << Q_FUNC_INFO << "key length:" << key.size();
  // The previous search's users are cleared before the new request, so an old list never mixes
  // with new results.
  ImSearchUserManager::accountInstance()->wipeData();
  d->m_nSearchAccountDid = ImGroupCommand::post(Key(kSearchAccountPath), {{Key("text"), key}});
}

void ImContactsManager::onNotify(const UIMessage* pMsg) {
  if (!pMsg) return;
  switch (pMsg->m_Method) {
    case _REQUEST_HTTP_GROUPCOMMAND: {
      // Only a reply to the current checkMoreMembers page counts; other group commands are ignored
      // here.
      if (!Answers(d->m_nCheckMoreMembersDid, pMsg->m_DialogID)) return;
      int result = pMsg->m_Status;
      // A nonzero engine status is passed on as the result without reading the reply.
      if (result == 0) {
        const QJsonObject reply = QJsonObject::fromVariantMap(
            ImUiInterface::instance()->convJsonToVariantMap(pMsg->m_Arg1));
        const QJsonValue code = reply.value(QLatin1String("code"));
        // Delivered but refused by the group server: the page is not done.
        if ((!code.isUndefined() && !code.isNull() && code.toVariant().toInt() != kServerSuccess) ||
            ImGroupCommand::refusedByWord(reply)) {
          result = kFailure;
        } else {
          const QJsonValue users =
              reply.value(QLatin1String("result")).toObject().value(QLatin1String("user"));
          if (!users.isUndefined() && !users.isNull()) updateAddState(users.toArray());
          // The page moves on only when accepted, so a refused page is asked again at the next
          // call.
          ++d->m_nCheckMoreMembersPage;
        }
      }
      // Emitted for every answer to the page, accepted or not.
      emit checkMoreMembersResult(result, d->m_checkGroup);
      break;
    }
    case _EVENT_REPORT_FRIENDNOTIFY:
      if (pMsg->m_Status == _CONTACT_DETAILS_STORED) {
        // Another user's details, stored after a message from him was shown.
        if (!pMsg->m_Arg1.isEmpty()) ImPersonNames::instance()->detailsArrived(pMsg->m_Arg1);
        return;
      }
      // Only a finished contact sync reloads the friend list, the sessions and the names.
      if (pMsg->m_Status != _CONTACTS_SYNCED) return;
      initData();
      ImConversationLink::current()->reloadSessionList();
      ImPersonNames::instance()->detailsArrived(QString());
      break;
    case _REQUEST_HTTP_SENDGET:
    case _REQUEST_HTTP_SENDPOST:
      onHttpReply(pMsg);
      break;
    case _REQUEST_HTTP_USERCOMMAND:
      onUserInfoReply(pMsg);
      break;
    default:
      break;
  }
}

void ImContactsManager::onHttpReply(const UIMessage* pMsg) {
  const int did = pMsg->m_DialogID;
  const QVariantMap reply = ImUiInterface::instance()->convJsonToVariantMap(pMsg->m_Arg1);
  // A request that failed without a JSON answer still ends what waits for it (the
  // invitation's progress, a switch) as a failure.
  const int result = reply.value(Key("code")).toInt() == kServerSuccess ? 0 : kFailure;
  // Replies are matched in this order: invitation, black-list change, remark, account search.
  if (Answers(d->m_nBatchInviteDid, did)) {
    emit batchInviteComplete(result);
  } else if (did != 0 && d->m_blackListChanges.contains(did)) {
    emit defriendResult(result, d->m_blackListChanges.take(did));
  } else if (Answers(d->m_nSetRemarkDid, did)) {
    emit setRemarkResult(result, d->m_remarkAccount);
  } else if (Answers(d->m_nSearchAccountDid, did) && !reply.isEmpty()) {
    const QVariant code = reply.value(Key("code"));
    const QVariant found = reply.value(Key("result"));
    // The own account is no one to add: found, it is told as no one found.
    const bool own = found.toMap().value(Key("account")).toString() ==
                     QString::fromUtf8(ImUiInterface::instance()->GetMyAccount());
    // Finding the own account turns code 1 into kSearchNotFound (-5); every other code passes
    // unchanged.
    if (code.isValid() && !code.isNull())
      emit searchAccountResult(own && code.toInt() == kSearchFound ? kSearchNotFound
                                                                   : code.toInt());
    if (found.isValid() && !found.isNull())
      ImSearchUserManager::accountInstance()->addData(
          QJsonArray{QJsonObject::fromVariantMap(found.toMap())});
  }
}

void ImContactsManager::onUserInfoReply(const UIMessage* pMsg) {
  // Only the reply to the latest profile update is handled.
  if (!Answers(d->m_nUpdateUserInfoDid, pMsg->m_DialogID)) return;
  if (pMsg->m_Status != 0) {
    emit updateUserInfoFailure();
    return;
  }
  emit updateUserInfoSuccess();
  // The engine holds the stored profile now. The own account is seldom a row of
  // the friend list, so the settings, which every own avatar and name follow, are
  // written whether it is one or not.
  ImUiInterface* engine = ImUiInterface::instance();
  const QString name = QString::fromUtf8(engine->GetMyName());
  const QString logo = QString::fromUtf8(engine->GetMyLogo());
  const QString bigLogo = QString::fromUtf8(engine->GetMyBigLogo());
  const QString summary = QString::fromUtf8(engine->GetMySummary());
  VConfig* config = VConfig::instance();
  // The own row is found through the account in the settings; when it is not listed, only the
  // settings are written.
  if (ImUserEntity* own = getUserEntity(config->value(Key("MY_ACCOUNT")).toString())) {
    own->setLogo(logo);
    own->setBigLogo(bigLogo);
    own->setName(name);
    own->setSummary(summary);
  }
  config->setValue(Key("MY_NAME"), name);
  config->setValue(Key("MY_LOGO"), logo);
  config->setValue(Key("MY_BIGLOGO"), bigLogo);
  config->setValue(Key("MY_SUMMARY"), summary);
  config->setValue(Key("MY_CHAMPFLAG"), engine->GetChampFlag());
}
