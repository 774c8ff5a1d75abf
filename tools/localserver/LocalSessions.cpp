/*
 * Keeps the login sessions (token to account) and the IM registrations (at most one per account
 * and device type) in memory under m_mutex, and writes them to the state file through a LocalStore
 * after each change that is stored. Load must run first: it sets the store, and until then Save
 * writes nothing. Register and End move displaced registrations into a bounded replaced list,
 * which ReplacedAt answers from at a limited rate. Unregister, or a new Register from the same
 * address, clears that list again. Each changing method edits under m_mutex, then calls Save only
 * after releasing it.
 */
#include "LocalSessions.h"

#include <algorithm>

#include "LocalStore.h"

namespace {

// Yields "" when v is not an object or the member is not a string, so callers treat a malformed
// entry as an absent one.
std::string Text(const Json::Value& v, const char* key) {
  return v.isObject() && v[key].isString() ? v[key].asString() : std::string();
}

// A session text of the client: a letter, its device type and its account.
bool Names(const std::string& text, const LocalSessions::Registration& r) {
  // The first character is skipped and never checked, so both "R" and "r" texts match. Example:
  // device 2 and account "a@x" give tail "2a@x", and "R2a@x" (5 characters) matches from index 1.
  const std::string tail = std::to_string(r.device) + r.account;
  return text.size() == tail.size() + 1 && text.compare(1, tail.size(), tail) == 0;
}

bool SameAddress(const LocalSessions::Registration& r, const std::string& host, int port) {
  return r.host == host && r.port == port;
}

}  // namespace

// The file is read before m_mutex is taken, so the store's I/O never holds the lock. All three
// collections are cleared even when nothing loads.
void LocalSessions::Load(LocalStore& store, const std::function<bool(const std::string&)>& known) {
  Json::Value kept;
  const bool loaded = store.LoadJson(kStateFile, &kept);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_store = &store;
  m_sessions.clear();
  m_registrations.clear();
  m_replaced.clear();
  if (!loaded) return;
  for (const Json::Value& s : kept["sessions"]) {
    const std::string token = Text(s, "token");
    const std::string account = Text(s, "account");
    // Sessions with an empty token, or of an account the world no longer has, are dropped.
    // Duplicates are not checked.
    if (token.empty() || !known(account)) continue;
    m_sessions.emplace_back(token, account);
  }
  for (const Json::Value& r : kept["registrations"]) {
    Registration reg;
    reg.account = Text(r, "account");
    // A non-object entry gets a null port, which fails the isInt test below and is skipped.
    const Json::Value& port = r.isObject() ? r["port"] : Json::Value();
    // Only ports 1 through 65535 are kept.
    if (!known(reg.account) || !port.isInt() || port.asInt() <= 0 || port.asInt() > 65535) continue;
    const Json::Value& device = r["device"];
    // An entry without a device type is taken as the desktop client's.
    reg.device = device.isInt() ? device.asInt() : kKeptDeviceType;
    reg.host = Text(r, "host");
    reg.port = port.asInt();
    reg.registration = Text(r, "registration");
    if (reg.host.empty()) continue;
    // One per account and device type, the last kept winning.
    m_registrations.erase(std::remove_if(m_registrations.begin(), m_registrations.end(),
                                         [&](const Registration& o) {
                                           return o.account == reg.account &&
                                                  o.device == reg.device;
                                         }),
                          m_registrations.end());
    // heard stays false, so the first re-registration from this address makes Reregister return
    // true.
    m_registrations.push_back(reg);
  }
}

// The caller must hold m_mutex. It writes the same keys Load reads. heard and the replaced list
// are not stored, so both start over after a restart.
Json::Value LocalSessions::ToJsonLocked() const {
  Json::Value state(Json::objectValue);
  state["sessions"] = Json::Value(Json::arrayValue);
  for (const auto& s : m_sessions) {
    Json::Value e(Json::objectValue);
    e["token"] = s.first;
    e["account"] = s.second;
    state["sessions"].append(e);
  }
  state["registrations"] = Json::Value(Json::arrayValue);
  for (const Registration& r : m_registrations) {
    Json::Value e(Json::objectValue);
    e["account"] = r.account;
    e["device"] = r.device;
    e["host"] = r.host;
    e["port"] = r.port;
    e["registration"] = r.registration;
    state["registrations"].append(e);
  }
  return state;
}

// m_saveMutex is held across both the snapshot and the write, so concurrent Saves write their
// snapshots in the order they were taken. The lock order is m_saveMutex then m_mutex, so a caller
// must not hold m_mutex here, or the non-recursive lock deadlocks.
void LocalSessions::Save() {
  std::lock_guard<std::mutex> order(m_saveMutex);
  Json::Value state;
  LocalStore* store = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    store = m_store;
    state = ToJsonLocked();
  }
  // Before Load has set a store, the change stays in memory only.
  if (store) store->SaveJson(kStateFile, state);
}

void LocalSessions::Open(const std::string& token, const std::string& account) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.emplace_back(token, account);
    // Since m_sessions is oldest first, find_if below removes the account's oldest token. Example:
    // the 17th login of an account drops its first. Only one session is removed per call.
    const size_t mine = std::count_if(m_sessions.begin(), m_sessions.end(),
                                      [&](const auto& s) { return s.second == account; });
    if (mine > kSessionsPerAccount) {
      m_sessions.erase(std::find_if(m_sessions.begin(), m_sessions.end(),
                                    [&](const auto& s) { return s.second == account; }));
    }
  }
  Save();
}

