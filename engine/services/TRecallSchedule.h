// When the group recalls that wait for roles are judged again. The recalls themselves
// wait in the account database (TGroupRecalls); this is the process's memory of one
// login's groups: which of them have recalls waiting, and when the group server may
// be asked again after it gave no usable answer. One run at a time works through
// them on a request worker; a new arrival, a change of the stored roles and a retry
// that comes due each ask for a run. A new login (another database, a logout or a
// kick-out and a login again) starts from an empty memory and reads the database.
#ifndef TESMO_SERVICES_TRECALLSCHEDULE_H
#define TESMO_SERVICES_TRECALLSCHEDULE_H

#include <set>
#include <string>

class TRecallSchedule {
 public:
  // The wait after a group's first failed fetch; each further failure doubles it, up
  // to the last.
  static constexpr int kFirstRetryMs = 2000;
  static constexpr int kLastRetryMs = 300000;

  // The wait before the next fetch after failures in a row (at least 1).
  static int RetryDelayMs(int failures);

  // A recall of group waits from now on (the calling thread's login). The group is
  // fetched at the next run unless its server failed lately. True when the caller is
  // to queue a run.
  static bool Want(const std::string& group);
  // The roles the store holds may have changed. True when the caller is to queue a
  // run: something waits, or the login's waiting recalls were not read yet.
  static bool Wake();
  // A login (or a login again) succeeded: the current login is logged in until it
  // ends (a logout, a kick-out, another database).
  static void LoggedIn();
  // The session's tick. True when a run is to be queued: the current login is logged
  // in, and its waiting recalls were not read yet or a group's retry is due.
  static bool Tick();
  // A queued run could not be queued after all.
  static void Abandon();

  // The run, on the thread of its login: false when it is not the current run.
  static bool Begin();
  // The groups whose recalls still wait, read from the database by the run.
  static void Waiting(const std::set<std::string>& groups);
  // True when the group's server may be asked now.
  static bool Due(const std::string& group);
  static void Failed(const std::string& group);
  static void Answered(const std::string& group);
  // The run is over; true when it is to go once more (asked for meanwhile).
  static bool End();

  // Forgets everything (the engine that ran the runs is gone).
  static void Clear();
};

#endif
