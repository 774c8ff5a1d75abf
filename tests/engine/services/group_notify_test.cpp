// Pushed group notifications: the group tables after each kind, the result that
// decides the 100009 report, and the reported text that always names the group.
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>

#include "core/TEngineCore.h"
#include "engine/db/StoreTestSupport.h"
#include "net/TIMPacket.h"
#include "services/TGroupProcessor.h"

namespace {

// The own account's full id, set in SetUp. Rows whose content names "12@d" (as userid, in members
// or in recvusers) are notices about the own account.
constexpr char kOwn[] = "12@d";
// The group every notice is addressed to unless Notify is given another; the reported text falls
// back to it for its "groupid".
constexpr char kG[] = "7@group.d";

// Each test runs on the store FacadeTest provides. The own account is set before any notice is
// handled, so the handler can tell the own account from other members.
class GroupNotifyTest : public storetest::FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    // Must come before any Notify. "join of own account" and the approval rows read the own
    // account's membership through this account, and the recvusers rows check whether the own
    // account is named.
    TEngineCore::Instance()->SetUserAccount("12", kOwn);
  }
  // The store as one text: every group row, then every member row.
  std::string State() {
    std::string out;
    for (auto& r : Select("select groupid,groupname,grouplogo,parentid,path,usercount,groupstate,"
                          "type,banall,banurl,banpic,banchat,banmsg,banscreenshot,banuser "
                          "from nq_group order by groupid"))
      out += "G[" + Join(r) + "] ";
    // The order is text order, so "112@d" sorts before "12@d", and "12@d" before "5@d" and "9@d".
    // The expected strings list members in that order.
    for (auto& r : Select("select groupid,account,nick,role,msgid from nq_groupuser order by "
                          "groupid,account"))
      out += "M[" + Join(r) + "] ";
    return out;
  }
  // Puts a comma between fields and none before the first: {"a","b",""} gives "a,b,", and an empty
  // row gives "".
  static std::string Join(const std::vector<std::string>& r) {
    std::string out;
    for (size_t i = 0; i < r.size(); ++i) out += (i ? "," : "") + r[i];
    return out;
  }
  // Builds a pushed packet addressed to `to`, with a fixed time and the given content, and hands
  // it to a new TGroupProcessor. Returns OnGroupNotify's result, which decides the 100009 report;
  // the text to report is written into *text.
  int Notify(const std::string& content, std::string* text, const std::string& to = kG) {
    TIMPacket packet;
    packet.SetTo(to);
    // A fixed millisecond time keeps each row's result from depending on the clock.
    packet.AddParam("time", "1717243200000");
    packet.AddParam("content", content);
    return TGroupProcessor(TEngineCore::Instance()->GetRequestService())
        .OnGroupNotify(packet, text);
  }
};

