// Reply framing through the real socket path: Exchange against the loopback server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/TStopFlag.h"
#include "fakes/FakeHttpServer.h"
#include "net/THttpChunkDecoder.h"
#include "net/THttpClient.h"

namespace {

using Clock = std::chrono::steady_clock;

// The generator is seeded, so each run gives the same bytes. Each byte is the low 8 bits of one
// draw and may be zero, CR or LF, so bodies are compared by size and content, never as C texts.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(gen() & 0xff);
  return out;
}

// Runs one GET of path through client; on success returns true and the body (the bytes
// behind the header block) in body.
bool Get(THttpBaseClient& client, const FakeHttpServer& server, const std::string& path,
         std::string& body, int* status = nullptr) {
  // Each call connects to the loopback server on its chosen port.
  TServerRecord record{"127.0.0.1", server.Port()};
  const int got = client.Exchange(&record, THttpBaseClient::BuildGetRequest(&record, path, ""));
  // On failure the client must also report a received length of 0.
  if (got <= 0) {
    EXPECT_EQ(client.GetReceivedLength(), 0);
    return false;
  }
  EXPECT_EQ(got, client.GetReceivedLength());
  const char* buffer = client.GetBuffer();
  // The client puts a zero byte right after the reply.
  EXPECT_EQ(buffer[got], '\0');
  const std::string reply(buffer, static_cast<size_t>(got));
  const size_t end = reply.find("\r\n\r\n");
  EXPECT_NE(end, std::string::npos);
  if (end == std::string::npos) return false;
  body = reply.substr(end + 4);
  // The status code starts at offset 9, after the nine characters of "HTTP/1.1 ".
  if (status) *status = std::atoi(reply.c_str() + 9);
  return true;
}

// The size of the header block that Wire() writes for this reply.
size_t HeaderSize(const FakeReply& reply) {
  // The header block ends at the first blank line, so its size is that line's position plus the 4
  // bytes of CR LF CR LF.
  const std::string wire = reply.Wire();
  return wire.find("\r\n\r\n") + 4;
}

// One case of the framing table. idleSeconds is both the client's idle time-out and, when ok is
// true, the bound on how long the exchange may take.
struct Row {
  const char* name;
  FakeReply reply;
  bool ok;
  std::string body;  // expected body on success
  int idleSeconds = 30;
};

