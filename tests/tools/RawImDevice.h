// Another device of an account on the local server's IM channel, spoken by hand from
// a socket of the test: the IM login with a registration id of its own, the session
// texts, and every pushed packet answered as a client answers it. It shows what the
// server sends to one registration, which an engine in the same process cannot (its
// registration id is process-wide).
#ifndef TESMO_TESTS_TOOLS_RAWIMDEVICE_H
#define TESMO_TESTS_TOOLS_RAWIMDEVICE_H

#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

class RawImDevice {
 public:
  // A UDP socket on 127.0.0.1 that talks to the IM server at serverPort.
  explicit RawImDevice(int serverPort);
  ~RawImDevice();
  RawImDevice(const RawImDevice&) = delete;
  RawImDevice& operator=(const RawImDevice&) = delete;

  // The IM login of account as a device of that type under registration; the verdict
  // text ("t", "f"; "" when none came within the wait).
  std::string LogIn(const std::string& account, int deviceType, const std::string& registration);
  // A session text ("r2" + account, ...).
  void SendText(const std::string& text);
  // Receives for up to timeoutMs, until a packet received from the since-th on
  // satisfies want; the first such packet, null when none came.
  Json::Value WaitFor(const std::function<bool(const Json::Value& packet)>& want, size_t since = 0,
                      int timeoutMs = 30000);
  // Sends the keep-alive "a" and waits for its echo: the server, which reads a device's
  // texts in order, has handled every text sent before. False when none came.
  bool Settle(int timeoutMs = 30000);
  // Receives for a while; what came is in Packets().
  void Drain(int ms);
  // The packets pushed to this device (parsed), oldest first.
  const std::vector<Json::Value>& Packets() const { return m_packets; }

  // A packet's param, "" when absent.
  static std::string Param(const Json::Value& packet, const char* name);

 private:
  // Handles what one datagram brought; false when nothing came within waitMs.
  bool ReceiveOne(int waitMs);
  void Send(const std::string& text);

  int m_socket = -1;
  int m_serverPort = 0;
  std::vector<Json::Value> m_packets;
  std::vector<std::string> m_texts;  // short texts received
};

#endif
