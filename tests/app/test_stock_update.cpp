// The stock updates on plain data: which offcuts become stock sheets, what
// taking the used sheets off the stock leaves, and the result fingerprint.
#include "app/StockUpdate.h"

#include <gtest/gtest.h>

namespace {
UsedSheetRecord Sheet(int32_t length, int32_t width, int32_t serial) {
  UsedSheetRecord s;
  s.Length = length;
  s.Width = width;
  s.Serial = serial;
  return s;
}
OffcutRecord Offcut(int32_t sheet, int32_t x, int32_t y, int32_t x1, int32_t y1) {
  return {sheet, x, y, x1, y1};
}
PlacedPartRecord PartOn(int32_t sheet) {
  PlacedPartRecord p;
  p.SheetNo = sheet;
  return p;
}
}  // namespace

TEST(UsableOffcutsTest, OneKerfOffEachSideThatDoesNotReachTheSheetsEnd) {
  const UsedSheetRecord sheets[] = {Sheet(2800, 2070, 1)};
  struct Case {
    OffcutRecord offcut;
    int32_t minLength, minWidth;
    bool qualifies;
    int32_t length, width;
  };
  const Case cases[] = {
      // Inside the sheet: a kerf off both sizes, 596 < 600.
      {Offcut(1, 0, 0, 600, 2000), 600, 600, false, 0, 0},
      // Reaching the end of the length: no kerf along the length.
      {Offcut(1, 2200, 0, 2800, 2000), 600, 600, true, 600, 1996},
      // Reaching both ends.
      {Offcut(1, 2200, 70, 2800, 2070), 600, 600, true, 600, 2000},
      // Each size against its own threshold, as the offcut lies: 400 x 1200
      // would pass turned, but does not.
      {Offcut(1, 0, 0, 404, 1204), 1000, 300, false, 0, 0},
      {Offcut(1, 0, 0, 1204, 404), 1000, 300, true, 1200, 400},
      // A strip thinner than the kerf.
      {Offcut(1, 0, 0, 1000, 3), 0, 0, false, 0, 0},
      // Exactly zero is a size.
      {Offcut(1, 0, 0, 1000, 4), 0, 0, true, 996, 0},
      // A sheet number outside the used sheets.
      {Offcut(2, 0, 0, 1000, 1000), 0, 0, false, 0, 0},
      {Offcut(0, 0, 0, 1000, 1000), 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offcut.X << "," << c.offcut.Y << " " << c.offcut.X1 << ","
                                    << c.offcut.Y1);
    const auto got = UsableOffcuts(&c.offcut, 1, sheets, 1, 4, c.minLength, c.minWidth);
    ASSERT_EQ(got.size(), c.qualifies ? 1u : 0u);
    if (c.qualifies) {
      EXPECT_EQ(got[0].Length, c.length);
      EXPECT_EQ(got[0].Width, c.width);
    }
  }
}

TEST(UsableOffcutsTest, EqualOffcutsStaySeparateInTableOrder) {
  const UsedSheetRecord sheets[] = {Sheet(1000, 1000, 1), Sheet(2000, 1000, 2)};
  const OffcutRecord offcuts[] = {Offcut(2, 0, 0, 500, 1000), Offcut(1, 0, 0, 504, 504),
                                  Offcut(2, 500, 0, 1000, 1000), Offcut(1, 0, 504, 504, 1000)};
  const auto got = UsableOffcuts(offcuts, 4, sheets, 2, 4, 0, 0);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].Length, 496);
  EXPECT_EQ(got[0].Width, 1000);
  EXPECT_EQ(got[1].Length, 500);
  EXPECT_EQ(got[1].Width, 500);
  EXPECT_EQ(got[2].Length, 496);
  EXPECT_EQ(got[3].Width, 496);
}

TEST(SubtractUsedSheetsTest, SheetsComeOffTheFirstRowOfTheirSizeAndEmptyRowsGo) {
  // Rows: 2800x2070 x3, 2440x1220 x2, 2800x2070 x1, a row already at 0, a
  // negative row, an unreadable size.
  const std::vector<StockRow> rows = {{2800, 2070, 3}, {2440, 1220, 2}, {2800, 2070, 1},
                                      {1000, 1000, 0}, {500, 500, -2},  {-1, 2070, 5}};
  // Sheets 1-4 of 2800x2070 carry parts, sheet 5 of 2440x1220 does not,
  // sheet 6 of 2440x1220 does, and one size is in no row at all.
  const UsedSheetRecord sheets[] = {Sheet(2800, 2070, 1), Sheet(2800, 2070, 2), Sheet(2800, 2070, 3),
                                    Sheet(2800, 2070, 4), Sheet(2440, 1220, 5), Sheet(2440, 1220, 6),
                                    Sheet(3000, 1500, 7)};
  const PlacedPartRecord placed[] = {PartOn(1), PartOn(2), PartOn(2), PartOn(3),
                                     PartOn(4), PartOn(6), PartOn(7), PartOn(99)};
  const StockSubtraction s = SubtractUsedSheets(rows, sheets, 7, placed, 8);
  EXPECT_EQ(s.Quantities, (std::vector<int32_t>{0, 1, 0, 0, -2, 5}));
  EXPECT_EQ(s.Changed, (std::vector<bool>{true, true, true, false, false, false}));
  EXPECT_EQ(s.Kept, (std::vector<int>{1, 4, 5}));
}

TEST(ResultFingerprintTest, TellsResultsApart) {
  const UsedSheetRecord sheets[] = {Sheet(2800, 2070, 1)};
  const OffcutRecord offcuts[] = {Offcut(1, 0, 0, 100, 100)};
  PlacedPartRecord placed[] = {PartOn(1)};
  const uint64_t a = ResultFingerprint(placed, 1, offcuts, 1, sheets, 1);
  EXPECT_NE(a, 0u);
  EXPECT_EQ(a, ResultFingerprint(placed, 1, offcuts, 1, sheets, 1));
  placed[0].X = 4;
  EXPECT_NE(a, ResultFingerprint(placed, 1, offcuts, 1, sheets, 1));
  EXPECT_NE(ResultFingerprint(placed, 0, offcuts, 0, sheets, 0),
            ResultFingerprint(placed, 0, offcuts, 0, sheets, 1));
}
