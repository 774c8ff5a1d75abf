#include "LocalMessaging.h"

#include <algorithm>
#include <utility>

#include "LocalClock.h"
#include "LocalGroupDirectory.h"
#include "LocalImServer.h"
#include "LocalScheduler.h"
#include "LocalSessions.h"
#include "LocalStore.h"
#include "LocalWorld.h"
#include "fakes/FakeIMServer.h"

namespace {

// Refusals of a send ("code" in the answer).
constexpr int kNoSession = -1;
constexpr int kUnknownTarget = -2;
constexpr int kNotAMember = -3;
constexpr int kRecallRefused = -4;  // the message is not the caller's to take back
constexpr int kRecallUnknown = -5;  // no such message in the conversation named

bool IsGroup(const std::string& target) { return target.find("group.") != std::string::npos; }

FakeImHttpPaths::Script Refusal(int code, const std::string& msg = "refused") {
  return {FakeImHttpPaths::Answer::kCode, code, msg};
}

// The server id a recall names: its content, digits only; 0 for anything else.
int64_t RecalledMsgid(const std::string& content) {
  if (content.empty() || content.size() > 18) return 0;
  int64_t id = 0;
  for (char c : content) {
    if (c < '0' || c > '9') return 0;
    id = id * 10 + (c - '0');
  }
  return id;
}

// The recall of msgid among messages; null when there is none.
const LocalMessage* RecallOf(const std::vector<LocalMessage>& messages, int64_t msgid) {
  for (const LocalMessage& m : messages) {
    if (m.type == "revoke" && RecalledMsgid(m.content) == msgid) return &m;
  }
  return nullptr;
}

}  // namespace

LocalMessaging::LocalMessaging(FakeHttpServer& im, const LocalWorld& world, LocalStore& store,
                               LocalSessions& sessions, LocalImServer& pushes,
                               LocalGroupDirectory& groups, LocalScheduler& scheduler, Fill fill)
    : m_world(world),
      m_store(store),
      m_sessions(sessions),
      m_pushes(pushes),
      m_groups(groups),
      m_scheduler(scheduler),
      m_fill(std::move(fill)),
      m_send(std::make_unique<FakeImHttpPaths>(im)) {}

LocalMessaging::~LocalMessaging() = default;

void LocalMessaging::Start(size_t recordLimit) {
  {
    std::lock_guard<std::mutex> lock(m_msgidMutex);
    m_msgidMark = std::max({kFirstMsgid, m_store.MaxMsgid() + 1, m_store.MsgidMark()});
    m_send->SetFirstMsgid(m_msgidMark);
  }
  m_send->SetRecordLimit(recordLimit);
  m_send->SetClock(&LocalNow);
  m_send->SetCheck(
      [this](const FakeImHttpPaths::Message& m, const FakeRequest& r) { return CheckSend(m, r); });
  m_send->SetAcceptHook(
      [this](const FakeImHttpPaths::Message& m, const FakeRequest& r) { Deliver(m, r); });
}

FakeImHttpPaths::Script LocalMessaging::CheckSend(const FakeImHttpPaths::Message& m,
                                                  const FakeRequest& r) {
  // Counted whatever the answer (what a client sent, refused or not), but only for a
  // target that exists: the key is the client's text, and the counts live as long as
  // the run.
  if (KnownTarget(m.touser)) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_sendsTo[m.touser];
  }
  return CheckSendAs(m, m_sessions.AccountOf(r.Header("TS-IM-TOKEN")));
}

FakeImHttpPaths::Script LocalMessaging::CheckSendAs(const FakeImHttpPaths::Message& m,
                                                    const std::string& sender) {
  if (sender.empty()) return Refusal(kNoSession, "no session");
  if (IsGroup(m.touser)) {
    const std::vector<std::string> members = m_groups.MembersOf(m.touser);
    if (members.empty()) return Refusal(kUnknownTarget, "no such group");
    if (std::find(members.begin(), members.end(), sender) == members.end())
      return Refusal(kNotAMember, "not a member of the group");
  } else if (!m_world.FindAccount(m.touser)) {
    return Refusal(kUnknownTarget, "no such account");
  }
  if (m.type == "revoke") return CheckRecall(m, sender);
  return {FakeImHttpPaths::Answer::kAccept, 0};
}

FakeImHttpPaths::Script LocalMessaging::CheckRecall(const FakeImHttpPaths::Message& m,
                                                    const std::string& sender) {
  const int64_t msgid = RecalledMsgid(m.content);
  const FakeImHttpPaths::Script unknown = Refusal(kRecallUnknown, "no such message");
  if (msgid <= 0) return unknown;
  const std::vector<LocalMessage> messages = Messages();
  // Taken back before: the recall is done, and nobody is told twice.
  auto accept = [&]() -> FakeImHttpPaths::Script {
    if (const LocalMessage* earlier = RecallOf(messages, msgid))
      return {FakeImHttpPaths::Answer::kAcceptedBefore, 0, "", earlier->msgid, earlier->time};
    return {FakeImHttpPaths::Answer::kAccept, 0};
  };
  for (const LocalMessage& kept : messages) {
    if (kept.msgid != msgid || kept.type == "revoke") continue;
    if (IsGroup(m.touser)) {
      if (kept.to != m.touser) return unknown;
      const int role = m_groups.RoleIn(m.touser, sender);
      if (kept.from == sender || role == 1 || role == 2) return accept();
      return Refusal(kRecallRefused,
                     "only its sender, the group's owner or a manager may recall this message");
    }
    // One to one: only the sender takes it back, in the conversation it went to.
    if (kept.from == sender && kept.to == m.touser) return accept();
    if (kept.to == sender)
      return Refusal(kRecallRefused, "only its sender may recall this message");
    return unknown;
  }
  return unknown;
}

