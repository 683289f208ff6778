// The stock updates against a hand-made result: usable offcuts become sheet
// rows, used sheets come off the quantities, each once per result.
#include "ListsFixture.h"

#include <functional>
#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "settings/dlgSettings.h"
#include "support/RegionalFormat.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

class ListsStockTest : public ListsFixture {
 protected:
  // Two sheets of 2800 x 2070 from the first row; parts on sheet 1 only;
  // three offcuts on sheet 1 (the middle one too narrow), one on sheet 2.
  void MakeResult() {
    f->BladeWith = 4;
    f->UsableOffcutMinLength = 600;
    f->UsableOffcutMinWidth = 600;
    f->UsedSheetCount = 2;
    for (int i = 0; i < 2; ++i) {
      f->UsedSheets[i] = {28000, 20700, 2, i + 1, 1};
    }
    f->PlacedPartCount = 2;
    f->PlacedParts[0] = {1, 0, 0, 22000, 20000, 0, 1, 0, 0};
    f->PlacedParts[1] = {1, 0, 20000, 2000, 20700, 0, 1, 0, 0};
    f->OffcutCount = 4;
    f->Offcuts[0] = {1, 22000, 0, 28000, 20700};    // reaches both ends: 6000 x 20700
    f->Offcuts[1] = {1, 2000, 20000, 8000, 20700};  // 5996 x 700 (it reaches the width's end)
    f->Offcuts[2] = {1, 8000, 20000, 8500, 20700};  // 496 long: too short
    f->Offcuts[3] = {2, 0, 0, 28000, 20700};        // the whole second sheet
    f->BAddSurplus->setEnabled(true);
    f->TableMinus->setEnabled(true);
  }
};

TEST_F(ListsStockTest, UsableOffcutsBecomeSheetRows) {
  f->DimStyle = 1;
  AddSheet("280", "207", "2", "Oak");
  TakeMessages();
  MakeResult();
  f->BAddSurplus->click();
  EXPECT_TRUE(TakeMessages().isEmpty());
  ASSERT_EQ(f->SheetRowCount, 4);
  const QString offcut = f->LanguageTexts[21];
  EXPECT_EQ(Row(f->TableList, 2, 0, 4), QStringList({"", "60", "207", "1", offcut}));
  EXPECT_EQ(Row(f->TableList, 3, 0, 4), QStringList({"", "59.96", "7", "1", offcut}));
  EXPECT_EQ(Row(f->TableList, 4, 0, 4), QStringList({"", "280", "207", "1", offcut}));
  EXPECT_FALSE(f->BAddSurplus->isEnabled());
  EXPECT_EQ(f->SheetListTotal, 5);
  EXPECT_EQ(f->Label15->text(), f->LanguageTexts[130] + " (5)");

  // The same result shown again does not add its offcuts twice.
  f->BAddSurplus->setEnabled(true);
  f->BAddSurplus->click();
  EXPECT_EQ(f->SheetRowCount, 4);
  EXPECT_FALSE(f->BAddSurplus->isEnabled());
  EXPECT_EQ(TakeMessages(), QStringList({f->LanguageTexts[510]}));
  // A new stock list takes them again.
  f->ClearSheetList();
  f->BAddSurplus->setEnabled(true);
  f->BAddSurplus->click();
  EXPECT_EQ(f->SheetRowCount, 3);
}

TEST_F(ListsStockTest, OffcutRowsPastTheGridsEndAreShownAndTheListLimitHolds) {
  MakeResult();
  f->SheetRowCount = 99;  // rows 1 to 99 of the 100-row grid
  f->BAddSurplus->click();
  EXPECT_EQ(f->SheetRowCount, 102);
  EXPECT_GE(f->TableList->RowCount(), 103);
  EXPECT_EQ(f->TableList->Cells(1, 102), "2800");

  f->ClearSheetList();
  f->SheetRowCount = MaxSheetRows - 2;
  f->BAddSurplus->setEnabled(true);
  f->BAddSurplus->click();
  EXPECT_EQ(TakeMessages().size(), 1);
  EXPECT_EQ(f->SheetRowCount, MaxSheetRows - 2);
  EXPECT_TRUE(f->BAddSurplus->isEnabled());
}

