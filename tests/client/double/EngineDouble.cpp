// The engine test double: every TAPIInterface method, defined against the
// engine's own header, with scripted answers and worker threads of its own.
#include "EngineDouble.h"

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "TAPIInterface.h"
#include "db/SqlText.h"
#include "db/TDBManager.h"
#include "db/TRecordSet.h"

namespace {

// One report waiting on a worker's queue until the worker hands it to the program's callback.
struct Task {
  EngineDouble::Report report;
};

// Reports on one worker reach the callback in the order they were queued; the queue lives in the
// shared state and is read only under its mutex.
struct Worker {
  std::deque<Task> queue;
  std::thread thread;
};

// A query result copied as text, kept by handle until DBRelease or Release; fields comes from the
// query, so a result with no rows can still report its field count.
struct RecordSet {
  std::vector<std::vector<std::string>> rows;
  int fields = 0;
};

// All state shared by the control functions, the facade and the worker threads, guarded by mutex.
// wake tells workers a queue grew or shutdown began; changed tells waiters a call was recorded, a
// report delivered or pending dropped.
struct State {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable changed;
  // Full call lines with their arguments, while names keeps only the method names; both grow
  // together in call order.
  std::vector<std::string> calls;
  std::vector<std::string> names;
  // Scripted answers keyed by method name or by compound keys such as
  // "GetUserInfo:<account>:<field>", "ExistUser:<account>" and "server:<key>".
  std::map<std::string, std::string> texts;
  std::map<std::string, int> ints;
  // Per reply code, the a, b and text copied into every answer of that code; the answer's id
  // always comes from the request.
  std::map<int, EngineDouble::Report> replies;
  // Reply codes whose answers wait for the test, and those answers in request order.
  std::set<int> holding;
  std::vector<EngineDouble::Report> held;
  std::vector<EngineDouble::Report> delivered;
  Worker workers[EngineDouble::kWorkerCount];
  // Round-robin counter for Answer and ReleaseHeld; Queue wraps it with the worker count.
  int nextWorker = 0;
  int pending = 0;  // queued or being delivered
  bool initialized = false;
  bool running = false;
  bool stopping = false;
  // Dialog ids start here and only count up; NewDialogID hands out 0 instead while not
  // initialized.
  int nextDialog = 10001;
  // Used for message ids only while no database is open.
  int nextMessage = 1;
  int nextTrans = 0;
  // The engine's own store, so the program reads and writes the tables and
  // indexes the engine creates.
  std::unique_ptr<TDBManager> db;
  // Handles start at 1 so that 0 can mean a failed or impossible query; they are never reused, not
  // even after Reset.
  long nextSet = 1;
  std::map<long, RecordSet> sets;
};

// Every helper, control function and facade method reaches the shared state through this single
// instance.
State& S() {
  static State* state = new State;  // outlives every thread, also at exit
  return *state;
}

// Held around every callback, like the engine's report lock.
std::recursive_mutex& ReportLock() {
  // Recursive because Deliver takes it on a worker and then calls NotifyCallback, which takes it
  // again on the same thread; a callback that delivers a packet nests once more.
  static std::recursive_mutex* lock = new std::recursive_mutex;
  return *lock;
}

// Turns each logged argument into text; a null C string is logged as "(null)" rather than
// dereferenced.
std::string Arg(const char* text) { return text ? text : "(null)"; }
std::string Arg(const std::string& text) { return text; }
std::string Arg(int value) { return std::to_string(value); }
std::string Arg(long value) { return std::to_string(value); }

// Builds one call line, e.g. Record("SetServerInfo", "h", 80) gives "SetServerInfo(h,80)" and
// Record("Run") gives "Run()".
template <typename... Args>
void Record(const char* name, const Args&... args) {
  std::ostringstream line;
  line << name << '(';
  bool first = true;
  ((line << (first ? "" : ",") << Arg(args), first = false), ...);
  line << ')';
  State& s = S();
  // The line is built before the mutex is taken, so the lock covers only the appends.
  std::lock_guard<std::mutex> guard(s.mutex);
  s.calls.push_back(line.str());
  s.names.push_back(name);
  s.changed.notify_all();
}

// A text result that stays valid until the same method is called again on the
// same thread, as the engine's per-method buffers do.
char* Buffer(const std::string& method, const std::string& text) {
  // One slot per method name, so a call to another method leaves an earlier result untouched.
  thread_local std::map<std::string, std::string> buffers;
  std::string& slot = buffers[method];
  slot = text;
  return &slot[0];
}

// Unscripted methods get an empty string.
std::string TextOf(const std::string& method) {
  State& s = S();
  std::lock_guard<std::mutex> guard(s.mutex);
  const auto it = s.texts.find(method);
  return it == s.texts.end() ? std::string() : it->second;
}

// The fallback is each method's own default when the test scripted nothing for that key.
int IntOf(const std::string& method, int fallback) {
  State& s = S();
  std::lock_guard<std::mutex> guard(s.mutex);
  const auto it = s.ints.find(method);
  return it == s.ints.end() ? fallback : it->second;
}

// A shared writable buffer holding only the terminator, used where a method must return some text.
char* Empty() {
  static char empty[1] = {0};
  return empty;
}

// The report lock is held across the callback, so callbacks from different workers never run at
// the same time.
void Deliver(const EngineDouble::Report& report) {
  std::lock_guard<std::recursive_mutex> lock(ReportLock());
  TAPIInterface* facade = TAPIInterface::Instance();
  // Without a registered facade the callback is skipped, yet the report is still counted below as
  // delivered.
  if (facade)
    facade->NotifyCallback(report.code, report.a, report.id, report.b, report.text.c_str());
  // Counted once the callback has returned, still in callback order.
  State& s = S();
  // The state mutex is taken only after the callback returns, so a callback may call facade
  // methods or control functions that lock it without deadlocking.
  std::lock_guard<std::mutex> guard(s.mutex);
  s.delivered.push_back(report);
  s.changed.notify_all();
}

// Each worker first announces itself with _EVENT_REPORT_RUN, so after Run the delivered list holds
// one such report per worker before any answer.
void WorkerLoop(int index) {
  Deliver({_EVENT_REPORT_RUN, 0, 0, 0, std::string()});
  State& s = S();
  for (;;) {
    Task task;
    {
      std::unique_lock<std::mutex> guard(s.mutex);
      s.wake.wait(guard, [&] { return s.stopping || !s.workers[index].queue.empty(); });
      // Stopping is checked before the queue, so once Release sets it a worker returns even with
      // reports still queued.
      if (s.stopping) return;
      task = s.workers[index].queue.front();
      s.workers[index].queue.pop_front();
    }
    // Delivered outside the state mutex, for the same reason as in Deliver.
    Deliver(task.report);
    std::lock_guard<std::mutex> guard(s.mutex);
    // Pending drops only after the callback has returned, so Reset's wait covers reports still
    // being handled.
    --s.pending;
    s.changed.notify_all();
  }
}

// The worker index wraps, so any non-negative number picks a worker. Reports queued before Run
// stay queued and are delivered once Run starts the threads.
void Queue(int worker, const EngineDouble::Report& report) {
  State& s = S();
  std::lock_guard<std::mutex> guard(s.mutex);
  s.workers[worker % EngineDouble::kWorkerCount].queue.push_back({report});
  ++s.pending;
  s.wake.notify_all();
}

// Answers a queued request once, on the next worker in turn.
int Answer(int code, int id) {
  State& s = S();
  EngineDouble::Report reply{code, 0, id, 0, std::string()};
  int worker;
  {
    std::lock_guard<std::mutex> guard(s.mutex);
    const auto it = s.replies.find(code);
    if (it != s.replies.end()) {
      reply.a = it->second.a;
      reply.b = it->second.b;
      reply.text = it->second.text;
    }
    if (s.holding.count(code)) {
      s.held.push_back(reply);
      // A held answer is not counted in pending, so Reset does not wait for it; it is dropped
      // there unless released first.
      return id;
    }
    // Successive answers go to successive workers, so the callbacks of two answers may arrive in
    // either order unless they share a worker.
    worker = s.nextWorker++;
  }
  Queue(worker, reply);
  return id;
}

// Returns 0 before Init and again after Release, which clears initialized.
int NewDialogID() {
  State& s = S();
  std::lock_guard<std::mutex> guard(s.mutex);
  return s.initialized ? s.nextDialog++ : 0;
}

}  // namespace

