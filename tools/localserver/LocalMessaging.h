// The IM server's sending side on the local server: who may send and recall what, where
// a message goes (kept, relayed to the devices online, answered by a scripted peer),
// and the ids messages get. It serves the send paths of the IM server and the control's
// messages; it knows the rest of the local server only through what it is given.
#ifndef TESMO_TOOLS_LOCALSERVER_LOCALMESSAGING_H
#define TESMO_TOOLS_LOCALSERVER_LOCALMESSAGING_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fakes/FakeImHttpPaths.h"

class FakeHttpServer;
class LocalGroupDirectory;
class LocalImServer;
class LocalScheduler;
class LocalSessions;
class LocalStore;
class LocalWorld;
struct LocalMessage;

class LocalMessaging {
 public:
  // Message ids the server gives start here: within 32 bits, above the world's
  // history (which counts from 1000000001).
  static constexpr int64_t kFirstMsgid = 1100000001;
  // A world text with the servers' addresses put in.
  using Fill = std::function<std::string(const std::string& text)>;

  // Mounts the send paths on im, the IM server's HTTPS server; they answer once Start
  // has run.
  LocalMessaging(FakeHttpServer& im, const LocalWorld& world, LocalStore& store,
                 LocalSessions& sessions, LocalImServer& pushes, LocalGroupDirectory& groups,
                 LocalScheduler& scheduler, Fill fill);
  ~LocalMessaging();
  LocalMessaging(const LocalMessaging&) = delete;
  LocalMessaging& operator=(const LocalMessaging&) = delete;

  // Once the store is open: ids go on from what it kept.
  void Start(size_t recordLimit);

  // Every message the server knows, oldest first: the world's history (addresses
  // filled in), then what was sent through it (kept across runs with --state).
  std::vector<LocalMessage> Messages() const;
  // A message id for something pushed, from the run of the ids of sent messages.
  int64_t TakeMsgid();
  // "" when FROM is a world account and TO one or a known group, else what is wrong.
  std::string CheckPushParties(const std::string& to, const std::string& from);
  // Keeps a message the server makes itself and pushes it.
  void Send(const LocalMessage& message);
  // Pushes a message to the target's online clients (a group's members but the
  // sender).
  void Relay(const LocalMessage& message);
  // The send rules for a request of sender's (the control's recalls go through them).
  FakeImHttpPaths::Script CheckSendAs(const FakeImHttpPaths::Message& m, const std::string& sender);
  // Keeps a recall and relays it, unless a recall of the same message was kept before
  // (its check passed beside this one's): false then, and nothing is kept or told.
  bool KeepRecall(const LocalMessage& recall);
  // The send and recall requests received (to target, all when empty).
  size_t Sends(const std::string& target);
  // The next count send and recall requests fail with HTTP status 503.
  void FailSends(int count);

 private:
  FakeImHttpPaths::Script CheckSend(const FakeImHttpPaths::Message& m, const FakeRequest& r);
  // Whether sender may take back the message a recall names: its own, or in a group
  // as its owner or a manager.
  FakeImHttpPaths::Script CheckRecall(const FakeImHttpPaths::Message& m, const std::string& sender);
  void Deliver(const FakeImHttpPaths::Message& m, const FakeRequest& r);
  // Whether a message may go to: an account of the world or a group that has members.
  bool KnownTarget(const std::string& to);
  // Ids given out are kept as a mark a block ahead, so a restart never gives one
  // again (pushes of the server are not all kept as messages).
  void NoteMsgid(int64_t msgid);

  const LocalWorld& m_world;
  LocalStore& m_store;
  LocalSessions& m_sessions;
  LocalImServer& m_pushes;
  LocalGroupDirectory& m_groups;
  LocalScheduler& m_scheduler;
  const Fill m_fill;
  std::unique_ptr<FakeImHttpPaths> m_send;
  std::mutex m_mutex;
  std::map<std::string, size_t> m_sendsTo;  // send requests received, by known target
  // Held from the look for an earlier recall of a message to the keeping of a new one,
  // so that recalls of one message at once (devices, the control) keep one.
  std::mutex m_recallMutex;
  std::mutex m_msgidMutex;
  int64_t m_msgidMark = 0;  // ids below it are covered by the kept mark
};

#endif