std::vector<Row> FramingRows() {
  std::vector<Row> rows;
  const std::string big = RandomBytes(60000, 1);
  const std::string text = "The quick brown fox jumps over the lazy dog.";
  // An empty body is passed wherever a row is expected to fail, since it is then never compared.
  auto add = [&rows](const char* name, FakeReply reply, bool ok, std::string body, int idle = 30) {
    rows.push_back(Row{name, std::move(reply), ok, body, idle});
  };

  // One byte per write with a 1 ms pause makes the client put the reply together over many reads.
  FakeReply r = FakeReply::Text(200, text);
  r.pieceSize = 1;
  r.pauseMs = 1;
  add("length, one byte per write", r, true, text);

  add("length 0", FakeReply::Text(200, ""), true, "");

  // The peer keeps the connection open, so only the zero length can end the read; the 5 s idle
  // time-out is also the time bound, so waiting for a close would fail the row.
  r = FakeReply::Text(200, "");
  r.holdOpen = true;
  add("length 0, peer keeps the connection", r, true, "", 5);

  r = FakeReply::Text(200, text);
  r.holdOpen = true;
  add("length n, peer keeps the connection", r, true, text, 5);

  // The body is written in pieces cut at these offsets of the reply on the wire.
  r = FakeReply::Text(200, big);
  r.writeSplits = {100, 5000, 5001, 30000};
  add("length, 60000 bytes in pieces", r, true, big);

  r = FakeReply::Text(200, text);
  r.framing = FakeReply::Framing::kChunked;
  // The 44-byte text is cut at 1, 2, 10 and 30, giving chunks of 1, 1, 8, 20 and 14 bytes, and one
  // byte per write splits every size line across reads.
  r.chunkSplits = {1, 2, 10, 30};
  r.pieceSize = 1;
  r.pauseMs = 1;
  add("chunked, size lines split across reads", r, true, text);

  r = FakeReply::Text(200, big);
  r.framing = FakeReply::Framing::kChunked;
  r.chunkSplits = {20000, 20001, 45000};  // chunks of 0x4e20, 1, 0x61a7 and 0x3a98 bytes
  // The write cuts fall inside the first size line and inside chunk data, so neither arrives in
  // one read.
  r.writeSplits = {150, 152, 10000, 20160};
  add("chunked, chunks over 10240 bytes", r, true, big);

  r = FakeReply::Text(200, "");
  r.framing = FakeReply::Framing::kChunked;
  add("chunked, size 0 at once", r, true, "");

  // Both chunk extensions after ";" and leading zeros in "0006" are accepted, and the trailer line
  // after the last chunk is skipped.
  add("chunked with extensions and a trailer",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                     "5;name=value\r\nhello\r\n0006\r\n world\r\n0\r\nX-Trailer: 1\r\n\r\n"),
      true, "hello world");

  // The Content-Length of 3 is ignored, and the body is the whole 5-byte chunk.
  add("chunked wins over a length",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n"
                     "5\r\nhello\r\n0\r\n\r\n"),
      true, "hello");

  // Only chunked framing is undone; any other transfer coding would pass its raw bytes
  // on as the body.
  add("transfer coding gzip is refused",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\nConnection: close\r\n\r\n" +
                     FakeReply::Gzip(text)),
      false, "");
  // gzip is listed before chunked, so a coding would remain on the body once chunks are undone.
  add("gzip under chunked is refused",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"
                     "5\r\nhello\r\n0\r\n\r\n"),
      false, "");
  add("chunked that is not the last coding is refused",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\n\r\n"
                     "5\r\nhello\r\n0\r\n\r\n"),
      false, "");
  // chunked may appear only once in the list.
  add("chunked twice is refused",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, chunked\r\n\r\n"
                     "5\r\nhello\r\n0\r\n\r\n"),
      false, "");
  // identity is passed over, and the name chunked is matched in any case.
  add("identity then chunked is chunked",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: identity, Chunked\r\n\r\n"
                     "5\r\nhello\r\n0\r\n\r\n"),
      true, "hello");
  // With identity as the only coding, the body is framed by its Content-Length.
  add("identity alone leaves the length",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\nContent-Length: 5\r\n\r\n"
                     "hello"),
      true, "hello");

  // The header, not the body, decides the framing, so these bytes are the literal body.
  add("\"chunked\" only in the body is not framing",
      FakeReply::Text(200, "5\r\nchunked\r\n0\r\n\r\n"), true, "5\r\nchunked\r\n0\r\n\r\n");

  r = FakeReply::Text(200, "1\r\nchunked body\r\n0\r\n\r\n");
  // With neither a length nor chunks the body runs until the peer closes, and its chunk-like bytes
  // stay as sent.
  r.framing = FakeReply::Framing::kClose;
  add("no framing, \"chunked\" in the body, read to close", r, true,
      "1\r\nchunked body\r\n0\r\n\r\n");

  r = FakeReply::Text(200, big);
  r.framing = FakeReply::Framing::kClose;
  r.writeSplits = {10, 11, 20000};
  add("no framing: read to close", r, true, big);

  r = FakeReply::Text(200, text);
  r.framing = FakeReply::Framing::kClose;
  r.holdOpen = true;
  // The peer keeps the connection and nothing frames the body, so only the 2 s idle time-out ends
  // the read and the exchange fails.
  add("no framing and the peer never closes: idle time-out", r, false, "", 2);

  r = FakeReply::Text(204, "");
  r.framing = FakeReply::Framing::kClose;
  r.holdOpen = true;
  // 204 and 304 replies have no body, so the reply is complete at the blank line even though the
  // peer keeps the connection.
  add("204 has no body", r, true, "", 5);

  r = FakeReply::Text(304, "");
  r.framing = FakeReply::Framing::kClose;
  r.holdOpen = true;
  add("304 has no body", r, true, "", 5);

  // The interim 100 reply is passed over, and the final 200 reply is the one framed.
  add("interim 100 Continue is skipped",
      FakeReply::Raw("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"),
      true, "ok");

  // An HTTP/1.0 reply without a length is read until the close.
  add("HTTP/1.0 reply to close",
      FakeReply::Raw("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nold server"), true,
      "old server");

  r = FakeReply::Text(200, text);
  r.gzip = true;
  // The expected body is the compressed bytes, so the client passes a gzip content coding on as
  // sent.
  add("gzip body stays as sent", r, true, FakeReply::Gzip(text));

  r = FakeReply::Text(200, text);
  // The peer closes 5 bytes before the end its Content-Length announces.
  r.closeAfter = static_cast<long>(r.Wire().size()) - 5;
  add("length, peer closes early", r, false, "");

  r = FakeReply::Text(200, big);
  r.framing = FakeReply::Framing::kChunked;
  r.chunkSplits = {30000};
  // The peer closes at 40000 bytes on the wire, inside the chunk that starts after offset 30000 of
  // the body.
  r.closeAfter = 40000;
  add("chunked, peer closes early", r, false, "");

  add("chunk size not hexadecimal",
      FakeReply::Raw(
          "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n"),
      false, "");
  // The hexadecimal value 1000000005 does not fit in 32 bits.
  add("chunk size over 32 bits",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1000000005\r\nhello\r\n"
                     "0\r\n\r\n"),
      false, "");
  add("negative chunk size",
      FakeReply::Raw(
          "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n-5\r\nhello\r\n0\r\n\r\n"),
      false, "");
  // 200 digits arrive and no CR LF ever ends the size line.
  add("chunk size line without end",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
                     std::string(200, '1')),
      false, "");
  // After the 5 bytes of data, XX comes where CR LF must be.
  add("chunk data without CR LF behind",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhelloXX0\r\n\r\n"),
      false, "");
  // A length with trailing text is refused as a whole, not read as 12.
  add("content length not a number",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\nhello"), false, "");
  add("content length negative",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nhello"), false, "");
  // Framed two ways: which length the peer meant cannot be told, so neither is taken.
  add("two different lengths, the first shorter",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 5\r\n\r\nhello"),
      false, "");
  add("two different lengths, the first longer",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 2\r\n\r\nhello"),
      false, "");
  add("two different lengths beside chunked",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n"
                     "content-length: 9\r\n\r\n5\r\nhello\r\n0\r\n\r\n"),
      false, "");
  // The same value under another case of the name, with blanks and a leading zero, counts as one
  // length.
  add("the same length twice",
      FakeReply::Raw("HTTP/1.1 200 OK\r\nContent-Length: 5\r\ncontent-length:  05 \r\n\r\nhello"),
      true, "hello");

  r = FakeReply::Text(200, "x");
  // 1100 bytes of padding in one header push the block past 1023 bytes.
  r.headers.emplace_back("X-Padding", std::string(1100, 'p'));
  add("header block over 1023 bytes", r, false, "");

  // Replies at and just over the limit (header and body together).
  FakeReply probe = FakeReply::Text(200, std::string(200000, 'a'));
  // The header's size depends on the digits of its Content-Length. Subtracting the size of the
  // header of a 200000-byte reply from kMaxReply gives the body length at which header and body
  // fill the buffer exactly.
  const size_t header = HeaderSize(probe);
  r = FakeReply::Text(200, RandomBytes(THttpBaseClient::kMaxReply - header, 2));
  add("length, exactly at the buffer limit", r, true, r.body);
  r = FakeReply::Text(200, std::string(THttpBaseClient::kMaxReply - header + 1, 'b'));
  // One byte more than the row above, so the reply no longer fits.
  add("length, one byte over the buffer limit", r, false, "");
  r = FakeReply::Text(200, std::string(300000, 'c'));
  r.framing = FakeReply::Framing::kClose;
  add("read to close, over the buffer limit", r, false, "");
  r = FakeReply::Text(200, std::string(300000, 'd'));
  r.framing = FakeReply::Framing::kChunked;
  r.chunkSplits = {100000, 200000};
  add("chunked, over the buffer limit", r, false, "");
  r = FakeReply::Text(200, std::string(2000000, 'e'));
  r.framing = FakeReply::Framing::kChunked;
  // A single chunk of 2000000 bytes, far larger than the buffer.
  add("chunked, one chunk far over the buffer limit", r, false, "");
  return rows;
}

