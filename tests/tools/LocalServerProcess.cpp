/*
 * Starts the server program with posix_spawn. Its standard output goes to a pipe that the test
 * reads, and its standard error goes to a temporary file. Start waits for a "ready" line, then
 * splits the output printed so far into a key/value map. Value and Port read that map, and Command
 * opens a fresh TCP connection to the CONTROL port for each line. Stop sends SIGTERM and Wait
 * reaps the child within 60 s; m_pid becomes -1 once the exit status is known, and the destructor
 * stops a child that is still running.
 */
#include "LocalServerProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

// Polls waitpid every 20 ms rather than blocking, so a child that ignores SIGTERM costs at most
// timeoutMs. A normal exit gives its code and a signal gives 128 plus the signal number (SIGKILL,
// 9, gives 137). -1 means the child was still running at the deadline or waitpid failed; the child
// is then left unreaped.
int WaitExit(pid_t pid, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0) return -1;
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

std::string LocalServerProcess::Program() { return TESMO_LOCALSERVER_PROGRAM; }

LocalServerProcess::~LocalServerProcess() {
  if (m_pid > 0) Stop();
  if (m_out >= 0) close(m_out);
  if (!m_errFile.empty()) unlink(m_errFile.c_str());
}

bool LocalServerProcess::Start(const std::vector<std::string>& args) {
  int pipeFds[2];
  // O_CLOEXEC keeps both pipe ends out of the child; the write end reaches it only through the
  // dup2 onto descriptor 1, which does not carry the flag.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  char errPattern[] = "/tmp/tesmo-localserver-err-XXXXXX";
  const int errFd = mkstemp(errPattern);
  if (errFd < 0) return false;
  m_errFile = errPattern;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is /dev/null, so the program never reads the test's own input.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  std::vector<std::string> all = {Program()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of all, which must outlive posix_spawn; &a[0] gives the writable
  // char* that argv needs.
  for (std::string& a : all) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  const int r = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its copy of the write end, so a read sees end of file once the child's copy
  // is closed.
  close(pipeFds[1]);
  close(errFd);
  m_out = pipeFds[0];
  if (r != 0) {
    // A failed spawn still leaves the read end in m_out, and the destructor closes it.
    m_pid = -1;
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Reads in 100 ms polls until a complete "ready" line follows a newline, the child exits, or 60
  // s pass.
  while (m_output.find("\nready\n") == std::string::npos) {
    if (std::chrono::steady_clock::now() >= deadline || !Running()) return false;
    ReadAvailable(100);
  }
  std::istringstream lines(m_output);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t eq = line.find('=');
    const size_t space = line.find(' ');
    if (eq != std::string::npos && (space == std::string::npos || eq < space)) {
      m_values[line.substr(0, eq)] = line.substr(eq + 1);
    } else if (space != std::string::npos) {
      m_values[line.substr(0, space)] = line.substr(space + 1);
    }
  }
  return true;
}

void LocalServerProcess::ReadAvailable(int timeoutMs) {
  pollfd p{m_out, POLLIN, 0};
  // Returns without reading on a timeout or a poll error. One call reads at most 4096 bytes, so
  // callers loop.
  if (poll(&p, 1, timeoutMs) <= 0) return;
  char buffer[4096];
  const ssize_t n = read(m_out, buffer, sizeof(buffer));
  if (n > 0) m_output.append(buffer, static_cast<size_t>(n));
}

bool LocalServerProcess::Running() {
  if (m_pid <= 0) return false;
  int status = 0;
  // The status is saved here because waitpid cannot report a reaped child a second time.
  if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    m_pid = -1;
    return false;
  }
  return true;
}

int LocalServerProcess::Stop() {
  // When the program never started or has already ended, this returns the saved status, which is
  // -1 if there is none.
  if (m_pid <= 0) return m_status;
  kill(m_pid, SIGTERM);
  return Wait();
}

int LocalServerProcess::Wait() {
  if (m_pid > 0) {
    m_status = WaitExit(m_pid, 60000);
    // On a timeout m_pid stays set, so a later Stop or the destructor sends SIGTERM again.
    if (m_status != -1) m_pid = -1;
  }
  // Collects output still buffered in the pipe without waiting, so Output() after Stop includes
  // the last lines.
  while (m_out >= 0) {
    pollfd p{m_out, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) break;
    char buffer[4096];
    const ssize_t n = read(m_out, buffer, sizeof(buffer));
    if (n <= 0) break;
    m_output.append(buffer, static_cast<size_t>(n));
  }
  return m_status;
}

std::string LocalServerProcess::Value(const std::string& key) const {
  auto it = m_values.find(key);
  return it == m_values.end() ? std::string() : it->second;
}

int LocalServerProcess::Port(const std::string& key) const {
  const std::string v = Value(key);
  const size_t colon = v.rfind(':');
  return colon == std::string::npos ? 0 : std::atoi(v.c_str() + colon + 1);
}

std::string LocalServerProcess::Errors() const {
  std::ifstream in(m_errFile);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

int ConnectLoopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string LocalServerProcess::Command(const std::string& line) const {
  const int fd = ConnectLoopback(Port("CONTROL"));
  if (fd < 0) return "";
  const std::string text = line + "\n";
  // MSG_NOSIGNAL makes a server that has already closed produce an error return instead of a
  // SIGPIPE that would end the test process.
  send(fd, text.data(), text.size(), MSG_NOSIGNAL);
  // The server closes once it has answered the last line: the whole answer.
  shutdown(fd, SHUT_WR);
  // The 30 s limit bounds a server that never closes; whatever arrived by then is returned.
  const std::string answer = ReadReply(fd, 30000);
  close(fd);
  return answer;
}

std::string ReadReply(int fd, int timeoutMs) {
  std::string answer;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The 50 ms polls let the deadline be checked during quiet spells. recv returning 0 (the peer
  // closed) or an error ends the loop at once.
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buffer[4096];
    const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  return answer;
}

std::string LocalServerProcess::AccountLine(const std::string& account) const {
  const std::string all = Command("accounts");
  // The account followed by two spaces marks the start of its line. The substring runs to the next
  // newline, or to the end of the answer when no newline follows, because substr clamps a length
  // that is too long.
  const size_t at = all.find(account + "  ");
  if (at == std::string::npos) return "";
  return all.substr(at, all.find('\n', at) - at);
}

bool LocalServerProcess::WaitForAnswer(const std::string& line, const std::string& expected,
                                       std::string* last) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Each try opens a new control connection; an empty answer from an unreachable server simply
  // counts as a mismatch.
  while ((*last = Command(line)) != expected) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Binds and closes straight away, so the result can already be stale by the time it is returned.
bool PortIsFree(int port, bool udp) {
  const int fd = socket(AF_INET, (udp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int one = 1;
  // As a restarted server would bind: connections left in TIME_WAIT do not count.
  if (!udp) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
  close(fd);
  return ok;
}