// ---- Control ----

namespace EngineDouble {

// Waits up to five seconds for queued answers, then clears scripts, logs, holds and held answers
// even if the wait timed out. Counters, the open database and result sets are kept.
void Reset() {
  State& s = S();
  std::unique_lock<std::mutex> guard(s.mutex);
  // An answer still queued for the last case would be counted in the next one.
  s.changed.wait_for(guard, std::chrono::seconds(5), [&] { return !s.running || s.pending == 0; });
  s.calls.clear();
  s.names.clear();
  s.texts.clear();
  s.ints.clear();
  s.replies.clear();
  s.delivered.clear();
  s.holding.clear();
  s.held.clear();
}

// Returns copies taken under the lock, so the test can read them while workers keep recording.
std::vector<std::string> Calls() {
  std::lock_guard<std::mutex> guard(S().mutex);
  return S().calls;
}

std::vector<std::string> CallNames() {
  std::lock_guard<std::mutex> guard(S().mutex);
  return S().names;
}

// True once any call since the last Reset has this exact name, including calls before the wait
// began. GetIPAddress is recorded as "TAPIInterface::GetIPAddress", so that is the name to wait
// for.
bool WaitForCall(const std::string& name, std::chrono::milliseconds timeout) {
  State& s = S();
  std::unique_lock<std::mutex> guard(s.mutex);
  return s.changed.wait_for(guard, timeout, [&] {
    for (const std::string& called : s.names)
      if (called == name) return true;
    return false;
  });
}

void SetText(const std::string& method, const std::string& text) {
  std::lock_guard<std::mutex> guard(S().mutex);
  S().texts[method] = text;
}

void SetInt(const std::string& method, int value) {
  std::lock_guard<std::mutex> guard(S().mutex);
  S().ints[method] = value;
}

// The id stored here is a placeholder; Answer copies only a, b and text.
void SetReply(int code, int a, const std::string& text, int b) {
  std::lock_guard<std::mutex> guard(S().mutex);
  S().replies[code] = Report{code, a, 0, b, text};
}

// Holding applies to answers made after this call; answers already queued are not pulled back.
void Hold(int code, bool on) {
  std::lock_guard<std::mutex> guard(S().mutex);
  if (on)
    S().holding.insert(code);
  else
    S().holding.erase(code);
}

// Ids in request order; two held answers may share an id.
std::vector<int> HeldIds() {
  std::lock_guard<std::mutex> guard(S().mutex);
  std::vector<int> ids;
  for (const Report& answer : S().held) ids.push_back(answer.id);
  return ids;
}

// Releases the first held answer with that id and queues it on the next worker; releasing in
// another order than requested lets a test reorder answers. False when no held answer has that id.
bool ReleaseHeld(int id) {
  State& s = S();
  Report answer;
  int worker;
  {
    std::lock_guard<std::mutex> guard(s.mutex);
    auto found = s.held.begin();
    while (found != s.held.end() && found->id != id) ++found;
    if (found == s.held.end()) return false;
    answer = *found;
    s.held.erase(found);
    worker = s.nextWorker++;
  }
  Queue(worker, answer);
  return true;
}

// A report not tied to any request; reports raised on the same worker arrive in the order raised.
void Raise(int worker, int code, int a, int id, int b, const std::string& text) {
  Queue(worker, Report{code, a, id, b, text});
}

std::vector<Report> Delivered() {
  std::lock_guard<std::mutex> guard(S().mutex);
  return S().delivered;
}

// Counts every report since the last Reset, including the run reports workers deliver on starting.
bool WaitDelivered(size_t count, std::chrono::milliseconds timeout) {
  State& s = S();
  std::unique_lock<std::mutex> guard(s.mutex);
  return s.changed.wait_for(guard, timeout, [&] { return s.delivered.size() >= count; });
}

bool IsRunning() {
  std::lock_guard<std::mutex> guard(S().mutex);
  return S().running;
}

}  // namespace EngineDouble

