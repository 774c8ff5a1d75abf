// Asynchronous GET and POST through the facade against the loopback server: the
// result table, gzip bodies, where URLs without a host go, and the reply hooks.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "core/TEngineCore.h"
#include "fakes/FakeHttpServer.h"
#include "net/THttpBaseClient.h"

namespace {

// Builds a 200 response head: each header line passed in must already end in CRLF, and the extra
// CRLF here is the blank line that ends the header, so the body can be appended straight after it.
std::string HttpHead(const std::string& lines) { return "HTTP/1.1 200 OK\r\n" + lines + "\r\n"; }

// A gzip body whose header carries a modification time, as gzip files served as
// they are do: a valid member.
std::string GzipWithTime(const std::string& data) {
  std::string g = FakeReply::Gzip(data);
  // In the gzip header, bytes 4 to 7 hold the four-byte modification time, and the CRC covers only
  // the uncompressed data, so making byte 4 nonzero leaves a member that still decodes.
  g[4] = '\x01';
  return g;
}

// A member whose CRC-32 does not match its data.
std::string GzipBadCrc(const std::string& data) {
  std::string g = FakeReply::Gzip(data);
  // A gzip member ends with the CRC-32 and then the length, four bytes each, so size - 8 is the
  // CRC's low byte; flipping one bit there leaves the deflate data intact but fails the CRC check.
  g[g.size() - 8] = static_cast<char>(g[g.size() - 8] ^ 0x01);
  return g;
}

std::string ZlibDeflate(const std::string& data) {
  // compressBound gives the worst-case output size; compress2 writes the zlib format (two-byte
  // header, deflate data, four-byte Adler-32) at level 6, and the buffer is then cut to the size
  // it reports.
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
            data.size(), 6);
  out.resize(size);
  return out;
}

std::string GzipWire(const std::string& gz) {
  // A whole raw response whose Content-Length equals the compressed size, for use with
  // FakeReply::Raw, so the server sends exactly these bytes.
  return HttpHead("Content-Encoding: gzip\r\nContent-Length: " + std::to_string(gz.size()) +
                  "\r\n") +
         gz;
}

// Starts the facade against a loopback server and puts test hooks on the engine's request service,
// so each test can see which exchanges reached the router or were taken by the interceptor.
class ServiceExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared first so that reports left by an earlier test cannot satisfy this test's WaitFor
    // calls.
    CallbackRecorder::Get().Clear();
    m_api.Init();
    m_api.SetCallBack(&CallbackRecorder::Callback);
    m_core = TEngineCore::Instance();
    ASSERT_TRUE(m_server.Start());
    // The engine's service looks at every exchange through these instead of the
    // user service's hooks.
    m_core->GetRequestService()->SetReplyHooks(
        [this](THttpRequestService&, TAPIPacket* p, const std::string& url, const std::string& body,
               int* handled) {
          // Returning 1 lets the exchange go ahead. For a URL containing "/intercepted" the hook
          // records "url|body", sets *handled and puts "taken" in s4, and the interceptor test
          // then expects that text as the reply and no connection to the server.
          if (url.find("/intercepted") == std::string::npos) return 1;
          // The hooks run on worker threads while the test thread reads these vectors through
          // Routed() and Intercepted(), so both sides lock the same mutex.
          std::lock_guard<std::mutex> lock(m_hookMutex);
          m_intercepted.push_back(url + "|" + body);
          *handled = 1;
          p->s4 = "taken";
          return 0;
        },
        [this](THttpRequestService&, TAPIPacket* p, const std::string& url,
               const std::string& reply) {
          // Records "url|reply" for each exchange that reached the router. For "/rewrite" it
          // overwrites s4, and the caller then receives "rewritten" instead of the server's reply.
          std::lock_guard<std::mutex> lock(m_hookMutex);
          m_routed.push_back(url + "|" + reply);
          if (url.find("/rewrite") != std::string::npos) p->s4 = "rewritten";
        });
    // The hooks are in place before Run, so they already see the first exchange.
    ASSERT_EQ(m_api.Run(), 1);
  }
  void TearDown() override { m_api.Release(); }

  // Sends an asynchronous GET and blocks until the callback for this id arrives. On a timeout it
  // returns an empty report, so the caller's checks fail on default values instead of
  // dereferencing nothing.
  RecordedReport Get(int id, const std::string& url) {
    m_api.SendGet(id, url.c_str());
    auto r = CallbackRecorder::Get().WaitFor(_REQUEST_HTTP_SENDGET, id);
    EXPECT_TRUE(r) << url;
    return r ? *r : RecordedReport{};
  }
  std::vector<std::string> Routed() {
    // Returns a copy taken under the lock, so the test can inspect it while workers keep
    // appending.
    std::lock_guard<std::mutex> lock(m_hookMutex);
    return m_routed;
  }
  std::vector<std::string> Intercepted() {
    std::lock_guard<std::mutex> lock(m_hookMutex);
    return m_intercepted;
  }

  TAPIInterface m_api;
  TEngineCore* m_core = nullptr;
  FakeHttpServer m_server;
  std::mutex m_hookMutex;
  std::vector<std::string> m_routed;
  std::vector<std::string> m_intercepted;
};