TEST_F(ListsStockTest, UsedSheetsComeOffTheStock) {
  AddSheet("2800", "2070", "1", "first");
  AddSheet("2440", "1220", "0", "empty");  // refused by the entry: typed in below
  AddSheet("2800", "2070", "3", "second");
  AddSheet("1000", "500", "-1", "negative");
  TakeMessages();
  f->TableList->SetCell(1, 3, "2440");
  f->TableList->SetCell(2, 3, "1220");
  f->TableList->SetCell(3, 3, "0");
  f->TableList->SetCell(4, 3, "empty");
  f->SheetRowCount = 3;
  f->TableList->SetCell(1, 4, "1000");
  f->TableList->SetCell(2, 4, "500");
  f->TableList->SetCell(3, 4, "-1");
  f->TableList->SetCell(4, 4, "negative");
  f->SheetRowCount = 4;
  // Rows now: 2800x2070 x1, 2800x2070 x3, 2440x1220 x0, 1000x500 x-1; the
  // row past them holds the blanks a cleared list leaves.
  EXPECT_EQ(Row(f->TableList, 2, 1, 4), QStringList({"2800", "2070", "3", "second"}));
  for (int c = 1; c <= 4; ++c)
    f->TableList->SetCell(c, 5, " ");
  MakeResult();
  f->UsedSheetCount = 3;
  f->UsedSheets[2] = {28000, 20700, 2, 3, 1};
  f->PlacedPartCount = 3;
  f->PlacedParts[2] = {3, 0, 0, 100, 100, 0, 1, 0, 0};
  // Sheets 1 and 3 carry parts, sheet 2 does not.
  f->TableMinus->click();
  EXPECT_TRUE(TakeMessages().isEmpty());
  ASSERT_EQ(f->SheetRowCount, 2);
  EXPECT_EQ(Row(f->TableList, 1, 1, 4), QStringList({"2800", "2070", "2", "second"}));
  EXPECT_EQ(Row(f->TableList, 2, 1, 4), QStringList({"1000", "500", "-1", "negative"}));
  // The rows left behind take what stood past the list, as a deletion does.
  for (int r = 3; r <= 5; ++r)
    EXPECT_EQ(Row(f->TableList, r, 1, 4), QStringList({" ", " ", " ", " "})) << r;
  EXPECT_FALSE(f->TableMinus->isEnabled());
  EXPECT_EQ(f->SheetListTotal, 1);

  // Applied once per result.
  f->TableMinus->setEnabled(true);
  f->TableMinus->click();
  EXPECT_EQ(f->TableList->Cells(3, 1), "2");
  EXPECT_EQ(TakeMessages(), QStringList({f->LanguageTexts[511]}));
}

TEST_F(ListsStockTest, AQuantityThatCannotBeReadChangesNothing) {
  AddSheet("2800", "2070", "2");
  AddSheet("1000", "500", "1");
  TakeMessages();
  f->TableList->SetCell(3, 2, "lots");
  MakeResult();
  f->TableMinus->click();
  EXPECT_EQ(TakeMessages().size(), 1);
  EXPECT_EQ(f->TableList->Cells(3, 1), "2");
  EXPECT_EQ(f->SheetRowCount, 2);
  EXPECT_TRUE(f->TableMinus->isEnabled());
  // Put right, it applies.
  f->TableList->SetCell(3, 2, "1");
  f->TableMinus->click();
  EXPECT_EQ(f->TableList->Cells(3, 1), "1");
  EXPECT_FALSE(f->TableMinus->isEnabled());
}

