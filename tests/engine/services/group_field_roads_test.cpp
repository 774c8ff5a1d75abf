// A group's picture and introduction, changed or emptied by its owner, are stored as
// the owner left them on every road that tells of them: the group list of the next
// start, the "set" notices its history brings, a "getinfo" answer. A road that leaves
// a field out keeps what is stored. Through TAPIInterface as the program drives it,
// with logins against the loopback login, user, IM session, history and group servers.
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "TAPIInterface.h"
#include "engine/db/StoreTestSupport.h"
#include "fakes/FakeGroupServer.h"
#include "fakes/FakeIMSessionServer.h"
#include "fakes/FakeLoginServer.h"
#include "fakes/FakeSyncWorld.h"
#include "fakes/FakeUserServer.h"
#include "support/CallbackRecorder.h"

namespace {

constexpr char kOwn[] = "1001@im.test";
constexpr char kOwner[] = "2002@im.test";
constexpr char kGroup[] = "31@group.im.test";
constexpr char kOldLogo[] = "http://127.0.0.1/old.png";
constexpr char kOldInfo[] = "Old intro";
constexpr auto kWait = std::chrono::seconds(120);

enum class Road { kGroupList, kHistory, kGetInfo };

const char* RoadName(Road road) {
  switch (road) {
    case Road::kGroupList:
      return "GroupListOfTheNextStart";
    case Road::kHistory:
      return "SetNoticesInTheNextStartsHistory";
    case Road::kGetInfo:
      return "GetInfoAnswer";
  }
  return "";
}

void PrintTo(Road road, std::ostream* out) { *out << RoadName(road); }

// What the owner did: one "set" per step, each naming the fields it changes.
struct Change {
  const char* name;
  std::vector<const char*> steps;
  bool leftOut;        // the road's answer names neither field
  const char* stored;  // picture|introduction afterwards
};

const Change kChanges[] = {
    {"the picture emptied", {R"({"logo":""})"}, false, "|Old intro"},
    {"the introduction emptied", {R"({"info":""})"}, false, "http://127.0.0.1/old.png|"},
    {"both emptied", {R"({"logo":"","info":""})"}, false, "|"},
    {"both set anew",
     {R"({"logo":"http://127.0.0.1/new.png","info":"New"})"},
     false,
     "http://127.0.0.1/new.png|New"},
    {"emptied, then set again",
     {R"({"info":""})", R"({"info":"Again"})"},
     false,
     "http://127.0.0.1/old.png|Again"},
    {"neither named", {R"({"groupname":"Renamed"})"}, true, "http://127.0.0.1/old.png|Old intro"},
};

Json::Value Parse(const std::string& text) {
  Json::Value v;
  Json::Reader().parse(text, v);
  return v;
}

std::string Write(const Json::Value& v) { return Json::FastWriter().write(v); }

class GroupFieldRoadsTest : public ::testing::TestWithParam<Road> {
 protected:
  void SetUp() override {
    servers.SetIMPort(im.Port());
    users.SetOwn(kOwn);
    for (const char* account : {kOwn, kOwner}) {
      FakeUserServer::User u;
      u.account = account;
      u.userId = u.account.substr(0, 4);
      u.name = "User " + u.userId;
      users.AddUser(u);
    }
    users.Mount(servers.User(), "im.test");
    world.SetOwn(kOwn);
    FakeSyncWorld::Group listed;
    listed.groupid = kGroup;
    world.AddGroup(listed);
    // A first start stores the group's newest id: a later one catches up from it.
    FakeSyncWorld::Message said;
    said.id = m_noticeId;
    said.fromuser = kOwner;
    said.fromgroup = kGroup;
    said.touser = kGroup;
    said.content = "hello";
    world.AddMessage(said);
    groups.SetCaller(kOwn);
    FakeGroupServer::Group group;
    group.groupid = kGroup;
    group.groupname = "Seven";
    group.logo = kOldLogo;
    group.info = kOldInfo;
    groups.AddGroup(group);
    groups.AddMember(kGroup, {kOwner, "Owner", 1});
    groups.AddMember(kGroup, {kOwn, "Me", 3});
    ASSERT_TRUE(servers.Start());
    ASSERT_TRUE(imHttp.Start());
    ASSERT_TRUE(groupHttp.Start());
    FakeLoginServer::Profile profile = servers.GetProfile();
    profile.servers = {{"USERSERVER", Address(servers.User())},
                       {"GROUPSERVER", Address(groupHttp)},
                       {"IMSERVER", Address(imHttp)}};
    servers.SetProfile(profile);
    CallbackRecorder::Get().Clear();
    api.Init();
    api.SetCallBack(&CallbackRecorder::Callback);
    api.SetServerInfo("127.0.0.1", servers.Login().Port());
    api.SetDeviceType(2);
    api.Run();
  }
  void TearDown() override {
    api.Release();
    imHttp.Stop();
    groupHttp.Stop();
  }
  static std::string Address(const FakeHttpServer& server) {
    return "127.0.0.1:" + std::to_string(server.Port());
  }

  // A login by code, and the background pass that follows it.
  void LogIn() {
    ASSERT_GT(api.SetDatabase(dir.File("a.db").c_str()), 0);
    const size_t passes = CallbackRecorder::Get().ReportsWith(_EVENT_COME_FINISHIMHISTORY).size();
    ASSERT_EQ(api.SetMobileLogin("13800000000", "+86", "123456", "DEVICE-1", 1), 1);
    ASSERT_EQ(api.MakeRegister(), 1);
    ASSERT_TRUE(
        CallbackRecorder::Get().WaitForCount(_EVENT_COME_FINISHIMHISTORY, passes + 1, kWait));
  }
  // The program closed and started again.
  void Restart() {
    ASSERT_EQ(api.MakeUnRegister(), 1);
    ASSERT_NO_FATAL_FAILURE(LogIn());
  }
  // The owner's "set" of the fields as the group server takes it.
  void OwnerSets(const Json::Value& fields) {
    Json::Value body = fields;
    body["cmd"] = "set";
    body["groupid"] = kGroup;
    ASSERT_EQ(groups.Command(kOwner, body)["result"]["cmd"].asString(), "OK");
  }
  // The "set" notice of the fields, kept in the group's history.
  void KeepNotice(const Json::Value& fields) {
    Json::Value content = fields;
    content["notify"] = "set";
    content["groupid"] = kGroup;
    content["userid"] = kOwner;
    content["nick"] = "Owner";
    FakeSyncWorld::Message m;
    m.id = ++m_noticeId;
    m.fromuser = kOwner;
    m.fromgroup = kGroup;
    m.touser = kGroup;
    m.msgtype = "groupnotify";
    m.content = Write(content);
    world.AddMessage(m);
  }
  void GetInfo() {
    Json::Value args;
    args["cmd"] = "getinfo";
    args["transid"] = "T-getinfo";
    args["groupid"] = kGroup;
    const int id = ++m_dialog;
    api.GroupCommand(id, Write(args).c_str());
    const auto answer = CallbackRecorder::Get().WaitFor(_REQUEST_HTTP_GROUPCOMMAND, id, kWait);
    ASSERT_TRUE(answer.has_value());
    ASSERT_EQ(answer->a, 0);
  }
  std::string Stored() {
    return storetest::SelectOne(
        api, std::string("select grouplogo||'|'||groupinfo from nq_group where groupid='") +
                 kGroup + "'");
  }

  FakeLoginServer servers;
  FakeIMSessionServer im;
  FakeUserServer users;
  FakeHttpServer imHttp;
  FakeSyncWorld world{imHttp};
  FakeHttpServer groupHttp;
  FakeGroupServer groups{groupHttp};
  storetest::TempDir dir;
  TAPIInterface api;
  int64_t m_noticeId = 7000;
  int m_dialog = 100;
};

TEST_P(GroupFieldRoadsTest, APictureOrIntroductionIsStoredAsTheOwnerLeftIt) {
  // The group list and the getinfo answer of a server that names neither field.
  const std::string listWithout =
      std::string(R"({"code":1,"msg":"OK","result":{"cmd":"OK","group":[{"groupid":")") + kGroup +
      R"(","groupname":"Renamed","role":3,"nick":"Me","groupversion":9,"membercount":2}]}})";
  const std::string infoWithout =
      R"({"code":1,"msg":"OK","result":{"cmd":"OK","transid":"T","version":9,"groupname":"Renamed","role":3}})";
  ASSERT_NO_FATAL_FAILURE(LogIn());
  ASSERT_EQ(Stored(), std::string(kOldLogo) + "|" + kOldInfo);
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    // Stored and served as they were before the owner's change.
    ASSERT_EQ(api.DBExecSql((std::string("update nq_group set grouplogo='") + kOldLogo +
                             "',groupinfo='" + kOldInfo + "' where groupid='" + kGroup + "'")
                                .c_str()),
              1);
    Json::Value old;
    old["logo"] = kOldLogo;
    old["info"] = kOldInfo;
    ASSERT_NO_FATAL_FAILURE(OwnerSets(old));
    switch (GetParam()) {
      case Road::kGroupList:
        for (const char* step : change.steps) ASSERT_NO_FATAL_FAILURE(OwnerSets(Parse(step)));
        if (change.leftOut) groups.ScriptNext(listWithout);
        ASSERT_NO_FATAL_FAILURE(Restart());
        break;
      case Road::kHistory:
        // The group list still tells the old values: the notices alone bring the change.
        for (const char* step : change.steps) KeepNotice(Parse(step));
        ASSERT_NO_FATAL_FAILURE(Restart());
        break;
      case Road::kGetInfo:
        for (const char* step : change.steps) ASSERT_NO_FATAL_FAILURE(OwnerSets(Parse(step)));
        if (change.leftOut) groups.ScriptNext(infoWithout);
        ASSERT_NO_FATAL_FAILURE(GetInfo());
        break;
    }
    EXPECT_EQ(Stored(), change.stored);
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, GroupFieldRoadsTest,
                         ::testing::Values(Road::kGroupList, Road::kHistory, Road::kGetInfo),
                         [](const ::testing::TestParamInfo<Road>& info) {
                           return std::string(RoadName(info.param));
                         });

}  // namespace
