// Opening and paging back through a long conversation the way the chat view does:
// the newest page and a page 50,000 rows back, for a one-to-one and a group
// conversation of 100,000 messages each, next to the plain index-backed read of
// the same 30 rows and the whole-conversation sort the page statements replace.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QString>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "conversations/ImMessageQuery.h"
#include "db/SqlText.h"
#include "db/TDBManager.h"
#include "db/TRecordSet.h"

namespace {

// Rows in each measured conversation. The store also gets a third row for every tenth index, from
// another sender to the own account, so it holds 210,000 rows.
constexpr int kConversationMessages = 100000;
// How far back the deep page starts: KeyAt takes its anchor at this depth, and BM_SortedOffset
// skips this many rows.
constexpr int kDepth = 50000;
// Rows per page. Run fails any statement that returns a different count.
constexpr int kPageSize = 30;
const char* const kMe = "1@tesmo.x";
const char* const kPeer = "2@tesmo.x";
const char* const kGroup = "9@group.tesmo.x";

std::string Time(int i) {
  // One message a second from 2024-01-01 on.
  const int day = i / 86400;
  // Every field is zero-padded to a fixed width, so for the indices used here the 19-character
  // stamps sort as text in the same order as i, which each ORDER BY sendtime relies on. For
  // example, i = 90061 gives day 1 and "2024-01-02 01:01:01".
  char text[32];
  snprintf(text, sizeof(text), "2024-%02d-%02d %02d:%02d:%02d", 1 + day / 28, 1 + day % 28,
           (i / 3600) % 24, (i / 60) % 60, i % 60);
  return text;
}

// totype 1 marks a group message and copies to into fromgroup, while totype 0 leaves fromgroup
// empty. sendflag is 1 only when the sender is kMe. For example, Insert(3, kPeer, kMe, 0) writes
// msgid 100003 from the peer with sendflag 0.
std::string Insert(int i, const std::string& from, const std::string& to, int totype) {
  return "insert into nq_message(msgid,msgtype,fromuser,fromgroup,touser,totype,content,remark,"
         "sendflag,sendstate,sendtime) values(" +
         std::to_string(100000 + i) + ",0," + SqlQuoted(from) + "," + SqlQuoted(totype ? to : "") +
         "," + SqlQuoted(to) + "," + std::to_string(totype) + "," +
         SqlQuoted("message " + std::to_string(i)) + ",'{\"from\":{\"nick\":\"Ann\"}}'," +
         std::to_string(from == kMe ? 1 : 0) + ",1," + SqlQuoted(Time(i)) + ")";
}

// One database with both conversations and other traffic, made once per run.
struct Store {
  std::string folder;
  TDBManager db;
  // Position of the row kDepth rows back in the one-to-one conversation. BM_PageDeep starts its
  // page here, and BM_RawIndexed reads its send time.
  ImMessageOrder personKey;
  ImMessageOrder groupKey;

  Store() {
    // mkdtemp rewrites the trailing XXXXXX in place, so the name is copied into a writable,
    // null-terminated buffer. If mkdtemp fails, the database goes in the current directory.
    std::string base = std::filesystem::temp_directory_path().string() + "/tesmo-page-XXXXXX";
    std::vector<char> buf(base.begin(), base.end());
    buf.push_back('\0');
    folder = mkdtemp(buf.data()) ? buf.data() : ".";
    db.Open(folder + "/page.db");
    std::vector<std::string> rows;
    rows.reserve(2 * kConversationMessages + kConversationMessages / 5);
    for (int i = 0; i < kConversationMessages; ++i) {
      // Even indices go from the own account to the peer and odd ones come back, so the one-to-one
      // conversation has both directions.
      rows.push_back(i % 2 ? Insert(i, kPeer, kMe, 0) : Insert(i, kMe, kPeer, 0));
      // Every third group row (i divisible by 3) comes from the own account, and the rest come
      // from another member.
      rows.push_back(Insert(i, i % 3 ? "5@tesmo.x" : kMe, kGroup, 1));
      // These rows match neither conversation's filter.
      if (i % 10 == 0) rows.push_back(Insert(i, "7@tesmo.x", kMe, 0));
    }
    db.ExecBatch(rows);
    // Gathers statistics after the load, so the planner chooses indexes for the data as it will be
    // read.
    db.Exec("analyze");
    personKey = KeyAt(0, kPeer);
    groupKey = KeyAt(1, kGroup);
  }

