// One TLS exchange with a local server over loopback, for the local server tests.
#ifndef TESMO_TESTS_TOOLS_TLSEXCHANGE_H
#define TESMO_TESTS_TOOLS_TLSEXCHANGE_H

#include <functional>
#include <string>
#include <vector>

// Sends request to 127.0.0.1:port with the server's CA trusted; the reply's bytes,
// read until the server closes.
std::string TlsExchange(int port, const std::string& caFile, const std::string& request);
// The requests on connections of their own, all connected and through the handshake
// before the first is written, so that the server has them at nearly the same moment;
// meanwhile (once all are written) runs alongside. The replies' bytes, in the order of
// the requests.
std::vector<std::string> TlsExchangeAtOnce(int port, const std::string& caFile,
                                           const std::vector<std::string>& requests,
                                           const std::function<void()>& meanwhile = {});
// The request TlsPostAs sends.
std::string PostRequest(const std::string& token, const std::string& path, const std::string& body);
// A POST of a JSON body to path, sent as the client of the login session token sends
// it; the reply's bytes.
std::string TlsPostAs(int port, const std::string& caFile, const std::string& token,
                      const std::string& path, const std::string& body);

#endif
