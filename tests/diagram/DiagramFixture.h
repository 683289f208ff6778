#pragma once
// The program started with a hand-made result, a paint box of 1000 x 500
// pixels and a recording canvas in place of the paint box's own.
#include "app/lmoxMain.h"
#include "platform/Canvas.h"
#include "platform/PaintBox.h"
#include "platform/StringGrid.h"
#include "support/UiFixture.h"

#include <QLabel>
#include <QScrollBar>

class DiagramFixture : public UiFixture {
 protected:
  TRecordingCanvas canvas;
  TMainForm* f = nullptr;

  void SetUp() override {
    UiFixture::SetUp();
    StartProgram();
    f = MainForm;
    f->Image5->setFixedSize(1000, 500);
    f->Image5Canvas = &canvas;
    f->DimStyle = 0;   // mm
    f->AreaStyle = 2;  // m²
    f->BladeWith = 4;
    f->LayoutSrafura = 30;
    f->DefFont = "Arial";
    f->PrintDuplicate = true;
    f->LanguageTexts[36] = "L:";
    f->LanguageTexts[37] = "W:";
    f->LanguageTexts[38] = "P";
    f->LanguageTexts[70] = "Sheet";
    f->SheetRowCount = 1;
    f->PartRowCount = 0;
    f->UsedSheetCount = 0;
    f->PlacedPartCount = 0;
    f->OffcutCount = 0;
    TakeMessages();
  }

  void TearDown() override {
    if (MainForm)
      MainForm->Image5Canvas = MainForm->Image5Surface;
    UiFixture::TearDown();
  }

  void AddSheet(int32_t length, int32_t width) {
    const int32_t serial = f->UsedSheetCount + 1;
    f->UsedSheets[serial - 1] = {length, width, 1, serial, 1};
    f->UsedSheetCount = serial;
  }

  // A PartList row: sizes, initials, then the band thicknesses of columns
  // 10 to 13 and the band fields of columns 14 to 17.
  int AddPartRow(const QString& length, const QString& width, const QString& initials,
                 const QStringList& thicknesses = {}, const QStringList& marks = {}) {
    const int row = ++f->PartRowCount;
    f->PartList->SetCell(1, row, length);
    f->PartList->SetCell(2, row, width);
    f->PartList->SetCell(3, row, "1");
    f->PartList->SetCell(4, row, initials);
    for (int i = 0; i < thicknesses.size(); ++i)
      f->PartList->SetCell(10 + i, row, thicknesses[i]);
    for (int i = 0; i < marks.size(); ++i)
      f->PartList->SetCell(14 + i, row, marks[i]);
    return row;
  }

  int AddPart(int32_t sheet, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t partId,
              int32_t rotated = 0) {
    f->PlacedParts[f->PlacedPartCount] = {sheet, x, y, x1, y1, rotated, partId, 0, 0};
    f->PartsToPlace = f->PlacedPartCount + 1;
    return f->PlacedPartCount++;
  }

  int AddOffcut(int32_t sheet, int32_t x, int32_t y, int32_t x1, int32_t y1) {
    f->Offcuts[f->OffcutCount] = {sheet, x, y, x1, y1};
    return f->OffcutCount++;
  }

  // The grouping that the last paint or results display would have left.
  void SetGroups(std::initializer_list<LayoutGroupRecord> groups) {
    f->LayoutGroupCount = 0;
    for (const LayoutGroupRecord& g : groups)
      f->LayoutGroups[f->LayoutGroupCount++] = g;
    f->ScrollBar2->setRange(0, f->LayoutGroupCount - 1);
  }

  QStringList TextOps() const {
    QStringList texts;
    for (const TCanvasOp& op : canvas.OfKind(TCanvasOp::Text))
      texts << QStringLiteral("%1,%2 %3").arg(op.rect.Left).arg(op.rect.Top).arg(op.text);
    return texts;
  }

  QStringList FrameOps() const {
    QStringList frames;
    for (const TCanvasOp& op : canvas.OfKind(TCanvasOp::FrameRect))
      frames << op.ToString().mid(QStringLiteral("FrameRect ").size());
    return frames;
  }
};
