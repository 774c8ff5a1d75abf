#include "util/TTimeUtil.h"

#include <cstdio>
#include <ctime>

#include "base/TStopFlag.h"

std::string GetLocalTimeString() { return LocalTimeString(time(nullptr)); }

std::string LocalTimeString(int64_t seconds) {
  const time_t when = static_cast<time_t>(seconds);
  struct tm t {};
  localtime_r(&when, &t);
  char buf[64];
  snprintf(buf, sizeof(buf), "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
           t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

namespace {

// Exactly "YYYY-MM-DD hh:mm:ss": digits where digits belong, the separators between.
bool HasTimeShape(const std::string& text) {
  static const char kShape[] = "0000-00-00 00:00:00";
  if (text.size() != sizeof(kShape) - 1) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return false;
  }
  return true;
}

}  // namespace

std::string TimeTextAfter(const std::string& text, int seconds) {
  if (!HasTimeShape(text)) return std::string();
  auto field = [&text](size_t at, size_t length) {
    int value = 0;
    for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  struct tm t {};
  t.tm_year = field(0, 4) - 1900;
  t.tm_mon = field(5, 2) - 1;
  t.tm_mday = field(8, 2);
  t.tm_hour = field(11, 2);
  t.tm_min = field(14, 2);
  t.tm_sec = field(17, 2);
  if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 ||
      t.tm_min > 59 || t.tm_sec > 60)
    return std::string();
  // Counted in UTC: the text is a wall-clock reading, and one second on is one
  // second on whatever the local zone does at that hour.
  const time_t moved = timegm(&t) + seconds;
  struct tm out {};
  if (!gmtime_r(&moved, &out)) return std::string();
  char buf[64];
  snprintf(buf, sizeof(buf), "%04d-%02d-%02d %02d:%02d:%02d", out.tm_year + 1900, out.tm_mon + 1,
           out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec);
  // Past year 9999 the text would be no such time, and would sort before the others.
  return HasTimeShape(buf) ? std::string(buf) : std::string();
}

int64_t GetTimeMillis() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void SleepSeconds(int seconds) {
  if (seconds > 0) EngineSleep(static_cast<unsigned>(seconds) * 1000u);
}
