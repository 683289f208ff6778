#include "labels/LabelSample.h"

#include <algorithm>

namespace {
constexpr int PageLeft = 23;  // x0
constexpr int PageTop = 8;    // y0
constexpr int PageRight = 233;
constexpr int PageBottom = 305;

// Pixels are truncated toward zero; values far outside the box are held at
// a bound so that the conversion stays defined (they are not visible anyway).
int Px(float value) {
  constexpr float bound = 1.0e6f;
  if (!(value > -bound))
    return -int(bound);
  if (!(value < bound))
    return int(bound);
  return int(value);
}

// At most this many rows and columns are followed; with the labels moving
// at least one pixel a step, more cannot reach the box.
constexpr int32_t MaxSampleSteps = 1000;

// Whether the row or column that moves from `at` to `next` can still bring a
// label into the box [0, limit): the positions move monotonically with a
// fixed step, so once they stand still or have left the box in the
// direction they move, every further label is the same or invisible.
bool MoreCanShow(int at, int next, int extent, int limit) {
  if (next == at)
    return false;
  if (next > at)
    return next < limit;
  return std::max(next, next + extent) >= 0;
}
}  // namespace

void DrawLabelSample(TCanvas& canvas, int boxWidth, int boxHeight, const LabelSampleValues& v) {
  // Background with a border in the current pen.
  canvas.Brush.Style = TBrushStyle::Solid;
  canvas.Brush.Color = Colors::White;
  canvas.Rectangle(0, 0, boxWidth, boxHeight);

  // The page with its shadow.
  canvas.Brush.Color = Colors::Black;
  canvas.FillRect(PageLeft + 2, PageTop + 2, PageRight + 2, PageBottom + 2);
  canvas.Brush.Color = Colors::White;
  canvas.FillRect(PageLeft, PageTop, PageRight, PageBottom);
  canvas.Brush.Color = Colors::Black;
  canvas.FrameRect(PageLeft, PageTop, PageRight, PageBottom);

  // The labels, row by row; positions are truncated at every step.
  const int rows = std::min(v.Rows, MaxSampleSteps);
  const int columns = std::min(v.Columns, MaxSampleSteps);
  int y = 0;
  for (int r = 0; r < rows; ++r) {
    const int next = r == 0 ? Px(PageTop + v.MarginTop + 1) : Px(v.Width + v.GutterVertical + float(y));
    if (r > 0 && !MoreCanShow(y, next, Px(float(y) + v.Width) - y, boxHeight))
      break;
    y = next;
    int x = Px(v.MarginLeft + PageLeft + 1);
    for (int c = 0; c < columns; ++c) {
      const int right = Px(float(x) + v.Length);
      const int bottom = Px(float(y) + v.Width);
      canvas.FrameRect(x, y, right, bottom);
      const int nextX = Px(v.Length + v.GutterHorizontal + float(x));
      if (!MoreCanShow(x, nextX, right - x, boxWidth))
        break;
      x = nextX;
    }
  }

  // What lies outside the printable area is cut away.
  canvas.Brush.Color = Colors::White;
  canvas.FillRect(Px(PageRight - v.MarginRight), PageTop + 1, PageRight - 1, PageBottom - 1);
  canvas.FillRect(PageLeft + 1, Px(PageBottom - v.MarginBottom), PageRight - 1, PageBottom - 1);
  canvas.FillRect(PageRight + 2, 1, boxWidth - 1, boxHeight - 1);
  canvas.FillRect(1, PageBottom + 2, boxWidth - 1, boxHeight - 1);

  // The margin line.
  canvas.Pen.Style = TPenStyle::Dot;
  canvas.Pen.Color = MakeColor(128, 128, 128);
  canvas.Brush.Color = Colors::White;
  const int left = Px(PageLeft + v.MarginLeft);
  const int top = Px(PageTop + v.MarginTop);
  const int right = Px(PageRight - v.MarginRight);
  const int bottom = Px(PageBottom - v.MarginBottom);
  canvas.MoveTo(left, top);
  canvas.LineTo(right, top);
  canvas.LineTo(right, bottom);
  canvas.LineTo(left, bottom);
  canvas.LineTo(left, top);

  canvas.Pen.Style = TPenStyle::Solid;
  canvas.Pen.Color = Colors::Black;
  canvas.Brush.Color = Colors::Black;
}