// Every row starts from the same store; only the own member row changes, by ownRole. The row then
// checks both the handler's result and the full table text afterwards.
TEST_F(GroupNotifyTest, KindTable) {
  // Each row starts from the same store: the group with three members (own role
  // given per row), a child group and another group.
  const std::string base =
      "insert into nq_group(groupid,groupname,parentid,path,usercount,groupstate,type,banall,"
      "banurl,banpic,banchat,banmsg,banscreenshot,banuser) values"
      "('7@group.d','Seven','','/7@group.d',3,0,0,0,0,0,0,0,0,0),"
      "('8@group.d','Child','7@group.d','/7@group.d/8@group.d',2,0,0,0,0,0,0,0,0,0);"
      "insert into nq_groupuser(groupid,account,nick,role) values"
      "('7@group.d','5@d','Five',1),('7@group.d','112@d','Other',3)";
  // The expected text of each row of `base` that a notice leaves untouched. A member's msgid is 0
  // when the insert gives none.
  const std::string G7 = "G[7@group.d,Seven,,,/7@group.d,3,0,0,0,0,0,0,0,0,0] ";
  const std::string G8 = "G[8@group.d,Child,,7@group.d,/7@group.d/8@group.d,2,0,0,0,0,0,0,0,0,0] ";
  const std::string M5 = "M[7@group.d,5@d,Five,1,0] ";
  const std::string M112 = "M[7@group.d,112@d,Other,3,0] ";
  // One notice kind, the own account's role before it, the expected result, and the expected store
  // afterwards.
  struct Row {
    const char* what;
    std::string content;
    int ownRole;  // 0: the own account is no member
    // The expected result of Notify. Unknown kinds, non-JSON content and "msgack" with an empty
    // msgids object still give 1. "msgack" with no msgids gives 0. "approval" gives 1 only for the
    // owner (1) or a manager (2).
    int want;
    std::string state;
  } rows[] = {
      {"unknown kind", R"({"notify":"wave","userid":"5@d"})", 3, 1,
       G7 + G8 + M112 + "M[7@group.d,12@d,,3,0] " + M5},
      {"not JSON", "hello", 3, 1, G7 + G8 + M112 + "M[7@group.d,12@d,,3,0] " + M5},
      {"msgack empty", R"({"notify":"msgack","msgids":{}})", 0, 1, G7 + G8 + M112 + M5},
      {"msgack without msgids", R"({"notify":"msgack"})", 0, 0, G7 + G8 + M112 + M5},
      {"join of another member",
       R"({"notify":"join","userid":"9@d","nick":"Nine","membercount":4,"groupname":"X"})", 0, 1,
       "G[7@group.d,X,,,/7@group.d,4,0,0,0,0,0,0,0,0,0] " + G8 + M112 + M5 +
           "M[7@group.d,9@d,Nine,3,0] "},
      {"join of another member, the group's name and picture now",
       R"({"notify":"join","userid":"9@d","nick":"Nine","membercount":4,"groupname":"Eight","logo":"L8"})",
       0, 1,
       "G[7@group.d,Eight,L8,,/7@group.d,4,0,0,0,0,0,0,0,0,0] " + G8 + M112 + M5 +
           "M[7@group.d,9@d,Nine,3,0] "},
      {"join of own account",
       R"({"notify":"join","userid":"12@d","nick":"Me","membercount":4,"groupname":"New","logo":"L","type":2,"banpic":1,"parentid":"6@group.d","parentname":"Six","parentlogo":"P6"})",
       0, 1,
       "G[6@group.d,Six,P6,,,0,-1,0,0,0,0,0,0,0,0] "
       "G[7@group.d,New,L,6@group.d,/7@group.d,4,0,2,0,0,1,0,0,0,0] " +
           G8 + M112 + "M[7@group.d,12@d,Me,3,0] " + M5},
      {"leave", R"({"notify":"leave","userid":"112@d","membercount":2})", 0, 1,
       "G[7@group.d,Seven,,,/7@group.d,2,0,0,0,0,0,0,0,0,0] " + G8 + M5},
      {"leave, with the group's name and an empty picture",
       R"({"notify":"leave","userid":"112@d","membercount":2,"groupname":"Crew","logo":""})", 0, 1,
       "G[7@group.d,Crew,,,/7@group.d,2,0,0,0,0,0,0,0,0,0] " + G8 + M5},
      {"removeuser by whole ids",
       R"({"notify":"removeuser","members":[{"id":"112@d"}],"membercount":2})", 3, 1,
       "G[7@group.d,Seven,,,/7@group.d,2,0,0,0,0,0,0,0,0,0] " + G8 + "M[7@group.d,12@d,,3,0] " +
           M5},
      {"nick", R"({"notify":"nick","userid":"112@d","nick":"O'Brien"})", 0, 1,
       G7 + G8 + "M[7@group.d,112@d,O'Brien,3,0] " + M5},
      {"approval for owner", R"({"notify":"approval"})", 1, 1,
       G7 + G8 + M112 + "M[7@group.d,12@d,,1,0] " + M5},
      {"approval for manager", R"({"notify":"approval"})", 2, 1,
       G7 + G8 + M112 + "M[7@group.d,12@d,,2,0] " + M5},
      {"approval for member", R"({"notify":"approval"})", 3, 0,
       G7 + G8 + M112 + "M[7@group.d,12@d,,3,0] " + M5},
      {"approval for non-member", R"({"notify":"approval"})", 0, 0, G7 + G8 + M112 + M5},
      {"changeowner", R"({"notify":"changeowner","members":[{"id":"112@d","nick":"Other"}]})", 0, 1,
       G7 + G8 + "M[7@group.d,112@d,Other,1,0] " + M5},
      {"changeadmin", R"({"notify":"changeadmin","members":[{"id":"112@d"}]})", 0, 1,
       G7 + G8 + "M[7@group.d,112@d,Other,2,0] " + M5},
      {"changemember", R"({"notify":"changemember","members":[{"id":"5@d"}]})", 0, 1,
       G7 + G8 + M112 + "M[7@group.d,5@d,Five,3,0] "},
      {"changeadmin without members", R"({"notify":"changeadmin"})", 0, 1, G7 + G8 + M112 + M5},
      {"add of own account",
       R"({"notify":"add","groupname":"Seven+","membercount":4,"time":"2024-06-01 10:00:00"})", 0,
       1,
       "G[7@group.d,Seven+,,,/7@group.d,4,0,0,0,0,0,0,0,0,0] " + G8 + M112 +
           "M[7@group.d,12@d,,3,0] " + M5},
      {"remove", R"({"notify":"remove"})", 3, 1,
       "G[7@group.d,Seven,,,/7@group.d,3,1,0,0,0,0,0,0,0,0] " + G8 + M112 +
           "M[7@group.d,12@d,,3,0] " + M5},
      {"destroy", R"({"notify":"destroy"})", 0, 1,
       "G[7@group.d,Seven,,,/7@group.d,3,1,0,0,0,0,0,0,0,0] " + G8 + M112 + M5},
      {"release", R"({"notify":"release","child":[{"groupid":"8@group.d"}]})", 0, 1,
       G7 + "G[8@group.d,Child,,,/8@group.d,2,0,0,0,0,0,0,0,0,0] " + M112 + M5},
      {"released", R"({"notify":"released","parent":[{"groupid":"7@group.d"}]})", 0, 1,
       G7 + G8 + M112 + M5},
      {"released empty", R"({"notify":"released","parent":[]})", 0, 1, G7 + G8 + M112 + M5},
      {"set", R"({"notify":"set","groupname":"Renamed","type":1})", 0, 1,
       "G[7@group.d,Renamed,,,/7@group.d,3,0,1,0,0,0,0,0,0,0] " + G8 + M112 + M5},
      {"ban", R"({"notify":"ban","userid":"5@d"})", 0, 1,
       "G[7@group.d,Seven,,,/7@group.d,3,0,0,0,0,0,0,0,0,1] " + G8 + M112 + M5},
      {"groupban", R"({"notify":"groupban","banall":1,"banscreenshot":1})", 0, 1,
       "G[7@group.d,Seven,,,/7@group.d,3,0,0,1,0,0,0,0,1,0] " + G8 + M112 + M5},
      {"allowall", R"({"notify":"allowall"})", 0, 1, G7 + G8 + M112 + M5},
  };
  // Both tables are emptied and refilled for each row, so no row sees what an earlier one wrote.
  for (const Row& row : rows) {
    ASSERT_TRUE(Exec("delete from nq_group; delete from nq_groupuser"));
    ASSERT_TRUE(Exec(base));
    if (row.ownRole > 0) {
      ASSERT_TRUE(Exec("insert into nq_groupuser(groupid,account,role) values('7@group.d','12@d'," +
                       std::to_string(row.ownRole) + ")"));
    }
    std::string text;
    // The row's description labels any failure, since all rows run in one test.
    EXPECT_EQ(Notify(row.content, &text), row.want) << row.what;
    EXPECT_EQ(State(), row.state) << row.what;
  }
}

