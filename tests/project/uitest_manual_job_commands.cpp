// Commands that replace or clear the job while the manual calculation page
// is up: the calculation ends as its Prekini ends it, the input page is shown
// and current, and a later manual calculation works on the new job.
#include "ProjectFixture.h"

#include "optimizer/Nova.h"

#include <QAction>
#include <QScrollBar>
#include <QTextEdit>
#include <functional>
#include <set>

namespace {
struct Command {
  const char* name;
  std::function<void()> run;
};
}  // namespace

class ManualJobCommandsTest : public ProjectFixture {
 protected:
  bool CurrentPageShown() const {
    const int current = f->PageControl1->currentIndex();
    return current >= 0 && f->PageControl1->isTabVisible(current);
  }
  void ExpectInputPageAndNoManualState() {
    EXPECT_TRUE(TabVisible(f->TabMain));
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabMain);
    EXPECT_FALSE(TabVisible(f->TabManualCalc));
    EXPECT_FALSE(f->ManualRunning);
    EXPECT_EQ(f->ManualPoolSerial, 0);
    EXPECT_EQ(NovaSolver->PoolSize(), 0u);
    EXPECT_FALSE(f->BtMnCalcAccept->isEnabled());
  }
};

TEST_F(ManualJobCommandsTest, ReplacingTheJobEndsTheManualCalculation) {
  // The job to be opened: one sheet, one part row, saved and exported.
  AddSheet("", "1000", "500", "1");
  AddPart("S", "300", "200", "2");
  const QString small = Project("small.lmj");
  SaveAs(small);
  files << Project("small.xml");
  f->toXMLClick();
  f->RecentFiles[0] = small;
  f->RefreshRecentMenu();
  TakeMessages();

  const Command commands[] = {
      {"open",
       [&] {
         files = {small};
         f->Ucitaj1->trigger();
       }},
      {"recent file", [&] { f->recent0->trigger(); }},
      {"XML import",
       [&] {
         files = {Project("small.xml")};
         f->fromXML->trigger();
       }},
      {"add",
       [&] {
         files = {small};
         f->Dodaj1->trigger();
       }},
      {"new", [&] { f->Pocninovo1->trigger(); }},
  };
  for (const Command& c : commands) {
    for (const bool started : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (started ? ", after Start" : ", page just opened"));
      // The job the page calculates: another sheet and other parts.
      yes = f->JobModified() ? Dialogs::mrNo : Dialogs::mrYes;  // drop the changes, or confirm New
      f->Pocninovo1->trigger();
      ASSERT_EQ(f->PartRowCount, 0);
      yes = Dialogs::mrNo;  // the commands below drop the unsaved job
      AddSheet("", "2800", "2070", "2");
      AddPart("B", "600", "400", "5");
      f->BtGototManualCalculation->click();
      ASSERT_TRUE(TabVisible(f->TabManualCalc));
      ASSERT_FALSE(TabVisible(f->TabMain));
      if (started) {
        f->BtMnCalcStart->click();
        ASSERT_TRUE(f->BtMnCalcAccept->isEnabled());
        ASSERT_GT(NovaSolver->PoolSize(), 0u);
      }
      TakeMessages();

      c.run();
      ExpectInputPageAndNoManualState();
      // A language change keeps a shown page current.
      f->ApplyLanguage(1);
      EXPECT_TRUE(CurrentPageShown());

      // O.K. has nothing of the old job to take.
      f->BtMnCalcAcceptClick();
      EXPECT_EQ(f->PlacedPartCount, 0);

      // The next manual calculation lays out the new job: the small sheet
      // and its two parts (after an add, the parts of both jobs).
      if (f->PartRowCount == 0) {
        AddSheet("", "1000", "500", "1");
        AddPart("S", "300", "200", "2");
      }
      TakeMessages();
      CalculateByHand();
      const bool added = QString(c.name) == "add";
      EXPECT_EQ(f->PlacedPartCount, added ? 7 : 2);
      EXPECT_EQ(f->UsedSheetCount, added ? 3 : 1);
      if (!added) {
        EXPECT_EQ(f->UsedSheets[0].Length, 10000);
      }
      TakeMessages();
    }
  }
}

TEST_F(ManualJobCommandsTest, AShownPageThatAResultClosedLeavesNoCandidateBehind) {
  AddSheet("", "2800", "2070", "1");
  AddPart("B", "600", "400", "5");
  f->BtGototManualCalculation->click();
  f->BtMnCalcStart->click();
  ASSERT_GT(NovaSolver->PoolSize(), 0u);
  // Another command's results close the page without Prekini.
  f->PartsToPlace = 0;
  f->ShowResults();
  ASSERT_FALSE(TabVisible(f->TabManualCalc));
  EXPECT_TRUE(CurrentPageShown());
  TakeMessages();

  yes = Dialogs::mrNo;
  f->Pocninovo1->trigger();
  ExpectInputPageAndNoManualState();
  EXPECT_FALSE(TabVisible(f->pag3));
}

// A manual calculation takes the result off the tables, and its statistics
// with it: a save while the page is up, or after Cancel, stores no figures
// of a layout the file does not hold, and the file opens without them.
TEST_F(ManualJobCommandsTest, TheOldResultsStatisticsGoWithTheOldResult) {
  MakeJob();
  ASSERT_FALSE(f->RichEdit1->toPlainText().isEmpty());
  f->BtGototManualCalculation->click();
  ASSERT_TRUE(TabVisible(f->TabManualCalc));
  // Nor do the report and the bill, which the Reports page would show and print.
  EXPECT_EQ(f->RichEdit1->toPlainText(), "");
  EXPECT_EQ(f->RichEdit2->toPlainText(), "");
  SaveAs(Project("during.lmj"));
  f->Prekini->click();
  EXPECT_EQ(f->Label33->text(), "");
  SaveAs(Project("cancelled.lmj"));
  for (const char* name : {"during.lmj", "cancelled.lmj"}) {
    const QByteArray file = Bytes(Project(name));
    EXPECT_TRUE(file.contains("<elements count=\"0\"")) << name;
    EXPECT_TRUE(file.contains("<used_parts></used_parts>")) << name;
    EXPECT_TRUE(file.contains("<used_sheets></used_sheets>")) << name;
  }
  Open(Project("cancelled.lmj"));
  EXPECT_EQ(f->Label33->text(), "");
  EXPECT_EQ(f->Label32->text(), "");
}

// After Cancel the sheets laid out stay in the tables; what counts their
// layouts (the DXF, the labels) counts those sheets, not the layouts of
// the result before.
TEST_F(ManualJobCommandsTest, CancelledLayoutsAreCountedAsTheyAre) {
  MakeJob();
  ASSERT_GT(f->LayoutGroupCount, 0);
  f->BtGototManualCalculation->click();
  f->BtMnCalcStart->click();
  ASSERT_TRUE(f->BtMnCalcAccept->isEnabled());
  f->BtMnCalcAccept->click();
  f->Prekini->click();
  std::set<int32_t> sheets;
  for (int32_t i = 0; i < f->PlacedPartCount; ++i)
    sheets.insert(f->PlacedParts[i].SheetNo);
  ASSERT_FALSE(sheets.empty());
  int32_t counted = 0;
  for (int32_t g = 0; g < f->LayoutGroupCount; ++g) {
    EXPECT_TRUE(sheets.count(f->LayoutGroups[g].SheetNo)) << g;
    counted += f->LayoutGroups[g].RepeatCount;
  }
  EXPECT_EQ(counted, int32_t(sheets.size()));
}
