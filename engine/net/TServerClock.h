// The servers' clock, as their HTTP replies tell it in their "Date" header. Message
// times are the servers'; the device's clock may be minutes off, so a line drawn
// between messages before and after a moment of this device (its first login) is
// drawn by the servers' clock once a reply has said what it is.
#ifndef TESMO_NET_TSERVERCLOCK_H
#define TESMO_NET_TSERVERCLOCK_H

#include <cstdint>
#include <string>

class TServerClock {
 public:
  // Notes the clock of a reply that just arrived; a value that is not an HTTP date,
  // or whose local time would not keep four digits of year, changes nothing.
  static void NoteDate(const std::string& value);
  // Seconds the servers' clock is ahead of the device's (behind: negative); false
  // while no reply has told it.
  static bool Offset(int64_t* seconds);
  // Now as a local "YYYY-MM-DD hh:mm:ss": by the servers' clock once a reply told
  // it, else by the device's own, the only one there is.
  static std::string NowText();
  // Forgets what replies told: the next engine may talk to other servers.
  static void Forget();
  // Seconds since 1970 of an HTTP date in its one current form, "Sun, 06 Nov 1994
  // 08:49:37 GMT", naming a day that exists, a second 60 only as a leap second
  // (23:59:60 on the last day of June or December) and a year from 1970 to 9999;
  // -1 for anything else.
  static int64_t ParseHttpDate(const std::string& value);
};

#endif
