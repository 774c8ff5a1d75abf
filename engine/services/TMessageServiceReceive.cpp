// Chat messages pushed by the IM server: filtered, stored and turned into the event
// text of the stored row.
#include <cstdint>
#include <set>
#include <string>

#include "base/TAPIPacket.h"
#include "base/TStopFlag.h"
#include "db/SqlText.h"
#include "db/TAccountScope.h"
#include "net/THttpRequestService.h"
#include "net/TIMPacket.h"
#include "net/TIMSession.h"
#include "net/TServerKeys.h"
#include "services/TContactCache.h"
#include "services/TGroupProcessor.h"
#include "services/TMessageFilter.h"
#include "services/TMessageIds.h"
#include "services/TMessageService.h"
#include "services/TMessageStore.h"
#include "services/TMessageText.h"
#include "services/TMessageType.h"
#include "services/TReceiveBatch.h"
#include "services/TRefusedTexts.h"
#include "services/TSenderDetails.h"
#include "services/TServiceContext.h"
#include "services/TServiceDatabase.h"
#include "services/TUserProtocol.h"
#include "services/TUserService.h"
#include "util/TJsonHelper.h"
#include "util/TJsonText.h"
#include "util/TTextCodec.h"
#include "util/TTransId.h"

namespace {

int IntParam(const TIMPacket& packet, const char* name) {
  const long long value = SqlLeadingNumber(packet.GetParam(name));
  return value > INT32_MAX || value < INT32_MIN ? 0 : static_cast<int>(value);
}

}  // namespace

void TMessageService::OnImPush(TIMSession& session, const TIMPacket& packet) {
  // Received for a login that is over: stored nowhere (also when handled again).
  if (TAccountScope::IsLoginOver()) return;
  TServiceContext* core = TServiceContext::Instance();
  THttpRequestService* service = core ? core->GetRequestService() : nullptr;
  if (!service) return;
  bool batched = false;
  try {
    if (packet.GetParam("msgtype") == "groupnotify") {
      // Group changes are stored on their own, after the messages before them.
      TReceiveBatch::Flush();
      std::string notice;
      if (TGroupProcessor(service).OnGroupNotify(packet, &notice) == 1)
        session.RaiseEvent(_EVENT_COME_GROUPNOTIFY, 0, notice);
    } else {
      batched = TReceiveBatch::Join(session);
    }
    std::string json;
    const int id = TMessageService(*service, nullptr).OnChatMessage(packet, &json);
    TReceiveBatch::Announce(session, id, json);
  } catch (...) {
    // A push that cannot be handled is dropped; the dispatch thread goes on.
  }
  if (batched) TReceiveBatch::Done(packet);
}

int TMessageService::OnChatMessage(const TIMPacket& packet, std::string* json) {
  if (json) json->clear();
  TServiceContext* core = TServiceContext::Instance();
  const std::string own = core ? core->GetAccount() : std::string();
  const int ownDevice = core ? core->GetDeviceType() : 0;

  const std::string sender = packet.GetFrom();
  const std::string target = packet.GetTo();
  long long msgid = ParseServerMessageId(packet.GetParam("id"));
  const std::string fromgroup = packet.GetParam("fromgroup");
  const int device = IntParam(packet, "fromdev");
  const int fromver = IntParam(packet, "fromversion");
  const int type = MessageTypeIndex(packet.GetParam("msgtype").c_str());
  std::string content = packet.GetParam("content");
  const std::string remark = packet.GetParam("remark");
  std::string curtime = packet.GetParam("curtime");
  if (curtime.empty()) curtime = TMessageStore::NowText();
  const bool fromOwn = !own.empty() && sender == own;
  const bool group = IsGroupTarget(target);

  if (fromOwn)
    RefreshSenderDetail(target, 0);
  else
    RefreshSenderDetail(sender, fromver);

  // As every history road judges it; whole entries only: "12@d" is not blocked
  // because "112@d" is. The refusals' generation is noted first: one kept after it is
  // looked for again as the text is stored.
  const long long refusalsAt = TRefusedTexts::Generation();
  switch (TMessageFilter::Judge(sender, target, type, content, msgid, own,
                                core ? core->GetBlackList() : std::string(),
                                TRefusedTexts::OnDemand())) {
    case TMessageFilter::kRefusedBefore:
      // The server hands a refused text over again: refused once, told once. A notice
      // still owed goes out now.
      if (TRefusedTexts::IsDue(msgid)) TellRefusal(sender, msgid);
      return 0;
    case TMessageFilter::kBlockedSender:
      // Kept outside the open batch: a batch whose commit fails would take the memory
      // of it along. Owed until the server takes the notice.
      TReceiveBatch::Flush();
      TRefusedTexts::RememberDue(msgid, sender);
      TellRefusal(sender, msgid);
      return 0;
    case TMessageFilter::kOwnRefusal: {
      // Another device of the account refused a text and told its sender: this one
      // refuses it too, and owes no notice of its own. A copy that came here before the
      // notice leaves the chat; in a transaction of its own, after the rows of the open
      // batch (the text among them, maybe).
      TReceiveBatch::Flush();
      std::set<std::string> takenOut;
      TRefusedTexts::RememberTold(TRefusedTexts::RefusedBy(remark, target), target, &takenOut);
      for (const std::string& chat : takenOut)
        m_service.RaiseEvent(_EVENT_COME_HISTORYIM, 0, 0, chat);
      return 0;
    }
    case TMessageFilter::kKeep:
      break;
  }

  if (type == kGroupNotifyType) {
    int lostGroup = 0;
    content = RewriteGroupNotice(fromgroup, target, content, &lostGroup);
    if (content.empty()) return 0;
    // Stored under the server's id, which its history copy carries too. Without one
    // the news that the group is lost is still kept.
    if (lostGroup && msgid == 0) msgid = kLocalNoticeId;
  }
  if (msgid == 0) return 0;

  if (!group) {
    TAPIPacket* peer = new TAPIPacket;
    peer->code = kInternalPeerMessage;
    peer->id = 0;
    peer->s1 = sender;
    peer->s2 = target;
    m_service.Enqueue(peer);
  }

  // Own messages come back to every device of the account; this device has its copy.
  if (fromOwn && device == ownDevice && type != kGroupNotifyType && type != kNotifyType &&
      (fromgroup.empty() || fromgroup == target)) {
    return 0;
  }

  content = UnescapeEmoji(content);

  int seeflag = 0;
  if (type == kRevokeType) {
    const int revoked =
        TMessageStore::MarkRevokedByMsgId(SqlLeadingNumber(content), target, sender, &seeflag);
    if (revoked == 0) return 0;
    // The notice names the local row it recalls, as the send side stores it.
    content = std::to_string(revoked);
  }

  THistoryRecord r;  // the row as stored
  const int id =
      TMessageStore::InsertReceivedMessage(msgid, sender, fromgroup, device, fromver, target, type,
                                           content, remark, curtime, seeflag, &r, refusalsAt);
  if (id <= 0) return 0;
  if (json) {
    *json =
        BuildMessageJson(id, r.msgid, r.msgtype, r.fromuser, r.fromgroup, r.fromver, r.device,
                         r.touser, r.totype, r.content, r.remark, r.sendflag, r.atflag, r.sendtime);
  }
  return id;
}