  ~Store() {
    db.Close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // The place of the row kDepth rows back from the newest.
  ImMessageOrder KeyAt(int type, const char* account) {
    TRecordSet records;
    // The offset counts from zero, so offset kDepth - 1 with one row is the 50,000th newest row of
    // the conversation.
    db.Exec(ImMessageQuery::pageAt(QString::fromUtf8(account), type, kDepth - 1, 1).toStdString(),
            &records);
    // Column 19 of that row becomes the key's send time, which BM_RawIndexed reads back through
    // sendtime().
    return ImMessageOrder(QString::fromStdString(records.GetString(0, 19)), records.GetInt64(0, 1),
                          records.GetInt(0, 0));
  }
};

Store& TheStore() {
  // Built on first use, before any timed loop, and shared by every benchmark, so the load is paid
  // once per run and never timed.
  static Store* store = new Store;
  return *store;
}

void Run(benchmark::State& state, const std::string& sql) {
  TDBManager& db = TheStore().db;
  TRecordSet records;
  for (auto _ : state) {
    db.Exec(sql, &records, 1);
    // A page of any other size, including no rows at all, marks the benchmark as an error instead
    // of timing a cheaper read.
    if (records.GetRecordCount() != kPageSize) state.SkipWithError("short page");
    // Reading each row's column 9 makes taking values out of the result part of the timed cost.
    for (int row = 0; row < records.GetRecordCount(); ++row)
      benchmark::DoNotOptimize(records.GetString(row, 9));
  }
}

std::string Columns() { return ImMessageQuery::kColumns; }

// The chat view's statements.
void BM_PageNewest(benchmark::State& state, int type) {
  const QString account = QString::fromUtf8(type ? kGroup : kPeer);
  // A default ImMessageOrder gives the page no starting position, which is the case these
  // benchmarks name the newest page.
  Run(state, ImMessageQuery::page(account, type, ImMessageOrder(), kPageSize).toStdString());
}

void BM_PageDeep(benchmark::State& state, int type) {
  Store& store = TheStore();
  const QString account = QString::fromUtf8(type ? kGroup : kPeer);
  Run(state, ImMessageQuery::page(account, type, type ? store.groupKey : store.personKey, kPageSize)
                 .toStdString());
}

// The plain read of 30 rows along one index: the floor the page statements aim at.
void BM_RawIndexed(benchmark::State& state, int type, bool deep) {
  Store& store = TheStore();
  const ImMessageOrder& key = type ? store.groupKey : store.personKey;
  // The one-to-one read follows only the peer's own rows (the odd indices) along msg_fromuser. The
  // group read covers all group rows along msg_touser.
  std::string where = type ? std::string("touser='") + kGroup + "' and totype=1"
                           : std::string("fromuser='") + kPeer + "' and totype=0";
  // The deep read starts at the anchor's send time, so the index walk begins about 50,000 rows
  // back instead of at the newest end.
  if (deep) where += " and sendtime<='" + key.sendtime().toStdString() + "'";
  // INDEXED BY makes SQLite use that index, or refuse the statement if the index does not exist.
  Run(state, "SELECT " + Columns() + " FROM nq_message INDEXED BY " +
                 (type ? "msg_touser" : "msg_fromuser") + " WHERE " + where +
                 " and deleted=0 ORDER BY sendtime DESC LIMIT 30");
}

// The statements as first written: the whole conversation sorted, then an offset.
void BM_SortedOffset(benchmark::State& state, int type, int offset) {
  const std::string a = type ? kGroup : kPeer;
  const std::string where =
      type ? "(touser='" + a + "') and totype=1 and deleted=0 and touser=fromgroup"
           : "(fromuser='" + a + "' or touser='" + a + "') and totype=0 and deleted=0";
  // LIMIT offset,30 skips offset rows of the sorted result before taking 30, so for every deep
  // page the whole conversation is sorted and 50,000 rows are thrown away.
  Run(state, "SELECT " + Columns() + " FROM nq_message WHERE " + where +
                 " ORDER BY sendtime DESC LIMIT " + std::to_string(offset) + ",30");
}

// Each page statement is listed next to its plain indexed read and its sorted-offset form. The
// arguments after the label go to the function.
BENCHMARK_CAPTURE(BM_PageNewest, person, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RawIndexed, person_newest, 0, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PageDeep, person_50000_back, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RawIndexed, person_50000_back, 0, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SortedOffset, person_newest, 0, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SortedOffset, person_50000_back, 0, kDepth)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PageNewest, group, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RawIndexed, group_newest, 1, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PageDeep, group_50000_back, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RawIndexed, group_50000_back, 1, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SortedOffset, group_newest, 1, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SortedOffset, group_50000_back, 1, kDepth)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main, which parses the library's flags and runs every registered benchmark.
BENCHMARK_MAIN();
