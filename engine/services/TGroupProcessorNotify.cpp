// Group notifications pushed by the IM server: the group tables follow them, and the
// program is told through event 100009 with the notification's content.
#include <string>

#include "net/TIMPacket.h"
#include "services/TGroupProcessor.h"
#include "services/TGroupProtocol.h"
#include "services/TGroupSetNotices.h"
#include "services/TGroupStore.h"
#include "services/TMessageService.h"
#include "services/TServiceContext.h"
#include "util/TArgList.h"
#include "util/TJsonHelper.h"
#include "util/TJsonText.h"
#include "util/TTextUtil.h"

namespace {

// The program reads "groupid" from every notification: a content without one gets
// the group the packet was addressed to. Other texts pass unchanged.
std::string WithGroupId(const std::string& content, const Json::Value& root,
                        const std::string& groupid) {
  if (!root.isObject() || TJsonHelper::HasMember(root, "groupid") || groupid.empty())
    return content;
  const std::string trimmed = Trim(content);
  const std::string rest = Trim(trimmed.substr(1));
  const std::string field = JsonTextKey("groupid") + JsonQuote(groupid);
  return "{" + field + (rest.empty() || rest[0] == '}' ? "" : ",") + rest;
}

void SetRoles(const std::string& groupid, const Json::Value& members, int role) {
  if (!members.isArray()) return;
  for (const Json::Value& entry : members) {
    TGroupMemberRecord m;
    m.groupid = groupid;
    m.account = TJsonHelper::GetString(entry, "id");
    m.role = role;
    TGroupStore::UpsertMember(m);
  }
}

// Members another member added, each with its name in the group; a role the table
// still holds for one of them stays.
void AddMembers(const std::string& groupid, const Json::Value& members, const std::string& time) {
  if (!members.isArray()) return;
  for (const Json::Value& entry : members) {
    TGroupMemberRecord m;
    m.groupid = groupid;
    m.account = TJsonHelper::GetString(entry, "id");
    if (m.account.empty()) continue;
    m.nick = TJsonHelper::GetString(entry, "nick");
    m.role = TGroupStore::JoinRole(groupid, m.account);
    m.entrytime = time;
    TGroupStore::UpsertMember(m);
  }
}

void MarkLeft(const std::string& groupid) {
  TGroupRecord g;
  g.groupid = groupid;
  g.groupstate = 1;
  TGroupStore::UpsertGroup(g);
}

// What a membership notice tells of the group: its count, and the name and picture it
// has now, which the program shows from it.
void SetUserCount(const std::string& groupid, const TArgList& args) {
  TGroupRecord g;
  g.groupid = groupid;
  g.usercount = args.GetInt("membercount");
  g.groupname = args.Find("groupname");
  g.grouplogo = args.Find("logo");
  TGroupStore::UpsertGroup(g);
}

// The whole group row (and its parent's) for a group the own account entered.
void StoreJoinedGroup(const std::string& groupid, const TArgList& args, const Json::Value& root) {
  TGroupRecord g;
  g.groupid = groupid;
  g.groupname = args.Find("groupname");
  g.grouplogo = args.Find("logo");
  g.type = args.GetIntOrNone("type");
  TGroupProcessor::ReadBanFlags(root, "banscreenshot", &g);
  g.entrytime = args.Find("time");
  g.parentid = args.Find("parentid");
  g.hasParentid = g.parentid.empty() ? 0 : 1;
  g.usercount = args.GetInt("membercount");
  g.surl = args.Find("surl");
  g.title = args.GetIntOrNone("title");
  // The own account is in the group again, also after an earlier leave.
  g.groupstate = 0;
  TGroupStore::UpsertGroup(g);
  if (!g.parentid.empty()) {
    TGroupRecord parent;
    parent.groupid = g.parentid;
    parent.groupname = args.Find("parentname");
    parent.grouplogo = args.Find("parentlogo");
    TGroupStore::UpsertGroup(parent);
  }
}

void MakeTopLevel(const std::string& groupid) {
  TGroupRecord g;
  g.groupid = groupid;
  g.hasParentid = 1;
  g.path = "/" + groupid;
  TGroupStore::UpsertGroup(g);
}

}  // namespace

