// The local servers' clock as message times read it: the local time, "YYYY-MM-DD
// hh:mm:ss".
#ifndef TESMO_TOOLS_LOCALSERVER_LOCALCLOCK_H
#define TESMO_TOOLS_LOCALSERVER_LOCALCLOCK_H

#include <ctime>
#include <string>

inline std::string LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

#endif
