// The diagram under the mouse: sizes and frames of the item under the
// pointer, the offcut pick and the re-split of two offcuts.
#include "DiagramFixture.h"
#include "app/Dimension_tools.h"

#include <QAction>
#include <QPushButton>

namespace {
QString Rect(const OffcutRecord& r) {
  return QStringLiteral("%1,%2,%3,%4").arg(r.X).arg(r.Y).arg(r.X1).arg(r.Y1);
}
}  // namespace

class DiagramHoverTest : public DiagramFixture {
 protected:
  // Sheet 1 of 25,000 x 10,000 at scale 25: a part on the left, an offcut at
  // the far end in length and one along the far edge in width. Offcut 0 lies
  // on another sheet.
  int part = 0, farEnd = 0, farEdge = 0, elsewhere = 0;
  void SetUp() override {
    DiagramFixture::SetUp();
    AddSheet(25000, 10000);
    AddSheet(25000, 10000);
    const int row = AddPartRow("999.6", "499.6", "P");
    part = AddPart(1, 0, 0, 10000, 5000, row);
    AddPart(2, 0, 0, 10000, 5000, row);
    elsewhere = AddOffcut(2, 0, 0, 1000, 1000);
    farEnd = AddOffcut(1, 10000, 0, 25000, 5000);   // pixels 400,0,1000,200
    farEdge = AddOffcut(1, 0, 5000, 12000, 10000);  // pixels 0,200,480,400
    SetGroups({{1, 1}, {2, 1}});
    f->SelectedOffcut = 99999;
    f->HoverOffcut = 0;
  }

  QString SizeText(const QString& length, const QString& width, uint64_t area) const {
    return "L:" + length + "mm W:" + width + "mm P=" + AreaToText(area, 2, true);
  }
};

TEST_F(DiagramHoverTest, AnOffcutShowsItsSizesAndIsFramedRedOnArrival) {
  f->Image5MouseMove(700, 100);
  // Reaches the far end: full length; ends inside in width: one kerf less.
  EXPECT_EQ(f->Label44->text(), SizeText("1500", "499.6", uint64_t(15000.0f * 4996.0f)));
  EXPECT_EQ(f->HoverOffcut, farEnd);
  EXPECT_EQ(FrameOps(), QStringList({"400,0,1000,200 brush=#ff0000", "0,200,480,400 brush=#000000",
                                     "0,0,400,200 brush=#000000"}));
  EXPECT_EQ(canvas.Brush.Color, Colors::White);
  EXPECT_EQ(canvas.Brush.Style, TBrushStyle::Solid);
  EXPECT_EQ(canvas.Pen.Color, Colors::Black);

  // Moving within it frames it no more; the others are framed black again.
  canvas.Clear();
  f->Image5MouseMove(710, 120);
  EXPECT_EQ(FrameOps(), QStringList({"0,200,480,400 brush=#000000", "0,0,400,200 brush=#000000"}));

  f->Image5MouseMove(300, 300);
  EXPECT_EQ(f->Label44->text(), SizeText("1199.6", "500", uint64_t(11996.0f * 5000.0f)));
  EXPECT_EQ(f->HoverOffcut, farEdge);
}

TEST_F(DiagramHoverTest, APartShowsItsSizeLessOneKerfAndClearsTheHoveredOffcut) {
  f->Image5MouseMove(200, 100);
  EXPECT_EQ(f->Label44->text(), SizeText("999.6", "499.6", uint64_t(9996) * 4996));
  EXPECT_EQ(f->HoverOffcut, -1);
  EXPECT_TRUE(FrameOps().contains("0,0,400,200 brush=#ff0000"));

  // Over the gap between items (an edge is not inside) nothing is in colour
  // and the sizes stay.
  canvas.Clear();
  f->Image5MouseMove(400, 100);
  EXPECT_EQ(f->Label44->text(), SizeText("999.6", "499.6", uint64_t(9996) * 4996));
  for (const QString& frame : FrameOps())
    EXPECT_TRUE(frame.endsWith("#000000")) << frame.toStdString();

  // A part that fills the sheet to both far edges still shows one kerf less
  // each way: unlike an offcut, it was cut there.
  f->UsedSheets[0] = {10000, 5000, 1, 1, 1};  // scale 10: the part spans 0,0,1000,500
  f->Image5MouseMove(200, 100);
  EXPECT_EQ(f->Label44->text(), SizeText("999.6", "499.6", uint64_t(9996) * 4996));
}

