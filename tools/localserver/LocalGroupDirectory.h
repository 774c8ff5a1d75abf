// Who is in which group and with what role, as every server of the local server sees
// it: the world's groups, unless the plug-in that keeps groups answers for its own.
#ifndef TESMO_TOOLS_LOCALSERVER_LOCALGROUPDIRECTORY_H
#define TESMO_TOOLS_LOCALSERVER_LOCALGROUPDIRECTORY_H

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class LocalWorld;

class LocalGroupDirectory {
 public:
  // The accounts of a group ("" when there is no such group).
  using Members = std::function<std::vector<std::string>(const std::string& groupId)>;
  // An account's role in a group: 1 owner, 2 manager, 3 member, 0 none.
  using Role = std::function<int(const std::string& groupId, const std::string& account)>;
  // Changes a group's "groupname" or "info" (key) to value as its owner would, its
  // members told as by the group server; the control command's answer.
  using Setter = std::function<std::string(const std::string& groupId, const std::string& key,
                                           const std::string& value)>;

  explicit LocalGroupDirectory(const LocalWorld& world) : m_world(world) {}
  LocalGroupDirectory(const LocalGroupDirectory&) = delete;
  LocalGroupDirectory& operator=(const LocalGroupDirectory&) = delete;

  void SetMembers(Members members);
  std::vector<std::string> MembersOf(const std::string& groupId);
  void SetRole(Role role);
  int RoleIn(const std::string& groupId, const std::string& account);
  void SetSetter(Setter setter);
  // Empty without a plug-in that keeps groups: nothing changes then.
  Setter GetSetter();

 private:
  const LocalWorld& m_world;
  std::mutex m_mutex;  // guards the three below, which run without it
  Members m_members;
  Role m_role;
  Setter m_setter;
};

#endif
