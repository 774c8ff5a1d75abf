// The groups of ImGroupManager as the store holds them: the group in memory follows
// the local group table from this one place, and the group's rules (its bans, who
// passes them) are decided from the stored row and the stored own role.
#include <QDebug>
#include <QSet>

#include "contacts/ImContactsManager.h"
#include "contacts/ImGroupEntity.h"
#include "contacts/ImGroupManager.h"
#include "contacts/ImGroupManagerPrivate.h"
#include "shell/ImSqlText.h"
#include "shell/ImUiInterface.h"
#include "shell/VConfig.h"
#include "shell/VLogged.h"

namespace {
const char kSyncGroupsKey[] = "SYNC_GROUPS_LIST";
// Keys of the selected columns, in column order: the names of the item's
// properties (the ban columns banurl, banpic and banchat among them).
const char* const kGroupKeys[] = {
    "groupid",   "parentid",  "path",    "craccount",   "groupname",     "grouplogo", "groupinfo",
    "usercount", "entrytime", "version", "userversion", "groupstate",    "banall",    "banuser",
    "title",     "banUrl",    "banPic",  "banChat",     "banscreenshot", "type",      "role"};
const bool kGroupKeyIsText[] = {true,  true,  true,  true,  true,  true,  true,
                                false, true,  false, false, false, false, false,
                                false, false, false, false, false, false, false};
constexpr int kGroupColumns = sizeof(kGroupKeys) / sizeof(kGroupKeys[0]);
constexpr int kOwnerRole = 1;
constexpr int kManagerRole = 2;
constexpr int kMemberRole = 3;

QString OwnAccount() { return QString::fromUtf8(ImUiInterface::instance()->GetMyAccount()); }

// The stored groups with the own role in each; one group only when `groupid` is
// given.
QString SelectGroups(const QString& groupid) {
  QString sql = QStringLiteral(
                    "SELECT groupid, parentid, path, craccount, groupname, grouplogo, groupinfo, "
                    "usercount, entrytime, version, userversion, groupstate, banall, banuser, "
                    "title, banurl, banpic, banchat, banscreenshot, type, (SELECT role FROM "
                    "nq_groupuser u WHERE u.groupid=g.groupid and u.account=%1) FROM nq_group g")
                    .arg(ImSqlText::quoted(OwnAccount()));
  if (!groupid.isEmpty()) sql += QStringLiteral(" WHERE groupid=") + ImSqlText::quoted(groupid);
  return sql;
}

// The group's bans as stored; none for what the table does not hold (a person).
struct StoredBans {
  int all = 0;
  int user = 0;
  int url = 0;
  int pic = 0;
  int chat = 0;
};

StoredBans BansOf(const QString& groupid) {
  StoredBans bans;
  if (groupid.isEmpty()) return bans;
  ImUiInterface* engine = ImUiInterface::instance();
  const QString sql =
      QStringLiteral(
          "SELECT banall, banuser, banurl, banpic, banchat FROM nq_group WHERE groupid=") +
      ImSqlText::quoted(groupid);
  const long set = engine->DBSelectSql(sql.toUtf8().constData());
  if (set && engine->DBGetRecordCount(set) > 0) {
    bans.all = engine->DBGetIntValue(set, 0, 0);
    bans.user = engine->DBGetIntValue(set, 0, 1);
    bans.url = engine->DBGetIntValue(set, 0, 2);
    bans.pic = engine->DBGetIntValue(set, 0, 3);
    bans.chat = engine->DBGetIntValue(set, 0, 4);
  }
  engine->DBRelease(set);
  return bans;
}
}  // namespace

void ImGroupManager::initData() { followStore(QString()); }

