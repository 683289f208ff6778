// The Excel import dialog: linking a half, previewing the selection, and what
// showing and closing do with the remembered choices.
#include "import/ImportFixture.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

TEST_F(ImportFixture, LinkingAHalfShowsTheActiveWorkbookAndSheet) {
  Show();
  EXPECT_TRUE(d->LinkToActiveTableWorksheet->isEnabled());
  EXPECT_FALSE(d->btnPreviewTableItems->isEnabled());

  d->LinkToActiveElementWorksheet->click();
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(d->ElementWorkbookPath, book);
  EXPECT_EQ(d->WorkSE->text(), "Stock");
  EXPECT_EQ(d->ElementWorksheetName, "Stock");
  EXPECT_TRUE(d->btnPreviewElementItems->isEnabled());
  EXPECT_FALSE(d->ImportElementData->isEnabled());
  EXPECT_FALSE(fake->visible);  // the part half leaves the application as it is
  EXPECT_FALSE(fake->interactive);
  EXPECT_FALSE(d->btnPreviewTableItems->isEnabled());

  d->LinkToActiveTableWorksheet->click();
  EXPECT_TRUE(fake->visible);
  EXPECT_TRUE(fake->interactive);
  EXPECT_EQ(d->TableWorkbookPath, book);

  // A long path is shortened for showing; the field keeps it whole.
  const QString deep = ProgramDir() +
                       "/a-rather-long-folder-name/another-long-folder-name/and-one-more/"
                       "still-deeper-folder/stock sheets of the workshop.xlsx";
  fake->books[deep] = fake->books[book];
  fake->activeBook = deep;
  d->LinkToActiveTableWorksheet->click();
  EXPECT_EQ(d->TableWorkbookPath, deep);
  EXPECT_TRUE(d->WorkB->text().contains("...")) << d->WorkB->text().toStdString();
  EXPECT_TRUE(d->WorkB->text().endsWith("/stock sheets of the workshop.xlsx"));
  EXPECT_LE(QFontMetrics(d->WorkB->font()).horizontalAdvance(d->WorkB->text()), 280);
}

TEST_F(ImportFixture, LinkingIsRefusedWithoutOneReachableWorkbook) {
  Show();
  // Two instances: no telling which one is meant.
  fake->processes = 2;
  d->LinkToActiveTableWorksheet->click();
  d->LinkToActiveElementWorksheet->click();
  EXPECT_EQ(TakeMessages(), QStringList({T(389), T(389)}));
  EXPECT_FALSE(fake->attached);

  fake->processes = 1;
  fake->attachResult = SpreadsheetLink::AttachResult::Failed;
  d->LinkToActiveTableWorksheet->click();
  // None running and none can be started.
  fake->attachResult = SpreadsheetLink::AttachResult::NotRunning;
  fake->startable = false;
  d->LinkToActiveElementWorksheet->click();
  EXPECT_EQ(TakeMessages(), QStringList({T(239), T(239)}));
  EXPECT_EQ(fake->starts, 1);
  fake->startable = true;

  // Running without a workbook: the application is made visible before the
  // workbook turns out to be missing.
  fake->attachResult = SpreadsheetLink::AttachResult::Attached;
  fake->activeBook.clear();
  d->LinkToActiveTableWorksheet->click();
  EXPECT_EQ(TakeMessages(), QStringList({T(235)}));
  EXPECT_TRUE(fake->visible);

  // A sheet that cannot be read: the workbook is taken, the buttons are not.
  fake->activeBook = book;
  fake->activeSheet = "gone";
  d->LinkToActiveElementWorksheet->click();
  EXPECT_EQ(TakeMessages(), QStringList({T(235)}));
  EXPECT_EQ(d->ElementWorkbookPath, book);
  EXPECT_EQ(d->ElementWorksheetName, " ");
  EXPECT_FALSE(d->btnPreviewTableItems->isEnabled());
  EXPECT_FALSE(d->btnPreviewElementItems->isEnabled());
}

