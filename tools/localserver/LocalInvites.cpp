#include "LocalInvites.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <utility>

#include "LocalJson.h"

namespace {

constexpr int kNoSession = -1;
constexpr int kMalformed = -2;
constexpr int kNoNumber = -3;
// A number's digits, as international numbers have them at most.
constexpr size_t kMinDigits = 5;
constexpr size_t kMaxDigits = 15;

// A number as a card writes it ("+86 138-0000 (0001)", "138/0000/0001", or a vCard 4
// URI "tel:+86-138-0000-0001"): its digits with the leading "+"; "" when it is none.
std::string Normalized(const std::string& entry) {
  size_t at = entry.find_first_not_of(" \t");
  static const std::string kScheme = "tel:";
  if (at != std::string::npos && entry.size() - at >= kScheme.size() &&
      std::equal(kScheme.begin(), kScheme.end(), entry.begin() + static_cast<long>(at),
                 [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
    at += kScheme.size();
  std::string out;
  for (size_t i = at == std::string::npos ? entry.size() : at; i < entry.size(); ++i) {
    const char c = entry[i];
    if (c == ' ' || c == '-' || c == '(' || c == ')' || c == '.' || c == '/' || c == '\t') continue;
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

// A normalized number packed into 64 bits (its value, its count of digits, its "+"),
// so that telling apart the numbers of a long address book takes 8 bytes each.
uint64_t Key(const std::string& number) {
  const bool plus = number[0] == '+';
  uint64_t value = 0;
  for (size_t i = plus ? 1 : 0; i < number.size(); ++i)
    value = value * 10 + static_cast<uint64_t>(number[i] - '0');
  const uint64_t digits = number.size() - (plus ? 1 : 0);
  // At most 15 digits: the value takes less than 50 bits.
  return value | digits << 50 | static_cast<uint64_t>(plus) << 55;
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

  // Every entry is taken, however many the address book holds; the control lists
  // the first few numbers of each invitation.
  Invitation invitation;
  invitation.account = account;
  std::istringstream entries(body["mobiles"].asString());
  std::string entry;
  std::vector<uint64_t> keys;
  while (std::getline(entries, entry, ',')) {
    const std::string number = Normalized(entry);
    if (number.empty()) {
      ++invitation.skipped;
      continue;
    }
    keys.push_back(Key(number));
    if (invitation.listed.size() < kListed &&
        std::find(invitation.listed.begin(), invitation.listed.end(), number) ==
            invitation.listed.end())
      invitation.listed.push_back(number);
  }
  std::sort(keys.begin(), keys.end());
  invitation.count = static_cast<size_t>(std::unique(keys.begin(), keys.end()) - keys.begin());
  if (invitation.count == 0) return LocalJson::Refuse(kNoNumber, "no phone number to invite");

  invitation.time = m_clock();
  Json::Value result;
  result["count"] = static_cast<Json::UInt64>(invitation.count);
  result["skipped"] = static_cast<Json::UInt64>(invitation.skipped);
  std::printf("invitation by text message: %zu numbers (%zu skipped), sent to nobody\n",
              invitation.count, invitation.skipped);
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
    out << i.time << "  " << i.account << "  " << i.count << " numbers:";
    for (size_t n = 0; n < i.listed.size(); ++n) out << (n ? ", " : " ") << i.listed[n];
    if (i.count > i.listed.size()) out << " \u2026 and " << i.count - i.listed.size() << " more";
    if (i.skipped) out << "  (" << i.skipped << " skipped: no phone number)";
    out << "\n";
  }
  return out.str();
}
