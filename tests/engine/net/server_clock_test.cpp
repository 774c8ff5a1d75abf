// The servers' clock as the engine learns it from the "Date" of their replies: what
// reads as an HTTP date, and what an exchange's reply makes of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "fakes/FakeHttpServer.h"
#include "net/THttpRequestService.h"
#include "net/TServerClock.h"

namespace {

// Seconds between TServerClock::NowText() and this machine's clock moved by offset.
double NowTextLag(int64_t offset) {
  struct tm t {};
  const std::string text = TServerClock::NowText();
  if (sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
             &t.tm_min, &t.tm_sec) != 6)
    return 1e9;
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  t.tm_isdst = -1;
  return difftime(mktime(&t), time(nullptr) + static_cast<time_t>(offset));
}

TEST(ServerClockTest, OnlyTheCurrentFormOfAnHttpDateReads) {
  const struct {
    const char* text;
    int64_t seconds;
  } rows[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
      {"Sat, 29 Feb 2048 23:59:59 GMT  ", 2466633599},
      {"Mon, 6 Jul 2026 10:00:00 GMT", 1783332000},
      {"Sunday, 06-Nov-94 08:49:37 GMT", -1},  // the obsolete forms
      {"Sun Nov  6 08:49:37 1994", -1},
      {"Sun, 06 Nov 1994 08:49:37 UTC", -1},
      {"Sun, 06 Nov 1994 08:49:37 GMT junk", -1},
      {"Sun, 06 Noe 1994 08:49:37 GMT", -1},
      {"Sun, 32 Nov 1994 08:49:37 GMT", -1},
      {"Sun, 06 Nov 1994 24:00:00 GMT", -1},
      {"Sun, 06 Nov 1969 08:49:37 GMT", -1},
      {"Sun, 06 Nov 1994", -1},
      {"", -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(TServerClock::ParseHttpDate(row.text), row.seconds);
  }
  // The fakes write what the engine reads.
  EXPECT_EQ(FakeHttpServer::HttpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
}

// A date is taken only when it names a moment that exists and whose time text keeps
// four digits of year: the C library would carry 31 Feb into March and 9999's last
// leap second into year 10000. What is not taken leaves the last good date.
TEST(ServerClockTest, OnlyADateThatExistsIsTaken) {
  const struct {
    const char* text;
    int64_t seconds;  // -1: ignored
  } rows[] = {
      {"Thu, 29 Feb 2024 12:00:00 GMT", 1709208000},  // a leap year
      {"Tue, 29 Feb 2000 00:00:00 GMT", 951782400},   // divisible by 400
      {"Tue, 30 Jun 2015 23:59:60 GMT", 1435708800},  // leap seconds
      {"Sat, 31 Dec 2016 23:59:60 GMT", 1483228800},
      {"Fri, 31 Dec 9999 23:59:59 GMT", 253402300799},
      {"Tue, 31 Feb 2026 10:00:00 GMT", -1},
      {"Mon, 30 Feb 2026 10:00:00 GMT", -1},
      {"Sun, 29 Feb 2026 10:00:00 GMT", -1},
      {"Mon, 29 Feb 2100 10:00:00 GMT", -1},  // divisible by 100 only
      {"Thu, 31 Apr 2026 10:00:00 GMT", -1},
      {"Wed, 01 Jul 2015 12:00:60 GMT", -1},  // second 60 away from a leap second
      {"Tue, 30 Jun 2015 23:58:60 GMT", -1},
      {"Wed, 30 Dec 2015 23:59:60 GMT", -1},
      {"Fri, 31 Dec 9999 23:59:60 GMT", -1},
      {"Sat, 01 Jan 10000 00:00:00 GMT", -1},  // five-digit years
      {"Mon, 06 Nov 19940 08:49:37 GMT", -1},
      {"Mon, 06 Nov 99999 08:49:37 GMT", -1},
      {"\xff\xfe, 1 1 1 1:1:1 GMT", -1},
      {"Sun, 00 Nov 1994 08:49:37 GMT", -1},
  };
  const char* const good = "Sun, 06 Nov 1994 08:49:37 GMT";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(TServerClock::ParseHttpDate(row.text), row.seconds);
    TServerClock::Forget();
    TServerClock::NoteDate(good);
    TServerClock::NoteDate(row.text);
    int64_t offset = 0;
    ASSERT_TRUE(TServerClock::Offset(&offset));
    const int64_t told = row.seconds >= 0 ? row.seconds : 784111777;
    EXPECT_NEAR(static_cast<double>(offset), static_cast<double>(told - time(nullptr)), 2.0);
  }
  TServerClock::Forget();
}

// The last second of year 9999 is taken only where its local time is still in 9999.
TEST(ServerClockTest, ADateWhoseLocalTimeHasFiveDigitsOfYearIsIgnored) {
  const char* const last = "Fri, 31 Dec 9999 23:59:59 GMT";
  const struct {
    const char* zone;
    bool taken;
  } rows[] = {{"UTC0", true}, {"<-14>14", true}, {"<+14>-14", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.zone);
    setenv("TZ", row.zone, 1);
    tzset();
    TServerClock::Forget();
    TServerClock::NoteDate(last);
    EXPECT_EQ(TServerClock::Offset(nullptr), row.taken);
    EXPECT_EQ(TServerClock::NowText().size(), 19u);
  }
  unsetenv("TZ");
  tzset();
  TServerClock::Forget();
}

// A reply's Date sets the servers' clock; a reply without one, or with one that does
// not read, leaves it as the last one told; an engine's end forgets it.
TEST(ServerClockTest, RepliesTellTheServersClock) {
  TServerClock::Forget();
  int64_t offset = 0;
  EXPECT_FALSE(TServerClock::Offset(&offset));
  EXPECT_NEAR(NowTextLag(0), 0.0, 2.0);

  FakeHttpServer server;
  server.Route("/ok", FakeReply::Json("{}"));
  server.Route("/bad", FakeReply::Json("{}").Header("Date", "yesterday"));
  server.Route("/feb31", FakeReply::Json("{}").Header("Date", "Tue, 31 Feb 2026 10:00:00 GMT"));
  ASSERT_TRUE(server.Start());
  THttpRequestService service(nullptr);
  int error = 0;

  server.SetDateClock(-3600);
  EXPECT_EQ(service.SyncGet(server.Url("/ok"), &error), "{}");
  ASSERT_TRUE(TServerClock::Offset(&offset));
  EXPECT_NEAR(static_cast<double>(offset), -3600.0, 2.0);
  EXPECT_NEAR(NowTextLag(-3600), 0.0, 2.0);

  EXPECT_EQ(service.SyncGet(server.Url("/bad"), &error), "{}");
  EXPECT_EQ(service.SyncGet(server.Url("/feb31"), &error), "{}");
  server.StopDateClock();
  EXPECT_EQ(service.SyncGet(server.Url("/ok"), &error), "{}");
  ASSERT_TRUE(TServerClock::Offset(&offset));
  EXPECT_NEAR(static_cast<double>(offset), -3600.0, 2.0);

  server.SetDateClock(120);
  EXPECT_EQ(service.SyncGet(server.Url("/ok"), &error), "{}");
  ASSERT_TRUE(TServerClock::Offset(&offset));
  EXPECT_NEAR(static_cast<double>(offset), 120.0, 2.0);

  TServerClock::Forget();
  EXPECT_FALSE(TServerClock::Offset(&offset));
  server.Stop();
}

}  // namespace
