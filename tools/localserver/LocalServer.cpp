/*
 * Implements LocalServer. The constructor makes one HTTPS server per key of HttpKeys, the plain
 * download server and the messaging part. Start prepares the state folder, the certificates, the
 * kept ports and the sessions, and Listen then binds the UDP IM server, the file store and each
 * HTTP server before recording the ports in use. RegisterPaths wires the routes, including the
 * download fallback that serves world files or stored uploads. Fill and Unfill swap ${...} names
 * and live addresses, which the login profiles, the configuration, the coin list and pushed files
 * rely on; they give real ports only after Listen.
 */
#include "LocalServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LocalClock.h"
#include "LocalFileRemark.h"
#include "LocalJson.h"
#include "LocalKeys.h"
#include "LocalPlugins.h"
#include "LocalRandom.h"
#include "fakes/TestCipherKit.h"

using LocalJson::ParseObject;
using LocalJson::Refuse;
using LocalJson::Result;
using LocalJson::Str;

namespace {

// One record limit, shared by the UDP IM server, the download server, every HTTPS server and the
// messaging part.
constexpr size_t kRecordLimit = 200;
// PushFile builds download URLs with this prefix, and SaveUpload puts uploads under the same
// prefix in the store, so Download finds both by the same request path.
constexpr const char* kDownPrefix = "/group1/";
// A pushed file is read whole into memory.
constexpr uintmax_t kMaxPushedFile = 64u << 20;

// A 200 HTML page whose title serves as both the window title and the heading.
FakeReply Page(const std::string& title, const std::string& text) {
  return FakeReply::Text(200,
                         "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
                             "</title></head><body><h1>" + title + "</h1><p>" + text +
                             "</p></body></html>",
                         "text/html; charset=utf-8");
}

// Only the text after the last dot counts, and the match is case-sensitive: "a.PNG" and a path
// with no dot both give application/octet-stream, and "/x.d/file" gives the extension "d/file",
// which falls to the default.
std::string ContentType(const std::string& path) {
  const size_t dot = path.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  if (ext == "png") return "image/png";
  if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
  if (ext == "gif") return "image/gif";
  if (ext == "txt") return "text/plain";
  if (ext == "wav") return "audio/wav";
  if (ext == "amr") return "audio/amr";
  return "application/octet-stream";
}

// Reads the whole file as binary. It is false only when the file cannot be opened, and a read that
// stops early still counts as success.
bool ReadFile(const std::string& path, std::string* data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  *data = out.str();
  return true;
}

std::string Domain(const std::string& account) {
  const size_t at = account.find('@');
  return at == std::string::npos ? std::string() : account.substr(at + 1);
}

}  // namespace

// Built once, on the first call. Its order sets the order in which Listen starts the servers,
// Describe lists them, Fill replaces their names and ProfileOf lists them in a login reply.
const std::vector<std::string>& LocalServer::HttpKeys() {
  static const std::vector<std::string> kKeys = {LocalKeys::kLoginServer, LocalKeys::kUserServer,
                                                 LocalKeys::kGroupServer, LocalKeys::kImServer,
                                                 LocalKeys::kPubServer,   LocalKeys::kSpeechServer};
  return kKeys;
}

// The invites find the caller's account through AccountOf, and the logins build each reply's
// profile through ProfileOf, so both read this object's state after construction.
LocalServer::LocalServer(const LocalWorld& world, const Options& options)
    : m_world(world),
      m_options(options),
      m_invites([this](const FakeRequest& r) { return AccountOf(r); }, [] { return Now(); }),
      m_groups(world),
      m_im(world, m_sessions),
      m_logins(world, m_sessions, [this](const LocalAccount& a) { return ProfileOf(a); }),
      m_down(false) {
  // Its replies tell the servers' clock, as a real server's "Date" header does.
  for (const std::string& key : HttpKeys()) {
    m_http[key] = std::make_unique<FakeHttpServer>(true);
    m_http[key]->SetDateClock(0);
  }
  m_down.SetDateClock(0);
  // Made only after the loop, because Http(kImServer) must already exist; otherwise Http would
  // hand it the entry server. World texts reach it through Fill.
  m_messaging = std::make_unique<LocalMessaging>(
      Http(LocalKeys::kImServer), m_world, m_store, m_sessions, m_im, m_groups, m_scheduler,
      [this](const std::string& text) { return Fill(text); });
}

