// The SQLite wrapper and record sets, driven directly and through the facade's
// SQL exports as the program uses them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "db/SqlText.h"
#include "db/TDBManager.h"
#include "db/TRecordSet.h"
#include "db/TSqliteDB.h"
#include "engine/db/StoreTestSupport.h"

using storetest::FacadeTest;
using storetest::TempDir;

// Each row pairs an input with its escaped form: every single quote is doubled, so a text that
// tries to close the literal, as in the drop table row, stays inside it; the row with an embedded
// zero byte shows that escaping stops at that byte.
TEST(SqlTextTest, EscapesAndNumbers) {
  struct Row {
    std::string in, escaped;
  } rows[] = {
      {"", ""},
      {"plain", "plain"},
      {"it's", "it''s"},
      {"''", "''''"},
      {"'); drop table nq_message; --", "''); drop table nq_message; --"},
      {std::string("cut\0'after", 10), "cut"},  // a C text ends at its zero byte
  };
  // The input is streamed after a failure, so the message names the row that broke.
  for (const Row& r : rows) EXPECT_EQ(SqlEscapeQuotes(r.in), r.escaped) << r.in;
  // A null pointer is treated like an empty text rather than being read.
  EXPECT_EQ(SqlEscapeQuotes(static_cast<const char*>(nullptr)), "");

  struct Num {
    const char* in;
    long long out;
  } nums[] = {{"", 0},
              {"abc", 0},
              {"12345@tesmo.com", 12345},
              {"  42x", 42},
              {"-7", -7},
              {"+8", 8},
              {"1 or 1=1", 1},
              {"3000000000", 3000000000LL},
              {"99999999999999999999999", 9223372036854775807LL}};
  // SqlLeadingNumber skips leading blanks, takes one optional sign and then digits up to the first
  // other character, so "  42x" gives 42 and "1 or 1=1" gives 1. No digits gives 0, and the
  // 23-digit row is capped at the largest long long instead of wrapping.
  for (const Num& n : nums) EXPECT_EQ(SqlLeadingNumber(n.in), n.out) << n.in;
}