TEST_F(ImportFixture, PreviewFillsTheGridFromTheSelection) {
  Show();
  LinkAndPreviewSheets();
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(d->StringGrid1->RowCount(), 3);
  EXPECT_EQ(d->StringGrid1->Cells(1, 0), "$B$2:$B$3");
  EXPECT_EQ(d->StringGrid1->Cells(4, 0), "$E$2:$E$3");
  EXPECT_EQ(d->TableColumnRanges[4], "$E$2:$E$3");
  EXPECT_EQ(Column(d->StringGrid1, 1, 1, 2), QStringList({"2800", "1220.5"}));
  EXPECT_EQ(Column(d->StringGrid1, 4, 1, 2), QStringList({"Oak. light", "Beech"}));
  EXPECT_TRUE(d->ImportTableData->isEnabled());
  EXPECT_FALSE(d->ImportElementData->isEnabled());

  // Two columns afterwards: columns 3 and 4 keep their headings and cells.
  Select(3, 3, 1, 2);
  d->btnPreviewTableItems->click();
  EXPECT_EQ(d->StringGrid1->RowCount(), 2);
  EXPECT_EQ(d->StringGrid1->Cells(1, 0), "$C$3:$C$3");
  EXPECT_EQ(d->StringGrid1->Cells(1, 1), "2440");
  EXPECT_EQ(d->StringGrid1->Cells(2, 1), "2");
  EXPECT_EQ(d->StringGrid1->Cells(4, 0), "$E$2:$E$3");
  EXPECT_EQ(d->TableColumnRanges[4], "$E$2:$E$3");
  EXPECT_EQ(d->StringGrid1->Cells(4, 1), "Oak. light");

  // Without the comma rule the texts stay as they are.
  f->XlConvComma = false;
  SelectSheets();
  d->btnPreviewTableItems->click();
  EXPECT_EQ(Column(d->StringGrid1, 1, 1, 2), QStringList({"2800", "1220,5"}));
  EXPECT_EQ(d->StringGrid1->Cells(4, 1), "Oak, light");
}

TEST_F(ImportFixture, PreviewRefusalsLeaveTheGridAsItWas) {
  Show();
  LinkAndPreviewParts();
  d->ImportElementData->setEnabled(false);
  TakeMessages();
  const QStringList before = Column(d->StringGrid2, 1, 0, 2);

  Select(2, 2, 2, 5);
  d->btnPreviewElementItems->click();
  ASSERT_EQ(Kinds(), std::vector<Dialogs::Kind>({Dialogs::Kind::Information}));
  EXPECT_EQ(Dialogs::History().back().caption, T(163));
  EXPECT_EQ(TakeMessages(), QStringList({T(238)}));

  SelectParts();
  fake->selectionFailures.counts = true;
  d->btnPreviewElementItems->click();
  EXPECT_EQ(TakeMessages(), QStringList({T(242)}));

  // A value that cannot be read goes to the error display; nothing of the
  // half-read selection is shown.
  fake->selectionFailures = {};
  fake->selectionFailures.cells = true;
  Select(5, 5, 3, 1);
  d->btnPreviewElementItems->click();
  EXPECT_EQ(TakeMessages(), QStringList({T(118).arg("no cell value")}));

  // The application went away after the link.
  fake->selectionFailures = {};
  fake->attached = false;
  d->btnPreviewElementItems->click();
  EXPECT_EQ(TakeMessages(), QStringList({T(118).arg("not attached")}));

  EXPECT_EQ(Column(d->StringGrid2, 1, 0, 2), before);
  EXPECT_EQ(d->StringGrid2->RowCount(), 3);
  EXPECT_FALSE(d->ImportElementData->isEnabled());
}