LocalServer::~LocalServer() { Stop(); }

// An unknown key falls back to the entry server rather than failing. The constructor always makes
// the entry server, since kLoginServer is one of HttpKeys.
FakeHttpServer& LocalServer::Http(const std::string& key) {
  auto it = m_http.find(key);
  if (it == m_http.end()) return *m_http.at(LocalKeys::kLoginServer);
  return *it->second;
}

// The tracker's address needs m_files, which exists only once Listen has made the file store.
std::string LocalServer::Address(const std::string& key) {
  if (key == LocalKeys::kDown) return "127.0.0.1:" + std::to_string(m_down.Port());
  if (key == LocalKeys::kIm) return "127.0.0.1:" + std::to_string(m_im.Port());
  if (key == LocalKeys::kTracker) return m_files->TrackerAddress();
  return "127.0.0.1:" + std::to_string(Http(key).Port());
}

std::string LocalServer::EntryAddress() const {
  return "127.0.0.1:" + std::to_string(m_http.at(LocalKeys::kLoginServer)->Port());
}

// Holds objects, such as a plug-in's state, alive for as long as this server lives.
void LocalServer::Keep(std::shared_ptr<void> object) { m_kept.push_back(std::move(object)); }

// Taken under m_mutex because ProfileOf copies it under the same lock while a login is served.
void LocalServer::SetLoginProfile(LoginProfile adjust) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_loginProfile = std::move(adjust);
}

// Duplicates are kept, and each one adds another entry to the login replies' server list.
void LocalServer::NameServer(const std::string& name, const std::string& key) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_serverNames.emplace_back(name, key);
}

std::string LocalServer::Now() { return LocalNow(); }

// Order matters here. The store must be open before the ports and sessions load from it, and the
// kept ports must be loaded before Listen reads them. The AfterStart steps run only once every
// server listens, so Fill already knows the ports.
bool LocalServer::Start(std::string* error) {
  std::string dir = m_options.stateDir;
  if (dir.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    // With no state folder, the run gets a fresh folder under TMPDIR (or /tmp when it is unset or
    // empty), and Stop removes that folder.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tesmo-localserver-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable buffer that ends in NUL.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
      *error = "cannot make a temporary folder";
      return false;
    }
    m_tempDir = dir = buf.data();
  }
  if (!m_store.Open(dir, error)) return false;
  m_store.RenumberOutOfRange(kFirstMsgid);
  // The result is not checked: in a kept state folder the directory already exists from an earlier
  // run.
  mkdir((dir + "/tls").c_str(), 0700);
  if (!TestCertificates::MakeLasting(dir + "/tls", &m_certs, error)) return false;
  m_ports.Load(m_store);
  m_sessions.Load(m_store, [this](const std::string& a) { return m_world.FindAccount(a); });
  if (!Listen(error)) return false;
  m_started = true;
  for (const auto& step : m_afterStart) step();
  return true;
}

