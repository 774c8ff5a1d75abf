// The request queue and its workers, driven with executors of the test's own.
#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "ServiceTestSupport.h"
#include "base/TStopFlag.h"
#include "db/TAccountScope.h"
#include "net/TBackgroundWorker.h"

namespace {

// An ordinary answered code. Each test registers its own executor for it, to block workers or to
// mark progress.
constexpr int kSlowCode = _REQUEST_HTTP_UPLOADDUMP;

class ServiceQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { CallbackRecorder::Get().Clear(); }
};

TEST_F(ServiceQueueTest, EachWorkerReportsItsStartOnceAndStartTwiceStartsOnce) {
  THttpRequestService service(&RecordingOwner);
  // A second Start also returns 1 and, as the count after Stop shows, starts no further workers.
  EXPECT_EQ(service.Start(), 1);
  EXPECT_EQ(service.Start(), 1);
  // Each of the four workers reports _EVENT_REPORT_RUN once when it starts.
  ASSERT_TRUE(CallbackRecorder::Get().WaitForCount(_EVENT_REPORT_RUN, 4));
  for (int i = 0; i < THttpRequestService::kWorkerCount; ++i) EXPECT_TRUE(service.IsWorkerAlive(i));
  service.Stop();
  // Still four after Stop: stopping adds no run report, and the second Start added none either.
  EXPECT_EQ(CallbackRecorder::Get().ReportsWith(_EVENT_REPORT_RUN).size(), 4u);
  for (const auto& r : CallbackRecorder::Get().ReportsWith(_EVENT_REPORT_RUN)) {
    EXPECT_EQ(r.a, 0);
    EXPECT_EQ(r.id, 0);
    EXPECT_EQ(r.text, "");
  }
  for (int i = 0; i < THttpRequestService::kWorkerCount; ++i)
    EXPECT_FALSE(service.IsWorkerAlive(i));
}

// Four requests run at once, each on its own worker and client slot; the fifth
// waits for a free worker and then runs on the slot that worker owns.
TEST_F(ServiceQueueTest, FourRunAtOnceThenTheFifthOnTheFreedWorkersSlot) {
  Gate gate;
  std::mutex mutex;
  std::map<int, int> slotOfId;
  // Records which thread first used each slot; a second thread on the same slot sets
  // slotSharedByThreads.
  std::map<int, std::thread::id> threadOfSlot;
  bool slotSharedByThreads = false;
  THttpRequestService service(&RecordingOwner);
  service.RegisterExecutor(kSlowCode, TEndedLogin::Run(), [&](THttpRequestService&, TAPIPacket* p) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      // p->state carries the slot of the worker running the packet.
      slotOfId[p->id] = p->state;
      auto it = threadOfSlot.find(p->state);
      if (it == threadOfSlot.end())
        threadOfSlot[p->state] = std::this_thread::get_id();
      else if (it->second != std::this_thread::get_id())
        slotSharedByThreads = true;
    }
    gate.Enter();
    return 0;
  });
  service.Start();
  // Five packets for four workers, so exactly one has to wait in the queue.
  for (int id = 1; id <= 5; ++id) service.Enqueue(MakePacket(kSlowCode, id));

  ASSERT_TRUE(gate.WaitInside(4));
  // All four workers are held: the fifth cannot have started.
  EXPECT_EQ(service.QueuedCount(), 1u);
  EXPECT_EQ(gate.Entered(), 4);
  std::set<int> slots;
  int heldIds = 0;
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& kv : slotOfId) slots.insert(kv.second);
    heldIds = static_cast<int>(slotOfId.size());
    EXPECT_EQ(slotOfId.count(5), 0u);
  }
  EXPECT_EQ(heldIds, 4);
  EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3}));

  gate.Pass(1);
  ASSERT_TRUE(gate.WaitEntered(5));
  // Back to four inside: the freed worker has entered the gate with the fifth request.
  ASSERT_TRUE(gate.WaitInside(4));
  int freedSlot = -1;
  {
    // The one answered request freed exactly one worker, which took the fifth.
    auto replies = CallbackRecorder::Get().ReportsWith(kSlowCode);
    ASSERT_EQ(replies.size(), 1u);
    std::lock_guard<std::mutex> lock(mutex);
    // The slot of the one answered request, which belonged to the worker that was freed.
    freedSlot = slotOfId[replies[0].id];
    EXPECT_EQ(slotOfId[5], freedSlot);
  }
  gate.Open();
  ASSERT_TRUE(CallbackRecorder::Get().WaitForCount(kSlowCode, 5));
  service.Stop();
  EXPECT_FALSE(slotSharedByThreads);
  for (int id = 1; id <= 5; ++id) EXPECT_EQ(CallbackRecorder::Get().Count(kSlowCode, id), 1u);
}

