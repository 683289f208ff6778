// Reading a spreadsheet selection into the preview columns, and turning
// preview rows into list rows with their checks.
#include "app/Dimension_tools.h"
#include "import/ExcelImport.h"
#include "import/FakeSpreadsheet.h"
#include "optimizer/ResultTables.h"
#include "support/RegionalFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
TFormatSettings WithSeparator(QChar separator) {
  TFormatSettings f;
  f.DecimalSeparator = separator;
  f.ThousandSeparator = separator == ',' ? '.' : ',';
  return f;
}

std::vector<PreviewRow> Rows(std::initializer_list<PreviewRow> rows) {
  return rows;
}

// Three rows of a sheet, selected from B2 on.
const FakeSheet Sheet = {
    {"", "", "", "", "", ""},
    {"", "2800", "2070", "3", "Oak, light", "x"},
    {"", "12,5", "1000.5", "1", "Beech", "x"},
    {"", "600", "", "2", "", "x"},
};
}  // namespace

TEST(ExcelPreview, ReadsEveryColumnWithItsRangeAndCommaRule) {
  FakeRange selection(Sheet, 2, 2, 3, 4, {});
  const SelectionPreview converted = ReadSelectionPreview(selection, true, WithSeparator('.'));
  ASSERT_EQ(converted.outcome, SelectionPreview::Outcome::Read);
  EXPECT_EQ(converted.cols, 4);
  EXPECT_EQ(converted.rows, 3);
  EXPECT_EQ(converted.ranges[1], "$B$2:$B$4");
  EXPECT_EQ(converted.ranges[4], "$E$2:$E$4");
  EXPECT_TRUE(converted.ranges[0].isEmpty());
  EXPECT_EQ(converted.cells[0], QStringList({"2800", "12.5", "600"}));
  EXPECT_EQ(converted.cells[1], QStringList({"2070", "1000.5", ""}));
  EXPECT_EQ(converted.cells[3], QStringList({"Oak. light", "Beech", ""}));  // descriptions too

  const SelectionPreview kept = ReadSelectionPreview(selection, false, WithSeparator('.'));
  EXPECT_EQ(kept.cells[0][1], "12,5");
  EXPECT_EQ(kept.cells[3][0], "Oak, light");
}

// The comma option makes a decimal comma readable under a decimal point;
// under a decimal comma it leaves the numbers alone and rewrites only the
// description.
TEST(ExcelPreview, NumberCellsAreWrittenInTheRegionalFormat) {
  const FakeSheet numbers = {{1000.5, 2800.0, 0.1 + 0.2, "12,5"}, {"12,5", "7,25", "3", "Oak, light"}};
  struct Case {
    QChar separator;
    bool convert;
    QStringList cells;
  };
  const Case cases[] = {
      {'.', false, {"1000.5", "12,5", "2800", "7,25", "0.3", "3", "12,5", "Oak, light"}},
      {'.', true, {"1000.5", "12.5", "2800", "7.25", "0.3", "3", "12.5", "Oak. light"}},
      {',', false, {"1000,5", "12,5", "2800", "7,25", "0,3", "3", "12,5", "Oak, light"}},
      {',', true, {"1000,5", "12,5", "2800", "7,25", "0,3", "3", "12.5", "Oak. light"}},
  };
  for (const Case& c : cases) {
    FakeRange selection(numbers, 1, 1, 2, 4, {});
    const SelectionPreview p = ReadSelectionPreview(selection, c.convert, WithSeparator(c.separator));
    ASSERT_EQ(p.outcome, SelectionPreview::Outcome::Read);
    QStringList cells;
    for (const QStringList& column : p.cells)
      cells << column;
    EXPECT_EQ(cells, c.cells) << char(c.separator.unicode()) << c.convert;
    // Stored ranges read back as the preview read them.
    QString addresses[5];
    addresses[1] = "$A$1:$A$2";
    addresses[4] = "$D$1:$D$2";
    FakeWorksheet sheet(numbers);
    const StoredColumns stored = ReadStoredColumns(sheet, addresses, c.convert, WithSeparator(c.separator));
    EXPECT_EQ(stored.cells[1], std::vector<QString>({c.cells[0], c.cells[1]}));
    EXPECT_EQ(stored.cells[4], std::vector<QString>({c.cells[6], c.cells[7]}));
  }
}

TEST(ExcelPreview, OneCellGivesItsAddressTwice) {
  FakeRange selection(Sheet, 3, 3, 1, 1, {});
  const SelectionPreview p = ReadSelectionPreview(selection, true);
  ASSERT_EQ(p.outcome, SelectionPreview::Outcome::Read);
  EXPECT_EQ(p.ranges[1], "$C$3:$C$3");
  EXPECT_EQ(p.cells, std::vector<QStringList>({QStringList{"1000.5"}}));
}