// The UDP IM server opens first, then the file store, then the paths are registered, and only then
// do the HTTP servers start, so every route exists before any request can arrive. Each port that
// was actually bound is written back to the store, and the next run reuses it.
bool LocalServer::Listen(std::string* error) {
  // Names the kept port of keys that something else holds now.
  auto taken = [&](const std::vector<std::string>& keys, const std::vector<int>& kept, bool udp) {
    for (size_t i = 0; i < keys.size(); ++i) {
      if (kept[i] == 0 || LocalPorts::IsFree(kept[i], udp)) continue;
      // An entry port given in the options is named plainly, since it did not come from the ports
      // file.
      if (keys[i] == LocalKeys::kLoginServer && m_options.entryPort == kept[i]) {
        *error = "port " + std::to_string(kept[i]) + " (" + LocalKeys::kLoginServer + ") is taken";
      } else {
        *error = LocalPorts::TakenError(keys[i], kept[i], PortsFile());
      }
      return false;
    }
    *error = "cannot listen for " + keys.front();
    return false;
  };
  const int im = m_ports.Get(LocalKeys::kIm);
  if (!LocalPorts::Open({im}, true, [this](const std::vector<int>& ports) {
        return m_im.Open(ports[0], kRecordLimit);
      }))
    return taken({LocalKeys::kIm}, {im}, true);
  const std::vector<int> files = {m_ports.Get(LocalKeys::kTracker),
                                  m_ports.Get(LocalKeys::kStorage)};
  if (!LocalPorts::Open(files, false, [this](const std::vector<int>& ports) {
        m_files = std::make_unique<FakeFileStore>(false, ports[0], ports[1]);
        return m_files->TrackerPort() != 0 && m_files->StoragePort() != 0;
      }))
    return taken({LocalKeys::kTracker, LocalKeys::kStorage}, files, false);

  // This runs after m_files exists, because RegisterPaths sets the file store's limit, its name
  // prefix and its upload hook.
  RegisterPaths();
  for (const auto& plugin : LocalPathPlugins()) plugin(*this);

  m_down.SetRecordLimit(kRecordLimit);
  for (auto& entry : m_http) {
    entry.second->SetCertificate(m_certs.serverCertFile, m_certs.serverKeyFile);
    entry.second->SetRecordLimit(kRecordLimit);
  }
  std::vector<std::pair<std::string, FakeHttpServer*>> http;
  for (const std::string& key : HttpKeys()) http.emplace_back(key, &Http(key));
  http.emplace_back(LocalKeys::kDownServer, &m_down);
  for (const auto& server : http) {
    const std::string& key = server.first;
    // A nonzero entryPort overrides the kept port, and only for the entry server. A kept port of 0
    // lets LocalPorts pick a port.
    const int kept = key == LocalKeys::kLoginServer && m_options.entryPort != 0
                         ? m_options.entryPort
                         : m_ports.Get(key);
    if (!LocalPorts::Open({kept}, false, [&server](const std::vector<int>& ports) {
          server.second->SetPort(ports[0]);
          return server.second->Start();
        }))
      return taken({key}, {kept}, false);
    // The port actually bound is kept, which differs from the kept port when that port was 0.
    m_ports.Keep(m_store, key, server.second->Port());
  }
  m_ports.Keep(m_store, LocalKeys::kIm, m_im.Port());
  m_ports.Keep(m_store, LocalKeys::kTracker, m_files->TrackerPort());
  m_ports.Keep(m_store, LocalKeys::kStorage, m_files->StoragePort());
  return true;
}

std::string LocalServer::PortsFile() const { return m_store.Dir() + "/" + LocalPorts::kStateFile; }

void LocalServer::AfterStart(std::function<void()> step) {
  m_afterStart.push_back(std::move(step));
}

// Clearing m_tempDir makes a second call (the destructor after an explicit Stop) remove nothing
// twice.
void LocalServer::Stop() {
  m_scheduler.Stop();
  for (auto& entry : m_http) entry.second->Stop();
  m_down.Stop();
  m_started = false;
  if (!m_tempDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(m_tempDir, ec);
    if (ec)
      std::fprintf(stderr, "could not remove %s: %s\n", m_tempDir.c_str(), ec.message().c_str());
    m_tempDir.clear();
  }
}

