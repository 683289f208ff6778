// Opening, adding and closing keep the job intact: a failed open changes
// nothing, what was saved opens again, no result of an earlier job stays
// behind, an added file is never overwritten, and closing asks before
// unsaved changes are dropped.
#include "ProjectFixture.h"

#include "app/Dimension_tools.h"
#include "platform/TextFile.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>

class JobIntactTest : public ProjectFixture {
 protected:
  // Birch 2500 x 1250 (one sheet) and Oak 2800 x 2070 (two); a result on
  // the birch sheet and on one oak sheet, shown.
  void ShowBirchAndOakResult() {
    AddSheet("Birch", "2500", "1250", "1");
    AddSheet("Oak", "2800", "2070", "2");
    AddPart("A", "600", "400", "2");
    f->UsedSheets[0] = {25000, 12500, 1, 1, 1};
    f->UsedSheets[1] = {28000, 20700, 2, 2, 2};
    f->UsedSheets[2] = {28000, 20700, 2, 3, 2};
    f->UsedSheetCount = 3;
    f->PlacedParts[0] = {1, 0, 0, 6004, 4004, 0, 1, 0, 0};
    f->PlacedParts[1] = {2, 0, 0, 6004, 4004, 0, 1, 0, 0};
    f->PlacedPartCount = 2;
    f->Offcuts[0] = {1, 6004, 0, 25000, 12500};
    f->OffcutCount = 1;
    f->PartsToPlace = 2;
    f->ShowResults();
  }
};

namespace {
QByteArray CrLfLines(const QStringList& lines) {
  return lines.join("\r\n").toLatin1() + "\r\n";
}
}  // namespace

TEST_F(JobIntactTest, AFailedRecentOpenChangesNothingAndTheNextSaveKeepsBothFiles) {
  MakeJob();
  const QString a = Project("a.lmj");
  SaveAs(a);
  f->Print1->setEnabled(false);
  f->ToolButton8->setEnabled(false);
  const Job before = Snapshot();
  const QString caption = f->windowTitle();
  const QByteArray savedA = Bytes(a);
  // b.lmj promises more parts than it holds: it cannot be read.
  const QString b = Project("b.lmj");
  Write(b, QByteArray(savedA).replace("<tab_parts count=\"2\">", "<tab_parts count=\"3\">"));
  const QByteArray savedB = Bytes(b);
  f->RecentFiles[1] = b;
  f->RefreshRecentMenu();
  TakeMessages();

  f->recent1->trigger();
  // The program's text, then the reader's reason below it.
  const QStringList shown = ShownMessages();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(f->LanguageTexts[288] + "\n")) << shown[0].toStdString();
  ExpectSame(Snapshot(), before);
  EXPECT_EQ(f->ProjectPath, a);
  EXPECT_EQ(f->windowTitle(), caption);
  EXPECT_FALSE(f->Print1->isEnabled());
  EXPECT_FALSE(f->ToolButton8->isEnabled());

  // Ctrl+S saves job A where it came from, and b.lmj is untouched.
  f->Sacuvaj1Click();
  EXPECT_TRUE(ShownMessages().isEmpty());
  EXPECT_EQ(Bytes(b), savedB);
  EXPECT_EQ(WithoutDate(Bytes(a)), WithoutDate(savedA));

  // A recent file that fails the access test (here: a folder by that name)
  // changes nothing either.
  QDir().mkpath(Project("c.lmj"));
  f->RecentFiles[2] = Project("c.lmj");
  f->RefreshRecentMenu();
  f->recent2->trigger();
  EXPECT_EQ(f->ProjectPath, a);
  EXPECT_FALSE(f->Print1->isEnabled());
}

