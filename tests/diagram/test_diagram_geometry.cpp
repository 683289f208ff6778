// Scale and pixel geometry of a drawn layout, the offcut hatch, the sizes an
// offcut is shown with, and the re-split of two adjacent offcuts.
#include "diagram/DiagramGeometry.h"

#include <gtest/gtest.h>

#include <climits>

TEST(DiagramScale, TheSheetFitsTheBoxByItsGoverningSide) {
  EXPECT_FLOAT_EQ(DiagramScale(25000, 10000, 1000, 500), 25.0f);  // length governs
  EXPECT_FLOAT_EQ(DiagramScale(10000, 10000, 1000, 500), 20.0f);  // width governs
  // No meaningful scale: the view then leaves the drawing out.
  EXPECT_EQ(DiagramScale(25000, 10000, 0, 500), 0.0f);
  EXPECT_EQ(DiagramScale(25000, 10000, 1000, 0), 0.0f);
  EXPECT_EQ(DiagramScale(0, 0, 1000, 500), 0.0f);
  EXPECT_EQ(DiagramScale(-5, -5, 1000, 500), 0.0f);
}

TEST(DiagramScale, PixelsAreTruncatedAndHeldToASaneRange) {
  EXPECT_EQ(ItemPixelRect(0, 0, 10000, 5000, 25.0f), (TRect{0, 0, 400, 200}));
  EXPECT_EQ(ItemPixelRect(10, 24, 49, 51, 25.0f), (TRect{0, 0, 1, 2}));
  EXPECT_EQ(SheetToPixel(10024 + 20000, 25.0f, 2), 600);  // (X + X1) / 2s
  EXPECT_EQ(TruncatePixel(-3.7f), -3);
  // A damaged record far outside its sheet gives no overflowing pixel.
  EXPECT_EQ(SheetToPixel(INT32_MAX, 0.001f), 32767);
  EXPECT_EQ(SheetToPixel(INT32_MIN, 0.001f), -32767);
}

// A label is moved back inside the sheet's frame only when it would run over
// it; when it is larger than the room it starts at the near side.
TEST(DiagramScale, ATextIsHeldWithinTheRoomItHas) {
  struct Case {
    int start, extent, low, high, held;
  } cases[] = {
      {10, 13, 1, 100, 10},  // inside: unchanged
      {87, 13, 1, 100, 87},  // ends on the last pixel of the room
      {95, 13, 1, 100, 87},  // over the far side: moved back
      {-5, 13, 1, 100, 1},   // over the near side
      {40, 13, 1, 10, 1},    // larger than the room: the near side
      {INT_MAX - 2, 13, 1, INT_MAX, INT_MAX - 13},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HeldWithin(c.start, c.extent, c.low, c.high), c.held) << c.start << " " << c.extent;
}

TEST(DiagramScale, LayoutSheetValidatesPositionAndSheetNumber) {
  UsedSheetRecord sheets[2] = {{100, 50, 2, 1, 1}, {200, 60, 2, 2, 1}};
  LayoutGroupRecord groups[3] = {{1, 1}, {2, 1}, {7, 1}};
  EXPECT_EQ(LayoutSheet(groups, 3, sheets, 2, 1), &sheets[1]);
  EXPECT_EQ(LayoutSheet(groups, 3, sheets, 2, 2), nullptr);  // sheet 7 does not exist
  EXPECT_EQ(LayoutSheet(groups, 3, sheets, 2, 3), nullptr);
  EXPECT_EQ(LayoutSheet(groups, 3, sheets, 2, -1), nullptr);
}

TEST(OffcutSizes, OneKerfLessUnlessTheOffcutReachesTheSheetEdge) {
  struct Case {
    OffcutRecord offcut;
    int32_t length, width;
  } cases[] = {
      {{1, 10000, 0, 25000, 5000}, 15000, 4996},  // reaches the far end in length
      {{1, 0, 5000, 9000, 10000}, 8996, 5000},    // reaches the far edge in width
      {{1, 100, 100, 600, 103}, 496, 0},          // 3 high with a kerf of 4: width 0, not -1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OffcutShownLength(c.offcut, 25000, 4), c.length);
    EXPECT_EQ(OffcutShownWidth(c.offcut, 10000, 4), c.width);
  }
}

TEST(HatchRect, DiagonalsAtTheSpacingUntilWidthPlusHeight) {
  TRecordingCanvas canvas;
  HatchRect(canvas, 0, 0, 100, 40, 30);
  QStringList lines;
  for (const TCanvasOp& op : canvas.Ops) {
    ASSERT_EQ(op.kind, TCanvasOp::Line);
    EXPECT_EQ(op.pen.Style, TPenStyle::Dot);
    lines << QStringLiteral("%1,%2-%3,%4")
                 .arg(op.rect.Left)
                 .arg(op.rect.Top)
                 .arg(op.rect.Right)
                 .arg(op.rect.Bottom);
  }
  // i = 0, 30, 60, 90, 120 (w + h = 140): from the top or right edge to the left or bottom edge.
  EXPECT_EQ(lines, QStringList({"0,0-0,0", "30,0-0,30", "60,0-20,40", "90,0-50,40", "100,20-80,40"}));
  EXPECT_EQ(canvas.Pen.Style, TPenStyle::Dot);  // the pen stays dotted
}

