/*
 * Handles the IM side of the local server: it accepts a UDP login only from a known account that
 * already holds a session, registers one client per account and device type, and kicks out the
 * client a newer login replaces. Texts from clients either unregister them or re-register them,
 * and a client no longer registered is told again that it was kicked out. Pushes go to each online
 * registration of an account, and every packet sent, kick-outs included, is counted under m_mutex.
 * Open must succeed before PushTo, KickOut or Status, which use m_im unchecked.
 */
#include "LocalImServer.h"

#include <algorithm>
#include <cstdio>

#include "LocalWorld.h"

LocalImServer::LocalImServer(const LocalWorld& world, LocalSessions& sessions)
    : m_world(world), m_sessions(sessions) {}

bool LocalImServer::Open(int port, size_t recordLimit) {
  m_im = std::make_unique<FakeIMSessionServer>(port);
  // A port of 0 means it could not listen; the handlers are then never set.
  if (m_im->Port() == 0) return false;
  m_im->Server().SetRecordLimit(recordLimit);
  m_im->SetLoginCheck([this](const FakeIMServer::Record& login) { return ImLogin(login); });
  m_im->Server().SetTextHandler([this](const FakeIMServer::Record& text) { ImText(text); });
  return true;
}

int LocalImServer::Port() const { return m_im ? m_im->Port() : 0; }

std::string LocalImServer::ImLogin(const FakeIMServer::Record& login) {
  const std::string account = login.json["from"].isString() ? login.json["from"].asString() : "";
  // "f" refuses the login: a bad login key, an account the world lacks, or a missing or non-string
  // "from", which gives "" and no account.
  if (!FakeIMSessionServer::LoginKeyValid(login.json) || !m_world.FindAccount(account)) return "f";
  if (!m_sessions.HasSession(account)) return "f";
  const Json::Value& transid = login.json["transid"];
  LocalSessions::Registration now;
  now.account = account;
  now.device = DeviceTypeOf(login.json["params"]);
  now.host = login.host;
  now.port = login.port;
  // The transid becomes the registration id, which a later kick-out sends as "fromregsterid".
  now.registration = transid.isString() ? transid.asString() : "";
  if (const auto replaced = m_sessions.Register(now)) {
    // The newest login of a device type takes the pushes; the older one is told.
    KickOut(*replaced, now.registration);
    std::printf("a second login on a device of type %d: the first was kicked out\n", now.device);
    std::fflush(stdout);
  }
  return "t";
}

int LocalImServer::DeviceTypeOf(const Json::Value& params) {
  const Json::Value& device = params.isObject() ? params["device"] : Json::Value();
  if (device.isInt()) return device.asInt();
  const std::string text = device.isString() ? device.asString() : "";
  // Example: "12" gives 12, while "", "12a" and "12345" give 0; four digits at most keep std::stoi
  // within int range.
  if (text.empty() || text.size() > 4 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return std::stoi(text);
}

void LocalImServer::KickOut(const LocalSessions::Registration& registration, const std::string& by,
                            const std::string& reason) {
  FakeIMServer::Params params = {{"reason", reason}, {"regsterid", registration.registration}};
  // Only a known replacing registration is named; the re-sent kick-out from ImText names none.
  if (!by.empty()) params.emplace_back("fromregsterid", by);
  CountPush();
  m_im->Server().PushTo(FakeIMServer::SysPacket(registration.account, "kickout", params),
                        registration.host, registration.port);
}

void LocalImServer::ImText(const FakeIMServer::Record& text) {
  // "R" + the device type + the account: the client leaves; "r" + ...: its periodic
  // re-registration, which after a restart tells that it is still there.
  if (text.text.empty() || (text.text[0] != 'R' && text.text[0] != 'r')) return;
  if (text.text[0] == 'R') {
    // The whole text, prefix included, identifies the client to unregister.
    m_sessions.Unregister(text.text, text.host, text.port);
    return;
  }
  const auto client = m_sessions.At(text.text, text.host, text.port);
  if (!client) {
    // A client that was replaced or kicked out and did not hear of it: it is told
    // again rather than taken for the account's client.
    if (const auto replaced = m_sessions.ReplacedAt(text.text, text.host, text.port))
      KickOut(*replaced);
    return;
  }
  // The message is printed only when Reregister reports true.
  if (m_sessions.Reregister(client->account, text.host, text.port)) {
    std::printf("IM client of %s registered again\n", client->account.c_str());
    std::fflush(stdout);
  }
}

bool LocalImServer::PushTo(const std::string& account, const std::string& text,
                           std::optional<int> leaveOutDevice) {
  bool pushed = false;
  for (const LocalSessions::Registration& online : m_sessions.Online(account)) {
    // Registrations of the left-out device type get nothing and do not count as reached.
    if (leaveOutDevice && online.device == *leaveOutDevice) continue;
    CountPush();
    m_im->Server().PushTo(text, online.host, online.port);
    pushed = true;
  }
  return pushed;
}

void LocalImServer::CountPush() {
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_pushes;
}

std::string LocalImServer::Status() {
  size_t pushes = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The count is copied under the lock, which is released before the server is asked for its
    // unanswered packets.
    pushes = m_pushes;
  }
  return "pushes: " + std::to_string(pushes) + " sent, " +
         std::to_string(m_im->Server().UnackedCount()) + " unanswered\n";
}
