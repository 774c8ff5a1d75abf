// The one-to-one texts this device refused while their senders were on the black list.
// The server keeps a refused text in the conversation's history and serves it again on
// every later road (a start's download, a page up, a first download run again); once
// the sender is off the list nothing in the text tells it apart, so the refusal itself
// is kept. It belongs to the account and outlives the run, hence the account database
// (nq_saveinfo, kind kSaveInfoRefusedText), not memory.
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
  // The account's refusals as they are now; none without a database.
  static TRefusedTexts Load();

  bool Contains(long long msgid, const std::string& sender) const;

 private:
  std::map<long long, std::string> m_senders;  // by server id
};

#endif
