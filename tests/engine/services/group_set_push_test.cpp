// A group's "set" notice pushed by the loopback IM server, through the engine's
// session to the group table and event 100009: every field the notice carries is
// stored, the fields it leaves out stay as they were.
#include <gtest/gtest.h>

#include <string>

#include "engine/net/PushTestEnv.h"

namespace {

constexpr char kPeer[] = "5@d.test";
constexpr char kGroup[] = "7@group.d.test";

class GroupSetPushTest : public pushtest::PushEnv {
 protected:
  void SetUp() override {
    PushEnv::SetUp();
    users.AddUser(pushtest::User("5"));
    LogIn();
  }
  // Name, picture, introduction and join type, as one text.
  std::string Group() {
    return SelectOne(std::string("select groupname||'|'||grouplogo||'|'||groupinfo||'|'||type "
                                 "from nq_group where groupid='") +
                     kGroup + "'");
  }
};

TEST_F(GroupSetPushTest, TheGroupRowTakesEveryFieldTheNoticeCarries) {
  const std::string head = std::string(R"({"notify":"set","groupid":")") + kGroup +
                           R"(","userid":"5@d.test","nick":"Five")";
  const struct {
    const char* name;
    std::string fields;  // behind the head, each with its leading comma
    std::string stored;  // name|picture|introduction|type afterwards
  } rows[] = {
      {"a new name", R"(,"groupname":"Renamed")", "Renamed|old.png|Old intro|0"},
      {"a new picture", R"(,"logo":"http://127.0.0.1/new.png")",
       "Seven|http://127.0.0.1/new.png|Old intro|0"},
      {"a new introduction", R"(,"info":"It's new")", "Seven|old.png|It's new|0"},
      {"the introduction emptied", R"(,"info":"")", "Seven|old.png||0"},
      {"the picture emptied", R"(,"logo":"")", "Seven||Old intro|0"},
      {"the join type", R"(,"type":1)", "Seven|old.png|Old intro|1"},
      {"all four",
       R"(,"groupname":"Eight","logo":"http://127.0.0.1/8.png","info":"All new","type":2)",
       "Eight|http://127.0.0.1/8.png|All new|2"},
      {"none of them", "", "Seven|old.png|Old intro|0"},
  };
  long long msgid = 8101;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(api.DBExecSql((std::string("delete from nq_group; insert into "
                                           "nq_group(groupid,groupname,grouplogo,groupinfo,type,"
                                           "groupstate) values('") +
                               kGroup + "','Seven','old.png','Old intro',0,0)")
                                  .c_str()) == 1);
    const std::string content = head + row.fields + "}";
    Push(Chat(kPeer, kGroup, "groupnotify", msgid++, content, {{"fromgroup", kGroup}}));
    Sync();
    EXPECT_TRUE(WaitForText(_EVENT_COME_GROUPNOTIFY, content));
    EXPECT_EQ(Group(), row.stored);
  }
}

}  // namespace