// A damaged file that asks for more part rows than the list holds is
// refused by its count, before its rows are read, with the reason below the
// program's text; the job in the lists, its result and its file stay.
TEST_F(JobIntactTest, AFileAskingForMoreRowsThanTheListHoldsChangesNothing) {
  MakeJob();
  ShowBirchAndOakResult();
  const QString a = Project("a.lmj");
  SaveAs(a);
  const Job before = Snapshot();
  const QString caption = f->windowTitle();
  const QString damaged = Project("damaged.lmj");
  QByteArray bytes = Bytes(a);
  const qsizetype count = bytes.indexOf("<tab_parts count=\"");
  ASSERT_GE(count, 0);
  bytes.replace(count, bytes.indexOf('>', count) - count, "<tab_parts count=\"1000000\"");
  Write(damaged, bytes);
  TakeMessages();

  Open(damaged);
  const QStringList shown = ShownMessages();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], f->LanguageTexts[288] + "\nthe part count 1000000 is outside 0 to 10000");
  ExpectSame(Snapshot(), before);
  EXPECT_EQ(f->ProjectPath, a);
  EXPECT_EQ(f->windowTitle(), caption);
  EXPECT_EQ(f->PlacedPartCount, 2);
  EXPECT_TRUE(TabVisible(f->pag3));
  EXPECT_EQ(Bytes(damaged), bytes);
}

TEST_F(JobIntactTest, AStockOfMoreSheetsThanOneCalculationTakesSavesAndOpensAgain) {
  AddSheet("Pine", "2800", "2070", "6000");
  AddSheet("", "1000", "500", "1");
  AddPart("A", "600", "400", "5");
  ASSERT_EQ(f->SheetListTotal, 6001);
  TakeMessages();
  const Job before = Snapshot();
  const QString path = Project("big.lmj");
  SaveAs(path);
  EXPECT_TRUE(ShownMessages().isEmpty());

  NewJob();
  Open(path);
  EXPECT_TRUE(ShownMessages().isEmpty());
  EXPECT_EQ(f->SheetRowCount, 2);
  EXPECT_EQ(f->SheetListTotal, 6001);
  EXPECT_EQ(f->TableList->Cells(3, 1), "6000");
  EXPECT_EQ(f->ProjectPath, path);
  EXPECT_LE(f->UsedSheetCount, MaxUsedSheets);
  const Job opened = Snapshot();
  EXPECT_EQ(opened.job.Sheets.size(), before.job.Sheets.size());
  EXPECT_EQ(opened.sheetTotal, before.sheetTotal);

  // The XML exchange file of the same job imports as well.
  files << Project("big.xml");
  f->toXMLClick();
  NewJob();
  files << Project("big.xml");
  f->fromXMLClick();
  EXPECT_TRUE(ShownMessages().isEmpty());
  EXPECT_EQ(f->SheetListTotal, 6001);

  // And the command line opens it.
  StopProgram();
  StartProgram({path});
  f = MainForm;
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(ShownMessages().isEmpty());
  EXPECT_EQ(f->SheetListTotal, 6001);
  EXPECT_EQ(f->ProjectPath, path);
}

TEST_F(JobIntactTest, AJobWithoutAResultLeavesNoneOfThePreviousJobBehind) {
  // An exchange file of a job that was never calculated.
  AddSheet("", "1000", "500", "1");
  AddPart("", "100", "50", "1");
  files << Project("plain.xml");
  f->toXMLClick();
  const QByteArray job = CrLfLines({"PELMAR", "x",    "x", "x",  "tab_1", "1", "244", "122", "2", "Birch",
                                    "",       "part", "1", "50", "30",    "4", "Q",   "1",   "",  ""});
  Write(Project("old.pel"), job);
  NewJob();

  struct Case {
    const char* name;
    std::function<void()> open;
  } cases[] = {
      {"job file", [this] { Open(Project("old.pel")); }},
      {"XML import",
       [this] {
         files << Project("plain.xml");
         f->fromXMLClick();
       }},
  };
  for (const Case& c : cases) {
    MakeJob();
    ASSERT_TRUE(TabVisible(f->pag3)) << c.name;
    ASSERT_TRUE(f->BAddSurplus->isEnabled()) << c.name;
    TakeMessages();
    yes = Dialogs::mrNo;  // the calculated job is dropped unsaved
    c.open();
    yes = Dialogs::mrYes;
    EXPECT_EQ(ShownMessages(), QStringList({f->LanguageTexts[15].arg(f->LanguageTexts[248])})) << c.name;
    EXPECT_EQ(f->PlacedPartCount, 0) << c.name;
    EXPECT_EQ(f->OffcutCount, 0) << c.name;
    EXPECT_EQ(f->LayoutGroupCount, 0) << c.name;
    EXPECT_FALSE(TabVisible(f->pag3)) << c.name;
    EXPECT_FALSE(f->BAddSurplus->isEnabled()) << c.name;
    EXPECT_FALSE(f->TableMinus->isEnabled()) << c.name;
    EXPECT_TRUE(f->RichEdit1->toPlainText().isEmpty()) << c.name;
    EXPECT_NE(f->Label33->text(), "7") << c.name;  // the old job's parts placed

    // Printing finds nothing, and a save stores no old result.
    f->Print1->setEnabled(true);
    f->Print1Click();
    EXPECT_EQ(ShownMessages().size(), 1u) << c.name;  // "nothing to print"
    const QString saved = Project(QString("saved_%1.lmj").arg(c.name[0] == 'j' ? "pel" : "xml"));
    SaveAs(saved);
    const QByteArray bytes = Bytes(saved);
    EXPECT_TRUE(bytes.contains("<elements count=\"0\"")) << c.name;
    EXPECT_TRUE(bytes.contains("<offcuts count=\"0\"")) << c.name;
    EXPECT_FALSE(bytes.contains("<used_parts>7</used_parts>")) << c.name;
    NewJob();
  }
}

