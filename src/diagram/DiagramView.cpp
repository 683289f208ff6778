// The diagram view: the chosen layout drawn to scale with its parts, offcuts,
// sizes and title. It keeps no picture of its own and draws everything anew
// from the result tables on every paint.
#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "app/lmoxMain.h"
#include "diagram/DiagramGeometry.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/PaintBox.h"
#include "platform/StringGrid.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

namespace {
// Offcuts this small (10 mm, in sheet units) carry no size texts.
constexpr int32_t MinLabelledOffcut = 100;

// The part drawing error is reported once until the view is asked to show
// something new, so a message that uncovers the view does not bring itself
// back.
bool partErrorReported = false;
bool partErrorQueued = false;

}  // namespace

void TMainForm::ScrollBar2Change() {
  partErrorReported = false;
  if (Image5Surface)
    Image5Surface->Invalidate();
  else if (Image5)
    Image5->update();
}

void TMainForm::HatchOffcut(TCanvas& canvas, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom,
                            int32_t spacing) {
  HatchRect(canvas, Left, Top, Right, Bottom, spacing);
}

void TMainForm::Image5Paint() {
  // A result keeps the sheets it was cut from when they have all been
  // taken off the list.
  if ((SheetRowCount == 0 && UsedSheetCount <= 0) || !Image5Canvas)
    return;
  TCanvas& canvas = *Image5Canvas;
  const int boxWidth = Image5->width(), boxHeight = Image5->height();

  int32_t sheetNo = 0;
  const UsedSheetRecord* sheet = nullptr;
  float scale = 0;
  try {
    canvas.SetFontName(DefFont);
    GroupLayouts();
    if (LayoutGroupCount <= 0)
      return;  // the scroll range cannot be set: nothing to show
    {
      // Pulling the position back into the new range is part of this paint.
      const QSignalBlocker blocker(ScrollBar2);
      ScrollBar2->setRange(0, LayoutGroupCount - 1);
    }
    const int position = ScrollBar2->value();
    SelectedOffcut = 99999;
    Label39->setText(QString::number(position + 1));
    canvas.Brush.Color = Colors::White;
    canvas.Brush.Style = TBrushStyle::Solid;
    canvas.FillRect(0, 0, boxWidth, boxHeight);

    sheet = LayoutSheet(LayoutGroups, LayoutGroupCount, UsedSheets, UsedSheetCount, position);
    if (!sheet)
      return;
    sheetNo = LayoutGroups[position].SheetNo;
    const uint64_t area = uint64_t(std::max(0, sheet->Length)) * uint64_t(std::max(0, sheet->Width));
    scale = DiagramScale(sheet->Length, sheet->Width, boxWidth, boxHeight);
    const QString suffix = LengthUnitSuffix(DimStyle, true);
    Label7->setText(LanguageTexts[70] + " " + lmoxunittostr(sheet->Length, DimStyle, 2) + suffix + " x " +
                    lmoxunittostr(sheet->Width, DimStyle, 2) + suffix + " " + LanguageTexts[38] + "=" +
                    AreaToText(area, AreaStyle, true) + " (x" +
                    QString::number(LayoutGroups[position].RepeatCount) + ")");
    // An empty box or a sheet without size has no scale: the title stays, the drawing is left out.
    if (scale <= 0)
      return;
  } catch (...) {
    return;
  }

  // Texts stay inside the sheet's frame: the label of an item along the
  // sheet's lower or right edge that would run over it is moved back in, so
  // neither the text nor the border it would cover is cut off.
  const int sheetRight = SheetToPixel(sheet->Length, scale) - 1,
            sheetBottom = SheetToPixel(sheet->Width, scale) - 1;
  const auto textOut = [&](int x, int y, const QString& text) {
    canvas.TextOut(HeldWithin(x, canvas.TextWidth(text), 1, sheetRight),
                   HeldWithin(y, canvas.TextHeight(text), 1, sheetBottom), text);
  };

  try {
    const int32_t count = std::clamp(PlacedPartCount, 0, MaxPlacedParts);
    for (int32_t i = 0; i < count; ++i) {
      const PlacedPartRecord& part = PlacedParts[i];
      if (part.SheetNo != sheetNo)
        continue;
      canvas.Font.Size = 8;
      const TRect r = ItemPixelRect(part.X, part.Y, part.X1, part.Y1, scale);
      // The grid keeps the text of rows beyond its count, as a result read
      // before rows were deleted expects; an id no row can have is refused.
      if (part.PartId < 1 || part.PartId > MaxPartRows)
        throw std::out_of_range("part row");
      const PartLabelTexts texts =
          MakePartLabelTexts([&](int col) { return PartCellExact(PartList, col, part.PartId, DimStyle); },
                             part.Rotated != 0, DimStyle, false);
      textOut(r.Left + (r.Width() - canvas.TextWidth(texts.Top)) / 2, r.Top + 1, texts.Top);
      textOut(r.Left + 1, r.Top + r.Height() / 2, texts.Side);
      textOut(SheetToPixel(int64_t(part.X) + part.X1, scale, 2),
              SheetToPixel(int64_t(part.Y) + part.Y1, scale, 2), texts.Initials);
      canvas.Brush.Color = Colors::Black;
      canvas.FrameRect(r);
      canvas.Brush.Color = Colors::White;
    }
  } catch (...) {
    canvas.Brush.Color = Colors::White;
    if (!partErrorReported) {
      partErrorReported = true;
      // A message box inside a paint event would run its loop in the middle
      // of the paint: then it waits until the paint is over.
      if (Image5Surface && Image5Surface->Painting()) {
        if (!partErrorQueued) {
          partErrorQueued = true;
          QTimer::singleShot(0, this, [] {
            partErrorQueued = false;
            Dialogs::ShowMessage("Part drawing error");
          });
        }
      } else {
        Dialogs::ShowMessage("Part drawing error");
      }
    }
  }

  const int32_t count = std::clamp(OffcutCount, 0, MaxOffcuts);
  for (int32_t i = 0; i < count; ++i) {
    const OffcutRecord& offcut = Offcuts[i];
    if (offcut.SheetNo != sheetNo)
      continue;
    TRect r;
    try {
      canvas.Font.Size = 8;
      r = ItemPixelRect(offcut.X, offcut.Y, offcut.X1, offcut.Y1, scale);
      HatchOffcut(canvas, r.Left, r.Top, r.Right, r.Bottom, LayoutSrafura);
      canvas.Brush.Color = Colors::Black;
      canvas.FrameRect(r);
      canvas.Brush.Color = Colors::White;
    } catch (...) {
      return;
    }
    try {
      if (int64_t(offcut.X1) - offcut.X > MinLabelledOffcut &&
          int64_t(offcut.Y1) - offcut.Y > MinLabelledOffcut) {
        const QString length =
            lmoxunittostr(OffcutShownLength(offcut, sheet->Length, BladeWith), DimStyle, 2);
        const QString width = lmoxunittostr(OffcutShownWidth(offcut, sheet->Width, BladeWith), DimStyle, 2);
        textOut(TruncatePixel(float(int64_t(offcut.X) + offcut.X1) / (2 * scale) - 10),
                TruncatePixel(float(offcut.Y) / scale + 4), length);
        textOut(TruncatePixel(float(offcut.X) / scale + 4),
                TruncatePixel(float(int64_t(offcut.Y) + offcut.Y1) / (2 * scale)), width);
      }
    } catch (...) {
      // This offcut goes without its sizes.
    }
  }
}
