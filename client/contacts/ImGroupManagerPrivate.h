#ifndef TESMO_CLIENT_CONTACTS_IMGROUPMANAGERPRIVATE_H
#define TESMO_CLIENT_CONTACTS_IMGROUPMANAGERPRIVATE_H

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>

#include "contacts/ImGroupManager.h"

class ImGroupEntity;

// A change of a group's settings that awaits its answer. Several can be out at
// once (two switches, a rename and the join switch), each answered on its own.
struct ImGroupChange {
  enum Kind { Set, Ban, Mute, Join };
  Kind kind = Set;
  QString groupid;
  // What it changes and, for a switch, the state it asks for.
  ImGroupManager::Change what = ImGroupManager::Change::Name;
  bool on = false;
  // For a "set": the name it gives (empty when none), for a "join" the nickname;
  // for a "set" also the introduction it stores (null when it leaves the
  // introduction alone).
  QString name{};
  QString info{};
  // The join type it sets, -1 when none.
  int type = -1;
};

// The data of ImGroupManager: every loaded group, the dialog id of the latest
// request of each command kind (0: none outstanding) and the current group.
class ImGroupManagerPrivate {
 public:
  QMap<QString, ImGroupEntity*> m_groups;
  int m_nCreateGroupDid = 0;
  int m_nSetGroupPasswordDid = 0;
  int m_nGetGroupByPasswordDid = 0;
  int m_nDeleteGroupMemberDid = 0;
  int m_nAddGroupMembersDid = 0;
  int m_nBanuserDid = 0;
  int m_nGetGroupInfoDid = 0;
  int m_nGetGroupVersionDid = 0;
  int m_nLoadMoreMembersDid = 0;
  int m_nSearchMembersDid = 0;
  int m_nSetGroupInfoDid = 0;
  int m_nSetGrantInfoDid = 0;
  int m_nJoinGroupDid = 0;
  int m_nGetChildGroupsDid = 0;
  int m_nReleaseGroupDid = 0;
  int m_nDestroyGroupDid = 0;
  int m_nMuteNotificationsDid = 0;
  int m_nSearchPickerMembersDid = 0;
  // The outstanding "set", "banuser" and mute requests by dialog id: the one
  // table of changes in flight.
  QHash<int, ImGroupChange> m_changes;
  // Groups the account is out of since the list was read (a notice said so, or the
  // group server refused their information), whatever the stored row still says.
  QSet<QString> m_left;
  // Of those, the groups the account itself left or dissolved.
  QSet<QString> m_leftByOwnChoice;
  // Every "leave" still out, by dialog id, with its group: several groups may be left
  // before the first answer comes, and each answer leaves its own.
  QHash<int, QString> m_leaving;
  // The group each command still unanswered was sent for, by dialog id: the engine
  // answers every command once, and some answers do not name their group.
  QHash<int, QString> m_groupOf;
  QString m_groupname;
  QString m_info;
  QString m_groupIcon;
  int m_memberCount = 0;
  QString m_nick;
  QString m_owner;
  QString m_code;
  int m_countdown = 0;
  QString m_parentName;
  int m_childSize = 0;
};

#endif