int TGroupProcessor::OnGroupNotify(const TIMPacket& packet, std::string* text) {
  const std::string groupid = packet.GetTo();
  const std::string content = packet.GetParam("content");
  const Json::Value root = TJsonHelper::Parse(content);
  if (text) *text = WithGroupId(content, root, groupid);

  TArgList args;
  args.Parse(content);
  const std::string notify = args.Find("notify");
  const std::string userid = args.Find("userid");
  TServiceContext* core = TServiceContext::Instance();
  const std::string own = core ? core->GetAccount() : std::string();
  // A notice the whole group reads names those it is about in "recvusers": for the own
  // account it does what a notice told to it alone does, and the program hears it as
  // the chat shows it.
  const bool toOwn = (notify == "addeduser" || notify == "removeuser" || notify == "banuser" ||
                      notify == "allowuser") &&
                     TMessageService::NamesOwnReceiver(root);
  if (text && toOwn) *text = TMessageService::RewriteGroupNotice(groupid, groupid, *text, nullptr);

  TGroupMemberRecord member;
  member.groupid = groupid;
  if (notify == "msgack") {
    const Json::Value msgids = TJsonHelper::GetValue(root, "msgids");
    if (!msgids.isObject()) return 0;
    for (const std::string& account : msgids.getMemberNames()) {
      member.account = account;
      member.msgid = TJsonHelper::ValueToInt64(msgids[account]);
      TGroupStore::UpsertMember(member);
    }
  } else if (notify == "join") {
    member.account = userid;
    member.nick = args.Find("nick");
    member.role = TGroupStore::JoinRole(groupid, userid);
    member.entrytime = args.Find("time");
    TGroupStore::UpsertMember(member);
    if (!own.empty() && userid == own)
      StoreJoinedGroup(groupid, args, root);
    else
      SetUserCount(groupid, args);
  } else if (notify == "leave") {
    member.account = userid;
    member.role = kRoleRemove;
    TGroupStore::UpsertMember(member);
    SetUserCount(groupid, args);
  } else if (notify == "addeduser") {
    AddMembers(groupid, TJsonHelper::GetValue(root, "members"), args.Find("time"));
    if (toOwn)
      StoreJoinedGroup(groupid, args, root);
    else
      SetUserCount(groupid, args);
  } else if (notify == "removeuser") {
    SetRoles(groupid, TJsonHelper::GetValue(root, "members"), kRoleRemove);
    SetUserCount(groupid, args);
    if (toOwn) MarkLeft(groupid);
  } else if (notify == "nick") {
    member.account = userid;
    member.nick = args.Find("nick");
    TGroupStore::UpsertMember(member);
  } else if (notify == "approval") {
    member.account = own;
    if (TGroupStore::GetMemberNickRole(&member) != 0) return 0;
    return member.role == kRoleOwner || member.role == kRoleManager ? 1 : 0;
  } else if (notify == "changeadmin" || notify == "changeowner" || notify == "changemember") {
    const int role = notify == "changeadmin"   ? kRoleManager
                     : notify == "changeowner" ? kRoleOwner
                                               : kRoleMember;
    const Json::Value members = TJsonHelper::GetValue(root, "members");
    SetRoles(groupid, members, role);
    // The group row names the owner too: a hand-over moves it.
    if (role == kRoleOwner && members.isArray() && !members.empty())
      TGroupStore::SetOwner(groupid, TJsonHelper::GetString(members[0], "id"));
  } else if (notify == "add") {
    member.account = own;
    member.role = kRoleMember;
    member.entrytime = args.Find("time");
    TGroupStore::UpsertMember(member);
    StoreJoinedGroup(groupid, args, root);
  } else if (notify == "remove" || notify == "destroy") {
    MarkLeft(groupid);
  } else if (notify == "release") {
    const Json::Value children = TJsonHelper::GetValue(root, "child");
    if (children.isArray())
      for (const Json::Value& child : children)
        MakeTopLevel(TJsonHelper::GetString(child, "groupid"));
  } else if (notify == "released") {
    const Json::Value parents = TJsonHelper::GetValue(root, "parent");
    if (parents.isArray() && !parents.empty()) MakeTopLevel(groupid);
  } else if (notify == "set") {
    // Only the fields the notice carries change.
    TGroupStore::UpsertGroup(TGroupSetNotices::Fields(groupid, args));
  } else if (notify == "ban" || notify == "allow" ||
             (toOwn && (notify == "banuser" || notify == "allowuser"))) {
    TGroupRecord g;
    g.groupid = groupid;
    g.banuser = notify == "ban" || notify == "banuser" ? 1 : 0;
    TGroupStore::UpsertGroup(g);
  } else if (notify == "groupban") {
    TGroupRecord g;
    g.groupid = groupid;
    ReadBanFlags(root, "banscreenshot", &g);
    TGroupStore::UpsertGroup(g);
  } else if (notify == "allowall") {
    TGroupRecord g;
    g.groupid = groupid;
    g.banall = 0;
    TGroupStore::UpsertGroup(g);
  }
  return 1;
}