TEST(ExcelPreview, RefusesSizesThatAreNoBlockOfAtMostFourColumns) {
  struct Case {
    const char* name;
    int cols;
    FakeFailures failures;
    SelectionPreview::Outcome outcome;
  };
  const Case cases[] = {
      {"five columns", 5, {}, SelectionPreview::Outcome::TooManyColumns},
      {"whole rows", 16384, {}, SelectionPreview::Outcome::TooManyColumns},
      {"size unreadable", 2, {true, false, -1, -1}, SelectionPreview::Outcome::CountUnreadable},
      {"no columns", 2, {false, false, 0, -1}, SelectionPreview::Outcome::CountUnreadable},
      {"no rows", 2, {false, false, -1, 0}, SelectionPreview::Outcome::CountUnreadable},
      {"rows beyond a worksheet",
       2,
       {false, false, -1, MaxPreviewRows + 1},
       SelectionPreview::Outcome::CountUnreadable},
  };
  for (const Case& c : cases) {
    FakeRange selection(Sheet, 2, 2, 3, c.cols, c.failures);
    const SelectionPreview p = ReadSelectionPreview(selection, true);
    EXPECT_EQ(p.outcome, c.outcome) << c.name;
    EXPECT_TRUE(p.cells.empty()) << c.name;
  }
}

TEST(ExcelPreview, AnUnreadableCellThrowsBeforeAnythingIsShown) {
  FakeRange selection(Sheet, 2, 2, 3, 2, {false, true, -1, -1});
  EXPECT_THROW(ReadSelectionPreview(selection, true), ESpreadsheetError);
}

TEST(ExcelStoredColumns, ReadsTheFirstColumnOfEachStoredRange) {
  FakeWorksheet sheet(Sheet);
  QString addresses[5];
  addresses[2] = "$C$2:$D$3";  // two columns stored: only the first is read
  addresses[4] = "$E$2:$E$4";
  const StoredColumns s = ReadStoredColumns(sheet, addresses, true);
  EXPECT_FALSE(s.read[1]);
  EXPECT_TRUE(s.read[2]);
  EXPECT_EQ(s.cells[2], std::vector<QString>({"2070", "1000.5"}));
  EXPECT_EQ(s.cells[4], std::vector<QString>({"Oak. light", "Beech", ""}));
  EXPECT_EQ(s.lastCount, 3);

  QString none[5];
  EXPECT_EQ(ReadStoredColumns(sheet, none, true).lastCount, -1);
  QString bad[5];
  bad[1] = "not a range";
  EXPECT_THROW(ReadStoredColumns(sheet, bad, true), ESpreadsheetError);
}

TEST(ExcelImportPlan, ChecksLengthsAndQuantitiesInTheRegionalFormat) {
  struct Case {
    const char* name;
    QChar separator;
    std::vector<PreviewRow> rows;
    ImportPlan::Issue issue;
    int col;
    int row;
  };
  using I = ImportPlan::Issue;
  const Case cases[] = {
      {"point number with point separator", '.', Rows({{"12.5", "600", "2", "A"}}), I::None, 0, 0},
      {"point number with comma separator", ',', Rows({{"12.5", "600", "2", "A"}}), I::BadLength, 1, 1},
      {"comma number with comma separator", ',', Rows({{"12,5", "600,25", "2", "A"}}), I::None, 0, 0},
      {"comma number with point separator", '.', Rows({{"600", "12,5", "2", "A"}}), I::BadLength, 2, 1},
      {"zero and negative pass", '.', Rows({{"0", "-4", "-4", "A"}, {"-4", "0", "0", "B"}}), I::None, 0, 0},
      {"quantity with decimals", '.', Rows({{"1", "1", "3.0", ""}}), I::BadQuantity, 3, 1},
      {"quantity with comma", '.', Rows({{"1", "1", "2,5", ""}}), I::BadQuantity, 3, 1},
      {"quantity beyond 32 bits", '.', Rows({{"1", "1", "2147483648", ""}}), I::BadQuantity, 3, 1},
      {"empty length", '.', Rows({{"1", "1", "1", ""}, {"", "1", "1", ""}}), I::BadLength, 1, 2},
      {"empty quantity", '.', Rows({{"1", "1", "", "x"}}), I::BadQuantity, 3, 1},
      {"empty description is fine", '.', Rows({{"1", "1", "1", ""}}), I::None, 0, 0},
      {"fractional inches", '.', Rows({{"1 1/2", "1", "1", ""}}), I::BadLength, 1, 1},
      {"feet and inches", '.', Rows({{"1", "3'6\"", "1", ""}}), I::BadLength, 2, 1},
      {"column 1 is checked completely first", '.',
       Rows({{"1", "1", "x", ""}, {"1", "1", "1", ""}, {"bad", "1", "1", ""}}), I::BadLength, 1, 3},
      {"column 2 before column 3", '.', Rows({{"1", "1", "x", ""}, {"1", "y", "1", ""}}), I::BadLength, 2, 2},
  };
  for (const Case& c : cases) {
    const ImportPlan plan = PlanImport(ImportList::Sheets, c.rows, 0, 0, {}, DimensionUnit::Millimetre,
                                       WithSeparator(c.separator));
    EXPECT_EQ(plan.issue, c.issue) << c.name;
    EXPECT_EQ(plan.col, c.col) << c.name;
    EXPECT_EQ(plan.row, c.row) << c.name;
    EXPECT_EQ(plan.rows.empty(), c.issue != I::None) << c.name;
  }
}