// "join" of a member already in the group is its new nick: an owner or manager keeps
// its role; a newcomer, or the own account back in a group it had left, is a member.
TEST_F(GroupNotifyTest, JoinOfAMemberKeepsItsRole) {
  // `storedRole` is the member's role before the join, with 0 meaning no row. `groupstate` is the
  // group row's state, where 1 marks a group left. `want` is the role expected after the join.
  struct Row {
    const char* what;
    const char* userid;
    int storedRole;  // 0: no row
    int groupstate;
    int want;
  } rows[] = {
      {"own owner renames", kOwn, 1, 0, 1},
      {"own manager renames", kOwn, 2, 0, 2},
      {"own member renames", kOwn, 3, 0, 3},
      {"own account joins", kOwn, 0, 0, 3},
      {"own owner row of a left group", kOwn, 1, 1, 3},
      {"another manager renames", "5@d", 2, 0, 2},
      {"another owner renames", "5@d", 1, 0, 1},
      {"another newcomer", "5@d", 0, 0, 3},
  };
  // The group row is written with the row's groupstate. For example, "own owner row of a left
  // group" stores role 1 with groupstate 1, and the join must then give role 3.
  for (const Row& row : rows) {
    ASSERT_TRUE(Exec("delete from nq_group; delete from nq_groupuser"));
    ASSERT_TRUE(Exec("insert into nq_group(groupid,groupname,usercount,groupstate) values('" +
                     std::string(kG) + "','Seven',3," + std::to_string(row.groupstate) + ")"));
    if (row.storedRole > 0) {
      ASSERT_TRUE(Exec("insert into nq_groupuser(groupid,account,nick,role) values('" +
                       std::string(kG) + "','" + row.userid + "','Old'," +
                       std::to_string(row.storedRole) + ")"));
    }
    std::string text;
    // Every join carries the nick "New" and a membercount of 3, and the handler must always return
    // 1.
    EXPECT_EQ(Notify(std::string(R"({"notify":"join","userid":")") + row.userid +
                         R"(","nick":"New","membercount":3})",
                     &text),
              1)
        << row.what;
    // Nick and role come back as one text. An owner renaming itself gives "New,1", and a newcomer
    // gives "New,3".
    EXPECT_EQ(SelectOne("select nick||','||role from nq_groupuser where account='" +
                        std::string(row.userid) + "'"),
              "New," + std::to_string(row.want))
        << row.what;
  }
}

