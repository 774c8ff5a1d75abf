// Engine reports for ImGroupManager: group notifications (100009), group command
// replies (200301) and the reply to a mute request.
#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

#include "contacts/ImConversationLink.h"
#include "contacts/ImGroupAdminManager.h"
#include "contacts/ImGroupChildManager.h"
#include "contacts/ImGroupCommand.h"
#include "contacts/ImGroupEntity.h"
#include "contacts/ImGroupManager.h"
#include "contacts/ImGroupManagerPrivate.h"
#include "contacts/ImGroupMemberManager.h"
#include "contacts/ImPersonNames.h"
#include "contacts/ImSearchUserManager.h"
#include "shell/ImUiInterface.h"
#include "shell/VLogged.h"

namespace {
constexpr int kServerSuccess = 1;

bool Has(const QJsonObject& object, const char* key) {
  return !object.value(QLatin1String(key)).isNull() &&
         !object.value(QLatin1String(key)).isUndefined();
}
QString Text(const QJsonObject& object, const char* key) {
  return object.value(QLatin1String(key)).toVariant().toString();
}
int Number(const QJsonObject& object, const char* key) {
  return object.value(QLatin1String(key)).toVariant().toInt();
}
QJsonObject Object(const QVariantMap& map) { return QJsonObject::fromVariantMap(map); }

// A reply the engine delivered (status 0) whose server "code" or result word says
// no. A reply without either is judged by the status alone.
bool Refused(int status, const QJsonObject& reply) {
  return status == 0 && ((Has(reply, "code") && Number(reply, "code") != kServerSuccess) ||
                         ImGroupCommand::refusedByWord(reply));
}
// The value a status-based result signal carries.
int Outcome(int status, const QJsonObject& reply) {
  return Refused(status, reply) ? ImGroupManager::kRefused : status;
}
// The value a code-based result signal carries: the server's "code" (1 is done).
int ServerCode(int status, const QJsonObject& reply) {
  if (status != 0) return ImGroupManager::kNotSent;
  return ImGroupCommand::refusedByWord(reply) ? ImGroupManager::kRefused : Number(reply, "code");
}
// Whether the stored dialog id of a kind names this reply (0: none outstanding).
bool Answers(int stored, int dialogId) { return stored != 0 && stored == dialogId; }

// The result of joining by code. A refusal comes as a "code" other than 1 or as an
// error word in the result; the words of the join codes have their own numbers.
// An answer without the group joined is no success either.
int JoinByCodeResult(const QJsonObject& reply, const QJsonObject& result) {
  static const struct {
    const char* word;
    int code;
  } kWords[] = {{"GROUP_ERR_EXPIRED", -13},
                {"GROUP_ERR_CODE", -14},
                {"GROUP_ERR_INVITEONLY", -19},
                {"GROUP_ERR_DENY", -20}};
  if (Has(reply, "code") && Number(reply, "code") != kServerSuccess) return Number(reply, "code");
  if (ImGroupCommand::refusedByWord(reply)) {
    const QString word = Text(result, "cmd");
    for (const auto& known : kWords)
      if (word == QLatin1String(known.word)) return known.code;
    return ImGroupManager::kRefused;
  }
  if (Text(result, "groupid").isEmpty()) return ImGroupManager::kRefused;
  return kServerSuccess;
}
}  // namespace

void ImGroupManager::onNotify(const UIMessage* pMsg) {
  if (!pMsg) return;
  switch (pMsg->m_Method) {
    case _EVENT_COME_GROUPNOTIFY:
      onGroupNotify(pMsg);
      break;
    case _REQUEST_HTTP_GROUPCOMMAND:
      onCommandReply(pMsg);
      break;
    case _REQUEST_HTTP_SENDGET:
    case _REQUEST_HTTP_SENDPOST:
      onMuteReply(pMsg->m_DialogID, pMsg->m_Arg1);
      break;
    case _EVENT_COME_FINISHIMHISTORY:
      // The history a pass brought stores what its "set" notices told of the groups.
      if (pMsg->m_Status == 0) followStore(QString());
      break;
    default:
      break;
  }
}

