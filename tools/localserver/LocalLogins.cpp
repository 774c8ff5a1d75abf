/*
 * Serves the login paths of the local server: the verification code, registration by code or by a
 * confirmed QR scan on the entry server, the QR poll, and the login on the user server that opens
 * a session. Registration mints a token and remembers the account under the key
 * FakeLoginServer::RegisteredToken derives from it, and Login later finds the account through that
 * key in its TS-IM-TOKEN header. A QR poll is confirmed either by itself after the world's delay
 * or from the control, and each confirmed answer mints a token whose derived key lets AccountInfo
 * register that account. The token maps, the QR polls and the auto flag share m_mutex.
 */
#include "LocalLogins.h"

#include <cstdio>
#include <utility>

#include "LocalJson.h"
#include "LocalKeys.h"
#include "LocalRandom.h"
#include "LocalSessions.h"
#include "LocalWorld.h"
#include "fakes/TestCipherKit.h"

using LocalJson::ParseObject;
using LocalJson::Refuse;
using LocalJson::Result;
using LocalJson::Str;

namespace {

// The user server a login reply names: the one the profile lists.
std::string UserServerOf(const FakeLoginServer::Profile& p) {
  // The first server listed under LocalKeys::kUserServer wins; "" when the profile lists none.
  for (const auto& [key, address] : p.servers)
    if (key == LocalKeys::kUserServer) return address;
  return "";
}

}  // namespace

LocalLogins::LocalLogins(const LocalWorld& world, LocalSessions& sessions, ProfileOf profileOf)
    : m_world(world),
      m_sessions(sessions),
      m_profileOf(std::move(profileOf)),
      m_qrAuto(world.QRAutoConfirm()) {}

void LocalLogins::Mount(FakeHttpServer& entry, FakeHttpServer& user) {
  entry.Handle(FakeLoginServer::kRegisterPath,
               [this](const FakeRequest& r) { return Register(r); });
  entry.Handle(FakeLoginServer::kAccountInfoPath,
               [this](const FakeRequest& r) { return AccountInfo(r); });
  entry.Handle(FakeLoginServer::kRegTicketPath,
               [](const FakeRequest&) { return Refuse(-1, "no ticket login here"); });
  entry.Handle(FakeLoginServer::kLoginQRPath,
               [this](const FakeRequest& r) { return QR(r.Param("auid"), r.Param("device")); });
  entry.Handle("/navigation/user/sendcheckcode.do",
               [this](const FakeRequest& r) { return CheckCode(r); });
  user.Handle(FakeLoginServer::kLoginPath, [this](const FakeRequest& r) { return Login(r); });
  // On the user server the whole query string is the poll's key, and the poll keeps no device.
  user.Handle(FakeLoginServer::kUserQRPath,
              [this](const FakeRequest& r) { return QR(r.query, ""); });
}

FakeReply LocalLogins::Registered(const LocalAccount& account) {
  FakeLoginServer::Profile p = m_profileOf(account);
  p.token = LocalRandomHex(16);
  p.token2 = LocalRandomHex(16);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Login looks up its TS-IM-TOKEN header in this map, so the header must equal the key
    // RegisteredToken derives from the token in this reply.
    m_loginTokens[FakeLoginServer::RegisteredToken(p.token)] = account.account;
  }
  return FakeReply::Json(FakeLoginServer::RegisterBody(p, UserServerOf(p)));
}

FakeReply LocalLogins::Register(const FakeRequest& request) {
  Json::Value body;
  if (!ParseObject(request.body, &body)) return Refuse(-1, "not a registration");
  const LocalAccount* account = m_world.FindByMobile(Str(body, "mobile"), Str(body, "nationcode"));
  if (!account) return Refuse(-8, "unknown mobile number");
  if (Str(body, "verifycode") != FakeLoginServer::VerifyCodeDigest(account->verifyCode))
    return Refuse(-10, "wrong verification code");
  std::printf("login by code: %s\n", account->account.c_str());
  std::fflush(stdout);
  return Registered(*account);
}

FakeReply LocalLogins::AccountInfo(const FakeRequest& request) {
  std::string name;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_accountInfoTokens.find(request.Header("TS-IM-TOKEN"));
    if (it != m_accountInfoTokens.end()) name = it->second;
  }
  const LocalAccount* account = m_world.FindAccount(name);
  if (!account) return Refuse(-8, "unknown registration");
  std::printf("login by QR: %s\n", account->account.c_str());
  std::fflush(stdout);
  return Registered(*account);
}

