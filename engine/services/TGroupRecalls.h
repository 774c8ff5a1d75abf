// Recalls of group messages. A group message may be taken back by its writer, or by
// an owner or manager of the group it is shown in (or of the child group it was
// written in). This device often does not know the roles yet (the member list loads
// late; a new data folder holds only the own row), so a recall by someone else waits
// in the account database while the group server is asked for the group's owner and
// managers, on a request worker, and is judged once they are known. The verdict is
// made once and stored: an accepted recall leaves the recalled row's mark and its
// notice row, a refused one is remembered, and neither is judged again.
#ifndef TESMO_SERVICES_TGROUPRECALLS_H
#define TESMO_SERVICES_TGROUPRECALLS_H

#include <map>
#include <set>
#include <string>

class TAPIPacket;
class TDBManager;
class THttpRequestService;
class TIMSession;

// One recall as it arrived (a push or a row of a downloaded page).
struct TGroupRecall {
  long long msgid = 0;   // the recall's own server id
  std::string fromuser;  // who recalls
  std::string fromgroup;
  int device = 0;
  int fromver = 0;
  std::string touser;      // the group
  long long recalled = 0;  // the server id of the message it takes back
  std::string remark;
  std::string sendtime;
  int seeflag = 0;  // the notice's mark as the path that brought it stores rows
};

// The group server's owners and managers of one group.
struct TGroupRoles {
  std::set<std::string> owners;
  std::set<std::string> managers;
  std::string owner;  // the first owner named, for the group row
  bool Names(const std::string& account) const {
    return owners.count(account) > 0 || managers.count(account) > 0;
  }
};

class TGroupRecalls {
 public:
  enum Verdict { kAllowed, kRefused, kUnknown };
  enum Outcome {
    kApplied,  // the recalled row is marked; the caller stores the notice
    kDropped,  // nothing to store: refused, judged before, waiting already, or no such message
    kWaiting,  // kept until the group's roles are known
  };

  // Judges a recall as it arrives. For kApplied, *revoked is the local id of the
  // recalled row and *seeflag the notice's mark (1 also when the recalled message was
  // seen: the recall of a message read already is no news).
  static Outcome Receive(const TGroupRecall& recall, int* revoked, int* seeflag);

  // What the store says of recaller's recall of writer's message in group (written in
  // fromgroup): the writer, and a member row with role 1 or 2 in either group, allow;
  // a member row with another role refuses; without a row, the group row's owner
  // allows; else unknown. The caller holds the database lock.
  static Verdict JudgeStored(TDBManager& db, const std::string& writer,
                             const std::string& fromgroup, const std::string& group,
                             const std::string& recaller);

  // The group server named the group's owners and managers (a fetch of ours or a
  // "getinfo" of the program's): stores them and judges the recalls waiting for them;
  // each one accepted is announced with event 100008.
  static void OnRolesAnswered(THttpRequestService& service, const std::string& group,
                              const TGroupRoles& roles);
  // The stored roles may have changed (a role notice, the group list): the waiting
  // recalls are judged again on a request worker.
  static void Wake();
  // The IM session's tick while logged in: queues a run once a retry is due.
  static void OnTick(TIMSession& session);
  // The run (internal request kInternalGroupRecalls): judges the waiting recalls with
  // the store, then asks the group server for the groups still unknown.
  static void Run(THttpRequestService& service, TAPIPacket* packet);

 private:
  static void RunOnce(THttpRequestService& service, TAPIPacket* packet);
  static bool StoreRoles(const std::string& group, const TGroupRoles& roles);
  static void Queue();
};

#endif
