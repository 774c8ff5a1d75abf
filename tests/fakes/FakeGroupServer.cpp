/*
 * Fakes the group service on a FakeHttpServer. One path answers JSON commands; a second path,
 * which can be mounted on another server, hands out new group accounts whose owner is remembered
 * until a "create" command claims them. Every request body is recorded. A test can script replies,
 * take the service down, fix the caller or resolve it per request, and set the clock, the page
 * size and whether role rules apply. Groups live in m_groups keyed by group id under m_mutex.
 * Serve resolves the caller outside the lock, then Command runs Answer under it, snapshots the
 * group before and after, and calls the change hook outside the lock, only on an OK reply.
 */
#include "fakes/FakeGroupServer.h"

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

// Unparsable text gives a null value, which Command then refuses as GROUP_ERR_PARAM.
Json::Value ParseBody(const std::string& text) {
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) return Json::Value();
  return root;
}

// An empty indentation makes the writer emit compact JSON on a single line.
std::string Write(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, value);
}

// Strings come back as they are and integers as decimal text; booleans, reals, null and missing
// keys all give "".
std::string Text(const Json::Value& body, const char* key) {
  const Json::Value& v = body[key];
  if (v.isString()) return v.asString();
  if (v.isIntegral()) return std::to_string(v.asInt64());
  return std::string();
}

// An integer is taken as is; a non-empty string goes through atoi, so "7" gives 7 and "x" gives 0;
// anything else gives the fallback.
int Number(const Json::Value& body, const char* key, int fallback = 0) {
  const Json::Value& v = body[key];
  if (v.isIntegral()) return v.asInt();
  if (v.isString() && !v.asString().empty()) return atoi(v.asString().c_str());
  return fallback;
}

// result.cmd is set to "OK" here, and only this marker makes Command call the change hook.
Json::Value Ok(const Json::Value& result) {
  Json::Value reply;
  reply["code"] = 1;
  reply["msg"] = "OK";
  reply["result"] = result;
  reply["result"]["cmd"] = "OK";
  return reply;
}

// The envelope still says code 1 and "OK"; the refusal is carried only in result.cmd.
Json::Value Error(const std::string& word) {
  Json::Value reply;
  reply["code"] = 1;
  reply["msg"] = "OK";
  reply["result"]["cmd"] = word;
  return reply;
}

// A refusal told by the server's code alone, as "getbycode" answers.
Json::Value CodeError(int code, const std::string& word) {
  Json::Value reply;
  reply["code"] = code;
  reply["msg"] = word;
  return reply;
}

Json::Value Permission() { return Error("GROUP_ERR_PERMISSION"); }

// A request whose caller is not known (no session).
FakeReply NoSession() {
  // code -1 marks a caller the resolver could not name.
  Json::Value reply;
  reply["code"] = -1;
  reply["msg"] = "no session";
  return FakeReply::Json(Write(reply));
}

// The accounts of the "id" entries of an array of the body.
std::vector<std::string> Ids(const Json::Value& body, const char* key) {
  // Entries that are not objects are skipped; an object without "id" contributes an empty account.
  std::vector<std::string> ids;
  for (const Json::Value& entry : body[key])
    if (entry.isObject()) ids.push_back(Text(entry, "id"));
  return ids;
}

// Builds the [{"id": ...}] shape that Ids reads, so replies echo accounts in the request's own
// form.
Json::Value IdArray(const std::vector<std::string>& ids) {
  Json::Value array(Json::arrayValue);
  for (const std::string& id : ids) {
    Json::Value e;
    e["id"] = id;
    array.append(e);
  }
  return array;
}

}  // namespace

// Both handlers keep a pointer to this object, so it has to stay alive as long as the server can
// call them.
FakeGroupServer::FakeGroupServer(FakeHttpServer& server) {
  server.Handle(kPath, [this](const FakeRequest& r) { return Serve(r); });
  MountCreatePath(server, *this);
}

// Creation can be mounted on a separate server, with groups still kept in this fake.
void FakeGroupServer::MountCreatePath(FakeHttpServer& loginServer, FakeGroupServer& groups) {
  loginServer.Handle(kCreatePath,
                     [&groups](const FakeRequest& r) { return groups.ServeCreate(r); });
}

void FakeGroupServer::SetCaller(const std::string& account) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_caller = account;
}

void FakeGroupServer::SetCallerOf(CallerOf callerOf) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_callerOf = std::move(callerOf);
}

void FakeGroupServer::SetChangeHook(ChangeHook hook) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_changeHook = std::move(hook);
}

