#pragma once
// The program started with the Excel import dialog on a spreadsheet
// application in memory: one workbook file "stock.xlsx" whose sheet "Stock"
// holds a block of sheets from B2 and a block of parts from H2.
#include "import/FakeSpreadsheet.h"
#include "import/ImportDialogFixture.h"

class ImportFixture : public ImportDialogFixture {
 protected:
  void SetUp() override {
    ImportDialogFixture::SetUp();
    fake = std::make_shared<FakeSpreadsheetLink>();
    WriteFile("work/stock.xlsx", "not a real workbook");
    book = ProgramDir() + "/work/stock.xlsx";
    FakeSheet sheet(12);
    for (QVariantList& row : sheet)
      row = QVariantList(12);
    const char* sheets[][4] = {{"2800", "2070", "3", "Oak, light"}, {"1220,5", "2440", "2", "Beech"}};
    const char* parts[][4] = {{"600", "400", "4", "DOOR"}, {"300,5", "280", "6", "SHELF"}};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 4; ++c) {
        sheet[r + 1][c + 1] = sheets[r][c];
        sheet[r + 1][c + 7] = parts[r][c];
      }
    fake->books[book]["Stock"] = sheet;
    fake->books[book]["Other"] = FakeSheet();
    fake->activeBook = book;
    fake->activeSheet = "Stock";
    d->SetSpreadsheetLink(fake);
    TakeMessages();
  }

  // Selects a block of the "Stock" sheet, rows and columns from 1.
  void Select(int top, int left, int rows, int cols) {
    fake->activeSheet = "Stock";
    fake->selTop = top;
    fake->selLeft = left;
    fake->selRows = rows;
    fake->selCols = cols;
  }
  void SelectSheets() { Select(2, 2, 2, 4); }
  void SelectParts() { Select(2, 8, 2, 4); }

  // Link, select and preview a half as the user does.
  void LinkAndPreviewSheets() {
    d->LinkToActiveTableWorksheet->setEnabled(true);
    d->LinkToActiveTableWorksheet->click();
    SelectSheets();
    d->btnPreviewTableItems->click();
  }
  void LinkAndPreviewParts() {
    d->LinkToActiveElementWorksheet->setEnabled(true);
    d->LinkToActiveElementWorksheet->click();
    SelectParts();
    d->btnPreviewElementItems->click();
  }

  QString SettingsPath() const { return SettingsFilePath(f->ConfigDir); }
  // Kinds of the dialogs shown since the last TakeMessages.
  static std::vector<Dialogs::Kind> Kinds() {
    std::vector<Dialogs::Kind> out;
    for (const Dialogs::Request& r : Dialogs::History())
      out.push_back(r.kind);
    return out;
  }
  static QStringList Column(TStringGrid* grid, int col, int from, int to) {
    QStringList out;
    for (int r = from; r <= to; ++r)
      out << grid->Cells(col, r);
    return out;
  }

  std::shared_ptr<FakeSpreadsheetLink> fake;
};
