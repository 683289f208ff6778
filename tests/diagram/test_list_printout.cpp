// The lines of the sheet-list and part-list printouts.
#include "diagram/ListPrintout.h"

#include "diagram/RecordingPrintSurface.h"

#include <gtest/gtest.h>

namespace {
// A list by rows of cells from column 1.
ListCell Rows(const std::vector<QStringList>& rows) {
  return [rows](int col, int row) {
    if (row < 1 || row > int(rows.size()) || col < 1 || col > rows[size_t(row - 1)].size())
      return QString();
    return rows[size_t(row - 1)][col - 1];
  };
}

// Blanks shown as dots, so a failure shows where they are.
std::string Dots(QString line) {
  return line.replace(' ', QChar(0xB7)).toStdString();
}

TEST(ListPrintout, SheetListAlignsSizesOnTheirDecimalPoints) {
  const ListCell cell = Rows({{"2800.0", "2070.0", "5", "Oak"}, {"1830", "3660.5", "12", ""}});
  const ListColumns c = MeasureListColumns(cell, 2);
  EXPECT_EQ(c.LengthField(), 8);
  EXPECT_EQ(c.WidthField(), 8);
  EXPECT_EQ(c.QuantitySize, 2);
  const QStringList lines = SheetListPrintout(cell, 2, "Sheets", "Unit", 0, "10/12/2026");
  EXPECT_EQ(Joined(lines),
            Joined({"   Sheets-Unit(mm) 10/12/2026", "   " + QString(83, '-') + " ",
                    "     1.  2800.0 x   2070.0 mm (x 5)  'Oak'", "     2.  1830.0 x   3660.5 mm (x12) "}));
  EXPECT_EQ(lines[1].size(), 87);
}

TEST(ListPrintout, PartListLinesWithInitialsAndBandCodes) {
  const ListCell cell = Rows({{"600", "400.5", "2", "AB", "", "101", "101", "", ""},
                              {"1200.25", "80", "10", "", "", "", "", "102", "102"}});
  const ListColumns c = MeasureListColumns(cell, 2);
  EXPECT_EQ(c.LengthField(), 10);
  EXPECT_EQ(c.LengthDecimals, 2);
  EXPECT_EQ(c.WidthField(), 7);
  EXPECT_EQ(c.WidthDecimals, 1);
  EXPECT_EQ(Dots(PartListLine(cell, 1, c, 0)),
            "······1.····600.00·x··400.5·mm·(x·2)······'AB'····101|···101|······|······");
  EXPECT_EQ(Dots(PartListLine(cell, 2, c, 0)),
            "······2.···1200.25·x···80.0·mm·(x10)·················|······|···102|···102");
}

TEST(ListPrintout, EdgesOfTheFields) {
  // Band codes trimmed of blanks and control characters, right-aligned in
  // 6; longer codes push the column; row 10000 gets one leading blank.
  const ListCell cell = [](int col, int row) -> QString {
    if (row != 10000)
      return {};
    switch (col) {
      case 1:
        return "5";
      case 2:
        return "7";
      case 3:
        return "1";
      case 4:
        return "ABCDEFGH";
      case 6:
        return "  77 \t";
      case 7:
        return "ABCDEFG";
      case 8:
        return "ABCDEFGH";
    }
    return {};
  };
  const ListColumns c = MeasureListColumns(cell, 10000);
  EXPECT_EQ(Dots(PartListLine(cell, 10000, c, 0)),
            Dots("    10000. 5 x 7 mm (x1) 'ABCDEFGH'     77| ABCDEFG|  ABCDEFGH|      "));
  // Fractional inches: "(in)" in the title, no suffix behind the width.
  EXPECT_EQ(ListTitleLine("Parts", "Unit", 4, "d"), "   Parts-Unit(in) d");
  EXPECT_EQ(ListTitleLine("Parts", "Unit", 5, "d"), "   Parts-Unit(in) d");
  const ListCell inch = Rows({{"1 1/2\"", "3\"", "1", ""}});
  EXPECT_EQ(SheetListLine(inch, 1, MeasureListColumns(inch, 1), 5), "     1. 1 1/2\" x  3\"  (x1) ");
  // Sheet rows of four digits run over their field rather than being cut.
  EXPECT_TRUE(SheetListLine(Rows({}), 1234, ListColumns(), 0).startsWith("   1234."));
  // An empty list: the title and the separator only.
  EXPECT_EQ(PartListPrintout(Rows({}), 0, "P", "U", 0, "d").size(), 2);
}

TEST(ListPrintout, AlignDecimals) {
  struct Case {
    const char* text;
    int decimals;
    const char* aligned;
  } cases[] = {{"1830", 1, "1830.0"}, {"600", 2, "600.00"}, {"400.5", 2, "400.50"},
               {"12", 0, "12"},       {"12.", 0, "12."},    {"", 1, ".0"}};
  for (const Case& test : cases)
    EXPECT_EQ(AlignDecimals(test.text, test.decimals).toStdString(), test.aligned) << test.text;
}
}  // namespace