// All rows share one server, with a route for each, and one client, so anything left over from one
// exchange would show in the next.
TEST(HttpFraming, ExchangeTable) {
  std::vector<Row> rows = FramingRows();
  FakeHttpServer server;
  for (size_t i = 0; i < rows.size(); ++i) server.Route("/row" + std::to_string(i), rows[i].reply);
  ASSERT_TRUE(server.Start());
  THttpClient client;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    client.SetIdleTimeout(row.idleSeconds);
    std::string body;
    const auto start = Clock::now();
    const bool ok = Get(client, server, "/row" + std::to_string(i), body);
    EXPECT_EQ(ok, row.ok);
    if (ok && row.ok) {
      EXPECT_EQ(body.size(), row.body.size());
      // Comparing with == inside EXPECT_TRUE keeps a mismatch from printing up to 60000 random
      // bytes.
      EXPECT_TRUE(body == row.body);
    }
    // Nothing waits for the idle time-out unless the reply leaves no other way.
    if (row.ok) {
      // Each successful row must finish well before its idle time-out, so no such row waits for
      // one.
      EXPECT_LT(Clock::now() - start, std::chrono::seconds(row.idleSeconds));
    }
  }
}

// Transfer-Encoding lines are one list, as HTTP reads them: repeated lines and comma
// lists alike, names in any case, blanks around them. Only a single "chunked" last in
// the list is framing; anything else fails the exchange, in memory and to a file,
// rather than hand on a body with a coding left on it.
TEST(HttpFraming, TransferEncodingListsTable) {
  const std::string text = "The quick brown fox";
  const std::string gz = FakeReply::Gzip(text);
  // Formats a length as lowercase hexadecimal for a chunk size line, such as 19 as "13".
  auto hex = [](size_t n) {
    char line[16];
    std::snprintf(line, sizeof line, "%zx", n);
    return std::string(line);
  };
  // The gzip bytes framed as one chunk.
  const std::string chunkedGz = hex(gz.size()) + "\r\n" + gz + "\r\n0\r\n\r\n";
  // The 19-byte text as one chunk: "13", CR LF, the text, CR LF, then the last chunk.
  const std::string chunkedText = hex(text.size()) + "\r\n" + text + "\r\n0\r\n\r\n";
  struct Row {
    const char* name;
    std::vector<std::string> lines;  // the Transfer-Encoding values, one line each
    std::string body;
    bool ok;
  };
  const std::vector<Row> rows = {
      {"chunked, then gzip on a second line", {"chunked", "gzip"}, chunkedGz, false},
      {"gzip, then chunked on a second line", {"gzip", "chunked"}, chunkedGz, false},
      {"chunked on two lines", {"chunked", "chunked"}, chunkedText, false},
      {"chunked and gzip in one line", {"chunked, gzip"}, chunkedGz, false},
      {"gzip and chunked in one line", {"gzip ,chunked"}, chunkedGz, false},
      {"an unknown coding", {"x-squeeze"}, chunkedText, false},
      {"an unknown coding on a second line", {"chunked", "x-squeeze"}, chunkedText, false},
      {"chunked in capitals, blanks around it", {"  CHUNKED\t"}, chunkedText, true},
      {"identity, then chunked on a second line", {"identity", "Chunked"}, chunkedText, true},
      {"empty list members around chunked", {",chunked,", " , "}, chunkedText, true},
  };
  FakeHttpServer server;
  for (size_t i = 0; i < rows.size(); ++i) {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    // Each list entry becomes its own Transfer-Encoding header line.
    for (const std::string& line : rows[i].lines) head += "Transfer-Encoding: " + line + "\r\n";
    server.Route("/row" + std::to_string(i), FakeReply::Raw(head + "\r\n" + rows[i].body));
  }
  ASSERT_TRUE(server.Start());
  THttpClient client;
  client.SetIdleTimeout(5);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    const std::string path = "/row" + std::to_string(i);
    std::string body;
    EXPECT_EQ(Get(client, server, path, body), row.ok);
    if (row.ok) {
      EXPECT_EQ(body, text);
    }

    // The file is closed through fclose when the pointer leaves scope, also after a failed
    // assertion.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(file);
    TServerRecord record{"127.0.0.1", server.Port()};
    // The download path must apply the same rules as Exchange.
    const int got = client.ExchangeToFile(&record, path, file.get(), nullptr);
    EXPECT_EQ(got > 0, row.ok);
    std::string written;
    std::rewind(file.get());
    char piece[256];
    for (size_t n; (n = std::fread(piece, 1, sizeof piece, file.get())) > 0;)
      written.append(piece, n);
    // A refused reply writes nothing to the file, and an accepted one writes the decoded text
    // only.
    EXPECT_EQ(written, row.ok ? text : "");
  }
}