// Codes without an executor come back unchanged but for a = 0.
TEST_F(ServiceQueueTest, CodesWithoutExecutorAreAnsweredUnchangedWithResultZero) {
  THttpRequestService service(&RecordingOwner);
  service.Start();
  // a is preset to 9 and b, s4 to other values. The answer must carry a = 0 with b and the text
  // unchanged, which shows nothing ran on the packet.
  const int codes[] = {200203, _REQUEST_HTTP_READMSGIM, 123456, 200999};
  int id = 40;
  for (int code : codes) {
    TAPIPacket* p = MakePacket(code, ++id, "peer");
    p->a = 9;
    p->b = 77;
    p->s4 = "kept";
    service.Enqueue(p);
  }
  id = 40;
  for (int code : codes) {
    auto r = CallbackRecorder::Get().WaitFor(code, ++id);
    ASSERT_TRUE(r) << code;
    EXPECT_EQ(r->a, 0) << code;
    EXPECT_EQ(r->b, 77) << code;
    EXPECT_EQ(r->text, "kept") << code;
  }
  service.Stop();
  id = 40;
  // Exactly one answer per code, counted after Stop so no late duplicate is missed.
  for (int code : codes) EXPECT_EQ(CallbackRecorder::Get().Count(code, ++id), 1u);
}

// A history fetch that fails is run once more; its single answer carries the
// second result. One that succeeds first time runs once.
TEST_F(ServiceQueueTest, HistoryFetchIsRetriedExactlyOnce) {
  struct Row {
    int id;
    std::vector<int> results;  // what successive runs return
    int expectedRuns;
    int expectedA;
  };
  const std::vector<Row> rows = {
      {1, {0, 9, 9}, 1, 0},  // success at once: no retry
      {2, {5, 0, 9}, 2, 0},  // fails, then succeeds
      {3, {3, 4, 9}, 2, 4},  // fails twice: the second result is the answer
  };
  std::mutex mutex;
  std::map<int, int> runs;
  THttpRequestService service(&RecordingOwner);
  service.RegisterExecutor(_REQUEST_HTTP_GETHISTORYMSG, TEndedLogin::Run(),
                           [&](THttpRequestService&, TAPIPacket* p) {
                             std::lock_guard<std::mutex> lock(mutex);
                             // n is the number of earlier runs of this id, so the first run
                             // returns results[0], the retry results[1]. A third run would return
                             // 9 and break the expected answer.
                             int n = runs[p->id]++;
                             for (const Row& row : rows)
                               if (row.id == p->id) return row.results[n];
                             // Reached only for an id outside the table.
                             return -99;
                           });
  service.Start();
  for (const Row& row : rows) service.Enqueue(MakePacket(_REQUEST_HTTP_GETHISTORYMSG, row.id));
  ASSERT_TRUE(CallbackRecorder::Get().WaitForCount(_REQUEST_HTTP_GETHISTORYMSG, rows.size()));
  service.Stop();
  for (const Row& row : rows) {
    EXPECT_EQ(CallbackRecorder::Get().Count(_REQUEST_HTTP_GETHISTORYMSG, row.id), 1u);
    auto r = CallbackRecorder::Get().WaitFor(_REQUEST_HTTP_GETHISTORYMSG, row.id);
    EXPECT_EQ(r->a, row.expectedA) << row.id;
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(runs[row.id], row.expectedRuns) << row.id;
  }
}