// The conversation row and, while the group is the open conversation, the current
// group: a name or a picture the group took. The loaded group follows the store.
void ImGroupManager::applyName(const QString& groupid, const QString& name, bool current) {
  ImConversationLink::current()->setSessionName(groupid, name);
  if (current) setGroupname(name);
}

void ImGroupManager::applyLogo(const QString& groupid, const QString& logo, bool current) {
  ImConversationLink::current()->setSessionIcon(groupid, logo);
  if (current) setGroupIcon(logo);
}

void ImGroupManager::onGroupNotify(const UIMessage* pMsg) {
  if (pMsg->m_Status != 0) return;
  const QJsonObject notice = Object(ImUiInterface::instance()->convJsonToVariantMap(pMsg->m_Arg1));
  const QString kind = Text(notice, "notify");
  const QString groupid = Text(notice, "groupid");
  qDebug() << Q_FUNC_INFO << kind << VLogged("group", groupid);
  // The engine stored what the notice tells before telling it ("status": the
  // sign-in's sync of every group; "groupchange": a group new to the store).
  if (kind == QLatin1String("status") || kind == QLatin1String("groupchange")) {
    followStore(QString());
    return;
  }
  const bool membership = kind == QLatin1String("addeduser") || kind == QLatin1String("join") ||
                          kind == QLatin1String("removeuser") || kind == QLatin1String("create") ||
                          kind == QLatin1String("leave") || kind == QLatin1String("invite") ||
                          kind == QLatin1String("remove") || kind == QLatin1String("destroy") ||
                          kind == QLatin1String("add");
  if (groupid.isEmpty() || (membership && !Has(notice, "groupid"))) return;
  // The own account is out of the group (removed, left elsewhere, or the group is
  // gone), or in it again (added, or joined by itself): the groups shown follow at once.
  if (membership) applyOwnMembership(kind, groupid, notice);
  followStore(groupid);
  const bool current = ImConversationLink::current()->currentSessionId() == groupid;
  if (kind == QLatin1String("set")) {
    applySetNotice(groupid, notice, current);
  } else if (kind == QLatin1String("groupban")) {
    if (Has(notice, "banall") && getGroupEntity(groupid))
      emit banallChanged(Number(notice, "banall"), groupid, Text(notice, "userid"),
                         Text(notice, "nick"));
  } else if (kind == QLatin1String("changeowner") || kind == QLatin1String("changeadmin") ||
             kind == QLatin1String("changemember")) {
    emit membersChanged(groupid);
  } else if (kind == QLatin1String("ban") || kind == QLatin1String("allow")) {
    emit banChanged(kind == QLatin1String("ban") ? 1 : 0, groupid, Text(notice, "userid"),
                    Text(notice, "nick"));
  } else if (membership) {
    // The count the engine stored: the notice's, else the table's.
    if (current)
      setMemberCount(Has(notice, "membercount") ? Number(notice, "membercount")
                                                : storedUsercount(groupid));
    if (Has(notice, "logo")) applyLogo(groupid, Text(notice, "logo"), current);
    if (Has(notice, "groupname")) applyName(groupid, Text(notice, "groupname"), current);
    ImPersonNames::instance()->membersArrived(groupid);
    emit membersChanged(groupid);
  }
}

// What a notice says of the own account, as the engine stores it too: removed, or
// the group gone ("remove" and "destroy" come to the own account alone), left on
// another device, added or joined again.
void ImGroupManager::applyOwnMembership(const QString& kind, const QString& groupid,
                                        const QJsonObject& notice) {
  const QString own = QString::fromUtf8(ImUiInterface::instance()->GetMyAccount());
  const bool byOwnAccount = !own.isEmpty() && Text(notice, "userid") == own;
  if (kind == QLatin1String("remove") || kind == QLatin1String("destroy") ||
      (kind == QLatin1String("leave") && byOwnAccount))
    setMembership(groupid, false);
  else if (kind == QLatin1String("add") || (kind == QLatin1String("join") && byOwnAccount))
    setMembership(groupid, true);
}