TEST_F(JobIntactTest, AddThenSaveWritesTheProjectOpenBeforeAndNeverTheAddedFile) {
  AddSheet("", "1000", "500", "1");
  AddPart("X", "100", "50", "2");
  const QString added = Project("added.lmj");
  SaveAs(added);
  const QByteArray addedBytes = Bytes(added);
  NewJob();

  MakeJob();
  const QString mine = Project("mine.lmj");
  SaveAs(mine);
  const QString caption = f->windowTitle();
  files << added;
  f->Dodaj1Click();
  EXPECT_TRUE(ShownMessages().isEmpty());
  EXPECT_EQ(f->SheetRowCount, 3);
  EXPECT_EQ(f->ProjectPath, mine);
  EXPECT_EQ(f->windowTitle(), caption);
  f->Sacuvaj1Click();
  EXPECT_TRUE(ShownMessages().isEmpty());
  EXPECT_EQ(Bytes(added), addedBytes);
  EXPECT_TRUE(Bytes(mine).contains("<tab_sheets count=\"3\">"));

  // With no project open, Save after Add asks for a name.
  NewJob();
  files << added;
  f->Dodaj1Click();
  EXPECT_EQ(f->ProjectPath, "");
  Dialogs::ClearHistory();
  f->Sacuvaj1Click();  // the dialog is cancelled
  ASSERT_FALSE(Dialogs::History().empty());
  EXPECT_EQ(Dialogs::History().front().kind, Dialogs::Kind::SaveFile);
  EXPECT_EQ(Bytes(added), addedBytes);
}

TEST_F(JobIntactTest, TheCommandLineBillEqualsTheOpenBill) {
  MakeJob();
  f->SetPartBandCells(6, 1, 1);  // a shipped band type on one edge
  f->SetPartBandCells(8, 1, 2);
  f->BStartAutoCalculation->click();
  TakeMessages();
  const QString path = Project("banded.lmj");
  SaveAs(path);
  NewJob();
  Open(path);
  const QString bill = f->RichEdit2->toPlainText();
  const QString banding = f->Label55->text();
  ASSERT_FALSE(bill.isEmpty());
  ASSERT_FALSE(banding.isEmpty());
  EXPECT_NE(banding, "0");
  TakeMessages();
  StopProgram();
  // Settings that show a stored result at start.
  WriteFile("Config/lmox_settings.ini", "[General]\nDimStyle=0\n[IO]\nLoadSema=0\n");

  StartProgram({path});
  f = MainForm;
  ASSERT_NE(f, nullptr);
  {
    const QStringList shown = TakeMessages();
    EXPECT_TRUE(shown.isEmpty()) << shown.join("|").toStdString();
  }
  EXPECT_EQ(f->RichEdit2->toPlainText(), bill);
  EXPECT_EQ(f->Label55->text(), banding);
  // A save now keeps the banding length.
  f->Sacuvaj1Click();
  EXPECT_TRUE(Bytes(path).contains("<banding_length>" + banding.toUtf8() + "</banding_length>"));
}

