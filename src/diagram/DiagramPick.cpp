// The diagram view under the mouse: the item under the pointer is framed in
// colour with its size shown, and two adjacent offcuts that form an L can be
// cut anew by clicking one and then the other.
#include "app/Dimension_tools.h"
#include "app/lmoxMain.h"
#include "diagram/DiagramGeometry.h"
#include "optimizer/JobRollback.h"
#include "platform/Canvas.h"
#include "platform/PaintBox.h"

#include <QLabel>
#include <QScrollBar>
#include <algorithm>

namespace {
// SelectedOffcut above this: nothing is picked.
constexpr int32_t NothingPicked = 99998;
constexpr int32_t PickDropped = 99999;

// The layout on view: its sheet number, its sheet and its scale.
struct ViewedLayout {
  int32_t sheetNo = 0;
  const UsedSheetRecord* sheet = nullptr;
  float scale = 0;
};

ViewedLayout FindViewedLayout(const TMainForm& f) {
  ViewedLayout v;
  const int32_t position = f.ScrollBar2->value();
  v.sheet = LayoutSheet(f.LayoutGroups, f.LayoutGroupCount, f.UsedSheets, f.UsedSheetCount, position);
  if (!v.sheet)
    return {};
  v.sheetNo = f.LayoutGroups[position].SheetNo;
  v.scale = DiagramScale(v.sheet->Length, v.sheet->Width, f.Image5->width(), f.Image5->height());
  return v;
}

// An index of Offcuts that names an offcut of the sheet on view.
bool IsViewedOffcut(const TMainForm& f, int32_t index) {
  const ViewedLayout v = FindViewedLayout(f);
  return v.sheet && index >= 0 && index < std::clamp(f.OffcutCount, 0, MaxOffcuts) &&
         f.Offcuts[index].SheetNo == v.sheetNo;
}

bool StrictlyInside(const TRect& r, int x, int y) {
  return r.Left < x && x < r.Right && r.Top < y && y < r.Bottom;
}

QString SizeText(const TMainForm& f, int32_t length, int32_t width, uint64_t area) {
  const QString suffix = LengthUnitSuffix(f.DimStyle, true);
  return f.LanguageTexts[36] + lmoxunittostr(length, f.DimStyle, 2) + suffix + " " + f.LanguageTexts[37] +
         lmoxunittostr(width, f.DimStyle, 2) + suffix + " " + f.LanguageTexts[38] + "=" +
         AreaToText(area, f.AreaStyle, true);
}

void Frame(TCanvas& canvas, const TRect& r, TColor color) {
  canvas.Brush.Color = color;
  canvas.Brush.Style = TBrushStyle::Solid;
  canvas.FrameRect(r);
}

}  // namespace

void TMainForm::Image5MouseMove(int X, int Y) {
  if (LayoutGroupCount <= 0 || !Image5Canvas)
    return;
  const ViewedLayout view = FindViewedLayout(*this);
  if (!view.sheet || view.scale <= 0)
    return;
  TCanvas& canvas = *Image5Canvas;

  const int32_t offcutCount = std::clamp(OffcutCount, 0, MaxOffcuts);
  for (int32_t i = 0; i < offcutCount; ++i) {
    const OffcutRecord& offcut = Offcuts[i];
    if (offcut.SheetNo != view.sheetNo)
      continue;
    const TRect r = ItemPixelRect(offcut.X, offcut.Y, offcut.X1, offcut.Y1, view.scale);
    if (!StrictlyInside(r, X, Y)) {
      Frame(canvas, r, Colors::Black);
      continue;
    }
    const int32_t length = OffcutShownLength(offcut, view.sheet->Length, BladeWith);
    const int32_t width = OffcutShownWidth(offcut, view.sheet->Width, BladeWith);
    Label44->setText(SizeText(*this, length, width, uint64_t(float(length) * float(width))));
    // Framed in colour only on arrival, so moving within it draws nothing.
    if (HoverOffcut != i) {
      HoverOffcut = i;
      Frame(canvas, r, HoverOffcut == SelectedOffcut ? Colors::Blue : Colors::Red);
    }
  }

  const int32_t partCount = std::clamp(PlacedPartCount, 0, MaxPlacedParts);
  for (int32_t i = 0; i < partCount; ++i) {
    const PlacedPartRecord& part = PlacedParts[i];
    if (part.SheetNo != view.sheetNo)
      continue;
    const TRect r = ItemPixelRect(part.X, part.Y, part.X1, part.Y1, view.scale);
    if (!StrictlyInside(r, X, Y)) {
      Frame(canvas, r, Colors::Black);
      continue;
    }
    const auto net = [this](int32_t from, int32_t to) {
      return int32_t(std::clamp<int64_t>(int64_t(to) - from - BladeWith, 0, INT32_MAX));
    };
    const int32_t length = net(part.X, part.X1), width = net(part.Y, part.Y1);
    Label44->setText(SizeText(*this, length, width, uint64_t(length) * uint64_t(width)));
    HoverOffcut = -1;
    Frame(canvas, r, SelectedOffcut == -1 ? Colors::Blue : Colors::Red);
  }

  canvas.Brush.Color = Colors::White;
  canvas.Brush.Style = TBrushStyle::Solid;
  canvas.Pen.Color = Colors::Black;
}

void TMainForm::Image5Click() {
  const int32_t picked = SelectedOffcut, hovered = HoverOffcut;
  if (picked > NothingPicked) {
    // Only an offcut of the sheet on view can be picked (or a part, -1);
    // an index left over from another layout or result is not.
    if (hovered == -1 || IsViewedOffcut(*this, hovered))
      SelectedOffcut = hovered;
    return;
  }
  if (picked == hovered) {
    SelectedOffcut = PickDropped;
    return;
  }
  if (!IsViewedOffcut(*this, picked) || !IsViewedOffcut(*this, hovered))
    return;
  // A re-split whose report cannot be written leaves the two offcuts as
  // they were.
  JobRollback rollback(*this);
  if (ResplitOffcuts(Offcuts[picked], Offcuts[hovered]) == OffcutPairResult::NotAdjacent)
    return;
  ScrollBar2Change();
  SelectedOffcut = PickDropped;
  ShowResults();
}
