// The local server: every server the system talks to, on 127.0.0.1, from one world.
//
//   entry (server key LOGIN, the address TESMO_SERVER names): registration by code,
//       by an earlier QR scan, the verification code, the QR poll, the configuration
//       file "/bit/app.cfg", the download page "/down/" and the web page "/";
//   USERSERVER: the login and the QR poll by key; GROUPSERVER; IMSERVER: sending;
//   PUBSERVER: the coin list and dump reports; SPEECHSERVER: a translation that
//   only marks the text with the language asked for; all over HTTPS;
//   the download server (plain HTTP) for uploaded and world files; the file store's
//   tracker and storage node; the UDP IM server.
// The login replies name all of them, so a client finds everything from the entry.
// This object composes the servers and owns what they share (the world, the state
// folder, the addresses); what each serves is a part of its own: the logins
// (LocalLogins), the UDP IM server (LocalImServer), sending (LocalMessaging) and who
// is in which group (LocalGroupDirectory). The parts know nothing of this object.
//
// Path handlers of other servers plug in through LocalPathPlugins() (LocalPlugins.cpp):
// each plug-in gets this object and registers routes on Http(key), reading the world
// (World().Root() holds the whole file) and the sessions (AccountOf).
#ifndef TESMO_TOOLS_LOCALSERVER_LOCALSERVER_H
#define TESMO_TOOLS_LOCALSERVER_LOCALSERVER_H

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LocalGroupDirectory.h"
#include "LocalImServer.h"
#include "LocalInvites.h"
#include "LocalLogins.h"
#include "LocalMessaging.h"
#include "LocalPorts.h"
#include "LocalScheduler.h"
#include "LocalSessions.h"
#include "LocalStore.h"
#include "LocalWorld.h"
#include "fakes/FakeFileStore.h"
#include "fakes/FakeHttpServer.h"
#include "fakes/FakeLoginServer.h"
#include "fakes/TestCertificates.h"

class LocalServer {
 public:
  struct Options {
    std::string stateDir;  // "" keeps nothing after the run
    int entryPort = 0;     // 0: the port kept in the state folder, else any free one
  };
  static constexpr int64_t kFirstMsgid = LocalMessaging::kFirstMsgid;
  static constexpr const char* kLoggedInElsewhere = LocalImServer::kLoggedInElsewhere;
  // The HTTPS servers by server key, entry first.
  static const std::vector<std::string>& HttpKeys();

  LocalServer(const LocalWorld& world, const Options& options);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  bool Start(std::string* error);
  void Stop();

  // "key URL" lines of every server, then TESMO_SERVER= and TESMO_CA_FILE= lines.
  std::string Describe() const;
  std::string EntryAddress() const;  // "127.0.0.1:port"
  std::string CaFile() const { return m_certs.caFile; }
  // The port kept for a server of the state folder (0: none yet), and keeping one
  // (for the control port, which main opens).
  int KeptPort(const std::string& key) const { return m_ports.Get(key); }
  void KeepPort(const std::string& key, int port) { m_ports.Keep(m_store, key, port); }
  std::string PortsFile() const;

  // One control command line; the answer text (one or more lines).
  std::string Command(const std::string& line);