void ImGroupManager::applySetNotice(const QString& groupid, const QJsonObject& notice,
                                    bool current) {
  if (Has(notice, "groupname")) applyName(groupid, Text(notice, "groupname"), current);
  if (Has(notice, "logo")) applyLogo(groupid, Text(notice, "logo"), current);
  if (Has(notice, "info") && current) setInfo(Text(notice, "info"));
  emit groupChanged(groupid);
}

void ImGroupManager::onCommandReply(const UIMessage* pMsg) {
  const QJsonObject reply = Object(ImUiInterface::instance()->convJsonToVariantMap(pMsg->m_Arg1));
  const QString askedFor = d->m_groupOf.take(pMsg->m_DialogID);
  answerCommand(pMsg->m_DialogID, pMsg->m_Status, reply, askedFor);
  // The engine stored what the answer told of the group before it answered (the
  // group's information, a change, a membership): the loaded group follows.
  const QString stored = askedFor.isEmpty()
                             ? Text(reply.value(QLatin1String("result")).toObject(), "groupid")
                             : askedFor;
  if (pMsg->m_Status == 0 && !stored.isEmpty()) followStore(stored);
}

void ImGroupManager::answerCommand(int did, int status, const QJsonObject& reply,
                                   const QString& askedFor) {
  const QJsonObject result = reply.value(QLatin1String("result")).toObject();
  const bool accepted = status == 0 && !Refused(status, reply);
  const int outcome = Outcome(status, reply);
  // The lists of the current group take pages of the open conversation only: the
  // user may have opened another one before the answer came.
  const bool ofOpenGroup = ImConversationLink::current()->currentSessionId() == askedFor;
  qDebug() << Q_FUNC_INFO << did << status << outcome;

  if (onChangeReply(did, status, reply)) return;
  if (Answers(d->m_nCreateGroupDid, did)) {
    const QString groupid = Text(result, "groupid");
    // A chat is opened with the new group: without its id there is none.
    if (!accepted || groupid.isEmpty()) {
      emit createGroupResult(accepted ? kRefused : outcome, QString(), QString(), QString());
    } else {
      // The account is in the group it made. Its members' notices may have come first
      // and stored the row before the engine took this answer, without the account's
      // state: the group is the account's whatever it said then.
      setMembership(groupid, true);
      // The new group's chat opens next: its name and member count come from the
      // group server, not from the creation (which stores one member).
      getGroupInfo(groupid);
      emit createGroupResult(0, groupid, Text(result, "groupname"), Text(result, "parentid"));
    }
  } else if (Answers(d->m_nSetGroupPasswordDid, did)) {
    emit setGroupPasswordResult(outcome, askedFor);
  } else if (Answers(d->m_nGetGroupByPasswordDid, did)) {
    if (status != 0) {
      emit getGroupByPasswordResult(kNotSent, QString());
    } else {
      const int code = JoinByCodeResult(reply, result);
      if (code == kServerSuccess) setMembership(Text(result, "groupid"), true);
      emit getGroupByPasswordResult(code,
                                    code == kServerSuccess ? Text(result, "groupid") : QString());
    }
  } else if (did != 0 && d->m_leaving.contains(did)) {
    const QString left = d->m_leaving.take(did);
    if (accepted) setMembership(left, false, true);
    emit leaveGroupResult(outcome, left);
  } else if (Answers(d->m_nDeleteGroupMemberDid, did)) {
    emit delGroupMemResult(outcome, askedFor);
  } else if (Answers(d->m_nAddGroupMembersDid, did)) {
    emit addGroupMemResult(outcome, askedFor);
  } else if (Answers(d->m_nGetGroupInfoDid, did)) {
    // The group server refuses the information of a group the account is out of, or
    // gives it with no role for the account.
    const bool out =
        Refused(status, reply) || (accepted && Has(result, "role") && Number(result, "role") <= 0);
    if (out) setMembership(askedFor, false);
    if (accepted && !out) {
      // The group as stored from the answer, for whoever hears it (the drawer's
      // join switch among them).
      followStore(askedFor);
      applyGroupInfo(askedFor, result);
      // The engine stored the members the answer lists.
      ImPersonNames::instance()->membersArrived(askedFor);
    }
    emit getGroupInfoResult(outcome, askedFor);
  } else if (Answers(d->m_nGetGroupVersionDid, did)) {
    emit getGroupVersionResult(outcome, askedFor);
  } else if (Answers(d->m_nLoadMoreMembersDid, did)) {
    if (!accepted) {
      emit loadMoreMembersResult(outcome, -1, askedFor);
      return;
    }
    if (ofOpenGroup && Has(result, "member"))
      ImGroupMemberManager::instance()->addData(result.value(QLatin1String("member")).toArray());
    ImPersonNames::instance()->membersArrived(askedFor);
    emit loadMoreMembersResult(0, Number(result, "endid"), askedFor);
  } else if (Answers(d->m_nSearchMembersDid, did)) {
    applySearch(ofOpenGroup ? ImSearchUserManager::instance() : nullptr, accepted, outcome, result,
                false, askedFor);
  } else if (Answers(d->m_nSearchPickerMembersDid, did)) {
    applySearch(ImSearchUserManager::pickerInstance(), accepted, outcome, result, true, askedFor);
  } else if (Answers(d->m_nSetGrantInfoDid, did)) {
    emit setGrantInfoResult(outcome, askedFor);
  } else if (Answers(d->m_nGetChildGroupsDid, did)) {
    if (!accepted) {
      emit getChildGroupsResult(outcome, -1, askedFor);
      return;
    }
    if (ofOpenGroup && Has(result, "child"))
      ImGroupChildManager::instance()->addData(result.value(QLatin1String("child")).toArray());
    emit getChildGroupsResult(0, Number(result, "endid"), askedFor);
  } else if (Answers(d->m_nReleaseGroupDid, did)) {
    emit releaseResult(ServerCode(status, reply), askedFor);
  } else if (Answers(d->m_nDestroyGroupDid, did)) {
    if (ServerCode(status, reply) == kServerSuccess) setMembership(askedFor, false, true);
    emit destroyResult(ServerCode(status, reply), askedFor);
  }
}