void FakeGroupServer::SetGroupDomain(const std::string& domain) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_groupDomain = domain;
}

void FakeGroupServer::SetGroupServerAddress(const std::string& hostPort) {
  SetGroupServerAddressFrom([hostPort] { return hostPort; });
}

// The address is computed at each create, so a server whose port is known only later can still be
// named.
void FakeGroupServer::SetGroupServerAddressFrom(std::function<std::string()> hostPort) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_groupServer = std::move(hostPort);
}

// Scripted create replies are used once each, oldest first, before the session check or any
// allocation.
void FakeGroupServer::ScriptCreate(const std::string& body) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_createScripts.push_back(body);
}

void FakeGroupServer::ScriptNext(const std::string& body) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_scripts.push_back(body);
}

void FakeGroupServer::SetDown(bool down) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_down = down;
}

void FakeGroupServer::SetPageSize(int size) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Clamped to at least 1, so a getuser page always returns a member and paging can advance.
  m_pageSize = std::max(1, size);
}

void FakeGroupServer::SetRoleRules(bool on) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_roleRules = on;
}

void FakeGroupServer::SetClock(std::function<int64_t()> nowSeconds) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_clock = std::move(nowSeconds);
}

int64_t FakeGroupServer::NowSeconds() const {
  return m_clock ? m_clock() : static_cast<int64_t>(std::time(nullptr));
}

// Members get fresh ids from the shared counter, and a numeric group id moves m_nextGroup past it:
// adding "12" makes the next created group "13". A non-numeric id reads as 0 and moves nothing.
void FakeGroupServer::AddGroup(const Group& group) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Group& g = m_groups[group.groupid] = group;
  for (Member& m : g.members) m.id = m_nextMemberId++;
  const int number = atoi(group.groupid.c_str());
  if (number >= m_nextGroup) m_nextGroup = number + 1;
}

void FakeGroupServer::AddMember(const std::string& groupid, const Member& member) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // setRole is true, so an account that is already a member takes the given role as well as the
  // nick.
  if (Group* g = Find(groupid)) Join(*g, member.account, member.nick, member.role, true);
}

void FakeGroupServer::RemoveMember(const std::string& groupid, const std::string& account) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (Group* g = Find(groupid)) Leave(*g, account);
}

// Every entry with the account is removed, and userversion rises even when none was present.
void FakeGroupServer::Leave(Group& g, const std::string& account) {
  auto& ms = g.members;
  ms.erase(
      std::remove_if(ms.begin(), ms.end(), [&](const Member& m) { return m.account == account; }),
      ms.end());
  ++g.userversion;
}

void FakeGroupServer::RenameMember(const std::string& groupid, const std::string& account,
                                   const std::string& nick) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Group* g = Find(groupid);
  if (!g) return;
  if (Member* m = FindMember(*g, account)) m->nick = nick;
  ++g->userversion;
}

bool FakeGroupServer::HasGroup(const std::string& groupid) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return Find(groupid) != nullptr;
}

FakeGroupServer::Group FakeGroupServer::GetGroup(const std::string& groupid) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Group* g = Find(groupid);
  return g ? *g : Group();
}

std::vector<FakeGroupServer::Group> FakeGroupServer::Groups() {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<Group> groups;
  for (const auto& entry : m_groups) groups.push_back(entry.second);
  return groups;
}

std::vector<Json::Value> FakeGroupServer::Bodies() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_bodies;
}

std::vector<Json::Value> FakeGroupServer::CreateBodies() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_createBodies;
}

// Find and FindMember expect m_mutex held. Their pointers lose validity once the group is erased
// or the members vector grows.
FakeGroupServer::Group* FakeGroupServer::Find(const std::string& groupid) {
  auto it = m_groups.find(groupid);
  return it == m_groups.end() ? nullptr : &it->second;
}

FakeGroupServer::Member* FakeGroupServer::FindMember(Group& g, const std::string& account) {
  for (Member& m : g.members)
    if (m.account == account) return &m;
  return nullptr;
}

// A known member keeps its id and, unless setRole is set, its role, but always takes the new nick.
// A new member is appended with the next id, so ids rise along the list.
void FakeGroupServer::Join(Group& g, const std::string& account, const std::string& nick, int role,
                           bool setRole) {
  if (Member* known = FindMember(g, account)) {
    known->nick = nick;
    if (setRole) known->role = role;
  } else {
    Member m;
    m.account = account;
    m.nick = nick;
    m.role = role;
    m.id = m_nextMemberId++;
    g.members.push_back(m);
  }
  ++g.userversion;
}