// Only a statement that returns rows fills the record set, and a failing statement prints the SQL
// and SQLite's message to stdout and keeps the message for GetLastError.
TEST(TSqliteDBTest, ExecCollectsOnlyQueriesAndReportsFailures) {
  TempDir dir;
  TSqliteDB db;
  TRecordSet rs;
  // Before Open there is no handle, so Exec fails with 0 and leaves rs untouched.
  EXPECT_EQ(db.Exec("select 1", &rs, 1), 0);  // no handle
  ASSERT_EQ(db.Open(dir.File("w.db")), 1);
  ASSERT_EQ(db.Exec("create table t(a text, b int)", nullptr, 1), 1);
  // Both inserts in one text run, which gives the two rows read back below.
  ASSERT_EQ(db.Exec("insert into t values('x', 1); insert into t values(NULL, 2)", nullptr, 1), 1);

  // Leading blanks and control codes, capital letters: still a query.
  ASSERT_EQ(db.Exec(" \t\n  SELECT a, b from t order by b", &rs, 1), 1);
  // Row 0 is ('x', 1) and row 1 is (NULL, 2), ordered by b.
  ASSERT_EQ(rs.GetRecordCount(), 2);
  EXPECT_EQ(rs.GetFieldCount(), 2);
  EXPECT_EQ(rs.GetColumnName(0), "a");
  EXPECT_EQ(rs.GetString(0, 0), "x");
  EXPECT_EQ(rs.GetString(1, 0), "");  // NULL
  EXPECT_EQ(rs.GetInt(1, 1), 2);
  EXPECT_EQ(rs.GetString(2, 0), "");
  EXPECT_EQ(rs.GetString(0, 2), "");
  // Rows and columns outside the result, negative ones included, read as empty text instead of
  // failing.
  EXPECT_EQ(rs.GetString(-1, 0), "");
  // GetInt on the text "x" gives 0.
  EXPECT_EQ(rs.GetInt(0, 0), 0);  // not a number

  // A statement that is not a query leaves the record set alone.
  ASSERT_EQ(db.Exec("update t set b=3 where b=2", &rs, 1), 1);
  // The update succeeded, yet the two rows from the previous query are still there.
  EXPECT_EQ(rs.GetRecordCount(), 2);

  // Failures are reported on stdout, so it is captured to check the printed lines.
  testing::internal::CaptureStdout();
  EXPECT_EQ(db.Exec("select nope from t", nullptr, 1), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Error sql = select nope from t\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Error msg = no such column: nope\n"), std::string::npos) << out;
  // GetLastError holds SQLite's message alone, without the "Error msg = " prefix.
  EXPECT_EQ(db.GetLastError(), "no such column: nope");
  // What a user or a server wrote is shown by kind and length only, also where SQLite's
  // message quotes it.
  for (const char* sql : {"insert into t(a,b) values('Li Lei''s secret',13800000000)",
                          "insert into t(a,b) values(\"Li Lei's secret\",13800000000)",
                          "update t set a='Li Lei''s secret' where b=13800000000 and nope=1",
                          "select 'Li Lei''s secret' 13800000000 from t"}) {
    // Each statement is made invalid by the trailing " junk", so it fails and its SQL is printed.
    SCOPED_TRACE(sql);
    testing::internal::CaptureStdout();
    EXPECT_EQ(db.Exec((std::string(sql) + " junk").c_str(), nullptr, 1), 0);
    out = testing::internal::GetCapturedStdout();
    // Neither the quoted text nor the number's digits may reach stdout, whether the literal is in
    // single or double quotes.
    EXPECT_EQ(out.find("secret"), std::string::npos) << out;
    EXPECT_EQ(out.find("138"), std::string::npos) << out;
    EXPECT_NE(out.find("Error sql = "), std::string::npos) << out;
    // The literal's value is 15 bytes long, with the doubled quote counted once, and it is printed
    // only as this placeholder.
    EXPECT_NE(out.find("<text 15 bytes>"), std::string::npos) << out;
  }
  // The connection stays usable.
  EXPECT_EQ(db.Exec("select count(*) from t", &rs, 1), 1);
  // The first Close releases the handle and returns 1, and a second finds none and returns 0.
  EXPECT_EQ(db.Close(), 1);
  EXPECT_EQ(db.Close(), 0);
}

// Rows share one text buffer: every field keeps its own value and length while
// the buffer grows, rows of statements with other columns keep theirs, and the
// bounds of each row are its own.
TEST(TSqliteDBTest, RecordSetKeepsEveryFieldOfManyRowsAndMixedStatements) {
  // The 3000 rows use texts of 0 to 39 'a's followed by the row number (i = 41 gives "a41"), so
  // lengths vary as the shared buffer grows.
  TempDir dir;
  TSqliteDB db;
  ASSERT_EQ(db.Open(dir.File("r.db")), 1);
  ASSERT_EQ(db.Exec("create table t(n int, s text)", nullptr, 1), 1);
  // Wrapping the inserts in begin and commit makes them one transaction in a single Exec.
  std::string insert = "begin;";
  for (int i = 0; i < 3000; ++i)
    insert += "insert into t values(" + std::to_string(i) + ",'" + std::string(i % 40, 'a') +
              std::to_string(i) + "');";
  insert += "commit;";
  ASSERT_EQ(db.Exec(insert.c_str(), nullptr, 1), 1);

  TRecordSet rs;
  // The third column is a literal NULL, so every row has a field with no value.
  ASSERT_EQ(db.Exec("select n, s, NULL from t order by n", &rs, 1), 1);
  ASSERT_EQ(rs.GetRecordCount(), 3000);
  for (int i = 0; i < 3000; ++i) {
    const std::string s = std::string(i % 40, 'a') + std::to_string(i);
    ASSERT_EQ(rs.GetInt(i, 0), i);
    ASSERT_EQ(rs.GetString(i, 1), s);
    // The length starts at 99 so the check below shows that GetText overwrote it.
    size_t length = 99;
    ASSERT_STREQ(rs.GetText(i, 1, &length), s.c_str());
    ASSERT_EQ(length, s.size());
    ASSERT_STREQ(rs.GetText(i, 2, &length), "");  // NULL
    ASSERT_EQ(length, 0u);
  }
  size_t length = 99;
  // Past the last row, GetText returns an empty text and sets the length to 0.
  EXPECT_STREQ(rs.GetText(3000, 0, &length), "");
  EXPECT_EQ(length, 0u);
  EXPECT_STREQ(rs.GetText(0, 3), "");
  EXPECT_STREQ(rs.GetText(0, -1), "");

  // Two queries in one text: three columns, then one. The field count is the
  // last statement's; a row of the second has no second column.
  TRecordSet mixed;
  // The rows of both statements are appended to the same record set.
  ASSERT_EQ(db.Exec("select 1, 'two', 3; select 'x'", &mixed, 1), 1);
  ASSERT_EQ(mixed.GetRecordCount(), 2);
  EXPECT_EQ(mixed.GetFieldCount(), 1);
  // The integer 1 is read back as its text.
  EXPECT_EQ(mixed.GetString(0, 0), "1");
  EXPECT_EQ(mixed.GetString(1, 0), "x");
  // Row 1 came from the one-column statement, so its column 1 is out of range and reads as empty.
  EXPECT_EQ(mixed.GetString(1, 1), "");
  // Clear drops every row, after which any read gives an empty text.
  mixed.Clear();
  EXPECT_EQ(mixed.GetRecordCount(), 0);
  EXPECT_STREQ(mixed.GetText(0, 0), "");
}

// The batch runs each statement on its own, so a failing one is skipped and the rest are still
// stored. The query helpers return the given default when there is no row or the SQL fails.
TEST(TDBManagerTest, BatchSkipsFailuresAndQueriesHaveDefaults) {
  TempDir dir;
  TDBManager db;
  ASSERT_EQ(db.Open(dir.File("m.db")), 1);
  // An empty text and a null pointer are both refused with 0.
  EXPECT_EQ(db.Exec(""), 0);
  EXPECT_EQ(db.Exec(static_cast<const char*>(nullptr)), 0);
  // nq_remark is not created in this test, so the test depends on Open having made it. The middle
  // insert fails and the batch still returns 1.
  EXPECT_EQ(db.ExecBatch({"insert into nq_remark(account,name) values('a','1')",
                          "insert into nowhere values(1)",
                          "insert into nq_remark(account,name) values('b','2')"}),
            1);
  EXPECT_EQ(db.QueryInt("select count(*) from nq_remark", -1), 2);
  // Callers learn which statements were stored.
  std::vector<bool> done;
  // done receives one flag per statement, in order.
  EXPECT_EQ(db.ExecBatch({"insert into nq_remark(account,name) values('c','3')",
                          "insert into nowhere values(1)"},
                         &done),
            1);
  EXPECT_EQ(done, (std::vector<bool>{true, false}));
  // 'c' is removed again so the count read through the second connection below stays 2.
  ASSERT_EQ(db.Exec("delete from nq_remark where account='c'"), 1);
  // The select finds no row, so the default -5 comes back.
  EXPECT_EQ(db.QueryInt("select name from nq_remark where account='zz'", -5), -5);
  EXPECT_EQ(db.QueryInt("select broken", -9), -9);
  // QueryExists gives 1 when the query returns a row and 0 when it returns none.
  EXPECT_EQ(db.QueryExists("select 1 from nq_remark where account='a'"), 1);
  EXPECT_EQ(db.QueryExists("select 1 from nq_remark where account='q'"), 0);
  // The transaction was committed: a second connection sees the rows.
  storetest::RawDb raw(dir.File("m.db"));
  EXPECT_EQ(raw.Query("select count(*) from nq_remark")[0][0], "2");
  db.Close();
  EXPECT_EQ(db.Exec("select 1"), 0);
  // After Close the batch fails as a whole, and done still holds one false per statement.
  EXPECT_EQ(db.ExecBatch({"insert into nq_remark(account,name) values('d','4')"}, &done), 0);
  EXPECT_EQ(done, std::vector<bool>{false});
}

TEST(TDBManagerTest, AccountConnectionUsesWalAndNormalSync) {
  TempDir dir;
  TDBManager db;
  ASSERT_EQ(db.Open(dir.File("wal.db")), 1);
  TRecordSet rs;
  // The synchronous setting belongs to the connection, so it is read through this one.
  ASSERT_EQ(db.Exec("select * from pragma_synchronous", &rs), 1);
  EXPECT_EQ(rs.GetString(0, 0), "1");  // NORMAL
  storetest::RawDb raw(dir.File("wal.db"));
  // WAL mode is stored in the database file, so a separate connection reports it too.
  EXPECT_EQ(raw.Query("PRAGMA journal_mode")[0][0], "wal");
}

// Whatever the umask allows, a new account database and its journal files are
// the user's alone; an existing file keeps the rights it has.
TEST(TDBManagerTest, NewDatabaseAndItsJournalsAreOwnerOnly) {
  TempDir dir;
  // With umask 022 a new file would normally get 0644, so 0600 below must come from Open itself.
  const mode_t previous = umask(022);
  {
    TDBManager db;
    ASSERT_EQ(db.Open(dir.File("own.db")), 1);
    ASSERT_EQ(db.Exec("create table t(a text)", nullptr), 1);
    // The write comes before the stat loop, so the -wal and -shm files are checked after data has
    // gone through them.
    ASSERT_EQ(db.Exec("insert into t values('secret')", nullptr), 1);
    for (const char* name : {"own.db", "own.db-wal", "own.db-shm"}) {
      struct stat st {};
      ASSERT_EQ(stat(dir.File(name).c_str(), &st), 0) << name;
      EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
  }
  // This file already exists with 0644 before Open, and its rights must survive the open.
  storetest::WriteFile(dir.File("shared.db"), "");
  chmod(dir.File("shared.db").c_str(), 0644);
  {
    TDBManager db;
    ASSERT_EQ(db.Open(dir.File("shared.db")), 1);
    struct stat st {};
    ASSERT_EQ(stat(dir.File("shared.db").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
  }
  // The process umask is restored so that later tests create files as usual.
  umask(previous);
}

using DatabaseExportsTest = FacadeTest;

// Without a login no database is open, so every export answers 0 or an empty text, and releasing
// handle 0 is harmless.
TEST(DatabaseExportsWithoutDatabase, AnswerZeroAndEmpty) {
  TAPIInterface api;
  api.Init();
  EXPECT_EQ(api.DBExecSql("create table x(a)"), 0);
  EXPECT_EQ(api.DBSelectSql("select 1"), 0);
  EXPECT_EQ(api.IsLogin(), 0);
  EXPECT_STREQ(api.GetUCUserID(), "");
  EXPECT_EQ(api.DeleteMessage(1), 0);
  EXPECT_EQ(api.ClearAtFlag("a"), 0);
  EXPECT_EQ(api.SearchAtMsg("a", 1), 0);
  EXPECT_EQ(api.DBGetRecordCount(0), 0);
  EXPECT_STREQ(api.DBGetStrValue(0, 0, 0), "");
  api.DBRelease(0);
  api.Release();
}

// Exec is the fixture's helper, and api is the facade it logged in.
TEST_F(DatabaseExportsTest, HandlesRowsAndFailures) {
  ASSERT_TRUE(Exec("insert into nq_remark(account,name) values('a','Ann')"));
  // A failing statement or query, or a null text, gives 0 instead of a handle.
  EXPECT_EQ(api->DBExecSql("insert into nowhere values(1)"), 0);
  EXPECT_EQ(api->DBSelectSql("select broken from"), 0);
  EXPECT_EQ(api->DBSelectSql(nullptr), 0);
  EXPECT_EQ(api->DBExecSql(nullptr), 0);

  // A query with no rows still gives a nonzero handle, and its counts are 0.
  long none = api->DBSelectSql("select * from nq_remark where account='nobody'");
  ASSERT_NE(none, 0);
  EXPECT_EQ(api->DBGetRecordCount(none), 0);
  EXPECT_EQ(api->DBGetFieldCount(none), 0);
  EXPECT_STREQ(api->DBGetStrValue(none, 0, 0), "");
  api->DBRelease(none);

  // The leading blanks do not stop the text from being run as a query.
  long h = api->DBSelectSql("  select account,name,crtime from nq_remark");
  ASSERT_NE(h, 0);
  EXPECT_EQ(api->DBGetRecordCount(h), 1);
  EXPECT_EQ(api->DBGetFieldCount(h), 3);
  EXPECT_STREQ(api->DBGetStrValue(h, 0, 1), "Ann");
  // crtime was not set by the insert, and its NULL reads as an empty text.
  EXPECT_STREQ(api->DBGetStrValue(h, 0, 2), "");  // NULL
  // Row 1 and column 3 are past the single row and three columns, so they read as empty, and
  // column 9 reads as 0.
  EXPECT_STREQ(api->DBGetStrValue(h, 1, 0), "");
  EXPECT_STREQ(api->DBGetStrValue(h, 0, 3), "");
  EXPECT_EQ(api->DBGetIntValue(h, 0, 9), 0);
  // Released, unknown and repeated handles are ignored rather than dereferenced.
  api->DBRelease(h);
  api->DBRelease(h);
  EXPECT_EQ(api->DBGetRecordCount(h), 0);
  EXPECT_STREQ(api->DBGetStrValue(h, 0, 0), "");
  // A value this test never got from DBSelectSql.
  long bogus = 0x1234;
  EXPECT_EQ(api->DBGetIntValue(bogus, 0, 0), 0);
  api->DBRelease(bogus);
}

// CreateDatabase makes the file with no tables, and fails on an empty or null path, on a folder,
// and on a path whose parent folder is missing.
TEST_F(DatabaseExportsTest, CreateDatabaseMakesAnEmptyFileOnly) {
  std::string path = dir.File("created.db");
  EXPECT_EQ(api->CreateDatabase(path.c_str()), 1);
  EXPECT_TRUE(std::filesystem::exists(path));
  storetest::RawDb raw(path);
  EXPECT_EQ(raw.Query("select count(*) from sqlite_master")[0][0], "0");
  EXPECT_EQ(api->CreateDatabase(""), 0);
  EXPECT_EQ(api->CreateDatabase(nullptr), 0);
  EXPECT_EQ(api->CreateDatabase(dir.Path().c_str()), 0);  // a folder
  EXPECT_EQ(api->CreateDatabase(dir.File("missing/x.db").c_str()), 0);
}
