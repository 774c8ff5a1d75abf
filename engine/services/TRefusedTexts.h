// The one-to-one texts this account refused while their senders were on the black list.
// The server keeps a refused text in the conversation's history and serves it again on
// every later road (a start's download, a page up, a first download run again, a new
// device); once the sender is off the list nothing in the text tells it apart, so the
// refusal itself is kept. It belongs to the account and outlives the run, hence the
// account database (nq_saveinfo), not memory. A device learns another device's
// refusals from the refusal notices it meets: each names the text it refuses.
//
// A refusal is told to its sender once: a text is refused at once, but this device
// owes its notice until the server has answered it (taken it, or refused it, as it
// does for a sender whose account is gone), and sends it again at the next copy of the
// text or the next start; a notice of another device's for the same text (the server
// relays the account's own messages to its other devices) settles it, and takes out a
// copy of the text stored before it came.
#ifndef TESMO_SERVICES_TREFUSEDTEXTS_H
#define TESMO_SERVICES_TREFUSEDTEXTS_H

#include <map>
#include <set>
#include <string>

class TRefusedTexts {
 public:
  // The newest refusals kept, by server id: a blocked account cannot grow the table
  // without end. An older one could come back only by paging that far up.
  static constexpr int kKept = 2000;

  // The account's refusals as they are now; none without a database.
  static TRefusedTexts Load();
  // The account's refusals read from the database as they are asked about, for a road
  // that judges one message at a time.
  static TRefusedTexts OnDemand();
  // Whether the text msgid from sender is among these refusals.
  bool Contains(long long msgid, const std::string& sender) const;
  // Adds a refusal learned since these were read (a notice read in the same download).
  void Add(long long msgid, const std::string& sender);

  // Moves on with every refusal kept, under the message insert lock: a writer holding
  // that lock that finds it where it was when its refusals were read knows they are
  // whole, and a refusal kept after the writer's commit takes its rows out.
  static long long Generation();
  // The generation these refusals were read at; 0 when they were not read at once.
  long long ReadAt() const { return m_readAt; }

  // Keeps refusals that another device told their senders: refused, and owed no more.
  // A copy of a text stored before its refusal came is taken out of the chat (flagged
  // deleted) in the same transaction; the senders whose chats lost a line are added to
  // *takenOut. False, with nothing kept or taken out, when it could not be stored.
  static bool RememberTold(const std::map<long long, std::string>& refusals,
                           std::set<std::string>* takenOut = nullptr);
  static bool RememberTold(long long msgid, const std::string& sender,
                           std::set<std::string>* takenOut = nullptr);
  // Keeps the refusal of the text msgid from sender, its notice owed until Told.
  static void RememberDue(long long msgid, const std::string& sender);
  // The refusal of msgid is owed no more: the server answered its notice.
  static void Told(long long msgid);
  // The refusals whose notices this device still owes: server id -> sender.
  static std::map<long long, std::string> Due();
  static bool IsDue(long long msgid);

  // The remark of the notice that refuses the text msgid to dest. "en" and "dest" come
  // first, as other clients read them; "msgid" (decimal text) only with a server id.
  static std::string NoticeRemark(const std::string& dest, long long msgid);
  // The server id of the text a refusal notice to touser refuses, from its remark; 0
  // when it names none (an older version's notice), names another account than the
  // one it went to, or names no plain number.
  static long long RefusedBy(const std::string& remark, const std::string& touser);

 private:
  static bool Remember(const std::map<long long, std::string>& refusals, bool due,
                       std::set<std::string>* takenOut);

  std::map<long long, std::string> m_senders;  // by server id
  bool m_onDemand = false;
  long long m_readAt = 0;
};

#endif
