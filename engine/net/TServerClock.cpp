#include "net/TServerClock.h"

#include <atomic>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "util/TTimeUtil.h"

namespace {

// One value, so that no reader sees a told clock with another reply's offset.
constexpr int64_t kUntold = INT64_MIN;
std::atomic<int64_t> g_offset{kUntold};

}  // namespace

int64_t TServerClock::ParseHttpDate(const std::string& value) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Read by hand, not by the C library's date parser: the program sets the
  // user's locale, whose month names are not these.
  const size_t comma = value.find(',');
  if (comma != 3 || value.size() > 64) return -1;
  int day = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
  char month[4] = {};
  char zone[4] = {};
  if (sscanf(value.c_str() + comma + 1, " %2d %3s %4d %2d:%2d:%2d %3s%n", &day, month, &year, &hour,
             &minute, &second, zone, &used) != 7) {
    return -1;
  }
  for (const char* rest = value.c_str() + comma + 1 + used; *rest; ++rest)
    if (!isspace(static_cast<unsigned char>(*rest))) return -1;
  int monthIndex = -1;
  for (int i = 0; i < 12; ++i)
    if (strcmp(month, kMonths[i]) == 0) monthIndex = i;
  if (monthIndex < 0 || strcmp(zone, "GMT") != 0 || day < 1 || day > 31 || year < 1970 ||
      hour > 23 || minute > 59 || second > 60 || hour < 0 || minute < 0 || second < 0) {
    return -1;
  }
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = monthIndex;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  const time_t when = timegm(&t);
  return when == static_cast<time_t>(-1) ? -1 : static_cast<int64_t>(when);
}

void TServerClock::NoteDate(const std::string& value) {
  const int64_t when = ParseHttpDate(value);
  if (when < 0) return;
  g_offset = when - static_cast<int64_t>(time(nullptr));
}

bool TServerClock::Offset(int64_t* seconds) {
  const int64_t offset = g_offset.load();
  if (offset == kUntold) return false;
  if (seconds) *seconds = offset;
  return true;
}

std::string TServerClock::NowText() {
  int64_t offset = 0;
  Offset(&offset);
  return LocalTimeString(static_cast<int64_t>(time(nullptr)) + offset);
}

void TServerClock::Forget() { g_offset = kUntold; }
