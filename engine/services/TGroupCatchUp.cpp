#include "services/TGroupCatchUp.h"

#include <algorithm>

#include "db/SqlText.h"
#include "util/TTextUtil.h"

int TGroupCatchUp::Walk(const PageSource& page) {
  long long below = -1;
  for (;;) {
    std::string ids;
    const int result = page(below, &ids);
    if (result != 0) return result;
    std::vector<std::string> items;
    SplitString(ids, ',', items);
    size_t onPage = 0;
    size_t fresh = 0;
    long long oldest = 0;
    for (std::string& item : items) {
      item = Trim(item);
      if (!SqlIsDecimalId(item)) continue;
      const long long id = SqlLeadingNumber(item);
      ++onPage;
      if (!m_seen.insert(id).second) continue;
      ++fresh;
      m_listed.push_back(item);
      oldest = oldest == 0 ? id : std::min(oldest, id);
    }
    // Done once a page reaches what this device had, the server has no more, the
    // bound is reached, or the server does not move on, or barely.
    if (m_had <= 0 || oldest == 0 || oldest <= m_had || onPage < static_cast<size_t>(kPageSize) ||
        m_listed.size() >= kLimit || (below > 0 && oldest >= below) ||
        fresh * kFreshShare < onPage) {
      return 0;
    }
    below = oldest;
  }
}

std::string TGroupCatchUp::Ids() const {
  // A page may list more than it was asked for: the bound holds for what is fetched
  // and stored, not for the pages.
  std::vector<std::string> newest = m_listed;
  std::stable_sort(newest.begin(), newest.end(), [](const std::string& a, const std::string& b) {
    return SqlLeadingNumber(a) > SqlLeadingNumber(b);
  });
  if (newest.size() > kLimit) newest.resize(kLimit);
  std::string ids;
  for (const std::string& id : newest) ids += (ids.empty() ? "" : ",") + id;
  return ids;
}
