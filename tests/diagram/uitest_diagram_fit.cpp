// The diagram on screen at every size of the main window: the whole sheet
// with its border lies on the visible part of the page, and no label runs
// over the border.
#include "app/lmoxMain.h"
#include "diagram/DiagramGeometry.h"
#include "platform/PaintBox.h"
#include "platform/StringGrid.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QImage>
#include <QTabWidget>
#include <QTest>

class DiagramFitTest : public UiFixture {
 protected:
  TMainForm* f = nullptr;

  void SetUp() override {
    UiFixture::SetUp();
    StartProgram();
    f = MainForm;
    f->DimStyle = 0;
    f->BladeWith = 40;
    // One sheet of 2800 x 2070 mm cut in strips of parts, the last strip a
    // thin offcut along the sheet's lower edge: its size texts, half its
    // height down, reach below the sheet at most window sizes.
    f->SheetRowCount = 1;
    f->UsedSheets[0] = {28000, 20700, 1, 1, 1};
    f->UsedSheetCount = 1;
    f->PartRowCount = 1;
    f->PartList->SetCell(1, 1, "700");
    f->PartList->SetCell(2, 1, "500");
    f->PartList->SetCell(3, 1, "16");
    f->PartList->SetCell(4, 1, "SD");
    int n = 0;
    for (int32_t y = 0; y + 5000 <= 20700; y += 5040)
      for (int32_t x = 0; x + 7000 <= 28000; x += 7040)
        f->PlacedParts[n++] = {1, x, y, x + 7000, y + 5000, 0, 1, 0, 0};
    f->PlacedPartCount = n;
    f->PartsToPlace = n;
    f->Offcuts[0] = {1, 0, 20160, 28000, 20700};
    f->OffcutCount = 1;
    f->PageControl1->setTabVisible(f->PageControl1->indexOf(f->pag3), true);
    f->PageControl1->setCurrentWidget(f->pag3);
    f->show();
  }
};

TEST_F(DiagramFitTest, TheWholeSheetShowsAtEveryWindowSize) {
  const QSize smallest = f->minimumSize();
  for (const QSize size : {smallest, QSize(1024, 768), QSize(1580, 960), QSize(1920, 1080), QSize(2560, 1440),
                           QSize(smallest.width(), 1440), QSize(2560, smallest.height())}) {
    SCOPED_TRACE(QString("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
    f->resize(size);
    QTest::qWait(50);
    QApplication::processEvents();
    // The sheet as the paint scales it into the paint box...
    const QRect box = f->Image5->rect();
    const float scale = DiagramScale(28000, 20700, box.width(), box.height());
    ASSERT_GT(scale, 0);
    const QRect sheet(0, 0, SheetToPixel(28000, scale), SheetToPixel(20700, scale));
    // ...lies on the part of the box the window shows,
    const QRect window(f->Image5->mapFrom(f, QPoint(0, 0)), f->size());
    EXPECT_TRUE(f->Image5->visibleRegion().boundingRect().intersected(window).contains(sheet))
        << sheet.width() << " x " << sheet.height() << " in " << box.width() << " x " << box.height();
    // and the window shows its lower border: the frames of the last strip.
    const QImage shot = f->grab().toImage();
    const QPoint origin = f->Image5->mapTo(f, QPoint(0, 0));
    const int y = origin.y() + sheet.bottom();
    ASSERT_LT(y, shot.height());
    int dark = 0;
    for (int x = origin.x(); x <= origin.x() + sheet.right() && x < shot.width(); ++x)
      dark += qGray(shot.pixel(x, y)) < 128;
    EXPECT_GE(dark, sheet.width() - 2) << "lower border at " << y;
  }
}