std::string LocalServer::Describe() const {
  std::ostringstream out;
  for (const std::string& key : HttpKeys())
    out << key << " https://127.0.0.1:" << m_http.at(key)->Port() << "\n";
  out << LocalKeys::kDownServer << " http://127.0.0.1:" << m_down.Port() << "\n";
  out << LocalKeys::kIm << " udp://127.0.0.1:" << m_im.Port() << "\n";
  out << LocalKeys::kTracker << " 127.0.0.1:" << m_files->TrackerPort() << "\n";
  out << LocalKeys::kStorage << " 127.0.0.1:" << m_files->StoragePort() << "\n";
  out << "TESMO_SERVER=" << EntryAddress() << "\n";
  out << "TESMO_CA_FILE=" << m_certs.caFile << "\n";
  return out.str();
}

std::string LocalServer::Fill(const std::string& text) const {
  std::string out = text;
  auto replace = [&out](const std::string& name, const std::string& value) {
    for (size_t at = out.find(name); at != std::string::npos;
         at = out.find(name, at + value.size()))
      out.replace(at, name.size(), value);
  };
  // ${ENTRY} is replaced before the per-key names. The entry server is also the first of HttpKeys,
  // so its own key name gets the same address.
  replace("${ENTRY}", EntryAddress());
  replace("${DOWN}", "http://127.0.0.1:" + std::to_string(m_down.Port()));
  for (const std::string& key : HttpKeys())
    replace("${" + key + "}", "127.0.0.1:" + std::to_string(m_http.at(key)->Port()));
  return out;
}

std::string LocalServer::Unfill(const std::string& text) const {
  std::string out = text;
  // An address ends where its port does: ":4010" is no part of ":40105".
  auto replace = [&out](const std::string& value, const std::string& name) {
    for (size_t at = out.find(value); at != std::string::npos;) {
      const size_t end = at + value.size();
      if (end < out.size() && std::isdigit(static_cast<unsigned char>(out[end]))) {
        at = out.find(value, end);
        continue;
      }
      out.replace(at, value.size(), name);
      at = out.find(value, at + name.size());
    }
  };
  // The download URL goes first, with its scheme. The entry address goes before the per-key
  // addresses, so the entry server's address comes back as ${ENTRY} and not under its key's name.
  replace("http://127.0.0.1:" + std::to_string(m_down.Port()), "${DOWN}");
  replace(EntryAddress(), "${ENTRY}");
  for (const std::string& key : HttpKeys())
    replace("127.0.0.1:" + std::to_string(m_http.at(key)->Port()), "${" + key + "}");
  return out;
}

// The entry server carries the logins, the configuration file and fixed pages. The user server
// carries the logins and the invites. The other servers get their own routes here, and plug-ins
// add theirs after this returns.
void LocalServer::RegisterPaths() {
  FakeHttpServer& entry = Http(LocalKeys::kLoginServer);
  FakeHttpServer& user = Http(LocalKeys::kUserServer);
  m_logins.Mount(entry, user);
  entry.Handle("/bit/app.cfg", [this](const FakeRequest&) { return AppConfig(); });
  entry.Handle("/down/", [](const FakeRequest&) {
    return Page("TesmoChat", "The mobile app is not part of the local server.");
  });
  entry.Handle("/", [](const FakeRequest&) {
    return Page("TesmoChat", "The local server stands in for the real servers.");
  });
  // The pages the login reply and the coin list link to.
  entry.SetFallback([](const FakeRequest& r) {
    if (r.path == "/red/" || r.path.rfind("/coin/", 0) == 0)
      return Page("TesmoChat", "A page of the web host; the local server shows no content.");
    return FakeReply::Text(404, "not found");
  });

  m_invites.Mount(user);

  // No translation here: the text comes back marked with the language asked for.
  Http(LocalKeys::kSpeechServer).Handle("/speech/translate/process.do", [](const FakeRequest& r) {
    Json::Value body;
    if (!ParseObject(r.body, &body) || Str(body, "cmd") != "translate")
      return Refuse(-1, "not a translation");
    Json::Value result;
    result["text"] = "[" + Str(body, "to") + "] " + Str(body, "text");
    return Result(result);
  });
  Http(LocalKeys::kPubServer).Handle("/public/info/querycurrency.do", [this](const FakeRequest&) {
    return Coins();
  });
  Http(LocalKeys::kPubServer).Handle("/public/info/uploaddump.do", [](const FakeRequest&) {
    return Result(Json::Value(Json::objectValue));
  });

  m_messaging->Start(kRecordLimit);

  // The web tab's page, in plain http: the web engine does not trust the local CA.
  m_down.Handle("/web/", [](const FakeRequest&) {
    return Page("TesmoChat on the local server",
                "This tab shows the web pages of a TesmoChat deployment. The local server "
                "stands in for the real servers so that the program can be tried and "
                "tested on one machine; it has no web pages of its own.");
  });
  // Every path on the download server except "/web/" goes to Download.
  m_down.SetFallback([this](const FakeRequest& r) { return Download(r); });
  m_files->SetRecordLimit(20);
  // Names unique across runs, so files kept from an earlier run are never replaced.
  m_files->SetStoredNamePrefix("M00/00/" + LocalRandomHex(4) + "/f");
  // Each upload is also written into the store, so it survives the run and Download can serve it.
  m_files->SetUploadHook([this](const FakeFileStore::Upload& up) { SaveUpload(up); });
}

