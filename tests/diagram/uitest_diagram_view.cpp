// The diagram view: what a paint draws of a hand-made result, its captions,
// the layout selector and the guards.
#include "DiagramFixture.h"
#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "diagram/PrintedDiagram.h"

#include <QPixmap>

namespace {
const QString DesignCaption = "Duz: Vis: P:";
}

class DiagramViewTest : public DiagramFixture {
 protected:
  // One sheet of 25,000 x 10,000 (scale 25 in the box): two parts of the same
  // row, one turned, a large offcut at the sheet's far end and a narrow one.
  void MakeLayout() {
    AddSheet(25000, 10000);
    AddSheet(25000, 10000);  // stock that was not needed
    const int row = AddPartRow("600", "400", " AB ", {"0.5", "0.5", "1", "1"}, {"a", "b", "c", "d"});
    AddPart(1, 0, 0, 10000, 5000, row);
    AddPart(1, 0, 5000, 4004, 10000, row, 1);
    AddOffcut(1, 10000, 0, 25000, 5000);
    AddOffcut(1, 4004, 5000, 4094, 10000);  // 90 units wide
    AddOffcut(2, 0, 0, 25000, 10000);       // another sheet: not drawn
  }
};

TEST_F(DiagramViewTest, DrawsTheLayoutToScaleWithItsTextsFramesAndHatch) {
  MakeLayout();
  f->SelectedOffcut = 3;
  f->Image5Paint();

  ASSERT_FALSE(canvas.Ops.empty());
  EXPECT_EQ(canvas.Ops.front().ToString(), "FillRect 0,0,1000,500 brush=#ffffff");
  // Parts: length less the width-edge bands (600 - 1 - 1), width less the
  // length-edge bands (400 - 0.5 - 0.5), each with its edges' band fields;
  // the turned part has its width on top. Offcuts: the one reaching the far
  // end shows its full length, its width one kerf less; the narrow one no texts.
  EXPECT_EQ(TextOps(), QStringList({"185,1 598ab", "1,100 399cd", "200,100 AB",  // (400 - 30) / 2
                                    "65,201 399cd", "1,300 598ab", "80,300 AB",  // turned, 160 wide
                                    "690,4 1500", "404,100 499.6"}));
  for (const TCanvasOp& op : canvas.OfKind(TCanvasOp::Text)) {
    EXPECT_EQ(op.font.Size, 8);
    EXPECT_EQ(op.font.Name, "Arial");
    EXPECT_EQ(op.brush.Style, TBrushStyle::Solid);
    EXPECT_EQ(op.brush.Color, Colors::White)
        << op.ToString().toStdString();  // opaque white behind every text
  }
  EXPECT_EQ(FrameOps(), QStringList({"0,0,400,200 brush=#000000", "0,200,160,400 brush=#000000",
                                     "400,0,1000,200 brush=#000000", "160,200,163,400 brush=#000000"}));

  // Hatch: (600 + 200) / 30 -> 27 lines over the big offcut, (3 + 200) / 30 -> 7
  // over the narrow one, dotted, after the parts and before each frame.
  const auto lines = canvas.OfKind(TCanvasOp::Line);
  EXPECT_EQ(lines.size(), 34u);
  for (const TCanvasOp& line : lines)
    EXPECT_EQ(line.pen.Style, TPenStyle::Dot);
  EXPECT_EQ(lines[1].ToString(), "Line 430,0 400,30 pen=#000000 dot");
  QStringList kinds;
  for (const TCanvasOp& op : canvas.Ops)
    if (kinds.isEmpty() || kinds.back() != QString::number(op.kind))
      kinds << QString::number(op.kind);
  const QString L = QString::number(TCanvasOp::Line), F = QString::number(TCanvasOp::FrameRect),
                T = QString::number(TCanvasOp::Text), X = QString::number(TCanvasOp::FillRect);
  EXPECT_EQ(kinds, QStringList({X, T, F, T, F, L, F, T, L, F}));

  EXPECT_EQ(f->Label39->text(), "1");
  EXPECT_EQ(f->Label7->text(), "Sheet 2500mm x 1000mm P=" + AreaToText(250000000, 2, true) + " (x1)");
  EXPECT_EQ(f->SelectedOffcut, 99999);  // a paint ends any pick
  EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(DiagramViewTest, TheScrollBarChoosesTheLayoutAndFollowsANewResult) {
  f->PrintDuplicate = true;
  for (int i = 0; i < 4; ++i)
    AddSheet(25000, 10000);
  const int a = AddPartRow("600", "400", "A"), b = AddPartRow("300", "200", "B");
  AddPart(1, 0, 0, 6004, 4004, a);
  AddPart(2, 0, 0, 3004, 2004, b);
  AddPart(3, 0, 0, 6004, 4004, a);  // the layout of sheet 1 again
  AddPart(4, 0, 0, 6004, 4004, a);
  AddPart(4, 6004, 0, 9008, 2004, b);

  f->ScrollBar2->setValue(0);
  f->Image5Paint();
  EXPECT_EQ(f->ScrollBar2->minimum(), 0);
  EXPECT_EQ(f->ScrollBar2->maximum(), 2);
  EXPECT_TRUE(f->Label7->text().endsWith(" (x2)")) << f->Label7->text().toStdString();

  f->ScrollBar2->setValue(1);
  canvas.Clear();
  f->Image5Paint();
  EXPECT_EQ(f->Label39->text(), "2");
  EXPECT_TRUE(f->Label7->text().endsWith(" (x1)"));
  EXPECT_EQ(TextOps(), QStringList({"51,1 300", "1,40 200", "60,40 B"}));  // sheet 2's part

  // A new result with one layout: the view shows it, the last there is.
  f->ScrollBar2->setValue(2);
  f->PlacedPartCount = 1;
  canvas.Clear();
  f->Image5Paint();
  EXPECT_EQ(f->ScrollBar2->maximum(), 0);
  EXPECT_EQ(f->ScrollBar2->value(), 0);
  EXPECT_EQ(f->Label39->text(), "1");
  EXPECT_EQ(TextOps(), QStringList({"111,1 600", "1,80 400", "120,80 A"}));
}

TEST_F(DiagramViewTest, WithoutSheetsOrWithoutAResultNothingChanges) {
  MakeLayout();
  f->SelectedOffcut = 5;
  f->SheetRowCount = 0;
  f->UsedSheetCount = 0;
  f->Image5Paint();
  EXPECT_TRUE(canvas.Ops.empty());

  f->SheetRowCount = 1;
  f->UsedSheetCount = 2;
  f->PlacedPartCount = 0;  // no layout groups
  f->Image5Paint();
  EXPECT_TRUE(canvas.Ops.empty());
  EXPECT_EQ(f->Label7->text(), DesignCaption);
  EXPECT_EQ(f->Label39->text(), "");
  EXPECT_EQ(f->SelectedOffcut, 5);
  EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(DiagramViewTest, AResultWhoseSheetsAllLeftTheListIsStillShown) {
  // Taking the used sheets off the stock can empty the list: the result
  // keeps the sheets it was cut from.
  MakeLayout();
  f->SheetRowCount = 0;
  f->Image5Paint();
  EXPECT_FALSE(canvas.Ops.empty());
  EXPECT_EQ(f->Label7->text(), "Sheet 2500mm x 1000mm P=" + AreaToText(250000000, 2, true) + " (x1)");
}

TEST_F(DiagramViewTest, AFinishedSizeComesFromTheExactLengthsNotFromTheRoundedTexts) {
  // 720 x 560 mm with 0.4 mm bands on both length edges, shown in
  // fractional inches: each cell shows its length rounded, and the finished
  // width 559.2 mm must not be worked out from those rounded texts.
  f->DimStyle = 4;
  AddSheet(28000, 20700);
  const int row = AddPartRow("", "", "Side");
  for (const auto& [col, length] : {std::pair{1, 7200}, {2, 5600}, {10, 4}, {11, 4}})
    SetCellLength(f->PartList, col, row, length, 4);
  AddPart(1, 0, 0, 7204, 5604, row);
  const QString rounded = lmoxunittostr(DimensionTextToInternal(4, f->PartList->Cells(2, row)) -
                                            2 * DimensionTextToInternal(4, f->PartList->Cells(10, row)),
                                        4, 2);
  const QString exact = lmoxunittostr(5592, 4, 2);
  ASSERT_NE(rounded, exact);  // the rounded texts would give another size

  f->Image5Paint();
  const QStringList texts = TextOps();
  ASSERT_EQ(texts.size(), 3);
  EXPECT_TRUE(texts[0].endsWith(" " + lmoxunittostr(7200, 4, 2))) << texts[0].toStdString();
  EXPECT_TRUE(texts[1].endsWith(" " + exact)) << texts[1].toStdString();

  // The print job reads the same cells: its lengths read back exactly.
  const PrintJobData data = f->MakePrintJobData();
  EXPECT_EQ(DimensionTextToInternal(4, data.PartCell(2, row)), 5600);
  EXPECT_EQ(DimensionTextToInternal(4, data.PartCell(10, row)), 4);
  EXPECT_EQ(data.PartCell(4, row), "Side");
}

TEST_F(DiagramViewTest, APartThatCannotBeDrawnStopsThePartsButNotTheOffcuts) {
  MakeLayout();
  f->PlacedParts[1].PartId = 0;  // no row has this id
  AddPart(1, 20000, 5000, 25000, 10000, 1);
  f->Image5Paint();
  EXPECT_EQ(TakeMessages(), QStringList({"Part drawing error"}));
  EXPECT_EQ(TextOps(),
            QStringList({"185,1 598ab", "1,100 399cd", "200,100 AB", "690,4 1500", "404,100 499.6"}));
  EXPECT_EQ(FrameOps().size(), 3);  // the first part and both offcuts

  // Reported once, not at every repaint, until the view is asked for something new.
  f->Image5Paint();
  EXPECT_TRUE(TakeMessages().isEmpty());
  f->ScrollBar2Change();
  f->Image5Paint();
  EXPECT_EQ(TakeMessages(), QStringList({"Part drawing error"}));
}

TEST_F(DiagramViewTest, BadSpacingOrAnEmptyBoxStillEnds) {
  MakeLayout();
  f->LayoutSrafura = 0;  // would never end with a step of 0
  f->Image5Paint();
  EXPECT_EQ(canvas.OfKind(TCanvasOp::Line).size(), 801u + 204u);

  f->LayoutSrafura = 30;
  f->Image5->setFixedSize(0, 0);
  canvas.Clear();
  f->Image5Paint();
  EXPECT_EQ(canvas.Log(), QStringList({"FillRect 0,0,0,0 brush=#ffffff"}));
  EXPECT_TRUE(f->Label7->text().startsWith("Sheet 2500mm x 1000mm"));

  // A sheet without size has no scale either.
  f->Image5->setFixedSize(1000, 500);
  f->UsedSheets[0].Length = 0;
  f->UsedSheets[0].Width = 0;
  canvas.Clear();
  f->Image5Paint();
  EXPECT_EQ(canvas.Ops.size(), 1u);
}

// On the paint box's own surface: the picture on screen, and hover frames
// that stay until the next paint.
TEST_F(DiagramViewTest, TheSurfaceShowsThePaintAndKeepsHoverFramesUntilTheNextOne) {
  MakeLayout();
  f->Image5Canvas = f->Image5Surface;
  f->ScrollBar2Change();
  QImage shot = f->Image5->grab().toImage();
  EXPECT_EQ(shot.pixel(0, 0), 0xFF000000);      // frame of the first part
  EXPECT_EQ(shot.pixel(399, 100), 0xFF000000);  // its right edge, exclusive of 400
  EXPECT_EQ(shot.pixel(300, 150), 0xFFFFFFFF);  // parts are not filled
  EXPECT_EQ(shot.pixel(999, 199), 0xFF000000);  // the offcut's far corner

  f->SelectedOffcut = 7;
  f->HoverOffcut = -1;  // arriving from elsewhere
  f->Image5MouseMove(700, 100);
  shot = f->Image5->grab().toImage();
  EXPECT_EQ(shot.pixel(400, 100), 0xFFFF0000);  // framed red
  EXPECT_EQ(f->SelectedOffcut, 7);              // shown without painting anew

  f->ScrollBar2Change();
  shot = f->Image5->grab().toImage();
  EXPECT_EQ(shot.pixel(400, 100), 0xFF000000);
}