TEST_F(JobIntactTest, StockUpdatesApplyOnceToEveryResultReadOrMade) {
  MakeJob();
  f->UsableOffcutMinLength = 100;
  f->UsableOffcutMinWidth = 100;
  const QString path = Project("stock.lmj");
  SaveAs(path);
  const int32_t sheets = f->SheetListTotal;
  const int32_t rows = f->SheetRowCount;

  f->TableMinus->click();
  const int32_t afterSubtract = f->SheetListTotal;
  ASSERT_LT(afterSubtract, sheets);
  f->BAddSurplus->click();
  ASSERT_GT(f->SheetRowCount, 0);

  // Saved with the updates applied and opened again, neither is offered.
  const QString applied = Project("applied.lmj");
  SaveAs(applied);
  const int32_t appliedRows = f->SheetRowCount;
  NewJob();
  Open(applied);
  EXPECT_FALSE(f->TableMinus->isEnabled());
  EXPECT_FALSE(f->BAddSurplus->isEnabled());
  TakeMessages();
  f->TableMinusClick();
  f->BAddSurplusClick();
  EXPECT_EQ(ShownMessages().size(), 2u);  // both say they were applied
  EXPECT_EQ(f->SheetRowCount, appliedRows);

  // The project saved before them opened again: both apply once more.
  Open(path);
  ASSERT_EQ(f->SheetListTotal, sheets);
  ASSERT_EQ(f->SheetRowCount, rows);
  ASSERT_TRUE(f->TableMinus->isEnabled());
  f->TableMinus->click();
  EXPECT_EQ(f->SheetListTotal, afterSubtract);
  const int32_t rowsBefore = f->SheetRowCount;
  f->BAddSurplus->click();
  EXPECT_GT(f->SheetRowCount, rowsBefore);
  // Shown again, the same result does not apply twice.
  f->ShowResults();
  const int32_t total = f->SheetListTotal;
  f->TableMinus->click();
  EXPECT_EQ(f->SheetListTotal, total);
}

TEST_F(JobIntactTest, TheBandEditorGoesWithTheJobItStoodOver) {
  // Left standing over row 1, it would write its band into the next job's
  // row 1 at the next choice.
  AddSheet("Oak", "2800", "2070", "1");
  AddPart("A", "600", "400", "2");
  const QString saved = Project("band-editor.lmj");
  SaveAs(saved);
  for (const bool open : {true, false}) {
    f->ComboBox1->show();
    if (open)
      Open(saved);
    else
      NewJob();
    EXPECT_TRUE(f->ComboBox1->isHidden()) << (open ? "open" : "new");
  }
}

TEST_F(JobIntactTest, DeletingASheetRowTakesTheResultsSheetsUpWithTheRowsBelowIt) {
  ShowBirchAndOakResult();
  f->SheetsSubtractedFor = f->CurrentResultFingerprint();  // taken off once already

  f->SheetMenuRow = 1;
  f->Deleterow2->trigger();
  ASSERT_EQ(f->SheetRowCount, 1);
  const std::vector<UsedSheetRecord> sheets = f->ResultSheets();
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(sheets[0].SheetRow, 0);  // the birch row is gone
  EXPECT_EQ(sheets[1].SheetRow, 1);  // the oak sheets are still described as oak
  EXPECT_EQ(sheets[2].SheetRow, 1);
  f->ShowResults();
  EXPECT_FALSE(f->TableMinus->isEnabled());  // still the layout that was taken off
  EXPECT_TRUE(f->BAddSurplus->isEnabled());
}

// The result names its parts by their rows. Deleting a row it placed
// would make its diagrams, labels and files name the rows that moved up in
// its place: the result goes with the row.
TEST_F(JobIntactTest, DeletingAPartRowTheResultPlacedTakesTheResultWithIt) {
  MakeJob();
  const int rows = f->PartRowCount;
  ASSERT_GT(f->PlacedPartCount, 0);
  ASSERT_TRUE(f->Print1->isEnabled());

  f->PartMenuRow = 1;
  f->Deleterow1->trigger();
  ASSERT_EQ(f->PartRowCount, rows - 1);
  EXPECT_EQ(f->PlacedPartCount, 0);
  EXPECT_FALSE(TabVisible(f->pag3));
  EXPECT_FALSE(f->Print1->isEnabled());
  EXPECT_FALSE(f->BAddSurplus->isEnabled());
  EXPECT_FALSE(f->TableMinus->isEnabled());
  EXPECT_EQ(f->Label33->text(), "");
  SaveAs(Project("after_delete.lmj"));
  EXPECT_TRUE(Bytes(Project("after_delete.lmj")).contains("<elements count=\"0\"")) << "no layout saved";
  // The next calculation lays out the list as it stands.
  f->BStartAutoCalculation->click();
  EXPECT_GT(f->PlacedPartCount, 0);
  EXPECT_TRUE(TabVisible(f->pag3));
}

