/*
 * Sends raw HTTP requests to the server over TLS, checking its certificate against a given CA file
 * and sending "localhost" as the server name. TlsExchangeAtOnce opens every connection and writes
 * every request before reading any answer, with an optional step in between, so the server holds
 * all of them at the same time. Each answer is read until the server closes the connection, which
 * the "Connection: close" header from PostRequest asks for.
 */
#include "tools/TlsExchange.h"

#include <openssl/ssl.h>
#include <unistd.h>

#include <memory>

#include "tools/LocalServerProcess.h"

namespace {

// One client connection, through the handshake (ssl null when that failed).
struct TlsConnection {
  // A refused connection leaves fd at -1 and ssl null, so Write and ReadAll do nothing and the
  // answer is empty.
  TlsConnection(SSL_CTX* ctx, int port) : fd(ConnectLoopback(port)) {
    if (fd < 0) return;
    ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    // Sends "localhost" as the server name; the certificate is checked only against the CA file,
    // not against this name.
    SSL_set_tlsext_host_name(ssl, "localhost");
    if (SSL_connect(ssl) != 1) {
      SSL_free(ssl);
      ssl = nullptr;
    }
  }
  ~TlsConnection() {
    if (ssl) SSL_free(ssl);
    if (fd >= 0) close(fd);
  }
  TlsConnection(const TlsConnection&) = delete;
  TlsConnection& operator=(const TlsConnection&) = delete;

  void Write(const std::string& request) {
    if (ssl) SSL_write(ssl, request.data(), static_cast<int>(request.size()));
  }
  // What comes until the server closes.
  std::string ReadAll() {
    std::string answer;
    char buffer[4096];
    int n;
    // Stops at the first SSL_read that returns 0 or less, which covers both a close and an error;
    // everything received before that is kept.
    while (ssl && (n = SSL_read(ssl, buffer, sizeof(buffer))) > 0)
      answer.append(buffer, static_cast<size_t>(n));
    return answer;
  }

  int fd = -1;
  SSL* ssl = nullptr;
};

SSL_CTX* TrustingContext(const std::string& caFile) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  // If the CA file fails to load there is no trust anchor, so every handshake fails and each
  // answer is "".
  SSL_CTX_load_verify_locations(ctx, caFile.c_str(), nullptr);
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  return ctx;
}

}  // namespace

std::string TlsExchange(int port, const std::string& caFile, const std::string& request) {
  // One request gives exactly one answer, so front() always has an element.
  return TlsExchangeAtOnce(port, caFile, {request}).front();
}

std::vector<std::string> TlsExchangeAtOnce(int port, const std::string& caFile,
                                           const std::vector<std::string>& requests,
                                           const std::function<void()>& meanwhile) {
  SSL_CTX* ctx = TrustingContext(caFile);
  std::vector<std::string> answers;
  {
    std::vector<std::unique_ptr<TlsConnection>> connections;
    for (size_t i = 0; i < requests.size(); ++i)
      connections.push_back(std::make_unique<TlsConnection>(ctx, port));
    for (size_t i = 0; i < requests.size(); ++i) connections[i]->Write(requests[i]);
    if (meanwhile) meanwhile();
    for (auto& connection : connections) answers.push_back(connection->ReadAll());
  }
  // The connections end with the inner block, before the context they were made from is freed.
  SSL_CTX_free(ctx);
  return answers;
}

std::string PostRequest(const std::string& token, const std::string& path,
                        const std::string& body) {
  // Content-Length counts the body's bytes. "Connection: close" makes the server close after
  // answering, which is where ReadAll stops.
  return "POST " + path +
         " HTTP/1.1\r\nHost: localhost\r\n"
         "Content-Type: application/json\r\nTS-IM-TOKEN: " +
         token + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

std::string TlsPostAs(int port, const std::string& caFile, const std::string& token,
                      const std::string& path, const std::string& body) {
  return TlsExchange(port, caFile, PostRequest(token, path, body));
}