TEST_F(ServiceExchangeTest, ResultTableThroughTheLoopbackServer) {
  const std::string json = R"({"code": 1, "msg": "ok"})";
  FakeReply gz = FakeReply::Json(json);
  gz.gzip = true;
  // a is the result the callback must carry, text the reply text it must carry, and routed whether
  // the router must see this exchange once.
  struct Row {
    const char* name;
    FakeReply reply;
    int a;
    const char* text;
    bool routed;
  };
  // Results this table expects: 0 for any 2xx reply, 6 for other statuses, 4 when the body cannot
  // be decoded (bad CRC, unknown encoding, oversized unpacked gzip, no header end), 5 for a status
  // line that is not HTTP/1.x, and 2 for two different Content-Length values. In each failing case
  // the text is empty and the router is skipped.
  const std::vector<Row> rows = {
      {"200 with a body", FakeReply::Json(json), 0, json.c_str(), true},
      {"201 is success too", FakeReply::Text(201, "made"), 0, "made", true},
      {"header only", FakeReply::Text(200, ""), 0, "", true},
      {"404", FakeReply::Text(404, "nothing here"), 6, "", false},
      {"500", FakeReply::Text(500, "broken"), 6, "", false},
      {"gzip body unpacked", gz, 0, json.c_str(), true},
      {"gzip body with a modification time", FakeReply::Raw(GzipWire(GzipWithTime(json))), 0,
       json.c_str(), true},
      {"gzip body with a wrong CRC", FakeReply::Raw(GzipWire(GzipBadCrc(json))), 4, "", false},
      {"deflate body decoded",
       FakeReply::Text(200, ZlibDeflate(json)).Header("Content-Encoding", "deflate"), 0,
       json.c_str(), true},
      {"an encoding the engine cannot undo",
       FakeReply::Text(200, "\x0b\x02\x80").Header("Content-Encoding", "br"), 4, "", false},
      {"gzip bomb", FakeReply::Raw(GzipWire(FakeReply::Gzip(std::string(20 << 20, '\0')))), 4, "",
       false},
      {"gzip elsewhere in the header only",
       FakeReply::Text(200, "plain gzip text").Header("X-Note", "gzip"), 0, "plain gzip text",
       true},
      {"no header end", FakeReply::Raw("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"), 4, "",
       false},
      {"bad status line", FakeReply::Raw("HTTP/2 200 OK\r\nContent-Length: 2\r\n\r\nok"), 5, "",
       false},
      {"two different lengths",
       FakeReply::Raw(HttpHead("Content-Length: 2\r\nContent-Length: 7\r\n") + "{\"a\": 1}"), 2, "",
       false},
  };
  // id is incremented before use, so the first row uses id 101 and path "/row101". After the loop
  // id holds the last id used, which is the bound of the final check.
  int id = 100;
  for (const Row& row : rows) {
    const std::string path = "/row" + std::to_string(++id);
    // Each row gets its own path, so a late reply for one row can never answer another.
    m_server.Route(path, row.reply);
    // Taking the count before each row lets the row check that exactly zero or one exchange was
    // routed.
    size_t routedBefore = Routed().size();
    RecordedReport r = Get(id, m_server.Url(path + "?k=v"));
    EXPECT_EQ(r.a, row.a) << row.name;
    EXPECT_EQ(r.text, row.text) << row.name;
    EXPECT_EQ(Routed().size(), routedBefore + (row.routed ? 1 : 0)) << row.name;
    if (row.routed) {
      // The router gets the full URL with its query and the decoded body; for the gzip rows that
      // is the JSON text, not the compressed bytes.
      EXPECT_EQ(Routed().back(), m_server.Url(path + "?k=v") + "|" + row.text) << row.name;
    }
  }
  // Every id, failed ones included, must have exactly one callback: no failure path may answer
  // twice.
  for (int i = 101; i <= id; ++i)
    EXPECT_EQ(CallbackRecorder::Get().Count(_REQUEST_HTTP_SENDGET, i), 1u);
}