TEST_F(JobIntactTest, AResultKeepsTheSheetsItWasCutFromOnceTheyAreOffTheStock) {
  ShowBirchAndOakResult();
  ASSERT_TRUE(f->TableMinus->isEnabled());
  const QString before = Project("before.lmj");
  SaveAs(before);
  EXPECT_FALSE(Bytes(before).contains("cut_sheets"));  // the rows still expand to the result's sheets

  // The birch row goes, the oak row moves up with one sheet left: the
  // birch sheet has no row any more, the oak sheets follow theirs.
  f->TableMinus->click();
  ASSERT_EQ(f->SheetRowCount, 1);
  ASSERT_EQ(f->TableList->Cells(4, 1), "Oak");
  std::vector<UsedSheetRecord> sheets = f->ResultSheets();
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(sheets[0].SheetRow, 0);
  EXPECT_EQ(sheets[1].SheetRow, 1);
  f->GroupLayouts();
  EXPECT_EQ(f->SheetRowUseCount[1], 1);  // the oak sheet only
  EXPECT_FALSE(f->TableMinus->isEnabled());
  f->ShowResults();
  EXPECT_FALSE(f->TableMinus->isEnabled());  // the same layout: not taken off twice
  TakeMessages();
  // The report lists both sheets: the birch one by its own size.
  const QString report = f->RichEdit1->toPlainText();
  EXPECT_TRUE(report.contains(QRegularExpression("2800 x +2070 mm \\(x1\\) +'Oak'"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QRegularExpression("2500 x +1250 mm \\(x1\\) *\n"))) << report.toStdString();
  EXPECT_FALSE(report.contains("Birch"));

  // Saved and opened again, the layouts stand on the sheets they were cut
  // from, not on the sheets the list now expands to.
  const QString after = Project("after.lmj");
  SaveAs(after);
  EXPECT_TRUE(Bytes(after).contains("<cut_sheets count=\"3\">"));
  NewJob();
  Open(after);
  EXPECT_TRUE(ShownMessages().isEmpty());
  ASSERT_EQ(f->UsedSheetCount, 3);
  EXPECT_EQ(f->UsedSheets[0].Length, 25000);
  EXPECT_EQ(f->UsedSheets[0].Width, 12500);
  EXPECT_EQ(f->UsedSheets[0].SheetRow, 0);
  EXPECT_EQ(f->UsedSheets[1].Length, 28000);
  EXPECT_EQ(f->UsedSheets[1].SheetRow, 1);
  EXPECT_TRUE(TabVisible(f->pag3));
  f->ScrollBar2->setValue(0);
  f->Image5Paint();
  EXPECT_TRUE(f->Label7->text().startsWith("Sheet 2500mm x 1250mm")) << f->Label7->text().toStdString();

  EXPECT_FALSE(f->TableMinus->isEnabled());  // taken off before the save

  // With the list emptied the result still opens with its sheets.
  f->ClearSheetList();
  SaveAs(after);
  NewJob();
  Open(after);
  EXPECT_EQ(f->SheetRowCount, 0);
  EXPECT_EQ(f->UsedSheetCount, 3);
  EXPECT_EQ(f->PlacedPartCount, 2);
  EXPECT_TRUE(TabVisible(f->pag3));
  f->ScrollBar2->setValue(1);
  f->Image5Paint();
  EXPECT_TRUE(f->Label7->text().startsWith("Sheet 2800mm x 2070mm")) << f->Label7->text().toStdString();
}

TEST_F(JobIntactTest, ClosingWithUnsavedChangesAsks) {
  // An untouched job closes without a question.
  f->close();
  EXPECT_TRUE(ShownMessages().isEmpty());
  EXPECT_FALSE(f->isVisible());
  f->show();

  MakeJob();
  const Job before = Snapshot();
  const QString question = f->LanguageTexts[15].arg(f->LanguageTexts[248]);
  ASSERT_FALSE(f->LanguageTexts[15].isEmpty());

  // Cancel keeps the window and the job.
  yes = Dialogs::mrCancel;
  f->close();
  ASSERT_EQ(Dialogs::History().size(), 1u);
  const Dialogs::Request& r = Dialogs::History().front();
  EXPECT_EQ(r.text, question);
  EXPECT_EQ(r.kind, Dialogs::Kind::Confirmation);
  EXPECT_EQ(r.buttons, Dialogs::mbYes | Dialogs::mbNo | Dialogs::mbCancel);
  EXPECT_TRUE(f->isVisible());
  ExpectSame(Snapshot(), before);
  TakeMessages();

  // Yes with a save dialog that is cancelled keeps the window too.
  yes = Dialogs::mrYes;
  f->Exit1->trigger();
  EXPECT_TRUE(f->isVisible());
  TakeMessages();

  // Yes saves under the chosen name and closes.
  files << Project("closing.lmj");
  f->Exit1->trigger();
  EXPECT_FALSE(f->isVisible());
  EXPECT_TRUE(QFileInfo::exists(Project("closing.lmj")));
  f->show();
  TakeMessages();

  // Opening and saving clear the mark; a changed detail sets it again, and
  // No closes without saving.
  f->close();
  EXPECT_TRUE(ShownMessages().isEmpty());
  f->show();
  const QByteArray saved = Bytes(Project("closing.lmj"));
  f->ClientName = "Changed";
  yes = Dialogs::mrNo;
  f->close();
  EXPECT_EQ(ShownMessages(), QStringList({f->LanguageTexts[15].arg("closing.lmj")}));
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(Bytes(Project("closing.lmj")), saved);
  f->show();

  // A stock update is a change as well; New clears the mark.
  Open(Project("closing.lmj"));
  TakeMessages();
  f->TableMinus->click();
  yes = Dialogs::mrCancel;
  f->close();
  EXPECT_EQ(ShownMessages(), QStringList({f->LanguageTexts[15].arg("closing")}));
  NewJob();
  f->close();
  EXPECT_TRUE(ShownMessages().isEmpty());
  EXPECT_FALSE(f->isVisible());
}

TEST_F(JobIntactTest, AProjectInWindows1252ReadsItsAccents) {
  MakeJob();
  const QString title = QString::fromUtf8("Cocina de Mu\u00F1oz \u2013 \u20AC 20 \u00E9t\u00E9");
  f->CoverTitle = title;
  f->ClientName = QString::fromUtf8("Jos\u00E9");
  const QString path = Project("utf8.lmj");
  SaveAs(path);
  const Job before = Snapshot();
  // The same project as a Windows program stores it.
  QString text = QString::fromUtf8(Bytes(path));
  ASSERT_TRUE(text.contains("encoding=\"UTF-8\""));
  text.replace("encoding=\"UTF-8\"", "encoding=\"windows-1252\"");
  const QString ansi = Project("ansi.lmj");
  Write(ansi, TextFile::EncodeWindows1252(text));
  ASSERT_FALSE(Bytes(ansi).contains("\xC3\xB1"));  // no UTF-8 in it

  NewJob();
  Open(ansi);
  EXPECT_TRUE(ShownMessages().isEmpty());
  EXPECT_EQ(f->CoverTitle, title);
  EXPECT_EQ(f->ClientName, QString::fromUtf8("Jos\u00E9"));
  ExpectSame(Snapshot(), before);
  // Saved again it is UTF-8 and says so, and reads the same.
  f->Sacuvaj1Click();
  const QByteArray resaved = Bytes(ansi);
  EXPECT_TRUE(resaved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lmox_root>"));
  EXPECT_TRUE(resaved.contains(title.toUtf8()));
  NewJob();
  Open(ansi);
  EXPECT_EQ(f->CoverTitle, title);
}

TEST_F(JobIntactTest, TheReportSetsUsableApartFromTheAreaUnit) {
  MakeJob();
  f->UsableOffcutMinLength = 10;
  f->ShowResults();
  const QString report = f->RichEdit1->toPlainText();
  const QString suffix = AreaUnitSuffix(f->AreaStyle);
  EXPECT_TRUE(report.contains(suffix + " usable")) << report.toStdString();
  EXPECT_FALSE(report.contains(suffix + "usable"));
}
