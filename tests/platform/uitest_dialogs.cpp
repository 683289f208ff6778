#include <gtest/gtest.h>

#include "platform/Dialogs.h"

// Each pattern stands in lower and in upper case too.
TEST(DialogsTest, FiltersBecomeQtFiltersWithLowerAndUpperCasePatterns) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Project|*.lmj", "Project (*.lmj *.LMJ)"},
      {"Project (*.lmj)|*.lmj|All|*.*", "Project (*.lmj *.LMJ);;All (*.*)"},
      {"Sheets|*.xls;*.xlsx", "Sheets (*.xls *.XLS *.xlsx *.XLSX)"},
      {"Labels|*.lbl;;*.LBL", "Labels (*.lbl *.LBL)"},
      {"Lumora (*.lmj)|*.LMJ|Both|*.LMJ;*.PEL", "Lumora (*.LMJ *.lmj);;Both (*.LMJ *.lmj *.PEL *.pel)"},
      {"Mixed|*.Lmj", "Mixed (*.Lmj *.lmj *.LMJ)"},
      {"already (*.txt)", "already (*.txt)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Dialogs::ToQtFilter(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// A box asked for at a point (the mouse pointer) keeps to the screen's work
// area, so that its buttons can be reached wherever the pointer was.
TEST(DialogsTest, ABoxAtAPointIsHeldInsideTheWorkArea) {
  const QRect area(0, 30, 1280, 870);  // below a panel of 30 pixels
  const QSize box(500, 86);
  struct Case {
    QPoint at, placed;
  } cases[] = {
      {{300, 300}, {300, 300}},    // fits where asked
      {{865, 613}, {780, 613}},    // off the right edge: moved in
      {{300, 880}, {300, 814}},    // off the bottom
      {{1270, 895}, {780, 814}},   // off both
      {{-50, 10}, {0, 30}},        // before the area
  };
  for (const Case& c : cases)
    EXPECT_EQ(Dialogs::HeldInside(c.at, box, area), c.placed) << c.at.x() << "," << c.at.y();
  // Larger than the area: its top-left corner stays on it.
  EXPECT_EQ(Dialogs::HeldInside({100, 100}, QSize(2000, 1000), area), QPoint(0, 30));
}
