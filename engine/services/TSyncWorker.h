// After every successful login the engine brings the local database up to date in
// the background: friends, groups, the newest group message ids and the history
// since the last run. One thread works through a list of small tasks, one at a time,
// and reports through events raised on the request service.
#ifndef TESMO_SERVICES_TSYNCWORKER_H
#define TESMO_SERVICES_TSYNCWORKER_H

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "base/TBaseThread.h"
#include "db/TAccountScope.h"
#include "net/TBackgroundWorker.h"

class TAPIPacket;
class THttpRequestService;

// Task kinds (the code of a task packet).
enum TSyncTask {
  kSyncTaskFriends = 0,
  kSyncTaskHistory = 1,  // s1 the group, "" for one-to-one; s2 the time to start from
  kSyncTaskHistoryEnd = 2,
  kSyncTaskGroups = 3,
  kSyncTaskGroupMsgIds = 4,  // then queues the history pass
};

// One history pass of a login, carried by each of its tasks: made by the group
// message id task from the stored marks, completed by its history tasks, and written
// back to the marks by its end task while its login is current.
struct TSyncPass {
  // The account's first download has not ended ("FIRSTDOWNIM" absent): what was
  // written before loginTime is stored read, whichever way a conversation is fetched.
  bool first = false;
  // "FIRSTDOWNGROUPMSGID" absent: the groups start from startIds once the pass ends.
  bool firstGroupIds = false;
  std::string loginTime;
  // Group id -> the server's newest message id, the start of a first pass's groups.
  std::map<std::string, long long> startIds;
  // A later pass's groups (by key) that have newer messages on the server.
  std::set<std::string> newerGroups;
  // Left short by a first pass: such a group gets no start id, and one-to-one
  // history left short keeps the first download open, so its newest page comes again.
  std::set<std::string> incompleteGroups;
  bool personIncomplete = false;
};

class TSyncWorker : public TBackgroundWorker {
 public:
  // The task state set when the worker takes a task: its requests use client slot 4.
  static constexpr int kTaskState = 4;
  static constexpr int kIdleWaitMs = 3000;
  static constexpr int kMaxHistoryGroups = 100;

  explicit TSyncWorker(THttpRequestService& service);
  ~TSyncWorker() override;
  TSyncWorker(const TSyncWorker&) = delete;
  TSyncWorker& operator=(const TSyncWorker&) = delete;

  int Start() override;
  // Ends and joins the thread and frees the tasks never taken.
  void Stop() override;
  // Friends, groups, group message ids (and with them the history pass).
  void PostLoginTasks(int relogin) override;
  // Takes ownership of the task. It belongs to the login of the calling thread
  // (TAccountScope): once that login is over the task is dropped untaken; one that
  // runs already stores nothing more once another database is open.
  void PostTask(TAPIPacket* task);
  size_t QueuedCount();

  // The friend list: skipped when the stored version is the login reply's, unless a
  // packet (the internal request 100) asks for it. Event 100010 either way.
  static void SyncFriends(THttpRequestService& service, TAPIPacket* packet);
  // The groups and the own membership from the group server; 1 when the reply was
  // stored (event 100009 raised), else 0.
  int SyncGroups();
  // Notes in pass the groups with newer messages on the server than here; event
  // 100017. On an account's first pass it only notes the server's newest ids: the
  // pass's end stores them.
  void SyncGroupMsgIds(TSyncPass* pass);
  // Queues the history tasks of pass and its end, each carrying it.
  void QueueHistoryTasks(int argument, const std::shared_ptr<TSyncPass>& pass);

  // The later of two "YYYY-MM-DD hh:mm:ss" local times; an empty one gives the other.
  static std::string LaterTime(const std::string& first, const std::string& second);
  // The text before a group id's first "@"; "" when there is none.
  static std::string GroupKey(const std::string& groupid);

  // Whether the run's first group update came; kept across logins of one run.
  static int FirstGroupUpdateDone();
  // Forgets it: another account's database was opened.
  static void ResetAccountState();

 private:
  static unsigned Entry(void* arg);
  void Run();
  struct Task {
    TAPIPacket* packet;
    TAccountScope::Stamp stamp;
    std::shared_ptr<TSyncPass> pass;  // of a history pass's tasks
  };

  // The pass about to be queued, from the stored marks; stores its login time when
  // the account's first download starts.
  static std::shared_ptr<TSyncPass> BeginPass();
  void QueueTask(TAPIPacket* task, std::shared_ptr<TSyncPass> pass);
  bool TakeTask(Task* next);
  void RunTask(TAPIPacket* task, TSyncPass* pass);
  void RunHistoryTask(TAPIPacket* task, TSyncPass* pass);
  void FinishHistoryPass(const TSyncPass* pass);

  THttpRequestService& m_service;
  std::atomic<int> m_running{0};
  std::mutex m_taskMutex;  // guards m_tasks; never held while a task runs
  std::condition_variable m_taskArrived;
  std::deque<Task> m_tasks;
  std::unique_ptr<TBaseThread> m_thread;
};

#endif