// Icons pass through Fill, so their ${...} names become the live addresses. The server list holds
// every key but the entry's, followed by the servers added through NameServer.
FakeLoginServer::Profile LocalServer::ProfileOf(const LocalAccount& a) {
  FakeLoginServer::Profile p;
  p.userId = a.userId;
  p.ucUserId = a.ucUserId;
  p.account = a.account;
  p.domain = Domain(a.account);
  p.name = a.name;
  p.icon = Fill(a.icon);
  p.bigIcon = Fill(a.bigIcon);
  p.summary = a.summary;
  p.storageIp = "127.0.0.1";
  p.storagePort = m_files->StoragePort();
  p.upServer = m_files->TrackerAddress();
  p.downServer = "http://" + Address(LocalKeys::kDown);
  p.proxyServer = Address(LocalKeys::kIm);
  p.redUrl = "https://" + EntryAddress() + "/red/";
  p.firstReg = 0;
  p.userVersion = a.userVersion;
  p.friendVersion = 1;
  p.userType = a.userType;
  p.champFlag = a.champFlag;
  for (const std::string& key : HttpKeys()) {
    if (key != LocalKeys::kLoginServer) p.servers.emplace_back(key, Address(key));
  }
  // The adjuster is copied under the lock and called after the lock is released, so it runs
  // without holding m_mutex.
  LoginProfile adjust;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& named : m_serverNames)
      p.servers.emplace_back(named.first, Address(named.second));
    adjust = m_loginProfile;
  }
  if (adjust) adjust(a.account, &p);
  return p;
}

// The world's configuration is written as compact JSON with its addresses filled in, then encoded
// by TestCipherKit. An empty encoding gives 500.
FakeReply LocalServer::AppConfig() {
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  w["commentStyle"] = "None";  // comments of the world file are no JSON
  const std::string text = Fill(Json::writeString(w, m_world.AppConfig()));
  const std::string config = TestCipherKit::BuildConfigString(text);
  if (config.empty()) return FakeReply::Text(500, "the configuration key is missing");
  return FakeReply::Text(200, config, "application/octet-stream");
}

// The filled coin list is wrapped as {"params": ...}. If that text does not parse, params becomes
// an empty array, so the reply still succeeds.
FakeReply LocalServer::Coins() {
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  w["commentStyle"] = "None";
  Json::Value coins;
  if (!ParseObject("{\"params\":" + Fill(Json::writeString(w, m_world.Coins())) + "}", &coins))
    coins["params"] = Json::Value(Json::arrayValue);
  return Result(coins);
}

