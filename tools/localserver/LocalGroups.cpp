/*
 * Runs the local server's group server. Once the servers listen, it fills a FakeGroupServer from
 * the kept state file, or from the world's groups when there is none. It also routes the server's
 * membership, role and control-port questions to that group server. Every change the group server
 * reports, other than a read, is saved to the state file at once. Each change is then turned into
 * notices, one per recipient. Each distinct notice content is stored once as a groupnotify message
 * of the group, and every recipient gets a push.
 */
#include "LocalGroups.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

#include "LocalKeys.h"
#include "LocalServer.h"

namespace {

// Members of a kept file, which may hold anything.
std::string Text(const Json::Value& v, const char* key) {
  // A wrong type, or a value that is not an object, gives the fallback, so a kept file with odd
  // contents loads with empty texts and default numbers instead of failing.
  return v.isObject() && v[key].isString() ? v[key].asString() : std::string();
}

int Int(const Json::Value& v, const char* key, int fallback = 0) {
  return v.isObject() && v[key].isInt() ? v[key].asInt() : fallback;
}

// The pointer points into g, so it is valid only while g lives unchanged.
const FakeGroupServer::Member* FindMember(const FakeGroupServer::Group& g,
                                          const std::string& account) {
  for (const auto& m : g.members) {
    if (m.account == account) return &m;
  }
  return nullptr;
}

// What a member learns of a group it is now in.
Json::Value GroupFields(const FakeGroupServer::Group& g, const std::string& time) {
  Json::Value c(Json::objectValue);
  c["groupid"] = g.groupid;
  c["groupname"] = g.groupname;
  c["logo"] = g.logo;
  c["type"] = g.type;
  c["banall"] = g.banall;
  c["banurl"] = g.banurl;
  c["banchat"] = g.banchat;
  c["banmsg"] = g.banmsg;
  c["banpic"] = g.banpic;
  c["banscreenshot"] = g.banscreenshot;
  c["time"] = time;
  c["parentid"] = g.parentid;
  c["membercount"] = static_cast<int>(g.members.size());
  c["surl"] = g.surl;
  c["title"] = g.title;
  return c;
}

// Members a notice names: [{"id", "nick"}], in the group's order.
Json::Value MemberList(const std::vector<std::string>& accounts,
                       const std::function<std::string(const std::string&)>& nickOf) {
  Json::Value list(Json::arrayValue);
  for (const std::string& a : accounts) {
    Json::Value e(Json::objectValue);
    e["id"] = a;
    e["nick"] = nickOf(a);
    list.append(e);
  }
  return list;
}

// Accounts are joined with commas and no trailing comma, e.g. "a,b". An empty list gives "".
std::string Joined(const std::vector<std::string>& accounts) {
  std::string out;
  for (const std::string& a : accounts) out += (out.empty() ? "" : ",") + a;
  return out;
}

// Pairs each ban flag's key with its Group field, so saving, loading and the banuser notice walk
// all six flags the same way.
const std::pair<const char*, int FakeGroupServer::Group::*> kFlags[] = {
    {"banall", &FakeGroupServer::Group::banall},
    {"banurl", &FakeGroupServer::Group::banurl},
    {"banpic", &FakeGroupServer::Group::banpic},
    {"banchat", &FakeGroupServer::Group::banchat},
    {"banmsg", &FakeGroupServer::Group::banmsg},
    {"banscreenshot", &FakeGroupServer::Group::banscreenshot}};

// The name is written under "name", which is the key Fill reads back, and not under "groupname".
Json::Value ToJson(const FakeGroupServer::Group& g) {
  Json::Value v(Json::objectValue);
  v["groupid"] = g.groupid;
  v["name"] = g.groupname;
  v["logo"] = g.logo;
  v["info"] = g.info;
  v["parentid"] = g.parentid;
  v["type"] = g.type;
  v["code"] = g.code;
  v["codeexpire"] = static_cast<Json::Int64>(g.codeExpire);
  v["time"] = g.time;
  v["version"] = g.version;
  v["userversion"] = g.userversion;
  for (const auto& flag : kFlags) v[flag.first] = g.*flag.second;
  v["members"] = Json::Value(Json::arrayValue);
  for (const auto& m : g.members) {
    Json::Value e(Json::objectValue);
    e["account"] = m.account;
    e["nick"] = m.nick;
    e["role"] = m.role;
    // "ban" is written only for banned members, and Fill reads a missing key as not banned.
    if (m.banned) e["ban"] = 1;
    v["members"].append(e);
  }
  v["refused"] = Json::Value(Json::arrayValue);
  for (const std::string& a : g.refused) v["refused"].append(a);
  return v;
}

}  // namespace