// Internal work (100, 101, any code below 1000) is never answered and its packet
// is freed once by the service, also when the executor throws or is missing.
TEST_F(ServiceQueueTest, InternalCodesRunOnceAreNeverAnsweredAndFreedOnce) {
  // These two internal codes, and 999 below, must never produce a callback; only the run reports
  // and the kSlowCode answer may appear.
  std::atomic<int> friendRuns{0};
  std::atomic<int> peerRuns{0};
  THttpRequestService service(&RecordingOwner);
  service.RegisterExecutor(kInternalFriendSync, TEndedLogin::Drop(),
                           [&](THttpRequestService&, TAPIPacket* p) {
                             ++friendRuns;
                             // Set only to show that a result filled in by internal work still
                             // produces no answer.
                             p->s4 = "friends";
                             return 0;
                           });
  service.RegisterExecutor(kInternalPeerMessage, TEndedLogin::Drop(),
                           [&](THttpRequestService&, TAPIPacket*) -> int {
                             ++peerRuns;
                             // Thrown on every run: the service must contain the exception and
                             // keep the worker serving.
                             throw std::runtime_error("handler failed");
                           });
  std::atomic<int> marker{0};
  service.RegisterExecutor(kSlowCode, TEndedLogin::Run(), [&](THttpRequestService&, TAPIPacket*) {
    ++marker;
    return 0;
  });
  service.Start();
  for (int i = 0; i < 20; ++i) {
    service.Enqueue(MakePacket(kInternalFriendSync, i));
    service.Enqueue(MakePacket(kInternalPeerMessage, i));
    service.Enqueue(MakePacket(999, i));  // internal, no executor
  }
  ASSERT_TRUE(WaitUntil([&] { return friendRuns == 20 && peerRuns == 20; }));
  // Waits until the 60 internal packets have left the queue before sending the normal request.
  ASSERT_TRUE(WaitUntil([&] { return service.QueuedCount() == 0; }));
  // A normal request afterwards must still be answered, which shows the throwing executor left the
  // workers in service.
  service.Enqueue(MakePacket(kSlowCode, 1));
  ASSERT_TRUE(CallbackRecorder::Get().WaitFor(kSlowCode, 1));
  service.Stop();
  EXPECT_EQ(friendRuns, 20);
  EXPECT_EQ(peerRuns, 20);
  for (const auto& r : CallbackRecorder::Get().Reports())
    EXPECT_TRUE(r.code == _EVENT_REPORT_RUN || r.code == kSlowCode) << r.code;
}

