#include <gtest/gtest.h>

#include "platform/Dialogs.h"

TEST(DialogsTest, FiltersBecomeQtFiltersWithUpperCasePatterns) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Project|*.lmj", "Project (*.lmj *.LMJ)"},
      {"Project (*.lmj)|*.lmj|All|*.*", "Project (*.lmj *.LMJ);;All (*.*)"},
      {"Sheets|*.xls;*.xlsx", "Sheets (*.xls *.XLS *.xlsx *.XLSX)"},
      {"Labels|*.lbl;;*.LBL", "Labels (*.lbl *.LBL)"},
      {"already (*.txt)", "already (*.txt)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Dialogs::ToQtFilter(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}