LocalGroups::LocalGroups(LocalServer& server) : m_server(server) {
  // The group server answers on the group server's HTTP port, and its create path is also mounted
  // on the login server's.
  m_groups = std::make_unique<FakeGroupServer>(server.Http(LocalKeys::kGroupServer));
  FakeGroupServer::MountCreatePath(server.Http(LocalKeys::kLoginServer), *m_groups);
  // The world's logos name the servers, whose ports are known once they listen.
  server.AfterStart([this] { Fill(); });
  // The address is asked for at each use rather than copied now, because ports are known only once
  // the servers listen.
  m_groups->SetGroupServerAddressFrom([this] { return m_server.Address(LocalKeys::kGroupServer); });
  m_groups->SetCallerOf([this](const FakeRequest& r) { return m_server.AccountOf(r); });
  m_groups->SetChangeHook([this](const FakeGroupServer::Change& c) { Changed(c); });
  m_groups->SetRoleRules(true);
  // From here on, the server's membership, role and group-setting questions are answered by this
  // group server instead of the world's groups.
  server.SetGroupMembers([this](const std::string& id) { return MembersOf(id); });
  server.SetGroupRole([this](const std::string& id, const std::string& account) {
    const FakeGroupServer::Group g = m_groups->GetGroup(id);
    const FakeGroupServer::Member* m = FindMember(g, account);
    // 0 is returned for an account outside the group.
    return m ? m->role : 0;
  });
  server.SetGroupSetter([this](const std::string& id, const std::string& key,
                               const std::string& value) { return Set(id, key, value); });
}

// Sends a control-port change through Command as the owner, so the change hook saves it and
// notifies the members exactly as for a client's request. It answers one line of text.
std::string LocalGroups::Set(const std::string& groupId, const std::string& key,
                             const std::string& value) {
  const FakeGroupServer::Group before = m_groups->GetGroup(groupId);
  // An empty groupid in the returned group means the group is unknown.
  if (before.groupid.empty()) return "unknown group " + groupId + "\n";
  std::string owner;
  for (const auto& m : before.members)
    if (m.role == 1) owner = m.account;
  if (owner.empty()) return "no owner in " + groupId + "\n";
  // The owner's bans go as the program's "banuser" sends them, each under its own key.
  const char* ban = key == "banall" ? "all" : key == "banchat" ? "chat" : nullptr;
  Json::Value body(Json::objectValue);
  body["cmd"] = key == "remove" ? "remove" : ban ? "banuser" : "set";
  body["groupid"] = groupId;
  body["transid"] = "control";
  if (key == "remove") {
    // The owner removes a member, as its own "remove" command would.
    if (!FindMember(before, value)) return "not a member of " + groupId + ": " + value + "\n";
    // The owner is the caller, so removing it would be the owner removing itself.
    if (value == owner) return "the owner is never removed\n";
    Json::Value user(Json::objectValue);
    user["id"] = value;
    body["user"].append(user);
    const Json::Value answer = m_groups->Command(owner, body);
    const Json::Value& result = answer["result"];
    const std::string word =
        result.isObject() && result["cmd"].isString() ? result["cmd"].asString() : std::string();
    // The group server's result word follows "refused: ". It is empty when the answer carries no
    // such word.
    return word == "OK" ? "removed " + value + "\n" : "refused: " + word + "\n";
  }
  // The join type and the bans go as numbers, as the program sends them.
  if (key == "type")
    body[key] = std::atoi(value.c_str());
  else if (ban)
    body[ban] = std::atoi(value.c_str());
  else
    body[key] = value;
  const Json::Value answer = m_groups->Command(owner, body);
  const Json::Value& result = answer["result"];
  const std::string word =
      result.isObject() && result["cmd"].isString() ? result["cmd"].asString() : std::string();
  if (word != "OK") return "refused: " + word + "\n";
  // An OK can leave the group as it was, such as a name set to the name it already has, and then
  // no notice goes out. Only the name, introduction, join type and the two bans are compared.
  const FakeGroupServer::Group after = m_groups->GetGroup(groupId);
  const bool changed = before.groupname != after.groupname || before.info != after.info ||
                       before.type != after.type || before.banchat != after.banchat ||
                       before.banall != after.banall;
  return changed ? "notified\n" : "unchanged: nobody told\n";
}