TEST(HatchRect, ASpacingBelowOneStillEnds) {
  for (int spacing : {0, -5}) {
    TRecordingCanvas canvas;
    HatchRect(canvas, 10, 10, 30, 20, spacing);
    EXPECT_EQ(canvas.Ops.size(), 31u) << spacing;  // spacing 1: i = 0 .. 30
  }
}

namespace {
struct SplitCase {
  const char* name;
  OffcutRecord picked, hovered;
  OffcutPairResult result;
  OffcutRecord pickedAfter, hoveredAfter;
};

QString Text(const OffcutRecord& r) {
  return QStringLiteral("%1:(%2,%3,%4,%5)").arg(r.SheetNo).arg(r.X).arg(r.Y).arg(r.X1).arg(r.Y1);
}
}  // namespace

TEST(ResplitOffcuts, FollowsTheRulesForEveryLShape) {
  using R = OffcutPairResult;
  const SplitCase cases[] = {
      // Side by side: A is the left one, whichever was picked.
      {"tops aligned, right taller",
       {2, 0, 0, 500, 300},
       {2, 500, 0, 800, 1000},
       R::Split,
       {2, 0, 0, 800, 300},
       {2, 500, 300, 800, 1000}},
      {"same pair picked the other way",
       {2, 500, 0, 800, 1000},
       {2, 0, 0, 500, 300},
       R::Split,
       {2, 500, 300, 800, 1000},
       {2, 0, 0, 800, 300}},
      {"tops aligned, left taller",
       {1, 0, 0, 500, 1000},
       {1, 500, 0, 800, 300},
       R::Split,
       {1, 0, 0, 800, 300},
       {1, 0, 300, 500, 1000}},
      {"bottoms aligned, right taller",
       {1, 0, 700, 500, 1000},
       {1, 500, 0, 800, 1000},
       R::Split,
       {1, 0, 700, 800, 1000},
       {1, 500, 0, 800, 700}},
      {"bottoms aligned, left taller",
       {1, 0, 0, 500, 1000},
       {1, 500, 700, 800, 1000},
       R::Split,
       {1, 0, 700, 800, 1000},
       {1, 0, 0, 500, 700}},
      // One below the other: A is the upper one.
      {"lefts aligned, lower wider",
       {1, 0, 0, 600, 400},
       {1, 0, 400, 1000, 900},
       R::Split,
       {1, 0, 0, 600, 900},
       {1, 600, 400, 1000, 900}},
      {"lefts aligned, upper wider",
       {1, 0, 0, 1000, 400},
       {1, 0, 400, 600, 900},
       R::Split,
       {1, 0, 0, 600, 900},
       {1, 600, 0, 1000, 400}},
      {"rights aligned, lower wider",
       {1, 400, 0, 1000, 400},
       {1, 0, 400, 1000, 900},
       R::Split,
       {1, 400, 0, 1000, 900},
       {1, 0, 400, 400, 900}},
      {"lefts aligned, upper wider, picked below",
       {1, 0, 400, 600, 900},
       {1, 0, 0, 1000, 400},
       R::Split,
       {1, 600, 0, 1000, 400},
       {1, 0, 0, 600, 900}},
      {"rights aligned, upper wider, picked below",
       {1, 400, 400, 1000, 900},
       {1, 0, 0, 1000, 400},
       R::Split,
       {1, 0, 0, 400, 400},
       {1, 400, 0, 1000, 900}},
      // Adjacent but no L: the view is refreshed, the records stay.
      {"touching at a corner",
       {1, 0, 0, 500, 300},
       {1, 500, 300, 800, 600},
       R::Unchanged,
       {1, 0, 0, 500, 300},
       {1, 500, 300, 800, 600}},
      {"staggered heights",
       {1, 0, 0, 500, 300},
       {1, 500, 100, 800, 500},
       R::Unchanged,
       {1, 0, 0, 500, 300},
       {1, 500, 100, 800, 500}},
      {"equal heights side by side",
       {1, 0, 0, 500, 300},
       {1, 500, 0, 800, 300},
       R::Unchanged,
       {1, 0, 0, 500, 300},
       {1, 500, 0, 800, 300}},
      {"equal widths stacked",
       {1, 0, 0, 500, 300},
       {1, 0, 300, 500, 700},
       R::Unchanged,
       {1, 0, 0, 500, 300},
       {1, 0, 300, 500, 700}},
      {"empty record from a damaged file",
       {1, 0, 0, 500, 0},
       {1, 500, 0, 800, 300},
       R::Unchanged,
       {1, 0, 0, 500, 0},
       {1, 500, 0, 800, 300}},
      // Not adjacent: nothing at all.
      {"apart",
       {1, 0, 0, 500, 300},
       {1, 600, 0, 800, 300},
       R::NotAdjacent,
       {1, 0, 0, 500, 300},
       {1, 600, 0, 800, 300}},
      {"corner, far below",
       {1, 0, 0, 500, 300},
       {1, 500, 700, 800, 900},
       R::NotAdjacent,
       {1, 0, 0, 500, 300},
       {1, 500, 700, 800, 900}},
  };
  for (const SplitCase& c : cases) {
    OffcutRecord picked = c.picked, hovered = c.hovered;
    EXPECT_EQ(ResplitOffcuts(picked, hovered), c.result) << c.name;
    EXPECT_EQ(Text(picked), Text(c.pickedAfter)) << c.name;
    EXPECT_EQ(Text(hovered), Text(c.hoveredAfter)) << c.name;
  }
}
