#pragma once
// The program started with the Excel import dialog, its settings as the
// import tests want them: the preferred unit from the file, decimal commas
// converted, rows appended to the lists.
#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "app/ListsFixture.h"
#include "import/dlgImpExcel.h"
#include "platform/IniFile.h"
#include "settings/SettingsCore.h"
#include "support/RegionalFormat.h"

#include <QApplication>
#include <QPushButton>

// A length and a width as numbers of a display unit, as a spreadsheet holds
// them, and the lengths a list in that unit must read from them; in the
// fractional units also the texts the list shows.
struct UnitLengths {
  int32_t unit;
  double length, width;
  int32_t lengthTenths, widthTenths;
  const char* lengthText;
  const char* widthText;
};
inline const UnitLengths LengthsOfEveryUnit[] = {
    {DimensionUnit::Millimetre, 2438.4, 1219.5, 24384, 12195, nullptr, nullptr},
    {DimensionUnit::Centimetre, 243.84, 121.95, 24384, 12195, nullptr, nullptr},
    {DimensionUnit::Metre, 2.4384, 1.2195, 24384, 12195, nullptr, nullptr},
    {DimensionUnit::DecimalInch, 96, 34.4375, 24384, 8747, nullptr, nullptr},
    {DimensionUnit::FractionalInch, 96, 34.4375, 24384, 8747, "96\"", "34 7/16\""},
    {DimensionUnit::FeetAndInches, 96, 34.4375, 24384, 8747, "8' ", "2' 10 7/16\""},
};

class ImportDialogFixture : public ListsFixture {
 protected:
  void SetUp() override {
    ListsFixture::SetUp();
    d = ImportExcel;
    ASSERT_NE(d, nullptr);
    f->XlAutoPref = 2;
    f->XlConvComma = true;
    f->XlAppend = true;
  }
  void TearDown() override {
    if (d && d->isVisible())
      d->hide();
    ListsFixture::TearDown();
  }

  void Show() {
    d->show();
    QApplication::processEvents();
  }
  void Done() {
    d->ButtonDone->click();
    QApplication::processEvents();
  }
  QString T(int n) const { return f->LanguageTexts[n]; }
  QString Stored(const char* key) const {
    return TIniFile(SettingsFilePath(f->ConfigDir)).ReadString("ImportExcel", key, "<missing>");
  }

  // Previews the selection into both halves of a linked dialog and imports
  // it into emptied lists shown in the unit, under a decimal separator: the
  // lists must hold the lengths exactly, in texts they read.
  void ExpectImportedExactly(const UnitLengths& u, QChar decimal) {
    SCOPED_TRACE(testing::Message() << "unit " << u.unit << ", decimal " << char(decimal.unicode()));
    RegionalFormat regional(decimal);
    f->DimStyle = u.unit;
    f->XlConvComma = false;
    f->ClearSheetList();
    f->ClearPartList();
    d->btnPreviewTableItems->click();
    d->btnPreviewElementItems->click();
    d->ImportTableData->click();
    d->ImportElementData->click();
    ASSERT_EQ(TakeMessages(), QStringList());
    ASSERT_EQ(f->SheetRowCount, 1);
    ASSERT_EQ(f->PartRowCount, 1);
    for (TStringGrid* list : {f->TableList, f->PartList}) {
      EXPECT_EQ(DimensionTextToInternal(u.unit, list->Cells(1, 1)), u.lengthTenths)
          << list->Cells(1, 1).toStdString();
      EXPECT_EQ(DimensionTextToInternal(u.unit, list->Cells(2, 1)), u.widthTenths)
          << list->Cells(2, 1).toStdString();
      EXPECT_EQ(CellLength(list, 1, 1, u.unit), u.lengthTenths);
      EXPECT_EQ(CellLength(list, 2, 1, u.unit), u.widthTenths);
      if (u.lengthText) {
        EXPECT_EQ(list->Cells(1, 1), u.lengthText);
        EXPECT_EQ(list->Cells(2, 1), u.widthText);
      }
    }
  }

  TImportExcel* d = nullptr;
  QString book;  // the workbook the test works on
};
