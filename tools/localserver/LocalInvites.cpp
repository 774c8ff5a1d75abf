#include "LocalInvites.h"

#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <utility>

#include "LocalJson.h"

namespace {

constexpr int kNoSession = -1;
constexpr int kMalformed = -2;
constexpr int kNoNumber = -3;
constexpr int kTooMany = -4;
// A number's digits, as international numbers have them at most.
constexpr size_t kMinDigits = 5;
constexpr size_t kMaxDigits = 15;

// A number as a card writes it ("+86 138-0000 (0001)"): its digits with the leading
// "+"; "" when it is none.
std::string Normalized(const std::string& entry) {
  std::string out;
  for (char c : entry) {
    if (c == ' ' || c == '-' || c == '(' || c == ')' || c == '.' || c == '\t') continue;
    if (c == '+' && out.empty()) {
      out += c;
    } else if (c >= '0' && c <= '9') {
      out += c;
    } else {
      return "";
    }
  }
  const size_t digits = out.size() - (!out.empty() && out[0] == '+' ? 1 : 0);
  return digits >= kMinDigits && digits <= kMaxDigits ? out : "";
}

}  // namespace

LocalInvites::LocalInvites(AccountOf accountOf, Clock clock)
    : m_accountOf(std::move(accountOf)), m_clock(std::move(clock)) {}

void LocalInvites::Mount(FakeHttpServer& server) {
  server.Handle(kPath, [this](const FakeRequest& r) { return Serve(r); });
}

FakeReply LocalInvites::Serve(const FakeRequest& request) {
  const std::string account = m_accountOf(request);
  if (account.empty()) return LocalJson::Refuse(kNoSession, "no session");
  Json::Value body;
  if (!LocalJson::ParseObject(request.body, &body) || !body["mobiles"].isString())
    return LocalJson::Refuse(kMalformed,
                             "not an invitation: \"mobiles\" holds the numbers joined with \",\"");

  Invitation invitation;
  invitation.account = account;
  std::istringstream entries(body["mobiles"].asString());
  std::string entry;
  size_t count = 0;
  while (std::getline(entries, entry, ',')) {
    if (++count > kMaxNumbers)
      return LocalJson::Refuse(kTooMany,
                               "at most " + std::to_string(kMaxNumbers) + " numbers at a time");
    const std::string number = Normalized(entry);
    if (number.empty()) {
      ++invitation.skipped;
    } else if (std::find(invitation.numbers.begin(), invitation.numbers.end(), number) ==
               invitation.numbers.end()) {
      invitation.numbers.push_back(number);
    }
  }
  if (invitation.numbers.empty()) return LocalJson::Refuse(kNoNumber, "no phone number to invite");

  invitation.time = m_clock();
  Json::Value result;
  result["count"] = static_cast<Json::UInt64>(invitation.numbers.size());
  result["skipped"] = static_cast<Json::UInt64>(invitation.skipped);
  std::printf("invitation by text message: %zu numbers (%zu skipped), sent to nobody\n",
              invitation.numbers.size(), invitation.skipped);
  std::fflush(stdout);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_invitations.push_back(std::move(invitation));
    if (m_invitations.size() > kKept) m_invitations.pop_front();
  }
  return LocalJson::Result(result);
}

std::string LocalInvites::List() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_invitations.empty()) return "no invitations since the start\n";
  std::ostringstream out;
  for (const Invitation& i : m_invitations) {
    out << i.time << "  " << i.account << "  " << i.numbers.size() << " numbers:";
    for (size_t n = 0; n < i.numbers.size(); ++n) out << (n ? ", " : " ") << i.numbers[n];
    if (i.skipped) out << "  (" << i.skipped << " skipped: no phone number)";
    out << "\n";
  }
  return out.str();
}
