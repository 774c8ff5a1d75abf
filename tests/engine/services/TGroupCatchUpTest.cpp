// The catch-up of a group after an absence, against scripted id pages: what ends the
// walk, and the bound on pages and ids whatever the server lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/SqlText.h"
#include "services/TGroupCatchUp.h"
#include "util/TTextUtil.h"

namespace {

constexpr long long kNewest = 1000000;

std::string Ids(long long from, long long to) {  // newest first
  std::string ids;
  for (long long id = from; id >= to; --id) ids += (ids.empty() ? "" : ",") + std::to_string(id);
  return ids;
}

// A server that moves on as little as a walk goes on from: each page lists the older
// half of the page before again, and half a page of new ids below it.
TEST(TGroupCatchUpTest, AServerThatBarelyMovesOnCostsABoundedNumberOfPages) {
  const long long half =
      TGroupCatchUp::kPageSize / static_cast<long long>(TGroupCatchUp::kFreshShare);
  TGroupCatchUp catchUp(1);
  size_t pages = 0;
  long long oldest = 0;  // of the page before
  const int result = catchUp.Walk([&](long long below, std::string* ids) {
    ++pages;
    EXPECT_EQ(below, pages == 1 ? -1 : oldest);
    // The first page lists a whole page of new ids.
    const long long from = pages == 1 ? kNewest : oldest + half - 1;
    oldest = from - TGroupCatchUp::kPageSize + 1;
    *ids = Ids(from, oldest);
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_LE(pages, TGroupCatchUp::kLimit / static_cast<size_t>(half) + 1);
  std::vector<std::string> listed;
  SplitString(catchUp.Ids(), ',', listed);
  ASSERT_EQ(listed.size(), TGroupCatchUp::kLimit);
  EXPECT_EQ(listed.front(), std::to_string(kNewest));
  EXPECT_EQ(SqlLeadingNumber(listed.back()),
            kNewest - static_cast<long long>(TGroupCatchUp::kLimit) + 1);
}

}  // namespace