// Work queued for a login that is over (a logout, a kick-out, another database) is
// run, run without an answer, answered at once without running, or dropped, as its
// code's rule says; what runs knows the login is over, and what it raises does not
// reach the caller.
TEST_F(ServiceQueueTest, WorkQueuedForALoginThatIsOverFollowsItsCodesRule) {
  constexpr int kRefused = 77;
  // A failed history fetch would run twice.
  auto RanResult = [](int code) { return code == _REQUEST_HTTP_GETHISTORYMSG ? 0 : 5; };
  // Each code's rule for an ended login, with the expected outcome when the login is over. The
  // last row has an Answer rule yet is still dropped, because it is internal work.
  const struct {
    int code;
    TEndedLogin rule;
    bool runsWhenOver;
    bool answeredWhenOver;
    int answerWhenOver;  // the a of that answer
  } codes[] = {
      {_REQUEST_HTTP_GROUPCOMMAND, TEndedLogin::Answer(kRefused), false, true, kRefused},
      {_REQUEST_HTTP_READMSGIM, TEndedLogin::Answer(kRefused), false, true, kRefused},
      {_REQUEST_HTTP_GETHISTORYMSG, TEndedLogin::Answer(0), false, true, 0},
      {_REQUEST_HTTP_SENDMSGIM, TEndedLogin::RunQuiet(), true, false, 0},
      {_REQUEST_HTTP_DOWNFILE, TEndedLogin::Run(), true, true, 5},
      {_REQUEST_HTTP_UPLOADFILE, TEndedLogin::Run(), true, true, 5},
      {kInternalPeerMessage, TEndedLogin::Drop(), false, false, 0},
      {kInternalFriendSync, TEndedLogin::Answer(kRefused), false, false, 0},  // internal: dropped
  };
  // end is the call that ends the login; nullptr leaves the login going on. stale marks the case
  // where executors must see IsStale() as true.
  const struct {
    const char* name;
    void (*end)();
    bool over;
    bool stale;  // another database: what runs stores nothing
  } rows[] = {
      {"the login goes on", nullptr, false, false},
      {"a logout or a kick-out", &TAccountScope::EndLogin, true, false},
      {"another database", &TAccountScope::NewDatabase, true, true},
  };
  int id = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CallbackRecorder::Get().Clear();
    ++id;
    Gate gate;
    std::mutex mutex;
    std::map<int, int> runs;
    std::map<int, bool> sawOver;
    std::map<int, bool> sawStale;
    THttpRequestService service(&RecordingOwner);
    for (const auto& c : codes) {
      // Each executor records that it ran and whether it saw the login over or stale, raises a
      // FRIENDNOTIFY event carrying the packet id, writes "ran" into s4 and returns RanResult.
      auto executor = [&, code = c.code](THttpRequestService& s, TAPIPacket* p) {
        {
          std::lock_guard<std::mutex> lock(mutex);
          ++runs[code];
          sawOver[code] = TAccountScope::IsLoginOver();
          sawStale[code] = TAccountScope::IsStale();
        }
        s.RaiseEvent(_EVENT_REPORT_FRIENDNOTIFY, 0, p->id, "");
        p->s4 = "ran";
        return RanResult(code);
      };
      service.RegisterExecutor(c.code, c.rule, executor);
    }
    service.RegisterExecutor(kSlowCode, TEndedLogin::Run(), [&](THttpRequestService&, TAPIPacket*) {
      gate.Enter();
      return 0;
    });
    service.Start();
    // Holds all four workers in the gate, so the packets below stay queued while the login ends
    // and the rule is applied when each one is taken from the queue.
    for (int i = 0; i < THttpRequestService::kWorkerCount; ++i)
      service.Enqueue(MakePacket(kSlowCode, 100 + i));
    ASSERT_TRUE(gate.WaitInside(THttpRequestService::kWorkerCount));
    for (const auto& c : codes) service.Enqueue(MakePacket(c.code, id, "peer@a.test", "300"));
    // Called after the packets are queued and before any of them can run.
    if (row.end) row.end();
    gate.Open();
    ASSERT_TRUE(WaitUntil([&] { return service.QueuedCount() == 0; }));
    for (const auto& c : codes) {
      // While the login goes on, every code at or above kInternalCodeLimit is answered and
      // internal work is not.
      const bool answered = row.over ? c.answeredWhenOver : c.code >= kInternalCodeLimit;
      if (answered) {
        ASSERT_TRUE(CallbackRecorder::Get().WaitFor(c.code, id)) << c.code;
      }
    }
    service.Stop();
    for (const auto& c : codes) {
      SCOPED_TRACE(c.code);
      const bool internal = c.code < kInternalCodeLimit;
      const bool ran = row.over ? c.runsWhenOver : true;
      const bool answered = row.over ? c.answeredWhenOver : !internal;
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(runs[c.code], ran ? 1 : 0);
      EXPECT_EQ(CallbackRecorder::Get().Count(c.code, id), answered ? 1u : 0u);
      if (answered) {
        auto r = CallbackRecorder::Get().WaitFor(c.code, id);
        // A refused code answers with its rule's result, 77 or 0, and empty text; a code that ran
        // answers with its own result, 5 (0 for the history fetch), and the text "ran".
        EXPECT_EQ(r->a, row.over ? c.answerWhenOver : RanResult(c.code));
        EXPECT_EQ(r->text, ran ? "ran" : "");
      }
      if (ran) {
        EXPECT_EQ(sawOver[c.code], row.over);
        EXPECT_EQ(sawStale[c.code], row.stale);
      }
    }
    // What runs for a login that is over tells the caller nothing.
    size_t runsTotal = 0;
    for (const auto& c : codes) runsTotal += runs[c.code];
    // Events raised by executors reach the caller only while the login goes on, and then one for
    // each run, internal work included.
    EXPECT_EQ(CallbackRecorder::Get().Count(_EVENT_REPORT_FRIENDNOTIFY, id),
              row.over ? 0u : runsTotal);
  }
}

// A registration without a rule for an ended login does not compile.
template <typename Service, typename = void>
struct RegistersWithoutRule : std::false_type {};
// Detection with void_t: the specialisation applies only if a two-argument RegisterExecutor(code,
// executor) call compiles. The static_assert below requires that it does not.
template <typename Service>
struct RegistersWithoutRule<Service, std::void_t<decltype(std::declval<Service&>().RegisterExecutor(
                                         1, std::declval<THttpRequestService::Executor>()))>>
    : std::true_type {};
template <typename Service, typename = void>
struct RegistersNothingWithoutRule : std::false_type {};
// The same check for a two-argument call that passes nullptr in place of an executor.
template <typename Service>
struct RegistersNothingWithoutRule<
    Service, std::void_t<decltype(std::declval<Service&>().RegisterExecutor(1, nullptr))>>
    : std::true_type {};
static_assert(!RegistersWithoutRule<THttpRequestService>::value,
              "every executor comes with its rule for an ended login");
