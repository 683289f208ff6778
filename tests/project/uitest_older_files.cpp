// Opening the older text projects and the older program's job files through
// the open and add commands.
#include "ProjectFixture.h"
#include "app/Dimension_tools.h"

#include <QTextEdit>

using OlderFilesTest = ProjectFixture;

namespace {
QByteArray Lines(const QStringList& lines) {
  return lines.join("\r\n").toLatin1() + "\r\n";
}

QByteArray OldProject(const QString& unit = "1") {
  QStringList l = {"LUMORA 1.5", "JEDMERE",      unit,       "TABLA1", "1", "TABLA2",   "1", "[cover_title]",
                   "Old job",    "[cl_adress2]", "Street 2", "STAT2",  "3", "DUZ_ELEM", "1", "DUZ_VISKOVI",
                   "0",          "DUZ_TABLE",    "1"};
  l << "tab_1"
    << "1"
    << "280"
    << "207"
    << "1"
    << "Oak"
    << "";
  l << "tab_2"
    << "1"
    << "60"
    << "40"
    << "3"
    << "P"
    << "0"
    << ""
    << "";
  l << "elem"
    << "1"
    << "0"
    << "0"
    << "604"
    << "404"
    << "0"
    << "1"
    << "0"
    << "0";
  l << "table"
    << "2800"
    << "2070"
    << "1"
    << "1"
    << "1";
  l << "xxStat1"
    << "3"
    << "Old report"
    << ""
    << "<b>second</b> line"
    << "xxStat2"
    << "1"
    << "Old bill";
  return Lines(l);
}
}  // namespace

TEST_F(OlderFilesTest, AnOlderTextProjectOpensByItsFirstLetter) {
  Write(Project("old.lmj"), OldProject());
  f->LoadSema = true;     // no layout
  f->LoadReport = false;  // but the report and bill lines
  f->PlacedPartCount = 5;
  f->MarkJobSaved();  // a result left in the tables, not a change to ask about
  Open(Project("old.lmj"));
  EXPECT_TRUE(ShownMessages().isEmpty());
  EXPECT_EQ(f->SheetRowCount, 1);
  EXPECT_EQ(f->TableList->Cells(0, 1), "1");     // the row number column is read too
  EXPECT_EQ(f->TableList->Cells(1, 1), "2800");  // centimetres shown in millimetres
  EXPECT_EQ(f->PartList->Cells(1, 1), "600");
  EXPECT_EQ(f->PartList->Cells(6, 1), "-");
  EXPECT_EQ(f->PartList->Cells(10, 1), "0");
  EXPECT_EQ(f->CoverTitle, "Old job");
  EXPECT_EQ(f->ClientAddress2, "Street 2");
  EXPECT_EQ(f->Label33->text(), "3");
  EXPECT_EQ(f->Label34->text(), "0");
  EXPECT_EQ(f->PlacedPartCount, 0);  // the layout was not read: no stale records count
  EXPECT_EQ(f->RichEdit1->toPlainText(), "Old report\n\n<b>second</b> line");
  EXPECT_EQ(f->RichEdit2->toPlainText(), "Old bill");
  EXPECT_EQ(f->windowTitle(), "Lumora - old");
  EXPECT_EQ(f->PartListTotal, 3);
  EXPECT_FALSE(TabVisible(f->pag3));

  // With the layout read, the result is shown; of the three parts read one
  // was placed, which the display says.
  f->LoadSema = false;
  Open(Project("old.lmj"));
  EXPECT_EQ(ShownMessages(), QStringList({f->LanguageTexts[20]}));
  EXPECT_EQ(f->PartsToPlace, 3);
  EXPECT_EQ(f->PlacedPartCount, 1);
  EXPECT_EQ(f->PlacedParts[0].X1, 6040);
  EXPECT_EQ(f->UsedSheetCount, 1);
  EXPECT_EQ(f->UsedSheets[0].Length, 28000);
  EXPECT_TRUE(TabVisible(f->pag3));

  // One that does not read is refused and the job stays.
  Write(Project("bad.lmj"), OldProject("cm"));
  Open(Project("bad.lmj"));
  {
    // The reader's reason stands below the program's text.
    const QStringList shown = ShownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().startsWith(f->LanguageTexts[288] + "\n")) << shown.front().toStdString();
    EXPECT_GT(shown.front().size(), f->LanguageTexts[288].size() + 1);
  }
  EXPECT_EQ(f->SheetRowCount, 1);
  EXPECT_EQ(f->ProjectPath, Project("old.lmj"));
}

TEST_F(OlderFilesTest, JobFilesAddTheirRowsInCentimetres) {
  const QByteArray job = Lines({"PELMAR", "x",    "x", "x",    "tab_1", "1", "244", "122", "2", "Birch",
                                "",       "part", "1", "50,5", "30",    "4", "Q",   "1",   "",  ""});
  Write(Project("old.pel"), job);
  Write(Project("OLD.PEL"), job);
  Open(Project("old.pel"));
  EXPECT_TRUE(ShownMessages().isEmpty());
  EXPECT_EQ(f->SheetRowCount, 1);
  EXPECT_EQ(f->TableList->Cells(1, 1), "2440");
  EXPECT_EQ(f->TableList->Cells(4, 1), "Birch");
  EXPECT_EQ(f->PartRowCount, 1);
  EXPECT_EQ(f->PartList->Cells(3, 1), "4");
  EXPECT_EQ(f->PartList->Cells(9, 1), "-");
  EXPECT_EQ(f->SheetListTotal, 2);
  EXPECT_EQ(f->windowTitle(), "Lumora - old");
  // Added again, in upper case: the rows come after the present ones.
  files << Project("OLD.PEL");
  f->Dodaj1Click();
  EXPECT_EQ(f->SheetRowCount, 2);
  EXPECT_EQ(f->PartRowCount, 2);
  EXPECT_EQ(f->TableList->Cells(1, 2), "2440");
  EXPECT_EQ(f->SheetListTotal, 4);
  EXPECT_EQ(f->PartListTotal, 8);
  EXPECT_FALSE(TabVisible(f->pag3));
}

// A length below zero has no length text: it stays as the file wrote it in
// every display unit (in fractions of an inch it would show as a small
// positive size), and a save keeps that text, while the other lengths show
// in the unit.
TEST_F(OlderFilesTest, ALengthBelowZeroKeepsItsTextInEveryUnit) {
  QByteArray file = OldProject();
  file.replace("tab_1\r\n1\r\n280\r\n", "tab_1\r\n1\r\n-280\r\n");
  file.replace("tab_2\r\n1\r\n60\r\n", "tab_2\r\n1\r\n-0.5\r\n");
  ASSERT_TRUE(file.contains("-280") && file.contains("-0.5"));
  Write(Project("negative.lmj"), file);
  f->LoadSema = true;
  for (int unit = 0; unit <= 5; ++unit) {
    SCOPED_TRACE(unit);
    f->DimStyle = unit;
    Open(Project("negative.lmj"));
    EXPECT_EQ(f->TableList->Cells(1, 1), "-280");
    EXPECT_EQ(f->PartList->Cells(1, 1), "-0.5");
    EXPECT_EQ(f->TableList->Cells(2, 1), lmoxunittostr(20700, unit, 2));  // 207 cm
    SaveAs(Project("negative-saved.lmj"));
    const QByteArray saved = Bytes(Project("negative-saved.lmj"));
    EXPECT_TRUE(saved.contains(">-280<")) << saved.toStdString();
    EXPECT_TRUE(saved.contains(">-0.5<"));
  }
}
