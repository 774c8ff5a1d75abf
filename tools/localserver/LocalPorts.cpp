/*
 * Keeps each server's port in ports.json through LocalStore, and claims every newly kept port in a
 * machine-wide folder, one file per port, naming the absolute ports.json path. New ports are
 * picked at random below the system's ephemeral range, skipping ports that are bound now or
 * claimed by a state folder that still keeps them. Open retries whole sets of ports, since a kept
 * port can be held briefly and a fresh one can be taken between the check and the bind. Load fills
 * the map that Get reads and Keep extends.
 */
#include "LocalPorts.h"

#include <json/json.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <thread>

#include "LocalStore.h"

void LocalPorts::Load(const LocalStore& store) {
  Json::Value kept;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_ports.clear();
  if (!store.LoadJson(kStateFile, &kept)) return;
  for (const std::string& key : kept.getMemberNames()) {
    const Json::Value& v = kept[key];
    // Only whole numbers from 1 to 65535 are kept; any other value is warned about, and Get then
    // answers 0 for that key.
    if (v.isInt() && v.asInt() > 0 && v.asInt() <= 65535) {
      m_ports[key] = v.asInt();
    } else {
      std::fprintf(stderr, "%s: \"%s\" is no port; a new one is chosen\n", kStateFile, key.c_str());
    }
  }
}

int LocalPorts::Get(const std::string& key) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_ports.find(key);
  return it == m_ports.end() ? 0 : it->second;
}

namespace {

// One file a port, naming the ports.json that keeps it, for every state folder of the
// machine's local servers.
std::string ClaimFile(int port) {
  const char* tmp = std::getenv("TMPDIR");
  // With TMPDIR unset or empty, port 40000 is claimed in /tmp/tesmo-localserver-ports/40000.
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/tesmo-localserver-ports/" +
         std::to_string(port);
}

void Claim(int port, const std::string& stateFile) {
  std::error_code error;
  const std::filesystem::path file = ClaimFile(port);
  std::filesystem::create_directories(file.parent_path(), error);
  const std::filesystem::path kept = std::filesystem::absolute(stateFile, error);
  // When the absolute path cannot be formed, nothing is written.
  if (error) return;
  // Best effort: without the claim, the port is only as safe as it was before.
  std::ofstream(file, std::ios::trunc) << kept.string();
}

}  // namespace

void LocalPorts::Keep(LocalStore& store, const std::string& key, int port) {
  Json::Value all(Json::objectValue);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_ports.find(key);
    // A port that is not positive, or the same as the one already kept, writes nothing and renews
    // no claim.
    if (port <= 0 || (it != m_ports.end() && it->second == port)) return;
    m_ports[key] = port;
    // The whole map is written each time, not just the changed key.
    for (const auto& entry : m_ports) all[entry.first] = entry.second;
  }
  // A claim is made only after the save succeeded and only when the store has a folder.
  if (store.SaveJson(kStateFile, all) && !store.Dir().empty())
    Claim(port, store.Dir() + "/" + kStateFile);
}

bool LocalPorts::IsClaimed(int port) {
  const std::string file = ClaimFile(port);
  std::string stateFile;
  if (!std::getline(std::ifstream(file), stateFile) || stateFile.empty()) return false;
  Json::Value kept;
  std::ifstream in(stateFile);
  // The claim holds while the named file still parses and some member of it equals the port; in
  // every other case the claim file is removed.
  if (in && Json::Reader().parse(in, kept) && kept.isObject()) {
    for (const std::string& key : kept.getMemberNames())
      if (kept[key].isInt() && kept[key].asInt() == port) return true;
  }
  std::remove(file.c_str());
  return false;
}

std::string LocalPorts::TakenError(const std::string& key, int port, const std::string& file) {
  return "port " + std::to_string(port) + " (" + key +
         ") is taken: another program listens on it. Stop that program, or remove " + file +
         " to choose new ports (clients then need a new login)";
}

namespace {

constexpr int kLowestPort = 1024;
constexpr int kFreshSpan = 16384;
constexpr int kFreshTries = 200;
constexpr int kOpenTries = 40;
constexpr auto kOpenPause = std::chrono::milliseconds(100);

// The low end of the range the system gives passing sockets (Linux's default when the
// setting cannot be read).
int EphemeralLow() {
  std::ifstream in("/proc/sys/net/ipv4/ip_local_port_range");
  int low = 0;
  int high = 0;
  // Falls back to 32768 when the file cannot be read or its low end is not above 1024 and at most
  // 65535.
  if (!(in >> low >> high) || low <= kLowestPort || low > 65535) return 32768;
  return low;
}

}  // namespace

bool LocalPorts::IsFree(int port, bool udp) {
  const int fd = socket(AF_INET, (udp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int one = 1;
  // As the servers bind: connections left in TIME_WAIT do not count.
  if (!udp) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  // The test socket is closed at once, so the port can still be taken before a server binds it.
  const bool free = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
  close(fd);
  return free;
}

int LocalPorts::FreshPort(bool udp) {
  static std::mt19937 random{std::random_device{}()};
  // With an ephemeral low end of 32768, picks fall in 16383 to 32767. If the low end were 1025,
  // high and low would both be 1024 and no port would be chosen.
  const int high = EphemeralLow() - 1;
  const int low = std::max(kLowestPort, high - kFreshSpan);
  if (high <= low) return 0;
  std::uniform_int_distribution<int> pick(low, high);
  // Random picks may repeat, so 200 tries do not cover 200 distinct ports.
  for (int i = 0; i < kFreshTries; ++i) {
    const int port = pick(random);
    if (IsFree(port, udp) && !IsClaimed(port)) return port;
  }
  return 0;
}

bool LocalPorts::Open(const std::vector<int>& kept, bool udp,
                      const std::function<bool(const std::vector<int>& ports)>& open) {
  for (int i = 0; i < kOpenTries; ++i) {
    std::vector<int> ports = kept;
    for (int& port : ports) {
      // Fresh ports are chosen again on every attempt; a 0 from FreshPort stays 0 and is left to
      // the system.
      if (port == 0) port = FreshPort(udp);
    }
    if (open(ports)) return true;
    // The 100 ms pause applies only when some port is kept, so 40 tries wait about four seconds in
    // all; sets made only of fresh ports retry at once.
    if (std::any_of(kept.begin(), kept.end(), [](int port) { return port != 0; }))
      std::this_thread::sleep_for(kOpenPause);
  }
  return false;
}
