/*
 * Runs the optimiser on 300 seeded random jobs and checks it in two ways: each pool member as a
 * layout of its own, and whole runs against a reference implementation. One path takes a job from
 * MakeJob through Init and GenSol and hands each candidate to CheckCandidate and
 * AcceptedLayoutFaults. The other goes through RunBoth, which gives the optimiser and a fresh
 * reference the same input and compares the ending and three lists, order included. Counts at the
 * end of each test keep it from passing when too little was exercised.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "optimizer/Nova.h"
#include "optimizer/support_nova_reference.h"
#include "support_auto_jobs.h"

namespace {

struct RandomJob {
  std::vector<OptimizerPartRow> Rows;
  int32_t SheetLength = 0;
  int32_t SheetWidth = 0;
  float Alpha = 0;
  uint32_t MaxCombinations = 0;
  uint32_t TargetPercent = 0;
};

// One generator serves all picks, so a value depends on the calls before it: adding or moving a
// pick changes the rest of the job. A seed repeats its job only with the same standard library,
// because the standard leaves the algorithm of uniform_int_distribution open.
RandomJob MakeJob(uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  RandomJob job;
  job.SheetLength = pick(300, 3000);
  job.SheetWidth = pick(300, 3000);
  const int rows = pick(1, 6);
  for (int i = 0; i < rows; ++i) {
    OptimizerPartRow r;
    r.Length = pick(job.SheetLength / 10, job.SheetLength * 3 / 4);
    r.Width = pick(job.SheetWidth / 10, job.SheetWidth * 3 / 4);
    if (pick(0, 3) == 0)
      std::swap(r.Length, r.Width);  // some fit only turned
    if (pick(0, 5) == 0)
      r.Width = r.Length;  // squares
    // A row with quantity 0 stays in the list and keeps its index. PartId is one above that index,
    // so a mix-up of the two shows.
    r.Quantity = pick(0, 9) == 0 ? 0 : pick(1, 6);
    r.PartId = i + 1;
    // Together with the swap above this can give a row that fits nowhere: on a 3000 x 300 sheet,
    // 2000 x 100 becomes 100 x 2000, too wide as it stands and not allowed to turn.
    r.NoRotate = pick(0, 2) == 0 ? 1 : 0;
    job.Rows.push_back(r);
  }
  const float alphas[] = {0.001f, 0.005f, 0.01f, 0.05f, 0.2f};
  // The low limits make the max1 and max2 endings common enough to be tested. By the rules in
  // ListLimits, 8 leaves room for 16 combinations under construction and 7 pool members.
  const uint32_t maxima[] = {8, 40, 150, 400};
  const uint32_t targets[] = {80, 92, 100};
  job.Alpha = alphas[pick(0, 4)];
  job.MaxCombinations = maxima[pick(0, 3)];
  job.TargetPercent = targets[pick(0, 2)];
  return job;
}

// Strict comparisons let rectangles share an edge: spans 0 to 300 and 300 to 600 do not overlap,
// since 300 < 300 is false. With <=, pieces laid side by side would count as faults.
bool Overlap(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint32_t u0, uint32_t v0, uint32_t u1,
             uint32_t v1) {
  return x0 < u1 && u0 < x1 && y0 < v1 && v0 < y1;
}

void CheckCandidate(const NovaSolution& c, const RandomJob& job, const NovaOptimizer& nova) {
  const uint64_t sheetArea = uint64_t(job.SheetLength) * job.SheetWidth;
  ASSERT_GT(c.Length, 0);
  ASSERT_GT(c.Height, 0);
  EXPECT_LE(c.Length, job.SheetLength);
  EXPECT_LE(c.Height, job.SheetWidth);
  EXPECT_EQ(c.TotalArea, uint64_t(c.Length) * c.Height);
  // Gaps inside the bounding rectangle count as waste too. On a 1000 x 101 sheet, a 100 x 100
  // candidate with a gap of 2000 has TW 101000 - 10000 + 2000 = 93000 and pi 800000 / 101000, cut
  // to 7.
  EXPECT_EQ(c.TW, sheetArea - c.TotalArea + c.InternalWaste);
  EXPECT_EQ(c.pi, static_cast<int32_t>((c.TotalArea - c.InternalWaste) * 100 / sheetArea));
  EXPECT_TRUE(c.SpareList.empty());

  uint64_t pieceArea = 0;
  std::map<int32_t, uint32_t> counts;
  for (std::size_t k = 0; k < c.Parts.size(); ++k) {
    const NovaPlacedPart& p = c.Parts[k];
    // These two must be fatal, because TypeIndex is used as an index into the rows right after
    // them.
    ASSERT_GE(p.TypeIndex, 0);
    ASSERT_LT(static_cast<std::size_t>(p.TypeIndex), job.Rows.size());
    const OptimizerPartRow& row = job.Rows[p.TypeIndex];
    EXPECT_EQ(p.PartId, row.PartId);
    EXPECT_EQ(p.Length, p.Rotated ? row.Width : row.Length);
    EXPECT_EQ(p.Width, p.Rotated ? row.Length : row.Width);
    if (row.NoRotate != 0) {
      EXPECT_FALSE(p.Rotated);
    }
    EXPECT_LE(p.X + p.Length, c.Length);
    EXPECT_LE(p.Y + p.Width, c.Height);
    for (std::size_t m = 0; m < k; ++m) {
      const NovaPlacedPart& q = c.Parts[m];
      EXPECT_FALSE(Overlap(p.X, p.Y, p.X + p.Length, p.Y + p.Width, q.X, q.Y, q.X + q.Length, q.Y + q.Width))
          << "pieces " << m << " and " << k;
    }
    pieceArea += uint64_t(p.Length) * p.Width;
    ++counts[p.TypeIndex];
  }
  EXPECT_EQ(pieceArea, c.TotalArea - c.InternalWaste);

  uint64_t wasteArea = 0;
  for (std::size_t k = 0; k < c.WasteRects.size(); ++k) {
    const WasteRect& r = c.WasteRects[k];
    EXPECT_LT(r.X, r.X1);
    EXPECT_LT(r.Y, r.Y1);
    EXPECT_LE(r.X1, c.Length);
    EXPECT_LE(r.Y1, c.Height);
    for (const NovaPlacedPart& p : c.Parts) {
      EXPECT_FALSE(Overlap(r.X, r.Y, r.X1, r.Y1, p.X, p.Y, p.X + p.Length, p.Y + p.Width)) << "rect " << k;
    }
    for (std::size_t m = 0; m < k; ++m) {
      const WasteRect& s = c.WasteRects[m];
      EXPECT_FALSE(Overlap(r.X, r.Y, r.X1, r.Y1, s.X, s.Y, s.X1, s.Y1)) << "rects " << m << " and " << k;
    }
    wasteArea += uint64_t(r.X1 - r.X) * (r.Y1 - r.Y);
  }
  // Pieces and gaps lie inside the bounding rectangle without overlapping, and their areas add up
  // to TotalArea. So they cover it completely, and no gap can go unrecorded.
  EXPECT_EQ(wasteArea, c.InternalWaste);

  // The type counts list exactly the pieces, in row order, within availability.
  ASSERT_EQ(c.TypeCounts.size(), counts.size());
  // The map iterates by ascending row index, so walking both lists in step also proves that
  // TypeCounts is sorted. An entry with count 0 would already have failed the size check.
  std::size_t k = 0;
  for (const auto& [type, count] : counts) {
    EXPECT_EQ(c.TypeCounts[k].TypeIndex, static_cast<uint32_t>(type));
    EXPECT_EQ(c.TypeCounts[k].Count, count);
    EXPECT_LE(count, nova.GetAvailability(type));
    ++k;
  }
  EXPECT_EQ(c.PartCount(), static_cast<int32_t>(c.Parts.size()));
}

// Pieces and gaps are compared position by position, so the same layout built in another order
// counts as a difference.
void ExpectSame(const NovaSolution& c, const novaref::Candidate& r, std::size_t rows) {
  ASSERT_EQ(c.Length, r.Length);
  ASSERT_EQ(c.Height, r.Height);
  ASSERT_EQ(c.TotalArea, r.TotalArea);
  ASSERT_EQ(c.InternalWaste, r.InternalWaste);
  ASSERT_EQ(c.TW, r.TW);
  ASSERT_EQ(c.pi, r.pi);
  ASSERT_EQ(c.Parts.size(), r.Parts.size());
  for (std::size_t k = 0; k < c.Parts.size(); ++k) {
    const NovaPlacedPart& p = c.Parts[k];
    const novaref::Piece& q = r.Parts[k];
    ASSERT_TRUE(p.PartId == q.PartId && p.TypeIndex == q.TypeIndex && p.X == q.X && p.Y == q.Y &&
                p.Length == q.Length && p.Width == q.Width && p.Rotated == q.Rotated)
        << "piece " << k;
  }
  ASSERT_EQ(c.WasteRects.size(), r.WasteRects.size());
  for (std::size_t k = 0; k < c.WasteRects.size(); ++k) {
    const WasteRect& a = c.WasteRects[k];
    const novaref::Rect& b = r.WasteRects[k];
    ASSERT_TRUE(a.X == b.X && a.Y == b.Y && a.X1 == b.X1 && a.Y1 == b.Y1) << "rect " << k;
  }
  // The reference keeps one count per row, the candidate only the rows it uses. TypeCountOf
  // bridges the two by giving 0 for a row that is absent.
  for (std::size_t t = 0; t < rows; ++t) {
    ASSERT_EQ(c.TypeCountOf(static_cast<uint32_t>(t)), static_cast<uint32_t>(r.TypeCounts[t])) << "row " << t;
  }
}

// A candidate as the accept stores it on a sheet of its own: its pieces,
// its gaps and the strips beside and above it, checked like an automatic
// layout, guillotine cuts included.
std::string AcceptedLayoutFaults(const NovaSolution& c, const RandomJob& job) {
  AutoJob sheet{job.Rows, MakeSheets({{job.SheetLength, job.SheetWidth, 1}})};
  AutoResult r;
  for (const NovaPlacedPart& p : c.Parts)
    r.PlacedParts.push_back({1, p.X, p.Y, p.X + p.Length, p.Y + p.Width, p.Rotated ? 1 : 0, p.PartId, 0, 0});
  for (const WasteRect& w : c.WasteRects)
    r.Offcuts.push_back({1, w.X, w.Y, w.X1, w.Y1});
  // The strip beside the candidate ends at its height and the strip above runs the full sheet
  // length, so they never overlap. For 600 x 400 on 1000 x 500 the areas are 240000 + 160000 +
  // 100000 = 500000, the whole sheet. A candidate that reaches an edge gets no strip there, which
  // avoids one of zero size.
  if (c.Length < job.SheetLength)
    r.Offcuts.push_back({1, c.Length, 0, job.SheetLength, c.Height});
  if (c.Height < job.SheetWidth)
    r.Offcuts.push_back({1, 0, c.Height, job.SheetLength, job.SheetWidth});
  r.PlacedCount = int32_t(r.PlacedParts.size());
  // PieceCount is what the job asks for, not what this candidate holds, so it may exceed
  // PlacedCount.
  for (const OptimizerPartRow& row : job.Rows)
    r.PieceCount += row.Quantity;
  r.PanelCount = 1;
  return LayoutFaults(sheet, r);
}

constexpr uint32_t RandomJobs = 300;

TEST(NovaRandomRuns, EveryPoolMemberIsASoundLayoutASawCanCut) {
  int checked = 0;
  for (uint32_t seed = 1; seed <= RandomJobs; ++seed) {
    SCOPED_TRACE(seed);
    const RandomJob job = MakeJob(seed);
    NovaOptimizer nova;
    std::ostringstream diag;
    nova.SetDiagnostics(&diag);
    if (!nova.Init(job.Rows.data(), static_cast<uint32_t>(job.Rows.size()), job.MaxCombinations, job.Alpha,
                   job.SheetLength, job.SheetWidth, job.TargetPercent)) {
      continue;
    }
    nova.GenSol();
    for (const NovaSolution& c : nova.GetPool()) {
      CheckCandidate(c, job, nova);
      EXPECT_EQ(AcceptedLayoutFaults(c, job), "");
      ++checked;
      // A fatal assertion leaves only the function it stands in, so the caller has to look for it
      // and stop.
      if (::testing::Test::HasFatalFailure())
        return;
    }
  }
  // Jobs that Init refuses are skipped above; without this floor the test would pass even if all
  // were refused.
  EXPECT_GT(checked, 1000);
}

void ExpectSameList(const std::vector<NovaSolution>& list, const std::vector<novaref::Candidate>& ref,
                    std::size_t rows, const char* name) {
  SCOPED_TRACE(name);
  ASSERT_EQ(list.size(), ref.size());
  for (std::size_t k = 0; k < ref.size(); ++k) {
    SCOPED_TRACE(k);
    ExpectSame(list[k], ref[k], rows);
    if (::testing::Test::HasFatalFailure())
      return;
  }
}

// Runs one job on the optimiser and on the reference and expects the same
// ending and the same three lists. stopAt: Stop is pressed while the
// progress of that generation is shown (0: never). Returns the result.
int32_t RunBoth(NovaOptimizer& nova, const RandomJob& job, int32_t stopAt,
                int32_t* stopGeneration = nullptr) {
  const uint32_t rows = static_cast<uint32_t>(job.Rows.size());
  bool stop = false;
  NovaCallbacks callbacks;
  callbacks.GenerationStarted = [&](int32_t g, std::size_t, int32_t) {
    if (g == stopAt)
      stop = true;
  };
  // Set before Reset, so the run relies on Reset leaving callbacks and stop flag in place.
  nova.SetCallbacks(callbacks);
  nova.SetStopFlag(&stop);
  novaref::ReferenceNova ref;
  ref.StopAtGeneration = stopAt;
  // The page resets the one optimiser before every run.
  nova.Reset();
  const bool ok = nova.Init(job.Rows.data(), rows, job.MaxCombinations, job.Alpha, job.SheetLength,
                            job.SheetWidth, job.TargetPercent);
  // This comparison also initialises the reference, as the one on GenSol below also runs it.
  // Neither can be dropped or moved behind the checks that read the reference's state.
  EXPECT_EQ(ok, ref.Init(job.Rows.data(), rows, job.MaxCombinations, job.Alpha, job.SheetLength,
                         job.SheetWidth, job.TargetPercent));
  // 0 is none of the result codes, so callers count a refused job under no ending.
  if (!ok)
    return 0;
  const int32_t result = nova.GenSol();
  // The flag and the lambda's captures are locals of this function while the optimiser outlives
  // it, so both are detached once the run is over.
  nova.SetStopFlag(nullptr);
  nova.SetCallbacks({});
  EXPECT_EQ(result, ref.GenSol());
  EXPECT_EQ(nova.GetGeneration(), ref.Generation);
  // Compared without tolerance: both sides must round alpha in the same way at each growth step.
  EXPECT_EQ(nova.GetAlpha(), ref.Alpha);
  ExpectSameList(nova.GetPool(), ref.Pool, rows, "pool");
  ExpectSameList(nova.GetNewest(), ref.Newest, rows, "newest");
  ExpectSameList(nova.GetUnderConstruction(), ref.UnderConstruction, rows, "under construction");
  if (stopGeneration != nullptr)
    *stopGeneration = ref.Generation;
  return result;
}

TEST(NovaRandomRuns, MatchesTheReference) {
  // Slot 1 counts two endings together, target reached and all parts used; the other slots count
  // one each.
  int results[4] = {};
  // One optimiser for all jobs, as the program keeps one for its lifetime.
  NovaOptimizer nova;
  std::ostringstream diag;
  nova.SetDiagnostics(&diag);
  for (uint32_t seed = 1; seed <= RandomJobs; ++seed) {
    SCOPED_TRACE(seed);
    const int32_t result = RunBoth(nova, MakeJob(seed), 0);
    if (::testing::Test::HasFailure())
      return;
    if (result == NovaOptimizer::ResultAllSolutionsCreated)
      ++results[0];
    if (result == NovaOptimizer::ResultOptimalReached || result == NovaOptimizer::ResultAllPartsUsed)
      ++results[1];
    if (result == NovaOptimizer::ResultMax1)
      ++results[2];
    if (result == NovaOptimizer::ResultMax2)
      ++results[3];
  }
  // The random jobs reach every kind of ending.
  for (int count : results)
    EXPECT_GT(count, 0);
}

TEST(NovaRandomRuns, StopsAsTheReference) {
  // Stop pressed while the progress of generation 1, 2 or 3 is shown: that
  // generation is still built, and it may end the run first; otherwise the
  // run ends after it without merging it. A clock that stands still keeps
  // messages to the once-per-generation point, as in the reference.
  NovaOptimizer nova;
  std::ostringstream diag;
  nova.SetDiagnostics(&diag);
  nova.SetClock([] { return int64_t{0}; });
  int stopped = 0, endedFirst = 0;
  for (uint32_t seed = 1; seed <= RandomJobs; ++seed) {
    SCOPED_TRACE(seed);
    // Spreads the stop over three generations: seed 1 stops at 2, seed 2 at 3, seed 3 at 1.
    const int32_t stopAt = static_cast<int32_t>(1 + seed % 3);
    int32_t generation = 0;
    const int32_t result = RunBoth(nova, MakeJob(seed), stopAt, &generation);
    if (::testing::Test::HasFailure())
      return;
    // A run that ended in an earlier generation never saw Stop and is counted in neither group.
    // Reaching stopAt with another result means the generation itself ended the run.
    if (result == NovaOptimizer::ResultManualStop)
      ++stopped;
    else if (generation == stopAt)
      ++endedFirst;
  }
  EXPECT_GT(stopped, 0);
  EXPECT_GT(endedFirst, 0);
}

}  // namespace
