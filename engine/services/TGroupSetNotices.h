// A group's "set" notices: the fields each carries, and the group row brought up to
// the newest of them when a later start's history brings them after the fact.
#ifndef TESMO_SERVICES_TGROUPSETNOTICES_H
#define TESMO_SERVICES_TGROUPSETNOTICES_H

#include <set>
#include <string>

#include "services/TGroupRecord.h"

class TArgList;

class TGroupSetNotices {
 public:
  // True for the content of a "set" notice.
  static bool IsSetNotice(const std::string& content);
  // The fields of group groupid that the notice args carry: a name, a picture, an
  // introduction, a join type. A picture or an introduction carried empty was
  // emptied; one left out is not given.
  static TGroupRecord Fields(const std::string& groupid, const TArgList& args);
  // After a download stored the "set" notices brought (server ids) of groupid: each
  // field takes the value of the newest stored notice that carries it, when that one
  // is among those brought. A newer one stored already (told live meanwhile) was
  // applied when it came, and an older one must not undo it.
  static void ApplyNewest(const std::string& groupid, const std::set<long long>& brought);
};

#endif
