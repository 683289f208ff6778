// Importing a preview into the sheet and part lists, and what a user sees on
// this system, where no spreadsheet application can be reached.
#include "import/ImportFixture.h"
#include "optimizer/ResultTables.h"
#include "project/ProjectFile.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>

TEST_F(ImportFixture, TheProgramsOwnLinkFindsNoSpreadsheetAndNothingChanges) {
  // The program's own link, on a system without LibreOffice.
  SetSpreadsheetLinkLibrary(ProgramDir() + "/no-such-link.so");
  d->SetSpreadsheetLink(nullptr);
  ASSERT_NE(dynamic_cast<AbsentSpreadsheetLink*>(d->Link()), nullptr);
  SetSpreadsheetLinkLibrary(QString());
  AddSheet("2800", "2070", "1");
  AddPart("600", "400", "2");
  TakeMessages();

  bool previewUsable = true;
  answer = [&](const Dialogs::Request& r) {
    Dialogs::Response response;
    if (r.kind == Dialogs::Kind::Modal)
      response.interact = [&](QDialog*) {
        d->show();
        d->LinkToActiveTableWorksheet->click();
        d->LinkToActiveElementWorksheet->click();
        previewUsable = d->btnPreviewTableItems->isEnabled() || d->btnPreviewElementItems->isEnabled() ||
                        d->ImportTableData->isEnabled() || d->ImportElementData->isEnabled();
        d->ButtonDone->click();
        return int(Dialogs::mrOk);
      };
    return response;
  };
  f->fromExcel->trigger();
  EXPECT_EQ(TakeMessages(), QStringList({"ImportExcel", T(239), T(239)}));
  EXPECT_FALSE(previewUsable);

  // Asked to start one when shown, it says that none can be started.
  f->XlAutoPref = 0;
  answer = [&](const Dialogs::Request& r) {
    Dialogs::Response response;
    if (r.kind == Dialogs::Kind::Modal)
      response.interact = [&](QDialog*) {
        d->show();
        d->ButtonDone->click();
        return int(Dialogs::mrOk);
      };
    return response;
  };
  f->SpeedButton1->click();
  EXPECT_EQ(TakeMessages(), QStringList({"ImportExcel", T(239)}));

  EXPECT_EQ(f->SheetRowCount, 1);
  EXPECT_EQ(f->PartRowCount, 1);
  EXPECT_EQ(Row(f->TableList, 1, 1, 3), QStringList({"2800", "2070", "1"}));
  EXPECT_EQ(f->TableList->Cells(1, 2), "");
  EXPECT_EQ(f->SheetListTotal, 1);
  EXPECT_EQ(f->PartListTotal, 2);
}

TEST_F(ImportFixture, PreviewedSheetsAreAppendedAfterTheRowsThere) {
  for (int i = 0; i < 3; ++i)
    AddSheet("1000", "500", "2", "old");
  TakeMessages();
  Show();
  LinkAndPreviewSheets();
  ASSERT_TRUE(d->ImportTableData->isEnabled());

  d->ImportTableData->click();
  EXPECT_TRUE(TakeMessages().isEmpty());  // success says nothing
  EXPECT_EQ(f->SheetRowCount, 5);
  EXPECT_EQ(Row(f->TableList, 3, 1, 4), QStringList({"1000", "500", "2", "old"}));
  EXPECT_EQ(Row(f->TableList, 4, 1, 4), QStringList({"2800", "2070", "3", "Oak. light"}));
  EXPECT_EQ(Row(f->TableList, 5, 1, 4), QStringList({"1220.5", "2440", "2", "Beech"}));
  EXPECT_EQ(f->SheetListTotal, 11);
  EXPECT_EQ(f->Label15->text(), T(130) + " (11)");
  EXPECT_GT(f->TableList->RowCount(), 5);
  EXPECT_EQ(f->PartRowCount, 0);

  // Again at once: the same rows once more; the dialog stays as it was.
  d->ImportTableData->click();
  EXPECT_EQ(f->SheetRowCount, 7);
  EXPECT_EQ(Row(f->TableList, 7, 1, 4), QStringList({"1220.5", "2440", "2", "Beech"}));
  EXPECT_EQ(f->SheetListTotal, 16);
  EXPECT_TRUE(d->isVisible());
  EXPECT_TRUE(d->ImportTableData->isEnabled());
  EXPECT_EQ(d->StringGrid1->Cells(1, 1), "2800");
}

