// The catch-up of one group after an absence: its message ids, newest first, page
// after page, down to the newest message this device had of it. Holds no network
// client of its own: the caller hands it the pages.
#ifndef TESMO_SERVICES_TGROUPCATCHUP_H
#define TESMO_SERVICES_TGROUPCATCHUP_H

#include <functional>
#include <set>
#include <string>
#include <vector>

class TGroupCatchUp {
 public:
  // A later pass brings a group every message since the newest one this device had,
  // so that its unread count and its mentions are whole after an absence, but at
  // most this many (the newest): a few days of a busy group, a weekend away whole,
  // in 25 id pages and 30 downloads of 100, so that one group's catch-up holds the
  // pass (the groups queued behind it, its end) for seconds rather than minutes.
  // What lies further back stays on the server and comes, read, as the user pages.
  // It is more than a group keeps after a download, and the bound wins: a group
  // keeps its newest unread rows up to it, since the unread count and the "@ me"
  // mark are read from the rows, and no more, or a group never read would grow by
  // the bound at every absence.
  static constexpr size_t kLimit = 3000;
  // Ids asked for per page.
  static constexpr int kPageSize = 120;
  // A page that lists fewer new ids than this share of its entries ends the walk: a
  // server that barely moves on would otherwise be asked page after page until the
  // bound. A page the walk goes on from so adds at least kPageSize / kFreshShare ids:
  // a walk asks for at most kLimit / (kPageSize / kFreshShare) + 1 pages, and fetches
  // at most kLimit messages, whatever the server lists.
  static constexpr size_t kFreshShare = 2;  // one half
  // What a page source returns when the engine or the login ends the walk.
  static constexpr int kStopped = -1;

  // The ids below `below` (-1: the newest), comma-separated: 0 with *ids (maybe
  // empty), kStopped, or the failure of the exchange.
  using PageSource = std::function<int(long long below, std::string* ids)>;

  // had: the newest server id this device had of the group; 0 when none.
  explicit TGroupCatchUp(long long had) : m_had(had) {}

  // Walks the pages. 0 once a page reached what this device had, the server had no
  // more, the bound was reached or the server did not move on; otherwise what the
  // page that ended it returned. The ids of the pages before stay listed.
  int Walk(const PageSource& page);
  // The newest kLimit of the ids listed, each once, comma-separated.
  std::string Ids() const;

 private:
  const long long m_had;
  std::vector<std::string> m_listed;
  std::set<long long> m_seen;
};

#endif