// In every display unit and under both decimal separators an offcut goes
// into the list with its exact size, shown with the text the diagrams show
// for it, and the next job that cuts that offcut takes it off the list
// again.
TEST_F(ListsStockTest, OffcutsKeepTheirExactSizeInEveryUnitAndLocale) {
  for (int32_t unit = 0; unit <= 5; ++unit)
    for (QChar decimal : {QChar('.'), QChar(',')}) {
      SCOPED_TRACE(testing::Message() << "unit " << unit << ", decimal " << char(decimal.unicode()));
      RegionalFormat regional(decimal);
      f->DimStyle = unit;
      f->ClearSheetList();
      MakeResult();
      // 599.4 x 2070 mm: in sixteenths of an inch the nearest texts are
      // larger on both sides; the row keeps the size exactly behind them.
      f->Offcuts[0] = {1, 22006, 0, 28000, 20700};
      f->BAddSurplus->click();
      ASSERT_EQ(f->SheetRowCount, 3);
      const int32_t sizes[3][2] = {{5994, 20700}, {5996, 700}, {28000, 20700}};
      for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) {
          const int32_t exact = sizes[r - 1][c - 1];
          EXPECT_EQ(CellLength(f->TableList, c, r, unit), exact) << r << "," << c;
          EXPECT_EQ(f->TableList->Cells(c, r), lmoxunittostr(exact, unit, 2)) << r << "," << c;
        }

      // The next job cuts the first offcut.
      f->UsedSheetCount = 1;
      f->UsedSheets[0] = {5994, 20700, 1, 1, 1};
      f->PlacedPartCount = 1;
      f->PlacedParts[0] = {1, 0, 0, 1000, 1000, 0, 1, 0, 0};
      f->OffcutCount = 0;
      f->TableMinus->setEnabled(true);
      f->TableMinus->click();
      ASSERT_EQ(f->SheetRowCount, 2);
      EXPECT_EQ(CellLength(f->TableList, 1, 1, unit), 5996);
      EXPECT_EQ(CellLength(f->TableList, 2, 2, unit), 20700);
    }
  EXPECT_TRUE(TakeMessages().isEmpty());
}

// A result shown again (here by a change of the display unit) offers only
// the stock updates not yet applied to it; a new calculation offers both.
TEST_F(ListsStockTest, AnAppliedUpdateIsNotOfferedAgainForItsResult) {
  AddSheet("2800", "2070", "2", "Oak");
  AddPart("600", "400", "3");
  TakeMessages();
  f->BStartAutoCalculation->click();
  ASSERT_TRUE(f->BAddSurplus->isEnabled());
  ASSERT_TRUE(f->TableMinus->isEnabled());
  f->BAddSurplus->click();
  const int rows = f->SheetRowCount;
  ASSERT_GT(rows, 1);

  FSettings->MeasurementRadioGroup->Item(1)->click();
  ASSERT_EQ(f->DimStyle, 1);
  EXPECT_FALSE(f->BAddSurplus->isEnabled());
  EXPECT_TRUE(f->TableMinus->isEnabled());
  f->TableMinus->click();
  FSettings->MeasurementRadioGroup->Item(0)->click();
  EXPECT_FALSE(f->BAddSurplus->isEnabled());
  EXPECT_FALSE(f->TableMinus->isEnabled());
  EXPECT_TRUE(TakeMessages().isEmpty());

  // Run for it all the same, each says why nothing happens.
  f->BAddSurplusClick();
  f->TableMinusClick();
  EXPECT_EQ(TakeMessages(), QStringList({f->LanguageTexts[510], f->LanguageTexts[511]}));
  EXPECT_EQ(f->SheetRowCount, rows);

  f->BStartAutoCalculation->click();
  EXPECT_TRUE(f->BAddSurplus->isEnabled());
  EXPECT_TRUE(f->TableMinus->isEnabled());
}

// A calculation that leaves parts unplaced, automatic or by hand, offers
// its layout to no stock update, whatever the result before it offered: the
// stock is never changed for a layout that was not shown.
TEST_F(ListsStockTest, AResultNotShownWholeIsNotOfferedToTheStock) {
  const struct {
    const char* name;
    std::function<void()> calculate;
  } cases[] = {
      {"automatic", [&] { f->BStartAutoCalculation->click(); }},
      {"manual, one sheet laid out",
       [&] {
         f->BtGototManualCalculation->click();
         EXPECT_FALSE(f->BAddSurplus->isEnabled());  // already at the start
         f->BtMnCalcStart->click();
         f->BtMnCalcAccept->click();
       }},
  };
  AddSheet("1000", "500", "1", "Board");
  AddPart("496", "246", "4");
  for (const auto& c : cases) {
    f->PartList->SetCell(3, 1, "4");
    f->BStartAutoCalculation->click();
    ASSERT_TRUE(f->BAddSurplus->isEnabled()) << c.name;
    ASSERT_TRUE(f->TableMinus->isEnabled()) << c.name;
    f->PartList->SetCell(3, 1, "6");  // two more than the board holds
    TakeMessages();
    c.calculate();
    EXPECT_EQ(TakeMessages().filter(f->LanguageTexts[20]).size(), 1) << c.name;
    EXPECT_FALSE(f->BAddSurplus->isEnabled()) << c.name;
    EXPECT_FALSE(f->TableMinus->isEnabled()) << c.name;
    EXPECT_EQ(f->TableList->Cells(3, 1), "1") << c.name;
  }
}
