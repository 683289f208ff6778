#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "optimizer/Nova.h"

namespace {

OptimizerPartRow Row(int32_t length, int32_t width, int32_t quantity, int32_t partId, int32_t noRotate = 0) {
  OptimizerPartRow r;
  r.Length = length;
  r.Width = width;
  r.Quantity = quantity;
  r.PartId = partId;
  r.NoRotate = noRotate;
  return r;
}

struct Job {
  std::vector<OptimizerPartRow> Rows;
  int32_t SheetLength = 0;
  int32_t SheetWidth = 0;
  float Alpha = 0.001f;
  uint32_t MaxCombinations = 20000;
  uint32_t TargetPercent = 100;
};

class NovaTest : public ::testing::Test {
 protected:
  void SetUp() override { Nova.SetDiagnostics(&Diag); }
  bool Init(const Job& job) {
    return Nova.Init(job.Rows.data(), static_cast<uint32_t>(job.Rows.size()), job.MaxCombinations, job.Alpha,
                     job.SheetLength, job.SheetWidth, job.TargetPercent);
  }
  bool HasCandidate(uint64_t totalArea, uint64_t internalWaste) const {
    for (const NovaSolution& c : Nova.GetPool()) {
      if (c.TotalArea == totalArea && c.InternalWaste == internalWaste)
        return true;
    }
    return false;
  }
  void ExpectPoolOrdered() const {
    const auto& pool = Nova.GetPool();
    for (std::size_t i = 1; i < pool.size(); ++i)
      EXPECT_LE(pool[i - 1].TW, pool[i].TW) << "at " << i;
  }

  NovaOptimizer Nova;
  std::ostringstream Diag;
};

// Several rows: seven generations, ending when nothing new is made.
Job MixedJob() {
  Job job;
  job.Rows = {Row(3000, 2000, 4, 1), Row(4500, 3500, 3, 2), Row(5000, 1200, 6, 3), Row(2200, 1800, 5, 4)};
  job.SheetLength = 28000;
  job.SheetWidth = 20700;
  return job;
}

// 300 distinct rows: the first generation alone tries 90,000 pairs, enough
// to let messages through while it is built.
Job ManyRowsJob() {
  Job job = MixedJob();
  job.Rows.clear();
  for (int32_t i = 0; i < 300; ++i)
    job.Rows.push_back(Row(1000 + 7 * i, 800 + 3 * i, 1, i + 1, 1));
  job.MaxCombinations = 5000;
  return job;
}

TEST_F(NovaTest, InitSeedsThenStripsInBothLists) {
  // 5 pieces allowed; the sheet takes 7 along its length, 5 across.
  Job job;
  job.Rows = {Row(300, 200, 5, 7)};
  job.SheetLength = 2100;
  job.SheetWidth = 1000;
  ASSERT_TRUE(Init(job));
  const auto& pool = Nova.GetPool();
  ASSERT_EQ(pool.size(), 6u);
  struct Expected {
    int32_t Length, Height, Pieces;
    bool Rotated;
  };
  const Expected expected[] = {{300, 200, 1, false},  {200, 300, 1, true},  {1500, 200, 5, false},
                               {300, 1000, 5, false}, {1000, 300, 5, true}, {200, 900, 3, true}};
  for (std::size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const NovaSolution& c = pool[k];
    EXPECT_EQ(c.Length, expected[k].Length);
    EXPECT_EQ(c.Height, expected[k].Height);
    ASSERT_EQ(c.Parts.size(), static_cast<std::size_t>(expected[k].Pieces));
    EXPECT_EQ(c.PartCount(), expected[k].Pieces);
    EXPECT_EQ(c.TypeCountOf(0), static_cast<uint32_t>(expected[k].Pieces));
    EXPECT_EQ(c.TotalArea, uint64_t(c.Length) * c.Height);
    EXPECT_EQ(c.InternalWaste, 0u);
    EXPECT_EQ(c.TW, 2100u * 1000u - c.TotalArea);
    EXPECT_EQ(c.pi, static_cast<int32_t>(c.TotalArea * 100 / (2100 * 1000)));
    EXPECT_TRUE(c.WasteRects.empty());
    for (const NovaPlacedPart& p : c.Parts) {
      EXPECT_EQ(p.PartId, 7);
      EXPECT_EQ(p.TypeIndex, 0);
      EXPECT_EQ(p.Rotated, expected[k].Rotated);
      EXPECT_EQ(p.Length, expected[k].Rotated ? 200 : 300);
    }
  }
  // The length strip of 5: X = 0, L, 2L, 3L, 4L.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(pool[2].Parts[k].X, 300 * k);
    EXPECT_EQ(pool[2].Parts[k].Y, 0);
    EXPECT_EQ(pool[3].Parts[k].Y, 200 * k);
    EXPECT_EQ(pool[3].Parts[k].X, 0);
  }
  // Newest holds the same candidates in the same order.
  ASSERT_EQ(Nova.GetNewest().size(), pool.size());
  for (std::size_t k = 0; k < pool.size(); ++k) {
    EXPECT_EQ(Nova.GetNewest()[k].Length, pool[k].Length);
    EXPECT_EQ(Nova.GetNewest()[k].Height, pool[k].Height);
  }
  EXPECT_TRUE(Nova.GetUnderConstruction().empty());
  EXPECT_EQ(Nova.GetAvailability(0), 5u);
}

