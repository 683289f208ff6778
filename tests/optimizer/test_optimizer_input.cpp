// The optimisers' input made from the sheet and part rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "optimizer/OptimizerInput.h"
#include "platform/Exception.h"

namespace {

// Checks how entered sheet and part rows become the optimiser's input: the order of the rows, one
// record per physical sheet, part sizes with kerf and edge bands, warnings, refusals and the trial
// count. The order tests compare the area sorts with fixed lists and with a plain exchange sort
// kept here as reference. The other row tests pass small tables through MakeOptimizerInput and
// read the returned structure, where rows count from 1 in their new order. Part fills a row with
// the fields the tests vary; band values are set afterwards where a test needs them.
PartRowValues Part(int32_t length, int32_t width, int32_t quantity, int32_t noRotate = 0) {
  PartRowValues p;
  p.Length = length;
  p.Width = width;
  p.Quantity = quantity;
  p.NoRotate = noRotate;
  return p;
}

TEST(OptimizerInput, SheetsGoSmallestFirstAndPartsLargestFirst) {
  EXPECT_EQ(SheetAreaOrder({2000u * 1000, 1000u * 1000, 3000u * 2000}), (std::vector<int32_t>{1, 0, 2}));
  // Both rows of 30 come before 20, and here they keep their entered order. That is a result of
  // the swaps, not a rule: in the list 10, 10, 50 below, the equal rows come out reversed.
  EXPECT_EQ(PartAreaOrder({10, 30, 20, 30}), (std::vector<int32_t>{1, 3, 2, 0}));
  // The exchange sort is not stable: A and B of equal area, then smaller C.
  EXPECT_EQ(SheetAreaOrder({50, 50, 10}), (std::vector<int32_t>{2, 1, 0}));
  EXPECT_EQ(PartAreaOrder({10, 10, 50}), (std::vector<int32_t>{2, 1, 0}));
  EXPECT_TRUE(SheetAreaOrder({}).empty());
  // Areas beyond 32 bits order correctly.
  EXPECT_EQ(SheetAreaOrder({RowArea(100000, 100000), RowArea(10, 10)}), (std::vector<int32_t>{1, 0}));
}

// The exchange sort written plainly: each place takes the best row after
// it, swapping with every row on the way that beats the one it holds.
std::vector<int32_t> PlainExchangeOrder(std::vector<uint64_t> key, bool ascending) {
  std::vector<int32_t> order(key.size());
  for (size_t i = 0; i < key.size(); ++i)
    order[i] = int32_t(i);
  // Written as i + 1 < size because size() - 1 would wrap round to a huge unsigned number for an
  // empty list, which the random cases can produce.
  for (size_t i = 0; i + 1 < key.size(); ++i)
    for (size_t j = i + 1; j < key.size(); ++j)
      if (ascending ? key[j] < key[i] : key[j] > key[i]) {
        // Key and index move together, so order[i] still names the original row of key[i]. For 50,
        // 50, 10 ascending, the first 50 changes places with 10 and lands behind the second: 2, 1,
        // 0.
        std::swap(key[i], key[j]);
        std::swap(order[i], order[j]);
      }
  return order;
}

// Rows of equal area keep the exchange sort's own order: short lists with
// few areas (every pattern of equal and better rows turns up), long ones
// with many or few, and lists in runs up, down and in a saw tooth.
TEST(OptimizerInput, TheOrderIsThatOfThePlainExchangeSort) {
  // A fixed seed, with plain remainders instead of library distributions, gives the same lists on
  // every run and platform, so a failing trace number can be reproduced.
  std::mt19937_64 random(20261213);
  auto expectPlainOrder = [](const std::vector<uint64_t>& areas) {
    EXPECT_EQ(PartAreaOrder(areas), PlainExchangeOrder(areas, false));
    EXPECT_EQ(SheetAreaOrder(areas), PlainExchangeOrder(areas, true));
  };
  for (int k = 0; k < 3000; ++k) {
    // From 0 to 23 rows, so the empty and the one-row list are covered too.
    std::vector<uint64_t> areas(random() % 24);
    const uint64_t distinct = 1 + random() % 5;
    for (uint64_t& a : areas)
      a = 1 + random() % distinct;
    SCOPED_TRACE(k);
    expectPlainOrder(areas);
  }
  struct Case {
    size_t rows;
    uint64_t distinct;  // areas drawn from this many values
    int runs;           // 0 as drawn, 1 ascending, 2 descending, 3 saw tooth
  };
  for (const Case c : {Case{1000, 1000000, 0}, Case{1500, 30, 0}, Case{700, 3, 0}, Case{500, 40, 1},
                       Case{500, 40, 2}, Case{800, 50, 3}, Case{300, 300, 1}}) {
    std::vector<uint64_t> areas(c.rows);
    for (uint64_t& a : areas)
      a = 1 + random() % c.distinct;
    if (c.runs == 1)
      std::sort(areas.begin(), areas.end());
    // Sorting ascending through reverse iterators leaves the list descending when read forwards.
    if (c.runs == 2)
      std::sort(areas.rbegin(), areas.rend());
    // Replaces the drawn values: with 50 areas the list climbs 1, 8, 15 up to 50, then drops to 7
    // and climbs again.
    for (size_t i = 0; c.runs == 3 && i < areas.size(); ++i)
      areas[i] = 1 + (i * 7) % c.distinct;
    SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.distinct << " areas, runs " << c.runs);
    expectPlainOrder(areas);
  }
}