TEST_F(ImportFixture, FirstShowingWritesTheSectionWithItsDefaults) {
  Show();
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_TRUE(d->LinkToActiveTableWorksheet->isEnabled());
  EXPECT_TRUE(d->LinkToActiveElementWorksheet->isEnabled());
  EXPECT_FALSE(fake->attached);  // with XlAutoPref 2 the application is not contacted
  QFile file(SettingsPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString ini = QString::fromUtf8(file.readAll());
  const QString section = ini.mid(ini.indexOf("[ImportExcel]"));
  for (const char* key : {"wbtable", "wstable", "wbelem", "wselem"})
    EXPECT_TRUE(section.contains(QString("\n%1= \n").arg(key)) ||
                section.contains(QString("\n%1= \r\n").arg(key)))
        << key;
  for (const char* key : {"tablecol1", "tablecol4", "elemcol1", "elemcol4"})
    EXPECT_EQ(Stored(key), "") << key;
  EXPECT_EQ(d->TableWorkbookPath, " ");
}

TEST_F(ImportFixture, ClosingRemembersTheChoicesAndLetsGoOfTheApplication) {
  Show();
  LinkAndPreviewSheets();
  Done();
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(Stored("wbtable"), book);
  EXPECT_EQ(Stored("wstable"), "Stock");
  EXPECT_EQ(Stored("tablecol1"), "$B$2:$B$3");
  EXPECT_EQ(Stored("tablecol4"), "$E$2:$E$3");
  EXPECT_EQ(Stored("wbelem"), "");  // one blank, read back without it
  EXPECT_EQ(fake->releases, 1);
  EXPECT_FALSE(fake->attached);
  EXPECT_TRUE(fake->books.contains(book));  // the workbook stays open

  // The close box ends the same way; a failed release is said so.
  Show();
  fake->failRelease = true;
  TakeMessages();
  d->close();
  QApplication::processEvents();
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(TakeMessages(), QStringList({"Error closing Excel"}));
  EXPECT_EQ(Stored("wbtable"), book);
}

// Restoring the minimised dialog is no new showing: this run's link and
// preview stay, and the stored choices are not read over them.
TEST_F(ImportFixture, RestoringTheMinimisedDialogKeepsThisRunsLinks) {
  Show();
  LinkAndPreviewSheets();
  TakeMessages();
  d->setWindowState(Qt::WindowMinimized);
  QApplication::processEvents();
  d->setWindowState(Qt::WindowNoState);
  QApplication::processEvents();
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(d->TableWorkbookPath, book);
  EXPECT_EQ(d->TableColumnRanges[1], "$B$2:$B$3");
  EXPECT_EQ(d->StringGrid1->Cells(1, 1), "2800");
  EXPECT_TRUE(d->ImportTableData->isEnabled());
  Done();
  EXPECT_EQ(Stored("wbtable"), book);
}

// With XlAutoPref 0 or 1 showing attaches (or starts) the application,
// reopens the remembered worksheets and fills the grids from their ranges.
TEST_F(ImportFixture, ShowingReopensTheRememberedWorksheets) {
  FakeSheet tall(14, QVariantList(6));
  for (int r = 2; r <= 11; ++r)
    tall[r - 1][1] = QString("%1,5").arg(r);
  for (int r = 2; r <= 13; ++r)
    tall[r - 1][4] = QString("d%1").arg(r);
  fake->books[book]["Tall"] = tall;
  {
    TIniFile ini(SettingsPath());
    ini.WriteString("ImportExcel", "wbtable", book);
    ini.WriteString("ImportExcel", "wstable", "Tall");
    ini.WriteString("ImportExcel", "tablecol1", "$B$2:$B$11");
    ini.WriteString("ImportExcel", "tablecol4", "$E$2:$E$13");
    ini.WriteString("ImportExcel", "wbelem", ProgramDir() + "/moved/parts.xlsx");
  }
  for (int r = 1; r <= 14; ++r)
    d->StringGrid1->SetCell(1, r, "before");
  fake->attachResult = SpreadsheetLink::AttachResult::NotRunning;
  f->XlAutoPref = 0;
  Show();

  EXPECT_EQ(fake->starts, 1);
  EXPECT_TRUE(fake->visible);
  EXPECT_FALSE(fake->interactive);
  EXPECT_EQ(TakeMessages(), QStringList({T(234) + "(" + ProgramDir() + "/moved/parts.xlsx)"}));
  EXPECT_EQ(d->StringGrid1->RowCount(), 13);  // the last column read has 12 rows
  EXPECT_EQ(d->StringGrid1->Cells(1, 0), "$B$2:$B$11");
  EXPECT_EQ(d->StringGrid1->Cells(1, 1), "2.5");
  EXPECT_EQ(d->StringGrid1->Cells(1, 10), "11.5");
  EXPECT_EQ(d->StringGrid1->Cells(1, 11), "before");
  EXPECT_EQ(d->StringGrid1->Cells(4, 12), "d13");
  EXPECT_EQ(d->WorkS->text(), "Tall");
  EXPECT_TRUE(d->LinkToActiveTableWorksheet->isEnabled());
  EXPECT_TRUE(d->ImportTableData->isEnabled());
  EXPECT_FALSE(d->btnPreviewTableItems->isEnabled());
  EXPECT_TRUE(d->LinkToActiveElementWorksheet->isEnabled());
  EXPECT_FALSE(d->ImportElementData->isEnabled());
  Done();

  // Only the part half stored: the sheet half names a blank path. With
  // XlAutoPref 1 the application is made interactive too.
  {
    TIniFile ini(SettingsPath());
    ini.WriteString("ImportExcel", "wbtable", " ");
    ini.WriteString("ImportExcel", "wbelem", book);
    ini.WriteString("ImportExcel", "wselem", "Stock");
    ini.WriteString("ImportExcel", "elemcol1", "$H$2:$H$3");
  }
  fake->attachResult = SpreadsheetLink::AttachResult::Attached;
  f->XlAutoPref = 1;
  Show();
  EXPECT_EQ(TakeMessages(), QStringList({T(234) + "( )"}));
  EXPECT_TRUE(fake->interactive);
  EXPECT_EQ(fake->starts, 1);
  EXPECT_EQ(Column(d->StringGrid2, 1, 0, 2), QStringList({"$H$2:$H$3", "600", "300.5"}));
  EXPECT_TRUE(d->ImportElementData->isEnabled());
}

TEST_F(ImportFixture, ShowingStopsAtWhatCannotBeReached) {
  {
    TIniFile ini(SettingsPath());
    ini.WriteString("ImportExcel", "wbtable", book);
    ini.WriteString("ImportExcel", "wstable", "Renamed");
    ini.WriteString("ImportExcel", "tablecol1", "$B$2:$B$3");
    ini.WriteString("ImportExcel", "wbelem", book);
    ini.WriteString("ImportExcel", "wselem", "Stock");
    ini.WriteString("ImportExcel", "elemcol1", "$H$2:$H$3");
  }
  f->XlAutoPref = 0;

  // Reachable by nobody: text 239; the Link buttons stay usable, so the
  // user can link by hand once the spreadsheet runs.
  fake->attachResult = SpreadsheetLink::AttachResult::Failed;
  Show();
  EXPECT_EQ(TakeMessages(), QStringList({T(239)}));
  EXPECT_TRUE(d->LinkToActiveTableWorksheet->isEnabled());
  EXPECT_TRUE(d->LinkToActiveElementWorksheet->isEnabled());
  EXPECT_FALSE(d->ImportElementData->isEnabled());
  Done();

  // None running and none can start: said as the Link buttons say it.
  fake->attachResult = SpreadsheetLink::AttachResult::NotRunning;
  fake->startable = false;
  Show();
  EXPECT_EQ(TakeMessages(), QStringList({T(239)}));
  EXPECT_TRUE(d->LinkToActiveTableWorksheet->isEnabled());
  Done();

  // The sheet half's worksheet is gone: the error is shown and the part
  // half is not reopened either.
  fake->startable = true;
  Show();
  EXPECT_EQ(TakeMessages(), QStringList({T(118).arg("no sheet Renamed")}));
  EXPECT_TRUE(d->LinkToActiveElementWorksheet->isEnabled());
  EXPECT_FALSE(d->ImportTableData->isEnabled());
  EXPECT_FALSE(d->ImportElementData->isEnabled());
  EXPECT_EQ(d->StringGrid2->Cells(1, 1), "");
}

TEST_F(ImportFixture, DraggingAPreviewColumnMovesItsCells) {
  Show();
  LinkAndPreviewSheets();
  QHeaderView* header = d->StringGrid1->horizontalHeader();
  auto centre = [&](int col) {
    return QPoint(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
  };
  QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre(1));
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre(3));
  EXPECT_EQ(Column(d->StringGrid1, 1, 0, 1), QStringList({"$C$2:$C$3", "2070"}));
  EXPECT_EQ(Column(d->StringGrid1, 2, 0, 1), QStringList({"$D$2:$D$3", "3"}));
  EXPECT_EQ(Column(d->StringGrid1, 3, 0, 2), QStringList({"$B$2:$B$3", "2800", "1220.5"}));
  EXPECT_EQ(d->StringGrid1->Cells(4, 1), "Oak. light");
  // The remembered ranges keep their order.
  EXPECT_EQ(d->TableColumnRanges[1], "$B$2:$B$3");

  // The fixed column does not move.
  QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre(0));
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre(2));
  EXPECT_EQ(d->StringGrid1->Cells(2, 1), "3");
}
