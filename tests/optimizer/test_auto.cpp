// The automatic optimiser over whole jobs: hand-made layouts, sound layouts
// on random jobs, agreement with the step-by-step optimiser, threads,
// progress and input checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

#include "optimizer/Auto.h"
#include "platform/Exception.h"
#include "support_auto_jobs.h"

namespace {

// SheetNo, X, Y, X1, Y1, Rotated, PartId
using Placed = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>;
// SheetNo, X, Y, X1, Y1
using Offcut = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;

// Turns the records into tuples so that one EXPECT_EQ compares a whole layout. They stay in the
// order of the result, which makes that order part of what is compared.
std::vector<Placed> PlacedOf(const AutoResult& r) {
  std::vector<Placed> out;
  for (const PlacedPartRecord& p : r.PlacedParts)
    out.emplace_back(p.SheetNo, p.X, p.Y, p.X1, p.Y1, p.Rotated, p.PartId);
  return out;
}

std::vector<Offcut> OffcutsOf(const AutoResult& r) {
  std::vector<Offcut> out;
  for (const OffcutRecord& o : r.Offcuts)
    out.emplace_back(o.SheetNo, o.X, o.Y, o.X1, o.Y1);
  return out;
}

// One job with its complete expected result. PanelCount counts the sheets that hold something, so
// it can be lower than the highest SheetNo: where sheet 1 takes nothing and sheet 2 is filled, it
// is 1. CutLength comes to the sum of both extents over all pieces and offcuts.
struct HandCase {
  const char* Name;
  std::vector<StockRow> Stock;
  std::vector<OptimizerPartRow> Parts;
  std::vector<Placed> Pieces;
  std::vector<Offcut> Offcuts;
  int32_t PanelCount;
  int32_t Factor;
  int64_t CutLength;
};

// Layouts that no split draw can change: every piece fills its rectangle in
// at least one extent.
TEST(AutoOptimizer, HandMadeLayouts) {
  // MakePart gets length, width, quantity and part number here, and a last 1 forbids turning. To
  // trace one case: of three 50 x 50 pieces on 100 x 50 sheets, two fill sheet 1 and the third
  // leaves a 50 x 50 offcut on sheet 2. Factor is 50 for the half-full last sheet, and three
  // pieces and one offcut give a cut length of 4 x (50 + 50) = 400.
  const std::vector<HandCase> cases = {
      {"a filled sheet is copied onto the next sheets of its row while pieces last",
       {{100, 50, 4}},
       {MakePart(100, 50, 3, 1)},
       {{1, 0, 0, 100, 50, 0, 1}, {2, 0, 0, 100, 50, 0, 1}, {3, 0, 0, 100, 50, 0, 1}},
       {},
       3,
       100,
       450},
      {"copying stops at the first sheet of another row",
       {{100, 50, 2}, {200, 50, 2}},
       {MakePart(100, 50, 4, 1, 1)},
       {{1, 0, 0, 100, 50, 0, 1},
        {2, 0, 0, 100, 50, 0, 1},
        {3, 0, 0, 100, 50, 0, 1},
        {3, 100, 0, 200, 50, 0, 1}},
       {},
       3,
       100,
       600},
      {"copying stops at the last sheet",
       {{100, 50, 2}},
       {MakePart(100, 50, 5, 1)},
       {{1, 0, 0, 100, 50, 0, 1}, {2, 0, 0, 100, 50, 0, 1}},
       {},
       2,
       100,
       300},
      {"no copy when a part row has fewer pieces left than the sheet holds",
       {{100, 50, 3}},
       {MakePart(50, 50, 3, 1, 1)},
       {{1, 0, 0, 50, 50, 0, 1}, {1, 50, 0, 100, 50, 0, 1}, {2, 0, 0, 50, 50, 0, 1}},
       {{2, 50, 0, 100, 50}},
       2,
       50,
       400},
      {"a piece that fits nowhere stays out; a sheet that takes nothing is skipped",
       {{30, 30, 1}, {100, 50, 2}},
       {MakePart(200, 200, 1, 1), MakePart(50, 50, 2, 2)},
       {{2, 0, 0, 50, 50, 0, 2}, {2, 50, 0, 100, 50, 0, 2}},
       {},
       1,
       100,
       200},
      {"a piece that only fits turned lies turned",
       {{100, 50, 1}},
       {MakePart(50, 100, 1, 4)},
       {{1, 0, 0, 100, 50, 1, 4}},
       {},
       1,
       100,
       150},
      {"a piece that may not turn does not", {{100, 50, 1}}, {MakePart(50, 100, 1, 4, 1)}, {}, {}, 0, 0, 0},
      {"no sheets", {}, {MakePart(50, 50, 2, 1)}, {}, {}, 0, 0, 0},
      {"no pieces", {{100, 50, 2}}, {MakePart(50, 50, 0, 1)}, {}, {}, 0, 0, 0},
  };
  for (const HandCase& c : cases) {
    SCOPED_TRACE(c.Name);
    AutoJob job{c.Parts, MakeSheets(c.Stock)};
    const AutoResult r = RunAuto(job, 6, 1, 2);
    EXPECT_EQ(PlacedOf(r), c.Pieces);
    EXPECT_EQ(OffcutsOf(r), c.Offcuts);
    EXPECT_EQ(r.PanelCount, c.PanelCount);
    EXPECT_EQ(r.factor, c.Factor);
    EXPECT_EQ(r.cutLength, c.CutLength);
    EXPECT_EQ(r.PlacedCount, int32_t(c.Pieces.size()));
    // Empty text means no difference. This holds the step-by-step optimiser to the hand-made
    // numbers too, so the seeded comparisons further down use a yardstick checked on known
    // layouts.
    EXPECT_EQ(ResultDifferences(r, RunAutoReference(job, 6, 1)), "");
  }
}

// 121 pieces of 90 x 90 fit a 1000 x 1000 sheet at most, so the first
// sheet's pattern, leftovers and all, is copied onto the next two.
TEST(AutoOptimizer, APatternCopyRepeatsPiecesAndLeftovers) {
  // 363 is 3 x 121. If the first sheet takes n pieces, n is at most 121, so at least 242 are left
  // and both copies can be complete however well that sheet was filled.
  AutoJob job{{MakePart(90, 90, 363, 1)}, MakeSheets({{1000, 1000, 4}})};
  const AutoResult r = RunAuto(job, 4, 7, 1);
  EXPECT_EQ(LayoutFaults(job, r), "");
  // Takes one sheet out of the result with its number set to 0, since the same pattern on another
  // sheet would otherwise never compare equal. The pieces are sorted, so their order within the
  // sheet does not matter here; the offcuts are not, so theirs must repeat.
  auto sheetOf = [&](int32_t sheet) {
    std::vector<Placed> pieces;
    std::vector<Offcut> offcuts;
    for (Placed p : PlacedOf(r))
      if (std::get<0>(p) == sheet)
        std::get<0>(p) = 0, pieces.push_back(p);
    for (Offcut o : OffcutsOf(r))
      if (std::get<0>(o) == sheet)
        std::get<0>(o) = 0, offcuts.push_back(o);
    std::sort(pieces.begin(), pieces.end());
    return std::make_pair(pieces, offcuts);
  };
  const auto first = sheetOf(1);
  // Without these two checks, sheets with no pieces or no offcuts would compare equal and show
  // nothing about copying them.
  ASSERT_FALSE(first.first.empty());
  ASSERT_FALSE(first.second.empty());
  EXPECT_EQ(sheetOf(2), first);
  EXPECT_EQ(sheetOf(3), first);
}

struct JobShape {
  const char* Name;
  AutoJob (*Make)(uint32_t seed);
  uint32_t Jobs;
};

// Built on the first call and shared by two tests: the soundness test runs all 500 + 3 x 250 + 2 x
// 375 = 2,000 jobs, the joining test the first quarter of each shape.
const std::vector<JobShape>& JobShapes() {
  static const std::vector<JobShape> shapes = {
      {"mixed small jobs", [](uint32_t s) { return RandomAutoJob(s); }, 500},
      {"furniture in 1 mm steps", [](uint32_t s) { return RandomFurnitureJob(s, 1); }, 250},
      {"furniture in 10 mm steps", [](uint32_t s) { return RandomFurnitureJob(s, 10); }, 250},
      {"furniture in 50 mm steps", [](uint32_t s) { return RandomFurnitureJob(s, 50); }, 250},
      {"square bins", [](uint32_t s) { return RandomBinJob(s, false); }, 375},
      {"square bins, some rows may not turn", [](uint32_t s) { return RandomBinJob(s, true); }, 375},
  };
  return shapes;
}

// Every sheet of every result can be cut on a panel saw, pieces and
// offcuts together, besides every other property of a sound layout.
TEST(AutoOptimizer, LayoutsOfSeededJobsOfEveryShapeAreSoundAndCuttable) {
  for (const JobShape& shape : JobShapes()) {
    SCOPED_TRACE(shape.Name);
    for (uint32_t seed = 1; seed <= shape.Jobs; ++seed) {
      SCOPED_TRACE(seed);
      const AutoJob job = shape.Make(seed);
      const AutoResult r = RunAuto(job, 1 + int32_t(seed % 3), seed * 31, 2);
      EXPECT_EQ(LayoutFaults(job, r), "");
      // HasFailure looks at the whole test, so the first unsound layout ends both loops instead of
      // being followed by reports for up to 2,000 jobs.
      if (::testing::Test::HasFailure())
        return;
    }
  }
}

// Joining every pair of free rectangles that share an edge, as earlier
// versions did, gives sheets that no saw can cut; the checker sees it.
TEST(AutoOptimizer, JoiningAcrossEarlierCutsLeavesSheetsNoSawCanCut) {
  // Counts the jobs whose faults name the guillotine check. The division by 4 drops the remainder,
  // so 125 + 3 x 62 + 2 x 93 = 497 jobs run.
  int32_t faulty = 0;
  for (const JobShape& shape : JobShapes())
    for (uint32_t seed = 1; seed <= shape.Jobs / 4; ++seed) {
      const AutoJob job = shape.Make(seed);
      const std::string faults = LayoutFaults(job, RunAuto(job, 4, seed * 31, 2, AutoMergeRule::AnyEdge));
      faulty += faults.find("guillotine") != std::string::npos;
      // Joining two free rectangles along a full edge still covers nothing but free area. Even
      // under AnyEdge no overlap may appear; only the order of cuts is lost.
      EXPECT_EQ(faults.find("overlap"), std::string::npos) << faults;
    }
  // Guards the soundness test above: a checker blind to such sheets would let that test pass
  // without showing anything.
  EXPECT_GT(faulty, 5);
}

TEST(AutoOptimizer, GivesTheResultOfTheStepByStepOptimiser) {
  int32_t shuffled = 0, incomplete = 0, turned = 0, copies = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    const AutoJob job = RandomAutoJob(seed);
    const int32_t trials = 1 + int32_t(seed % 12);
    const AutoResult fast = RunAuto(job, trials, seed, 3);
    const AutoResult plain = RunAutoReference(job, trials, seed);
    EXPECT_EQ(ResultDifferences(fast, plain), "");
    if (::testing::Test::HasFailure())
      break;
    shuffled += job.Parts.size() > 4 && fast.Trial > trials / 2;
    incomplete += fast.PlacedCount < fast.PieceCount;
    for (const PlacedPartRecord& p : fast.PlacedParts)
      turned += p.Rotated;
    // Compares each record with the one before it and counts steps to the very next sheet number.
    // A step that skips a sheet does not count.
    for (size_t i = 1; i < fast.PlacedParts.size(); ++i)
      copies += fast.PlacedParts[i].SheetNo == fast.PlacedParts[i - 1].SheetNo + 1;
  }
  // The jobs reach what they are meant to: shuffled winners, pieces left
  // out, turned pieces, consecutive sheets.
  EXPECT_GT(shuffled, 10);
  EXPECT_GT(incomplete, 10);
  EXPECT_GT(turned, 10);
  EXPECT_GT(copies, 10);
}

