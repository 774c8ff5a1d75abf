// Who is logged in and where each account's IM clients listen: the login sessions
// (the token every request carries -> account) and the IM registrations (one per
// account and device type -> the client's address). Kept in sessions.json of the
// state folder, so a restarted server still knows the clients: their requests are
// served and pushes reach them until they register again on their own (an IM login,
// or the periodic re-registration text from the registered address).
//
// As a real deployment does, a newer IM login of an account on the same device type
// replaces the older one, which the server then tells it was logged in elsewhere
// (the caller sends the kick-out). Replaced registrations are remembered a while, so
// that a later packet of theirs is answered with the kick-out again, never taken for
// a client that is still there.
#ifndef TESMO_TOOLS_LOCALSERVER_LOCALSESSIONS_H
#define TESMO_TOOLS_LOCALSERVER_LOCALSESSIONS_H

#include <json/json.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class LocalStore;

class LocalSessions {
 public:
  static constexpr const char* kStateFile = "sessions.json";
  // Sessions kept per account; an older one ends when a newer login passes it.
  static constexpr size_t kSessionsPerAccount = 16;
  // Replaced registrations remembered for a late packet of theirs.
  static constexpr size_t kReplacedKept = 64;
  // A replaced registration is told again at most this often.
  static constexpr std::chrono::seconds kRetellAfter{5};
  // The device type of a registration kept by a run that did not note it: the desktop
  // program's, the only client such runs served.
  static constexpr int kKeptDeviceType = 2;

  struct Registration {
    std::string account;
    int device = 0;  // the device type the IM login named
    std::string host;
    int port = 0;
    std::string registration;  // the IM login's transid
    // Heard from since this start (an IM login or a re-registration); false for one
    // kept from an earlier run.
    bool heard = false;
  };

  // Reads what an earlier run kept, for the accounts known (others are dropped).
  void Load(LocalStore& store, const std::function<bool(const std::string&)>& known);

  // A new session of the account under token (the caller makes it unguessable).
  void Open(const std::string& token, const std::string& account);
  // The account whose session the token is; "" when none.
  std::string AccountOf(const std::string& token) const;
  bool HasSession(const std::string& account) const;
  // An IM login. The registration it replaces (the account's on that device type),
  // when that was another client's: the one to be kicked out.
  std::optional<Registration> Register(const Registration& login);
  // The periodic re-registration text from host:port: true when it names a
  // registration at that address not yet heard from since the start.
  bool Reregister(const std::string& account, const std::string& host, int port);
  // The registered client at host:port whose account ends its text ("R" + device +
  // account, or "r" ...); none when there is no such client.
  std::optional<Registration> At(const std::string& text, const std::string& host, int port) const;
  // The same among the registrations replaced or ended since the start, when that one
  // is due to be told again: a client sends its re-registration text several times in
  // a row, and is told once.
  std::optional<Registration> ReplacedAt(const std::string& text, const std::string& host,
                                         int port);
  // The client at host:port left (its unregister text, "R" + device + account): its
  // registration ends, and a replaced one there is forgotten.
  void Unregister(const std::string& text, const std::string& host, int port);
  // The account's registrations, one per device type.
  std::vector<Registration> Online(const std::string& account) const;
  // Ends the account's sessions and registrations (a kick-out); the registrations.
  std::vector<Registration> End(const std::string& account);

 private:
  Json::Value ToJsonLocked() const;
  void RememberReplacedLocked(const Registration& replaced);
  // Writes the state file; the snapshot is taken under the save lock, so files are
  // written in the order of the changes.
  void Save();

  LocalStore* m_store = nullptr;
  std::mutex m_saveMutex;
  mutable std::mutex m_mutex;                                  // guards everything below
  std::deque<std::pair<std::string, std::string>> m_sessions;  // token, account; oldest first
  std::vector<Registration> m_registrations;                   // one per account and device type
  struct Replaced {
    Registration registration;
    std::chrono::steady_clock::time_point told;  // last told again; never at first
  };
  std::deque<Replaced> m_replaced;  // oldest first
};

#endif