// A notice the whole group reads ("addeduser", "removeuser", "banuser", "allowuser")
// that names the own account in "recvusers" does for it what a notice told to it alone
// does, and the program hears it as the chat shows it: the own account's view.
TEST_F(GroupNotifyTest, AWholeGroupsNoticeNamingTheOwnAccountActsForIt) {
  struct Row {
    const char* what;
    std::string content;
    const char* start;  // the group row's groupstate,banuser; the own member row or not
    bool ownMember;
    std::string state;  // groupstate,banuser,usercount afterwards | the members
    const char* told;   // the kind of the reported text
  } rows[] = {
      {"added with another, back in a group it was removed from",
       R"({"notify":"addeduser","userid":"5@d","nick":"Five","members":[{"id":"12@d","nick":"Me"},)"
       R"({"id":"9@d","nick":"Nine"}],"recvusers":"12@d,9@d","membercount":4,"groupname":"Seven",)"
       R"("logo":"L","time":"2024-06-01 10:00:00"})",
       "1,0", false, "0,0,4|112@d:Other:3 12@d:Me:3 5@d:Five:1 9@d:Nine:3 ", "add"},
      {"another added",
       R"({"notify":"addeduser","userid":"5@d","members":[{"id":"9@d","nick":"Nine"}],)"
       R"("recvusers":"9@d","membercount":4})",
       "0,0", true, "0,0,4|112@d:Other:3 12@d::3 5@d:Five:1 9@d:Nine:3 ", "addeduser"},
      {"removed with another",
       R"({"notify":"removeuser","userid":"5@d","nick":"Five","members":[{"id":"12@d"},)"
       R"({"id":"112@d"}],"recvusers":"12@d,112@d","membercount":1})",
       "0,0", true, "1,0,1|5@d:Five:1 ", "remove"},
      {"another removed",
       R"({"notify":"removeuser","userid":"5@d","members":[{"id":"112@d"}],"recvusers":"112@d",)"
       R"("membercount":2})",
       "0,0", true, "0,0,2|12@d::3 5@d:Five:1 ", "removeuser"},
      {"banned", R"({"notify":"banuser","userid":"5@d","recvusers":"12@d"})", "0,0", true,
       "0,1,3|112@d:Other:3 12@d::3 5@d:Five:1 ", "ban"},
      {"another banned, whose account ends in the own",
       R"({"notify":"banuser","userid":"5@d","recvusers":"112@d"})", "0,0", true,
       "0,0,3|112@d:Other:3 12@d::3 5@d:Five:1 ", "banuser"},
      {"allowed again", R"({"notify":"allowuser","userid":"5@d","recvusers":"12@d"})", "0,1", true,
       "0,0,3|112@d:Other:3 12@d::3 5@d:Five:1 ", "allow"},
  };
  for (const Row& row : rows) {
    // Labels every failure inside the loop with the row's description.
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(Exec("delete from nq_group; delete from nq_groupuser"));
    const std::string start(row.start);
    // `start` is spliced in as the group's last two values, groupstate and banuser: "1,0" is a
    // group the own account was removed from.
    ASSERT_TRUE(
        Exec("insert into nq_group(groupid,groupname,usercount,groupstate,banuser) "
             "values('7@group.d','Seven',3," +
             start +
             ");insert into nq_groupuser(groupid,account,nick,role) values"
             "('7@group.d','5@d','Five',1),('7@group.d','112@d','Other',3)"));
    if (row.ownMember) {
      ASSERT_TRUE(
          Exec("insert into nq_groupuser(groupid,account,role) values('7@group.d','12@d',3)"));
    }
    std::string text;
    EXPECT_EQ(Notify(row.content, &text), 1);
    // Gives a text like "0,0,4|112@d:Other:3 12@d:Me:3 …": groupstate, banuser and usercount, then
    // each member in account order.
    std::string state =
        SelectOne("select groupstate||','||banuser||','||usercount from nq_group") + "|";
    for (auto& r : Select("select account,nick,role from nq_groupuser order by account"))
      state += r[0] + ":" + r[1] + ":" + r[2] + " ";
    EXPECT_EQ(state, row.state);
    Json::Value told;
    // The reported text must be JSON. The row's `told` is its kind: "addeduser" naming 12@d in
    // recvusers is reported as "add". "banuser" naming only 112@d stays "banuser", even though
    // that account ends in the own account's text.
    ASSERT_TRUE(Json::Reader().parse(text, told)) << text;
    EXPECT_EQ(told["notify"].asString(), row.told) << text;
    EXPECT_EQ(told["groupid"].asString(), kG) << text;
  }
}

