// The grid's grain marks follow the palette: on a dark desktop they are
// drawn in its light text colour, not in black on black.
#include "app/lmoxMain.h"
#include "platform/StringGrid.h"
#include "support/UiFixture.h"

#include <QImage>
#include <QPainter>
#include <QPalette>

namespace {

class DarkPaletteTest : public UiFixture {};

// The lightest grey level painted into the cell.
int Lightest(const QImage& image) {
  int lightest = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      lightest = std::max(lightest, qGray(image.pixel(x, y)));
  return lightest;
}

TEST_F(DarkPaletteTest, GrainMarksTakeTheGridsTextColour) {
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  TMainForm& f = *MainForm;
  QPalette dark = f.PartList->palette();
  dark.setColor(QPalette::Base, Qt::black);
  dark.setColor(QPalette::Text, Qt::white);
  f.PartList->setPalette(dark);
  f.PartRowCount = 2;
  f.PartList->SetCell(5, 1, "0");
  f.PartList->SetCell(5, 2, "1");
  for (int row : {1, 2}) {
    SCOPED_TRACE(row);
    QImage cell(24, 16, QImage::Format_RGB32);
    cell.fill(Qt::red);
    {
      QPainter p(&cell);
      f.PartListDrawCell(p, 5, row, cell.rect(), false);
    }
    EXPECT_EQ(qGray(cell.pixel(0, 0)), 0);  // the dark base
    EXPECT_GT(Lightest(cell), 200);         // a mark that can be seen on it
  }
}

}  // namespace