// With many part rows the next row is found another way.
TEST(AutoOptimizer, GivesTheResultOfTheStepByStepOptimiserOnJobsOfManyRows) {
  // The last seeds make lists of 1,000 to 2,000 pieces: the index then
  // passes over whole stretches of the list at once.
  for (uint32_t seed = 1; seed <= 14; ++seed) {
    SCOPED_TRACE(seed);
    const bool large = seed > 12;
    const AutoJob job = large ? RandomManyRowsJob(seed, 700, 1300) : RandomManyRowsJob(seed);
    const int32_t trials = large ? 3 : 1 + int32_t(seed % 4) * 2;
    const AutoResult fast = RunAuto(job, trials, seed, 2);
    EXPECT_EQ(ResultDifferences(fast, RunAutoReference(job, trials, seed)), "");
    EXPECT_EQ(LayoutFaults(job, fast), "");
  }
}

// Sheets over 3.3 m and sizes a tenth apart: the index compares sides
// through coarser copies then, and must still pass over no row that fits.
TEST(AutoOptimizer, GivesTheResultOfTheStepByStepOptimiserOnJobsOfManyRowsOnLongSheets) {
  for (uint32_t seed = 21; seed <= 26; ++seed) {
    SCOPED_TRACE(seed);
    AutoJob job = RandomManyRowsJob(seed);
    for (UsedSheetRecord& sheet : job.Sheets) {
      sheet.Length *= 400;
      sheet.Width *= 400;
    }
    for (size_t i = 0; i < job.Parts.size(); ++i) {
      // Length and width each lose 0, 1 or 2 after scaling, the width's share changing every third
      // row, so nine pairs repeat: index 5 gives length - 2 and width - 1. This changes no fit of
      // a single piece on a sheet, because whole sizes that differed before scaling now differ by
      // at least 398.
      job.Parts[i].Length = job.Parts[i].Length * 400 - int32_t(i % 3);
      job.Parts[i].Width = job.Parts[i].Width * 400 - int32_t(i / 3 % 3);
    }
    const int32_t trials = 1 + int32_t(seed % 3) * 2;
    const AutoResult fast = RunAuto(job, trials, seed, 2);
    EXPECT_EQ(ResultDifferences(fast, RunAutoReference(job, trials, seed)), "");
    EXPECT_EQ(LayoutFaults(job, fast), "");
  }
}