// Without a resolver the fixed caller is returned and *unknown is left as the caller set it. The
// resolver is copied under the lock and called outside it.
std::string FakeGroupServer::CallerFor(const FakeRequest& request, bool* unknown) {
  CallerOf callerOf;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_callerOf) return m_caller;
    callerOf = m_callerOf;
  }
  // Asked outside the lock: the resolver may take locks of its own.
  const std::string caller = callerOf(request);
  *unknown = caller.empty();
  return caller;
}

FakeReply FakeGroupServer::ServeCreate(const FakeRequest& request) {
  bool unknown = false;
  const std::string caller = CallerFor(request, &unknown);
  std::lock_guard<std::mutex> lock(m_mutex);
  // The body is recorded even when a scripted reply answers it.
  const Json::Value body = ParseBody(request.body);
  m_createBodies.push_back(body);
  if (!m_createScripts.empty()) {
    std::string scripted = m_createScripts.front();
    m_createScripts.pop_front();
    return FakeReply::Json(scripted);
  }
  if (unknown) return NoSession();
  // The owner waits in m_pendingOwners until a "create" command names this account; Answer looks
  // it up and does not remove it.
  const std::string number = std::to_string(m_nextGroup++);
  const std::string groupaccount = number + "@" + m_groupDomain;
  // With callers told apart, a group is made for the caller, whoever the body names.
  m_pendingOwners[groupaccount] = m_callerOf ? caller : Text(body, "account");
  Json::Value reply;
  reply["code"] = 1;
  reply["msg"] = "OK";
  reply["result"]["groupid"] = number;
  reply["result"]["groupaccount"] = groupaccount;
  // Without a configured address the reply carries an empty groupserver.
  reply["result"]["groupserver"] = m_groupServer ? m_groupServer() : std::string();
  return FakeReply::Json(Write(reply));
}

// The order matters: record the body, then answer 503 when down, then a scripted reply, then the
// session check. Only after that does Command run, taking the lock again.
FakeReply FakeGroupServer::Serve(const FakeRequest& request) {
  bool unknown = false;
  const std::string caller = CallerFor(request, &unknown);
  const Json::Value body = ParseBody(request.body);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bodies.push_back(body);
    if (m_down) return FakeReply::Text(503, "down");
    if (!m_scripts.empty()) {
      std::string scripted = m_scripts.front();
      m_scripts.pop_front();
      return FakeReply::Json(scripted);
    }
    if (unknown) return NoSession();
  }
  return FakeReply::Json(Write(Command(caller, body)));
}

Json::Value FakeGroupServer::Command(const std::string& caller, const Json::Value& body) {
  Change change;
  ChangeHook hook;
  Json::Value answer;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // This also covers unparsable bodies; the reply is not OK, so the hook never sees it.
    if (!body.isObject()) return Error("GROUP_ERR_PARAM");
    change.cmd = Text(body, "cmd");
    change.caller = caller;
    // The group a command acts on; "create" names it as "groupaccount", getbycode and
    // joinurl find it by its code (so all are looked at before).
    const std::string groupid = Text(body, change.cmd == "create" ? "groupaccount" : "groupid");
    const bool byCode = change.cmd == "getbycode" || change.cmd == "joinurl";
    std::map<std::string, Group> before;
    // By-code commands learn their group only from the answer, so every group is copied beforehand
    // to find its earlier state.
    if (byCode) before = m_groups;
    if (const Group* g = Find(groupid)) change.before = *g;
    // The id is set even for an unknown group, so the hook always sees which group was meant.
    change.before.groupid = groupid;
    answer = Answer(change.cmd, body, caller);
    if (const Group* g = Find(groupid)) change.after = *g;
    // A cleared id tells the hook the group is gone, after a destroy or after the last owner
    // leaves.
    if (!Find(groupid)) change.after.groupid.clear();
    // Read through a const view: the answer must not gain members by being read.
    const Json::Value& result = static_cast<const Json::Value&>(answer)["result"];
    // When a code found a group, the snapshots are replaced with that group's before and after
    // states.
    if (byCode && result["groupid"].isString()) {
      const std::string found = result["groupid"].asString();
      auto was = before.find(found);
      if (was != before.end()) change.before = was->second;
      change.before.groupid = found;
      if (const Group* g = Find(found)) change.after = *g;
    }
    // The hook is copied and then called outside the lock, so it may call back into this server.
    hook = m_changeHook;
  }
  // Error replies carry another cmd word, and code errors have no result, which reads as "" here.
  if (hook && static_cast<const Json::Value&>(answer)["result"]["cmd"].asString() == "OK")
    hook(change);
  return answer;
}