static_assert(!RegistersNothingWithoutRule<THttpRequestService>::value,
              "every code without an executor comes with its rule too");

// A code nobody registered runs nothing as the next login: once its login is over
// it is answered as failed (internal work dropped). Replacing an executor keeps
// the code's rule, and replaces nothing for a code never registered.
TEST_F(ServiceQueueTest, UnregisteredCodesAreRefusedOnceTheLoginIsOverAndReplacingKeepsTheRule) {
  constexpr int kUnregistered = 200203;
  constexpr int kUnregisteredInternal = 998;
  THttpRequestService service(&RecordingOwner);
  // A code nobody registered gets the Answer rule with kRequestLoginOver; an internal one gets
  // Drop.
  EXPECT_EQ(service.GetEndedLogin(kUnregistered).action, TEndedLogin::kAnswer);
  EXPECT_EQ(service.GetEndedLogin(kUnregistered).result, kRequestLoginOver);
  EXPECT_EQ(service.GetEndedLogin(kUnregisteredInternal).action, TEndedLogin::kDrop);

  std::atomic<int> replacedRuns{0};
  std::atomic<int> strayRuns{0};
  // ReplaceExecutor returns false for a code never registered and installs nothing: FindExecutor
  // stays false and strayRuns stays 0.
  EXPECT_FALSE(service.ReplaceExecutor(kUnregistered, [&](THttpRequestService&, TAPIPacket*) {
    ++strayRuns;
    return 5;
  }));
  EXPECT_FALSE(service.FindExecutor(kUnregistered));
  service.RegisterExecutor(kSlowCode, TEndedLogin::RunQuiet(),
                           [](THttpRequestService&, TAPIPacket*) { return 1; });
  EXPECT_TRUE(service.ReplaceExecutor(kSlowCode, [&](THttpRequestService&, TAPIPacket*) {
    ++replacedRuns;
    return 2;
  }));
  // The replacement kept the RunQuiet rule given at registration.
  EXPECT_EQ(service.GetEndedLogin(kSlowCode).action, TEndedLogin::kRunQuiet);

  Gate gate;
  service.RegisterExecutor(_REQUEST_HTTP_GROUPCOMMAND, TEndedLogin::Run(),
                           [&](THttpRequestService&, TAPIPacket*) {
                             gate.Enter();
                             return 0;
                           });
  service.Start();
  for (int i = 0; i < THttpRequestService::kWorkerCount; ++i)
    service.Enqueue(MakePacket(_REQUEST_HTTP_GROUPCOMMAND, 100 + i));
  // All four workers are held, so the three packets below are still queued when EndLogin runs.
  ASSERT_TRUE(gate.WaitInside(THttpRequestService::kWorkerCount));
  service.Enqueue(MakePacket(kUnregistered, 1));
  service.Enqueue(MakePacket(kUnregisteredInternal, 2));
  service.Enqueue(MakePacket(kSlowCode, 3));
  TAccountScope::EndLogin();
  gate.Open();
  ASSERT_TRUE(CallbackRecorder::Get().WaitFor(kUnregistered, 1));
  // replacedRuns reaches 1: under RunQuiet, kSlowCode still runs once the login is over, using the
  // replacement executor.
  ASSERT_TRUE(WaitUntil([&] { return replacedRuns == 1 && service.QueuedCount() == 0; }));
  service.Stop();
  auto refused = CallbackRecorder::Get().WaitFor(kUnregistered, 1);
  EXPECT_EQ(refused->a, kRequestLoginOver);
  EXPECT_EQ(refused->text, "");
  EXPECT_EQ(CallbackRecorder::Get().Count(kUnregistered, 1), 1u);
  // The unregistered internal code is dropped with no answer.
  EXPECT_EQ(CallbackRecorder::Get().Count(kUnregisteredInternal, 2), 0u);
  // The replaced executor ran under the code's own rule: quiet once the login is over.
  EXPECT_EQ(CallbackRecorder::Get().Count(kSlowCode, 3), 0u);
  EXPECT_EQ(strayRuns, 0);
}

