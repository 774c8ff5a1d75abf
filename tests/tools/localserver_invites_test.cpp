// The invitation by text message on the local server, posted through the engine as
// the program posts it: answered as the program takes success ("code" 1), kept for
// the control's "invites", sent nowhere, and a broken request answered with a clear
// refusal. The numbers are private: the server's log counts them.
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>

#include "TAPIInterface.h"
#include "support/CallbackRecorder.h"
#include "tools/LocalServerFixture.h"
#include "tools/TlsExchange.h"

namespace {

const char* kWorld = TESMO_TEST_DATA_DIR "/localserver-world.json";
const char* kPath = "/userinfo/user/sendinviesm.do";

class LocalServerInvitesTest : public LocalServerFixture {
 protected:
  LocalServerInvitesTest() : LocalServerFixture(kWorld, "localserver-invites") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LocalServerFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn("tesChat.db", "13900000001", "111222", "DEVICE-A"));
  }
  // The reply to a POST of body through the engine, as the program sends it.
  Json::Value Post(const std::string& body) {
    const std::string url = api.CreateRequestURL(kPath, "USERSERVER");
    const int did = api.CreateDialogID();
    api.SendPost(did, url.c_str(), body.c_str());
    auto reply = Wait(_REQUEST_HTTP_SENDPOST, did);
    Json::Value root;
    EXPECT_TRUE(reply);
    if (!reply) return root;
    EXPECT_EQ(reply->a, 0);
    EXPECT_TRUE(Json::Reader().parse(reply->text, root)) << reply->text;
    return root;
  }
};

TEST_F(LocalServerInvitesTest, NumbersAreCountedKeptForTheControlAndSentNowhere) {
  EXPECT_EQ(server->Command("invites"), "no invitations since the start\n");
  const Json::Value sent =
      Post(R"({"transid":"1","mobiles":"+86 138-0000-0001,13800000002,13800000002,call me"})");
  EXPECT_EQ(sent["code"].asInt(), 1) << sent;
  EXPECT_EQ(sent["result"]["count"].asInt(), 2);
  EXPECT_EQ(sent["result"]["skipped"].asInt(), 1);

  std::string tooMany;
  for (int i = 0; i < 1001; ++i) tooMany += (i ? "," : "") + std::to_string(13700000000LL + i);
  struct Row {
    std::string body;
    int code;
  };
  const Row rows[] = {
      {"not json at all", -2},
      {R"(["13800000003"])", -2},
      {R"({"mobiles":13800000003})", -2},
      {R"({"numbers":"13800000003"})", -2},
      {R"({"mobiles":""})", -3},
      {R"({"mobiles":"call me,12,+,"})", -3},
      {R"({"mobiles":")" + tooMany + R"("})", -4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.body.substr(0, 40));
    const Json::Value refused = Post(row.body);
    EXPECT_EQ(refused["code"].asInt(), row.code) << refused;
    EXPECT_FALSE(refused["msg"].asString().empty());
  }
  // Without a session nothing is taken.
  const std::string anonymous =
      TlsPostAs(server->Port("USERSERVER"), server->Value("TESMO_CA_FILE"), "", kPath,
                R"({"mobiles":"13800000004"})");
  EXPECT_NE(anonymous.find("\"code\":-1"), std::string::npos) << anonymous;

  // The operator sees the one invitation taken, with its numbers.
  const std::string invites = server->Command("invites");
  EXPECT_EQ(invites.find('\n'), invites.size() - 1) << invites;
  const std::string line =
      "  200001@test.local  2 numbers: +8613800000001, 13800000002  (1 skipped: no phone number)\n";
  ASSERT_GE(invites.size(), line.size());
  EXPECT_EQ(invites.substr(invites.size() - line.size()), line) << invites;

  // The log counts; no number of an invited person appears in it.
  ASSERT_EQ(server->Stop(), 0) << server->Errors();
  const std::string log = server->Output();
  EXPECT_NE(log.find("invitation by text message: 2 numbers (1 skipped), sent to nobody\n"),
            std::string::npos)
      << log;
  for (const char* number : {"13800000001", "13800000002", "13700000000", "13800000004"})
    EXPECT_EQ(log.find(number), std::string::npos) << number;
}

}  // namespace
