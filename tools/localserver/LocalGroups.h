// The group server on the local server: the group fake filled from the world's groups
// (members and roles), each command answered for the account of its session, new
// groups registered through LOGIN. Every change is kept in groups.json of the state
// folder (read back at the next start instead of the world's groups), messages to a
// group go to its members as they are now, and the members online are told with a
// "groupnotify" packet. Every notice is also kept in the group's history, and each
// member is told live the very notice that history holds, under its id: those a notice
// is about (added, removed, banned) are named in its "recvusers", as the others read it.
#ifndef TESMO_TOOLS_LOCALSERVER_LOCALGROUPS_H
#define TESMO_TOOLS_LOCALSERVER_LOCALGROUPS_H

#include <json/json.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fakes/FakeGroupServer.h"

class LocalServer;

class LocalGroups {
 public:
  static constexpr const char* kStateFile = "groups.json";

  explicit LocalGroups(LocalServer& server);
  LocalGroups(const LocalGroups&) = delete;
  LocalGroups& operator=(const LocalGroups&) = delete;

  static void Plug(LocalServer& server);

  // The notifications a change makes: (account told, content), in sending order.
  using Notice = std::pair<std::string, Json::Value>;
  static std::vector<Notice> NoticesOf(const FakeGroupServer::Change& change,
                                       const std::string& time);

 private:
  void Fill();
  void Changed(const FakeGroupServer::Change& change);
  void Save();
  std::vector<std::string> MembersOf(const std::string& groupId);
  // The owner's "set" of key to value, the owner's ban on speech ("banall", 0 or 1) or on
  // private chats ("banchat"), or ("remove") the owner's removal of the member value, for
  // the control command; its answer.
  std::string Set(const std::string& groupId, const std::string& key, const std::string& value);

  LocalServer& m_server;
  std::unique_ptr<FakeGroupServer> m_groups;
  std::mutex m_saveMutex;  // one writer of the state file at a time
};

#endif
