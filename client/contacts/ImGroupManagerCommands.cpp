// The group commands of ImGroupManager: each checks its arguments, then sends one
// command whose reply (matched by the stored dialog id) arrives in onNotify. Nothing
// is sent for a group the account is out of: the group server would take a "join"
// (a new nickname) as a way back in, and nothing else it could answer is of use.
#include <QDebug>
#include <algorithm>
#include <iterator>

#include "contacts/ImGroupCommand.h"
#include "contacts/ImGroupManager.h"
#include "contacts/ImGroupManagerPrivate.h"
#include "contacts/ImSearchUserManager.h"
#include "shell/ImUiInterface.h"
#include "shell/VLogged.h"

namespace {
constexpr int kJoinCodeLength = 4;
constexpr int kSearchPageSize = 20;
constexpr int kChildPageSize = 50;
const char kSetBlackPath[] = "/userinfo/user/setblack.do";

QString Key(const char* key) { return QString::fromLatin1(key); }
}  // namespace

// The caller's dialog-id field is set before the group is recorded, so the reply can be matched
// both by kind and by group. A command whose keys carry no "groupid" (create, getbycode) is not
// put in m_groupOf, and onCommandReply then takes the group from the reply's "result" instead.
void ImGroupManager::sendCommand(int& did, const QString& cmd, const QVariantMap& keys,
                                 bool withLanguage) {
  did = ImGroupCommand::send(cmd, keys, withLanguage);
  const QString groupid = keys.value(Key("groupid")).toString();
  if (!groupid.isEmpty()) d->m_groupOf.insert(did, groupid);
}

// True only for a non-empty id the account is not a member of. An empty id passes as "not out", so
// callers that must refuse an empty id check it themselves first.
bool ImGroupManager::outOf(const QString& groupid) {
  if (groupid.isEmpty() || isMember(groupid)) return false;
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid) << "not a member: nothing sent";
  return true;
}

// Nothing is checked here, not even membership: the group does not exist yet. With no "groupid"
// key, the reply is matched by m_nCreateGroupDid alone.
void ImGroupManager::createGroup(const QString& parentid, const QString& groupname,
                                 const QString& type, const QStringList& userList) {
  qDebug() << Q_FUNC_INFO << VLogged("main group", parentid) << type
           << VLogged("members", userList);
  sendCommand(d->m_nCreateGroupDid, Key("create"),
              {{Key("groupname"), groupname},
               {Key("type"), type},
               {Key("nick"), QString::fromUtf8(ImUiInterface::instance()->GetMyName())},
               {Key("parentid"), parentid},
               {Key("user"), ImGroupCommand::accounts(userList)}});
}

void ImGroupManager::setGroupPassword(const QString& groupid, const QString& password) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid);
  // A code must have exactly kJoinCodeLength characters, so "12345" or "" emits kNotSent at once.
  // The cheaper checks run before outOf, which logs.
  if (groupid.isEmpty() || password.size() != kJoinCodeLength || outOf(groupid)) {
    emit setGroupPasswordResult(kNotSent, groupid);
    return;
  }
  sendCommand(d->m_nSetGroupPasswordDid, Key("setcode"),
              {{Key("groupid"), groupid}, {Key("code"), password}});
}

void ImGroupManager::getGroupByPassword(const QString& password, const QString& reason) {
  qDebug() << Q_FUNC_INFO;
  // Joining by code names no group, so there is no membership check, only the length check.
  if (password.size() != kJoinCodeLength) {
    emit getGroupByPasswordResult(kNotSent, QString());
    return;
  }
  QVariantMap keys{{Key("code"), password}};
  // "reason" is left out rather than sent empty.
  if (!reason.isEmpty()) keys.insert(Key("reason"), reason);
  sendCommand(d->m_nGetGroupByPasswordDid, Key("getbycode"), keys);
}

void ImGroupManager::leaveGroup(const QString& groupid) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid);
  if (outOf(groupid)) {
    emit leaveGroupResult(kNotSent, groupid);
    return;
  }
  // A second "leave" of the same group takes the place of the first.
  for (auto it = d->m_leaving.begin(); it != d->m_leaving.end();)
    it = it.value() == groupid ? d->m_leaving.erase(it) : std::next(it);
  // Only a nonzero dialog id is kept. answerCommand ignores dialog id 0 when it looks in
  // m_leaving, so an unsent leave would never be answered there anyway.
  int did = 0;
  sendCommand(did, Key("leave"), {{Key("groupid"), groupid}});
  if (did != 0) d->m_leaving.insert(did, groupid);
}