TEST(OptimizerInput, EverySheetOfARowBecomesARecordInTheNewOrder) {
  const OptimizerInput in =
      MakeOptimizerInput({{30000, 20000, 2}, {20000, 10000, 3}, {10000, 10000, 0}}, {Part(5000, 3000, 1)}, 4);
  EXPECT_EQ(in.SheetOrder, (std::vector<int32_t>{2, 1, 0}));
  // ASSERT rather than EXPECT, because the loop below would index past the end of a shorter list.
  ASSERT_EQ(in.UsedSheets.size(), 5u);
  // SheetRow counts from 1 in the new order. The row of quantity 0 is sorted first and keeps
  // number 1 but yields no record, so the records start at row 2.
  const int32_t rows[] = {2, 2, 2, 3, 3};
  for (size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(in.UsedSheets[k].Serial, int32_t(k) + 1);
    EXPECT_EQ(in.UsedSheets[k].SheetRow, rows[k]);
    EXPECT_EQ(in.UsedSheets[k].Length, k < 3 ? 20000 : 30000);
    EXPECT_EQ(in.UsedSheets[k].Width, k < 3 ? 10000 : 20000);
    EXPECT_EQ(in.UsedSheets[k].RowQuantity, k < 3 ? 3 : 2);
  }
}

// Bands on the width edges shorten the length and bands on the length edges narrow the width; then
// the kerf of 4 is added. For the banded part that is 5000 - 20 - 20 + 4 = 4964 and 3000 - 10 - 0
// + 4 = 2994.
TEST(OptimizerInput, PartsCarryKerfAndBandsAndTheirNewRowNumber) {
  PartRowValues banded = Part(5000, 3000, 2, 1);
  banded.LengthEdgeBands[0] = 10;  // "1" mm
  banded.LengthEdgeBands[1] = 0;
  banded.WidthEdgeBands[0] = 20;
  banded.WidthEdgeBands[1] = 20;
  PartRowValues unreadable = Part(400, 300, 3);
  unreadable.WidthEdgeBands[0] = 20;
  unreadable.WidthEdgeBands[1] = -1;  // the cell does not read as a length
  const OptimizerInput in =
      MakeOptimizerInput({{28000, 20700, 1}}, {unreadable, banded, Part(100, 100, 0)}, 4);
  EXPECT_EQ(in.PartOrder, (std::vector<int32_t>{1, 0, 2}));
  ASSERT_EQ(in.PartRows.size(), 3u);
  const OptimizerPartRow& a = in.PartRows[0];
  EXPECT_EQ(a.Length, 4964);
  EXPECT_EQ(a.Width, 2994);
  EXPECT_EQ(a.Quantity, 2);
  EXPECT_EQ(a.PartId, 1);
  EXPECT_EQ(a.NoRotate, 1);
  const OptimizerPartRow& b = in.PartRows[1];
  EXPECT_EQ(b.Length, 404);  // both width-edge bands left out
  EXPECT_EQ(b.Width, 304);
  EXPECT_EQ(b.PartId, 2);
  // A part row of quantity 0 keeps its place and its type record, but adds nothing to the 2 + 3
  // pieces to place.
  EXPECT_EQ(in.PartRows[2].Quantity, 0);
  EXPECT_EQ(in.PartsToPlace, 5);
  ASSERT_EQ(in.PartTypes.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const PartTypeRecord& t = in.PartTypes[i];
    const OptimizerPartRow& p = in.PartRows[i];
    EXPECT_EQ(std::make_tuple(t.Length, t.Width, t.Quantity, t.PartId, t.NoRotate),
              std::make_tuple(p.Length, p.Width, p.Quantity, p.PartId, p.NoRotate));
  }
  ASSERT_EQ(in.BandWarnings.size(), 1u);
  // The part was entered first; the warning gives its row after sorting.
  EXPECT_EQ(in.BandWarnings[0].Row, 2);
  EXPECT_TRUE(in.BandWarnings[0].WidthEdges);
}

