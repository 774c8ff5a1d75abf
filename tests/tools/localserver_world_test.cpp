// World files: what a broken one is refused with (the message names the line), and
// what a good one yields.
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "LocalFileRemark.h"
#include "LocalServer.h"
#include "LocalWorld.h"
#include "tools/TempFolder.h"

namespace {

// The demo world is read from the local server's own folder, two levels above the test data, so
// the test checks the world shipped with the tool and not a copy.
const char* kDemoWorld = TESMO_TEST_DATA_DIR "/../../tools/localserver/demo-world.json";

// The number in each error counts the lines up to the fault. In the first row the missing comma
// follows two newlines, so the error must begin "w.json:3: ".
TEST(LocalWorldTest, BrokenWorldsAreRefusedNamingTheLine) {
  struct Row {
    const char* text;
    const char* error;
  };
  // The first two rows are broken JSON, so only the file and line are pinned and the parser's own
  // words may follow. The other rows parse but break a rule of the world, and their wording is
  // checked too.
  const Row rows[] = {
      {"{\n\"accounts\": [\n{\"account\": \"a@x\" \"name\": \"A\"}]}", "w.json:3: "},
      {"{\n\"accounts\": [\n", "w.json:3: "},
      {"[1, 2]", "w.json:1: the world must be a JSON object"},
      {"{\n\"groups\": []\n}", "w.json:1: missing \"accounts\""},
      {"{\"accounts\": []}", "w.json:1: the world needs at least one account"},
      {"{\"accounts\": [\n{\"account\": \"a@x\"}\n]}", "w.json:2: missing \"name\""},
      {"{\"accounts\": [\n{\"account\": \"ax\", \"name\": \"A\"}]}",
       "w.json:2: \"account\" must hold \"@\""},
      {"{\"accounts\": [\n{\"account\": \"a@x\", \"name\": 5}]}",
       "w.json:2: \"name\" must be a text"},
      {"{\"accounts\": [\n{\"account\": \"a@x\", \"name\": \"A\"},\n{\"account\": \"a@x\", "
       "\"name\": \"B\"}]}",
       "w.json:3: account a@x twice"},
      {"{\"accounts\": [\n{\"account\": \"a@x\", \"name\": \"A\", \"mobile\": \"1\"}]}",
       "w.json:2: an account with \"mobile\" needs \"verifycode\""},
      {"{\"accounts\": [{\"account\": \"a@x\", \"name\": \"A\",\n\"blacklist\": [\"b@x\"]}]}",
       "w.json:2: unknown account b@x"},
      {"{\"accounts\": [{\"account\": \"a@x\", \"name\": \"A\"}],\n\"groups\": [\n{\"groupid\": "
       "\"1@group.x\", \"name\": \"G\",\n\"members\": [{\"account\": \"a@x\", \"role\": 3}]}]}",
       "w.json:3: a group needs exactly one owner"},
      {"{\"accounts\": [{\"account\": \"a@x\", \"name\": \"A\"}],\n\"groups\": [{\"groupid\": "
       "\"1@x\", \"name\": \"G\", \"members\": []}]}",
       "w.json:2: \"groupid\" must hold \"group.\""},
      {"{\"accounts\": [{\"account\": \"a@x\", \"name\": \"A\"}],\n\"groups\": [{\"groupid\": "
       "\"1@group.x\", \"name\": \"G\",\n\"members\": [\n{\"account\": \"a@x\", \"role\": 9}]}]}",
       "w.json:4: \"role\" must be 1, 2 or 3"},
      {"{\"accounts\": [{\"account\": \"a@x\", \"name\": \"A\"}],\n\"groups\": [{\"groupid\": "
       "\"1@group.x\", \"name\": \"G\",\n\"code\": \"12a4\", \"members\": []}]}",
       "w.json:3: \"code\" must be four digits"},
      {"{\"accounts\": [{\"account\": \"a@x\", \"name\": \"A\"}],\n\"history\": [\n{\"from\": "
       "\"a@x\", \"to\": \"a@x\", \"type\": \"weird\", \"content\": \"\", \"time\": \"t\"}]}",
       "w.json:3: unknown message type weird"},
      {"{\"accounts\": [{\"account\": \"a@x\", \"name\": \"A\"}, {\"account\": \"b@x\", "
       "\"name\": \"B\"}],\n\"history\": [{\"from\": \"b@x\", \"to\": \"a@x\", \"content\": "
       "\"hi\", "
       "\"time\": \"t\"},\n{\"from\": \"a@x\", \"to\": \"b@x\", \"recalls\": \"hi\", \"time\": "
       "\"t\"}]}",
       "w.json:3: no earlier message of a@x to b@x reads hi"},
      {"{\"accounts\": [{\"account\": \"a@x\", \"name\": \"A\"}],\n\"files\": {\"group1/x\": "
       "\"y\"}}",
       "w.json:2: remote paths start with \"/\""},
      {"{\"accounts\": [{\"account\": \"a@x\", \"name\": \"A\"}],\n\"settings\": "
       "{\"qraccount\": \"z@x\"}}",
       "w.json:2: unknown account z@x"},
  };
  // A fresh LocalWorld for each row keeps the accounts or groups a row half loaded from deciding a
  // later row.
  for (const Row& row : rows) {
    LocalWorld world;
    std::string error;
    EXPECT_FALSE(world.LoadText(row.text, "w.json", &error)) << row.text;
    // rfind at position 0 matches only at the start, so the error must begin with the row's text
    // and may go on after it.
    EXPECT_EQ(error.rfind(row.error, 0), 0u) << row.text << "\n -> " << error;
  }
}

// A recall in the history names the message it takes back by that message's text,
// the latest of its sender in the same conversation, and is kept as its "revoke".
TEST(LocalWorldTest, ARecallInTheHistoryNamesTheMessageItTakesBack) {
  LocalWorld world;
  std::string error;
  // Three messages read "hi": a to b, b to a, then a to b again. The recall from a to b must pick
  // the third, which is the latest of its sender in that conversation, and not b's reply or a's
  // first.
  ASSERT_TRUE(world.LoadText(
      R"({"accounts": [{"account": "a@x", "name": "A"}, {"account": "b@x", "name": "B"}],
          "history": [
            {"from": "a@x", "to": "b@x", "content": "hi", "time": "2026-01-01 10:00:00"},
            {"from": "b@x", "to": "a@x", "content": "hi", "time": "2026-01-01 10:00:01"},
            {"from": "a@x", "to": "b@x", "content": "hi", "time": "2026-01-01 10:00:02"},
            {"from": "a@x", "to": "b@x", "recalls": "hi", "time": "2026-01-01 10:00:03"}]})",
      "w.json", &error))
      << error;
  // The recall is a message of its own, and the one it takes back stays in the history, so all
  // four entries remain.
  const std::vector<LocalMessage>& history = world.History();
  ASSERT_EQ(history.size(), 4u);
  EXPECT_EQ(history[3].type, "revoke");
  EXPECT_EQ(history[3].from, "a@x");
  EXPECT_EQ(history[3].to, "b@x");
  // A revoke's content is the taken-back message's msgid written as decimal text, and history[2]
  // is the latest "hi" from a@x to b@x.
  EXPECT_EQ(history[3].content, std::to_string(history[2].msgid));
  EXPECT_EQ(history[3].time, "2026-01-01 10:00:03");
}