// A peer that sends a byte before every idle time-out holds a worker only until the
// reply deadline: all four workers come free and serve the next request.
TEST_F(ServiceExchangeTest, TricklingPeersHoldWorkersOnlyUntilTheReplyDeadline) {
  // The body is 40 spaces plus "{}". It goes out one byte at a time with 250 ms pauses, so the
  // idle timeout is never reached and only the overall reply deadline can end the exchange.
  FakeReply trickle = FakeReply::Json(std::string(40, ' ') + "{}");
  trickle.pieceSize = 1;
  trickle.pauseMs = 250;  // about 30 s for the whole reply
  m_server.Route("/trickle", trickle);
  m_server.Route("/next", FakeReply::Text(200, "next"));
  THttpRequestService* service = m_core->GetRequestService();
  ASSERT_NE(service, nullptr);
  // Set on the client of every worker slot, since the four requests below occupy all four workers
  // at once.
  for (int slot = 0; slot < THttpRequestService::kWorkerCount; ++slot) {
    THttpBaseClient* client = service->GetClient(slot, m_server.Url("/"));
    ASSERT_NE(client, nullptr);
    // Checks the default before changing it, so the test also notices if the default deadline
    // changes.
    EXPECT_EQ(client->GetReplyDeadline(), THttpBaseClient::kDefaultReplyDeadlineMs);
    client->SetIdleTimeout(2);
    client->SetReplyDeadline(2500);
  }
  const auto start = std::chrono::steady_clock::now();
  // Four requests, one for each worker, all sent before any is awaited.
  for (int id = 501; id <= 504; ++id) m_api.SendGet(id, m_server.Url("/trickle").c_str());
  for (int id = 501; id <= 504; ++id) {
    auto r = CallbackRecorder::Get().WaitFor(_REQUEST_HTTP_SENDGET, id, std::chrono::seconds(60));
    ASSERT_TRUE(r) << id;
    // A request cut off by the reply deadline is answered with 2 and no text.
    EXPECT_EQ(r->a, 2) << id;
    EXPECT_EQ(r->text, "") << id;
  }
  // The four run in parallel, each stopped at its 2500 ms deadline, so the whole batch stays well
  // under 20 s. A worker held until its trickle finished would push past that.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  // A fifth request served normally shows that the workers are free again.
  RecordedReport r = Get(505, m_server.Url("/next"));
  EXPECT_EQ(r.a, 0);
  EXPECT_EQ(r.text, "next");
}