// The server keeps the shared object alive, and the hooks set up in the constructor capture its
// this pointer.
void LocalGroups::Plug(LocalServer& server) { server.Keep(std::make_shared<LocalGroups>(server)); }

// Fill runs after start because logos are filled with server addresses, which exist only once the
// servers listen.
void LocalGroups::Fill() {
  const LocalWorld& world = m_server.World();
  // New groups take the domain of the world's groups, else "group." and the accounts'.
  std::string domain = "group." + world.Accounts().front().account.substr(
                                      world.Accounts().front().account.find('@') + 1);
  if (!world.Groups().empty()) {
    const std::string& id = world.Groups().front().groupId;
    domain = id.substr(id.find('@') + 1);
  }
  m_groups->SetGroupDomain(domain);

  auto nickOf = [&world](const std::string& account) {
    const LocalAccount* a = world.FindAccount(account);
    return a ? a->name : std::string();
  };
  Json::Value kept;
  // A kept state file with a "groups" array replaces the world's groups entirely, because of the
  // return below.
  if (m_server.Store().LoadJson(kStateFile, &kept) && kept["groups"].isArray()) {
    for (const Json::Value& v : kept["groups"]) {
      FakeGroupServer::Group g;
      g.groupid = Text(v, "groupid");
      // A kept groupid without "group." is skipped with a message on stderr, and the other groups
      // still load.
      if (g.groupid.find("group.") == std::string::npos) {
        std::fprintf(stderr, "%s: a group without a usable \"groupid\" skipped\n", kStateFile);
        continue;
      }
      g.groupname = Text(v, "name");
      // Logos kept as names are filled with the current addresses.
      g.logo = m_server.Fill(Text(v, "logo"));
      g.info = Text(v, "info");
      g.parentid = Text(v, "parentid");
      g.type = Int(v, "type");
      g.code = Text(v, "code");
      if (v.isObject() && v["codeexpire"].isIntegral()) g.codeExpire = v["codeexpire"].asInt64();
      if (!Text(v, "time").empty()) g.time = Text(v, "time");
      // A missing, zero or negative version is read as 1.
      g.version = std::max(1, Int(v, "version", 1));
      g.userversion = std::max(1, Int(v, "userversion", 1));
      // Any nonzero kept flag becomes 1.
      for (const auto& flag : kFlags) g.*flag.second = Int(v, flag.first) != 0 ? 1 : 0;
      const Json::Value members = v.isObject() ? v["members"] : Json::Value();
      for (const Json::Value& m : members) {
        const std::string account = Text(m, "account");
        // Members whose accounts the world no longer has are dropped, and so are repeats; the
        // first entry of an account wins.
        if (!world.FindAccount(account) || FindMember(g, account)) continue;
        // A missing role, or one outside 1 to 3, becomes 3.
        const int role = Int(m, "role", 3);
        FakeGroupServer::Member member{account, Text(m, "nick"), role >= 1 && role <= 3 ? role : 3,
                                       0, 0};
        member.banned = Int(m, "ban") != 0;
        g.members.push_back(member);
      }
      const Json::Value refused = v.isObject() ? v["refused"] : Json::Value();
      for (const Json::Value& a : refused) {
        // Refused entries that are not text, or not accounts of the world, are dropped.
        if (a.isString() && world.FindAccount(a.asString())) g.refused.push_back(a.asString());
      }
      m_groups->AddGroup(g);
    }
    return;
  }
  for (const LocalGroup& lg : world.Groups()) {
    FakeGroupServer::Group g;
    g.groupid = lg.groupId;
    g.groupname = lg.name;
    g.logo = m_server.Fill(lg.logo);
    g.info = lg.info;
    g.code = lg.code;  // a world's code does not expire
    g.type = lg.type;
    for (const LocalGroupMember& m : lg.members)
      g.members.push_back({m.account, nickOf(m.account), m.role, 0, 0});
    m_groups->AddGroup(g);
  }
}