FakeReply LocalLogins::Login(const FakeRequest& request) {
  Json::Value body;
  if (!ParseObject(request.body, &body)) return Refuse(-1, "not a login");
  std::string name;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_loginTokens.find(request.Header("TS-IM-TOKEN"));
    if (it != m_loginTokens.end()) name = it->second;
  }
  const LocalAccount* account = m_world.FindAccount(name);
  // Refused with -5 both when the header names no registration and when the body's "account"
  // differs from the account registered under it.
  if (!account || Str(body, "account") != account->account) return Refuse(-5, "not registered");
  FakeLoginServer::Profile p = m_profileOf(*account);
  // Each login gets a fresh session token; the IM send paths map a request's TS-IM-TOKEN back to
  // its account through LocalSessions.
  p.sessionToken = LocalRandomHex(16);
  m_sessions.Open(p.sessionToken, account->account);
  return FakeReply::Json(FakeLoginServer::LoginBody(p, UserServerOf(p)));
}

FakeReply LocalLogins::CheckCode(const FakeRequest& request) {
  const LocalAccount* account = m_world.FindByMobile(request.Param("mobile"), "");
  if (!account) return Refuse(-8, "unknown mobile number");
  std::printf("verification code for %s: %s\n", account->mobile.c_str(),
              account->verifyCode.c_str());
  std::fflush(stdout);
  Json::Value result;
  // The answer carries a digest of the code rather than the code itself, while Register compares
  // its "verifycode" against VerifyCodeDigest of the same code.
  result["verifycode"] = FakeLoginServer::PasswordDigest(account->verifyCode, 1);
  return Result(result);
}

std::string LocalLogins::ConfirmQR(const std::string& key, const std::string& account) {
  // The registration token travels enciphered; the engine derives the accountinfo
  // token from it and the device, which the poll named.
  QRPoll& poll = m_qrPolls[key];
  poll.confirmedAs = account;
  const std::string token2 = LocalRandomHex(16);
  // AccountInfo resolves its TS-IM-TOKEN header through this key, which is derived from token2 and
  // the device the first poll named.
  m_accountInfoTokens[FakeLoginServer::AccountInfoToken(token2, poll.device)] = account;
  return TestCipherKit::Encrypt(token2);
}

FakeReply LocalLogins::QR(const std::string& key, const std::string& device) {
  // Keys that are empty or over 256 characters never create a poll and always get the not-yet
  // answer.
  if (key.empty() || key.size() > 256) return FakeReply::Json(FakeLoginServer::QRNotYetBody());
  std::unique_lock<std::mutex> lock(m_mutex);
  auto it = m_qrPolls.find(key);
  if (it == m_qrPolls.end()) {
    // Once more than 1000 polls are held, all of them are dropped before the new one is added, so
    // waiting polls start over with a new first time.
    if (m_qrPolls.size() > 1000) m_qrPolls.clear();
    it = m_qrPolls.emplace(key, QRPoll{std::chrono::steady_clock::now(), device, ""}).first;
    m_lastQRKey = key;
  }
  QRPoll& poll = it->second;
  // Auto confirmation needs the world's delay to pass since the first poll. With QRDelayMs at
  // 3000, polls at 0 and 2000 ms answer not yet, and a poll at 3100 ms confirms as the world's QR
  // account.
  if (poll.confirmedAs.empty() && m_qrAuto &&
      std::chrono::steady_clock::now() - poll.first >=
          std::chrono::milliseconds(m_world.QRDelayMs())) {
    const std::string token = ConfirmQR(key, m_world.QRAccount());
    std::printf("QR code confirmed as %s\n", m_world.QRAccount().c_str());
    std::fflush(stdout);
    return FakeReply::Json(FakeLoginServer::QRConfirmedBody(m_world.QRAccount(), token));
  }
  if (poll.confirmedAs.empty()) return FakeReply::Json(FakeLoginServer::QRNotYetBody());
  const std::string account = poll.confirmedAs;
  // Every poll after confirmation mints another token2 and adds another accountinfo entry.
  const std::string token = ConfirmQR(key, account);
  return FakeReply::Json(FakeLoginServer::QRConfirmedBody(account, token));
}

void LocalLogins::SetQRAuto(bool on) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_qrAuto = on;
}

std::string LocalLogins::ConfirmNewestQR(const std::string& account) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_lastQRKey.empty()) return "no QR code was polled yet\n";
  // The token is dropped here; the client gets one at its next poll, which takes the confirmed
  // branch.
  ConfirmQR(m_lastQRKey, account);
  return "QR code confirmed as " + account + "\n";
}