TEST_F(ImportFixture, ImportedPartsAreRotatableWithTheFirstBandType) {
  LoadBands();
  SetBanding(true);
  AddPart("900", "300", "1", "OLD");
  TakeMessages();
  Show();
  LinkAndPreviewParts();
  d->ImportElementData->click();
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(f->PartRowCount, 3);
  EXPECT_EQ(Row(f->PartList, 2, 1, 17), QStringList({"600", "400", "4", "DOOR", "0", "-", "-", "-", "-", "0",
                                                     "0", "0", "0", "n", "n", "n", "n"}));
  EXPECT_EQ(Row(f->PartList, 3, 1, 5), QStringList({"300.5", "280", "6", "SHELF", "0"}));
  EXPECT_EQ(f->PartListTotal, 11);
  EXPECT_EQ(f->Label21->text(), T(131) + " (11)");
}

// Replacing runs the list's own clear command with its question; a list the
// user keeps is neither overwritten nor added to.
TEST_F(ImportFixture, ReplacingAsksFirstAndKeepsAListTheUserKeeps) {
  struct Case {
    bool parts;
    int answer;
  };
  const Case cases[] = {{false, Dialogs::mrYes}, {false, Dialogs::mrNo}, {false, Dialogs::mrCancel},
                        {true, Dialogs::mrYes},  {true, Dialogs::mrNo},  {true, Dialogs::mrCancel}};
  f->XlAppend = false;
  Show();
  LinkAndPreviewSheets();
  LinkAndPreviewParts();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.parts ? "parts " : "sheets ") << c.answer);
    answer = {};
    f->ClearSheetList();
    f->ClearPartList();
    for (int i = 0; i < 3; ++i) {
      AddSheet("1000", "500", "5", "old");
      AddPart("100", "50", "5", "OLD");
    }
    TakeMessages();
    answer = [&](const Dialogs::Request&) {
      Dialogs::Response response;
      response.result = c.answer;
      return response;
    };
    (c.parts ? d->ImportElementData : d->ImportTableData)->click();
    EXPECT_EQ(TakeMessages(), QStringList({T(c.parts ? 290 : 289)}));
    const int32_t count = c.parts ? f->PartRowCount : f->SheetRowCount;
    const int32_t total = c.parts ? f->PartListTotal : f->SheetListTotal;
    TStringGrid* list = c.parts ? f->PartList : f->TableList;
    if (c.answer == Dialogs::mrYes) {
      EXPECT_EQ(count, 2);
      EXPECT_EQ(total, c.parts ? 10 : 5);
      EXPECT_EQ(list->Cells(1, 1), c.parts ? "600" : "2800");
      EXPECT_TRUE(list->Cells(1, 3).trimmed().isEmpty());  // cleared
    } else {
      EXPECT_EQ(count, 3);
      EXPECT_EQ(total, 15);
      EXPECT_EQ(Row(list, 1, 1, 3), QStringList({c.parts ? "100" : "1000", c.parts ? "50" : "500", "5"}));
      EXPECT_EQ(list->Cells(1, 4), "");
    }
    // The other list is never touched.
    EXPECT_EQ(c.parts ? f->SheetRowCount : f->PartRowCount, 3);
  }
}

TEST_F(ImportFixture, AnImportThatCannotBeDoneChangesNothing) {
  struct Case {
    const char* name;
    bool parts;
    bool append;
    int col, row;      // preview cell edited (0: none)
    const char* text;  // its new text
    int32_t rowsBefore;
    QString message;
  };
  const Case cases[] = {
      {"bad quantity", false, true, 3, 2, "2.5", -1, T(237) + "3,2"},
      {"bad length in replace mode", false, false, 1, 1, "", -1, T(236) + "1,1"},
      {"bad width of a part", true, false, 2, 2, "1 1/2", -1, T(236) + "2,2"},
      {"column 1 first", true, true, 0, 0, "", -1, T(236) + "1,2"},
      {"sheet list full", false, true, 0, 0, "", MaxSheetRows - 1, T(116).arg(MaxSheetRows)},
      {"part list full", true, true, 0, 0, "", MaxPartRows, T(116).arg(MaxPartRows)},
  };
  Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f->ClearSheetList();
    f->ClearPartList();
    AddSheet("1000", "500", "5", "old");
    AddPart("100", "50", "5", "OLD");
    LinkAndPreviewSheets();
    LinkAndPreviewParts();
    TStringGrid* grid = c.parts ? d->StringGrid2 : d->StringGrid1;
    if (c.col)
      grid->SetCell(c.col, c.row, c.text);
    if (std::string(c.name) == "column 1 first") {
      grid->SetCell(3, 1, "x");
      grid->SetCell(1, 2, "y");
    }
    int32_t& count = c.parts ? f->PartRowCount : f->SheetRowCount;
    if (c.rowsBefore >= 0)
      count = c.rowsBefore;
    const int32_t before = count;
    f->XlAppend = c.append;
    TakeMessages();
    (c.parts ? d->ImportElementData : d->ImportTableData)->click();
    EXPECT_EQ(TakeMessages(), QStringList({c.message}));  // and no question to clear
    EXPECT_EQ(count, before);
    TStringGrid* list = c.parts ? f->PartList : f->TableList;
    EXPECT_EQ(list->Cells(1, 1), c.parts ? "100" : "1000");
    EXPECT_EQ(list->Cells(1, 2), "");
    EXPECT_EQ(c.parts ? f->PartListTotal : f->SheetListTotal, 5);
    count = 1;
  }
}

