#include "contacts/ImGroupManager.h"

#include <QDebug>
#include <optional>

#include "contacts/ImContactsManager.h"
#include "contacts/ImGroupEntity.h"
#include "contacts/ImGroupManagerPrivate.h"
#include "shell/ImNotifyManager.h"
#include "shell/ImSqlText.h"
#include "shell/ImUiInterface.h"
#include "shell/VExitCleanup.h"

namespace {
// A number column of the group's stored row; none without a row.
std::optional<int> StoredGroupNumber(const QString& groupid, const char* column) {
  ImUiInterface* engine = ImUiInterface::instance();
  const QString sql = QStringLiteral("SELECT %1 FROM nq_group WHERE groupid=").arg(column) +
                      ImSqlText::quoted(groupid);
  const long set = engine->DBSelectSql(sql.toUtf8().constData());
  std::optional<int> value;
  if (set && engine->DBGetRecordCount(set) > 0) value = engine->DBGetIntValue(set, 0, 0);
  engine->DBRelease(set);
  return value;
}
}  // namespace

ImGroupManager::ImGroupManager() : ImGroupManager(new QList<QObject*>) {}

ImGroupManager::ImGroupManager(QList<QObject*>* items)
    : ImBaseListModel(nullptr, items), m_items(items), d(new ImGroupManagerPrivate) {
  qRegisterMetaType<ImGroupEntity*>("ImGroupEntity*");
  qRegisterMetaType<ImGroupManager*>("ImGroupManager*");
  connect(ImUiInterface::instance()->notifyManager(), &ImNotifyManager::notify, this,
          &ImGroupManager::onNotify);
}

ImGroupManager::~ImGroupManager() {
  wipeData();
  delete d;
  delete m_items;
}

ImGroupManager* ImGroupManager::instance() {
  static ImGroupManager* s_instance = nullptr;
  return VExitCleanup::singleton(s_instance, [] { return new ImGroupManager; });
}

void ImGroupManager::parseData(const QList<QObject*>& items) {
  for (QObject* item : items) {
    ImGroupEntity* group = static_cast<ImGroupEntity*>(item);
    // Every group of the load is in the map already, so a child listed before
    // its parent still finds it.
    ImGroupEntity* parent = d->m_groups.value(group->parentid());
    if (!group->parentid().isEmpty() && parent) group->setParentName(parent->groupname());
  }
  // Each goes to the top in turn: the reversed list ends in table order.
  prependItems(items);
}

void ImGroupManager::wipeData() {
  if (d->m_groups.isEmpty()) return;
  // Out of the map before any goes: a removal is told to listeners at once, and
  // they look groups up (whether the account is still a member, say).
  QMap<QString, ImGroupEntity*> groups;
  groups.swap(d->m_groups);
  for (ImGroupEntity* group : qAsConst(groups)) {
    removeItem(group);
    delete group;
  }
  m_items->clear();
}

void ImGroupManager::wipeAccount() {
  wipeData();
  // Answers still on their way belong to the account that asked: none is taken for
  // the next one.
  for (int* did :
       {&d->m_nCreateGroupDid, &d->m_nSetGroupPasswordDid, &d->m_nGetGroupByPasswordDid,
        &d->m_nDeleteGroupMemberDid, &d->m_nAddGroupMembersDid, &d->m_nBanuserDid,
        &d->m_nGetGroupInfoDid, &d->m_nGetGroupVersionDid, &d->m_nLoadMoreMembersDid,
        &d->m_nSearchMembersDid, &d->m_nSetGroupInfoDid, &d->m_nSetGrantInfoDid,
        &d->m_nJoinGroupDid, &d->m_nGetChildGroupsDid, &d->m_nReleaseGroupDid,
        &d->m_nDestroyGroupDid, &d->m_nMuteNotificationsDid, &d->m_nSearchPickerMembersDid})
    *did = 0;
  d->m_changes.clear();
  d->m_leaving.clear();
  d->m_left.clear();
  d->m_leftByOwnChoice.clear();
  d->m_groupOf.clear();
}

void ImGroupManager::removeData(const QString& groupid) {
  if (groupid.isEmpty()) return;
  ImGroupEntity* group = d->m_groups.take(groupid);
  if (!group) return;
  removeItem(group);
  delete group;
}

ImGroupEntity* ImGroupManager::getGroupEntity(const QString& groupid) {
  return d->m_groups.value(groupid);
}

bool ImGroupManager::isMember(const QString& groupid) {
  if (d->m_left.contains(groupid)) return false;
  if (const ImGroupEntity* group = getGroupEntity(groupid)) return group->groupstate() == 0;
  // Not loaded (the list is read once the engine's group sync says so): the stored row
  // tells; a group the table does not hold is not known to be left.
  return StoredGroupNumber(groupid, "groupstate").value_or(0) == 0;
}

bool ImGroupManager::leftByOwnChoice(const QString& groupid) const {
  return d->m_leftByOwnChoice.contains(groupid);
}

void ImGroupManager::setMembership(const QString& groupid, bool member, bool ownChoice) {
  if (groupid.isEmpty()) return;
  const bool was = isMember(groupid);
  if (member)
    d->m_left.remove(groupid);
  else
    d->m_left.insert(groupid);
  if (!member && ownChoice)
    d->m_leftByOwnChoice.insert(groupid);
  else
    d->m_leftByOwnChoice.remove(groupid);
  // The loaded group shows the state the store and what is known since say.
  const QStringList told = followStore(groupid);
  if (was != isMember(groupid) && !told.contains(groupid)) emit membershipChanged(groupid);
}

bool ImGroupManager::checkMute(const QString& groupid) {
  return ImContactsManager::instance()->inBlackList(groupid);
}

