// The invitation by text message on the local server, posted through the engine as
// the program posts it: answered as the program takes success ("code" 1) however many
// numbers the address book holds, kept for the control's "invites", sent nowhere, and
// a broken request answered with a clear refusal. The numbers are private: the
// server's log counts them.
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
  // Numbers as cards write them: separators, a leading "+", a vCard 4 "tel:" URI.
  const Json::Value sent =
      Post(R"({"transid":"1","mobiles":"+86 138-0000-0001,13800000002,13800000002,call me,)"
           R"( tel:+86-138-0000-0003,TEL:138/0000/0004,tel:,fax:13800000005"})");
  EXPECT_EQ(sent["code"].asInt(), 1) << sent;
  EXPECT_EQ(sent["result"]["count"].asInt(), 4);
  EXPECT_EQ(sent["result"]["skipped"].asInt(), 3);

  // A whole address book in one request, as the program sends it: every number taken
  // and counted (each once), the control listing the first of them.
  std::string book;
  for (int i = 0; i < 1200; ++i) book += (i ? "," : "") + std::to_string(13700000000LL + i);
  book += ",13700000000,137/0000/0001";
  const Json::Value whole = Post(R"({"transid":"2","mobiles":")" + book + R"("})");
  EXPECT_EQ(whole["code"].asInt(), 1) << whole;
  EXPECT_EQ(whole["result"]["count"].asInt(), 1200);
  EXPECT_EQ(whole["result"]["skipped"].asInt(), 0);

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
      {R"({"mobiles":"call me,12,+,tel:,/"})", -3},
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

  // The operator sees the two invitations taken, with their numbers: of the address
  // book the first 20, and how many more.
  std::string firstOfBook;
  for (int i = 0; i < 20; ++i) firstOfBook += (i ? ", " : " ") + std::to_string(13700000000LL + i);
  const std::string lines[] = {
      "  200001@test.local  4 numbers: +8613800000001, 13800000002, +8613800000003, "
      "13800000004  (3 skipped: no phone number)\n",
      "  200001@test.local  1200 numbers:" + firstOfBook + " \u2026 and 1180 more\n",
  };
  const std::string invites = server->Command("invites");
  size_t start = 0;
  for (const std::string& line : lines) {
    const size_t end = invites.find('\n', start);
    ASSERT_NE(end, std::string::npos) << invites;
    const std::string got = invites.substr(start, end + 1 - start);
    ASSERT_GE(got.size(), line.size()) << invites;
    EXPECT_EQ(got.substr(got.size() - line.size()), line) << invites;
    start = end + 1;
  }
  EXPECT_EQ(start, invites.size()) << invites;

  // The log counts; no number of an invited person appears in it.
  ASSERT_EQ(server->Stop(), 0) << server->Errors();
  const std::string log = server->Output();
  EXPECT_NE(log.find("invitation by text message: 4 numbers (3 skipped), sent to nobody\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("invitation by text message: 1200 numbers (0 skipped), sent to nobody\n"),
            std::string::npos)
      << log;
  for (const char* number : {"13800000001", "13800000002", "13700000000", "13800000004"})
    EXPECT_EQ(log.find(number), std::string::npos) << number;
}

}  // namespace
