// The free rectangles of one sheet: scoring, placing with the drawn split,
// ordering, merging and leftovers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <tuple>
#include <vector>

#include "optimizer/AutoFreeRects.h"

namespace {

using Coords = std::tuple<int32_t, int32_t, int32_t, int32_t>;

// The score starts at the largest value, the worst one as low scores win. Fit scores the
// rectangles for a piece before Place uses them.
FreeRect Rect(int32_t x, int32_t y, int32_t x1, int32_t y1) {
  FreeRect r;
  r.score = INT32_MAX;
  r.x = x;
  r.y = y;
  r.x1 = x1;
  r.y1 = y1;
  return r;
}

// Keeps the order of the list and its cleared entries, so the tests below check both and not just
// the set of free areas.
std::vector<Coords> CoordsOf(const FreeRectList& list) {
  std::vector<Coords> out;
  for (const AutoFreeRect& r : list.Items())
    out.emplace_back(r.x, r.y, r.x1, r.y1);
  return out;
}

Coords CellOf(const AutoCell& c) {
  return {c.x, c.y, c.x1, c.y1};
}

// l and h are the piece as entered, along x and y; Cell is where it must lie, already turned if
// Rotated is 1. Split is the draw, 0 to 9, and After is the whole list that remains, in order.
struct PlaceCase {
  const char* Name;
  int32_t l, h;
  bool CanRotate;
  int32_t Split;
  Coords Cell;
  int Rotated;
  std::vector<Coords> After;
};

// The rectangle (10, 20)-(110, 70): 100 along x, 50 along y.
TEST(AutoFreeRects, PlaceSplitsTheRectangleByTheCaseAndTheDraw) {
  // A draw matters only when room is left both ways. A 60 x 30 piece ends at x = 70 and y = 50:
  // from 6 up the cut along y = 50 runs the full length and leaves (10, 50)-(110, 70), up to 5 the
  // cut along x = 70 runs the full width and leaves (70, 20)-(110, 70). The 48 x 30 piece has gaps
  // of 52 and 20 as entered but 70 and 2 when turned; the smaller gap decides, so 2 beats 20.
  const std::vector<PlaceCase> cases = {
      {"exactly fills: nothing left but the cleared entry",
       100,
       50,
       false,
       9,
       {10, 20, 110, 70},
       0,
       {{0, 0, 0, 0}}},
      {"fills the extent in y: one rectangle beside it",
       60,
       50,
       false,
       9,
       {10, 20, 70, 70},
       0,
       {{70, 20, 110, 70}}},
      {"fills the extent in x: one rectangle beyond it",
       100,
       30,
       false,
       0,
       {10, 20, 110, 50},
       0,
       {{10, 50, 110, 70}}},
      {"room both ways, draw 6: first cut along y = Y2",
       60,
       30,
       false,
       6,
       {10, 20, 70, 50},
       0,
       {{70, 20, 110, 50}, {10, 50, 110, 70}}},
      {"room both ways, draw 9",
       60,
       30,
       false,
       9,
       {10, 20, 70, 50},
       0,
       {{70, 20, 110, 50}, {10, 50, 110, 70}}},
      {"room both ways, draw 5: first cut along x = X2",
       60,
       30,
       false,
       5,
       {10, 20, 70, 50},
       0,
       {{70, 20, 110, 70}, {10, 50, 70, 70}}},
      {"room both ways, draw 0",
       60,
       30,
       false,
       0,
       {10, 20, 70, 50},
       0,
       {{70, 20, 110, 70}, {10, 50, 70, 70}}},
      {"fits only turned: lies turned",
       40,
       90,
       true,
       0,
       {10, 20, 100, 60},
       1,
       {{100, 20, 110, 70}, {10, 60, 100, 70}}},
      {"both ways, turned leaves the smaller gap",
       48,
       30,
       true,
       0,
       {10, 20, 40, 68},
       1,
       {{40, 20, 110, 70}, {10, 68, 40, 70}}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FreeRectList list;
    list.Assign({Rect(10, 20, 110, 70)});
    ASSERT_TRUE(list.CanFit(c.l, c.h, c.CanRotate));
    ASSERT_TRUE(list.Fit(c.l, c.h, c.CanRotate));
    // Place gets only the draw. The piece, its rectangle and whether it turns come from the Fit
    // just before, so the two calls belong together.
    const AutoCell cell = list.Place(c.Split);
    EXPECT_EQ(CellOf(cell), c.Cell);
    EXPECT_EQ(cell.rotated, c.Rotated);
    EXPECT_EQ(CoordsOf(list), c.After);
  }
}

TEST(AutoFreeRects, EqualGapsBothWaysKeepThePieceAsEntered) {
  FreeRectList list;
  list.Reset(100, 100);
  // As entered the gaps are 40 and 60, turned they are 60 and 40. The smaller gap is 40 both ways,
  // and turning needs a strictly better one.
  ASSERT_TRUE(list.Fit(60, 40, true));
  const AutoCell cell = list.Place(0);
  EXPECT_EQ(CellOf(cell), Coords(0, 0, 60, 40));
  EXPECT_EQ(cell.rotated, 0);
}

TEST(AutoFreeRects, APieceThatMayNotTurnOrIsTooLargeDoesNotFit) {
  FreeRectList list;
  // On 100 x 50, a 40 x 90 piece would fit only turned, 101 is longer than either side, and 60 x
  // 60 is too wide both ways. The last two checks fill the sheet exactly, so equal sizes must
  // count as fitting.
  list.Reset(100, 50);
  EXPECT_FALSE(list.CanFit(40, 90, false));
  EXPECT_FALSE(list.Fit(40, 90, false));
  EXPECT_FALSE(list.CanFit(101, 10, true));
  EXPECT_FALSE(list.Fit(101, 10, true));
  EXPECT_FALSE(list.CanFit(60, 60, true));
  EXPECT_TRUE(list.CanFit(100, 50, false));
  EXPECT_TRUE(list.CanFit(50, 100, true));
}

// The piece goes to the first of the best-scored rectangles, and the list
// stays ordered by that piece's scores, equal scores in their old order.
TEST(AutoFreeRects, TheBestRectangleTakesThePieceAndTheListKeepsTheScoreOrder) {
  FreeRectList list;
  list.Assign({Rect(0, 0, 50, 50), Rect(0, 0, 0, 0), Rect(50, 0, 80, 50), Rect(0, 50, 30, 80)});
  ASSERT_TRUE(list.Fit(30, 30, false));
  // Scores: 20, cleared, 0, 0.
  const AutoCell cell = list.Place(0);
  EXPECT_EQ(CellOf(cell), Coords(50, 0, 80, 30));
  // The two rectangles with score 0 tie and the earlier one wins, although the piece would fill
  // the other exactly. What is left of the winner, (50, 30)-(80, 50), keeps its place at the
  // front, the one with score 20 moves to the end, and the entry that was already cleared is gone.
  EXPECT_EQ(CoordsOf(list), (std::vector<Coords>{{50, 30, 80, 50}, {0, 50, 30, 80}, {0, 0, 50, 50}}));
}

// Long lists take another sorting path; equal scores keep their order there too.
TEST(AutoFreeRects, ALongListKeepsEqualScoresInTheirOrder) {
  std::vector<FreeRect> rects;
  std::vector<std::pair<int32_t, Coords>> expected;
  for (int32_t i = 0; i < 70; ++i) {
    // The widths run 11, 12, 13 over and over, which gives scores 1, 2, 3 for a 10 x 10 piece, as
    // the gap of 40 in y is always larger. Index 17 scores 0. Starting each rectangle 100 further
    // along x makes equal scores distinguishable, so a sort that is not stable shows up.
    const int32_t w = i == 17 ? 10 : 11 + (i * 7) % 3;  // the 10 x 10 one fits exactly
    const int32_t d = i == 17 ? 10 : 50;
    rects.push_back(Rect(i * 100, 0, i * 100 + w, d));
    expected.emplace_back(w - 10, Coords(i * 100, 0, i * 100 + w, d));
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  expected.front().second = Coords(0, 0, 0, 0);  // the filled one is cleared
  FreeRectList list;
  list.Assign(rects);
  ASSERT_TRUE(list.Fit(10, 10, false));
  EXPECT_EQ(CellOf(list.Place(0)), Coords(1700, 0, 1710, 10));
  std::vector<Coords> order;
  for (const auto& e : expected)
    order.push_back(e.second);
  EXPECT_EQ(CoordsOf(list), order);
}

struct MergeCase {
  const char* Name;
  std::vector<Coords> Before;
  std::vector<Coords> After;
};

TEST(AutoFreeRects, MergeJoinsRectanglesThatShareAFullEdge) {
  // Fewer than three entries are left alone, and cleared ones count. In a pass each rectangle
  // looks at the later ones and goes into the first that shares a full edge; passes repeat while
  // something merges. In the last case (50, 0)-(100, 100) finds no partner at first, then the two
  // on the left become (0, 0)-(50, 100), and the next pass joins both halves.
  const std::vector<MergeCase> cases = {
      {"two rectangles are never merged",
       {{0, 0, 50, 50}, {50, 0, 100, 50}},
       {{0, 0, 50, 50}, {50, 0, 100, 50}}},
      {"A left of B",
       {{0, 0, 50, 50}, {50, 0, 100, 50}, {0, 60, 10, 70}},
       {{0, 0, 100, 50}, {0, 60, 10, 70}}},
      {"A right of B",
       {{50, 0, 100, 50}, {0, 0, 50, 50}, {0, 60, 10, 70}},
       {{0, 0, 100, 50}, {0, 60, 10, 70}}},
      {"A on top of B",
       {{0, 50, 100, 80}, {0, 0, 100, 50}, {0, 90, 10, 95}},
       {{0, 0, 100, 80}, {0, 90, 10, 95}}},
      {"A below B", {{0, 0, 100, 50}, {0, 50, 100, 80}, {0, 90, 10, 95}}, {{0, 0, 100, 80}, {0, 90, 10, 95}}},
      {"a cleared entry counts towards the three and goes when something merged",
       {{0, 0, 50, 50}, {50, 0, 100, 50}, {0, 0, 0, 0}},
       {{0, 0, 100, 50}}},
      {"a row of three joins in one pass",
       {{0, 0, 10, 10}, {10, 0, 20, 10}, {20, 0, 30, 10}},
       {{0, 0, 30, 10}}},
      {"the first matching later rectangle absorbs A",
       {{0, 0, 50, 50}, {50, 0, 100, 50}, {0, 50, 50, 90}},
       {{0, 0, 100, 50}, {0, 50, 50, 90}}},
      {"edges not shared in full: nothing merges and cleared entries stay",
       {{0, 0, 50, 50}, {50, 0, 100, 40}, {0, 0, 0, 0}},
       {{0, 0, 50, 50}, {50, 0, 100, 40}, {0, 0, 0, 0}}},
      {"a merge that another merge makes possible waits for the next pass",
       {{50, 0, 100, 100}, {0, 50, 50, 100}, {0, 0, 50, 50}},
       {{0, 0, 100, 100}}},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<FreeRect> rects;
    for (const auto& [x, y, x1, y1] : c.Before)
      rects.push_back(Rect(x, y, x1, y1));
    FreeRectList list;
    list.Assign(rects);
    list.Merge();
    EXPECT_EQ(CoordsOf(list), c.After);
  }
}

// Three pieces round a free centre on a 100 x 100 sheet. Joining the two
// free rectangles on the left would close a pinwheel that no order of
// cuts can take apart; joining the lower one with the centre keeps the
// cut along y = 70 and so does a row of pieces with free space above.
TEST(AutoFreeRects, MergeKeepsTheSheetCuttable) {
  const std::vector<AutoCell> pieces = {{0, 0, 60, 40, 0}, {60, 0, 100, 70, 0}, {40, 70, 100, 100, 0}};
  const std::vector<FreeRect> rects = {Rect(0, 40, 40, 70), Rect(0, 70, 40, 100), Rect(40, 40, 60, 70)};
  FreeRectList list;
  list.Assign(rects, pieces);
  list.Merge();
  // The sheet comes apart along y = 70 first; below it the cut x = 60 frees the tall piece, and y
  // = 40 parts the other piece from the joined rectangle.
  EXPECT_EQ(CoordsOf(list), (std::vector<Coords>{{0, 70, 40, 100}, {0, 40, 60, 70}}));
  // Until here the default rule applied. A rule that is set outlasts Assign, so it has to be set
  // back further down.
  list.SetMergeRule(AutoMergeRule::AnyEdge);
  list.Assign(rects, pieces);
  list.Merge();
  EXPECT_EQ(CoordsOf(list), (std::vector<Coords>{{0, 40, 40, 100}, {40, 40, 60, 70}}));

  // Two pieces side by side, each with its free rectangle above: the line
  // between the pieces runs on below the shared edge, and the join is kept.
  list.SetMergeRule(AutoMergeRule::Cuttable);
  list.Assign({Rect(0, 40, 30, 100), Rect(30, 40, 50, 100), Rect(50, 0, 100, 100)},
              {{0, 0, 30, 40, 0}, {30, 0, 50, 40, 0}});
  list.Merge();
  // Cuts at x = 50, then y = 40, then x = 30 between the pieces still separate everything.
  EXPECT_EQ(CoordsOf(list), (std::vector<Coords>{{0, 40, 50, 100}, {50, 0, 100, 100}}));
}

TEST(AutoFreeRects, GuillotineCutsSeparateBoxes) {
  // A pinwheel of four around a centre cannot be cut; a grid can.
  std::vector<AutoCell> pinwheel = {{0, 0, 60, 40, 0},
                                    {60, 0, 100, 70, 0},
                                    {40, 70, 100, 100, 0},
                                    {0, 40, 40, 100, 0},
                                    {40, 40, 60, 70, 0}};
  // Each candidate line runs through a box: x = 40 through the first, x = 60 through the third, y
  // = 40 through the second and y = 70 through the fourth.
  EXPECT_FALSE(AutoBoxesCuttable(pinwheel));
  std::vector<AutoCell> grid = {
      {0, 0, 50, 50, 0}, {50, 0, 100, 50, 0}, {0, 50, 50, 100, 0}, {50, 50, 100, 100, 0}};
  EXPECT_TRUE(AutoBoxesCuttable(grid));
  std::vector<AutoCell> none;
  EXPECT_TRUE(AutoBoxesCuttable(none));
}

// Sheets filled at random, with merges between: every join of two
// rectangles that share a full edge is judged as trying the whole sheet
// judges it.
TEST(AutoFreeRects, AJoinIsKeptExactlyWhenTheWholeSheetStaysCuttable) {
  std::mt19937 random(20261214);
  // Both ends are included. Taking the remainder of the engine's own numbers gives the same sheets
  // with every standard library, which the standard distributions do not promise.
  auto in = [&](int32_t lo, int32_t hi) { return lo + int32_t(random() % uint32_t(hi - lo + 1)); };
  int32_t kept = 0;
  int32_t refused = 0;
  for (int sheet = 0; sheet < 400; ++sheet) {
    const int32_t length = in(40, 300);
    const int32_t width = in(40, 300);
    FreeRectList list;
    list.Reset(length, width);
    std::vector<AutoCell> pieces;
    for (int step = 0; step < 80; ++step) {
      const int32_t l = in(1, std::max(1, length / in(2, 6)));
      const int32_t h = in(1, std::max(1, width / in(2, 6)));
      const bool canRotate = in(0, 3) != 0;
      if (list.CanFit(l, h, canRotate)) {
        ASSERT_TRUE(list.Fit(l, h, canRotate));
        pieces.push_back(list.Place(in(0, 9)));
      }
      if (step % 4 != 3)
        continue;
      const std::vector<AutoFreeRect> rects = list.Items();
      for (size_t a = 0; a < rects.size(); ++a) {
        for (size_t b = a + 1; b < rects.size(); ++b) {
          const AutoFreeRect& A = rects[a];
          const AutoFreeRect& B = rects[b];
          const bool stacked = A.x == B.x && A.x1 == B.x1 && (A.y1 == B.y || B.y1 == A.y);
          const bool sideBySide = A.y == B.y && A.y1 == B.y1 && (A.x1 == B.x || B.x1 == A.x);
          if (!stacked && !sideBySide)
            continue;
          // Builds the sheet as it would be after the join: all pieces, the other free rectangles
          // and one box for the pair. The box round both is exactly their union because they share
          // a full edge.
          std::vector<AutoCell> boxes = pieces;
          for (size_t i = 0; i < rects.size(); ++i)
            if (i != a && i != b && rects[i].x1 > rects[i].x)
              boxes.push_back(AutoCell{rects[i].x, rects[i].y, rects[i].x1, rects[i].y1, 0});
          boxes.push_back(AutoCell{std::min(A.x, B.x), std::min(A.y, B.y), std::max(A.x1, B.x1),
                                   std::max(A.y1, B.y1), 0});
          const bool whole = AutoBoxesCuttable(boxes);
          ASSERT_EQ(list.JoinKeepsCuttable(a, b), whole) << "sheet " << sheet << " step " << step;
          // The answer may not depend on which rectangle is named first.
          ASSERT_EQ(list.JoinKeepsCuttable(b, a), whole);
          (whole ? kept : refused) += 1;
        }
      }
      list.Merge();
      std::vector<AutoCell> all = pieces;
      for (const AutoFreeRect& r : list.Items())
        if (r.x1 > r.x)
          all.push_back(AutoCell{r.x, r.y, r.x1, r.y1, 0});
      // Later steps place into the merged rectangles, so the sheet must be cuttable again after
      // each merge.
      ASSERT_TRUE(AutoBoxesCuttable(all));
    }
  }
  // Both answers come up often.
  EXPECT_GT(kept, 200);
  EXPECT_GT(refused, 200);
}

TEST(AutoFreeRects, MergingCanMakeRoomForAPieceThatDidNotFit) {
  FreeRectList list;
  list.Assign({Rect(0, 0, 50, 50), Rect(50, 0, 100, 50), Rect(0, 60, 10, 70)});
  // A merge has to change the epoch because an earlier refusal no longer holds: 80 x 50 fits
  // neither 50 wide rectangle but does fit the joined 100 x 50. The small third rectangle is
  // needed, as two alone are not merged.
  const uint64_t before = list.Epoch();
  EXPECT_FALSE(list.CanFit(80, 50, false));
  list.Merge();
  EXPECT_NE(list.Epoch(), before);
  EXPECT_TRUE(list.CanFit(80, 50, false));
}

TEST(AutoFreeRects, LeftoversSkipClearedEntriesAndSumTheirExtents) {
  FreeRectList list;
  list.Assign({Rect(0, 0, 50, 50), Rect(0, 0, 0, 0), Rect(50, 0, 100, 20)});
  std::vector<FreeSpace> leftovers;
  // The sum is (50 + 50) + (50 + 20); the cleared entry adds neither length nor a leftover.
  EXPECT_EQ(list.CollectLeftovers(7, leftovers), 100 + 70);
  ASSERT_EQ(leftovers.size(), 2u);
  EXPECT_EQ(leftovers[0].sheetId, 7);
  EXPECT_EQ(leftovers[1].x, 50);
  EXPECT_EQ(leftovers[1].y1, 20);
}

}  // namespace
