// Downloads chat history from the IM server's HTTP side into nq_message: the older
// messages of one conversation that the program asks for (request 200206), and the
// background synchronisation's downloads after a login. A context object built for
// one call on the thread that runs the exchanges; its only state is the
// last-downloaded ids kept in nq_saveinfo.
#ifndef TESMO_SERVICES_THISTORYSYNC_H
#define TESMO_SERVICES_THISTORYSYNC_H

#include <atomic>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/THistoryRecord.h"
#include "services/TRefusedTexts.h"

class TAPIPacket;
class THttpRequestService;

// What one or more download replies brought, ready to be stored.
struct THistoryPage {
  std::vector<THistoryRecord> records;
  std::vector<THistoryRecord> revokes;  // stored after the records
  std::set<std::string> conversations;
  std::set<std::string> senders;
  // The texts the account's refusal notices among these messages refuse: server id ->
  // sender. Kept with the rows; no text among them is stored.
  std::map<long long, std::string> refusals;
  // The generation of the account's refusals its records were judged by
  // (TRefusedTexts::Generation); 0 when none was read at once.
  long long refusalsAt = 0;
  long long maxid = 0;
  int finish = 0;  // of the last reply read
};

// Where a download draws the line between what the user has read and what is new:
// by time in an account's first download (what was written after its login), by
// server id in a later one (what is newer than the newest message this device had of
// the conversation). With neither, every row gets the download's own mark.
struct THistoryReadLine {
  std::string afterTime;  // "YYYY-MM-DD hh:mm:ss" by the servers' clock
  long long afterId = -1;
  // The seeflag of a row written at sendtime with server id msgid.
  int Mark(const std::string& sendtime, long long msgid, int seeflag) const;
};

class THistorySync {
 public:
  // Message ids are fetched in chunks of this many per mid-history POST.
  static constexpr size_t kMidHistoryChunk = 100;
  // A group conversation keeps this many of its newest rows after a download, and
  // older ones only while they are among its newest unread rows, as many as a
  // catch-up brings (TGroupCatchUp::kLimit; see FinishConversation).
  static constexpr int kGroupKeepRows = 900;
  // The login-time download stores its pages once this many rows are waiting.
  static constexpr size_t kStoreRows = 20000;
  // Its first group is stored once this many are: storing is the slower half of the
  // download, and the sooner it starts the less of it is left when reading ends.
  static constexpr size_t kFirstStoreRows = 5000;
  // What a download does with the conversations it stored into (FinishConversation):
  // nothing, after every page, or once after its last page (a catch-up of many pages
  // announces each conversation once).
  static constexpr int kFinishNone = 0;
  static constexpr int kFinishEachPage = 1;
  static constexpr int kFinishAtEnd = 2;

  // readBefore: in an account's first pass its login time; what was written before
  // it is stored read and only what came after unread, whatever each download's own
  // mark. Empty: each download's own mark, or the line a later pass draws.
  explicit THistorySync(THttpRequestService& service, std::string readBefore = std::string());

  // Request 200206: s1 the conversation, s2 the last id the program holds, s3 the
  // page size. Stores what is missing (seen, no events). 0 when the server listed no
  // ids or every missing message was read; else the failure (see GetMidHistory). b
  // gets the oldest id the server listed (0 for none): the page is in the store then,
  // shown or not, and the next page starts below it.
  int OnGetHistoryRequest(TAPIPacket* packet);
  // The newest messages of the conversation s1 (the one-to-one ones when empty):
  // ids in pages of 30, stored seen, events raised per conversation. Also the entry
  // point of the first download of an account.
  int SyncUserHistory(TAPIPacket* packet);
  // The group s1 in a later pass: its ids down to the newest this device had, as
  // TGroupCatchUp walks them, stored unread when newer than that and read when
  // older. A group never downloaded here gets its newest page, read up to the time
  // s2, as a first download stores it.
  int SyncGroupHistory(TAPIPacket* packet);
  // Every one-to-one message since the login time s2, page after page.
  int SyncHistoryByLoginTime(TAPIPacket* packet);
  // True when a download of this object left messages it listed, or pages, unstored.
  bool Incomplete() const { return m_incomplete.load(); }