TEST(AutoOptimizer, TheResultDoesNotDependOnTheNumberOfThreads) {
  for (uint32_t seed = 1000; seed < 1010; ++seed) {
    SCOPED_TRACE(seed);
    const AutoJob job = RandomAutoJob(seed);
    const AutoResult one = RunAuto(job, 25, seed, 1);
    // The run on one thread is the standard. With 40 threads there are more threads than the 25
    // trials to share out.
    for (int32_t threads : {2, 3, 8, 40})
      EXPECT_EQ(ResultDifferences(RunAuto(job, 25, seed, threads), one), "");
  }
}

TEST(AutoOptimizer, TheSeedIsRandomUntilSet) {
  AutoOptimizer a, b;
  EXPECT_NE(a.Seed(), b.Seed());
  a.SetSeed(42);
  EXPECT_EQ(a.Seed(), 42u);
}

TEST(AutoOptimizer, ProgressComesOncePerTrialInOrderOnTheCallingThread) {
  const AutoJob job = RandomAutoJob(5);
  for (int32_t threads : {1, 4}) {
    SCOPED_TRACE(threads);
    AutoOptimizer opt;
    opt.SetSeed(3);
    opt.SetThreadCount(threads);
    std::vector<int32_t> positions;
    bool elsewhere = false;
    const auto caller = std::this_thread::get_id();
    // The calls are expected on the calling thread alone, so the callback writes to plain locals.
    // The |= keeps a single stray call visible until the check after the run.
    opt.SetProgress([&](int32_t position) {
      positions.push_back(position);
      elsewhere |= std::this_thread::get_id() != caller;
    });
    opt.Init(job.Parts.data(), job.Sheets.data(), int32_t(job.Parts.size()), int32_t(job.Sheets.size()), 100);
    opt.Run();
    std::vector<int32_t> expected(100);
    for (int32_t i = 0; i < 100; ++i)
      expected[size_t(i)] = i;
    EXPECT_EQ(positions, expected);
    EXPECT_FALSE(elsewhere);
  }
}

