// Recalls in a busy account: the database holds 200,000 one-to-one messages received
// from 2,000 peers and a group of 100,000 messages from the same people. Each round
// stores N plain texts from those peers (to the account, or in the group), then N
// recalls of them, on each road the engine stores them by: pushes one at a time
// (TMessageService::OnChatMessage) and a page of history read and stored
// (THistorySync::ReadHistory, StoreFetchedPage). The figure is the time of the recalls
// against the time of the texts: what a recall checks (the message it names, whether
// its notice is stored already) must cost look-ups, not a walk through the inbox or
// the group.
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "TAPIInterface.h"
#include "core/TEngineCore.h"
#include "db/TDBManager.h"
#include "net/THttpRequestService.h"
#include "net/TIMPacket.h"
#include "services/TContactCache.h"
#include "services/THistorySync.h"
#include "services/TMessageService.h"
#include "services/TServiceDatabase.h"

namespace {

constexpr int kInboxRows = 200000;
constexpr int kGroupRows = 100000;
constexpr int kPeers = 2000;
const char* const kOwn = "1001@a.test";
const char* const kGroup = "9000@group.a.test";

std::string Peer(long long i) { return std::to_string(3000 + i % kPeers) + "@a.test"; }

// One message from a peer to the own account or the group: a text, or a recall whose
// content is the server id of the text it takes back.
struct Message {
  long long msgid;
  std::string from;
  std::string to;
  std::string type;
  std::string content;
};

std::vector<Message> Texts(long long firstId, int n, const std::string& to) {
  std::vector<Message> out;
  for (int i = 0; i < n; ++i) {
    const long long id = firstId + i;
    out.push_back({id, Peer(id), to, "msg", "text " + std::to_string(id)});
  }
  return out;
}

std::vector<Message> RecallsOf(const std::vector<Message>& texts, long long firstId) {
  std::vector<Message> out;
  for (size_t i = 0; i < texts.size(); ++i)
    out.push_back({firstId + static_cast<long long>(i), texts[i].from, texts[i].to, "revoke",
                   std::to_string(texts[i].msgid)});
  return out;
}

const char kTime[] = "2025-03-01 10:00:00";

void Push(TMessageService& service, const std::vector<Message>& messages) {
  for (const Message& m : messages) {
    TIMPacket packet;
    packet.SetKind(TIMPacket::kRequest);
    packet.SetMethod(TIMPacket::kMessage);
    packet.SetFrom(m.from);
    packet.SetTo(m.to);
    if (m.to == kGroup) packet.AddParam("fromgroup", kGroup);
    packet.AddParam("id", std::to_string(m.msgid));
    packet.AddParam("msgtype", m.type);
    packet.AddParam("content", m.content);
    packet.AddParam("curtime", kTime);
    packet.AddParam("fromdev", "1");
    packet.AddParam("fromversion", "1");
    std::string json;
    if (service.OnChatMessage(packet, &json) <= 0) abort();
  }
}

std::string Reply(const std::vector<Message>& messages) {
  Json::Value root;
  root["code"] = 1;
  Json::Value& result = root["result"];
  result["maxid"] = static_cast<Json::Int64>(messages.back().msgid);
  result["count"] = static_cast<int>(messages.size());
  result["finish"] = 1;
  result["array"] = Json::Value(Json::arrayValue);
  for (const Message& m : messages) {
    Json::Value item;
    item["id"] = static_cast<Json::Int64>(m.msgid);
    item["fromuser"] = m.from;
    item["touser"] = m.to;
    if (m.to == kGroup) item["fromgroup"] = kGroup;
    item["msgtype"] = m.type;
    item["content"] = m.content;
    item["curtime"] = kTime;
    result["array"].append(item);
  }
  return Json::FastWriter().write(root);
}

void Download(THistorySync& sync, const std::string& reply) {
  THistoryPage page;
  if (!THistorySync::ReadHistory(reply, 0, &page)) abort();
  sync.StoreFetchedPage("", &page, THistorySync::kFinishNone);
}

class RecallWorld {
 public:
  RecallWorld() : m_dir(BenchFolder("tesmo-recall-bench")) {
    m_api.Init();
    const std::string path = m_dir + "/recall.db";
    m_api.SetDatabase(path.c_str());
    TEngineCore* core = TEngineCore::Instance();
    core->SetUserAccount("1001", kOwn);
    // Every peer is known: no detail request is queued for them.
    if (TContactCache* cache = ServiceContactCache()) {
      for (int i = 0; i < kPeers; ++i) {
        TContactRecord record;
        record.account = Peer(i);
        record.version = 1;
        cache->Upsert(record);
      }
    }
    TDBManager* db = m_api.GetDatabaseManager();
    const std::string peers = std::to_string(kPeers);
    auto fill = [&](long long first, int rows, const std::string& to, const std::string& group) {
      db->Exec("with recursive n(i) as (select " + std::to_string(first) +
               " union all select i+1 from n where i<" + std::to_string(first + rows - 1) +
               ") insert into nq_message(msgid,accountid,msgtype,fromuser,fromgroup,fromver,"
               "device,touser,totype,content,remark,sendflag,sendstate,seeflag,sendtime) select "
               "i," +
               (group.empty() ? "3000+i%" + peers : std::string("9000")) + ",0,(3000+i%" + peers +
               ")||'@a.test','" + group + "',1,1,'" + to + "'," + (group.empty() ? "0" : "1") +
               ",'old '||i,'',0,1,1,'2025-01-01 00:00:00' from n");
    };
    fill(1, kInboxRows, kOwn, "");
    fill(kInboxRows + 1, kGroupRows, kGroup, kGroup);
    m_next = kInboxRows + kGroupRows + 1;
  }
  ~RecallWorld() {
    m_api.Release();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  long long TakeIds(int n) {
    const long long first = m_next;
    m_next += n;
    return first;
  }
  THttpRequestService& Service() { return *TEngineCore::Instance()->GetRequestService(); }
  long long Rows() {
    return m_api.GetDatabaseManager()->QueryInt("select count(*) from nq_message", 0);
  }

 private:
  std::string m_dir;
  TAPIInterface m_api;
  long long m_next = 1;
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// history 0: pushes, 1: a page of history; group 0: to the account, 1: in the group.
void BM_RecallsAgainstTexts(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool history = state.range(1) == 1;
  const std::string to = state.range(2) == 1 ? kGroup : kOwn;
  RecallWorld world;
  TMessageService service(world.Service(), nullptr);
  THistorySync sync(world.Service());
  double texts = 0;
  double recalls = 0;
  for (auto _ : state) {
    const std::vector<Message> plain = Texts(world.TakeIds(n), n, to);
    const std::vector<Message> taken = RecallsOf(plain, world.TakeIds(n));
    const std::string plainReply = history ? Reply(plain) : std::string();
    const std::string takenReply = history ? Reply(taken) : std::string();
    auto start = std::chrono::steady_clock::now();
    if (history)
      Download(sync, plainReply);
    else
      Push(service, plain);
    texts += Seconds(start);
    start = std::chrono::steady_clock::now();
    if (history)
      Download(sync, takenReply);
    else
      Push(service, taken);
    recalls += Seconds(start);
  }
  if (world.Rows() !=
      kInboxRows + kGroupRows + 2LL * n * static_cast<long long>(state.iterations()))
    state.SkipWithError("not every text and recall notice was stored");
  const double iterations = static_cast<double>(state.iterations());
  state.counters["text_ms"] = texts * 1000 / iterations;
  state.counters["recall_ms"] = recalls * 1000 / iterations;
  state.counters["recalls_per_text"] = texts > 0 ? recalls / texts : 0;
}
BENCHMARK(BM_RecallsAgainstTexts)
    ->ArgNames({"n", "history", "group"})
    ->ArgsProduct({{100, 1000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
