// The reading half of the history download: a server reply turned into the rows this
// account keeps, marked as every road marks them.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

#include "services/THistorySync.h"
#include "services/TMessageFilter.h"
#include "services/TMessageService.h"
#include "services/TMessageType.h"
#include "services/TReceivedRows.h"
#include "services/TRefusedTexts.h"
#include "services/TServiceContext.h"
#include "util/TJsonHelper.h"
#include "util/TTextCodec.h"

namespace {

// True when sendtime is later than since; both "YYYY-MM-DD hh:mm:ss". A time that
// does not read as one counts as not later.
bool WrittenAfter(const std::string& sendtime, const std::string& since) {
  auto read = [](const std::string& text, std::array<int, 6>* t) {
    return sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &(*t)[0], &(*t)[1], &(*t)[2], &(*t)[3],
                  &(*t)[4], &(*t)[5]) == 6;
  };
  std::array<int, 6> sent{};
  std::array<int, 6> start{};
  return read(sendtime, &sent) && read(since, &start) && sent > start;
}

}  // namespace

int THistoryReadLine::Mark(const std::string& sendtime, long long msgid, int seeflag) const {
  if (!afterTime.empty()) return WrittenAfter(sendtime, afterTime) ? 0 : 1;
  if (afterId >= 0) return msgid > afterId ? 0 : 1;
  return seeflag;
}

int THistorySync::ReadHistory(const std::string& reply, int seeflag, THistoryPage* page,
                              const THistoryReadLine& line, TRefusedTexts* refused) {
  const Json::Value root = TJsonHelper::ParseAccepted(reply);
  // A page holds hundreds of messages: members are read in place, never copied.
  const Json::Value* found = TJsonHelper::FindMember(root, "result");
  if (!found || !found->isObject()) return 0;
  const Json::Value& result = *found;
  page->maxid =
      std::max(page->maxid, static_cast<long long>(TJsonHelper::GetInt64(result, "maxid")));
  page->finish = TJsonHelper::GetInt(result, "finish");
  const int count = TJsonHelper::GetInt(result, "count");

  TServiceContext* core = TServiceContext::Instance();
  const TReceivedRows::TAccount account = TReceivedRows::TAccount::Current();
  const std::string& own = account.own;
  const std::string blackList = core ? core->GetBlackList() : std::string();
  const Json::Value* array = TJsonHelper::FindMember(result, "array");
  if (count <= 0 || !array || !array->isArray()) return 1;
  // What the account refused: the download's, or read for this reply alone with what
  // the page learned before.
  std::optional<TRefusedTexts> loaded;
  if (!refused) {
    refused = &loaded.emplace(TRefusedTexts::Load());
    for (const auto& [msgid, sender] : page->refusals) refused->Add(msgid, sender);
  }
  // A page read from several replies is as old as the oldest refusals it was judged by.
  if (page->refusalsAt == 0 || refused->ReadAt() < page->refusalsAt)
    page->refusalsAt = refused->ReadAt();
  auto judge = [&](const THistoryRecord& r) {
    return TMessageFilter::Judge(r.fromuser, r.touser, r.msgtype, r.content, r.msgid, own,
                                 blackList, *refused);
  };
  bool learned = false;  // texts read before a notice may be the ones it refuses
  // Pages are appended to one another: growing by exactly one page each time would
  // move every record read so far on every page.
  if (page->records.capacity() < page->records.size() + array->size())
    page->records.reserve(std::max(page->records.size() + array->size(), 2 * page->records.size()));
  for (const Json::Value& item : *array) {
    if (!item.isObject()) continue;
    THistoryRecord r;
    r.msgid = TJsonHelper::GetInt64(item, "id");
    r.fromuser = TJsonHelper::GetString(item, "fromuser");
    r.fromgroup = TJsonHelper::GetString(item, "fromgroup");
    r.fromver = TJsonHelper::GetInt(item, "fromversion");
    r.device = TJsonHelper::GetInt(item, "fromdev");
    r.touser = TJsonHelper::GetString(item, "touser");
    r.msgtype = MessageTypeIndex(TJsonHelper::GetString(item, "msgtype").c_str());
    r.content = UnescapeEmoji(TJsonHelper::GetString(item, "content"));
    r.remark = TJsonHelper::GetString(item, "remark");
    r.sendtime = TJsonHelper::GetString(item, "curtime");
    // A stored text ends at its first zero byte; the duplicate test must compare
    // what is stored.
    for (std::string* text :
         {&r.fromuser, &r.fromgroup, &r.touser, &r.content, &r.remark, &r.sendtime}) {
      text->resize(strnlen(text->c_str(), text->size()));
    }
    if (r.msgid <= 0 || r.touser.empty()) continue;  // nothing to key the row by
    // Not kept, as a push of it would not be. No refusal goes out from here: each
    // later road (every start, every device, every page) would send one again.
    const TMessageFilter::Verdict verdict = judge(r);
    if (verdict == TMessageFilter::kOwnRefusal) {
      if (const long long text = TRefusedTexts::RefusedBy(r.remark, r.touser)) {
        page->refusals[text] = r.touser;
        refused->Add(text, r.touser);
        learned = true;
      }
      continue;
    }
    if (verdict != TMessageFilter::kKeep) continue;
    if (r.msgtype == kGroupNotifyType) {
      int lostGroup = 0;
      r.content = TMessageService::RewriteGroupNotice(r.fromgroup, r.touser, r.content, &lostGroup);
      if (r.content.empty()) continue;
    }
    r.seeflag = line.Mark(r.sendtime, r.msgid, seeflag);
    TReceivedRows::Complete(&r, account);
    page->senders.insert(r.fromuser);
    if (r.msgtype == kRevokeType) {
      page->revokes.push_back(std::move(r));
      continue;
    }
    page->conversations.insert(r.fromuser);
    page->conversations.insert(r.touser);
    page->records.push_back(std::move(r));
  }
  // The page's order does not matter: a notice read after the text it refuses (in
  // this reply or in an earlier one read into the page) takes it out by the same
  // judgement.
  if (learned) {
    auto& records = page->records;
    records.erase(
        std::remove_if(records.begin(), records.end(),
                       [&](const THistoryRecord& r) { return judge(r) != TMessageFilter::kKeep; }),
        records.end());
  }
  return 1;
}
