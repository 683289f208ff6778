// Column widths of the part grid.
#include "app/PartListLayout.h"

#include <gtest/gtest.h>

TEST(PartColumnSharesTest, SharesOfTheGridWidth) {
  // Banding off: 0.3, 0.3, 0.1, 0.2, 0.15 of 499, each taken downward; the
  // sum counted with a tenth for the grain column is 496, so it grows by 3.
  const auto off = PartColumnShares(499, false);
  EXPECT_EQ(std::vector<int>(off.begin() + 1, off.begin() + 6), (std::vector<int>{149, 149, 49, 99, 77}));
  EXPECT_EQ(std::vector<int>(off.begin() + 6, off.end()), (std::vector<int>{0, 0, 0, 0}));
  // Banding on: the sum counted with 0.115 for the fourth band column is
  // 494, so the grain column grows by 5.
  const auto on = PartColumnShares(499, true);
  EXPECT_EQ(std::vector<int>(on.begin() + 1, on.end()),
            (std::vector<int>{89, 89, 29, 29, 34, 57, 57, 57, 56}));
  // Whole shares need no floating arithmetic to come out right.
  EXPECT_EQ(PartColumnShares(200, true)[6], 23);
  EXPECT_EQ(PartColumnShares(0, false)[5], 0);
  EXPECT_EQ(PartColumnShares(-50, true)[1], 0);
}

TEST(FitColumnsTest, NarrowColumnsTakeFromTheWidestDonors) {
  // Columns 3 and 4 need 17 more; donors 1 and 2 give, the one with most to
  // spare first, so they end even.
  std::vector<int> widths = {2, 100, 90, 29, 29, 34};
  FitColumns(widths, {0, 40, 40, 30, 45, 20}, {1, 2}, 284);
  EXPECT_EQ(widths, (std::vector<int>{2, 86, 87, 30, 45, 34}));
  // Too wide: the donors give until the columns fit.
  widths = {0, 100, 100, 50};
  FitColumns(widths, {0, 60, 90, 0}, {1, 2}, 200);
  EXPECT_EQ(widths, (std::vector<int>{0, 60, 90, 50}));
  // Donors at their minimum give nothing.
  widths = {0, 60, 10};
  FitColumns(widths, {0, 60, 30}, {1}, 80);
  EXPECT_EQ(widths, (std::vector<int>{0, 60, 30}));
}