// ---- The facade ----

TAPIPacket::TAPIPacket() : code(0), id(0), a(0), b(0), state(0) {}
TAPIPacket::~TAPIPacket() = default;

namespace {
// Atomic because workers read it in Deliver while the test thread constructs or destroys facades.
std::atomic<TAPIInterface*> g_facade{nullptr};
}  // namespace

// The newest instance becomes the one workers deliver to, replacing any earlier one.
TAPIInterface::TAPIInterface() : m_callback(nullptr), m_database(nullptr) { g_facade = this; }

// Release stops the workers before the registration is cleared, and the compare-exchange clears it
// only if this instance is still registered, so destroying an older facade leaves a newer one in
// place.
TAPIInterface::~TAPIInterface() {
  Release();
  TAPIInterface* self = this;
  g_facade.compare_exchange_strong(self, nullptr);
}

TAPIInterface* TAPIInterface::Instance() { return g_facade.load(); }

const char* TAPIInterface::GetIPAddress(int type) {
  Record("TAPIInterface::GetIPAddress", type);
  return Empty();
}

// Only marks the double initialized; Run and dialog ids need this first.
void TAPIInterface::Init() {
  Record("Init");
  std::lock_guard<std::mutex> guard(S().mutex);
  S().initialized = true;
}

// Read by NotifyCallback on worker threads through load(); callbacks are not invoked until one is
// set.
void TAPIInterface::SetCallBack(TAPICallBack callback) {
  Record("SetCallBack");
  m_callback = callback;
}

