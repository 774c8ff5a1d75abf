// The one-to-one texts this account refused while their senders were on the black list.
// The server keeps a refused text in the conversation's history and serves it again on
// every later road (a start's download, a page up, a first download run again, a new
// device); once the sender is off the list nothing in the text tells it apart, so the
// refusal itself is kept. It belongs to the account and outlives the run, hence the
// account database (nq_saveinfo, kind kSaveInfoRefusedText), not memory. A device
// learns another device's refusals from the refusal notices it meets: each names the
// text it refuses.
#ifndef TESMO_SERVICES_TREFUSEDTEXTS_H
#define TESMO_SERVICES_TREFUSEDTEXTS_H

#include <map>
#include <string>

class TRefusedTexts {
 public:
  // The newest refusals kept, by server id: a blocked account cannot grow the table
  // without end. An older one could come back only by paging that far up.
  static constexpr int kKept = 2000;

  // Keeps the refusal of the text msgid from sender (nothing without a server id or a
  // database).
  static void Remember(long long msgid, const std::string& sender);
  // Keeps each refusal (server id -> sender) under one lock hold.
  static void Remember(const std::map<long long, std::string>& refusals);
  // The account's refusals as they are now; none without a database.
  static TRefusedTexts Load();
  // Whether the account refused the text msgid from sender, read from the database.
  static bool IsRefused(long long msgid, const std::string& sender);

  // The remark of the notice that refuses the text msgid to dest. "en" and "dest" come
  // first, as other clients read them; "msgid" (decimal text) only with a server id.
  static std::string NoticeRemark(const std::string& dest, long long msgid);
  // The server id of the text a refusal notice to touser refuses, from its remark; 0
  // when it names none (an older version's notice), names another account than the
  // one it went to, or names no plain number.
  static long long RefusedBy(const std::string& remark, const std::string& touser);

  bool Contains(long long msgid, const std::string& sender) const;

 private:
  std::map<long long, std::string> m_senders;  // by server id
};

#endif
