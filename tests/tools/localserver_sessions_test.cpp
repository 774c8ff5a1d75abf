// The local server's IM registrations: one per account and device type, a newer login
// of the type replacing the older (which is named, to be kicked out), a state folder of
// a run that kept no device types read as the desktop program's.
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>

#include "LocalSessions.h"
#include "LocalStore.h"
#include "tools/TempFolder.h"

namespace {

LocalSessions::Registration Login(const std::string& account, int device, int port,
                                  const std::string& registration) {
  LocalSessions::Registration r;
  r.account = account;
  r.device = device;
  r.host = "127.0.0.1";
  r.port = port;
  r.registration = registration;
  return r;
}

TEST(LocalServerSessionsTest, ANewerLoginOfADeviceTypeReplacesTheOlderOthersStay) {
  const TempFolder temp("localserver-sessions");
  LocalStore store;
  std::string error;
  ASSERT_TRUE(store.Open(temp.Path(), &error)) << error;
  // As a run before device types were kept wrote it.
  Json::Value kept;
  Json::Reader().parse(R"({"sessions": [{"token": "t1", "account": "a@x"}],
      "registrations": [{"account": "a@x", "host": "127.0.0.1", "port": 4000,
                         "registration": "kept"}]})",
                       kept);
  ASSERT_TRUE(store.SaveJson(LocalSessions::kStateFile, kept));
  auto known = [](const std::string& a) { return a == "a@x" || a == "b@x"; };
  LocalSessions sessions;
  sessions.Load(store, known);
  ASSERT_EQ(sessions.Online("a@x").size(), 1u);
  EXPECT_EQ(sessions.Online("a@x")[0].device, 2);
  EXPECT_FALSE(sessions.Online("a@x")[0].heard);

  struct Row {
    LocalSessions::Registration login;
    const char* replaced;  // "" none
  };
  const Row rows[] = {
      {Login("a@x", 2, 4001, "desk-1"), "kept"},    // the kept desktop is another client
      {Login("a@x", 2, 4001, "desk-2"), ""},        // the same client logs in again
      {Login("a@x", 1, 4003, "phone-1"), ""},       // a phone beside the desktop
      {Login("b@x", 2, 4004, "other-1"), ""},       // another account
      {Login("a@x", 2, 4005, "desk-3"), "desk-2"},  // a second desktop
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.login.registration);
    const auto replaced = sessions.Register(row.login);
    EXPECT_EQ(replaced ? replaced->registration : "", row.replaced);
  }
  const auto online = sessions.Online("a@x");
  ASSERT_EQ(online.size(), 2u);
  EXPECT_EQ(online[0].registration, "desk-3");
  EXPECT_EQ(online[1].registration, "phone-1");

  // The replaced desktop's re-registration names it, once in a while; a text naming
  // another device type at its address names nothing.
  EXPECT_FALSE(sessions.At("r2a@x", "127.0.0.1", 4001));
  const auto told = sessions.ReplacedAt("r2a@x", "127.0.0.1", 4001);
  ASSERT_TRUE(told);
  EXPECT_EQ(told->registration, "desk-2");
  EXPECT_FALSE(sessions.ReplacedAt("r2a@x", "127.0.0.1", 4001));
  EXPECT_FALSE(sessions.ReplacedAt("r1a@x", "127.0.0.1", 4001));

  // Kept with their device types; the phone leaves, a kick-out ends the rest.
  LocalSessions reloaded;
  reloaded.Load(store, known);
  EXPECT_EQ(reloaded.Online("a@x").size(), 2u);
  reloaded.Unregister("R1a@x", "127.0.0.1", 4003);
  ASSERT_EQ(reloaded.Online("a@x").size(), 1u);
  EXPECT_EQ(reloaded.Online("a@x")[0].device, 2);
  EXPECT_EQ(reloaded.End("a@x").size(), 1u);
  EXPECT_TRUE(reloaded.Online("a@x").empty());
  EXPECT_FALSE(reloaded.HasSession("a@x"));
  EXPECT_EQ(reloaded.Online("b@x").size(), 1u);
}

}  // namespace