std::string LocalSessions::AccountOf(const std::string& token) const {
  // An empty token never resolves, even if one was stored.
  if (token.empty()) return "";
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const auto& s : m_sessions) {
    if (s.first == token) return s.second;
  }
  return "";
}

bool LocalSessions::HasSession(const std::string& account) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return std::any_of(m_sessions.begin(), m_sessions.end(),
                     [&](const auto& s) { return s.second == account; });
}

void LocalSessions::RememberReplacedLocked(const Registration& replaced) {
  // told starts default-constructed, so the first ReplacedAt for this entry answers at once. Past
  // kReplacedKept entries, the oldest is forgotten.
  m_replaced.push_back({replaced, {}});
  if (m_replaced.size() > kReplacedKept) m_replaced.pop_front();
}

std::optional<LocalSessions::Registration> LocalSessions::Register(const Registration& login) {
  std::optional<Registration> replaced;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    Registration now = login;
    // The stored copy is marked heard, since an IM login is itself a sign of life this run.
    now.heard = true;
    auto it =
        std::find_if(m_registrations.begin(), m_registrations.end(), [&](const Registration& r) {
          return r.account == login.account && r.device == login.device;
        });
    // The same client logging in again (a resent login, a new login from its socket)
    // replaces nobody.
    if (it != m_registrations.end() && !SameAddress(*it, login.host, login.port) &&
        it->registration != login.registration) {
      // Example: the same transid arriving from a new port moves the address, but returns nothing
      // to kick out.
      replaced = *it;
      RememberReplacedLocked(*it);
    }
    // Overwriting in place keeps the one-per-account-and-device rule.
    if (it != m_registrations.end()) {
      *it = now;
    } else {
      m_registrations.push_back(now);
    }
    // The address is a registered client again.
    m_replaced.erase(std::remove_if(m_replaced.begin(), m_replaced.end(),
                                    [&](const Replaced& r) {
                                      // Removes any remembered replaced client at the new login's
                                      // address, so it is no longer answered with a kick-out.
                                      return SameAddress(r.registration, login.host, login.port);
                                    }),
                     m_replaced.end());
  }
  Save();
  return replaced;
}

bool LocalSessions::Reregister(const std::string& account, const std::string& host, int port) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Only from the address registered: an IM login (which proves the account) moves it.
  auto it = std::find_if(
      m_registrations.begin(), m_registrations.end(),
      [&](const Registration& r) { return r.account == account && SameAddress(r, host, port); });
  // Returns false both for an address with no registration and for one already heard from. Nothing
  // is saved, because heard is not stored.
  if (it == m_registrations.end()) return false;
  const bool first = !it->heard;
  it->heard = true;
  return first;
}

std::optional<LocalSessions::Registration> LocalSessions::At(const std::string& text,
                                                             const std::string& host,
                                                             int port) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const Registration& r : m_registrations) {
    // The device type and an account may both be digits: the address tells.
    if (SameAddress(r, host, port) && Names(text, r)) return r;
  }
  return std::nullopt;
}

std::optional<LocalSessions::Registration> LocalSessions::ReplacedAt(const std::string& text,
                                                                     const std::string& host,
                                                                     int port) {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> lock(m_mutex);
  // Searched newest first. The first match decides, even when it is not due, so older entries at
  // the same address are not reached.
  for (auto it = m_replaced.rbegin(); it != m_replaced.rend(); ++it) {
    if (!SameAddress(it->registration, host, port) || !Names(text, it->registration)) continue;
    // Example: told at t, a packet at t+3s gets nothing, while one at t+6s is returned and told
    // becomes t+6s.
    if (it->told != std::chrono::steady_clock::time_point{} && now - it->told < kRetellAfter)
      return std::nullopt;
    it->told = now;
    return it->registration;
  }
  return std::nullopt;
}

void LocalSessions::Unregister(const std::string& text, const std::string& host, int port) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto at = [&](const Registration& r) { return SameAddress(r, host, port) && Names(text, r); };
    m_replaced.erase(std::remove_if(m_replaced.begin(), m_replaced.end(),
                                    [&](const Replaced& r) { return at(r.registration); }),
                     m_replaced.end());
    const size_t before = m_registrations.size();
    m_registrations.erase(std::remove_if(m_registrations.begin(), m_registrations.end(), at),
                          m_registrations.end());
    // Dropping only replaced entries changes nothing stored, so no write is made.
    if (m_registrations.size() == before) return;
  }
  Save();
}

std::vector<LocalSessions::Registration> LocalSessions::Online(const std::string& account) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<Registration> out;
  for (const Registration& r : m_registrations) {
    // Returns copies, so the caller may use them after the lock is released.
    if (r.account == account) out.push_back(r);
  }
  return out;
}

std::vector<LocalSessions::Registration> LocalSessions::End(const std::string& account) {
  std::vector<Registration> ended;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Registration& r : m_registrations) {
      if (r.account != account) continue;
      ended.push_back(r);
      // Each ended registration is remembered as replaced, so its later packets get the kick-out.
      RememberReplacedLocked(r);
    }
    m_registrations.erase(
        std::remove_if(m_registrations.begin(), m_registrations.end(),
                       [&](const Registration& r) { return r.account == account; }),
        m_registrations.end());
    m_sessions.erase(std::remove_if(m_sessions.begin(), m_sessions.end(),
                                    [&](const auto& s) { return s.second == account; }),
                     m_sessions.end());
  }
  // Saves even when the account had nothing, and the account's tokens stop resolving.
  Save();
  return ended;
}