bool ImGroupManager::onChangeReply(int did, int status, const QJsonObject& reply) {
  const auto found = d->m_changes.constFind(did);
  if (did == 0 || found == d->m_changes.constEnd() || found->kind == ImGroupChange::Mute)
    return false;
  const ImGroupChange change = *found;
  d->m_changes.erase(found);
  const bool accepted = status == 0 && !Refused(status, reply);
  if (change.kind == ImGroupChange::Join) {
    applyJoinReply(change, accepted, reply.value(QLatin1String("result")).toObject());
    emit changeAnswered(did, change.groupid, int(change.what), change.on, accepted);
    emit joinGroupResult(Outcome(status, reply), change.groupid);
    return true;
  }
  if (change.kind == ImGroupChange::Set && accepted) {
    emit groupIconChanged();
    emit groupnameChanged();
    emit infoChanged();
  }
  // A refused change must not show as made.
  if (change.kind == ImGroupChange::Set && !Refused(status, reply))
    applySetReply(change, accepted, reply.value(QLatin1String("result")).toObject());
  emit changeAnswered(did, change.groupid, int(change.what), change.on, accepted);
  return true;
}

// The answer to a mute: a post to the black list, whose "code" 1 is success. A
// request that failed without a JSON answer is a refusal too.
void ImGroupManager::onMuteReply(int did, const QString& text) {
  const auto found = d->m_changes.constFind(did);
  if (did == 0 || found == d->m_changes.constEnd() || found->kind != ImGroupChange::Mute) return;
  const ImGroupChange change = *found;
  d->m_changes.erase(found);
  const QVariantMap reply = ImUiInterface::instance()->convJsonToVariantMap(text);
  const int code = reply.isEmpty() ? kRefused : reply.value(QStringLiteral("code")).toInt();
  emit changeAnswered(did, change.groupid, int(change.what), change.on, code == kServerSuccess);
  emit muteResult(code, change.groupid);
}