TEST_F(ServiceExchangeTest, RefusedAndMalformedUrlsFailWithTwo) {
  // Starting and then stopping a server gives a loopback URL on a port where nothing listens.
  FakeHttpServer closed;
  ASSERT_TRUE(closed.Start());
  const std::string closedUrl = closed.Url("/x");
  closed.Stop();
  // With the HTTP server cleared, a path-only URL has no host to go to.
  m_core->SetHttpServer("");  // no fallback server either

  struct Row {
    const char* name;
    std::string url;
  };
  const Row rows[] = {
      {"refused connection", closedUrl},
      {"empty URL", ""},
      {"path-only URL without an HTTP server", "/user/info.do"},
      {"line break in the URL", m_server.Url("/a\r\nX-Evil: 1\r\n")},
      {"line break in the host", "http://127.0.0.1\r\n:1/a"},
  };
  int id = 200;
  for (const Row& row : rows) {
    RecordedReport r = Get(++id, row.url);
    EXPECT_EQ(r.a, 2) << row.name;
    EXPECT_EQ(r.text, "") << row.name;
  }
  // No row reached the live server, including the two with CR LF that point at its port: they fail
  // before any connection is made.
  EXPECT_EQ(m_server.ConnectionCount(), 0);
  // A failed exchange never reaches the router.
  EXPECT_TRUE(Routed().empty());
}

// A URL without a host goes to the HTTP server that the registration named.
TEST_F(ServiceExchangeTest, UrlsWithoutHostGoToTheHttpServer) {
  m_server.Route("/user/info.do", FakeReply::Json("{\"code\": 1}"));
  // Given as host:port with no scheme. URLs without a host are sent to this address.
  m_core->SetHttpServer("127.0.0.1:" + std::to_string(m_server.Port()));
  const char* urls[] = {"/user/info.do?a=1", "user/info.do?a=2", "http:///user/info.do?a=3",
                        "/user/info.do?a=4&next=http://other.test/x"};
  int id = 300;
  for (const char* url : urls) {
    RecordedReport r = Get(++id, url);
    EXPECT_EQ(r.a, 0) << url;
    EXPECT_EQ(r.text, "{\"code\": 1}") << url;
  }
  auto seen = m_server.Requests("/user/info.do");
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].target, "/user/info.do?a=1");
  // The form without a leading slash reaches the server with one added.
  EXPECT_EQ(seen[1].target, "/user/info.do?a=2");
  EXPECT_EQ(seen[2].target, "/user/info.do?a=3");
  EXPECT_EQ(seen[3].target, "/user/info.do?a=4&next=http://other.test/x");
  // The Host header names the configured server, not anything taken from the URL.
  EXPECT_EQ(seen[0].Header("Host"), "127.0.0.1:" + std::to_string(m_server.Port()));
}

TEST_F(ServiceExchangeTest, PostSendsJsonAndIsRoutedDoPostIsNot) {
  m_server.Handle("/echo", [](const FakeRequest& r) { return FakeReply::Json(r.body); });
  m_server.Handle("/rewrite", [](const FakeRequest& r) { return FakeReply::Json(r.body); });
  // ReplaceExecutor swaps the executor of this code for one that calls DoPost directly with the
  // URL in s1 and the body in s2, so DoPost can be compared with the facade's SendPost path.
  const int kDoPost = 200302;
  m_core->GetRequestService()->ReplaceExecutor(
      kDoPost,
      [](THttpRequestService& service, TAPIPacket* p) { return service.DoPost(p, p->s1, p->s2); });
  // The token reaches the server as the TS-IM-TOKEN header, checked below.
  m_core->SetToken("tok-1");

  // Escapes and quotes in the body must reach the server and come back byte for byte.
  const std::string body = R"({"transid": "ab1", "text": "\u00e9 \"q\""})";
  m_api.SendPost(1, m_server.Url("/echo").c_str(), body.c_str());
  auto r = CallbackRecorder::Get().WaitFor(_REQUEST_HTTP_SENDPOST, 1);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->a, 0);
  EXPECT_EQ(r->text, body);
  auto seen = m_server.LastRequest();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.body, body);
  EXPECT_EQ(seen.Header("Content-Type"), "application/json");
  EXPECT_EQ(seen.Header("TS-IM-TOKEN"), "tok-1");
  ASSERT_EQ(Routed().size(), 1u);

  // The router may replace the reply the caller sees.
  m_api.SendPost(2, m_server.Url("/rewrite").c_str(), "{}");
  r = CallbackRecorder::Get().WaitFor(_REQUEST_HTTP_SENDPOST, 2);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text, "rewritten");
  ASSERT_EQ(Routed().size(), 2u);

  // MakePacket puts the URL in s1 and the body in s2, which is where the replaced executor reads
  // them.
  TAPIPacket* p = MakePacket(kDoPost, 3, m_server.Url("/echo"), "{\"x\": 1}");
  m_core->PostPacket(p);
  r = CallbackRecorder::Get().WaitFor(kDoPost, 3);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->a, 0);
  EXPECT_EQ(r->text, "{\"x\": 1}");
  // Still 2: the reply from DoPost reached the caller without passing through the router.
  EXPECT_EQ(Routed().size(), 2u);
}