TEST_F(NovaTest, InitSeedCases) {
  struct Case {
    const char* Name;
    OptimizerPartRow Row;
    std::size_t PoolSize;
    uint32_t Availability;
  };
  // Sheet 1000 x 500 (area 500,000).
  const Case cases[] = {
      {"square that may turn: two equal seeds, no strips", Row(300, 300, 1, 1), 2, 1},
      {"one piece left: no strips", Row(100, 100, 1, 1, 1), 1, 1},
      {"fits once along the width: length strip only", Row(100, 300, 3, 1, 1), 2, 3},
      {"fits only turned", Row(300, 800, 2, 1), 1, 2},
      {"no-rotate row that fits only turned: nothing", Row(300, 800, 2, 1, 1), 0, 2},
      {"availability capped by sheet area over piece area", Row(400, 400, 50, 1, 1), 2, 3},
      {"zero quantity: not seeded", Row(100, 100, 0, 1), 0, 0},
      {"negative quantity: not seeded", Row(100, 100, -4, 1), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Job job;
    job.Rows = {c.Row};
    job.SheetLength = 1000;
    job.SheetWidth = 500;
    EXPECT_EQ(Init(job), c.PoolSize > 0);
    EXPECT_EQ(Nova.GetPool().size(), c.PoolSize);
    EXPECT_EQ(Nova.GetAvailability(0), c.Availability);
  }
  // A square that may turn gives two equal seeds, both kept.
  Job square;
  square.Rows = {Row(300, 300, 1, 1)};
  square.SheetLength = 1000;
  square.SheetWidth = 500;
  ASSERT_TRUE(Init(square));
  ASSERT_EQ(Nova.GetPool().size(), 2u);
  EXPECT_FALSE(Nova.GetPool()[0].Parts[0].Rotated);
  EXPECT_TRUE(Nova.GetPool()[1].Parts[0].Rotated);
  EXPECT_TRUE(Nova.GetPool()[0] == Nova.GetPool()[1]);
}

TEST_F(NovaTest, InitRefusals) {
  struct Case {
    const char* Name;
    std::vector<OptimizerPartRow> Rows;
    int32_t SheetLength, SheetWidth;
    const char* Message;
  };
  const Case cases[] = {
      {"no rows", {}, 1000, 500, "Panel too small -  error\n"},
      {"no row fits",
       {Row(1200, 100, 2, 1, 1), Row(600, 600, 1, 2)},
       1000,
       500,
       "Panel too small -  error\n"},
      {"sheet longer than positions hold", {Row(100, 100, 1, 1)}, 65536, 500, "out of range"},
      {"sheet wider than positions hold", {Row(100, 100, 1, 1)}, 500, 70000, "out of range"},
      {"empty sheet", {Row(100, 100, 1, 1)}, 0, 500, "out of range"},
      {"negative sheet", {Row(100, 100, 1, 1)}, 1000, -5, "out of range"},
      {"row without width", {Row(100, 100, 1, 1), Row(100, 0, 1, 2)}, 1000, 500, "Part row 2 has no size"},
      {"row with negative length", {Row(-100, 100, 1, 1)}, 1000, 500, "Part row 1 has no size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Diag.str("");
    Job job;
    job.Rows = c.Rows;
    job.SheetLength = c.SheetLength;
    job.SheetWidth = c.SheetWidth;
    EXPECT_FALSE(Init(job));
    EXPECT_NE(Diag.str().find(c.Message), std::string::npos) << Diag.str();
  }
  // The largest sheet the positions hold is taken.
  Job largest;
  largest.Rows = {Row(65535, 65535, 1, 1)};
  largest.SheetLength = 65535;
  largest.SheetWidth = 65535;
  EXPECT_TRUE(Init(largest));
  // More rows than the part-row block holds.
  std::vector<OptimizerPartRow> many(MaxPartRows + 1, Row(10, 10, 1, 1));
  Diag.str("");
  EXPECT_FALSE(Nova.Init(many.data(), MaxPartRows + 1, 20000, 0.001f, 1000, 500, 92));
  EXPECT_NE(Diag.str().find("Part rows out of range"), std::string::npos);
}

TEST_F(NovaTest, ResetTwiceLeavesConstructedState) {
  Job job = MixedJob();
  ASSERT_TRUE(Init(job));
  ASSERT_EQ(Nova.GenSol(), NovaOptimizer::ResultAllSolutionsCreated);
  Nova.Reset();
  Nova.Reset();
  EXPECT_TRUE(Nova.GetPool().empty());
  EXPECT_TRUE(Nova.GetNewest().empty());
  EXPECT_TRUE(Nova.GetUnderConstruction().empty());
  EXPECT_EQ(Nova.GetAvailability(0), 0u);
  EXPECT_EQ(Nova.ElapsedText(), "");
  // A new run after Reset gives the same result as the first.
  ASSERT_TRUE(Init(job));
  EXPECT_EQ(Nova.GenSol(), NovaOptimizer::ResultAllSolutionsCreated);
}

TEST_F(NovaTest, FirstGenerationWithoutCombinationKeepsInitOrder) {
  // The first seed has more waste than the second; no pair fits the sheet.
  Job job;
  job.Rows = {Row(50, 70, 1, 1, 1), Row(60, 60, 1, 2, 1)};
  job.SheetLength = 100;
  job.SheetWidth = 100;
  std::vector<std::vector<int32_t>> reports;
  NovaCallbacks callbacks;
  callbacks.GenerationStarted = [&](int32_t g, std::size_t n, int32_t pi) {
    reports.push_back({g, static_cast<int32_t>(n), pi});
  };
  Nova.SetCallbacks(callbacks);
  ASSERT_TRUE(Init(job));
  EXPECT_EQ(Nova.GenSol(), NovaOptimizer::ResultAllSolutionsCreated);
  EXPECT_EQ(Nova.StopReasonText(), "All solutions created");
  ASSERT_EQ(Nova.GetPool().size(), 2u);
  EXPECT_EQ(Nova.GetPool()[0].Parts[0].PartId, 1);
  EXPECT_EQ(Nova.GetPool()[1].Parts[0].PartId, 2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (std::vector<int32_t>{1, 2, 35}));
}

TEST_F(NovaTest, WasteTestAtItsBoundary) {
  // Sheet 1000 x 101. A (100 x 50) above B (60 x 50) leaves a gap of 40 x 50
  // = 2000 in a bounding area of 100 x 100: accepted in generation 1 when
  // trunc(alpha x 10000) x 2 >= 2000. Row 3 fits nowhere but allows a
  // piece, so no pair ever uses every available piece.
  struct Case {
    float Alpha;
    bool Accepted;
  };
  const Case cases[] = {{0.1f, true}, {0.0999f, false}, {0.5f, true}, {0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Alpha);
    Job job;
    job.Rows = {Row(100, 50, 1, 1, 1), Row(60, 50, 1, 2, 1), Row(500, 200, 1, 3, 1)};
    job.SheetLength = 1000;
    job.SheetWidth = 101;
    job.Alpha = c.Alpha;
    ASSERT_TRUE(Init(job));
    EXPECT_EQ(Nova.GenSol(), NovaOptimizer::ResultAllSolutionsCreated);
    EXPECT_EQ(HasCandidate(10000, 2000), c.Accepted);
    // Side by side along the length the two leave no gap: always accepted.
    EXPECT_TRUE(HasCandidate(8000, 0));
    EXPECT_EQ(Nova.GetPool().size(), c.Accepted ? 4u : 3u);
  }
}

TEST_F(NovaTest, CombinationMustBeStrictlySmallerThanSheet) {
  // Two pieces whose lengths add up to the sheet's length exactly are not
  // put side by side; one tenth less and they are.
  for (int32_t sheetLength : {1000, 1001}) {
    SCOPED_TRACE(sheetLength);
    Job job;
    job.Rows = {Row(600, 100, 1, 1, 1), Row(400, 100, 1, 2, 1), Row(500, 200, 1, 3, 1)};
    job.SheetLength = sheetLength;
    job.SheetWidth = 150;
    ASSERT_TRUE(Init(job));
    Nova.GenSol();
    EXPECT_EQ(HasCandidate(uint64_t(1000) * 100, 0), sheetLength == 1001);
  }
}

TEST_F(NovaTest, WasteLimitDoesNotWrap) {
  EXPECT_EQ(NovaOptimizer::WasteLimit(0.001f, 1000000, 1), 2000u);
  EXPECT_EQ(NovaOptimizer::WasteLimit(0.1f, 10000, 1), 2000u);
  EXPECT_EQ(NovaOptimizer::WasteLimit(0.0999f, 10000, 1), 1996u);  // 0.0999f is a little less
  // 1e9 x 60 x 2 is far beyond 32 bits.
  EXPECT_EQ(NovaOptimizer::WasteLimit(0.25f, 4000000000u, 60), uint64_t{1000000000} * 120);
  EXPECT_EQ(NovaOptimizer::WasteLimit(-0.5f, 10000, 3), 0u);
  EXPECT_EQ(NovaOptimizer::WasteLimit(1e30f, 4000000000u, 1000), UINT64_MAX);
}

TEST_F(NovaTest, TargetAndAllPartsStops) {
  // A (499 x 990) beside B makes the best layout; row C fits nowhere but
  // allows a piece, which keeps a pair from using every available piece.
  struct Case {
    const char* Name;
    int32_t BLength, BWidth;
    bool WithC;
    uint32_t Target;
    float Alpha;
    int32_t Result;
    std::size_t PoolSize;
  };
  const Case cases[] = {
      {"pi 98 passes target 92", 498, 990, true, 92, 0.001f, NovaOptimizer::ResultOptimalReached, 3},
      {"pi 98 does not pass target 98", 498, 990, true, 98, 0.001f, NovaOptimizer::ResultAllSolutionsCreated,
       3},
      {"target 100 never reached", 498, 990, true, 100, 0.001f, NovaOptimizer::ResultAllSolutionsCreated, 3},
      {"every piece used: waste test skipped", 400, 500, false, 92, 0.001f, NovaOptimizer::ResultAllPartsUsed,
       3},
      {"large waste without every piece: refused", 400, 500, true, 92, 0.001f,
       NovaOptimizer::ResultAllSolutionsCreated, 2},
      {"target wins over all parts used", 498, 990, false, 92, 0.001f, NovaOptimizer::ResultOptimalReached,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Job job;
    job.Rows = {Row(499, 990, 1, 1, 1), Row(c.BLength, c.BWidth, 1, 2, 1)};
    if (c.WithC)
      job.Rows.push_back(Row(10, 1001, 1, 3, 1));
    job.SheetLength = 1000;
    job.SheetWidth = 1000;
    job.TargetPercent = c.Target;
    job.Alpha = c.Alpha;
    ASSERT_TRUE(Init(job));
    EXPECT_EQ(Nova.GenSol(), c.Result);
    EXPECT_EQ(Nova.GetResult(), c.Result);
    EXPECT_EQ(Nova.GetPool().size(), c.PoolSize);
    ExpectPoolOrdered();
    if (c.PoolSize == 3) {
      // The combination was merged and leads the pool.
      EXPECT_EQ(Nova.GetPool()[0].Parts.size(), 2u);
      EXPECT_EQ(Nova.GetPool()[0].Length, 499 + c.BLength);
    }
    if (c.Result == NovaOptimizer::ResultOptimalReached || c.Result == NovaOptimizer::ResultAllPartsUsed) {
      // The run ended at the first such pair: the mirror pair was not tried.
      EXPECT_EQ(Nova.GetUnderConstruction().size(), 1u);
    }
  }
}

TEST_F(NovaTest, ListLimits) {
  // Four distinct pieces, q1 each, on a large sheet with a lenient waste
  // factor: generation 1 makes 24 combinations of 12 keys.
  Job job;
  job.Rows = {Row(100, 200, 1, 1, 1), Row(150, 120, 1, 2, 1), Row(130, 170, 1, 3, 1), Row(90, 110, 1, 4, 1)};
  job.SheetLength = 10000;
  job.SheetWidth = 10000;
  job.Alpha = 1.0f;

  // UnderConstruction holds 2 x 5 = 10: the eleventh accepted combination
  // ends the run, after the generation is merged.
  job.MaxCombinations = 5;
  ASSERT_TRUE(Init(job));
  EXPECT_EQ(Nova.GenSol(), NovaOptimizer::ResultMax1);
  EXPECT_EQ(Nova.StopReasonText(), "Calculation stopped (max1)");
  EXPECT_LE(Nova.GetUnderConstruction().size(), 10u);
  EXPECT_EQ(Nova.GetGeneration(), 1);
  ExpectPoolOrdered();

  // The pool stops at MaxCombinations - 1 candidates and is ordered.
  job.MaxCombinations = 12;
  ASSERT_TRUE(Init(job));
  EXPECT_EQ(Nova.GenSol(), NovaOptimizer::ResultMax2);
  EXPECT_EQ(Nova.StopReasonText(), "Calculation stopped (max2)");
  EXPECT_EQ(Nova.GetPool().size(), 11u);
  ExpectPoolOrdered();

  // Limits too small to hold anything still end the run.
  for (uint32_t max : {0u, 1u, 2u}) {
    SCOPED_TRACE(max);
    job.MaxCombinations = max;
    ASSERT_TRUE(Init(job));
    const int32_t r = Nova.GenSol();
    EXPECT_TRUE(r == NovaOptimizer::ResultMax1 || r == NovaOptimizer::ResultMax2) << r;
  }
}

TEST_F(NovaTest, AlphaGrowsWithEveryMerge) {
  Job job = MixedJob();
  ASSERT_TRUE(Init(job));
  Nova.GenSol();
  float expected = job.Alpha;
  for (int32_t g = 1; g < Nova.GetGeneration(); ++g)
    expected = static_cast<float>(expected * 1.2);
  EXPECT_GE(Nova.GetGeneration(), 3);
  EXPECT_EQ(Nova.GetAlpha(), expected);
}

TEST_F(NovaTest, StopBetweenGenerations) {
  const Job job = MixedJob();
  bool stop = false;
  std::size_t poolAtStop = 0;
  QString caption;
  NovaCallbacks callbacks;
  callbacks.GenerationStarted = [&](int32_t g, std::size_t n, int32_t) {
    if (g == 2) {
      stop = true;
      poolAtStop = n;
    }
  };
  callbacks.Stopped = [&](const QString& text) { caption = text; };
  Nova.SetCallbacks(callbacks);
  Nova.SetStopFlag(&stop);
  ASSERT_TRUE(Init(job));
  EXPECT_EQ(Nova.GenSol(), NovaOptimizer::ResultManualStop);
  EXPECT_EQ(Nova.StopReasonText(), "Calculation manually stopped!");
  EXPECT_EQ(caption, "Calculation stopped!");
  EXPECT_EQ(Nova.GetGeneration(), 2);
  // Generation 2 was not merged.
  EXPECT_EQ(Nova.GetPool().size(), poolAtStop);
  ExpectPoolOrdered();
}

TEST_F(NovaTest, StopPressedBeforeAGenerationIsBuiltLetsItEndTheRunFirst) {
  // Stop pressed while generation 1's progress is shown: the generation is
  // still built. Its one combination (pi 98) passes target 92 and ends the
  // run; against target 100 the run ends after it, the seeds in Init order.
  struct Case {
    uint32_t Target;
    int32_t Result;
    std::size_t PoolSize;
  };
  const Case cases[] = {{92, NovaOptimizer::ResultOptimalReached, 3},
                        {100, NovaOptimizer::ResultManualStop, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Target);
    Job job;
    job.Rows = {Row(499, 990, 1, 1, 1), Row(498, 990, 1, 2, 1), Row(10, 1001, 1, 3, 1)};
    job.SheetLength = 1000;
    job.SheetWidth = 1000;
    job.TargetPercent = c.Target;
    bool stop = false;
    NovaCallbacks callbacks;
    callbacks.GenerationStarted = [&](int32_t, std::size_t, int32_t) { stop = true; };
    Nova.SetCallbacks(callbacks);
    Nova.SetStopFlag(&stop);
    Nova.SetClock([] { return int64_t{0}; });  // no messages inside the generation
    ASSERT_TRUE(Init(job));
    EXPECT_EQ(Nova.GenSol(), c.Result);
    EXPECT_EQ(Nova.GetGeneration(), 1);
    ASSERT_EQ(Nova.GetPool().size(), c.PoolSize);
    if (c.Result == NovaOptimizer::ResultManualStop) {
      EXPECT_EQ(Nova.GetPool()[0].Parts[0].PartId, 1);
      EXPECT_EQ(Nova.GetPool()[1].Parts[0].PartId, 2);
    } else {
      EXPECT_EQ(Nova.GetPool()[0].Parts.size(), 2u);
    }
  }
}

TEST_F(NovaTest, StopWhileAGenerationIsBuilt) {
  // A clock that moves a second per read lets messages through at every
  // check; the first call inside generation 1 presses Stop.
  const Job job = ManyRowsJob();
  int64_t ticks = 0;
  Nova.SetClock([&] { return ticks += 10'000'000; });
  bool stop = false;
  int calls = 0;
  NovaCallbacks callbacks;
  callbacks.ProcessMessages = [&] {
    if (++calls == 2)
      stop = true;
  };
  Nova.SetCallbacks(callbacks);
  Nova.SetStopFlag(&stop);
  ASSERT_TRUE(Init(job));
  const std::vector<NovaSolution> seeds = Nova.GetPool();
  EXPECT_EQ(Nova.GenSol(), NovaOptimizer::ResultManualStop);
  EXPECT_EQ(Nova.GetGeneration(), 1);
  EXPECT_EQ(calls, 2);
  // Nothing of the generation was merged: the seeds in the order of Init.
  ASSERT_EQ(Nova.GetPool().size(), seeds.size());
  for (std::size_t k = 0; k < seeds.size(); ++k) {
    EXPECT_EQ(Nova.GetPool()[k].Parts[0].PartId, seeds[k].Parts[0].PartId) << k;
  }
  EXPECT_EQ(Nova.GetAlpha(), job.Alpha);
}

TEST_F(NovaTest, MessagesFlowWhileAGenerationIsBuilt) {
  // Each clock read moves 10 ms; messages must never wait 100 ms.
  const Job job = ManyRowsJob();
  int64_t ticks = 0;
  Nova.SetClock([&] { return ticks += 100'000; });
  std::vector<int64_t> calls;
  int32_t generations = 0;
  NovaCallbacks callbacks;
  callbacks.GenerationStarted = [&](int32_t, std::size_t, int32_t) { ++generations; };
  callbacks.ProcessMessages = [&] { calls.push_back(ticks); };
  Nova.SetCallbacks(callbacks);
  ASSERT_TRUE(Init(job));
  Nova.GenSol();
  EXPECT_GT(calls.size(), static_cast<std::size_t>(generations));
  for (std::size_t i = 1; i < calls.size(); ++i)
    EXPECT_LE(calls[i] - calls[i - 1], 1'000'000) << i;
}

TEST_F(NovaTest, ElapsedText) {
  struct Case {
    int64_t Ticks;
    const char* Text;
  };
  const Case cases[] = {
      {0, ""},
      {9, ""},
      {10, "1 MicroSec"},
      {2'500'000, "250000 MicroSec"},
      {750'000'000, "1 Min, 15 Sec, 0 MicroSec"},
      {36'000'000'000, "1 Hours, 0 Min, 0 Sec, 0 MicroSec"},
      {36'610'000'000 + 15'000'000 + 20, "1 Hours, 1 Min, 2 Sec, 500002 MicroSec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Ticks);
    NovaOptimizer nova;
    bool started = false;
    nova.SetClock([&]() -> int64_t {
      if (!started) {
        started = true;
        return 1000;
      }
      return 1000 + c.Ticks;
    });
    const OptimizerPartRow row = Row(100, 100, 1, 1, 1);
    ASSERT_TRUE(nova.Init(&row, 1, 20000, 0.001f, 150, 150, 92));
    nova.GenSol();
    EXPECT_EQ(nova.ElapsedText(), c.Text);
  }
  EXPECT_EQ(NovaOptimizer().ElapsedText(), "");
}

TEST_F(NovaTest, StopReasonTexts) {
  struct Case {
    int32_t Code;
    const char* Text;
  };
  const Case cases[] = {{1, "All solutions created"},
                        {2, "Optimal solution reached"},
                        {3, "All parts used"},
                        {-1, "Calculation manually stopped!"},
                        {-2, "Calculation stopped (max1)"},
                        {-3, "Calculation stopped (max2)"},
                        {0, "No text"},
                        {4, "No text"},
                        {-4, "No text"}};
  for (const Case& c : cases)
    EXPECT_EQ(NovaOptimizer::StopReasonText(c.Code), c.Text) << c.Code;
  EXPECT_EQ(NovaOptimizer().StopReasonText(), "No text");
}

}  // namespace