// Holds the first owner's account in an "owner" array and the parent's name and logo, with the
// outer braces removed: {"owner":["a"]} becomes "owner":["a"]. With no owner and no known parent
// the text is empty.
std::string FakeGroupServer::DetailText(const Group& g) const {
  Json::Value detail(Json::objectValue);
  for (const Member& m : g.members) {
    if (m.role != 1) continue;
    detail["owner"].append(m.account);
    break;
  }
  if (!g.parentid.empty()) {
    auto parent = m_groups.find(g.parentid);
    if (parent != m_groups.end()) {
      detail["parentname"] = parent->second.groupname;
      detail["parentlogo"] = parent->second.logo;
    }
  }
  if (detail.empty()) return std::string();
  // The inside of the object: its braces off.
  const std::string text = Write(detail);
  return text.substr(1, text.size() - 2);
}

// screenshotKey picks the key name for the same flag: by-code replies use "screenshot", while join
// and getupdate use "banscreenshot".
Json::Value FakeGroupServer::JoinFields(const Group& g, bool screenshotKey) const {
  Json::Value r;
  r["groupid"] = g.groupid;
  r["time"] = g.time;
  r["membercount"] = static_cast<int>(g.members.size());
  r["type"] = g.type;
  r["banall"] = g.banall;
  r["banurl"] = g.banurl;
  r["banpic"] = g.banpic;
  r["banchat"] = g.banchat;
  r["banmsg"] = g.banmsg;
  r[screenshotKey ? "screenshot" : "banscreenshot"] = g.banscreenshot;
  r["groupname"] = g.groupname;
  r["grouplogo"] = g.logo;
  r["parentid"] = g.parentid;
  r["surl"] = g.surl;
  r["title"] = g.title;
  if (!g.parentid.empty()) {
    auto parent = m_groups.find(g.parentid);
    if (parent != m_groups.end()) {
      r["parentname"] = parent->second.groupname;
      r["parentlogo"] = parent->second.logo;
    }
  }
  return r;
}