TEST_F(ImportFixture, APreviewWithoutRowsOnlyClearsInReplaceMode) {
  AddSheet("1000", "500", "5", "old");
  TakeMessages();
  Show();
  LinkAndPreviewSheets();
  d->StringGrid1->SetRowCount(1);  // the heading row only
  d->ImportTableData->click();
  EXPECT_EQ(f->SheetRowCount, 1);
  f->XlAppend = false;
  d->ImportTableData->click();
  EXPECT_EQ(TakeMessages(), QStringList({T(289)}));
  EXPECT_EQ(f->SheetRowCount, 0);
  EXPECT_EQ(f->SheetListTotal, 0);
}

// Number cells arrive in the regional format and go into the lists in the
// display unit, so every unit and both decimal separators read back the
// lengths the spreadsheet holds.
TEST_F(ImportFixture, NumbersComeBackExactlyInEveryUnitAndLocale) {
  FakeSheet units;
  for (const UnitLengths& u : LengthsOfEveryUnit)
    units << QVariantList({u.length, u.width, 2.0, QString("unit %1").arg(u.unit)});
  fake->books[book]["Units"] = units;
  d->LinkToActiveTableWorksheet->setEnabled(true);
  d->LinkToActiveTableWorksheet->click();
  d->LinkToActiveElementWorksheet->setEnabled(true);
  d->LinkToActiveElementWorksheet->click();
  fake->activeSheet = "Units";
  for (const UnitLengths& u : LengthsOfEveryUnit) {
    fake->selTop = u.unit + 1;
    fake->selLeft = 1;
    fake->selRows = 1;
    fake->selCols = 4;
    for (QChar decimal : {QChar('.'), QChar(',')})
      ExpectImportedExactly(u, decimal);
  }

  // Under a decimal comma the comma option leaves the numbers as the
  // region writes them, so they read.
  RegionalFormat comma(',');
  f->DimStyle = DimensionUnit::Millimetre;
  f->XlConvComma = true;
  f->ClearSheetList();
  fake->selTop = 1;
  d->btnPreviewTableItems->click();
  EXPECT_EQ(d->StringGrid1->Cells(1, 1), "2438,4");
  d->ImportTableData->click();
  EXPECT_EQ(TakeMessages(), QStringList());
  EXPECT_EQ(CellLength(f->TableList, 1, 1, DimensionUnit::Millimetre), 24384);
}

// A number the fractional units cannot write as a text they read back is
// refused with its cell, and nothing is imported.
TEST_F(ImportFixture, FractionalListsGetNoTextTheyCannotRead) {
  f->DimStyle = DimensionUnit::FractionalInch;
  LinkAndPreviewParts();
  d->StringGrid2->SetCell(2, 2, "-3");
  d->ImportElementData->click();
  EXPECT_EQ(TakeMessages(), QStringList({T(236) + "2,2"}));
  EXPECT_EQ(f->PartRowCount, 0);
}

// A number a fractional list cannot show exactly shows in sixteenths, as
// every length of the list does; the list keeps the number exactly and so
// does the project file (34.45" is 34 57/127").
TEST_F(ImportFixture, AFractionalListShowsSixteenthsAndKeepsTheExactNumber) {
  for (const int unit : {DimensionUnit::FractionalInch, DimensionUnit::FeetAndInches}) {
    SCOPED_TRACE("unit " + std::to_string(unit));
    f->DimStyle = unit;
    f->ClearPartList();
    LinkAndPreviewParts();
    d->StringGrid2->SetCell(1, 1, "34.45");
    d->StringGrid2->SetCell(2, 1, "7.03125");  // 7 1/32": the half goes up
    d->ImportElementData->click();
    ASSERT_TRUE(TakeMessages().isEmpty());
    ASSERT_EQ(f->PartRowCount, 2);
    const bool feet = unit == DimensionUnit::FeetAndInches;
    EXPECT_EQ(f->PartList->Cells(1, 1), feet ? "2' 10 7/16\"" : "34 7/16\"");
    EXPECT_EQ(f->PartList->Cells(2, 1), "7 1/16\"");
    EXPECT_EQ(CellLength(f->PartList, 1, 1, unit), 8750);
    EXPECT_EQ(CellLength(f->PartList, 2, 1, unit), 1786);
    const ProjectJob job = f->ProjectSnapshot();
    EXPECT_EQ(job.Parts.at(0)[1], feet ? "2' 10 57/127\"" : "34 57/127\"");
    EXPECT_EQ(FileDimensionTextToInternal(unit, job.Parts.at(0)[2]), 1786);
  }
}