// A reply without a usable header block comes back as received, for the caller to judge;
// its Location, if any, is never followed.
TEST(HttpFraming, HandsBackRepliesWithoutAUsableHeader) {
  FakeHttpServer server;
  server.Route("/target", FakeReply::Text(200, "moved here"));
  ASSERT_TRUE(server.Start());
  // The Location points to a route on this server, so following it would raise the request count
  // by one more.
  const std::string location = "Location: " + server.Url("/target") + "\r\n";
  FakeReply cut = FakeReply::Text(200, "The quick brown fox");
  // The peer closes after the first 10 bytes, inside the status line.
  cut.closeAfter = 10;
  struct Row {
    const char* name;
    FakeReply reply;
    std::string expected;  // the whole reply handed back, or at least this start of it
    bool exact;
  };
  const std::vector<Row> rows = {
      {"peer closes inside the status line", cut, cut.Wire().substr(0, 10), true},
      {"peer closes before the header end",
       FakeReply::Raw("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"),
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n", true},
      {"status line garbage", FakeReply::Raw("HTTQ/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"),
       "HTTQ/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", true},
      {"HTTP/2 status line", FakeReply::Raw("HTTP/2 200 OK\r\nContent-Length: 2\r\n\r\nok"),
       "HTTP/2 200 OK\r\nContent-Length: 2\r\n\r\n", false},
      {"header line without colon", FakeReply::Raw("HTTP/1.1 200 OK\r\nbroken\r\n\r\n"),
       "HTTP/1.1 200 OK\r\nbroken\r\n\r\n", true},
      {"302 whose header does not parse",
       FakeReply::Raw("HTTP/1.1 302 Found\r\n" + location + "broken\r\n\r\n"),
       "HTTP/1.1 302 Found\r\n" + location + "broken\r\n\r\n", true},
      {"302 cut before the header end", FakeReply::Raw("HTTP/1.1 302 Found\r\n" + location),
       "HTTP/1.1 302 Found\r\n" + location, true},
  };
  for (size_t i = 0; i < rows.size(); ++i) server.Route("/row" + std::to_string(i), rows[i].reply);
  THttpClient client;
  client.SetIdleTimeout(5);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    const size_t requestsBefore = server.RequestCount();
    TServerRecord record{"127.0.0.1", server.Port()};
    const std::string path = "/row" + std::to_string(i);
    // Every case still counts as a received reply, so got is above 0 and the bytes come back as
    // they arrived.
    const int got = client.Exchange(&record, THttpBaseClient::BuildGetRequest(&record, path, ""));
    ASSERT_GT(got, 0);
    EXPECT_EQ(client.GetReceivedLength(), got);
    EXPECT_EQ(client.GetBuffer()[got], '\0');
    const std::string reply(client.GetBuffer(), static_cast<size_t>(got));
    if (row.exact) {
      EXPECT_EQ(reply, row.expected);
    } else {
      // For the HTTP/2 line the reply must begin with the whole header block and be a starting
      // piece of what the server sent.
      EXPECT_EQ(reply.compare(0, row.expected.size(), row.expected), 0);
      EXPECT_EQ(row.reply.Wire().compare(0, reply.size(), reply), 0);
    }
    // Only the request just made reached the server, so no Location was followed.
    EXPECT_EQ(server.RequestCount(), requestsBefore + 1);  // no redirect followed
  }
  // Nothing at all before the close is still a failure.
  FakeReply silent = FakeReply::Text(200, "x");
  // The peer closes before sending anything, and that is reported as 0 with a received length of
  // 0.
  silent.closeAfter = 0;
  server.Route("/silent", silent);
  TServerRecord record{"127.0.0.1", server.Port()};
  EXPECT_EQ(client.Exchange(&record, THttpBaseClient::BuildGetRequest(&record, "/silent", "")), 0);
  EXPECT_EQ(client.GetReceivedLength(), 0);
}