TEST_F(DiagramHoverTest, AThinOffcutShowsWidthAndAreaZero) {
  f->UsedSheets[0] = {1000, 500, 1, 1, 1};  // scale 1
  f->Offcuts[farEnd] = {1, 100, 100, 600, 103};
  f->PlacedParts[part].SheetNo = 2;  // out of the way
  f->Image5MouseMove(300, 101);
  EXPECT_EQ(f->Label44->text(), SizeText("49.6", "0", 0));
}

TEST_F(DiagramHoverTest, WithoutLayoutsTheMouseDoesNothing) {
  f->LayoutGroupCount = 0;
  f->Image5MouseMove(700, 100);
  EXPECT_TRUE(canvas.Ops.empty());
  EXPECT_EQ(f->HoverOffcut, 0);
}

TEST_F(DiagramHoverTest, AClickOverAGapPicksTheOffcutLastHoveredWhichIsThenFramedBlue) {
  f->Image5MouseMove(700, 100);
  f->Image5MouseMove(400, 100);  // the gap: the offcut turns black, stays the hovered one
  EXPECT_TRUE(FrameOps().contains("400,0,1000,200 brush=#000000"));
  EXPECT_EQ(f->HoverOffcut, farEnd);
  f->Image5Click();
  EXPECT_EQ(f->SelectedOffcut, farEnd);

  // Back from the part onto it: blue.
  f->Image5MouseMove(200, 100);
  canvas.Clear();
  f->Image5MouseMove(700, 100);
  EXPECT_TRUE(FrameOps().contains("400,0,1000,200 brush=#0000ff"));

  // Clicked again: the pick is dropped and nothing changed.
  f->Image5Click();
  EXPECT_EQ(f->SelectedOffcut, 99999);
  EXPECT_EQ(Rect(f->Offcuts[farEnd]), "10000,0,25000,5000");
  EXPECT_FALSE(f->Print1->isEnabled());

  // A paint ends a pick too.
  f->Image5Click();
  EXPECT_EQ(f->SelectedOffcut, farEnd);
  f->Image5Paint();
  EXPECT_EQ(f->SelectedOffcut, 99999);
}

TEST_F(DiagramHoverTest, AFirstClickAfterAPartFramesPartsBlueUntilThePickEnds) {
  f->Image5MouseMove(200, 100);
  f->Image5Click();
  EXPECT_EQ(f->SelectedOffcut, -1);
  canvas.Clear();
  f->Image5MouseMove(210, 100);
  EXPECT_TRUE(FrameOps().contains("0,0,400,200 brush=#0000ff"));

  // An offcut clicked now has no partner: nothing happens, the pick stays.
  f->Image5MouseMove(700, 100);
  f->Image5Click();
  EXPECT_EQ(f->SelectedOffcut, -1);
  EXPECT_EQ(Rect(f->Offcuts[farEnd]), "10000,0,25000,5000");
}

TEST_F(DiagramHoverTest, AnIndexFromAnotherLayoutIsNeitherPickedNorSplit) {
  f->HoverOffcut = elsewhere;  // left over from sheet 2's layout
  f->Image5Click();
  EXPECT_EQ(f->SelectedOffcut, 99999);
  f->HoverOffcut = 57;  // beyond the offcuts of this result
  f->Image5Click();
  EXPECT_EQ(f->SelectedOffcut, 99999);

  // Picked on the view, then a partner that lies on another sheet.
  f->Offcuts[elsewhere] = {2, 25000, 0, 26000, 5000};  // beside farEnd by its numbers
  f->Image5MouseMove(700, 100);
  f->Image5Click();
  f->HoverOffcut = elsewhere;
  f->Image5Click();
  EXPECT_EQ(f->SelectedOffcut, farEnd);
  EXPECT_EQ(Rect(f->Offcuts[farEnd]), "10000,0,25000,5000");
  EXPECT_EQ(Rect(f->Offcuts[elsewhere]), "25000,0,26000,5000");
}

