/*
 * Reads the fields that a group's "set" notice carries and, after a history download, updates the
 * stored group row to the newest stored "set" notice for each field. ApplyNewest selects the
 * group's stored notify messages, from the oldest brought id upward, newest first. It passes each
 * "set" notice through Fields, merges the values of the brought notices into one record, and hands
 * that record to TGroupStore::UpsertGroup.
 */
#include "services/TGroupSetNotices.h"

#include "base/TAutoLock.h"
#include "db/SqlText.h"
#include "db/TDBManager.h"
#include "db/TDatabaseLock.h"
#include "db/TRecordSet.h"
#include "services/TGroupStore.h"
#include "services/TMessageType.h"
#include "services/TServiceDatabase.h"
#include "util/TArgList.h"

namespace {

constexpr char kSetKind[] = "set";

}  // namespace

bool TGroupSetNotices::IsSetNotice(const std::string& content) {
  TArgList args;
  args.Parse(content);
  return args.Find("notify") == kSetKind;
}

TGroupRecord TGroupSetNotices::Fields(const std::string& groupid, const TArgList& args) {
  TGroupRecord g;
  g.groupid = groupid;
  g.groupname = args.Find("groupname");
  if (args.FindKey("logo")) {
    g.grouplogo = args.Find("logo");
    g.hasGrouplogo = 1;
  }
  if (args.FindKey("info")) {
    g.groupinfo = args.Find("info");
    g.hasGroupinfo = 1;
  }
  g.type = args.GetIntOrNone("type");
  return g;
}

void TGroupSetNotices::ApplyNewest(const std::string& groupid, const std::set<long long>& brought) {
  if (groupid.empty() || brought.empty()) return;
  TRecordSet rows;
  {
    TAutoLock lock(DatabaseMutex());
    TDBManager* db = ServiceDatabase();
    if (!db ||
        !db->Exec("select msgid,content from nq_message where totype=1 and msgtype=" +
                      std::to_string(kGroupNotifyType) + " and touser=" + SqlQuoted(groupid) +
                      " and msgid>=" + std::to_string(*brought.begin()) + " order by msgid desc",
                  &rows))
      return;
  }
  TGroupRecord newest;
  newest.groupid = groupid;
  // Each flag becomes true at the newest notice carrying that field, whether or not that notice
  // was brought. Only a brought notice copies the value, so a newer notice already applied live
  // blocks every older brought one.
  bool name = false, logo = false, info = false, type = false;  // decided by a newer notice
  // The scan stops early once all four fields have been decided.
  for (int i = 0; i < rows.GetRecordCount() && !(name && logo && info && type); ++i) {
    TArgList args;
    args.Parse(rows.GetString(i, 1));
    if (args.Find("notify") != kSetKind) continue;
    // Example: brought {5,7} with stored notices 9, 7 and 5 all carrying a name: notice 9 decides
    // the name, so nothing is written for it.
    const bool takes = brought.count(rows.GetInt64(i, 0)) > 0;
    const TGroupRecord fields = Fields(groupid, args);
    if (!name && args.FindKey("groupname")) {
      name = true;
      if (takes) newest.groupname = fields.groupname;
    }
    if (!logo && fields.hasGrouplogo) {
      logo = true;
      if (takes) {
        newest.grouplogo = fields.grouplogo;
        newest.hasGrouplogo = 1;
      }
    }
    if (!info && fields.hasGroupinfo) {
      info = true;
      if (takes) {
        newest.groupinfo = fields.groupinfo;
        newest.hasGroupinfo = 1;
      }
    }
    if (!type && fields.type >= 0) {
      type = true;
      if (takes) newest.type = fields.type;
    }
  }
  // A brought notice with an empty name decides the name yet writes nothing, because an empty
  // groupname counts as not given both here and in GroupAssignments.
  if (!newest.groupname.empty() || newest.hasGrouplogo || newest.hasGroupinfo || newest.type >= 0)
    TGroupStore::UpsertGroup(newest);
}
