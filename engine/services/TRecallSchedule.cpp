#include "services/TRecallSchedule.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>

#include "db/TAccountScope.h"

namespace {

using Clock = std::chrono::steady_clock;
using Login = uint64_t;  // TAccountScope's login counter, which only grows

struct Backoff {
  int failures = 0;
  Clock::time_point due;  // not asked before then
};

struct Memory {
  std::mutex mutex;
  Login login = 0;    // the login the memory is about
  Login loggedIn = 0;  // the login that last logged in
  bool read = false;  // the login's waiting recalls were read from the database
  Login run = 0;      // the login whose run is queued or under way; 0: none
  bool again = false;
  std::map<std::string, Backoff> groups;  // groups with recalls waiting
};

Memory& Remembered() {
  static Memory* memory = new Memory;  // used until the process ends
  return *memory;
}

// Brings the memory to login; false when login is an earlier one than the memory's
// (work of a login that is over).
bool Follow(Memory& memory, Login login) {
  if (login < memory.login) return false;
  if (login > memory.login) {
    memory.login = login;
    memory.read = false;
    memory.again = false;
    memory.groups.clear();
  }
  return true;
}

// True for the run of the memory's login, on its own thread.
bool RunsNow(const Memory& memory) {
  const Login login = TAccountScope::OfThread().login;
  return memory.run == login && memory.login == login;
}

bool StartRun(Memory& memory) {
  if (memory.run == memory.login) {
    memory.again = true;
    return false;
  }
  memory.run = memory.login;
  return true;
}

}  // namespace

int TRecallSchedule::RetryDelayMs(int failures) {
  int delay = kFirstRetryMs;
  for (int i = 1; i < failures && delay < kLastRetryMs; ++i) delay *= 2;
  return std::min(delay, kLastRetryMs);
}

bool TRecallSchedule::Want(const std::string& group) {
  Memory& memory = Remembered();
  std::lock_guard<std::mutex> lock(memory.mutex);
  if (!Follow(memory, TAccountScope::OfThread().login)) return false;
  memory.groups.emplace(group, Backoff{0, Clock::now()});
  return StartRun(memory);
}

bool TRecallSchedule::Wake() {
  Memory& memory = Remembered();
  std::lock_guard<std::mutex> lock(memory.mutex);
  if (!Follow(memory, TAccountScope::OfThread().login)) return false;
  if (memory.read && memory.groups.empty()) return false;
  return StartRun(memory);
}

void TRecallSchedule::LoggedIn() {
  Memory& memory = Remembered();
  std::lock_guard<std::mutex> lock(memory.mutex);
  memory.loggedIn = TAccountScope::Current().login;
}

bool TRecallSchedule::Tick() {
  Memory& memory = Remembered();
  const Clock::time_point now = Clock::now();
  std::lock_guard<std::mutex> lock(memory.mutex);
  const Login login = TAccountScope::Current().login;
  // The session ticks on for a moment after a logout or a switch of database: the
  // servers are asked only for a login that is in.
  if (memory.loggedIn != login || !Follow(memory, login)) return false;
  if (memory.run == memory.login) return false;
  bool due = !memory.read;
  for (const auto& [group, backoff] : memory.groups) due = due || backoff.due <= now;
  return due && StartRun(memory);
}

void TRecallSchedule::Abandon() {
  Memory& memory = Remembered();
  std::lock_guard<std::mutex> lock(memory.mutex);
  memory.run = 0;
  memory.again = false;
}

bool TRecallSchedule::Begin() {
  Memory& memory = Remembered();
  std::lock_guard<std::mutex> lock(memory.mutex);
  const Login login = TAccountScope::OfThread().login;
  if (!Follow(memory, login) || memory.run != login) return false;
  memory.again = false;
  return true;
}

void TRecallSchedule::Waiting(const std::set<std::string>& groups) {
  Memory& memory = Remembered();
  const Clock::time_point now = Clock::now();
  std::lock_guard<std::mutex> lock(memory.mutex);
  if (!RunsNow(memory)) return;
  memory.read = true;
  std::map<std::string, Backoff> kept;
  for (const std::string& group : groups) {
    auto known = memory.groups.find(group);
    kept[group] = known != memory.groups.end() ? known->second : Backoff{0, now};
  }
  memory.groups.swap(kept);
}

bool TRecallSchedule::Due(const std::string& group) {
  Memory& memory = Remembered();
  std::lock_guard<std::mutex> lock(memory.mutex);
  auto found = memory.groups.find(group);
  return found == memory.groups.end() || found->second.due <= Clock::now();
}

void TRecallSchedule::Failed(const std::string& group) {
  Memory& memory = Remembered();
  std::lock_guard<std::mutex> lock(memory.mutex);
  if (!RunsNow(memory)) return;
  Backoff& backoff = memory.groups[group];
  ++backoff.failures;
  backoff.due = Clock::now() + std::chrono::milliseconds(RetryDelayMs(backoff.failures));
}

void TRecallSchedule::Answered(const std::string& group) {
  Memory& memory = Remembered();
  std::lock_guard<std::mutex> lock(memory.mutex);
  if (!RunsNow(memory)) return;
  auto found = memory.groups.find(group);
  if (found != memory.groups.end()) found->second = Backoff{0, Clock::now()};
}

bool TRecallSchedule::End() {
  Memory& memory = Remembered();
  std::lock_guard<std::mutex> lock(memory.mutex);
  const Login login = TAccountScope::OfThread().login;
  if (memory.run != login) return false;
  if (memory.again && memory.login == login && !TAccountScope::IsLoginOver()) {
    memory.again = false;
    return true;
  }
  memory.run = 0;
  memory.again = false;
  return false;
}

void TRecallSchedule::Clear() {
  Memory& memory = Remembered();
  std::lock_guard<std::mutex> lock(memory.mutex);
  memory.login = 0;
  memory.loggedIn = 0;
  memory.read = false;
  memory.run = 0;
  memory.again = false;
  memory.groups.clear();
}
