// Grouping of used sheets into distinct layouts.
#include "diagram/LayoutGroupingCore.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
struct Job {
  std::vector<UsedSheetRecord> sheets;
  std::vector<PlacedPartRecord> parts;
  int32_t sheetRows = 3;

  void Sheet(int32_t length, int32_t width, int32_t row) {
    UsedSheetRecord s;
    s.Length = length;
    s.Width = width;
    s.Serial = int32_t(sheets.size()) + 1;
    s.SheetRow = row;
    sheets.push_back(s);
  }
  void Part(int32_t sheetNo, int32_t partId, int32_t x = 0) {
    PlacedPartRecord p;
    p.SheetNo = sheetNo;
    p.PartId = partId;
    p.X = x;
    parts.push_back(p);
  }
  // (SheetNo, RepeatCount) of every group, and the use count per row.
  std::pair<std::vector<std::pair<int, int>>, std::vector<int>> Group(bool duplicate) const {
    static LayoutGroupRecord groups[MaxLayoutGroups];
    static int32_t use[MaxSheetRows + 1];
    std::fill(std::begin(use), std::end(use), 77);  // stale values must go
    LayoutGroupingInput in{sheets.data(), int32_t(sheets.size()), parts.data(), int32_t(parts.size()), sheetRows,
                           duplicate};
    const int32_t n = GroupLayoutsCore(in, groups, use);
    std::vector<std::pair<int, int>> g;
    for (int32_t i = 0; i < n; ++i)
      g.emplace_back(groups[i].SheetNo, groups[i].RepeatCount);
    return {g, std::vector<int>(use + 1, use + 1 + sheetRows)};
  }
};
using Groups = std::vector<std::pair<int, int>>;
}  // namespace

TEST(LayoutGrouping, NoPlacedPartsGivesNoGroupsAndZeroCounts) {
  Job job;
  job.Sheet(2800, 2070, 1);
  for (bool dup : {false, true}) {
    auto [groups, use] = job.Group(dup);
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(use, std::vector<int>({0, 0, 0}));
  }
}

TEST(LayoutGrouping, SameSizeAndSamePartsMergeOnlyWithDuplicateOn) {
  Job job;
  for (int i = 0; i < 3; ++i)
    job.Sheet(2800, 2070, 1);
  // Same multiset {3, 3, 7} in different orders and positions.
  job.Part(1, 3), job.Part(1, 3), job.Part(1, 7);
  job.Part(2, 7, 5), job.Part(2, 3, 9), job.Part(2, 3);
  job.Part(3, 3), job.Part(3, 7), job.Part(3, 3, 1);
  EXPECT_EQ(job.Group(true).first, Groups({{1, 3}}));
  EXPECT_EQ(job.Group(false).first, Groups({{1, 1}, {2, 1}, {3, 1}}));
  EXPECT_EQ(job.Group(true).second, std::vector<int>({3, 0, 0}));
  EXPECT_EQ(job.Group(false).second, std::vector<int>({3, 0, 0}));
}

TEST(LayoutGrouping, DifferentIdsSizesOrSwappedSidesStayApart) {
  Job job;
  job.Sheet(2000, 1000, 1);
  job.Sheet(2000, 1000, 1);
  job.Sheet(2100, 1000, 2);
  job.Sheet(1000, 2000, 2);
  job.Part(1, 3), job.Part(1, 3);
  job.Part(2, 3), job.Part(2, 4);
  job.Part(3, 3), job.Part(3, 3);
  job.Part(4, 3), job.Part(4, 3);
  EXPECT_EQ(job.Group(true).first, Groups({{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  EXPECT_EQ(job.Group(true).second, std::vector<int>({2, 2, 0}));
}

TEST(LayoutGrouping, UnusedSheetsInBetweenAreSkippedAndOrderIsKept) {
  Job job;
  job.Sheet(2000, 1000, 1);  // 1: {1}
  job.Sheet(2000, 1000, 1);  // 2: nothing
  job.Sheet(2000, 1000, 2);  // 3: {2}
  job.Sheet(2000, 1000, 3);  // 4: {1}
  job.Sheet(2000, 1000, 3);  // 5: nothing
  job.Part(1, 1);
  job.Part(3, 2);
  job.Part(4, 1);
  EXPECT_EQ(job.Group(true).first, Groups({{1, 2}, {3, 1}}));
  EXPECT_EQ(job.Group(false).first, Groups({{1, 1}, {3, 1}, {4, 1}}));
  // Only the sheets that carry parts count, whether layouts are merged or not.
  for (bool dup : {false, true})
    EXPECT_EQ(job.Group(dup).second, std::vector<int>({1, 1, 1})) << dup;
}

TEST(LayoutGrouping, RecordsPointingOutsideTheTablesAreIgnored) {
  Job job;
  job.Sheet(2000, 1000, 1);
  job.Sheet(2000, 1000, 99999);  // row out of range: no count, still a group
  job.Part(1, 1);
  job.Part(2, 1);
  job.Part(0, 1);
  job.Part(7, 1);
  EXPECT_EQ(job.Group(false).first, Groups({{1, 1}, {2, 1}}));
  EXPECT_EQ(job.Group(false).second, std::vector<int>({1, 0, 0}));
}