int TMessageService::RefreshSenderDetail(const std::string& peer, int version) {
  TServiceContext* core = TServiceContext::Instance();
  if (peer.empty() || IsGroupTarget(peer) || (core && peer == core->GetAccount())) return 0;
  if (TContactCache* cache = ServiceContactCache()) {
    const auto record = cache->Find(peer);
    if (record && record->version >= version) return 0;
  }
  // The exchange may take seconds while a server does not answer: it runs on a
  // request worker, so no push, a kick-out included, waits for it.
  if (!TSenderDetails::Want(peer, m_service.GetServerUrl(kUserDetailPath, kUserServer))) return 0;
  TAPIPacket* fetch = new TAPIPacket;
  fetch->code = kInternalSenderDetail;
  fetch->id = 0;
  m_service.Enqueue(fetch);
  return 1;
}

void TMessageService::FetchSenderDetail(TAPIPacket*) {
  std::string peer;
  std::string url;
  while (TSenderDetails::Next(&peer, &url)) {
    const std::string body =
        JsonTextCloseObject(JsonTextStringField("transid", MakeTransId("")) +
                            JsonTextStringField("account", peer) + JsonTextIntField("isfriend", 0));
    int error = 0;
    const std::string reply = m_service.PostJson(url, body, &error, kPushExchangeSeconds);
    if (reply.empty()) {
      TSenderDetails::End(peer, url, TSenderDetails::kUnreachable);
      continue;
    }
    TUserService(m_service).StoreDetail(reply);
    TContactCache* cache = ServiceContactCache();
    const bool stored = cache && cache->Contains(peer);
    TSenderDetails::End(peer, url, stored ? TSenderDetails::kStored : TSenderDetails::kRefused);
    // His messages may be shown already, named by what was known before.
    if (stored) m_service.RaiseEvent(_EVENT_REPORT_FRIENDNOTIFY, _CONTACT_DETAILS_STORED, 0, peer);
  }
}

bool TMessageService::TellRefusal(const std::string& peer, long long msgid) {
  const std::string remark = TRefusedTexts::NoticeRemark(peer, msgid);
  TReceiveBatch::Flush();
  int error = 0;
  const std::string reply =
      m_service.PostJson(m_service.GetServerUrl(SendPath(peer), kImServer),
                         BuildSendBody(kNotifyType, peer, TMessageFilter::kRefusalText, remark),
                         &error, kPushExchangeSeconds);
  // No answer (none came, a cut, an HTTP error, a reply that is no answer): still owed.
  const Json::Value answer = TJsonHelper::Parse(reply);
  if (!answer.isObject() || !TJsonHelper::HasMember(answer, "code")) return false;
  // Taken, or refused by the server (a sender whose account is gone), which would
  // refuse it again at every later chance: owed no more either way.
  const int code = TJsonHelper::GetInt(answer, "code");
  if (code != 1) ConsolePrintf("TellRefusal: the server refused the notice (code %d)\n", code);
  TRefusedTexts::Told(msgid);
  return true;
}

void TMessageService::TellDueRefusals() {
  for (const auto& [msgid, sender] : TRefusedTexts::Due()) {
    if (IsEngineStopping() || TAccountScope::IsLoginOver()) return;
    // A server that does not answer now would keep the others waiting on it too:
    // they wait for the next chance.
    if (!TellRefusal(sender, msgid)) return;
  }
}