// One unreadable band of a pair, in either slot, is enough for a warning, and each pair warns
// separately. The 500 x 500 part was entered second but sorts first, hence row 1 in both.
TEST(OptimizerInput, BandWarningsComeInRowOrderLengthEdgesFirst) {
  PartRowValues p = Part(500, 500, 1);
  p.LengthEdgeBands[1] = -1;
  p.WidthEdgeBands[0] = -1;
  const OptimizerInput in = MakeOptimizerInput({{1000, 1000, 1}}, {Part(100, 100, 1), p}, 0);
  ASSERT_EQ(in.BandWarnings.size(), 2u);
  EXPECT_EQ(in.BandWarnings[0].Row, 1);
  EXPECT_FALSE(in.BandWarnings[0].WidthEdges);
  EXPECT_EQ(in.BandWarnings[1].Row, 1);
  EXPECT_TRUE(in.BandWarnings[1].WidthEdges);
  EXPECT_EQ(BandDataWarningText("2", "500", "300"),
            "Banding data (2) for part (500x300)  is wrong. It will be disregarded");
}

// One input that must throw. Message is a fragment the exception's text has to contain, not the
// whole text.
struct Refusal {
  const char* Name;
  std::vector<SheetRowValues> Sheets;
  std::vector<PartRowValues> Parts;
  const char* Message;
};

TEST(OptimizerInput, BadRowsAreRefusedBeforeAnythingIsBuilt) {
  PartRowValues thin = Part(50, 50, 1);
  thin.LengthEdgeBands[0] = 30;
  thin.LengthEdgeBands[1] = 30;
  // The row numbers expected here count from 1 in the order listed. The limits on sheets and
  // pieces apply to the sum over all rows, as 2500 + 2501 shows, and part rows have a limit of
  // their own that counts even rows of quantity 0. The thin part fails because its bands take 60
  // from a width of 50.
  const std::vector<Refusal> cases = {
      {"no sheets", {}, {Part(10, 10, 1)}, "empty"},
      {"no parts", {{100, 100, 1}}, {}, "empty"},
      {"unreadable sheet length", {{100, 100, 1}, {-1, 100, 1}}, {Part(10, 10, 1)}, "Stock sheet row 2"},
      {"negative sheet quantity", {{100, 100, -1}}, {Part(10, 10, 1)}, "Stock sheet row 1: the quantity"},
      {"unreadable part width", {{100, 100, 1}}, {Part(10, 10, 1), Part(10, -1, 1)}, "Part row 2"},
      {"unreadable part quantity", {{100, 100, 1}}, {Part(10, 10, -1)}, "Part row 1: the quantity"},
      {"bands wider than the part", {{100, 100, 1}}, {thin}, "Part row 1: the size"},
      {"5,001 sheets",
       {{100, 100, 2500}, {100, 100, 2501}},
       {Part(10, 10, 1)},
       "Too many stock sheets: 5001"},
      {"10,001 pieces", {{100, 100, 1}}, {Part(10, 10, 10000), Part(10, 10, 1)}, "Too many pieces: 10001"},
      {"10,001 part rows",
       {{100, 100, 1}},
       std::vector<PartRowValues>(10001, Part(10, 10, 0)),
       "Too many part rows: 10001"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      MakeOptimizerInput(c.Sheets, c.Parts, 4);
      // Reached only when nothing was thrown; without it an accepted bad row would pass the test
      // unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message.contains(QString::fromUtf8(c.Message))) << e.Message.toStdString();
    }
  }
}

// Adding the kerf must not wrap: INT32_MAX + 65535 is refused, while INT32_MAX - 4 + 4 is exactly
// the largest value that fits and is accepted.
TEST(OptimizerInput, SizesNearTheInt32LimitDoNotOverflow) {
  EXPECT_THROW(MakeOptimizerInput({{100, 100, 1}}, {Part(INT32_MAX, 10, 1)}, 65535), Exception);
  const OptimizerInput in = MakeOptimizerInput({{INT32_MAX, INT32_MAX, 1}}, {Part(INT32_MAX - 4, 10, 1)}, 4);
  EXPECT_EQ(in.PartRows[0].Length, INT32_MAX);
}

TEST(OptimizerInput, TheSettingChoosesTheNumberOfTrials) {
  // Settings outside 0 to 2, on either side, get the 500 trials of setting 2.
  const std::pair<int32_t, int32_t> cases[] = {{0, 100}, {1, 300}, {2, 500}, {-1, 500}, {3, 500}};
  for (const auto& [autoparam, trials] : cases)
    EXPECT_EQ(AutoTrialCount(autoparam), trials) << "autoparam " << autoparam;
}

}  // namespace