class DiagramPickTest : public DiagramFixture {
 protected:
  // Sheet 1 of 1,000 x 1,000 (scale 2): a part, then offcut a beside b.
  int a = 0, b = 0;
  void SetUp() override {
    DiagramFixture::SetUp();
    AddSheet(1000, 1000);
    AddPart(1, 800, 0, 1000, 200, AddPartRow("19.6", "19.6", ""));
    a = AddOffcut(1, 0, 0, 500, 300);     // pixels 0,0,250,150
    b = AddOffcut(1, 500, 0, 800, 1000);  // pixels 250,0,400,500
    SetGroups({{1, 1}});
    f->SelectedOffcut = 99999;
  }
  void ClickAt(int x, int y) {
    f->Image5MouseMove(x, y);
    f->Image5Click();
  }
};

TEST_F(DiagramPickTest, TwoOffcutsFormingAnLAreCutAnewAndTheResultsShown) {
  ClickAt(100, 50);
  EXPECT_EQ(f->SelectedOffcut, a);
  ClickAt(300, 200);
  EXPECT_EQ(Rect(f->Offcuts[a]), "0,0,800,300");
  EXPECT_EQ(Rect(f->Offcuts[b]), "500,300,800,1000");
  EXPECT_EQ(f->Offcuts[a].SheetNo, 1);
  EXPECT_EQ(f->OffcutCount, 2);
  EXPECT_EQ(f->SelectedOffcut, 99999);
  EXPECT_TRUE(f->Print1->isEnabled());  // the results were displayed anew
}

TEST_F(DiagramPickTest, PickedInTheOtherOrderTheResultIsTheSame) {
  ClickAt(300, 200);
  ClickAt(100, 50);
  EXPECT_EQ(Rect(f->Offcuts[a]), "0,0,800,300");
  EXPECT_EQ(Rect(f->Offcuts[b]), "500,300,800,1000");
}

TEST_F(DiagramPickTest, StaggeredNeighboursStayButThePickIsDroppedAndResultsShown) {
  f->Offcuts[b] = {1, 500, 100, 800, 500};  // pixels 250,50,400,250
  ClickAt(100, 50);
  ClickAt(300, 200);
  EXPECT_EQ(Rect(f->Offcuts[a]), "0,0,500,300");
  EXPECT_EQ(Rect(f->Offcuts[b]), "500,100,800,500");
  EXPECT_EQ(f->SelectedOffcut, 99999);
  EXPECT_TRUE(f->Print1->isEnabled());
}

TEST_F(DiagramPickTest, OffcutsApartLeaveThePickInPlace) {
  f->Offcuts[b] = {1, 600, 400, 800, 1000};  // pixels 300,200,400,500
  ClickAt(100, 50);
  ClickAt(350, 300);
  EXPECT_EQ(f->SelectedOffcut, a);
  EXPECT_EQ(Rect(f->Offcuts[b]), "600,400,800,1000");
  EXPECT_FALSE(f->Print1->isEnabled());
}

// A re-split keeps the layout: the sheets it used and the offcuts already
// taken into the sheet list are not offered a second time.
TEST_F(DiagramPickTest, AReSplitDoesNotOfferTheStockUpdatesAgain) {
  f->TableList->SetCell(1, 1, "100");  // the sheet of the layout, in mm
  f->TableList->SetCell(2, 1, "100");
  f->TableList->SetCell(3, 1, "2");
  f->TableList->SetCell(4, 1, "Board");
  f->SheetRowCount = 1;
  f->ShowResults();
  ASSERT_TRUE(f->TableMinus->isEnabled());
  ASSERT_TRUE(f->BAddSurplus->isEnabled());
  f->TableMinusClick();
  f->BAddSurplusClick();
  const int rows = f->SheetRowCount;
  EXPECT_EQ(f->TableList->Cells(3, 1), "1");
  EXPECT_GT(rows, 1);  // the offcuts came in

  ClickAt(100, 50);
  ClickAt(300, 200);
  ASSERT_EQ(Rect(f->Offcuts[a]), "0,0,800,300");
  EXPECT_FALSE(f->TableMinus->isEnabled());
  EXPECT_FALSE(f->BAddSurplus->isEnabled());
  TakeMessages();
  f->TableMinusClick();
  f->BAddSurplusClick();
  EXPECT_EQ(TakeMessages().size(), 2);
  EXPECT_EQ(f->TableList->Cells(3, 1), "1");
  EXPECT_EQ(f->SheetRowCount, rows);
}