// create, getupdate, getversion, the by-code commands and setname work without an existing group.
// Every other command needs the group, and then passes the role check when rules are on.
Json::Value FakeGroupServer::Answer(const std::string& cmd, const Json::Value& body,
                                    const std::string& caller) {
  const std::string groupid = Text(body, "groupid");
  Group* g = Find(groupid);
  Json::Value r;
  r["transid"] = Text(body, "transid");

  if (cmd == "create") {
    const std::string id = Text(body, "groupaccount");
    auto owner = m_pendingOwners.find(id);
    // A create is accepted only for an account handed out by ServeCreate.
    if (id.empty() || owner == m_pendingOwners.end()) return Error("GROUP_ERR_PARAM");
    Group created;
    created.groupid = id;
    created.groupname = Text(body, "groupname");
    created.parentid = Text(body, "parentid");
    created.type = Number(body, "type");
    created.logo = Text(body, "logo");
    // Assignment replaces any group already stored under this id.
    m_groups[id] = created;
    Group& n = m_groups[id];
    // The owner joins with role 1 and listed users join with role 3. An account listed twice only
    // updates its nick.
    Join(n, owner->second, Text(body, "nick"), 1);
    for (const Json::Value& u : body["users"]) Join(n, Text(u, "account"), Text(u, "name"), 3);
    r["groupid"] = id;
    r["groupname"] = n.groupname;
    r["parentid"] = n.parentid;
    // A parent "5" and id "7@d" give "/5/7@d"; without a parent the path is "/7@d".
    r["path"] = n.parentid.empty() ? "/" + id : "/" + n.parentid + "/" + id;
    r["time"] = n.time;
    r["info"] = n.info;
    r["logo"] = n.logo;
    return Ok(r);
  }
  if (cmd == "getupdate") {
    r["group"] = Json::Value(Json::arrayValue);
    // The groups of the user named, or (a login's synchronisation names none) the
    // caller's, with what a member knows of each.
    const std::string user = body.isMember("userid") ? Text(body, "userid") : caller;
    for (auto& entry : m_groups) {
      const Group& group = entry.second;
      const Member* m = FindMember(entry.second, user);
      if (!m) continue;
      Json::Value e = JoinFields(group, false);
      e["logo"] = group.logo;
      e["info"] = group.info;
      e["role"] = m->role;
      e["nick"] = m->nick;
      e["entrytime"] = group.time;
      e["groupversion"] = group.version;
      e["userversion"] = group.userversion;
      e["path"] =
          group.parentid.empty() ? "/" + entry.first : "/" + group.parentid + "/" + entry.first;
      e["detail"] = DetailText(group);
      r["group"].append(e);
    }
    return Ok(r);
  }
  if (cmd == "getversion") {
    // Every group is listed, including ones the caller is not in, which show role 0 and an empty
    // nick.
    r["group"] = Json::Value(Json::arrayValue);
    for (auto& entry : m_groups) {
      Json::Value e;
      const Member* m = FindMember(entry.second, caller);
      e["groupid"] = entry.first;
      e["membercount"] = static_cast<int>(entry.second.members.size());
      e["role"] = m ? m->role : 0;
      e["nick"] = m ? m->nick : "";
      r["group"].append(e);
    }
    return Ok(r);
  }
  if (cmd == "getbycode" || cmd == "joinurl") return ByCode(body, caller);
  // A new name of the caller: nothing kept here, where members have their own nicks.
  if (cmd == "setname") return Ok(r);
  if (!g) return Error("GROUP_ERR_RESOURCE");
  // With rules off, any caller, members and strangers alike, may run any command.
  if (m_roleRules) {
    Json::Value refusal = RoleRefusal(cmd, body, caller, *g);
    if (!refusal.isNull()) return refusal;
  }

  if (cmd == "set") {
    // Only the fields present change, but version rises even when none is given.
    if (body.isMember("groupname")) g->groupname = Text(body, "groupname");
    if (body.isMember("info")) g->info = Text(body, "info");
    if (body.isMember("logo")) g->logo = Text(body, "logo");
    if (body.isMember("type")) g->type = Number(body, "type");
    ++g->version;
    r["groupid"] = groupid;
    r["groupname"] = g->groupname;
    r["logo"] = g->logo;
    r["type"] = std::to_string(g->type);
    return Ok(r);
  }
  // The users of the request that may still be added: those not in the group.
  if (cmd == "checkuser") {
    std::vector<std::string> addable;
    for (const std::string& id : Ids(body, "user"))
      if (!FindMember(*g, id)) addable.push_back(id);
    r["user"] = IdArray(addable);
    return Ok(r);
  }
  if (cmd == "setcode") {
    const std::string code = Text(body, "code");
    for (const auto& entry : m_groups) {
      const Group& other = entry.second;
      // Another group's code blocks this one only while it is live, so an expired code can be
      // taken again.
      const bool live = other.codeExpire == 0 || other.codeExpire > NowSeconds();
      if (entry.first != groupid && !code.empty() && other.code == code && live)
        return Error("GROUP_ERR_CODEUSED");
    }
    g->code = code;
    // A clock at 1000 gives an end at 1000 plus kCodeLifetimeSeconds; an empty code clears both.
    g->codeExpire = code.empty() ? 0 : NowSeconds() + kCodeLifetimeSeconds;
    r["groupid"] = groupid;
    r["code"] = code;
    if (!code.empty()) r["countdown"] = static_cast<Json::Int64>(kCodeLifetimeSeconds);
    return Ok(r);
  }
  if (cmd == "join") {
    // A member's "join" only changes its nickname in the group.
    Join(*g, caller, Text(body, "nick"), 3);
    Json::Value fields = JoinFields(*g, false);
    fields["nick"] = Text(body, "nick");
    return Ok(fields);
  }
  if (cmd == "leave" || cmd == "destroy") {
    if (cmd == "destroy") {
      // The group is erased here, and g is not used after this.
      m_groups.erase(groupid);
    } else {
      const Member* me = FindMember(*g, caller);
      // With rules off the owner just leaves, and the group keeps no owner.
      if (m_roleRules && me && me->role == 1) {
        OwnerLeaves(*g, caller);
      } else {
        Leave(*g, caller);
      }
    }
    return Ok(r);
  }
  if (cmd == "adduser" || cmd == "approve") {
    for (const Json::Value& u : body["user"]) {
      const std::string id = Text(u, "id");
      if (FindMember(*g, id)) continue;  // already in: name and role stay
      Join(*g, id, Text(u, "name"), 3);
      // Being added lifts a refusal, so this account may later join by code.
      g->refused.erase(std::remove(g->refused.begin(), g->refused.end(), id), g->refused.end());
    }
    r["user"] = body["user"];
    return Ok(r);
  }
  if (cmd == "remove") {
    const std::vector<std::string> ids = Ids(body, "user");
    for (const std::string& id : ids) {
      if (!FindMember(*g, id)) continue;
      Leave(*g, id);
      const bool known = std::find(g->refused.begin(), g->refused.end(), id) != g->refused.end();
      // Under role rules, someone removed by another member is refused later joins by code;
      // leaving by one's own removal is not remembered.
      if (m_roleRules && id != caller && !known) g->refused.push_back(id);
    }
    r["membercount"] = static_cast<int>(g->members.size());
    r["user"] = IdArray(ids);
    return Ok(r);
  }
  if (cmd == "banuser") return Ban(*g, body);
  if (cmd == "grantuser") {
    // Roles 1 to 3 go to the keys in this order. Naming an owner first demotes the caller to 3,
    // then sets the named member to 1. With rules off, a caller who names itself ends as owner
    // again.
    const char* keys[] = {"owner", "admin", "member"};
    for (int role = 1; role <= 3; ++role) {
      const std::vector<std::string> ids = Ids(body, keys[role - 1]);
      if (role == 1 && !ids.empty())
        if (Member* me = FindMember(*g, caller)) me->role = 3;
      for (const std::string& id : ids)
        if (Member* m = FindMember(*g, id)) m->role = role;
      if (!ids.empty()) r[keys[role - 1]] = IdArray(ids);
    }
    ++g->userversion;
    return Ok(r);
  }
  if (cmd == "getinfo") {
    r["version"] = g->version;
    r["userversion"] = g->userversion;
    r["groupname"] = g->groupname;
    const Member* me = FindMember(*g, caller);
    r["role"] = me ? me->role : 0;
    if (me) {
      r["nick"] = me->nick;
      r["entrytime"] = g->time;
    }
    r["banall"] = g->banall;
    r["banpic"] = g->banpic;
    r["banurl"] = g->banurl;
    r["banchat"] = g->banchat;
    r["banmsg"] = g->banmsg;
    r["banscreenshot"] = g->banscreenshot;
    r["code"] = g->code;
    if (!g->code.empty()) {
      // A code without an end counts as renewed every day.
      const int64_t now = NowSeconds();
      // With codeExpire 0 the countdown equals kCodeLifetimeSeconds. A past end gives 0 through
      // the max, and the expire text is that end in local time.
      const int64_t end = g->codeExpire != 0 ? g->codeExpire : now + kCodeLifetimeSeconds;
      r["countdown"] = static_cast<Json::Int64>(std::max<int64_t>(0, end - now));
      const std::time_t at = static_cast<std::time_t>(end);
      std::tm tm{};
      localtime_r(&at, &tm);
      char text[32];
      std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &tm);
      r["expire"] = text;
    }
    r["banuser"] = me && me->banned ? 1 : 0;
    r["logo"] = g->logo;
    r["info"] = g->info;
    r["type"] = g->type;
    r["membercount"] = static_cast<int>(g->members.size());
    r["maxmember"] = 500;
    r["surl"] = g->surl;
    r["title"] = g->title;
    r["parentid"] = g->parentid;
    r["path"] = "/" + groupid;
    r["owner"] = Json::Value(Json::arrayValue);
    r["admin"] = Json::Value(Json::arrayValue);
    r["member"] = Json::Value(Json::arrayValue);
    // Owners and admins are all listed with "id" and "nick"; plain members use "account" and
    // "name" and stop at the page size.
    for (const Member& m : g->members) {
      Json::Value e;
      if (m.role == 3) {
        e["account"] = m.account;
        e["name"] = m.nick;
        if (r["member"].size() < static_cast<unsigned>(m_pageSize)) r["member"].append(e);
      } else {
        e["id"] = m.account;
        e["nick"] = m.nick;
        r[m.role == 1 ? "owner" : "admin"].append(e);
      }
    }
    return Ok(r);
  }
  // Members with an id at or above fromid are returned in list order. When the page is full, endid
  // is the first id left out, for the next request's fromid: ids 1, 2, 3 with page size 2 return 1
  // and 2 with endid 3. An endid of 0 means the list ended.
  if (cmd == "getuser") {
    const int fromid = Number(body, "fromid");
    r["version"] = g->userversion;
    r["member"] = Json::Value(Json::arrayValue);
    r["endid"] = 0;
    for (const Member& m : g->members) {
      if (m.id < fromid) continue;
      if (r["member"].size() >= static_cast<unsigned>(m_pageSize)) {
        r["endid"] = m.id;
        break;
      }
      Json::Value e;
      e["id"] = m.account;
      e["nick"] = m.nick;
      r["member"].append(e);
    }
    return Ok(r);
  }
  if (cmd == "search") {
    r["endid"] = 0;
    r["user"] = Json::Value(Json::objectValue);
    const std::string nick = Text(body, "nick");
    for (const Member& m : g->members)
      if (m.nick.find(nick) != std::string::npos) r["user"][m.account] = m.nick;
    return Ok(r);
  }
  if (cmd == "msgack") {
    if (Member* me = FindMember(*g, caller))
      me->msgid = body["msgids"][groupid].isIntegral() ? body["msgids"][groupid].asInt64() : 0;
    return Ok(r);
  }
  if (cmd == "msgstatus") {
    const int64_t msgid = body["msgid"].isIntegral() ? body["msgid"].asInt64() : 0;
    r["msgids"] = Json::Value(Json::objectValue);
    int read = 0;
    for (const Member& m : g->members) {
      // Members count as read when their acknowledged id is positive and at least msgid. Unread is
      // one less than the rest: 5 members with 2 read give 3 read-or-not minus 1, so 2.
      if (m.msgid <= 0 || m.msgid < msgid) continue;
      r["msgids"][m.account] = static_cast<Json::Int64>(m.msgid);
      ++read;
    }
    r["read"] = read;
    r["unread"] = static_cast<int>(g->members.size()) - read - 1;
    return Ok(r);
  }
  if (cmd == "getchild") {
    r["endid"] = 0;
    r["child"] = Json::Value(Json::arrayValue);
    // Direct children only. If a child has several role-1 members, the last one found is reported.
    for (auto& entry : m_groups) {
      if (entry.second.parentid != groupid) continue;
      Json::Value e;
      e["groupid"] = entry.first;
      e["groupname"] = entry.second.groupname;
      e["info"] = entry.second.info;
      e["grouplogo"] = entry.second.logo;
      e["membercount"] = static_cast<int>(entry.second.members.size());
      e["title"] = entry.second.title;
      for (const Member& m : entry.second.members)
        if (m.role == 1) {
          e["owner"] = m.account;
          e["nick"] = m.nick;
        }
      r["child"].append(e);
    }
    return Ok(r);
  }
  if (cmd == "getuserinfo") {
    const Member* m = FindMember(*g, Text(body, "userid"));
    // An unknown userid gives GROUP_ERR_USER rather than an empty record.
    if (!m) return Error("GROUP_ERR_USER");
    r["userid"] = m->account;
    r["role"] = m->role;
    r["nick"] = m->nick;
    r["time"] = g->time;
    r["version"] = g->userversion;
    return Ok(r);
  }
  if (cmd == "release") {
    // Children are detached; the parent group itself stays.
    for (auto& entry : m_groups)
      if (entry.second.parentid == groupid) entry.second.parentid.clear();
    return Ok(r);
  }
  if (cmd == "msgsub") return Ok(r);
  return Error("GROUP_ERR_CMD");
}

