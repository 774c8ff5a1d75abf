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

// 9999-12-31 23:59:59 UTC: past it a time text no longer has four digits of year.
constexpr int64_t kLastFourDigitSecond = 253402300799;
// The length of "YYYY-MM-DD hh:mm:ss".
constexpr size_t kTimeTextLength = 19;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int monthIndex) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return monthIndex == 1 && IsLeapYear(year) ? 29 : kDays[monthIndex];
}

// A leap second is only ever inserted as 23:59:60 on the last day of June or of
// December; second 60 anywhere else names no real moment.
bool IsLeapSecondSlot(int monthIndex, int day, int hour, int minute) {
  return hour == 23 && minute == 59 &&
         ((monthIndex == 5 && day == 30) || (monthIndex == 11 && day == 31));
}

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
  // Only a day that exists: the C library would carry 31 Feb over into March.
  if (monthIndex < 0 || strcmp(zone, "GMT") != 0 || year < 1970 || day < 1 ||
      day > DaysInMonth(year, monthIndex) || hour > 23 || minute > 59 || second > 60 || hour < 0 ||
      minute < 0 || second < 0 ||
      (second == 60 && !IsLeapSecondSlot(monthIndex, day, hour, minute))) {
    return -1;
  }
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = monthIndex;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // A leap second reads as the first second after it: the count since 1970 has none.
  const time_t when = timegm(&t);
  if (when == static_cast<time_t>(-1) || when > kLastFourDigitSecond) return -1;
  return static_cast<int64_t>(when);
}

void TServerClock::NoteDate(const std::string& value) {
  const int64_t when = ParseHttpDate(value);
  // Also when the local time of it would be no "YYYY-MM-DD hh:mm:ss".
  if (when < 0 || LocalTimeString(when).size() != kTimeTextLength) return;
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
  const int64_t now = static_cast<int64_t>(time(nullptr));
  const std::string text = LocalTimeString(now + offset);
  // A told clock that has run past year 9999 is no clock to go by.
  return text.size() == kTimeTextLength ? text : LocalTimeString(now);
}

void TServerClock::Forget() { g_offset = kUntold; }
