#include "db/TAccountScope.h"

#include <atomic>
#include <mutex>

#include "base/TAutoLock.h"
#include "db/TDatabaseLock.h"

namespace {
std::atomic<uint64_t> g_database{1};
std::atomic<uint64_t> g_login{1};
// False from the end of a login to the start of the next: what the IM server sends
// meanwhile was sent to the login that ended.
bool g_loginOpen = true;
// A stamp's values are read together, never one from before a change and one after.
std::mutex g_stampMutex;
// The login of a push received while none is open: no login's.
constexpr uint64_t kNoLogin = 0;
thread_local bool t_scoped = false;
thread_local TAccountScope::Stamp t_stamp;
}  // namespace

TAccountScope::TAccountScope(const Stamp& stamp) : m_hadScope(t_scoped), m_previous(t_stamp) {
  t_scoped = true;
  t_stamp = stamp;
}

TAccountScope::~TAccountScope() {
  t_scoped = m_hadScope;
  t_stamp = m_previous;
}

TAccountScope::Stamp TAccountScope::Current() {
  std::lock_guard<std::mutex> lock(g_stampMutex);
  Stamp stamp;
  stamp.database = g_database.load();
  stamp.login = g_login.load();
  return stamp;
}

TAccountScope::Stamp TAccountScope::CurrentLogin() {
  std::lock_guard<std::mutex> lock(g_stampMutex);
  Stamp stamp;
  stamp.database = g_database.load();
  stamp.login = g_loginOpen ? g_login.load() : kNoLogin;
  stamp.loginBound = true;
  return stamp;
}

TAccountScope::Stamp TAccountScope::OfThread() { return t_scoped ? t_stamp : Current(); }

void TAccountScope::NewDatabase() {
  TAutoLock lock(DatabaseMutex());
  std::lock_guard<std::mutex> stamps(g_stampMutex);
  ++g_database;
  ++g_login;
}

void TAccountScope::BeginLogin() {
  std::lock_guard<std::mutex> stamps(g_stampMutex);
  g_loginOpen = true;
}

void TAccountScope::EndLogin() {
  TAutoLock lock(DatabaseMutex());
  std::lock_guard<std::mutex> stamps(g_stampMutex);
  ++g_login;
  g_loginOpen = false;
}

bool TAccountScope::IsStale() {
  if (!t_scoped) return false;
  return t_stamp.database != g_database.load() ||
         (t_stamp.loginBound && t_stamp.login != g_login.load());
}

bool TAccountScope::IsLoginOver() { return t_scoped && t_stamp.login != g_login.load(); }