// What a "set" changed goes to the group it was sent for; the current-group
// properties only while that group is the open one, since another may have been
// opened before the answer came.
void ImGroupManager::applySetReply(const ImGroupChange& change, bool accepted,
                                   const QJsonObject& result) {
  const QString groupid = change.groupid.isEmpty() ? Text(result, "groupid") : change.groupid;
  const bool current = ImConversationLink::current()->currentSessionId() == groupid;
  // The engine stored what was taken: the group follows before anyone hears of it.
  followStore(groupid);
  // The introduction this change stored, kept for the next comparison.
  if (accepted && !change.info.isNull() && current) setInfo(change.info);
  if (Has(result, "groupname"))
    applyName(groupid, Text(result, "groupname"), current);
  else if (accepted && !change.name.isEmpty())
    applyName(groupid, change.name, current);
  if (Has(result, "logo")) applyLogo(groupid, Text(result, "logo"), current);
  emit groupChanged(groupid);
}

// The nickname the group now holds for the own account: the answer's, else the one
// sent, once taken; kept as the current group's only while that group is open.
void ImGroupManager::applyJoinReply(const ImGroupChange& change, bool accepted,
                                    const QJsonObject& result) {
  if (!accepted || ImConversationLink::current()->currentSessionId() != change.groupid) return;
  setNick(Has(result, "nick") ? Text(result, "nick") : change.name);
}

void ImGroupManager::applySearch(ImSearchUserManager* list, bool accepted, int outcome,
                                 const QJsonObject& result, bool picker, const QString& groupid) {
  const int fromid = accepted ? Number(result, "endid") : -1;
  if (accepted && list && Has(result, "user"))
    list->addData(result.value(QLatin1String("user")).toArray());
  const int value = accepted ? 0 : outcome;
  if (picker)
    emit searchPickerMembersResult(value, fromid, groupid);
  else
    emit searchMembersResult(value, fromid, groupid);
}

void ImGroupManager::applyGroupInfo(const QString& askedFor, const QJsonObject& result) {
  const QString groupid = askedFor.isEmpty() ? Text(result, "groupid") : askedFor;
  // The current group and its lists belong to the open conversation: the answer for
  // a group the user has left the chat of since changes its row alone.
  const bool current = ImConversationLink::current()->currentSessionId() == groupid;
  if (Has(result, "groupname")) applyName(groupid, Text(result, "groupname"), current);
  if (Has(result, "logo")) applyLogo(groupid, Text(result, "logo"), current);
  if (!current) return;
  // Every information reply starts a fresh child-group request.
  getChildGroups(groupid, 0);

  QJsonArray managers = result.value(QLatin1String("admin")).toArray();
  const QJsonArray owners = result.value(QLatin1String("owner")).toArray();
  if (!owners.isEmpty()) {
    managers.prepend(owners.first());
    setOwner(Text(owners.first().toObject(), "account"));
  } else {
    // An owner kept from the previous group would grant its tools here.
    setOwner(QString());
  }
  ImGroupAdminManager* admins = ImGroupAdminManager::instance();
  admins->wipeData();
  admins->initData(managers);

  if (Has(result, "member")) {
    ImGroupMemberManager::instance()->wipeData();
    ImGroupMemberManager::instance()->addData(result.value(QLatin1String("member")).toArray());
  }
  if (Has(result, "membercount")) setMemberCount(Number(result, "membercount"));
  // The engine leaves out what this group does not have (a nickname, a join code, a
  // main group): what the previous group had must not stay.
  setInfo(Text(result, "info"));
  setNick(Text(result, "nick"));
  setCode(Text(result, "code"));
  setCountdown(Number(result, "countdown"));
  setParentName(Text(result, "parentname"));
}