// Returns 0 before Init; a second Run while running returns 1 without starting more threads.
int TAPIInterface::Run() {
  Record("Run");
  State& s = S();
  std::lock_guard<std::mutex> guard(s.mutex);
  if (!s.initialized) return 0;
  if (s.running) return 1;
  s.running = true;
  s.stopping = false;
  for (int i = 0; i < EngineDouble::kWorkerCount; ++i)
    s.workers[i].thread = std::thread(WorkerLoop, i);
  return 1;
}

// Shutdown is marked and the threads taken out under the lock, but joined outside it, because a
// worker needs the mutex to see stopping and may be inside a callback that takes it.
void TAPIInterface::Release() {
  Record("Release");
  State& s = S();
  std::thread threads[EngineDouble::kWorkerCount];
  {
    std::lock_guard<std::mutex> guard(s.mutex);
    s.stopping = true;
    s.running = false;
    s.initialized = false;
    for (int i = 0; i < EngineDouble::kWorkerCount; ++i) {
      threads[i] = std::move(s.workers[i].thread);
      // Dropped reports leave pending; a report already being delivered still counts until its
      // worker finishes.
      s.pending -= static_cast<int>(s.workers[i].queue.size());
      s.workers[i].queue.clear();  // nothing is forwarded while shutting down
    }
    s.wake.notify_all();
  }
  for (std::thread& thread : threads)
    if (thread.joinable()) thread.join();
  std::lock_guard<std::mutex> guard(s.mutex);
  // The store closes only after every worker has stopped, and every result set handle becomes
  // unknown.
  s.db.reset();
  s.sets.clear();
}

int TAPIInterface::CreateDialogID() {
  Record("CreateDialogID");
  return NewDialogID();
}

int TAPIInterface::UseOpenssl(const char* certFile, const char* keyFile, const char* password) {
  Record("UseOpenssl", certFile, keyFile, password);
  return 1;
}

void TAPIInterface::SetHttpLog(const char* path) { Record("SetHttpLog", path); }

// Scripted through SetInt("SetNationPrefix", ...), 1 otherwise.
int TAPIInterface::SetNationPrefix(const char* path) {
  Record("SetNationPrefix", path);
  return IntOf("SetNationPrefix", 1);
}

// Returns the input untouched; only a null input becomes an empty text.
const char* TAPIInterface::RemoveNationPrefix(const char* text) {
  Record("RemoveNationPrefix", text);
  return text ? text : Empty();
}

void TAPIInterface::SetServerInfo(const char* host, int port) {
  Record("SetServerInfo", host, port);
}

int TAPIInterface::SetDeviceType(int type) {
  Record("SetDeviceType", type);
  return 1;
}

int TAPIInterface::SetLanguage(const char* language) {
  Record("SetLanguage", language);
  return 1;
}

int TAPIInterface::SetNetworkState(int state) {
  Record("SetNetworkState", state);
  return 1;
}

// Returns -1 for a null or empty path, 1 when that path is already open and nothing is reopened,
// -2 when opening fails with any earlier store kept, and 2 when a new store replaces the old one.
int TAPIInterface::SetDatabase(const char* path) {
  Record("SetDatabase", path);
  const std::string wanted = path ? path : "";
  if (wanted.empty()) return -1;
  State& s = S();
  std::lock_guard<std::mutex> guard(s.mutex);
  if (s.db && s.db->GetPath() == wanted) return 1;
  auto db = std::make_unique<TDBManager>();
  if (!db->Open(wanted)) return -2;
  s.db = std::move(db);
  return 2;
}

// Touches no store; the result is only scripted.
int TAPIInterface::CreateDatabase(const char* path) {
  Record("CreateDatabase", path);
  return IntOf("CreateDatabase", 1);
}

int TAPIInterface::SetMobileLogin(const char* mobile, const char* nationCode, const char* code,
                                  const char* deviceId, int mode) {
  Record("SetMobileLogin", mobile, nationCode, code, deviceId, mode);
  return 1;
}

int TAPIInterface::SetQRLogin(const char* qrKey, const char* deviceId, int mode) {
  Record("SetQRLogin", qrKey, deviceId, mode);
  return 1;
}

int TAPIInterface::SetTicketLogin(const char* ticket, const char* deviceId, int mode,
                                  const char* account) {
  Record("SetTicketLogin", ticket, deviceId, mode, account);
  return 1;
}

int TAPIInterface::MakeRegister() {
  Record("MakeRegister");
  return 1;
}

int TAPIInterface::MakeUnRegister() {
  Record("MakeUnRegister");
  return 1;
}

int TAPIInterface::GetQRUserInfo(const char* qrKey) {
  Record("GetQRUserInfo", qrKey);
  return 1;
}

