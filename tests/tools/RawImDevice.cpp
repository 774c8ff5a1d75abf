/*
 * Speaks the IM channel by hand over one UDP socket bound to a loopback port. Send frames the text
 * with the fake server's framing and sends it to the server port. ReceiveOne decodes one datagram
 * into either a short text, kept in m_texts, or a request packet, which is answered at once and
 * kept in m_packets. LogIn, WaitFor, Settle and Drain are all loops around ReceiveOne with a
 * deadline, so datagrams are taken in only while one of them runs.
 */
#include "tools/RawImDevice.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "fakes/FakeIMServer.h"
#include "fakes/FakeIMSessionServer.h"

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  return addr;
}

std::string Write(const Json::Value& value) {
  Json::StreamWriterBuilder w;
  // Empty indentation writes the whole JSON on one line.
  w["indentation"] = "";
  return Json::writeString(w, value);
}

}  // namespace

RawImDevice::RawImDevice(int serverPort) : m_serverPort(serverPort) {
  m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  // Port 0 lets the system pick a free port; every send goes out from this socket, so replies come
  // back to it.
  sockaddr_in local = Loopback(0);
  if (m_socket >= 0) bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof(local));
}

RawImDevice::~RawImDevice() {
  if (m_socket >= 0) close(m_socket);
}

void RawImDevice::Send(const std::string& text) {
  const std::string bytes = FakeIMServer::Frame(text);
  const sockaddr_in to = Loopback(m_serverPort);
  sendto(m_socket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
         sizeof(to));
}

void RawImDevice::SendText(const std::string& text) { Send(text); }

std::string RawImDevice::LogIn(const std::string& account, int deviceType,
                               const std::string& registration) {
  Json::Value login(Json::objectValue);
  login["request"] = 1;
  login["id"] = FakeIMServer::NewId();
  login["from"] = account;
  login["to"] = account;
  login["method"] = "register";
  login["transid"] = registration;
  Json::Value& params = login["params"];
  params["userid"] = account.substr(0, account.find('@'));
  params["device"] = std::to_string(deviceType);
  params["method"] = "login";
  // The key hashes this packet's own id with the account and the fake session server's salt, so it
  // has to be computed after the id is set.
  params["key"] = FakeIMSessionServer::Md5Hex(login["id"].asString() + account +
                                              FakeIMSessionServer::kLoginSalt);
  // Cleared so that only a verdict on this login counts; a "t" or "f" left over from before would
  // end the wait at once.
  m_texts.clear();
  Send(Write(login));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    ReceiveOne(50);
    // Every short text received so far is scanned on each pass, so the verdict is found even when
    // other texts arrived before it.
    for (const std::string& text : m_texts) {
      if (text == "t" || text == "f") return text;
    }
  }
  return "";
}

bool RawImDevice::ReceiveOne(int waitMs) {
  pollfd p{m_socket, POLLIN, 0};
  if (poll(&p, 1, waitMs) <= 0) return false;
  // 70000 bytes holds any UDP datagram (IPv4 allows at most 65507 bytes of payload), so none is
  // truncated.
  char buffer[70000];
  sockaddr_in from{};
  socklen_t len = sizeof(from);
  const ssize_t n =
      recvfrom(m_socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &len);
  if (n <= 0) return false;
  const FakeIMServer::Record r =
      FakeIMServer::Decode(std::string(buffer, static_cast<size_t>(n)), from);
  // A datagram that does not decode still returns true: something came, there is just nothing to
  // keep.
  if (!r.framed) return true;
  if (r.kind == FakeIMServer::kShort) {
    m_texts.push_back(r.text);
  } else if (r.kind == FakeIMServer::kRequest) {
    // Every packet is answered, as the engine's channel does.
    Send(FakeIMServer::ResponseText(r.json, 1));
    // The response is sent before the packet is stored, so the server gets it whether or not the
    // test ever looks at the packet.
    m_packets.push_back(r.json);
  }
  return true;
}

Json::Value RawImDevice::WaitFor(const std::function<bool(const Json::Value& packet)>& want,
                                 size_t since, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Packets before since are skipped, so a test can note Packets().size() before an action and
    // wait only for what comes after it.
    for (size_t i = since; i < m_packets.size(); ++i) {
      if (want(m_packets[i])) return m_packets[i];
    }
    // The deadline is checked after the scan, so a packet already received is returned even when
    // timeoutMs is 0.
    if (std::chrono::steady_clock::now() >= deadline) return Json::Value();
    ReceiveOne(50);
  }
}

bool RawImDevice::Settle(int timeoutMs) {
  // Echoes are counted rather than looked for, so an "a" received earlier cannot pass for the echo
  // of this one.
  auto echoes = [this] { return std::count(m_texts.begin(), m_texts.end(), "a"); };
  const auto before = echoes();
  Send("a");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (echoes() == before) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    ReceiveOne(50);
  }
  return true;
}

void RawImDevice::Drain(int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < deadline) ReceiveOne(20);
}

std::string RawImDevice::Param(const Json::Value& packet, const char* name) {
  const Json::Value& params = packet["params"];
  // A missing params object, a missing name, or a value that is not a string (a number, for
  // example) all give "".
  return params.isObject() && params[name].isString() ? params[name].asString() : "";
}
