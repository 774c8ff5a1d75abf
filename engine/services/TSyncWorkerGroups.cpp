// The group list synchronisation of the background worker: one getupdate exchange
// with the local versions, then one batch that brings nq_group and the own rows of
// nq_groupuser in line with the reply.
#include <map>
#include <string>
#include <vector>

#include "base/TAPIPacket.h"
#include "db/SqlText.h"
#include "db/TDBManager.h"
#include "db/TRecordSet.h"
#include "net/THttpRequestService.h"
#include "net/TServerKeys.h"
#include "services/TGroupProtocol.h"
#include "services/TServiceContext.h"
#include "services/TServiceDatabase.h"
#include "services/TSyncWorker.h"
#include "util/TJsonHelper.h"
#include "util/TJsonText.h"
#include "util/TTransId.h"

namespace {

// One entry of the reply's group list. The has flags record whether a key came at all, so an
// update can tell a value that was cleared from one the reply left out.
struct ReplyGroup {
  std::string groupid;
  int role = 0;
  int type = 0;
  int banall = 0;
  int banurl = 0;
  int banchat = 0;
  int banmsg = 0;
  int banpic = 0;
  int banscreenshot = 0;
  int banuser = 0;
  int groupversion = 0;
  int userversion = 0;
  std::string nick;
  int membercount = 0;
  std::string entrytime;
  std::string parentid;
  bool hasParentid = false;
  std::string path;
  std::string groupname;
  std::string logo;
  bool hasLogo = false;  // given, even when empty: the picture was taken away
  std::string info;
  bool hasInfo = false;
  std::string detail;
  std::string surl;
  int title = 0;
};

std::string Num(long long v) { return std::to_string(v); }

// Reads one reply object field by field through TJsonHelper. Parentid presence is checked with
// HasMember, logo and info with HasValue, and GroupUpdate writes each of these only when its flag
// is set.
ReplyGroup ReadGroup(const Json::Value& g) {
  ReplyGroup r;
  auto i = [&g](const char* key) { return TJsonHelper::GetInt(g, key); };
  auto s = [&g](const char* key) { return TJsonHelper::GetString(g, key); };
  r.groupid = s("groupid");
  r.role = i("role");
  r.type = i("type");
  r.banall = i("banall");
  r.banurl = i("banurl");
  r.banchat = i("banchat");
  r.banmsg = i("banmsg");
  r.banpic = i("banpic");
  r.banscreenshot = i("banscreenshot");
  r.banuser = i("banuser");
  r.groupversion = i("groupversion");
  r.userversion = i("userversion");
  r.nick = s("nick");
  r.membercount = i("membercount");
  r.entrytime = s("entrytime");
  r.parentid = s("parentid");
  r.hasParentid = TJsonHelper::HasMember(g, "parentid");
  r.path = s("path");
  r.groupname = s("groupname");
  r.logo = s("logo");
  r.hasLogo = TJsonHelper::HasValue(g, "logo");
  r.info = s("info");
  r.hasInfo = TJsonHelper::HasValue(g, "info");
  r.detail = s("detail");
  r.surl = s("surl");
  r.title = i("title");
  return r;
}

struct DetailFields {
  std::string owner;
  std::string parentname;
  std::string parentlogo;
};

// The group's detail text is the inside of an object: its owner and parent names.
DetailFields ReadDetail(const ReplyGroup& g) {
  DetailFields d;
  if (g.detail.empty()) return d;
  // The braces turn the text into a whole object: a detail of "owner":["a1"],"parentname":"P"
  // parses as {"owner":["a1"],"parentname":"P"}, which gives owner a1. Text that does not parse to
  // an object leaves every field empty.
  Json::Value detail = TJsonHelper::Parse("{" + g.detail + "}");
  if (!detail.isObject()) return d;
  // Parent names are read only for a group with a parent; otherwise they stay empty.
  if (!g.parentid.empty()) {
    d.parentname = TJsonHelper::GetString(detail, "parentname");
    d.parentlogo = TJsonHelper::GetString(detail, "parentlogo");
  }
  Json::Value owner = TJsonHelper::GetValue(detail, "owner");
  // Only the first element of the owner array is kept. An empty or non-array owner leaves it
  // empty, so an update keeps the stored craccount.
  if (owner.isArray() && !owner.empty()) d.owner = TJsonHelper::ValueToString(owner[0]);
  return d;
}

std::string GroupUpdate(const ReplyGroup& g, const DetailFields& d, bool left) {
  // Bans, type and groupstate are always written; groupstate is 1 for a group the account has left
  // (role 0), else 0.
  std::string list = " banall=" + Num(g.banall) + ",type=" + Num(g.type) +
                     ",banurl=" + Num(g.banurl) + ",banchat=" + Num(g.banchat) +
                     ",banmsg=" + Num(g.banmsg) + ",banpic=" + Num(g.banpic) +
                     ",banscreenshot=" + Num(g.banscreenshot) + ",banuser=" + Num(g.banuser) +
                     ",groupstate=" + Num(left ? 1 : 0);
  auto text = [&list](const char* name, const std::string& value) {
    list += std::string(",") + name + "=" + SqlQuoted(value);
  };
  // A zero version or member count is taken as not given, so the stored value stays.
  if (g.groupversion > 0) list += ",version=" + Num(g.groupversion);
  if (g.membercount > 0) list += ",usercount=" + Num(g.membercount);
  if (!g.entrytime.empty()) text("entrytime", g.entrytime);
  if (g.hasParentid) text("parentid", g.parentid);
  if (!g.path.empty()) text("path", g.path);
  if (!g.groupname.empty()) text("groupname", g.groupname);
  // An emptied picture or introduction comes as an empty text; a reply that leaves
  // the key out says nothing of it.
  if (g.hasLogo) text("grouplogo", g.logo);
  if (g.hasInfo) text("groupinfo", g.info);
  // Unlike the other fields, surl and title are written even when empty or zero.
  text("surl", g.surl);
  list += ",title=" + Num(g.title);
  if (!g.detail.empty()) text("detail", g.detail);
  if (!d.owner.empty()) text("craccount", d.owner);
  return "update nq_group set" + list + " where groupid=" + SqlQuoted(g.groupid);
}

// A new row takes every column from the reply, with absent values as empty texts or 0. Userversion
// starts at 0, and a missing owner leaves craccount empty.
std::string GroupInsert(const ReplyGroup& g, const DetailFields& d, bool left) {
  return "insert into nq_group(groupid,type,parentid,path,craccount,groupname,grouplogo,"
         "groupinfo,usercount,entrytime,version,userversion,groupstate,banall,banurl,banpic,"
         "banchat,banmsg,banscreenshot,banuser,detail,surl,title) values(" +
         SqlQuoted(g.groupid) + "," + Num(g.type) + "," + SqlQuoted(g.parentid) + "," +
         SqlQuoted(g.path) + "," + SqlQuoted(d.owner) + "," + SqlQuoted(g.groupname) + "," +
         SqlQuoted(g.logo) + "," + SqlQuoted(g.info) + "," + Num(g.membercount) + "," +
         SqlQuoted(g.entrytime) + "," + Num(g.groupversion) + ",0," + Num(left ? 1 : 0) + "," +
         Num(g.banall) + "," + Num(g.banurl) + "," + Num(g.banpic) + "," + Num(g.banchat) + "," +
         Num(g.banmsg) + "," + Num(g.banscreenshot) + "," + Num(g.banuser) + "," +
         SqlQuoted(g.detail) + "," + SqlQuoted(g.surl) + "," + Num(g.title) + ")";
}

}  // namespace