// A length cell is read as a length typed into the list is read, and the
// list gets the text of the length it holds, as it shows every length; the
// fractional units read no plain numbers, so a number is taken in inches.
TEST(ExcelImportPlan, ListsGetTheTextOfTheLengthTheyHold) {
  struct Case {
    int32_t unit;
    QChar separator;
    const char* text;
    const char* written;  // nullptr: refused
    int32_t length;
  };
  using U = int32_t;
  const Case cases[] = {
      {U(DimensionUnit::Millimetre), '.', "396.25", "396.3", 3963},  // rounded as typed, not cut
      {U(DimensionUnit::Millimetre), ',', "396,25", "396,3", 3963},
      {U(DimensionUnit::Millimetre), ',', "56,4", "56,4", 564},
      {U(DimensionUnit::Centimetre), ',', "71,6", "71,60", 7160},
      {U(DimensionUnit::Centimetre), '.', "71.60", "71.60", 7160},
      {U(DimensionUnit::Centimetre), '.', "396.25", "396.25", 39625},
      {U(DimensionUnit::Metre), ',', "56,4", "56,4000", 564000},
      {U(DimensionUnit::DecimalInch), '.', "56.4", "56.4015748031496", 14326},
      {U(DimensionUnit::FractionalInch), '.', "34.4375", "34 7/16\"", 8747},
      {U(DimensionUnit::FractionalInch), ',', "34,4375", "34 7/16\"", 8747},
      {U(DimensionUnit::FeetAndInches), '.', "34.4375", "2' 10 7/16\"", 8747},
      {U(DimensionUnit::FeetAndInches), ',', "96", "8' ", 24384},
      {U(DimensionUnit::FractionalInch), '.', "0", "0", 0},
      // Not a whole sixteenth: the list shows the sixteenths and keeps the
      // exact length behind.
      {U(DimensionUnit::FractionalInch), ',', "28,3464566929134", "28 3/8\"", 7200},
      {U(DimensionUnit::FractionalInch), '.', "-1", nullptr, 0},
      {U(DimensionUnit::FeetAndInches), '.', "1e9", nullptr, 0},
      {U(DimensionUnit::Millimetre), '.', "-4", "-4", -40},
      {U(DimensionUnit::Millimetre), ',', "1,5E3", "1500", 15000},
      {U(DimensionUnit::Millimetre), '.', "1e9", nullptr, 0},
      {U(DimensionUnit::Metre), '.', "214748.3647", "214748.3647", std::numeric_limits<int32_t>::max()},
      {U(DimensionUnit::Metre), '.', "214748.3648", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unit << " " << c.text);
    RegionalFormat region(c.separator);
    const ImportPlan plan = PlanImport(ImportList::Parts, Rows({{"10", c.text, "1", ""}}), 0, 0, {}, c.unit,
                                       WithSeparator(c.separator));
    if (!c.written) {
      EXPECT_EQ(plan.issue, ImportPlan::Issue::BadLength);
      EXPECT_EQ(plan.col, 2);
      EXPECT_EQ(plan.row, 1);
      continue;
    }
    ASSERT_EQ(plan.issue, ImportPlan::Issue::None);
    EXPECT_EQ(plan.rows[0][1], c.written);
    ASSERT_EQ(plan.lengths.size(), 1u);
    EXPECT_EQ(plan.lengths[0][1], c.length);
    // What the list holds is what its text shows (the fractional units
    // show sixteenths).
    EXPECT_EQ(lmoxunittostr(plan.lengths[0][1], c.unit, 2), plan.rows[0][1]);
  }
}