void ImGroupManager::deleteGroupMember(const QString& groupid, const QStringList& userList) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid) << VLogged("members", userList);
  const QVariantList users = ImGroupCommand::accounts(userList);
  // The check is on the converted accounts, not on userList, so a list that converts to nothing is
  // refused just like an empty one.
  if (groupid.isEmpty() || users.isEmpty() || outOf(groupid)) {
    emit delGroupMemResult(kNotSent, groupid);
    return;
  }
  sendCommand(d->m_nDeleteGroupMemberDid, Key("remove"),
              {{Key("groupid"), groupid}, {Key("reason"), QString()}, {Key("user"), users}});
}

void ImGroupManager::addGroupMembers(const QString& groupid, const QStringList& userList) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid) << VLogged("members", userList);
  const QVariantList users = ImGroupCommand::accounts(userList);
  if (groupid.isEmpty() || users.isEmpty() || outOf(groupid)) {
    emit addGroupMemResult(kNotSent, groupid);
    return;
  }
  sendCommand(d->m_nAddGroupMembersDid, Key("adduser"),
              {{Key("groupid"), groupid}, {Key("user"), users}});
}

// The change is filed under its own dialog id, so a later request of the same kind overwriting the
// stored id does not lose it. onChangeReply or onMuteReply take it out again, and the returned id
// lets the caller match changeAnswered.
int ImGroupManager::awaitAnswer(int did, const ImGroupChange& change) {
  d->m_changes.insert(did, change);
  return did;
}

// Every ban kind (switches, lists, chat, screenshot) shares m_nBanuserDid, while each keeps its
// own entry in m_changes.
int ImGroupManager::sendBan(const QString& groupid, Change what, bool on, const QVariantMap& keys) {
  sendCommand(d->m_nBanuserDid, Key("banuser"), keys);
  return awaitAnswer(d->m_nBanuserDid, {ImGroupChange::Ban, groupid, what, on});
}

// The refusal is told at once with dialog id 0 and accepted false. Returning 0 tells the caller
// that nothing went out.
int ImGroupManager::notSent(const QString& groupid, Change what, bool on) {
  emit changeAnswered(0, groupid, int(what), on, false);
  return 0;
}

int ImGroupManager::banuser(const QString& groupid, const QString& isAll, const QString& url,
                            const QString& pic, const QStringList& ban, const QStringList& allow) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid) << isAll << url << pic << ban << allow;
  // One switch per command: the first one given, else the lists of people alone.
  const struct {
    const QString& flag;
    const char* key;
    Change what;
  } switches[] = {
      {isAll, "all", Change::All}, {url, "url", Change::Url}, {pic, "pic", Change::Pic}};
  // The first non-empty flag wins, in the order all, url, pic. For example, isAll "", url "1", pic
  // "0" picks url, so on is true and "url": 1 is sent while pic is dropped.
  const auto* given = std::find_if(std::begin(switches), std::end(switches),
                                   [](const auto& s) { return !s.flag.isEmpty(); });
  const bool hasSwitch = given != std::end(switches);
  const Change what = hasSwitch ? given->what : Change::Members;
  // A flag that does not parse, such as "abc", gives toInt 0, so it counts as off.
  const bool on = hasSwitch && given->flag.toInt() > 0;
  if (groupid.isEmpty() || outOf(groupid)) return notSent(groupid, what, on);
  // "ban" and "allow" always go, even when empty.
  QVariantMap keys{{Key("groupid"), groupid},
                   {Key("ban"), ImGroupCommand::accounts(ban)},
                   {Key("allow"), ImGroupCommand::accounts(allow)}};
  if (hasSwitch) keys.insert(Key(given->key), given->flag.toInt());
  return sendBan(groupid, what, on, keys);
}

int ImGroupManager::banChat(const QString& groupid, const QString& chat) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid) << chat;
  // With an empty chat, the "chat" key is left out and the change reports off.
  if (groupid.isEmpty() || outOf(groupid)) return notSent(groupid, Change::Chat, chat.toInt() > 0);
  QVariantMap keys{{Key("groupid"), groupid}};
  if (!chat.isEmpty()) keys.insert(Key("chat"), chat.toInt());
  return sendBan(groupid, Change::Chat, chat.toInt() > 0, keys);
}

