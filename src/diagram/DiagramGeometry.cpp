#include "diagram/DiagramGeometry.h"

#include "app/Dimension_tools.h"

#include <algorithm>
#include <vector>
#include <climits>
#include <cmath>

namespace {
constexpr int PixelLimit = 32767;

bool IsProper(const OffcutRecord& r) {
  return r.X < r.X1 && r.Y < r.Y1;
}

void SetRect(OffcutRecord& r, int32_t x, int32_t y, int32_t x1, int32_t y1) {
  r.X = x;
  r.Y = y;
  r.X1 = x1;
  r.Y1 = y1;
}

// A on the left, its right edge on B's left edge.
bool SplitSideBySide(OffcutRecord& a, OffcutRecord& b) {
  const OffcutRecord A = a, B = b;
  const bool topsAligned = A.Y == B.Y, bottomsAligned = A.Y1 == B.Y1;
  if (topsAligned == bottomsAligned || !IsProper(A) || !IsProper(B))
    return false;
  const int32_t top = std::max(A.Y, B.Y), bottom = std::min(A.Y1, B.Y1);
  SetRect(a, A.X, top, B.X1, bottom);
  if (topsAligned) {
    if (A.Y1 < B.Y1)
      SetRect(b, B.X, A.Y1, B.X1, B.Y1);
    else
      SetRect(b, A.X, B.Y1, A.X1, A.Y1);
  } else {
    if (A.Y > B.Y)
      SetRect(b, B.X, B.Y, B.X1, A.Y);
    else
      SetRect(b, A.X, A.Y, A.X1, B.Y);
  }
  return true;
}

// A above, its bottom edge on B's top edge.
bool SplitStacked(OffcutRecord& a, OffcutRecord& b) {
  const OffcutRecord A = a, B = b;
  const bool leftsAligned = A.X == B.X, rightsAligned = A.X1 == B.X1;
  if (leftsAligned == rightsAligned || !IsProper(A) || !IsProper(B))
    return false;
  const int32_t left = std::max(A.X, B.X), right = std::min(A.X1, B.X1);
  SetRect(a, left, A.Y, right, B.Y1);
  if (leftsAligned) {
    if (A.X1 < B.X1)
      SetRect(b, A.X1, B.Y, B.X1, B.Y1);
    else
      SetRect(b, B.X1, A.Y, A.X1, B.Y);
  } else {
    if (A.X > B.X)
      SetRect(b, B.X, B.Y, A.X, B.Y1);
    else
      SetRect(b, A.X, A.Y, B.X, B.Y);
  }
  return true;
}
}  // namespace

float DiagramScale(int32_t sheetLength, int32_t sheetWidth, int boxWidth, int boxHeight) {
  if (boxWidth <= 0 || boxHeight <= 0)
    return 0;
  const float byLength = float(sheetLength) / float(boxWidth);
  const float byWidth = float(sheetWidth) / float(boxHeight);
  const float scale = std::max(byLength, byWidth);
  return std::isfinite(scale) && scale > 0 ? scale : 0;
}

int SheetToPixel(int64_t value, float scale, int divisor) {
  return TruncatePixel(float(value) / (float(divisor) * scale));
}

int TruncatePixel(float pixels) {
  if (!(pixels > -PixelLimit))
    return -PixelLimit;
  if (!(pixels < PixelLimit))
    return PixelLimit;
  return int(pixels);
}

int HeldWithin(int start, int extent, int low, int high) {
  if (int64_t(start) + extent > high)
    start = int(std::max<int64_t>(int64_t(high) - extent, INT_MIN));
  return std::max(start, low);
}

TRect ItemPixelRect(int32_t x, int32_t y, int32_t x1, int32_t y1, float scale) {
  return {SheetToPixel(x, scale), SheetToPixel(y, scale), SheetToPixel(x1, scale), SheetToPixel(y1, scale)};
}

const UsedSheetRecord* LayoutSheet(const LayoutGroupRecord* groups, int32_t groupCount,
                                   const UsedSheetRecord* sheets, int32_t sheetCount, int32_t position) {
  if (position < 0 || position >= std::min(groupCount, MaxLayoutGroups))
    return nullptr;
  const int32_t sheetNo = groups[position].SheetNo;
  if (sheetNo < 1 || sheetNo > std::min(sheetCount, MaxUsedSheets))
    return nullptr;
  return &sheets[sheetNo - 1];
}