TEST_F(ServiceExchangeTest, TheInterceptorTakesRequestsOverBeforeAnyExchange) {
  m_api.SendGet(1, m_server.Url("/intercepted/a").c_str());
  m_api.SendPost(2, m_server.Url("/intercepted/b").c_str(), "{\"n\": 2}");
  auto g = CallbackRecorder::Get().WaitFor(_REQUEST_HTTP_SENDGET, 1);
  auto p = CallbackRecorder::Get().WaitFor(_REQUEST_HTTP_SENDPOST, 2);
  ASSERT_TRUE(g && p);
  EXPECT_EQ(g->a, 0);
  EXPECT_EQ(g->text, "taken");
  EXPECT_EQ(p->text, "taken");
  // The interceptor answered both requests, so no connection to the server was opened.
  EXPECT_EQ(m_server.ConnectionCount(), 0);
  EXPECT_TRUE(Routed().empty());
  auto seen = Intercepted();
  ASSERT_EQ(seen.size(), 2u);
  // A GET has no body, so its record ends right after the "|".
  EXPECT_NE(std::find(seen.begin(), seen.end(), m_server.Url("/intercepted/a") + "|"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), m_server.Url("/intercepted/b") + "|{\"n\": 2}"),
            seen.end());
}

// The decoding step on raw replies.
// Without TLS switched on, an https URL fails on every path and nothing goes out in
// clear text to its port.
TEST_F(ServiceExchangeTest, HttpsUrlWithoutTlsFailsAndSendsNothing) {
  m_server.Route("/secret", FakeReply::Json("{}"));
  // An https URL aimed at the plain loopback server's port: if the engine fell back to clear text,
  // the server would record a request for /secret.
  const std::string url = "https://127.0.0.1:" + std::to_string(m_server.Port()) + "/secret";
  RecordedReport r = Get(71, url);
  EXPECT_EQ(r.a, 2);
  m_api.SendPost(72, url.c_str(), "{}");
  auto post = CallbackRecorder::Get().WaitFor(_REQUEST_HTTP_SENDPOST, 72);
  ASSERT_TRUE(post);
  EXPECT_EQ(post->a, 2);
  // The synchronous calls report the same failure as an empty string.
  EXPECT_STREQ(m_api.SyncSendGet(0, url.c_str()), "");
  EXPECT_STREQ(m_api.SyncSendPost(0, url.c_str(), "{}"), "");
  // Checks every request the server recorded, so a clear-text attempt on any of the four paths
  // would show.
  for (const FakeRequest& request : m_server.Requests()) EXPECT_NE(request.path, "/secret");
}

