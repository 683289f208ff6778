// The preview of the candidate the scroll bar chooses: the sheet to scale
// with the candidate's pieces, each marked with its part row, and the
// candidate's figures in the status bar.
#include "app/lmoxMain.h"
#include "optimizer/Nova.h"
#include "platform/Canvas.h"
#include "platform/PaintBox.h"

#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

void TMainForm::Image3Paint() {
  if (SheetRowCount == 0 || !ManualRunning || !Image3Canvas)
    return;
  TCanvas& canvas = *Image3Canvas;
  try {
    const int position = ScrollBar1->value();
    // Only candidates of a run on the current sheet, and only those the set
    // holds: a run may still be building it.
    if (ManualPoolSerial == 0 || position < 0 || std::size_t(position) >= NovaSolver->PoolSize())
      return;
    const NovaSolution& c = NovaSolver->PoolAt(std::size_t(position));

    // One scale for both axes, so the sheet keeps its proportions.
    const int boxWidth = Image3->width();
    const int boxHeight = Image3->height();
    if (boxWidth <= 0 || boxHeight <= 0 || ManualSheetLength <= 0 || ManualSheetWidth <= 0)
      return;
    const float a = static_cast<float>(ManualSheetLength) / static_cast<float>(boxWidth);
    const float b = static_cast<float>(ManualSheetWidth) / static_cast<float>(boxHeight);
    const float f = b > a ? b : a;
    const auto pixels = [f](int64_t v) { return static_cast<int>(static_cast<float>(v) / f); };

    canvas.Brush.Color = Colors::White;
    canvas.Rectangle(0, 0, pixels(ManualSheetLength), pixels(ManualSheetWidth));
    const int32_t types = std::clamp(PartTypeCount, 0, MaxPartRows);
    for (const NovaPlacedPart& piece : c.Parts) {
      if (piece.PartId < 1 || piece.PartId > types)
        return;
      const PartTypeRecord& t = PartTypes[piece.PartId - 1];
      const int64_t dx = piece.Rotated ? t.Width : t.Length;
      const int64_t dy = piece.Rotated ? t.Length : t.Width;
      const int64_t x = piece.X;
      const int64_t y = piece.Y;
      canvas.Rectangle(pixels(x), pixels(y), pixels(x + dx), pixels(y + dy));
      canvas.TextOut(pixels(x) + 5, pixels(y) + 5, QString::number(piece.PartId));
    }
    Edit14->setText(QString::number(position));
    SetStatusPanel(0, LanguageTexts[34] + QString::number(c.pi) + " %");
    SetStatusPanel(1, LanguageTexts[35] + " " + QString::number(c.PartCount()) + LanguageTexts[9] +
                          QString::number(PartsRemaining));
  } catch (...) {
    // A paint reports nothing; what was drawn stays.
  }
}