TEST(HttpFraming, ReceivedLengthIsSetOnEverySuccessPath) {
  FakeHttpServer server;
  server.Route("/big", FakeReply::Text(200, std::string(5000, 'x')));
  server.Route("/empty", FakeReply::Text(200, ""));
  FakeReply chunkedEmpty = FakeReply::Text(200, "");
  chunkedEmpty.framing = FakeReply::Framing::kChunked;
  server.Route("/chunked-empty", chunkedEmpty);
  server.Route("/nocontent", FakeReply::Text(204, ""));
  ASSERT_TRUE(server.Start());
  THttpClient client;
  // A long reply first, so that a stale length would show.
  for (const char* path : {"/big", "/empty", "/big", "/chunked-empty", "/big", "/nocontent"}) {
    SCOPED_TRACE(path);
    TServerRecord record{"127.0.0.1", server.Port()};
    const int got = client.Exchange(&record, THttpBaseClient::BuildGetRequest(&record, path, ""));
    ASSERT_GT(got, 0);
    EXPECT_EQ(client.GetReceivedLength(), got);
    // strlen equal to got shows there is no zero byte inside the reply and the terminator sits
    // right at its end.
    EXPECT_EQ(static_cast<int>(std::strlen(client.GetBuffer())), got);
    const std::string reply(client.GetBuffer(), static_cast<size_t>(got));
    const size_t end = reply.find("\r\n\r\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(reply.size() - end - 4, std::string(path) == "/big" ? 5000u : 0u);
  }
}

TEST(HttpFraming, SendsTheRequestTextAsGiven) {
  FakeHttpServer server;
  server.Handle("/echo", [](const FakeRequest& r) { return FakeReply::Text(200, r.body); });
  ASSERT_TRUE(server.Start());
  THttpClient client;
  TServerRecord record{"127.0.0.1", server.Port()};
  const std::string body(30000, 'q');
  // The token argument becomes the TS-IM-TOKEN header, and the 30000-byte body must arrive
  // unchanged.
  const std::string request =
      THttpBaseClient::BuildPostRequest(&record, "/echo?a=1", "application/json", body, "tk");
  ASSERT_GT(client.Exchange(&record, request), 0);
  ASSERT_EQ(server.RequestCount(), 1u);
  const FakeRequest seen = server.LastRequest();
  // The server sees exactly the bytes of the request text.
  EXPECT_EQ(seen.raw, request);
  EXPECT_EQ(seen.requestLine, "POST /echo?a=1 HTTP/1.1");
  EXPECT_EQ(seen.Header("TS-IM-TOKEN"), "tk");
  EXPECT_EQ(seen.Param("a"), "1");
  EXPECT_EQ(seen.body, body);
}

TEST(HttpFraming, FailsWithoutUsableRequestOrServer) {
  FakeHttpServer server;
  server.Route("/", FakeReply::Text(200, "x"));
  ASSERT_TRUE(server.Start());
  THttpClient client;
  TServerRecord record{"127.0.0.1", server.Port()};
  // A null server record, a request without the blank line that ends its header, and an empty
  // request are refused before any connection is made.
  EXPECT_EQ(client.Exchange(nullptr, THttpBaseClient::BuildGetRequest(&record, "/", "")), 0);
  EXPECT_EQ(client.Exchange(&record, "GET / HTTP/1.1\r\nHost: x\r\n"), 0);  // no empty line
  EXPECT_EQ(client.Exchange(&record, ""), 0);
  EXPECT_EQ(server.ConnectionCount(), 0);
  // Nothing listens on a port just released.
  int freePort;
  {
    FakeHttpServer gone;
    ASSERT_TRUE(gone.Start());
    freePort = gone.Port();
  }
  TServerRecord closed{"127.0.0.1", freePort};
  EXPECT_EQ(client.Exchange(&closed, THttpBaseClient::BuildGetRequest(&closed, "/", "")), 0);
  EXPECT_EQ(client.GetReceivedLength(), 0);
}

TEST(HttpFraming, DelayedReplyWithinTheIdleTimeOutArrives) {
  FakeHttpServer server;
  FakeReply slow = FakeReply::Text(200, "late");
  // The first bytes come after 1500 ms and the rest after another 1500 ms pause. Each gap is under
  // the 5 s idle time-out, so the reply arrives.
  slow.delayMs = 1500;
  slow.writeSplits = {20};
  slow.pauseMs = 1500;
  server.Route("/slow", slow);
  ASSERT_TRUE(server.Start());
  THttpClient client;
  client.SetIdleTimeout(5);
  std::string body;
  ASSERT_TRUE(Get(client, server, "/slow", body));
  EXPECT_EQ(body, "late");
}

TEST(HttpFraming, StalledReplyEndsAtTheIdleTimeOut) {
  FakeHttpServer server;
  FakeReply stall;
  // /stall sends nothing, and /half sends 60 bytes and then pauses for a minute, so the 2 s idle
  // time-out ends both.
  stall.stall = true;
  server.Route("/stall", stall);
  FakeReply half = FakeReply::Text(200, std::string(100, 'h'));
  half.writeSplits = {60};
  half.pauseMs = 60000;  // the rest comes long after the client gave up
  server.Route("/half", half);
  ASSERT_TRUE(server.Start());
  THttpClient client;
  client.SetIdleTimeout(2);
  for (const char* path : {"/stall", "/half"}) {
    SCOPED_TRACE(path);
    std::string body;
    const auto start = Clock::now();
    EXPECT_FALSE(Get(client, server, path, body));
    const auto waited = Clock::now() - start;
    // The lower bound of 1900 ms leaves room for timer slack below the 2 s idle time-out.
    EXPECT_GE(waited, std::chrono::milliseconds(1900));
    EXPECT_LT(waited, std::chrono::seconds(20));
  }
}

// A peer that sends a byte before every idle time-out never lets the idle timer
// fire: the reply deadline ends the exchange, in the header or in the body, and the
// download's header alike. A reply that keeps to the deadline still arrives.
TEST(HttpFraming, TricklingReplyEndsAtTheReplyDeadline) {
  FakeHttpServer server;
  FakeReply trickle = FakeReply::Text(200, std::string(60, 't'));
  // One byte every 250 ms keeps every gap under the 2 s idle time-out.
  trickle.pieceSize = 1;
  trickle.pauseMs = 250;  // about 30 s for the whole reply
  server.Route("/trickle", trickle);
  FakeReply bodyTrickle = trickle;
  // pieceSize 0 stops the byte-per-write pieces, and the splits send the header at once and then
  // the body one byte per write.
  bodyTrickle.pieceSize = 0;
  bodyTrickle.writeSplits.clear();
  const size_t header = HeaderSize(bodyTrickle);
  for (size_t at = header; at < header + 60; ++at) bodyTrickle.writeSplits.push_back(at);
  server.Route("/body-trickle", bodyTrickle);
  FakeReply brisk = FakeReply::Text(200, "brisk");
  brisk.pieceSize = 1;
  brisk.pauseMs = 5;
  server.Route("/brisk", brisk);
  ASSERT_TRUE(server.Start());
  THttpClient client;
  client.SetIdleTimeout(2);
  // The deadline is in milliseconds and bounds the whole reply, however often bytes arrive.
  client.SetReplyDeadline(3000);
  EXPECT_EQ(client.GetReplyDeadline(), 3000);
  for (const char* path : {"/trickle", "/body-trickle"}) {
    SCOPED_TRACE(path);
    std::string body;
    const auto start = Clock::now();
    EXPECT_FALSE(Get(client, server, path, body));
    const auto waited = Clock::now() - start;
    // Both trickling replies run into the 3000 ms deadline.
    EXPECT_GE(waited, std::chrono::milliseconds(2900));
    EXPECT_LT(waited, std::chrono::seconds(20));
  }
  {
    // The download's header block is held in memory as well.
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    TServerRecord record{"127.0.0.1", server.Port()};
    const auto start = Clock::now();
    EXPECT_EQ(client.ExchangeToFile(&record, "/trickle", file, nullptr), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
    std::fclose(file);
  }
  std::string body;
  // The brisk reply arrives in far less time than the deadline, so it still succeeds.
  ASSERT_TRUE(Get(client, server, "/brisk", body));
  EXPECT_EQ(body, "brisk");
  // Every client starts with a minute.
  EXPECT_EQ(THttpClient().GetReplyDeadline(), THttpBaseClient::kDefaultReplyDeadlineMs);
  EXPECT_EQ(THttpBaseClient::kDefaultReplyDeadlineMs, 60000);
}

TEST(HttpFraming, EngineStopEndsAWaitingExchange) {
  FakeHttpServer server;
  FakeReply stall;
  stall.stall = true;
  server.Route("/stall", stall);
  ASSERT_TRUE(server.Start());
  // The stopper thread raises the engine's stop flag after 300 ms while the exchange waits on a
  // server that sends nothing.
  THttpClient client;  // idle time-out 30 s
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SetEngineStopping(true);
  });
  std::string body;
  const auto start = Clock::now();
  EXPECT_FALSE(Get(client, server, "/stall", body));
  // The exchange ends well before its 30 s idle time-out.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(15));
  stopper.join();
  // The stop flag is shared by the whole process, so it is cleared for the tests that follow.
  SetEngineStopping(false);
}

}  // namespace

