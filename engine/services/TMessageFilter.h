// Which chat messages from the server this account keeps, whichever road brought
// them: a push, the history of a later start, the paging of a chat, or a new
// device's first download. One rule for every road, so that a chat shows the same
// lines however they came.
#ifndef TESMO_SERVICES_TMESSAGEFILTER_H
#define TESMO_SERVICES_TMESSAGEFILTER_H

#include <string>

class TRefusedTexts;

class TMessageFilter {
 public:
  enum Verdict {
    kKeep,
    // A one-to-one text to the own account that the account refused before (on this
    // device or another): never stored, and refused once only.
    kRefusedBefore,
    // A one-to-one message to the own account from an account on its black list
    // (notices and recalls excepted): never stored.
    kBlockedSender,
    // The notice this engine sends a blocked sender: it is written for the sender,
    // and is never a line of the user's own chat.
    kOwnRefusal,
  };

  // What the engine tells a blocked sender (a "notify" message), in the user's
  // language and, in the remark, in English.
  static const char kRefusalText[];
  static const char kRefusalTextEn[];

  // content as stored (emoji unescaped; the refusal text has none). blackList is the
  // engine core's: accounts joined with ",", whole entries only. refused: what the
  // account refused, asked before the sender is judged, since the sender may have been
  // taken off the list since.
  static Verdict Judge(const std::string& fromuser, const std::string& touser, int msgtype,
                       const std::string& content, long long msgid, const std::string& own,
                       const std::string& blackList, const TRefusedTexts& refused);
};

#endif