Json::Value FakeGroupServer::ByCode(const Json::Value& body, const std::string& caller) {
  const std::string code = Text(body, "code");
  Group* found = nullptr;
  for (auto& entry : m_groups) {
    if (code.empty() || entry.second.code != code) continue;
    // A live code wins over an expired one that happens to be the same.
    const bool live = entry.second.codeExpire == 0 || entry.second.codeExpire > NowSeconds();
    // The first match is kept unless a live one turns up, and a live one ends the search. An
    // expired group with the code followed by a live one gives the live one.
    if (!found || live) found = &entry.second;
    if (live) break;
  }
  if (!found) return CodeError(kCodeWrong, "GROUP_ERR_CODE");
  Group& g = *found;
  // Reached only when every group with this code has expired.
  if (g.codeExpire != 0 && g.codeExpire <= NowSeconds())
    return CodeError(kCodeExpired, "GROUP_ERR_EXPIRED");
  // A member asking again is answered as joined, and keeps its role.
  if (!FindMember(g, caller)) {
    // A type above 0 lets no stranger in by code, and neither does a refusal left by an earlier
    // removal.
    if (g.type > 0) return CodeError(kCodeInviteOnly, "GROUP_ERR_INVITEONLY");
    if (std::find(g.refused.begin(), g.refused.end(), caller) != g.refused.end())
      return CodeError(kCodeRefused, "GROUP_ERR_DENY");
    Join(g, caller, Text(body, "nick"), 3);
  }
  return Ok(JoinFields(g, true));
}

