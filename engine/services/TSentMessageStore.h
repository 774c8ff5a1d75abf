// The rows of outgoing messages in nq_message: born "sending", then marked sent
// with the server's id and time, or failed.
#ifndef TESMO_SERVICES_TSENTMESSAGESTORE_H
#define TESMO_SERVICES_TSENTMESSAGESTORE_H

#include <cstdint>
#include <string>

// Send states of the sendstate column.
enum TSendState { kSendStateFailed = 0, kSendStateSent = 1, kSendStateSending = 2 };

class TSentMessageStore {
 public:
  // Stores a new outgoing row (state "sending"), points its conversation at it and
  // marks the conversation read up to it. The local id of exactly this row, 0 when
  // nothing was stored.
  static int InsertSentMessage(int msgtype, const std::string& touser, const std::string& content,
                               const std::string& localpath, const std::string& remark, int fwflag);
  // State "sent" with the server's id and time (and the download URL as content
  // when not empty); the conversation takes the row's time. A resent row keeps its
  // stored time when that is the later: the resend put it after its conversation's
  // newest row. Placed later than it stood, the row reads the rows it now comes after.
  // 1 when the row was written, 0 when msgid or time is missing or nothing was written.
  static int MarkSent(int localId, int64_t msgid, const std::string& time,
                      const std::string& content, bool resent = false);
  // A message of the own account whose send failed, sent again, becomes its
  // conversation's newest: it is "sending" once more, its time is now, or one second
  // past the conversation's newest other row when that is no older, and the
  // conversation row names it. 1 when the row was placed; 0 for any other row (unknown,
  // deleted, received, still "sending", sent, written on another device of the
  // account), or without a database.
  static int PlaceResent(int localId);
  // The event text of a message of the own account sent again (the form of a
  // received message's), empty when there is no such undeleted row.
  static std::string ResentMessageJson(int localId);
  // State "failed"; 1 when the statement ran.
  static int MarkSendFailed(int localId);
  // Sets revokeflag on the row; 1 when a row was written.
  static int MarkRevoked(int localId);
};

#endif