// A request whose login ends while it runs was run: it keeps its one answer, with
// its own result, unless its rule says it answers nobody once the login is over.
TEST_F(ServiceQueueTest, ARequestWhoseLoginEndsWhileItRunsIsAnsweredWithItsResult) {
  const struct {
    int code;
    TEndedLogin rule;
    bool answered;
  } codes[] = {
      {_REQUEST_HTTP_USERCOMMAND, TEndedLogin::Answer(kRequestLoginOver), true},
      {_REQUEST_HTTP_SENDPOST, TEndedLogin::Answer(kRequestLoginOver), true},
      {_REQUEST_HTTP_REVOKEMSG, TEndedLogin::RunQuiet(), false},
  };
  Gate gate;
  THttpRequestService service(&RecordingOwner);
  for (const auto& c : codes) {
    // Every executor blocks in the gate and then returns 3 with "done", so the login can be ended
    // while all three are running.
    service.RegisterExecutor(c.code, c.rule, [&](THttpRequestService&, TAPIPacket* p) {
      gate.Enter();
      p->s4 = "done";
      return 3;
    });
  }
  service.Start();
  for (const auto& c : codes) service.Enqueue(MakePacket(c.code, 9));
  // Three codes on four workers, so all three are running at once before the login ends.
  ASSERT_TRUE(gate.WaitInside(static_cast<int>(std::size(codes))));
  TAccountScope::EndLogin();
  gate.Open();
  ASSERT_TRUE(WaitUntil([&] { return gate.Inside() == 0 && service.QueuedCount() == 0; }));
  for (const auto& c : codes)
    if (c.answered) {
      ASSERT_TRUE(CallbackRecorder::Get().WaitFor(c.code, 9)) << c.code;
    }
  service.Stop();
  for (const auto& c : codes) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(CallbackRecorder::Get().Count(c.code, 9), c.answered ? 1u : 0u);
    if (!c.answered) continue;
    auto r = CallbackRecorder::Get().WaitFor(c.code, 9);
    // The answer carries the executor's own result, 3, not kRequestLoginOver, because the request
    // was already running.
    EXPECT_EQ(r->a, 3);
    EXPECT_EQ(r->text, "done");
  }
}

// An executor may also leave its result in packet->a instead of returning it.
TEST_F(ServiceQueueTest, ExecutorsThatFillTheResultInPlaceAreAnsweredWithIt) {
  THttpRequestService service(&RecordingOwner);
  // The lambda returns nothing. Its result is the a it writes into the packet, here 7.
  service.RegisterExecutor(kSlowCode, TEndedLogin::Run(), [](THttpRequestService&, TAPIPacket* p) {
    p->a = 7;
    p->s4 = "filled " + p->s1;
  });
  service.Start();
  service.Enqueue(MakePacket(kSlowCode, 3, "in place"));
  auto r = CallbackRecorder::Get().WaitFor(kSlowCode, 3);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->a, 7);
  EXPECT_EQ(r->text, "filled in place");
  service.Stop();
}

TEST_F(ServiceQueueTest, AThrowingExecutorIsStillAnsweredOnce) {
  THttpRequestService service(&RecordingOwner);
  service.RegisterExecutor(
      kSlowCode, TEndedLogin::Run(),
      [](THttpRequestService&, TAPIPacket*) -> int { throw std::runtime_error("boom"); });
  service.Start();
  service.Enqueue(MakePacket(kSlowCode, 5));
  auto r = CallbackRecorder::Get().WaitFor(kSlowCode, 5);
  ASSERT_TRUE(r);
  // A throwing executor still gets exactly one answer, with a = kExecutorFault.
  EXPECT_EQ(r->a, kExecutorFault);
  service.Stop();
  EXPECT_EQ(CallbackRecorder::Get().Count(kSlowCode, 5), 1u);
}

// Stop answers what is running, frees what is queued without a callback, and
// frees whatever arrives afterwards.
TEST_F(ServiceQueueTest, StopFreesQueuedRequestsWithoutAnsweringThem) {
  Gate gate;
  THttpRequestService service(&RecordingOwner);
  service.RegisterExecutor(kSlowCode, TEndedLogin::Run(), [&](THttpRequestService&, TAPIPacket*) {
    gate.Enter();
    return 0;
  });
  service.Start();
  // 24 packets for four workers: four run and 20 stay queued.
  for (int id = 1; id <= 24; ++id) service.Enqueue(MakePacket(kSlowCode, id));
  ASSERT_TRUE(gate.WaitInside(4));

  // Stop runs on another thread because it waits for the four executors held in the gate.
  std::thread stopper([&] { service.Stop(); });
  // The gate opens only once Stop has begun, so the 20 queued packets are not started.
  ASSERT_TRUE(WaitUntil([&] { return service.IsStopping(); }));
  gate.Open();
  stopper.join();

  // Only the four that were running entered the executor, and only those four were answered.
  EXPECT_EQ(gate.Entered(), 4);
  EXPECT_EQ(CallbackRecorder::Get().ReportsWith(kSlowCode).size(), 4u);
  EXPECT_EQ(service.QueuedCount(), 0u);
  // A packet that arrives after Stop is freed at once and never queued.
  service.Enqueue(MakePacket(kSlowCode, 99));
  EXPECT_EQ(service.QueuedCount(), 0u);
  // A second Stop adds no answers.
  service.Stop();
  EXPECT_EQ(CallbackRecorder::Get().ReportsWith(kSlowCode).size(), 4u);
}

