#ifndef TESMO_SERVICES_TMESSAGESTORE_H
#define TESMO_SERVICES_TMESSAGESTORE_H

#include <string>

#include "services/THistoryRecord.h"
#include "services/TMsgRecord.h"

class TDBManager;

// Operations on nq_message and nq_messagenew shared by the send, receive and
// history paths and the facade. Each runs on the current account database under
// the database lock; every text pasted into SQL is escaped and every number is
// formatted from an integer.
class TMessageStore {
 public:
  // The conversation's numeric id: fromgroup's leading number when fromgroup is set
  // and touser names a group, fromuser's when touser is the own account, else
  // touser's.
  static long long PeerAccountId(const std::string& fromuser, const std::string& touser,
                                 const std::string& fromgroup);
  static long long PeerAccountId(const std::string& fromuser, const std::string& touser,
                                 const std::string& fromgroup, const std::string& ownAccount);

  // 1 and the row in out when the local id exists, else 0.
  static int LoadMessage(int localId, TMsgRecord* out);
  // Points the conversation row of account at a message: inserted when missing,
  // else replaced unless the row already holds a later message (a later crtime, or
  // the same second and a higher or equal local id). An empty time means now and
  // always replaces. 1 when written or kept, 0 when a statement failed.
  static int UpsertConversation(const std::string& account, int localId, int msgtype,
                                const std::string& content, const std::string& time);
  // Marks the conversation's messages (TConversationRows) seen: all of them, or those
  // that come no later than the message localId in the order of messages
  // (TMessageOrder), whatever order they were stored in. A message read carries no
  // mention.
  static int MarkConversationSeen(const std::string& peer, int localId);
  // Applies a recall that the server relayed (live or in history) from revoker into
  // touser: sets revokeflag on the message with the server id when it belongs to the
  // recall's own conversation, and returns its local id (0 when there is none). Who
  // may recall is the server's to decide (it relays only the recalls it took); the
  // device checks only what it knows itself: in a group, a message of that group;
  // one to one, a message revoker wrote in that conversation (the peer's to this
  // account, or the own account's, recalled from its other device). A message whose
  // recall notice is stored already gives 0 as well: a recall the server relays twice
  // (two devices, a retry) is one recall. *seen, when given, tells whether the
  // recalled message had been seen: its notice is then no news.
  static int MarkRevokedByMsgId(long long msgid, const std::string& touser,
                                const std::string& revoker, int* seen = nullptr);
  // True when a recall notice (type "revoke") naming the local row localId is stored in
  // that row's conversation. For a caller that holds the database lock on db.
  static bool RecallNoticeStored(TDBManager& db, long long localId);
  // Its query: ?1 the local id, ?2 the same as text.
  static const char kRecallNoticeSql[];
  // The same under the database lock; false without a database.
  static bool RecallNoticeStored(long long localId);
  // Marks the message deleted and, when it was its conversation's latest, points the
  // conversation at its newest undeleted message in the order of messages (type,
  // content and time included) or removes the conversation row when none is left. 1
  // when the message was marked, 0 without a database or such a message.
  static int DeleteMessage(int localId);
  // The same for a caller that holds the database lock on db.
  static int DeleteMessage(TDBManager& db, long long localId);
  // Stores a message that arrived from the server (a push, or a local notice with
  // msgid kLocalNoticeId) and keeps its conversation row. A message stored already
  // (TReceivedRows::Insert) is not stored again. Returns the new local id; 0 for a
  // message stored already, without a database or when a statement failed. An empty
  // sendtime is stored as the local time now. The row is stored unseen unless seeflag
  // is 1 or the user wrote a newer message of its conversation before (TReadRule); a
  // row the user wrote marks the conversation read up to itself. *stored, when given,
  // gets the row as stored, with what it took from the account (TReceivedRows::Complete)
  // and its read mark. refusalsAt, when not 0, is the generation of the account's
  // refusals the message was judged by (TRefusedTexts::Generation): a text refused
  // since is not stored.
  static int InsertReceivedMessage(long long msgid, const std::string& fromuser,
                                   const std::string& fromgroup, int device, int fromver,
                                   const std::string& touser, int msgtype,
                                   const std::string& content, const std::string& remark,
                                   const std::string& sendtime, int seeflag = 0,
                                   THistoryRecord* stored = nullptr, long long refusalsAt = 0);

  // atflag of the conversation's messages back to 0; 1 on success.
  static int ClearAtFlag(const std::string& peer);
  // 1 when a message of the conversation carries the at flag.
  static int SearchAtMsg(const std::string& peer, int atflag);

  // The local time as "YYYY-MM-DD hh:mm:ss".
  static std::string NowText();

 private:
  static TDBManager* Database();
  static int StoreReceived(THistoryRecord* r, long long refusalsAt = 0);
};

#endif
