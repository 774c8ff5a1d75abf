/*
 * Implements the shared test fixture. SetUp makes the temporary folder and starts the server on
 * its "state" subfolder. The test then calls PrepareEngine, Run and LogInByCode, or StartAndLogIn
 * for all three, and TearDown undoes these steps in reverse. The engine, the server and the folder
 * are members that every step shares, so dir has to be set before StartServer builds its arguments
 * from it.
 */
#include "LocalServerFixture.h"

#include <json/json.h>
#include <stdlib.h>

#include <fstream>
#include <utility>

LocalServerFixture::LocalServerFixture(std::string world, std::string folder)
    : m_world(std::move(world)), m_folder(std::move(folder)) {}

void LocalServerFixture::SetUp() {
  m_temp = std::make_unique<TempFolder>(m_folder);
  // An empty path means the folder could not be made; stopping here keeps the server from getting
  // a state path of "/state" at the root.
  ASSERT_FALSE(m_temp->Path().empty());
  dir = m_temp->Path();
  // An ASSERT inside StartServer only returns from StartServer, so this wrapper makes its fatal
  // failure end SetUp as well.
  ASSERT_NO_FATAL_FAILURE(StartServer());
}

void LocalServerFixture::TearDown() {
  // The engine goes first and the folder goes last, after the server that keeps its state there
  // has stopped.
  api.Release();
  if (server) {
    EXPECT_EQ(server->Stop(), 0) << server->Errors();
  }
  m_temp.reset();
}

void LocalServerFixture::StartServer() {
  server = std::make_unique<LocalServerProcess>();
  ASSERT_TRUE(server->Start({"--world", m_world, "--state", dir + "/state"}))
      << server->Output() << server->Errors();
}

void LocalServerFixture::RestartServer() {
  ASSERT_EQ(server->Stop(), 0) << server->Errors();
  ASSERT_NO_FATAL_FAILURE(StartServer());
}

void LocalServerFixture::PrepareEngine(const LocalServerProcess& at) {
  // The CA file comes from the TESMO_CA_FILE line the server printed ("" when it printed none).
  // Overwrite flag 1 replaces any value left by an earlier test in the same process.
  setenv("TESMO_CA_FILE", at.Value("TESMO_CA_FILE").c_str(), 1);
  // Reports from an earlier engine would otherwise satisfy this test's waits.
  CallbackRecorder::Get().Clear();
  api.Init();
  api.SetCallBack(&CallbackRecorder::Callback);
  api.UseOpenssl("", "", "");
  api.SetServerInfo("127.0.0.1", at.Port("TESMO_SERVER"));
  api.SetDeviceType(2);
}

void LocalServerFixture::LogInByCode(const std::string& database, const std::string& mobile,
                                     const std::string& code, const std::string& device,
                                     std::chrono::seconds wait) {
  // Each database file sits inside the temporary folder, so it is removed with it at TearDown.
  ASSERT_EQ(api.SetDatabase((dir + "/" + database).c_str()), 2);
  ASSERT_EQ(api.SetMobileLogin(mobile.c_str(), "+86", code.c_str(), device.c_str(), 1), 1);
  ASSERT_EQ(api.MakeRegister(), 1);
  ASSERT_TRUE(CallbackRecorder::Get().WaitFor(_EVENT_LOGIN_SUCCESS, std::nullopt, wait))
      << server->Output();
}

void LocalServerFixture::StartAndLogIn(const std::string& database, const std::string& mobile,
                                       const std::string& code, const std::string& device) {
  PrepareEngine(*server);
  api.Run();
  LogInByCode(database, mobile, code, device);
}

std::optional<RecordedReport> LocalServerFixture::Wait(int code, std::optional<int> id) {
  return CallbackRecorder::Get().WaitFor(code, id, kReportWait);
}

std::string LocalServerFixture::SessionToken(const std::string& account) const {
  std::ifstream in(dir + "/state/sessions.json");
  Json::Value sessions;
  // A missing or unreadable file leaves sessions null, so the loop runs zero times and the token
  // stays empty. When one account has several entries, the last one wins.
  Json::Reader().parse(in, sessions);
  std::string token;
  for (const Json::Value& s : sessions["sessions"])
    if (s["account"].asString() == account) token = s["token"].asString();
  return token;
}