  // The comma-separated ids the server lists for target, the newest pagesize of them;
  // "" on any failure.
  std::string GetHistoryIds(TAPIPacket* packet, const std::string& target, long long lastid,
                            int pagesize);
  // Fetches the ids not yet stored, in chunks of kMidHistoryChunk, and stores what
  // they bring once all are read (a notice in a later chunk may refuse a text of an
  // earlier one), or kStoreRows wait, or a chunk fails. 0 when every chunk was read
  // (or none was needed); a failed exchange ends it with its code, an empty or
  // unreadable reply gives kHttpUndecodable.
  int GetMidHistory(TAPIPacket* packet, const std::string& ids, int finishConversations,
                    int seeflag);
  // The ids of the list (in list order) that are not stored for target; ids that are
  // not plain numbers are dropped.
  static std::string FilterMissingIds(const std::string& target, const std::string& ids);

  // Stores one download reply. 1 when the reply was usable (code 1 and a "result"),
  // else 0 with nothing stored; *finish gets the reply's "finish".
  int ParseHistory(TAPIPacket* packet, const std::string& reply, int finishConversations,
                   int seeflag, int* finish);
  // The reading half: appends the reply's messages to page (maxid the largest seen,
  // finish the reply's), marked by line (seeflag where it draws none); what the
  // account does not keep (TMessageFilter, the texts it refused, also by a refusal
  // notice read later into the same page) is left out. refused: what the account
  // refused, the download's own view, which learns the refusal notices read (read
  // here when none is given). 1 when usable, else 0 with page unchanged.
  static int ReadHistory(const std::string& reply, int seeflag, THistoryPage* page,
                         const THistoryReadLine& line = THistoryReadLine(),
                         TRefusedTexts* refused = nullptr);
  // The storing half: details of unknown senders, then StoreFetchedPage under
  // packet->s1.
  void StoreHistoryPage(TAPIPacket* packet, THistoryPage* page, int finishConversations);
  // The rows, the revokes, the last id (under target; not after a page of this
  // download failed) and, when asked, the conversations' events; no network
  // exchange.
  void StoreFetchedPage(const std::string& target, THistoryPage* page, int finishConversations);
  // Stores the records that are not stored yet, in one transaction, and brings each
  // conversation's list row up to date; refusalsAt as THistoryPage's. Returns the
  // number of rows inserted, or kStoreFailed with none of them kept.
  static constexpr int kStoreFailed = -1;
  static int StoreHistoryBatch(const std::vector<THistoryRecord>& records,
                               const std::set<std::string>& conversations, long long refusalsAt);
  // Applies the recalls (a revoke of a message never stored is dropped) and stores the
  // notices of those applied, in one transaction; their conversations are added to
  // *conversations. False when nothing of it could be kept.
  static bool StoreRecalls(std::vector<THistoryRecord>* revokes,
                           std::set<std::string>* conversations);
  // After a download: trims a group to its newest rows, announces the conversation's
  // newest message once (100008) and that its history came (100011).
  void FinishConversation(const std::string& target);
  // The row as the text of event 100008; "" when there is no such row.
  static std::string BuildMessageJson(int id);

  // The largest server id downloaded for target ("PERSON" when empty); 0 when none.
  static long long GetLastHistoryId(const std::string& target);
  // Written only when id is larger than the stored one.
  static void SetLastHistoryId(const std::string& target, long long id);

 private:
  // Fetches the details of senders that are neither groups, the own account nor
  // known contacts.
  void FetchUnknownSenders(TAPIPacket* packet, const std::set<std::string>& senders);
  // GetHistoryIds with its failure: the exchange's code, or kHttpUndecodable for an
  // empty reply or one without code 1 and a "result"; 0 with *ids (maybe empty), the
  // newest `keep` plain ids the reply lists, each once.
  int FetchHistoryIds(TAPIPacket* packet, const std::string& target, long long lastid, int pagesize,
                      std::string* ids, int keep);
  int SyncConversation(TAPIPacket* packet, int pagesize, int seeflag);

  // Finishes the conversations a kFinishAtEnd download stored into.
  void FinishStored();

  // What the account refused, read once per download (not per page: a page of the
  // download may be waiting for the database while the one before it is stored) and
  // told every refusal notice the download reads. A refusal kept by another road
  // since is applied as the page is stored (THistoryBatch).
  TRefusedTexts* Refused();

  THttpRequestService& m_service;
  THistoryReadLine m_line;
  std::optional<TRefusedTexts> m_refused;
  // Conversations stored into by a kFinishAtEnd download, finished at its end.
  std::set<std::string> m_unfinished;
  // Set once a page of this download could not be fetched, read or stored: a later
  // page's newest id must not mark the missing rows as downloaded.
  std::atomic<bool> m_incomplete{false};
};

#endif
