// The candidate preview: what a paint draws of the chosen candidate, the
// figures it shows, and when it draws nothing.
#include "ManualFixture.h"
#include "platform/Canvas.h"
#include "platform/PaintBox.h"

#include <QStatusBar>

class ManualPreviewTest : public ManualFixture {
 protected:
  TRecordingCanvas canvas;

  void SetUp() override {
    ManualFixture::SetUp();
    f->Image3->setFixedSize(500, 400);
    f->Image3Canvas = &canvas;
  }
  void TearDown() override {
    if (MainForm)
      MainForm->Image3Canvas = MainForm->Image3Surface;
    ManualFixture::TearDown();
  }

  QStringList Paint() {
    canvas.Clear();
    f->Image3Paint();
    return canvas.Log();
  }
};

TEST_F(ManualPreviewTest, TheChosenCandidateIsDrawnToScaleWithItsPartRows) {
  struct Case {
    const char* length;
    const char* width;
    const char* sheetRect;  // the sheet in the 500 x 400 box
    float scale;
  };
  // A long sheet fills the box's width, a tall one its height.
  const Case cases[] = {{"2800", "2070", "Rectangle 0,0,500,369 pen=#000000 brush=#ffffff", 56.0f},
                        {"1000", "3000", "Rectangle 0,0,133,400 pen=#000000 brush=#ffffff", 75.0f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.length);
    f->SheetRowCount = 0;
    f->PartRowCount = 0;
    AddSheet(k.length, k.width, "1");
    AddPart("2000", "500", "2");  // on the tall sheet only turned
    AddPart("300", "300", "3");
    f->BtGototManualCalculation->click();
    f->Edit15->setText("100");
    f->BtMnCalcStart->click();
    ASSERT_TRUE(f->BtMnCalcAccept->isEnabled());

    // The last position the scroll bar offers, or one with the long part turned.
    int position = f->ScrollBar1->maximum();
    for (int p = 0; p <= f->ScrollBar1->maximum(); ++p)
      for (const NovaPlacedPart& piece : NovaSolver->PoolAt(std::size_t(p)).Parts)
        if (piece.Rotated && piece.PartId == 1)
          position = p;
    f->ScrollBar1->setValue(position);
    const NovaSolution& c = NovaSolver->PoolAt(std::size_t(position));

    QStringList want = {k.sheetRect};
    bool turned = false;
    for (const NovaPlacedPart& piece : c.Parts) {
      const PartTypeRecord& t = f->PartTypes[piece.PartId - 1];
      const int dx = piece.Rotated ? t.Width : t.Length, dy = piece.Rotated ? t.Length : t.Width;
      const auto px = [&](int v) { return int(float(v) / k.scale); };
      want << QString("Rectangle %1,%2,%3,%4 pen=#000000 brush=#ffffff")
                  .arg(px(piece.X))
                  .arg(px(piece.Y))
                  .arg(px(piece.X + dx))
                  .arg(px(piece.Y + dy));
      want << QString("Text %1,%2 \"%3\" Arial 8pt brush=#ffffff")
                  .arg(px(piece.X) + 5)
                  .arg(px(piece.Y) + 5)
                  .arg(piece.PartId);
      // A turned piece lies with its part type's width along the sheet's length.
      if (piece.Rotated && piece.PartId == 1) {
        turned = true;
        EXPECT_EQ(dx, 5004);
        EXPECT_EQ(dy, 20004);
      }
    }
    if (QString(k.length) == "1000") {
      EXPECT_TRUE(turned);  // the long part fits this sheet only turned
    }
    EXPECT_EQ(Paint(), want);
    EXPECT_EQ(f->Edit14->text(), QString::number(position));
    EXPECT_EQ(f->StatusPanels[0]->text(), "Yield " + QString::number(c.pi) + " %");
    EXPECT_EQ(f->StatusPanels[1]->text(), "Parts: " + QString::number(c.PartCount()) + " of 5");
    f->Prekini->click();
  }
}

TEST_F(ManualPreviewTest, NothingIsDrawnWithoutACandidateOfTheCurrentSheet) {
  AddSheet("1000", "1000", "2");
  AddPart("900", "900", "2", "1");  // one candidate: the piece alone
  f->BtGototManualCalculation->click();

  // Before the first run on the newly opened page.
  EXPECT_TRUE(Paint().isEmpty());
  EXPECT_EQ(f->Edit14->text(), "----");
  EXPECT_EQ(f->StatusPanels[0]->text(), "Visak :");

  f->BtMnCalcStart->click();
  ASSERT_EQ(NovaSolver->PoolSize(), 1u);
  EXPECT_EQ(f->ScrollBar1->maximum(), 0);
  EXPECT_EQ(Paint().size(), 3);

  // A position beyond the candidate set.
  f->ScrollBar1->setMaximum(3);
  f->ScrollBar1->setValue(3);
  f->Edit14->setText("0");
  EXPECT_TRUE(Paint().isEmpty());
  EXPECT_EQ(f->Edit14->text(), "0");

  // Accepted: the next sheet waits for its own run with a cleared preview.
  f->ScrollBar1->setValue(0);
  canvas.Clear();
  f->BtMnCalcAccept->click();
  ASSERT_EQ(f->Label37->text(), "2");
  EXPECT_EQ(canvas.Log(), QStringList{"Rectangle 0,0,500,400 pen=#000000 brush=#ffffff"});
  EXPECT_TRUE(f->ManualRunning);
  EXPECT_TRUE(Paint().isEmpty());
}
