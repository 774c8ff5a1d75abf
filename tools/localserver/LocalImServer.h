// The local server's UDP IM server: the IM logins (one per account and device type, a
// newer one kicking the older out), the clients' leaving and re-registering, and the
// pushes to the devices online.
#ifndef TESMO_TOOLS_LOCALSERVER_LOCALIMSERVER_H
#define TESMO_TOOLS_LOCALSERVER_LOCALIMSERVER_H

#include <json/json.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "LocalSessions.h"
#include "fakes/FakeIMSessionServer.h"

class LocalWorld;

class LocalImServer {
 public:
  // What a kicked-out client is told, unless the control gives another reason.
  static constexpr const char* kLoggedInElsewhere = "Your account logged in elsewhere.";

  LocalImServer(const LocalWorld& world, LocalSessions& sessions);
  LocalImServer(const LocalImServer&) = delete;
  LocalImServer& operator=(const LocalImServer&) = delete;

  // Listens on port (0: any free one); false when it could not.
  bool Open(int port, size_t recordLimit);
  int Port() const;

  // Sends an IM packet text to the account's clients that are online (one per device
  // type), but for the device type left out; false when it reached none.
  bool PushTo(const std::string& account, const std::string& text,
              std::optional<int> leaveOutDevice = std::nullopt);
  // Tells a registration that it is no longer the account's (by: the registration that
  // replaced it, "" when none did).
  void KickOut(const LocalSessions::Registration& registration, const std::string& by = "",
               const std::string& reason = kLoggedInElsewhere);
  // "pushes: N sent, M unanswered".
  std::string Status();

 private:
  std::string ImLogin(const FakeIMServer::Record& login);
  // The device type an IM login's params name; 0 when they name none.
  static int DeviceTypeOf(const Json::Value& params);
  void ImText(const FakeIMServer::Record& text);
  void CountPush();

  const LocalWorld& m_world;
  LocalSessions& m_sessions;
  std::mutex m_mutex;
  size_t m_pushes = 0;
  std::unique_ptr<FakeIMSessionServer> m_im;
};

#endif