TEST(AutoOptimizer, AFailingProgressCallbackEndsTheRun) {
  const AutoJob job = RandomAutoJob(9);
  for (int32_t threads : {1, 4}) {
    AutoOptimizer opt;
    opt.SetThreadCount(threads);
    int32_t calls = 0;
    // Throws on the third of 300 positions. Run must pass the exception on to its caller, with one
    // thread and with four, and the count of exactly 3 shows that no call follows the failed one.
    opt.SetProgress([&](int32_t) {
      if (++calls == 3)
        throw std::runtime_error("stop");
    });
    opt.Init(job.Parts.data(), job.Sheets.data(), int32_t(job.Parts.size()), int32_t(job.Sheets.size()), 300);
    EXPECT_THROW(opt.Run(), std::runtime_error);
    EXPECT_EQ(calls, 3);
  }
}

TEST(AutoOptimizer, TrialsRankByPlacedPiecesThenSheetsFactorCutLengthAndTrial) {
  const AutoRankKey base{false, 10, 3, 50, 1000, 5};
  auto with = [&](auto change) {
    AutoRankKey k = base;
    change(k);
    return k;
  };
  // Each of these ranks before base although it is worse in every later key.
  const std::vector<std::pair<const char*, AutoRankKey>> better = {
      {"more pieces placed",
       with([](AutoRankKey& k) { k.PlacedCount = 11, k.PanelCount = 9, k.Failed = false; })},
      {"fewer sheets", with([](AutoRankKey& k) { k.PanelCount = 2, k.factor = 99, k.cutLength = 9999; })},
      {"less full last sheet", with([](AutoRankKey& k) { k.factor = 49, k.cutLength = 9999; })},
      {"shorter cut length", with([](AutoRankKey& k) { k.cutLength = 999, k.Trial = 9; })},
      {"lower trial number", with([](AutoRankKey& k) { k.Trial = 4; })},
  };
  // A failed trial loses whatever its other keys say: this one has 50 pieces on one sheet.
  const AutoRankKey failed =
      with([](AutoRankKey& k) { k.Failed = true, k.PlacedCount = 50, k.PanelCount = 1; });
  EXPECT_TRUE(AutoRanksBefore(base, failed));
  EXPECT_FALSE(AutoRanksBefore(failed, base));
  for (size_t i = 0; i < better.size(); ++i) {
    SCOPED_TRACE(better[i].first);
    EXPECT_TRUE(AutoRanksBefore(better[i].second, base));
    // Asking both ways shows that the order is strict, and comparing base with itself below shows
    // that equal keys do not rank before each other. The trial number as last key decides between
    // trials that are otherwise equal.
    EXPECT_FALSE(AutoRanksBefore(base, better[i].second));
  }
  EXPECT_FALSE(AutoRanksBefore(base, base));
}