namespace {
int32_t ShownExtent(int32_t from, int32_t to, int32_t sheetEdge, int32_t bladeWidth) {
  int64_t v = int64_t(to) - from - bladeWidth;
  if (to == sheetEdge)
    v += bladeWidth;
  return int32_t(std::clamp<int64_t>(v, 0, INT32_MAX));
}
}  // namespace

int32_t OffcutShownLength(const OffcutRecord& offcut, int32_t sheetLength, int32_t bladeWidth) {
  return ShownExtent(offcut.X, offcut.X1, sheetLength, bladeWidth);
}

int32_t OffcutShownWidth(const OffcutRecord& offcut, int32_t sheetWidth, int32_t bladeWidth) {
  return ShownExtent(offcut.Y, offcut.Y1, sheetWidth, bladeWidth);
}

void HatchRect(TCanvas& canvas, int left, int top, int right, int bottom, int spacing) {
  const int64_t w = int64_t(right) - left, h = int64_t(bottom) - top;
  const int64_t step = std::max(1, spacing);
  canvas.Pen.Style = TPenStyle::Dot;
  // All lines of the hatch together: one stroke on a printer.
  std::vector<TCanvas::TLine> lines;
  lines.reserve(size_t(std::max<int64_t>(0, (w + h) / step + 1)));
  for (int64_t i = 0; i <= w + h; i += step) {
    TCanvas::TLine line{};
    if (i <= w) {
      line.X0 = int(left + i);
      line.Y0 = top;
    } else {
      line.X0 = right;
      line.Y0 = int(top + i - w);
    }
    if (i <= h) {
      line.X1 = left;
      line.Y1 = int(top + i);
    } else {
      line.X1 = int(left + i - h);
      line.Y1 = bottom;
    }
    lines.push_back(line);
  }
  canvas.DrawLines(lines);
}

OffcutPairResult ResplitOffcuts(OffcutRecord& picked, OffcutRecord& hovered) {
  {
    const bool pickedFirst = picked.X <= hovered.X;
    OffcutRecord& a = pickedFirst ? picked : hovered;
    OffcutRecord& b = pickedFirst ? hovered : picked;
    const int64_t d = int64_t(a.Y1) - a.Y;
    if (int64_t(b.Y) - d <= a.Y && a.Y <= int64_t(b.Y1) + d && a.X1 == b.X)
      return SplitSideBySide(a, b) ? OffcutPairResult::Split : OffcutPairResult::Unchanged;
  }
  const bool pickedFirst = picked.Y <= hovered.Y;
  OffcutRecord& a = pickedFirst ? picked : hovered;
  OffcutRecord& b = pickedFirst ? hovered : picked;
  const int64_t e = int64_t(a.X1) - a.X;
  if (int64_t(b.X) - e < a.X && a.X < int64_t(b.X1) + e && a.Y1 == b.Y)
    return SplitStacked(a, b) ? OffcutPairResult::Split : OffcutPairResult::Unchanged;
  return OffcutPairResult::NotAdjacent;
}

PartLabelTexts MakePartLabelTexts(const std::function<QString(int col)>& cell, bool rotated, int32_t dimStyle,
                                  bool trimBandCells) {
  const auto read = [&](int col, bool trim) -> int64_t {
    const int32_t v = DimensionTextToInternal(dimStyle, trim ? cell(col).trimmed() : cell(col));
    return v < 0 ? 0 : v;
  };
  const auto text = [&](int64_t v) {
    return lmoxunittostr(int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)), dimStyle, 2);
  };
  const QString length =
      text(read(1, true) - (read(12, trimBandCells) + read(13, trimBandCells))) + cell(14) + cell(15);
  const QString width =
      text(read(2, true) - (read(10, trimBandCells) + read(11, trimBandCells))) + cell(16) + cell(17);
  PartLabelTexts texts;
  texts.Top = rotated ? width : length;
  texts.Side = rotated ? length : width;
  texts.Initials = cell(4).trimmed();
  return texts;
}