std::vector<std::string> LocalGroups::MembersOf(const std::string& groupId) {
  std::vector<std::string> out;
  // An unknown group yields an empty list.
  for (const auto& m : m_groups->GetGroup(groupId).members) out.push_back(m.account);
  return out;
}

// Each save rewrites the whole file from every group, and the mutex keeps two saves from
// interleaving.
void LocalGroups::Save() {
  std::lock_guard<std::mutex> lock(m_saveMutex);
  Json::Value state(Json::objectValue);
  state["groups"] = Json::Value(Json::arrayValue);
  for (auto g : m_groups->Groups()) {
    g.logo = m_server.Unfill(g.logo);  // addresses kept as names: ports change
    state["groups"].append(ToJson(g));
  }
  m_server.Store().SaveJson(kStateFile, state);
}

// Compares the group before and after one change and returns pairs of recipient and content. The
// same content usually goes to many recipients.
std::vector<LocalGroups::Notice> LocalGroups::NoticesOf(const FakeGroupServer::Change& c,
                                                        const std::string& time) {
  std::vector<Notice> out;
  const auto& before = c.before.members;
  const auto& after = c.after.members;
  // A member's name in the group, now or (for one who left) before.
  auto nickOf = [&c](const std::string& account) {
    if (const FakeGroupServer::Member* m = FindMember(c.after, account)) return m->nick;
    if (const FakeGroupServer::Member* m = FindMember(c.before, account)) return m->nick;
    return std::string();
  };
  // Every notice names the group, the one who acted and that one's name.
  const std::string groupid = c.after.groupid.empty() ? c.before.groupid : c.after.groupid;
  auto notice = [&](const char* kind) {
    Json::Value content(Json::objectValue);
    content["notify"] = kind;
    content["groupid"] = groupid;
    content["userid"] = c.caller;
    content["nick"] = nickOf(c.caller);
    return content;
  };
  // Everyone in the group now, the one who acted too (its other devices learn of it).
  auto toMembers = [&](const Json::Value& content) {
    // The recipients are everyone in the group after the change, the caller included.
    for (const auto& m : after) out.emplace_back(m.account, content);
  };

  std::vector<std::string> added;
  std::vector<std::string> removed;
  for (const auto& m : after) {
    if (!FindMember(c.before, m.account)) added.push_back(m.account);
  }
  for (const auto& m : before) {
    if (!FindMember(c.after, m.account)) removed.push_back(m.account);
  }
  const int count = static_cast<int>(after.size());

  // After a destroy no members remain, so everyone who was in the group is told.
  if (c.cmd == "destroy") {
    const Json::Value content = notice("destroy");
    for (const auto& m : before) out.emplace_back(m.account, content);
    return out;
  }
  // Apart from a destroy, a change that leaves no group tells nobody.
  if (c.after.groupid.empty()) return out;
  if (c.cmd == "set") {
    // Only what changed: a new name, introduction, picture or join type.
    Json::Value content = notice("set");
    bool changed = false;
    auto name = [&](const char* key, const std::string& was, const std::string& now) {
      if (was == now) return;
      content[key] = now;
      changed = true;
    };
    name("groupname", c.before.groupname, c.after.groupname);
    name("info", c.before.info, c.after.info);
    // The logo is compared as stored, so only a new value counts as a change.
    name("logo", c.before.logo, c.after.logo);
    if (c.before.type != c.after.type) {
      content["type"] = c.after.type;
      changed = true;
    }
    if (changed) toMembers(content);
    return out;
  }
  if (c.cmd == "setcode") {
    // A setcode that set no code, or kept the old one, tells nobody.
    if (c.after.code.empty() || c.after.code == c.before.code) return out;
    Json::Value content = notice("code");
    content["code"] = c.after.code;
    toMembers(content);
    return out;
  }
  // A banuser can give up to three notices: one for the changed flags, one naming members newly
  // banned, and one naming members newly allowed.
  if (c.cmd == "banuser") {
    Json::Value content = notice("groupban");
    bool changed = false;
    for (const auto& flag : kFlags) {
      if (c.before.*flag.second == c.after.*flag.second) continue;
      content[flag.first] = c.after.*flag.second;
      changed = true;
    }
    if (changed) toMembers(content);
    // Members banned or allowed to speak: one notice to all, naming them in "recvusers".
    for (const bool ban : {true, false}) {
      std::vector<std::string> concerned;
      for (const auto& m : after) {
        const FakeGroupServer::Member* was = FindMember(c.before, m.account);
        // Only members present both before and after, whose ban state flipped to this value, are
        // named.
        if (was && m.banned == ban && was->banned != ban) concerned.push_back(m.account);
      }
      if (concerned.empty()) continue;
      Json::Value content = notice(ban ? "banuser" : "allowuser");
      content["members"] = MemberList(concerned, nickOf);
      content["count"] = static_cast<int>(concerned.size());
      content["recvusers"] = Joined(concerned);
      toMembers(content);
    }
    return out;
  }
  // Roles that changed (a grant, or the owner leaving): one notice per new role.
  static const char* kRoleWords[] = {"", "changeowner", "changeadmin", "changemember"};
  std::vector<Notice> roles;
  // If the owner's role passed to a manager, that manager went from 2 to 1, so a "changeowner"
  // notice names it.
  for (int role = 1; role <= 3; ++role) {
    std::vector<std::string> changed;
    for (const auto& m : after) {
      const FakeGroupServer::Member* was = FindMember(c.before, m.account);
      if (m.role == role && was && was->role != role) changed.push_back(m.account);
    }
    if (changed.empty()) continue;
    Json::Value content = notice(kRoleWords[role]);
    content["members"] = MemberList(changed, nickOf);
    // Role notices are gathered apart. Only grantuser and leave send them, and every other command
    // drops them.
    for (const auto& m : after) roles.emplace_back(m.account, content);
  }
  if (c.cmd == "grantuser") return roles;
  // A member's "join" renames it in the group.
  if (c.cmd == "join" && added.empty()) {
    const FakeGroupServer::Member* was = FindMember(c.before, c.caller);
    const FakeGroupServer::Member* now = FindMember(c.after, c.caller);
    if (was && now && was->nick != now->nick) toMembers(notice("nick"));
    return out;
  }
  // A new group: its creator made it, the others were added by the creator.
  if (c.cmd == "create") {
    Json::Value content = GroupFields(c.after, time);
    content["notify"] = "create";
    content["userid"] = c.caller;
    content["nick"] = nickOf(c.caller);
    toMembers(content);
  }
  // Members who came: those who joined by themselves, each in a "join"; those another
  // added, together in one "addeduser" that names them in "recvusers" and carries the
  // group, for the added to store it.
  std::vector<std::string> addedByOther;
  for (const std::string& account : added) {
    if (account != c.caller) {
      addedByOther.push_back(account);
      continue;
    }
    if (c.cmd == "create") continue;
    Json::Value content(Json::objectValue);
    content["notify"] = "join";
    content["groupid"] = c.after.groupid;
    content["groupname"] = c.after.groupname;
    content["userid"] = account;
    content["nick"] = nickOf(account);
    content["time"] = time;
    content["membercount"] = count;
    toMembers(content);
  }
  if (!addedByOther.empty()) {
    Json::Value content = GroupFields(c.after, time);
    content["notify"] = "addeduser";
    content["userid"] = c.caller;
    content["nick"] = nickOf(c.caller);
    content["members"] = MemberList(addedByOther, nickOf);
    content["count"] = static_cast<int>(addedByOther.size());
    content["recvusers"] = Joined(addedByOther);
    toMembers(content);
  }
  // When nobody was removed, nothing more is told.
  if (removed.empty()) return out;
  // A leave tells the remaining members with a leave notice, then adds any role changes, such as a
  // new owner.
  if (c.cmd == "leave") {
    Json::Value content = notice("leave");
    content["membercount"] = count;
    toMembers(content);
    out.insert(out.end(), roles.begin(), roles.end());
    return out;
  }
  // The removed read the members' notice too: it names them in "recvusers".
  Json::Value content = notice("removeuser");
  content["members"] = MemberList(removed, nickOf);
  content["count"] = static_cast<int>(removed.size());
  content["recvusers"] = Joined(removed);
  content["membercount"] = count;
  toMembers(content);
  // The removed are no longer among the members, so they get the same notice separately, after the
  // members.
  for (const std::string& account : removed) out.emplace_back(account, content);
  return out;
}