Json::Value FakeGroupServer::Ban(Group& g, const Json::Value& body) {
  // Each pointer to a member ties a body key to a flag. Only keys present change their flag, and
  // any non-zero number becomes 1.
  const std::pair<const char*, int Group::*> flags[] = {
      {"all", &Group::banall},   {"url", &Group::banurl}, {"pic", &Group::banpic},
      {"chat", &Group::banchat}, {"msg", &Group::banmsg}, {"screenshot", &Group::banscreenshot}};
  for (const auto& flag : flags) {
    if (body.isMember(flag.first)) g.*flag.second = Number(body, flag.first) != 0 ? 1 : 0;
  }
  // Bans are applied before allows, so an id in both lists ends up allowed. Non-members are
  // ignored.
  for (const std::string& id : Ids(body, "ban"))
    if (Member* m = FindMember(g, id)) m->banned = true;
  for (const std::string& id : Ids(body, "allow"))
    if (Member* m = FindMember(g, id)) m->banned = false;
  ++g.version;
  Json::Value r;
  r["transid"] = Text(body, "transid");
  r["groupid"] = g.groupid;
  r["banall"] = g.banall;
  r["banurl"] = g.banurl;
  r["banpic"] = g.banpic;
  r["banchat"] = g.banchat;
  r["banmsg"] = g.banmsg;
  r["banscreenshot"] = g.banscreenshot;
  return Ok(r);
}