  // For path plug-ins.
  const LocalWorld& World() const { return m_world; }
  FakeHttpServer& Http(const std::string& key);  // a key of HttpKeys()
  std::string Address(const std::string& key);   // "127.0.0.1:port" of a server key
  // The account whose session token the request carries ("" when none).
  std::string AccountOf(const FakeRequest& request);
  // Sends an IM packet text to the account's clients that are online (one per device
  // type), but for the device type left out; false when it reached none.
  bool PushTo(const std::string& account, const std::string& text,
              std::optional<int> leaveOutDevice = std::nullopt) {
    return m_im.PushTo(account, text, leaveOutDevice);
  }
  // Replaces ${ENTRY}, ${DOWN} and the other server names in a world text (once the
  // servers are started: before, their ports are not known).
  std::string Fill(const std::string& text) const;
  // The other way round, for texts kept across runs, whose ports change.
  std::string Unfill(const std::string& text) const;
  // Runs step once the servers listen, before Start returns (for a plug-in that fills
  // world texts with the addresses).
  void AfterStart(std::function<void()> step);
  LocalStore& Store() { return m_store; }
  // Every message the server knows, oldest first: the world's history (addresses
  // filled in), then what was sent through it (kept across runs with --state).
  std::vector<LocalMessage> Messages() const { return m_messaging->Messages(); }
  // Who is in a group, and with what role: the world's groups by default; a plug-in
  // that makes groups answers for its own, and changes them on the control's command.
  using GroupMembers = LocalGroupDirectory::Members;
  using GroupRole = LocalGroupDirectory::Role;
  using GroupSetter = LocalGroupDirectory::Setter;
  void SetGroupMembers(GroupMembers members) { m_groups.SetMembers(std::move(members)); }
  std::vector<std::string> MembersOf(const std::string& groupId) {
    return m_groups.MembersOf(groupId);
  }
  void SetGroupRole(GroupRole role) { m_groups.SetRole(std::move(role)); }
  int RoleIn(const std::string& groupId, const std::string& account) {
    return m_groups.RoleIn(groupId, account);
  }
  void SetGroupSetter(GroupSetter setter) { m_groups.SetSetter(std::move(setter)); }
  void Keep(std::shared_ptr<void> object);
  // A message id for something pushed, from the run of the ids of sent messages.
  int64_t TakeMsgid() { return m_messaging->TakeMsgid(); }
  // Adjusts what an account's logins say of it (its profile as changed since, the
  // version of its friend list) over what the world says.
  using LoginProfile = std::function<void(const std::string& account, FakeLoginServer::Profile*)>;
  void SetLoginProfile(LoginProfile adjust);
  // The login replies also name the server of key under name (a user domain).
  void NameServer(const std::string& name, const std::string& key);
  static std::string Now();

 private:
  void RegisterPaths();
  FakeReply AppConfig();
  FakeReply Download(const FakeRequest& request);
  FakeReply Coins();
  FakeLoginServer::Profile ProfileOf(const LocalAccount& account);
  // Stores the file at path in the file store and pushes a message of type (pic,
  // file, audio, video) with its URL and remark from FROM to TO; the answer line.
  std::string PushFile(const std::string& to, const std::string& from, const std::string& type,
                       const std::string& path);
  void SaveUpload(const FakeFileStore::Upload& upload);
  // Opens the servers on their kept ports; false with *error naming a taken one.
  bool Listen(std::string* error);

  const LocalWorld& m_world;
  const Options m_options;
  TestCertificates m_certs;
  std::string m_tempDir;  // the run's own folder when no state folder was given
  LocalStore m_store;
  LocalPorts m_ports;
  LocalSessions m_sessions;
  LocalInvites m_invites;

  // Declared before the servers, so that no server thread outlives what it uses.
  std::mutex m_mutex;  // guards everything below but the parts
  bool m_started = false;
  std::vector<std::pair<std::string, std::string>> m_serverNames;  // name, server key
  LoginProfile m_loginProfile;
  std::vector<std::function<void()>> m_afterStart;
  LocalGroupDirectory m_groups;
  LocalImServer m_im;
  LocalLogins m_logins;
  std::unique_ptr<LocalMessaging> m_messaging;  // made on the IM server's HTTPS server

  std::map<std::string, std::unique_ptr<FakeHttpServer>> m_http;
  FakeHttpServer m_down;
  // Made by Start, on the ports kept: they listen from construction on.
  std::unique_ptr<FakeFileStore> m_files;
  LocalScheduler m_scheduler;
  std::vector<std::shared_ptr<void>> m_kept;
};

#endif