// "msgack" stores each account's read mark. 5000000001 is beyond a 32-bit int and must come back
// whole. An account with no member row (6@d) gets a new row with role 3.
TEST_F(GroupNotifyTest, ReadMarksOfMembers) {
  ASSERT_TRUE(Exec("insert into nq_groupuser(groupid,account,role) values('7@group.d','5@d',3)"));
  std::string text;
  EXPECT_EQ(Notify(R"({"notify":"msgack","msgids":{"5@d":5000000001,"6@d":7}})", &text), 1);
  EXPECT_EQ(SelectOne("select msgid from nq_groupuser where account='5@d'"), "5000000001");
  EXPECT_EQ(SelectOne("select msgid||','||role from nq_groupuser where account='6@d'"), "7,3");
}

// The reported text keeps every key of the pushed content and sets "groupid": from the content
// when it has one, otherwise the packet's recipient. That holds for an empty object and for JSON
// padded with spaces too.
TEST_F(GroupNotifyTest, ReportedTextNamesTheGroup) {
  struct Row {
    std::string content;
    std::string groupid;  // expected "groupid" of the reported text; "" when not JSON
  } rows[] = {
      {R"({"notify":"join","userid":"9@d"})", kG},
      {R"({"notify":"set","groupid":"other@group.d"})", "other@group.d"},
      {"{}", kG},
      {" { \"notify\" : \"ban\" } ", kG},
  };
  for (const Row& row : rows) {
    std::string text;
    Notify(row.content, &text);
    Json::Value v;
    ASSERT_TRUE(Json::Reader().parse(text, v)) << text;
    EXPECT_EQ(v["groupid"].asString(), row.groupid) << text;
    // Every key of the pushed JSON must come back with the same value in the reported text.
    Json::Value original;
    Json::Reader().parse(row.content, original);
    for (const std::string& key : original.getMemberNames())
      EXPECT_EQ(v[key], original[key]) << text;
  }
  // Content that is not JSON is still reported (result 1), word for word, with no groupid added.
  std::string text;
  EXPECT_EQ(Notify("not json", &text), 1);
  EXPECT_EQ(text, "not json");
}

}  // namespace