// The first admin becomes owner, or else the first remaining member. With nobody left, the group
// is erased and g is no longer valid.
void FakeGroupServer::OwnerLeaves(Group& g, const std::string& caller) {
  Leave(g, caller);
  Member* heir = nullptr;
  for (Member& m : g.members) {
    if (m.role == 2) {
      heir = &m;
      break;
    }
  }
  if (!heir && !g.members.empty()) heir = &g.members.front();
  if (heir) {
    heir->role = 1;
  } else {
    m_groups.erase(g.groupid);
  }
}

// Returns a null value to let the command through, or the refusal to send. Role 0 means not a
// member, 1 owner, 2 admin and 3 member, matching the key order used by grantuser.
Json::Value FakeGroupServer::RoleRefusal(const std::string& cmd, const Json::Value& body,
                                         const std::string& caller, Group& g) {
  const Member* me = FindMember(g, caller);
  const int role = me ? me->role : 0;
  const bool member = role >= 1;
  const bool manager = role == 1 || role == 2;
  auto roleOf = [&g, this](const std::string& account) {
    const Member* m = FindMember(g, account);
    return m ? m->role : 0;
  };
  if (cmd == "set" || cmd == "banuser" || cmd == "setcode")
    return manager ? Json::Value() : Permission();
  // Joining is by code (with its checks) or by invitation: "join" renames a member and
  // lets no one in, least of all one the group refused.
  if (cmd == "join") {
    if (member) return Json::Value();
    const bool refused = std::find(g.refused.begin(), g.refused.end(), caller) != g.refused.end();
    return refused ? Error("GROUP_ERR_DENY") : Permission();
  }
  if (cmd == "adduser" || cmd == "approve")
    return manager || (member && g.type == 0) ? Json::Value() : Permission();
  if (cmd == "destroy" || cmd == "release") return role == 1 ? Json::Value() : Permission();
  // A non-member leaving is answered GROUP_ERR_USER, not a permission error.
  if (cmd == "leave") return member ? Json::Value() : Error("GROUP_ERR_USER");
  if (cmd == "remove") {
    if (!manager) return Permission();
    // Nobody removes the owner; only the owner removes managers.
    for (const std::string& id : Ids(body, "user")) {
      const int theirs = roleOf(id);
      if (theirs == 1 || (theirs == 2 && role != 1)) return Permission();
    }
    return Json::Value();
  }
  if (cmd == "grantuser") {
    if (role != 1) return Permission();
    const std::vector<std::string> owners = Ids(body, "owner");
    // At most one new owner may be named at a time.
    if (owners.size() > 1) return Error("GROUP_ERR_PARAM");
    for (const char* key : {"owner", "admin", "member"}) {
      for (const std::string& id : Ids(body, key)) {
        // Roles go to members other than the owner, whose own role changes only by
        // handing the group over.
        if (roleOf(id) == 0) return Error("GROUP_ERR_USER");
        if (id == caller) return Permission();
      }
    }
    return Json::Value();
  }
  // Commands not named above, such as getinfo, getuser and search, are open to any caller, member
  // or not.
  return Json::Value();
}