// Only accounts with a mobile number can log in by code, and the world makes each of them carry a
// verifycode as well.
TEST(LocalWorldTest, TheDemoWorldLoadsWithTwoLoginsThreeGroupsAndEveryMessageKind) {
  LocalWorld world;
  std::string error;
  ASSERT_TRUE(world.Load(kDemoWorld, &error)) << error;
  int logins = 0;
  for (const LocalAccount& a : world.Accounts()) logins += a.mobile.empty() ? 0 : 1;
  EXPECT_EQ(logins, 2);
  EXPECT_EQ(world.Groups().size(), 3u);
  // The group the README names: Alice joins it with its code.
  const LocalGroup* lounge = world.FindGroup("300003@group.tesmo.local");
  ASSERT_NE(lounge, nullptr);
  EXPECT_EQ(lounge->code, "2468");
  EXPECT_EQ(lounge->type, 0);
  // No member of the lounge is the QR account, so that account starts outside the group the code
  // lets it join.
  for (const LocalGroupMember& m : lounge->members) EXPECT_NE(m.account, world.QRAccount());
  std::set<std::string> kinds;
  for (const LocalMessage& m : world.History()) kinds.insert(m.type);
  // The set must match exactly, so a new message kind in the demo history fails here until the set
  // names it.
  EXPECT_EQ(kinds, (std::set<std::string>{"msg", "pic", "file", "audio"}));
  // The dialling code matches with or without its plus sign, and only that code.
  ASSERT_NE(world.FindByMobile("13800000001", "+86"), nullptr);
  // "86" and "+86" must find the same account, not merely some account each.
  EXPECT_EQ(world.FindByMobile("13800000001", "86"), world.FindByMobile("13800000001", "+86"));
  EXPECT_EQ(world.FindByMobile("13800000001", "+1"), nullptr);
  EXPECT_TRUE(world.QRAutoConfirm());
  EXPECT_EQ(world.QRAccount(), "100001@tesmo.local");
  // Files maps each remote path to a local file, and every local file must exist so the history's
  // downloads can be served.
  for (const auto& file : world.Files()) {
    EXPECT_TRUE(std::ifstream(file.second).good()) << file.second;
  }
}

