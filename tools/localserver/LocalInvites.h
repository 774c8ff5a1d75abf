// The user server's invitation by text message ("/userinfo/user/sendinviesm.do": the
// numbers of a whole address book, joined with ","). The local server sends no message
// anywhere: it checks and counts the numbers and keeps the first few of each
// invitation for the control's "invites". The numbers are the invited people's: its
// log tells counts only.
#ifndef TESMO_TOOLS_LOCALSERVER_LOCALINVITES_H
#define TESMO_TOOLS_LOCALSERVER_LOCALINVITES_H

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "fakes/FakeHttpServer.h"

class LocalInvites {
 public:
  static constexpr const char* kPath = "/userinfo/user/sendinviesm.do";
  // Numbers listed per invitation (the others are counted) and invitations kept for
  // the control, so that what is kept stays small however long the address books.
  static constexpr size_t kListed = 20;
  static constexpr size_t kKept = 100;

  using AccountOf = std::function<std::string(const FakeRequest&)>;
  using Clock = std::function<std::string()>;
  LocalInvites(AccountOf accountOf, Clock clock);

  void Mount(FakeHttpServer& server);
  FakeReply Serve(const FakeRequest& request);
  // The control's list, oldest first.
  std::string List() const;

 private:
  struct Invitation {
    std::string time;
    std::string account;
    std::vector<std::string> listed;  // the first kListed numbers
    size_t count = 0;                 // the numbers, each once
    size_t skipped = 0;               // entries that were no phone number
  };

  const AccountOf m_accountOf;
  const Clock m_clock;
  mutable std::mutex m_mutex;
  std::deque<Invitation> m_invitations;
};

#endif