namespace {

// ParseSizeLine accepts hexadecimal digits, leading blanks, and an extension after ";". A sign, a
// "0x" prefix, a second number, a line with no digits before ";", and a value over 0xffffffff are
// refused. An empty line parses as size 0.
TEST(HttpFraming, ChunkSizeLineTable) {
  struct Row {
    const char* line;
    bool ok;
    uint64_t size;
  } rows[] = {
      {"0", true, 0},
      {"", true, 0},  // an empty line ends the body
      {"a", true, 10},
      {"FF", true, 255},
      {"2800", true, 10240},
      {"ffffffff", true, 0xffffffffu},
      {"00000000ffffffff", true, 0xffffffffu},  // leading zeros are not significant
      {"100000000", false, 0},                  // over 32 bits
      {"1a;name=value", true, 26},
      {"1a ; name", true, 26},
      {" 5", true, 5},
      {"-5", false, 0},
      {"+5", false, 0},
      {"0x10", false, 0},
      {"5 6", false, 0},
      {"g", false, 0},
      {";ext", false, 0},
  };
  for (const Row& row : rows) {
    // The size starts at 12345, and it is checked only when parsing succeeds.
    uint64_t size = 12345;
    const bool ok =
        THttpChunkDecoder::ParseSizeLine(row.line, static_cast<int>(strlen(row.line)), size);
    EXPECT_EQ(ok, row.ok) << row.line;
    if (ok) {
      EXPECT_EQ(size, row.size) << row.line;
    }
  }
}

}  // namespace