int ImGroupManager::banScreenshot(const QString& groupid, const QString& screenshot) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid) << screenshot;
  if (groupid.isEmpty() || outOf(groupid))
    return notSent(groupid, Change::Screenshot, screenshot.toInt() > 0);
  QVariantMap keys{{Key("groupid"), groupid}};
  if (!screenshot.isEmpty()) keys.insert(Key("screenshot"), screenshot.toInt());
  return sendBan(groupid, Change::Screenshot, screenshot.toInt() > 0, keys);
}

void ImGroupManager::getGroupInfo(const QString& groupid) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid);
  if (outOf(groupid)) {
    emit getGroupInfoResult(kNotSent, groupid);
    return;
  }
  sendCommand(d->m_nGetGroupInfoDid, Key("getinfo"), {{Key("groupid"), groupid}});
}

void ImGroupManager::getGroupVersion(const QString& groupid) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid);
  if (outOf(groupid)) {
    emit getGroupVersionResult(kNotSent, groupid);
    return;
  }
  sendCommand(d->m_nGetGroupVersionDid, Key("getversion"), {{Key("groupid"), groupid}});
}

void ImGroupManager::loadMoreMembers(const QString& groupid, int fromid) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid) << fromid;
  if (outOf(groupid)) {
    emit loadMoreMembersResult(kNotSent, -1, groupid);
    return;
  }
  sendCommand(d->m_nLoadMoreMembersDid, Key("getuser"),
              {{Key("groupid"), groupid}, {Key("fromid"), fromid}});
}

void ImGroupManager::searchMembers(const QString& groupid, const QString& nick, int fromid) {
  // The list shows the page of the latest reply only.
  ImSearchUserManager::instance()->wipeData();
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid) << fromid;
  if (outOf(groupid)) {
    emit searchMembersResult(kNotSent, -1, groupid);
    return;
  }
  // Searches go without the language key.
  sendCommand(d->m_nSearchMembersDid, Key("search"),
              {{Key("groupid"), groupid},
               {Key("fromid"), fromid},
               {Key("nick"), nick},
               {Key("num"), kSearchPageSize}},
              false);
}

void ImGroupManager::searchPickerMembers(const QString& groupid, const QString& nick, int fromid) {
  ImSearchUserManager::pickerInstance()->wipeData();
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid) << fromid;
  if (outOf(groupid)) {
    emit searchPickerMembersResult(kNotSent, -1, groupid);
    return;
  }
  sendCommand(d->m_nSearchPickerMembersDid, Key("search"),
              {{Key("groupid"), groupid},
               {Key("fromid"), fromid},
               {Key("nick"), nick},
               {Key("num"), kSearchPageSize}},
              false);
}

int ImGroupManager::setGroupInfo(const QString& groupid, const QString& groupname,
                                 const QString& logopath, const QString& info, int type,
                                 const QString& coinname, double coincost, int maxmember) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid) << type << maxmember;
  // keys starts with exactly two entries, groupid and coincost, which are always sent. The size
  // test below depends on that.
  QVariantMap keys{{Key("groupid"), groupid}, {Key("coincost"), coincost}};
  if (!groupname.isEmpty()) keys.insert(Key("groupname"), groupname);
  if (!logopath.isEmpty())
    keys.insert(Key("logopath"), ImUiInterface::instance()->removeFilePrefix(logopath));
  if (!coinname.isEmpty()) keys.insert(Key("coinname"), coinname);
  if (maxmember >= 0) keys.insert(Key("maxmember"), maxmember);
  if (type >= 0) keys.insert(Key("type"), type);
  // The engine and the group server store "info" whenever it is there, an empty one
  // too: it goes only with a change of the introduction, which is a "set" that
  // changes nothing else or one that gives a text. QML cannot tell an empty text
  // from none.
  const bool changesIntroduction = !info.isEmpty() || keys.size() == 2;
  ImGroupChange change;
  change.kind = ImGroupChange::Set;
  change.groupid = groupid;
  // The drawer sends one thing at a time; the join type is its only switch here.
  change.what = type >= 0              ? Change::Type
                : !groupname.isEmpty() ? Change::Name
                : !logopath.isEmpty()  ? Change::Logo
                                       : Change::Info;
  change.on = type > 0;
  // The change is built before this check, so a refusal still reports which setting and state were
  // asked for.
  if (outOf(groupid)) return notSent(groupid, change.what, change.on);
  change.type = type;
  change.name = groupname;
  // A null info becomes an empty, non-null one, because applySetReply reads a null info as
  // "introduction left alone".
  change.info = changesIntroduction ? (info.isNull() ? QLatin1String("") : info) : QString();
  if (changesIntroduction) keys.insert(Key("info"), change.info);
  sendCommand(d->m_nSetGroupInfoDid, Key("set"), keys);
  return awaitAnswer(d->m_nSetGroupInfoDid, change);
}