void LocalGroups::Changed(const FakeGroupServer::Change& change) {
  static const std::set<std::string> kReadOnly = {
      "getupdate", "getversion",  "getinfo", "getuser", "search",   "msgstatus",
      "getchild",  "getuserinfo", "msgsub",  "msgack",  "checkuser"};
  // Read commands change nothing, so they are neither saved nor told.
  if (kReadOnly.count(change.cmd)) return;
  // The state is saved before any notice goes out.
  Save();
  const std::string time = LocalServer::Now();
  const std::string groupid =
      change.after.groupid.empty() ? change.before.groupid : change.after.groupid;
  Json::StreamWriterBuilder w;
  // The content is written as compact one-line JSON, with UTF-8 kept as it is.
  w["indentation"] = "";
  w["emitUTF8"] = true;
  // A notice is one message of the group's history, under one id for all its members
  // (those it is about included): those not online read it there at their next login,
  // and those who got the push do not store it twice.
  std::vector<std::pair<Json::Value, int64_t>> kept;
  for (const Notice& notice : NoticesOf(change, time)) {
    const std::string content = Json::writeString(w, notice.second);
    int64_t msgid = 0;
    // Identical contents share one msgid and one stored message. For example, a removeuser notice
    // to three members and two removed accounts makes five pushes but only one stored message.
    for (const auto& k : kept)
      if (k.first == notice.second) msgid = k.second;
    if (msgid == 0) {
      msgid = m_server.TakeMsgid();
      kept.emplace_back(notice.second, msgid);
      LocalMessage message;
      message.msgid = msgid;
      message.from = change.caller;
      message.to = groupid;
      message.fromGroup = groupid;
      message.type = "groupnotify";
      message.content = content;
      message.time = time;
      // The message is stored with the group as recipient, so members who were offline read it
      // from the group's history.
      m_server.Store().AddMessage(message);
    }
    const FakeIMServer::Params params = {
        {"id", std::to_string(msgid)},
        {"fromgroup", groupid},
        {"content", content},
        {"time", time},
        {"curtime", time},
    };
    // Every recipient gets the packet, which carries the shared msgid in "id".
    m_server.PushTo(notice.first,
                    FakeIMServer::ChatPacket(change.caller, groupid, "groupnotify", params));
  }
}
