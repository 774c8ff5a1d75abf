// How accounts log in on the local server: registration by verification code or by an
// earlier QR scan (the entry server), the verification code, the QR poll and its
// confirmation, and the login that opens a session (the user server).
#ifndef TESMO_TOOLS_LOCALSERVER_LOCALLOGINS_H
#define TESMO_TOOLS_LOCALSERVER_LOCALLOGINS_H

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "fakes/FakeHttpServer.h"
#include "fakes/FakeLoginServer.h"

class LocalSessions;
class LocalWorld;
struct LocalAccount;

class LocalLogins {
 public:
  // What a login reply tells of the account: its profile and the servers.
  using ProfileOf = std::function<FakeLoginServer::Profile(const LocalAccount& account)>;

  LocalLogins(const LocalWorld& world, LocalSessions& sessions, ProfileOf profileOf);
  LocalLogins(const LocalLogins&) = delete;
  LocalLogins& operator=(const LocalLogins&) = delete;

  // Registers the paths on the entry server and on the user server.
  void Mount(FakeHttpServer& entry, FakeHttpServer& user);

  // The control's QR commands: confirm QR codes by themselves or not; confirm the
  // newest one as account (the answer line).
  void SetQRAuto(bool on);
  std::string ConfirmNewestQR(const std::string& account);

 private:
  struct QRPoll {
    std::chrono::steady_clock::time_point first;
    std::string device;
    std::string confirmedAs;
  };

  FakeReply Register(const FakeRequest& request);
  FakeReply AccountInfo(const FakeRequest& request);
  FakeReply Login(const FakeRequest& request);
  FakeReply CheckCode(const FakeRequest& request);
  FakeReply QR(const std::string& key, const std::string& device);
  // A registration reply for the account; remembers the token its login will carry.
  FakeReply Registered(const LocalAccount& account);
  // m_mutex held: the enciphered token of a QR code confirmed as account.
  std::string ConfirmQR(const std::string& key, const std::string& account);

  const LocalWorld& m_world;
  LocalSessions& m_sessions;
  const ProfileOf m_profileOf;
  std::mutex m_mutex;                                      // guards everything below
  std::map<std::string, std::string> m_loginTokens;        // login header -> account
  std::map<std::string, std::string> m_accountInfoTokens;  // accountinfo header -> account
  std::map<std::string, QRPoll> m_qrPolls;
  std::string m_lastQRKey;
  bool m_qrAuto = true;
};

#endif