void LocalMessaging::Deliver(const FakeImHttpPaths::Message& m, const FakeRequest& r) {
  LocalMessage message;
  message.msgid = m.answeredMsgid;
  message.from = m_sessions.AccountOf(r.Header("TS-IM-TOKEN"));
  message.to = m.touser;
  message.fromGroup = IsGroup(m.touser) ? m.touser : "";
  message.type = m.type;
  message.content = m.content;
  message.remark = m.remark;
  message.time = m.answeredTime;
  message.device = m.device < 0 ? 1 : static_cast<int>(m.device);
  NoteMsgid(message.msgid);
  if (message.type == "revoke") {
    KeepRecall(message);
    return;
  }
  m_store.AddMessage(message);
  Relay(message);

  const LocalAccount* peer = m_world.FindAccount(message.to);
  if (!peer || !peer->scripted || message.type != "msg") return;
  LocalMessage reply;
  reply.from = peer->account;
  reply.to = message.from;
  reply.type = "msg";
  reply.content = peer->reply;
  for (size_t at = reply.content.find("{text}"); at != std::string::npos;
       at = reply.content.find("{text}", at + message.content.size()))
    reply.content.replace(at, 6, message.content);
  m_scheduler.After(m_world.ReplyDelayMs(), [this, reply]() mutable {
    reply.msgid = TakeMsgid();
    reply.time = LocalNow();
    m_store.AddMessage(reply);
    Relay(reply);
  });
}

bool LocalMessaging::KeepRecall(const LocalMessage& recall) {
  {
    // Each recall's check looked before any was kept: the second of two at once
    // finds the first here.
    std::lock_guard<std::mutex> lock(m_recallMutex);
    const std::vector<LocalMessage> messages = Messages();
    if (RecallOf(messages, RecalledMsgid(recall.content))) return false;
    // A recall is kept like any message: history serves it with the message it takes
    // back, so a later login shows that message recalled.
    m_store.AddMessage(recall);
  }
  Relay(recall);
  return true;
}

std::vector<LocalMessage> LocalMessaging::Messages() const {
  std::vector<LocalMessage> out = m_world.History();
  for (LocalMessage& m : out) {
    m.content = m_fill(m.content);
    m.remark = m_fill(m.remark);
  }
  const std::vector<LocalMessage> sent = m_store.Messages();
  out.insert(out.end(), sent.begin(), sent.end());
  return out;
}

bool LocalMessaging::KnownTarget(const std::string& to) {
  return IsGroup(to) ? !m_groups.MembersOf(to).empty() : m_world.FindAccount(to) != nullptr;
}

std::string LocalMessaging::CheckPushParties(const std::string& to, const std::string& from) {
  if (!m_world.FindAccount(from)) return "unknown account " + from + "\n";
  if (!KnownTarget(to)) return "unknown target " + to + "\n";
  return "";
}

void LocalMessaging::Relay(const LocalMessage& message) {
  const LocalAccount* sender = m_world.FindAccount(message.from);
  const FakeIMServer::Params params = {
      {"id", std::to_string(message.msgid)},
      {"fromgroup", message.fromGroup},
      {"fromdev", std::to_string(message.device)},
      {"fromversion", std::to_string(sender ? sender->userVersion : 1)},
      {"content", message.content},
      {"remark", message.remark},
      {"curtime", message.time},
  };
  const std::string text = FakeIMServer::ChatPacket(message.from, message.to, message.type, params);
  // A recall reaches the recaller's other devices too: each shows the message taken
  // back. So does an account's own notice to a person (the refusal a blocked sender is
  // told): its other devices learn that the text was refused and told. The device it
  // came from knows.
  const bool ownNotice = message.type == "notify" && !IsGroup(message.to);
  if ((message.type == "revoke" || ownNotice) && message.to != message.from)
    m_pushes.PushTo(message.from, text, message.device);
  if (!IsGroup(message.to)) {
    m_pushes.PushTo(message.to, text);
    return;
  }
  for (const std::string& account : m_groups.MembersOf(message.to)) {
    if (account != message.from) m_pushes.PushTo(account, text);
  }
}

void LocalMessaging::Send(const LocalMessage& message) {
  m_store.AddMessage(message);
  Relay(message);
}

size_t LocalMessaging::Sends(const std::string& target) {
  std::lock_guard<std::mutex> lock(m_mutex);
  size_t count = 0;
  for (const auto& entry : m_sendsTo)
    if (target.empty() || entry.first == target) count += entry.second;
  return count;
}

void LocalMessaging::FailSends(int count) {
  for (int i = 0; i < count; ++i) m_send->ScriptNext({FakeImHttpPaths::Answer::kHttpStatus, 503});
}

int64_t LocalMessaging::TakeMsgid() {
  const int64_t msgid = m_send->TakeMsgid();
  NoteMsgid(msgid);
  return msgid;
}

void LocalMessaging::NoteMsgid(int64_t msgid) {
  constexpr int64_t kBlock = 1000;
  std::lock_guard<std::mutex> lock(m_msgidMutex);
  if (msgid < m_msgidMark) return;
  m_msgidMark = msgid + kBlock;
  m_store.SetMsgidMark(m_msgidMark);
}