int TSyncWorker::SyncGroups() {
  TDBManager* db = ServiceDatabase();
  if (!db) return 0;
  TRecordSet local;
  // Only groups still joined (groupstate 0) are sent with their versions; left groups are neither
  // reported nor marked again below.
  if (!db->Exec("select groupid,version from nq_group where groupstate=0", &local)) return 0;

  std::string items;
  // Each stored group becomes one object with its id and version, joined by commas; with no stored
  // groups the list is empty.
  for (int i = 0; i < local.GetRecordCount(); ++i) {
    items += (items.empty() ? "{" : ",{") + JsonTextKey("id") + JsonQuote(local.GetString(i, 0)) +
             "," + JsonTextKey("ver") + Num(local.GetInt64(i, 1)) + "}";
  }
  const std::string body = JsonTextCloseObject(
      AddClientFields() + JsonTextStringField("transid", MakeTransId("")) +
      JsonTextStringField("cmd", "getupdate") + JsonTextKey("group") + "[" + items + "]");
  TAPIPacket packet;
  packet.code = _EVENT_COME_GROUPNOTIFY;
  packet.state = kTaskState;
  // A failed exchange or an empty reply text stores nothing and returns 0, so the local rows stay
  // as they were.
  if (m_service.Post(&packet, m_service.GetServerUrl(kGroupProcessPath, kGroupServer), body) != 0 ||
      packet.s4.empty()) {
    return 0;
  }
  // Only an accepted reply may say which groups the account has left: an error reply
  // carries no group list either.
  Json::Value root = TJsonHelper::ParseAccepted(packet.s4);
  if (root.isNull() || !TJsonHelper::HasMember(root, "result")) return 0;
  Json::Value list = TJsonHelper::GetValue(TJsonHelper::GetValue(root, "result"), "group");

  // Entries that are not objects or have no groupid are dropped; a groupid listed twice keeps its
  // last entry.
  std::map<std::string, ReplyGroup> reply;
  if (list.isArray()) {
    for (const Json::Value& g : list) {
      if (!g.isObject()) continue;
      ReplyGroup r = ReadGroup(g);
      if (!r.groupid.empty()) reply[r.groupid] = r;
    }
  }

  std::vector<std::string> statements;
  // A stored joined group that the reply does not list, or lists with role 0, is marked left
  // (groupstate 1). One with a negative role is left untouched.
  for (int i = 0; i < local.GetRecordCount(); ++i) {
    const std::string groupid = local.GetString(i, 0);
    auto found = reply.find(groupid);
    if (found == reply.end() || found->second.role == 0)
      statements.push_back("update nq_group set groupstate=1 where groupid=" + SqlQuoted(groupid));
  }

  TServiceContext* core = TServiceContext::Instance();
  const std::string own = core ? core->GetAccount() : std::string();
  for (const auto& entry : reply) {
    const ReplyGroup& g = entry.second;
    // A negative role skips the group entirely: no group, member or parent statement is made for
    // it.
    if (g.role < 0) continue;
    const bool left = g.role == 0;
    const std::string key = SqlQuoted(g.groupid);
    const DetailFields detail = ReadDetail(g);
    TRecordSet exists;
    // Insert or update is chosen against the database as it is before the batch; a failed lookup
    // writes nothing for this group.
    if (db->Exec("select 1 from nq_group where groupid=" + key, &exists)) {
      statements.push_back(exists.GetRecordCount() > 0 ? GroupUpdate(g, detail, left)
                                                       : GroupInsert(g, detail, left));
    }

    TRecordSet member;
    const std::string memberKey = " where groupid=" + key + " and account=" + SqlQuoted(own);
    if (db->Exec("select 1 from nq_groupuser" + memberKey, &member)) {
      if (member.GetRecordCount() == 0) {
        // Only while still missing when the batch runs: a push may store the row first.
        statements.push_back(
            "insert into nq_groupuser(groupid,account,nick,role,entrytime) "
            "select " +
            key + "," + SqlQuoted(own) + "," + SqlQuoted(g.nick) + "," + Num(g.role) + "," +
            SqlQuoted(g.entrytime) + " where not exists (select 1 from nq_groupuser" + memberKey +
            ")");
      } else if (g.role > 0) {
        std::string list = " role=" + Num(g.role);
        if (!g.nick.empty()) list += ",nick=" + SqlQuoted(g.nick);
        statements.push_back("update nq_groupuser set" + list + memberKey);
      }
    }

    // A parent the reply lists has a row of its own, which its name-only row would
    // hide: the reply's row is the one that counts.
    const auto listed = reply.find(g.parentid);
    const bool parentListed = listed != reply.end() && listed->second.role >= 0;
    // Example: child c has parentid p, and p is not in the reply. A missing p gets a name-only row
    // marked left (groupstate 1); an existing p has its name and logo replaced.
    if (!g.parentid.empty() && !parentListed) {
      const std::string parent = SqlQuoted(g.parentid);
      TRecordSet parentRow;
      if (db->Exec("select 1 from nq_group where groupid=" + parent, &parentRow)) {
        // A parent the account is not in is known by its name and logo only. Two
        // children of one parent both find it missing: the first insert counts.
        if (parentRow.GetRecordCount() == 0) {
          statements.push_back(
              "insert or ignore into nq_group(groupid,groupname,grouplogo,groupstate) "
              "values(" +
              parent + "," + SqlQuoted(detail.parentname) + "," + SqlQuoted(detail.parentlogo) +
              ",1)");
        } else if (!detail.parentname.empty() || !detail.parentlogo.empty()) {
          // A detail without the parent's names must not blank the stored ones.
          statements.push_back("update nq_group set groupname=" + SqlQuoted(detail.parentname) +
                               ",grouplogo=" + SqlQuoted(detail.parentlogo) +
                               " where groupid=" + parent);
        }
      }
    }
  }
  // All statements run as one batch at the end, in the order they were made: the leave marks
  // first, then each group's rows in groupid order.
  db->ExecBatch(statements);
  // The event (notify "status", empty group array) and the result 1 follow any accepted reply,
  // even one that listed no groups.
  m_service.RaiseEvent(
      _EVENT_COME_GROUPNOTIFY, 0, 0,
      JsonTextCloseObject(JsonTextStringField("notify", "status") + JsonTextKey("group") + "[]"));
  return 1;
}