// A path listed among the world's files wins over a stored upload with the same path. A path the
// store cannot map, or a file that cannot be read, gives 404.
FakeReply LocalServer::Download(const FakeRequest& request) {
  std::string data;
  auto world = m_world.Files().find(request.path);
  const std::string path =
      world != m_world.Files().end() ? world->second : m_store.FilePath(request.path);
  if (path.empty() || !ReadFile(path, &data)) return FakeReply::Text(404, "not found");
  return FakeReply::Text(200, data, ContentType(path));
}

// The parties are checked before the file is read. A missing file, a file that is not regular, or
// one above 64 MiB is refused with an answer line and nothing is stored or sent.
std::string LocalServer::PushFile(const std::string& to, const std::string& from,
                                  const std::string& type, const std::string& path) {
  const std::string wrong = m_messaging->CheckPushParties(to, from);
  if (!wrong.empty()) return wrong;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  std::string data;
  if (ec || !std::filesystem::is_regular_file(path, ec) || size > kMaxPushedFile ||
      !ReadFile(path, &data))
    return "cannot push " + path + ": not a readable file of at most " +
           std::to_string(kMaxPushedFile >> 20) + " MiB\n";
  const std::string name = std::filesystem::path(path).filename().string();
  // The extension as an upload names it: up to six letters or digits.
  std::string extension;
  const size_t dot = name.rfind('.');
  // The extension is kept only with one to six characters after the last dot, all letters or
  // digits: "a.jpeg" gives "jpeg", "a.tar.gz" gives "gz", and "a.backup01" or "a.j-g" gives none.
  if (dot != std::string::npos && dot + 1 < name.size() && name.size() - dot - 1 <= 6) {
    extension = name.substr(dot + 1);
    for (char c : extension) {
      if (!std::isalnum(static_cast<unsigned char>(c))) extension.clear();
    }
  }
  const FakeFileStore::Upload stored = m_files->Store(data, extension);
  const LocalAccount* sender = m_world.FindAccount(from);
  LocalMessage message;
  message.msgid = TakeMsgid();
  message.from = from;
  message.to = to;
  // Any recipient that contains "group." counts as a group, and the message also carries that
  // group as fromGroup.
  message.fromGroup = to.find("group.") != std::string::npos ? to : "";
  message.type = type;
  // The URL uses the download prefix, which SaveUpload also uses, so the download server can serve
  // the stored file.
  message.content = "http://" + Address(LocalKeys::kDown) + kDownPrefix + stored.storedName;
  message.remark = LocalFileRemark::Build(type, name, data, sender->name, Fill(sender->icon));
  message.time = Now();
  m_messaging->Send(message);
  return "pushed " + std::to_string(message.msgid) + " " + message.content + "\n";
}

// An upload whose name the store cannot map is not kept.
void LocalServer::SaveUpload(const FakeFileStore::Upload& up) {
  const std::string path = m_store.FilePath(kDownPrefix + up.storedName);
  if (path.empty()) return;
  std::string folder = path.substr(0, path.rfind('/'));
  // Makes each folder level below the store's files folder, one at a time. For
  // ".../files/group1/M00/00/ab12cd34", the folders group1, M00, 00 and ab12cd34 are made in turn.
  // mkdir failing on a folder that already exists does no harm.
  for (size_t at = m_store.FilesDir().size() + 1; at <= folder.size(); ++at) {
    if (at == folder.size() || folder[at] == '/') mkdir(folder.substr(0, at).c_str(), 0700);
  }
  std::ofstream out(path, std::ios::binary);
  out.write(up.data.data(), static_cast<std::streamsize>(up.data.size()));
  if (!out) std::fprintf(stderr, "cannot keep the upload %s\n", path.c_str());
}

// The session is looked up by the request's TS-IM-TOKEN header.
std::string LocalServer::AccountOf(const FakeRequest& request) {
  return m_sessions.AccountOf(request.Header("TS-IM-TOKEN"));
}