TEST(ServiceDecodeTest, ReplyDecodingTable) {
  const std::string gz = FakeReply::Gzip("unpacked");
  // result is what DecodeReply returns, status what it writes to *status, and body the decoded
  // body it must produce.
  struct Row {
    const char* name;
    std::string reply;
    int result;
    int status;  // -1: not written
    const char* body;
  };
  // Worked cases from the table: "HTTP/1.2" writes status 0 and returns 6; a broken gzip body
  // still writes 200 but returns 4; trailing bytes after a gzip member return 4. A 404 with a
  // broken gzip body returns 4, not 6, so a decoding failure takes precedence over the status
  // result. The header name and value are matched without regard to case or surrounding spaces,
  // and only Content-Encoding selects a decoder.
  const Row rows[] = {
      {"200 with body", "HTTP/1.1 200 OK\r\nA: b\r\n\r\nbody", 0, 200, "body"},
      {"299 is success", "HTTP/1.0 299 X\r\n\r\nx", 0, 299, "x"},
      {"header only", "HTTP/1.1 204 No Content\r\n\r\n", 0, 204, ""},
      {"no header end", "HTTP/1.1 200 OK\r\nA: b\r\n", 4, -1, ""},
      {"HTTP/2 status line", "HTTP/2 200 OK\r\n\r\nx", 5, -1, ""},
      {"not a status line", "hello there\r\n\r\nx", 5, -1, ""},
      {"header line without colon", "HTTP/1.1 200 OK\r\nbroken\r\n\r\nx", 5, -1, ""},
      {"HTTP/1.2 keeps no status", "HTTP/1.2 200 OK\r\n\r\nx", 6, 0, ""},
      {"404", "HTTP/1.1 404 Not Found\r\n\r\nno", 6, 404, ""},
      {"199", "HTTP/1.1 199 X\r\n\r\n", 6, 199, ""},
      {"gzip", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + gz, 0, 200, "unpacked"},
      {"gzip, upper case", "HTTP/1.1 200 OK\r\ncontent-encoding:  GZIP \r\n\r\n" + gz, 0, 200,
       "unpacked"},
      {"gzip broken", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + gz.substr(0, 15), 4,
       200, ""},
      {"gzip time set", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + GzipWithTime("u"), 0,
       200, "u"},
      {"gzip wrong CRC", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + GzipBadCrc("u"), 4,
       200, ""},
      {"gzip then junk", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + gz + "junk", 4, 200,
       ""},
      {"raw deflate",
       "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\n\r\n" +
           ZlibDeflate("unpacked").substr(2, ZlibDeflate("unpacked").size() - 6),
       0, 200, "unpacked"},
      {"unknown encoding", "HTTP/1.1 200 OK\r\nContent-Encoding: compress\r\n\r\nxx", 4, 200, ""},
      {"gzip named by another header", "HTTP/1.1 200 OK\r\nX-Encoding: gzip\r\n\r\nplain", 0, 200,
       "plain"},
      {"404 with a broken gzip body", "HTTP/1.1 404 NF\r\nContent-Encoding: gzip\r\n\r\nxxxx", 4,
       404, ""},
  };
  for (const Row& row : rows) {
    // Preset to -1 so a row can tell "status never written" from a status that was written.
    int status = -1;
    std::string body;
    EXPECT_EQ(THttpRequestService::DecodeReply(row.reply.data(), row.reply.size(), &status, &body),
              row.result)
        << row.name;
    EXPECT_EQ(status, row.status) << row.name;
    EXPECT_EQ(body, row.body) << row.name;
  }
  // With no reply bytes and null out-pointers, DecodeReply returns 3 and touches nothing.
  EXPECT_EQ(THttpRequestService::DecodeReply(nullptr, 0, nullptr, nullptr), 3);
  const char kWithZero[] = "HTTP/1.1 200 OK\r\n\r\na\0b";
  // sizeof - 1 drops only the literal's final zero and keeps the one inside the body. The body
  // must come back as three bytes, so the reply is handled by its length, not as a C string; the
  // status pointer may be null.
  std::string withZero(kWithZero, sizeof(kWithZero) - 1);
  std::string body;
  EXPECT_EQ(THttpRequestService::DecodeReply(withZero.data(), withZero.size(), nullptr, &body), 0);
  EXPECT_EQ(body, std::string("a\0b", 3));
}

}  // namespace
