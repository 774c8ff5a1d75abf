// Wall-clock time texts and values, and the engine's whole-second sleep.
#ifndef TESMO_UTIL_TTIMEUTIL_H
#define TESMO_UTIL_TTIMEUTIL_H

#include <cstdint>
#include <string>

// Local time as "YYYY-MM-DD hh:mm:ss".
std::string GetLocalTimeString();
// The local time of seconds since 1970, in the same form.
std::string LocalTimeString(int64_t seconds);
// A "YYYY-MM-DD hh:mm:ss" text moved on by whole seconds, as the calendar counts
// them (no time zone or daylight saving shift); empty when the text is no such time,
// or the result would be none (past year 9999).
std::string TimeTextAfter(const std::string& text, int seconds);
// Milliseconds since 1970 (wall clock).
int64_t GetTimeMillis();
// Sleeps the given seconds, waking early when the engine stops.
void SleepSeconds(int seconds);

#endif