void ImGroupManager::setGrantInfo(const QString& groupid, const QStringList& owner,
                                  const QStringList& admin, const QStringList& member) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid) << VLogged("owners", owner)
           << VLogged("managers", admin) << VLogged("members", member);
  // Only owners is converted up front; admin and member are converted only when given.
  const QVariantList owners = ImGroupCommand::accounts(owner);
  // A hand-over needs someone to hand the group to.
  if (groupid.isEmpty() || (!owner.isEmpty() && owners.isEmpty()) || outOf(groupid)) {
    emit setGrantInfoResult(kNotSent, groupid);
    return;
  }
  QVariantMap keys{{Key("groupid"), groupid}};
  if (!owner.isEmpty()) keys.insert(Key("owner"), owners);
  if (!admin.isEmpty()) keys.insert(Key("admin"), ImGroupCommand::accounts(admin));
  if (!member.isEmpty()) keys.insert(Key("member"), ImGroupCommand::accounts(member));
  sendCommand(d->m_nSetGrantInfoDid, Key("grantuser"), keys);
}

// The own nickname in the group goes as a "join"; its answer is a change's.
int ImGroupManager::joinGroup(const QString& groupid, const QString& nick) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid);
  // Both the plain join result and the change answer are emitted, because a join is awaited in
  // both ways.
  if (outOf(groupid)) {
    emit joinGroupResult(kNotSent, groupid);
    return notSent(groupid, Change::Nick, false);
  }
  sendCommand(d->m_nJoinGroupDid, Key("join"), {{Key("groupid"), groupid}, {Key("nick"), nick}});
  // The nickname rides in the change's name field, so applyJoinReply can fall back on it when the
  // answer gives none.
  return awaitAnswer(d->m_nJoinGroupDid, {ImGroupChange::Join, groupid, Change::Nick, false, nick});
}

void ImGroupManager::getChildGroups(const QString& groupid, int fromid) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid) << fromid;
  if (outOf(groupid)) {
    emit getChildGroupsResult(kNotSent, -1, groupid);
    return;
  }
  // Each page asks for kChildPageSize children starting after fromid; the reply's "endid" is the
  // next fromid.
  sendCommand(d->m_nGetChildGroupsDid, Key("getchild"),
              {{Key("groupid"), groupid}, {Key("fromid"), fromid}, {Key("num"), kChildPageSize}});
}

void ImGroupManager::releaseGroup(const QString& groupid, const QString& parentid,
                                  const QStringList& childList) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid) << VLogged("main group", parentid)
           << VLogged("child groups", childList);
  if (outOf(groupid)) {
    emit releaseResult(kNotSent, groupid);
    return;
  }
  // childid goes as one comma-joined text, so ["a", "b"] becomes "a,b" and an empty list becomes
  // "".
  sendCommand(d->m_nReleaseGroupDid, Key("release"),
              {{Key("groupid"), groupid},
               {Key("parentid"), parentid},
               {Key("childid"), childList.join(QLatin1Char(','))}});
}

void ImGroupManager::destroyGroup(const QString& groupid) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid);
  if (outOf(groupid)) {
    emit destroyResult(kNotSent, groupid);
    return;
  }
  sendCommand(d->m_nDestroyGroupDid, Key("destroy"), {{Key("groupid"), groupid}});
}

int ImGroupManager::muteNotifications(const QString& groupid, bool isMute) {
  qDebug() << Q_FUNC_INFO << VLogged("group", groupid) << isMute;
  if (outOf(groupid)) {
    emit muteResult(kNotSent, groupid);
    // As with joinGroup, both the kind's own result and the change answer are emitted.
    return notSent(groupid, Change::Mute, isMute);
  }
  // A mute is an HTTP post, not a group command. Its reply therefore comes as a send-get/send-post
  // message to onMuteReply, and it is never recorded in m_groupOf. Muting adds the group with
  // "adduser"; unmuting removes it with "deluser".
  d->m_nMuteNotificationsDid =
      ImGroupCommand::post(Key(kSetBlackPath), {{Key(isMute ? "adduser" : "deluser"), groupid}});
  return awaitAnswer(d->m_nMuteNotificationsDid,
                     {ImGroupChange::Mute, groupid, Change::Mute, isMute});
}