TEST(AutoOptimizer, TheYieldOfASheet) {
  // 40 of 63 is 63.49 %, given as 63. A hundredth of this area in whole numbers would be 0.
  EXPECT_EQ(AutoSheetFactor(40, 7, 9), 63);  // tiny sheet: 40 of 63 square tenths, no division by zero
  EXPECT_EQ(AutoSheetFactor(2500, 100, 50), 50);
  // 2800 x 2070 mm: a hundredth of the area is 5,796,000. The placed area
  // is rounded to single precision first, so 463,679,999 (79.99999 %)
  // counts as 463,680,000, and 463,679,967 (a step of 32 below) does not.
  EXPECT_EQ(AutoSheetFactor(463679999, 28000, 20700), 80);
  EXPECT_EQ(AutoSheetFactor(463679967, 28000, 20700), 79);
  // No overflow on the largest sheets.
  const int32_t huge = int32_t(1) << 30;
  // The area of 2^60 fits 64 bits, but a hundred times as much does not, so multiplying by 100
  // before dividing would overflow there.
  EXPECT_EQ(AutoSheetFactor(uint64_t(1) << 60, huge, huge), 100);
  EXPECT_EQ(AutoSheetFactor(uint64_t(1) << 59, huge, huge), 50);
}

// The trials draw the values of the standard engine, however far they
// draw: into the first regeneration, across it and beyond the next.
TEST(AutoOptimizer, TrialsDrawTheValuesOfTheStandardMersenneTwister) {
  for (const uint32_t seed : {0u, 1u, 5489u, 0x9E3779B9u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    std::mt19937 standard(seed);
    AutoMersenneTwister ours(seed);
    // The engine holds 624 numbers and makes new ones when they are used up. These 1,879 draws use
    // three full blocks and 7 numbers of a fourth. ASSERT stops at the first difference, after
    // which later draws would tell nothing new.
    for (int k = 0; k < 3 * 624 + 7; ++k)
      ASSERT_EQ(ours(), uint32_t(standard())) << "draw " << k;
  }
}

// Spoil changes the job or the number of trials; Message is a fragment the refusal must contain,
// with rows and sheets counted from 1.
struct BadInput {
  const char* Name;
  void (*Spoil)(AutoJob& job, int32_t& trials);
  const char* Message;
};

TEST(AutoOptimizer, BadInputIsRefusedWithAClearMessage) {
  const std::vector<BadInput> cases = {
      {"negative quantity", [](AutoJob& j, int32_t&) { j.Parts[1].Quantity = -1; },
       "Part row 2: the quantity"},
      {"length 0", [](AutoJob& j, int32_t&) { j.Parts[0].Length = 0; }, "Part row 1: the size"},
      {"negative width", [](AutoJob& j, int32_t&) { j.Parts[0].Width = -5; }, "Part row 1: the size"},
      {"part number 0", [](AutoJob& j, int32_t&) { j.Parts[1].PartId = 0; }, "part number 0"},
      {"part number twice", [](AutoJob& j, int32_t&) { j.Parts[1].PartId = 1; }, "part number 1"},
      {"sheet of no width", [](AutoJob& j, int32_t&) { j.Sheets[2].Width = 0; }, "Stock sheet 3"},
      {"sheets out of order", [](AutoJob& j, int32_t&) { std::swap(j.Sheets[0], j.Sheets[1]); },
       "out of order"},
      {"5,001 sheets",
       [](AutoJob& j, int32_t&) {
         j.Sheets = MakeSheets({{100, 100, MaxUsedSheets + 1}});
       },
       "Too many stock sheets: 5001"},
      {"10,001 part rows",
       [](AutoJob& j, int32_t&) {
         j.Parts.clear();
         // The <= makes one row more than the limit. Each has quantity 0, so the limit on pieces
         // is not reached and the refusal has to be about the rows.
         for (int32_t i = 0; i <= MaxPartRows; ++i)
           j.Parts.push_back(MakePart(10, 10, 0, i + 1));
       },
       "Too many part rows: 10001"},
      {"10,001 pieces", [](AutoJob& j, int32_t&) { j.Parts[0].Quantity = MaxPlacedParts; },
       "Too many pieces"},
      {"no trials", [](AutoJob&, int32_t& t) { t = 0; }, "trials"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.Name);
    // Made afresh for each case, so one case cannot spoil the next. Two rows allow a repeated part
    // number, three sheets allow a swap, and the single piece of the second row takes a first row
    // of MaxPlacedParts over the limit.
    AutoJob job{{MakePart(100, 50, 2, 1), MakePart(30, 30, 1, 2)}, MakeSheets({{200, 100, 3}})};
    int32_t trials = 5;
    c.Spoil(job, trials);
    AutoOptimizer opt;
    try {
      opt.Init(job.Parts.data(), job.Sheets.data(), int32_t(job.Parts.size()), int32_t(job.Sheets.size()),
               trials);
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message.contains(QString::fromUtf8(c.Message))) << e.Message.toStdString();
    }
    // A refused Init must leave nothing that Run would accept.
    EXPECT_THROW(opt.Run(), Exception);
  }
}

}  // namespace