QStringList ImGroupManager::followStore(const QString& groupid) {
  const bool every = groupid.isEmpty();
  qDebug() << Q_FUNC_INFO << every << VLogged("group", groupid);
  ImUiInterface* engine = ImUiInterface::instance();
  const long set = engine->DBSelectSql(SelectGroups(groupid).toUtf8().constData());
  if (!set) {
    qDebug() << Q_FUNC_INFO << "the group table cannot be read";
    engine->DBRelease(set);
    return QStringList();
  }
  const int count = engine->DBGetRecordCount(set);
  const QStringList marked = VConfig::instance()->value(kSyncGroupsKey).toStringList();
  QList<QObject*> fresh;
  QSet<QString> listed;
  QStringList changed;
  for (int row = 0; row < count; ++row) {
    QVariantMap map;
    for (int col = 0; col < kGroupColumns; ++col) {
      if (kGroupKeyIsText[col])
        map.insert(kGroupKeys[col], QString::fromUtf8(engine->DBGetStrValue(set, row, col)));
      else
        map.insert(kGroupKeys[col], engine->DBGetIntValue(set, row, col));
    }
    const QString id = map.value(QStringLiteral("groupid")).toString();
    if (id.isEmpty() || listed.contains(id)) continue;
    listed.insert(id);
    // A group the account is known to be out of since stays out, whatever its row
    // still says.
    if (d->m_left.contains(id)) map.insert(QStringLiteral("groupstate"), 1);
    if (ImGroupEntity* known = d->m_groups.value(id)) {
      // Every stored field, each told only when it changed; a group left since loses
      // its row, one joined again gets it back.
      const bool member = isMember(id);
      for (int col = 1; col < kGroupColumns; ++col)
        known->setProperty(kGroupKeys[col], map.value(QLatin1String(kGroupKeys[col])));
      if (member != isMember(id)) changed << id;
      const bool shown = m_items->contains(known);
      if (known->groupstate() != 0 && shown) removeItem(known);
      if (known->groupstate() == 0 && !shown) fresh.prepend(known);
      continue;
    }
    ImGroupEntity* group = new ImGroupEntity(map);
    group->setIsSync(marked.contains(id));
    d->m_groups.insert(id, group);
    // Groups the user has left stay findable but get no row.
    if (group->groupstate() == 0) fresh.prepend(group);
  }
  engine->DBRelease(set);
  if (every) {
    // Groups the table no longer holds are gone for good.
    for (const QString& gone : d->m_groups.keys()) {
      if (listed.contains(gone)) continue;
      ImGroupEntity* group = d->m_groups.take(gone);
      removeItem(group);
      delete group;
    }
    saveIsSyncAccounts();
  }
  // A group the account left gets no row, but its drawer still names its main group;
  // a renamed main group renames it in its children.
  for (ImGroupEntity* group : qAsConst(d->m_groups)) {
    const ImGroupEntity* parent = d->m_groups.value(group->parentid());
    if (!group->parentid().isEmpty() && parent) group->setParentName(parent->groupname());
  }
  parseData(fresh);
  // Told once the list is whole again.
  for (const QString& id : qAsConst(changed)) emit membershipChanged(id);
  return changed;
}

int ImGroupManager::getRole(const QString& groupid) {
  ImUiInterface* engine = ImUiInterface::instance();
  const QString sql = QStringLiteral("SELECT role FROM nq_groupuser WHERE groupid=") +
                      ImSqlText::quoted(groupid) + QStringLiteral(" and account=") +
                      ImSqlText::quoted(OwnAccount());
  const long set = engine->DBSelectSql(sql.toUtf8().constData());
  // Without a database the table's default applies.
  const int role = set ? engine->DBGetIntValue(set, 0, 0) : kMemberRole;
  engine->DBRelease(set);
  return role;
}

bool ImGroupManager::managesGroup(const QString& groupid) {
  if (groupid.isEmpty()) return false;
  const int role = getRole(groupid);
  return role == kOwnerRole || role == kManagerRole;
}

bool ImGroupManager::mayChatPrivately(const QString& groupid, const QString& account) {
  if (!ImContactsManager::instance()->mayChatWith(account)) return false;
  if (groupid.isEmpty() || managesGroup(groupid)) return true;
  return BansOf(groupid).chat <= 0;
}

int ImGroupManager::speechBan(const QString& groupid) {
  if (groupid.isEmpty() || managesGroup(groupid)) return 0;
  const StoredBans bans = BansOf(groupid);
  if (bans.all > 0) return 1;
  return bans.user > 0 ? 2 : 0;
}

bool ImGroupManager::linkBan(const QString& groupid) {
  return !groupid.isEmpty() && !managesGroup(groupid) && BansOf(groupid).url > 0;
}

bool ImGroupManager::pictureBan(const QString& groupid) {
  return !groupid.isEmpty() && !managesGroup(groupid) && BansOf(groupid).pic > 0;
}

void ImGroupManager::saveIsSyncAccounts() {
  VConfig::instance()->setValue(kSyncGroupsKey, isSyncAccounts());
}