// The program reads a voice message's length from "seconds" and a picture's size from
// "width" and "height": the demo history says what its files hold, under those keys.
TEST(LocalWorldTest, TheDemoHistoryDescribesItsFilesUnderTheKeysTheProgramReads) {
  LocalWorld world;
  std::string error;
  ASSERT_TRUE(world.Load(kDemoWorld, &error)) << error;
  int checked = 0;
  for (const LocalMessage& m : world.History()) {
    if (m.type != "audio" && m.type != "pic") continue;
    // Files is keyed by the remote path, so the address's host and port are cut off at "/group1/".
    const std::string path = m.content.substr(m.content.find("/group1/"));
    const auto file = world.Files().find(path);
    ASSERT_NE(file, world.Files().end()) << m.content;
    std::ifstream in(file->second, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json::Value remark;
    std::istringstream text(m.remark);
    // A remark that is not valid JSON fails the test here, before any key is read.
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), text, &remark, nullptr))
        << m.remark;
    if (m.type == "audio") {
      ASSERT_TRUE(remark["seconds"].isInt()) << m.remark;
      // WavSeconds measures the length from the file's bytes, so the remark must agree with what
      // the file really holds.
      EXPECT_EQ(remark["seconds"].asInt(), LocalFileRemark::WavSeconds(data)) << m.remark;
    } else {
      int width = 0;
      int height = 0;
      ASSERT_TRUE(LocalFileRemark::PictureSize(data, &width, &height)) << path;
      EXPECT_EQ(remark["width"].asInt(), width) << m.remark;
      EXPECT_EQ(remark["height"].asInt(), height) << m.remark;
    }
    ++checked;
  }
  // Requiring at least three checks keeps the test from passing on a history with no pictures or
  // voice messages.
  EXPECT_GE(checked, 3);
}

// The big hall world serves more than one page of members: one owner, two managers
// and 147 members, each an account of the world.
TEST(LocalWorldTest, TheBigHallHoldsThreePagesOfMembers) {
  LocalWorld world;
  std::string error;
  ASSERT_TRUE(world.Load(TESMO_TEST_DATA_DIR "/localserver-bighall-world.json", &error)) << error;
  ASSERT_EQ(world.Groups().size(), 1u);
  // The array is indexed by role: 1 owner, 2 manager, 3 member. Slot 0 stays 0 because the world
  // refuses any other role.
  int byRole[4] = {0, 0, 0, 0};
  std::set<std::string> accounts;
  for (const LocalGroupMember& m : world.Groups()[0].members) {
    ++byRole[m.role];
    accounts.insert(m.account);
  }
  EXPECT_EQ(byRole[1], 1);
  EXPECT_EQ(byRole[2], 2);
  EXPECT_EQ(byRole[3], 147);
  // 1 + 2 + 147 = 150 distinct accounts, so no account appears twice in the group.
  EXPECT_EQ(accounts.size(), 150u);
}

TEST(LocalWorldTest, ThePlugInViewListsTheHistoryWithAddressesAndWhatWasSent) {
  LocalWorld world;
  std::string error;
  ASSERT_TRUE(world.Load(TESMO_TEST_DATA_DIR "/localserver-world.json", &error)) << error;
  const TempFolder temp("localserver-test");
  ASSERT_FALSE(temp.Path().empty());
  const std::string dir = temp.Path();
  {
    // The block ends the server before temp, declared above it, removes the folder the server
    // writes to.
    LocalServer server(world, {dir, 0});
    ASSERT_TRUE(server.Start(&error)) << error;
    LocalMessage sent;
    sent.msgid = 42;
    sent.from = "200001@test.local";
    sent.to = "200002@test.local";
    sent.type = "msg";
    sent.content = "kept";
    server.Store().AddMessage(sent);
    // The result lists two entries: the world's one history message first, then the message added
    // to the store.
    const std::vector<LocalMessage> all = server.Messages();
    ASSERT_EQ(all.size(), 2u);
    // The world's picture address is filled with the DOWN server's real address, which is known
    // only once it listens.
    EXPECT_EQ(all[0].content, "http://" + server.Address("DOWN") + "/group1/t/p.png");
    EXPECT_EQ(all[0].remark, "{\"width\":1}");
    EXPECT_EQ(all[1].content, "kept");
    EXPECT_EQ(server.MembersOf("400001@group.test.local"),
              (std::vector<std::string>{"200001@test.local", "200002@test.local"}));
    // Once a plug-in answers for groups, MembersOf asks the plug-in, so a group unknown to the
    // world still gets members.
    server.SetGroupMembers([](const std::string& id) {
      return id == "9@group.x" ? std::vector<std::string>{"200003@test.local"}
                               : std::vector<std::string>{};
    });
    EXPECT_EQ(server.MembersOf("9@group.x"), std::vector<std::string>{"200003@test.local"});
  }
}

}  // namespace