TEST(ExcelImportPlan, BuildsSheetRowsWithTheTextsOfTheirLengths) {
  RegionalFormat region(',');
  const ImportPlan plan =
      PlanImport(ImportList::Sheets, Rows({{"2800", "2070", "3", "Oak"}, {"1,5", "2", "-1", ""}}), 3, 10,
                 {"101", "0.4", "a"}, DimensionUnit::Millimetre, WithSeparator(','));
  ASSERT_EQ(plan.issue, ImportPlan::Issue::None);
  ASSERT_EQ(plan.rows.size(), 2u);
  EXPECT_EQ(plan.rows[0], QStringList({"2800", "2070", "3", "Oak"}));
  EXPECT_EQ(plan.rows[1], QStringList({"1,5", "2", "-1", ""}));
  EXPECT_EQ(plan.quantitySum, 2);
}

TEST(ExcelImportPlan, PartsAreRotatableWithTheFirstBandTypeOnEveryEdge) {
  const ImportPlan plan = PlanImport(ImportList::Parts, Rows({{"600", "400", "2", "AB"}}), 0, 0,
                                     {"101", "0.4", "a"}, DimensionUnit::Millimetre, WithSeparator('.'));
  ASSERT_EQ(plan.rows.size(), 1u);
  EXPECT_EQ(plan.rows[0], QStringList({"600", "400", "2", "AB", "0", "101", "101", "101", "101", "0.4", "0.4",
                                       "0.4", "0.4", "a", "a", "a", "a"}));
  const ImportPlan noBands = PlanImport(ImportList::Parts, Rows({{"600", "400", "2", "AB"}}), 0, 0, {},
                                        DimensionUnit::Millimetre, WithSeparator('.'));
  EXPECT_EQ(noBands.rows[0].mid(4), QStringList({"0", "", "", "", "", "", "", "", "", "", "", "", ""}));
}

TEST(ExcelImportPlan, NoRowsIsNothingToDo) {
  const ImportPlan plan =
      PlanImport(ImportList::Parts, {}, 5, 7, {}, DimensionUnit::Millimetre, WithSeparator('.'));
  EXPECT_EQ(plan.issue, ImportPlan::Issue::None);
  EXPECT_TRUE(plan.rows.empty());
  EXPECT_EQ(plan.quantitySum, 0);
}

TEST(ExcelImportPlan, RefusesWhatTheListCannotHold) {
  const auto two = Rows({{"1", "1", "1", ""}, {"1", "1", "1", ""}});
  const int32_t maxInt = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* name;
    ImportList list;
    int32_t rowsBefore;
    int32_t totalBefore;
    std::vector<PreviewRow> rows;
    ImportPlan::Issue issue;
  };
  using I = ImportPlan::Issue;
  const Case cases[] = {
      {"sheets up to the last row", ImportList::Sheets, MaxSheetRows - 2, 0, two, I::None},
      {"sheets one row too many", ImportList::Sheets, MaxSheetRows - 1, 0, two, I::TooManyRows},
      {"parts one row too many", ImportList::Parts, MaxPartRows - 1, 0, two, I::TooManyRows},
      {"total up to the largest", ImportList::Parts, 0, maxInt - 2, two, I::None},
      {"total beyond the largest", ImportList::Parts, 0, maxInt - 1, two, I::TotalTooLarge},
      {"large quantities add up past 32 bits", ImportList::Sheets, 0, 0,
       Rows({{"1", "1", "2147483647", ""}, {"1", "1", "2", ""}}), I::TotalTooLarge},
      {"negative total below the smallest", ImportList::Sheets, 0, std::numeric_limits<int32_t>::min(),
       Rows({{"1", "1", "-1", ""}}), I::TotalTooLarge},
  };
  for (const Case& c : cases) {
    const ImportPlan plan = PlanImport(c.list, c.rows, c.rowsBefore, c.totalBefore, {},
                                       DimensionUnit::Millimetre, WithSeparator('.'));
    EXPECT_EQ(plan.issue, c.issue) << c.name;
    EXPECT_EQ(plan.rows.empty(), c.issue != I::None) << c.name;
  }
  // A bad cell is named before the list is found too small.
  const ImportPlan bad = PlanImport(ImportList::Sheets, Rows({{"x", "1", "1", ""}}), MaxSheetRows, 0, {},
                                    DimensionUnit::Millimetre, WithSeparator('.'));
  EXPECT_EQ(bad.issue, I::BadLength);
}

TEST(ExcelCommas, OnlyWithTheOptionAndOnlyCommas) {
  EXPECT_EQ(ConvertCommas("1,2,3", true), "1.2.3");
  EXPECT_EQ(ConvertCommas("1,2,3", false), "1,2,3");
  EXPECT_EQ(ConvertCommas("Plain text; 7", true), "Plain text; 7");
}
