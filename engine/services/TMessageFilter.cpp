#include "services/TMessageFilter.h"

#include "services/TMessageType.h"
#include "services/TRefusedTexts.h"
#include "services/TUserService.h"

const char TMessageFilter::kRefusalText[] = "对方拒收你的消息";
const char TMessageFilter::kRefusalTextEn[] = "The other party refused your message.";

TMessageFilter::Verdict TMessageFilter::Judge(const std::string& fromuser,
                                              const std::string& touser, int msgtype,
                                              const std::string& content, long long msgid,
                                              const std::string& own, const std::string& blackList,
                                              const TRefusedTexts& refused) {
  if (own.empty() || IsGroupTarget(touser)) return kKeep;
  // Refused once, refused on every road, whatever the black list says now.
  if (touser == own && fromuser != own && refused.Contains(msgid, fromuser)) return kRefusedBefore;
  // A notice still comes from a blocked account: the server's own, not its words. A
  // recall is no message either: it takes back one the user has (or never stored).
  if (touser == own && msgtype != kNotifyType && msgtype != kRevokeType &&
      TUserService::InBlackList(blackList, fromuser))
    return kBlockedSender;
  // Known by its text, not by today's black list: the sender may have been taken off
  // it since, and the notice is still no line of the user's. The server keeps it in
  // the conversation's history and hands it to the account's other devices.
  if (fromuser == own && msgtype == kNotifyType && content == kRefusalText) return kOwnRefusal;
  return kKeep;
}