bool ImGroupManager::isGroupMute(const QString& groupid) { return checkMute(groupid); }

bool ImGroupManager::isBanChat(const QString& groupid) {
  const ImGroupEntity* group = getGroupEntity(groupid);
  return group && group->banChat() > 0;
}

bool ImGroupManager::isBanscreenshot(const QString& groupid) {
  const ImGroupEntity* group = getGroupEntity(groupid);
  return group && group->banscreenshot() > 0;
}

int ImGroupManager::joinGroupType(const QString& groupid) {
  const ImGroupEntity* group = getGroupEntity(groupid);
  return group ? group->type() : 0;
}

QString ImGroupManager::getGroupname(const QString& groupid) {
  const ImGroupEntity* group = getGroupEntity(groupid);
  return group ? group->groupname() : QString();
}

QString ImGroupManager::getGrouplogo(const QString& groupid) {
  const ImGroupEntity* group = getGroupEntity(groupid);
  return group ? group->grouplogo() : QString();
}

int ImGroupManager::getUsercount(const QString& groupid) {
  const ImGroupEntity* group = getGroupEntity(groupid);
  return group ? group->usercount() : 0;
}

int ImGroupManager::storedUsercount(const QString& groupid) {
  ImUiInterface* engine = ImUiInterface::instance();
  const QString sql =
      QStringLiteral("SELECT usercount FROM nq_group WHERE groupid=") + ImSqlText::quoted(groupid);
  const long set = engine->DBSelectSql(sql.toUtf8().constData());
  const int count =
      set && engine->DBGetRecordCount(set) > 0 ? engine->DBGetIntValue(set, 0, 0) : -1;
  engine->DBRelease(set);
  return count;
}

void ImGroupManager::setAllSelected(bool selected) {
  for (ImGroupEntity* group : qAsConst(d->m_groups)) group->setSelected(selected);
}

void ImGroupManager::setAllIsSync(bool isSync) {
  for (ImGroupEntity* group : qAsConst(d->m_groups)) group->setIsSync(isSync);
}

// A group the user has left is never a target, whatever marks it kept.
QStringList ImGroupManager::selectedAccounts() {
  return ImKeysWhere(d->m_groups, [](const ImGroupEntity* item) {
    return item->groupstate() == 0 && item->selected();
  });
}

QStringList ImGroupManager::isSyncAccounts() {
  return ImKeysWhere(d->m_groups, [](const ImGroupEntity* item) {
    return item->groupstate() == 0 && item->isSync();
  });
}

void ImGroupManager::updateIsSync(const QString& groupid, bool isSync) {
  if (ImGroupEntity* group = getGroupEntity(groupid)) group->setIsSync(isSync);
}

namespace {
// What the output may tell of a current-group value: a text (a name, an
// introduction, a join code) by its length only.
int Logged(int value) { return value; }
QString Logged(const QString& value) { return QStringLiteral("length %1").arg(value.size()); }

// Stores a current-group value and signals, only when it changes.
template <typename T>
T Assign(ImGroupManager* manager, const char* name, T& field, const T& value,
         void (ImGroupManager::*changed)()) {
  qDebug() << "ImGroupManager: current group" << name << Logged(value);
  if (field != value) {
    field = value;
    emit(manager->*changed)();
  }
  return value;
}
}  // namespace

QString ImGroupManager::groupname() const { return d->m_groupname; }
QString ImGroupManager::setGroupname(const QString& groupname) {
  return Assign(this, "groupname", d->m_groupname, groupname, &ImGroupManager::groupnameChanged);
}
QString ImGroupManager::info() const { return d->m_info; }
QString ImGroupManager::setInfo(const QString& info) {
  return Assign(this, "info", d->m_info, info, &ImGroupManager::infoChanged);
}
QString ImGroupManager::groupIcon() const { return d->m_groupIcon; }
QString ImGroupManager::setGroupIcon(const QString& groupIcon) {
  return Assign(this, "groupIcon", d->m_groupIcon, groupIcon, &ImGroupManager::groupIconChanged);
}
int ImGroupManager::memberCount() const { return d->m_memberCount; }
int ImGroupManager::setMemberCount(int memberCount) {
  return Assign(this, "memberCount", d->m_memberCount, memberCount,
                &ImGroupManager::memberCountChanged);
}
QString ImGroupManager::nick() const { return d->m_nick; }
QString ImGroupManager::setNick(const QString& nick) {
  return Assign(this, "nick", d->m_nick, nick, &ImGroupManager::nickChanged);
}
QString ImGroupManager::owner() const { return d->m_owner; }
QString ImGroupManager::setOwner(const QString& owner) {
  return Assign(this, "owner", d->m_owner, owner, &ImGroupManager::ownerChanged);
}
QString ImGroupManager::code() const { return d->m_code; }
QString ImGroupManager::setCode(const QString& code) {
  return Assign(this, "code", d->m_code, code, &ImGroupManager::codeChanged);
}
int ImGroupManager::countdown() const { return d->m_countdown; }
int ImGroupManager::setCountdown(int countdown) {
  return Assign(this, "countdown", d->m_countdown, countdown, &ImGroupManager::countdownChanged);
}
QString ImGroupManager::parentName() const { return d->m_parentName; }
QString ImGroupManager::setParentName(const QString& parentName) {
  return Assign(this, "parentName", d->m_parentName, parentName,
                &ImGroupManager::parentNameChanged);
}
int ImGroupManager::childSize() const { return d->m_childSize; }
int ImGroupManager::setChildSize(int childSize) {
  return Assign(this, "childSize", d->m_childSize, childSize, &ImGroupManager::childSizeChanged);
}

ImSearchUserManager* ImGroupManager::pickerSearchUserManager() const {
  return ImSearchUserManager::pickerInstance();
}
