/*
 * Answers membership and role questions from a plug-in's function when one is set, and from the
 * world's groups otherwise. Each setter swaps its function under the mutex. Each query copies the
 * function out under the lock and calls it after the lock is released.
 */
#include "LocalGroupDirectory.h"

#include <utility>

#include "LocalWorld.h"

void LocalGroupDirectory::SetMembers(Members members) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_members = std::move(members);
}

std::vector<std::string> LocalGroupDirectory::MembersOf(const std::string& groupId) {
  Members members;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    members = m_members;
  }
  // The copy is called with the lock released, so a slow plug-in answer never blocks a setter or
  // another query.
  if (members) return members(groupId);
  std::vector<std::string> out;
  if (const LocalGroup* group = m_world.FindGroup(groupId)) {
    for (const LocalGroupMember& m : group->members) out.push_back(m.account);
  }
  return out;
}

void LocalGroupDirectory::SetRole(Role role) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_role = std::move(role);
}

int LocalGroupDirectory::RoleIn(const std::string& groupId, const std::string& account) {
  Role role;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    role = m_role;
  }
  if (role) return role(groupId, account);
  if (const LocalGroup* group = m_world.FindGroup(groupId)) {
    for (const LocalGroupMember& m : group->members)
      if (m.account == account) return m.role;
  }
  // 0 covers both an unknown group and an account that is not among the group's members.
  return 0;
}

void LocalGroupDirectory::SetSetter(Setter setter) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_setter = std::move(setter);
}

LocalGroupDirectory::Setter LocalGroupDirectory::GetSetter() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_setter;
}