// Reports logged out unless the test scripts otherwise.
int TAPIInterface::IsLogin() {
  Record("IsLogin");
  return IntOf("IsLogin", 0);
}

int TAPIInterface::LoginState() {
  Record("LoginState");
  return IntOf("LoginState", 0);
}

int TAPIInterface::UpdateToken(const char* token) {
  Record("UpdateToken", token);
  return 1;
}

// Each getter logs its call and returns its scripted text in that method's buffer, empty when
// unscripted.
#define TESMO_DOUBLE_TEXT_GETTER(Method)     \
  char* TAPIInterface::Method() {            \
    Record(#Method);                         \
    return Buffer(#Method, TextOf(#Method)); \
  }

TESMO_DOUBLE_TEXT_GETTER(GetToken)
TESMO_DOUBLE_TEXT_GETTER(GetMyAccount)
TESMO_DOUBLE_TEXT_GETTER(GetMyName)
TESMO_DOUBLE_TEXT_GETTER(GetMyUserID)
TESMO_DOUBLE_TEXT_GETTER(GetMyLogo)
TESMO_DOUBLE_TEXT_GETTER(GetMyBigLogo)
TESMO_DOUBLE_TEXT_GETTER(GetMySummary)
TESMO_DOUBLE_TEXT_GETTER(GetUCUserID)
TESMO_DOUBLE_TEXT_GETTER(GetBlackList)
TESMO_DOUBLE_TEXT_GETTER(GetBombRedUrl)

#undef TESMO_DOUBLE_TEXT_GETTER

int TAPIInterface::GetChampFlag() {
  Record("GetChampFlag");
  return IntOf("GetChampFlag", 0);
}

// Scripted per account and field, e.g. key "GetUserInfo:a1:3". Results come from the shared ring,
// so they stay valid for 32 such results on this thread.
char* TAPIInterface::GetUserInfo(std::string account, int field) {
  Record("GetUserInfo", account, field);
  const std::string key = "GetUserInfo:" + account + ":" + std::to_string(field);
  return PushResult(TextOf(key));
}

// Scripted per account; 0 when unscripted.
int TAPIInterface::ExistUser(std::string account) {
  Record("ExistUser", account);
  return IntOf("ExistUser:" + account, 0);
}

namespace {
// Local wall-clock time in the same text form as the stored sendtime values.
std::string LocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Stores an outgoing message the way the engine does (sending, own account,
// group targets by their id) and returns its row id; without a database the ids
// only count up.
int StoreSent(const std::string& to, int msgType, const std::string& content,
              const std::string& localpath, const std::string& remark, int fwflag) {
  State& s = S();
  std::lock_guard<std::mutex> guard(s.mutex);
  // Without a database the ids only count up from 1 and nothing is stored.
  if (!s.db) return s.nextMessage++;
  const auto own = s.texts.find("GetMyAccount");
  const std::string from = own == s.texts.end() ? std::string() : own->second;
  // A target counts as a group when "group." appears anywhere in it.
  const bool group = to.find("group.") != std::string::npos;
  // The sender is the scripted GetMyAccount text, empty when unscripted; msgid starts at 0 and the
  // flags are fixed for every own message.
  const std::string sql =
      "insert into nq_message(msgid,msgtype,fromuser,fromgroup,touser,totype,content,remark,"
      "localpath,fileurl,sendflag,sendstate,localsend,seeflag,sendtime,fwflag) values(0," +
      std::to_string(msgType) + "," + SqlQuoted(from) + "," + SqlQuoted(group ? to : "") + "," +
      SqlQuoted(to) + "," + (group ? "1" : "0") + "," + SqlQuoted(content) + "," +
      SqlQuoted(remark) + "," + SqlQuoted(localpath) + ",'',1,2,1,1," + SqlQuoted(LocalTime()) +
      "," + std::to_string(fwflag) + ")";
  // A failed insert gives id 0, which then becomes the request id of the answer too.
  if (!s.db->Exec(sql)) return 0;
  return static_cast<int>(s.db->QueryInt("select last_insert_rowid()", 0));
}

// Null texts are stored as empty, unlike Arg, which logs "(null)".
std::string Text(const char* text) { return text ? text : ""; }
}  // namespace

// The stored row id is both the return value and the id of the answer.
int TAPIInterface::SendMsgIM(const char* toUser, int msgType, const char* content,
                             const char* remark) {
  Record("SendMsgIM", toUser, msgType, content, remark);
  return Answer(_REQUEST_HTTP_SENDMSGIM,
                StoreSent(Text(toUser), msgType, Text(content), "", Text(remark), 0));
}

// The file path is stored as both content and local path.
int TAPIInterface::SendMsgFile(const char* toUser, int msgType, const char* path,
                               const char* remark) {
  Record("SendMsgFile", toUser, msgType, path, remark);
  return Answer(_REQUEST_HTTP_SENDMSGFILE,
                StoreSent(Text(toUser), msgType, Text(path), Text(path), Text(remark), 0));
}

// The forward copies type, content and remark of the source row, with an empty local path and the
// forward flag set.
int TAPIInterface::FwSendMsg(const char* toUser, int msgId) {
  Record("FwSendMsg", toUser, msgId);
  State& s = S();
  TRecordSet source;
  bool gone = false;
  {
    std::lock_guard<std::mutex> guard(s.mutex);
    if (s.db) {
      s.db->Exec("select msgtype,content,remark from nq_message where id=" + std::to_string(msgId),
                 &source, 1);
      // The lookup runs under the lock, but storing runs in StoreSent, which takes the lock again
      // itself.
      gone = source.GetRecordCount() == 0;
    }
  }
  // Like the engine: a source row that is gone stores nothing and answers id 0.
  if (gone) return Answer(_REQUEST_HTTP_SENDMSGIM, 0);
  return Answer(_REQUEST_HTTP_SENDMSGIM,
                StoreSent(Text(toUser), source.GetInt(0, 0), source.GetString(0, 1), "",
                          source.GetString(0, 2), 1));
}

// Stores nothing; the answer carries the given message id.
int TAPIInterface::RepeatSendMsg(int msgId, const char* path) {
  Record("RepeatSendMsg", msgId, path);
  return Answer(_REQUEST_HTTP_SENDMSGFILE, msgId);
}

int TAPIInterface::RevokeMsg(int msgId) {
  Record("RevokeMsg", msgId);
  return Answer(_REQUEST_HTTP_REVOKEMSG, msgId);
}

// The answer carries a fresh dialog id, 0 before Init.
int TAPIInterface::ReadMsgIM(const char* peer) {
  Record("ReadMsgIM", peer);
  return Answer(_REQUEST_HTTP_READMSGIM, NewDialogID());
}

int TAPIInterface::GetHistoryMsg(const char* peer, int lastId, int pageSize) {
  Record("GetHistoryMsg", peer, lastId, pageSize);
  return Answer(_REQUEST_HTTP_GETHISTORYMSG, NewDialogID());
}

// Leaves the store untouched; only the result is scripted.
int TAPIInterface::DeleteMessage(int msgId) {
  Record("DeleteMessage", msgId);
  return IntOf("DeleteMessage", 1);
}

int TAPIInterface::ClearAtFlag(const char* peer) {
  Record("ClearAtFlag", peer);
  State& s = S();
  {
    // Like the engine: every message to the conversation loses its flag.
    std::lock_guard<std::mutex> guard(s.mutex);
    // The peer is quoted as the target, so only messages sent to that conversation change.
    if (s.db) s.db->Exec("update nq_message set atflag=0 where touser=" + SqlQuoted(Arg(peer)));
  }
  return IntOf("ClearAtFlag", 1);
}

// The key for this peer and flag wins, then the plain "SearchAtMsg" key, then -1; any non-negative
// script is returned as is. SetInt("SearchAtMsg", 0) thus forces 0 for every peer without a key of
// its own.
int TAPIInterface::SearchAtMsg(const char* peer, int atFlag) {
  Record("SearchAtMsg", peer, atFlag);
  const int scripted =
      IntOf("SearchAtMsg:" + Arg(peer) + ":" + std::to_string(atFlag), IntOf("SearchAtMsg", -1));
  if (scripted >= 0) return scripted;
  // Unscripted, like the engine: whether a message to the conversation has the flag.
  State& s = S();
  std::lock_guard<std::mutex> guard(s.mutex);
  if (!s.db) return 0;
  return s.db->QueryExists("select atflag from nq_message where atflag=" + std::to_string(atFlag) +
                           " and touser=" + SqlQuoted(Arg(peer)))
             ? 1
             : 0;
}

// The local database: a real SQLite file (or ":memory:") opened by SetDatabase.

long TAPIInterface::DBExecSql(const char* sql) {
  // Any rows are discarded; returns what Exec returns, or 0 without a store or statement.
  Record("DBExecSql", sql);
  State& s = S();
  std::lock_guard<std::mutex> guard(s.mutex);
  if (!s.db || !sql) return 0;
  TRecordSet discarded;
  return s.db->Exec(sql, &discarded, 1);
}

// Copies every row as text into a new handle, so later writes do not change a result already read.
// Returns 0 without a store, for a null statement or when the query fails.
long TAPIInterface::DBSelectSql(const char* sql) {
  Record("DBSelectSql", sql);
  State& s = S();
  std::lock_guard<std::mutex> guard(s.mutex);
  if (!s.db || !sql) return 0;
  TRecordSet records;
  if (!s.db->Exec(sql, &records, 1)) return 0;
  RecordSet set;
  set.fields = records.GetFieldCount();
  for (int row = 0; row < records.GetRecordCount(); ++row) {
    std::vector<std::string> values;
    for (int col = 0; col < set.fields; ++col) values.push_back(records.GetString(row, col));
    set.rows.push_back(std::move(values));
  }
  const long handle = s.nextSet++;
  s.sets[handle] = std::move(set);
  return handle;
}

namespace {
// Callers hold the mutex; null for an unknown handle or a row or column out of range.
const std::string* Field(long set, int row, int col) {
  State& s = S();
  const auto it = s.sets.find(set);
  if (it == s.sets.end()) return nullptr;
  if (row < 0 || row >= static_cast<int>(it->second.rows.size())) return nullptr;
  if (col < 0 || col >= it->second.fields) return nullptr;
  return &it->second.rows[row][col];
}
}  // namespace

// Not recorded in the call log; an unknown handle counts as empty.
int TAPIInterface::DBGetRecordCount(long set) {
  std::lock_guard<std::mutex> guard(S().mutex);
  const auto it = S().sets.find(set);
  return it == S().sets.end() ? 0 : static_cast<int>(it->second.rows.size());
}

int TAPIInterface::DBGetFieldCount(long set) {
  std::lock_guard<std::mutex> guard(S().mutex);
  const auto it = S().sets.find(set);
  return it == S().sets.end() ? 0 : it->second.fields;
}

// atoi gives 0 for text that does not start with a number and for any field Field cannot find.
int TAPIInterface::DBGetIntValue(long set, int row, int col) {
  std::lock_guard<std::mutex> guard(S().mutex);
  const std::string* field = Field(set, row, col);
  return field ? std::atoi(field->c_str()) : 0;
}

// The value is copied under the lock, then placed in the ring outside it.
char* TAPIInterface::DBGetStrValue(long set, int row, int col) {
  std::string text;
  {
    std::lock_guard<std::mutex> guard(S().mutex);
    const std::string* field = Field(set, row, col);
    if (field) text = *field;
  }
  return PushResult(text);
}

// An unknown handle, 0 included, is ignored.
void TAPIInterface::DBRelease(long set) {
  Record("DBRelease", set);
  std::lock_guard<std::mutex> guard(S().mutex);
  S().sets.erase(set);
}

// Each HTTP request answers with the caller's own dialog id under its request code.
int TAPIInterface::SendGet(int dialogId, const char* url) {
  Record("SendGet", dialogId, url);
  return Answer(_REQUEST_HTTP_SENDGET, dialogId);
}

int TAPIInterface::SendPost(int dialogId, const char* url, const char* body) {
  Record("SendPost", dialogId, url, body);
  return Answer(_REQUEST_HTTP_SENDPOST, dialogId);
}

int TAPIInterface::UploadFile(int dialogId, const char* path, int option) {
  Record("UploadFile", dialogId, path, option);
  return Answer(_REQUEST_HTTP_UPLOADFILE, dialogId);
}

int TAPIInterface::DownloadFile(int dialogId, const char* url, const char* path, int option) {
  Record("DownloadFile", dialogId, url, path, option);
  return Answer(_REQUEST_HTTP_DOWNFILE, dialogId);
}

int TAPIInterface::UploadDumpFile(int dialogId, const char* path) {
  Record("UploadDumpFile", dialogId, path);
  return Answer(_REQUEST_HTTP_UPLOADDUMP, dialogId);
}

// Synchronous: the scripted text comes back at once, with nothing queued.
char* TAPIInterface::SyncSendGet(int unused, const char* url) {
  Record("SyncSendGet", unused, url);
  return Buffer("SyncSendGet", TextOf("SyncSendGet"));
}

char* TAPIInterface::SyncSendPost(int unused, const char* url, const char* body) {
  Record("SyncSendPost", unused, url, body);
  return Buffer("SyncSendPost", TextOf("SyncSendPost"));
}

char* TAPIInterface::CreateRequestURL(const char* path, const char* serverKey) {
  Record("CreateRequestURL", path, serverKey);
  std::string host = TextOf(std::string("server:") + Arg(serverKey));
  if (host.empty()) {
    // A reserved name: nothing is ever sent there.
    for (const char* c = serverKey; c && *c; ++c)
      host += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    host += ".invalid";
  }
  return Buffer("CreateRequestURL", "https://" + host + Arg(path));
}

char* TAPIInterface::CreateAccountRequestURL(const char* path, const char* account,
                                             const char* serverKey) {
  Record("CreateAccountRequestURL", path, account, serverKey);
  return Buffer("CreateAccountRequestURL", TextOf("CreateAccountRequestURL"));
}

// Serial 7 gives "00" followed by 31 zeros and "7": always 34 characters, unique per process since
// Reset keeps the counter.
char* TAPIInterface::NewTransID(const char* text) {
  Record("NewTransID", text);
  int serial;
  {
    std::lock_guard<std::mutex> guard(S().mutex);
    serial = S().nextTrans++;
  }
  std::string digits = std::to_string(serial);
  digits.insert(0, 32 - digits.size(), '0');
  return Buffer("NewTransID", "00" + digits);
}

int TAPIInterface::GroupCommand(int dialogId, const char* args) {
  Record("GroupCommand", dialogId, args);
  return Answer(_REQUEST_HTTP_GROUPCOMMAND, dialogId);
}

int TAPIInterface::UserCommand(int dialogId, const char* json) {
  Record("UserCommand", dialogId, json);
  return Answer(_REQUEST_HTTP_USERCOMMAND, dialogId);
}

// The inputs are only logged; the result is the method's scripted text.
#define TESMO_DOUBLE_TEXT_CODEC(Method, ...) \
  Record(#Method, __VA_ARGS__);              \
  return Buffer(#Method, TextOf(#Method));

char* TAPIInterface::ArgumentToJson(const char* args) {
  TESMO_DOUBLE_TEXT_CODEC(ArgumentToJson, args)
}
char* TAPIInterface::EncodeArgument(const char* key, const char* value) {
  TESMO_DOUBLE_TEXT_CODEC(EncodeArgument, key, value)
}
char* TAPIInterface::EncodeIntArgument(const char* key, int value) {
  TESMO_DOUBLE_TEXT_CODEC(EncodeIntArgument, key, value)
}
char* TAPIInterface::DecodeArgument(const char* args, const char* key) {
  TESMO_DOUBLE_TEXT_CODEC(DecodeArgument, args, key)
}
char* TAPIInterface::Md5Encode(const char* text) { TESMO_DOUBLE_TEXT_CODEC(Md5Encode, text) }
char* TAPIInterface::EncodePassword(const char* text, const char* account, int type) {
  TESMO_DOUBLE_TEXT_CODEC(EncodePassword, text, account, type)
}
char* TAPIInterface::EncryptString(const char* text) {
  TESMO_DOUBLE_TEXT_CODEC(EncryptString, text)
}
char* TAPIInterface::DecryptString(const char* text) {
  TESMO_DOUBLE_TEXT_CODEC(DecryptString, text)
}
char* TAPIInterface::GetAppCfgString(const char* text) {
  TESMO_DOUBLE_TEXT_CODEC(GetAppCfgString, text)
}

#undef TESMO_DOUBLE_TEXT_CODEC

// Scripted through SetInt("DecodeIntArgument", ...), 0 otherwise.
int TAPIInterface::DecodeIntArgument(const char* args, const char* key) {
  Record("DecodeIntArgument", args, key);
  return IntOf("DecodeIntArgument", 0);
}

// ---- The engine's internal road, as the program's callback sees it ----

void TAPIInterface::DeliverPacket(TAPIPacket* packet) {
  if (!packet) return;
  NotifyCallback(packet->code, packet->a, packet->id, packet->b, packet->s4.c_str());
  delete packet;
}

void TAPIInterface::NotifyCallback(int code, int a, int id, int b, const char* text) {
  // Deliver already holds this lock on worker threads; being recursive, taking it again there does
  // not block.
  std::lock_guard<std::recursive_mutex> lock(ReportLock());
  TAPICallBack callback = m_callback.load();
  if (callback) callback(code, a, id, b, text ? text : "");
}

// Returns only what SetDatabaseManager stored; the store opened by SetDatabase is kept apart in
// the shared state.
TDBManager* TAPIInterface::GetDatabaseManager() const { return m_database; }

void TAPIInterface::SetDatabaseManager(TDBManager* manager) { m_database = manager; }

// A result stays valid until 32 more results are pushed on the same thread by any method, e.g. the
// 33rd overwrites the first.
char* TAPIInterface::PushResult(const std::string& text) {
  // A ring of 32 per thread, like the engine's returned-text queue.
  constexpr size_t kRing = 32;
  thread_local std::string ring[kRing];
  thread_local size_t next = 0;
  std::string& slot = ring[next];
  next = (next + 1) % kRing;
  slot = text;
  return &slot[0];
}