TEST_F(ServiceQueueTest, AServiceNeverStartedFreesItsQueueUnanswered) {
  {
    THttpRequestService service(&RecordingOwner);
    // Fifty packets queued on a service that never started.
    for (int id = 1; id <= 50; ++id) service.Enqueue(MakePacket(_REQUEST_HTTP_SENDGET, id));
    EXPECT_EQ(service.QueuedCount(), 50u);
  }
  // Destroying the service freed the queue without any callback.
  EXPECT_TRUE(CallbackRecorder::Get().Reports().empty());
}

TEST_F(ServiceQueueTest, WorkersEndWhenTheEngineStops) {
  THttpRequestService service(&RecordingOwner);
  service.Start();
  ASSERT_TRUE(CallbackRecorder::Get().WaitForCount(_EVENT_REPORT_RUN, 4));
  // The engine-wide stop flag makes the workers end on their own, without Stop being called.
  SetEngineStopping(true);
  bool ended = WaitUntil([&] {
    for (int i = 0; i < THttpRequestService::kWorkerCount; ++i)
      if (service.IsWorkerAlive(i)) return false;
    return true;
  });
  // Reset before the checks, so that later tests start with the flag cleared.
  SetEngineStopping(false);
  EXPECT_TRUE(ended);
  // IsRunning is false once every worker has ended; Stop is still called afterwards.
  EXPECT_FALSE(service.IsRunning());
  service.Stop();
}

// Counts Start and Stop calls and records each relogin value in a Log owned by the test, which
// outlives the service that destroys the worker.
class FakeBackgroundWorker : public TBackgroundWorker {
 public:
  struct Log {
    std::mutex mutex;
    int starts = 0;
    int stops = 0;
    std::vector<int> logins;
  };
  explicit FakeBackgroundWorker(Log* log) : m_log(log) {}
  int Start() override {
    std::lock_guard<std::mutex> lock(m_log->mutex);
    ++m_log->starts;
    return 1;
  }
  void Stop() override {
    std::lock_guard<std::mutex> lock(m_log->mutex);
    ++m_log->stops;
  }
  void PostLoginTasks(int relogin) override {
    std::lock_guard<std::mutex> lock(m_log->mutex);
    m_log->logins.push_back(relogin);
  }

 private:
  Log* m_log;
};

TEST_F(ServiceQueueTest, LoginIsForwardedToTheBackgroundWorkerWhenOneIsInstalled) {
  {
    // Without a background worker a login changes nothing.
    THttpRequestService service(&RecordingOwner);
    service.Start();
    // Without a worker factory, a login has no effect.
    service.SetLoggedIn(0);
    service.Stop();
  }
  FakeBackgroundWorker::Log log;
  {
    THttpRequestService service(&RecordingOwner);
    service.SetBackgroundWorkerFactory(
        [&](THttpRequestService&) { return std::make_unique<FakeBackgroundWorker>(&log); });
    // Before Start no background worker exists, so this login is not forwarded.
    service.SetLoggedIn(0);  // not started: no worker yet
    service.Start();
    // A second Start creates no second background worker: starts ends at 1.
    service.Start();
    service.SetLoggedIn(0);
    service.SetLoggedIn(1);
    service.Stop();
    // After Stop the worker is gone, so only the two logins made while running appear: 0, then 1.
    service.SetLoggedIn(0);  // stopped: gone again
  }
  std::lock_guard<std::mutex> lock(log.mutex);
  EXPECT_EQ(log.starts, 1);
  EXPECT_EQ(log.stops, 1);
  EXPECT_EQ(log.logins, (std::vector<int>{0, 1}));
}

}  // namespace
