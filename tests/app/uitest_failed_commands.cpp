// A failure raised inside a command that the event loop runs (a click, a
// menu item) is shown by the exception display; the program goes on with
// the job as it was before the command.
#include "diagram/DiagramGeometry.h"
#include "optimizer/ManualFixture.h"
#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/InputBlocker.h"
#include "support/Files.h"

#include <QAction>
#include <QCoreApplication>
#include <QMetaObject>
#include <QScrollBar>
#include <QTextEdit>
#include <functional>
#include <stdexcept>

namespace {
// What the failing results display raises.
const QString UnreadablePrice = "The message cannot be shown.";

class FailedCommandTest : public ManualFixture {
 protected:
  // A job whose parts carry edge band 101 (band type 1 of the shipped
  // file). With the band's price as a hand edit leaves it, every results
  // display names it in a box; BreakBandPrice makes that box fail as a box
  // that cannot be shown does, so that the display fails.
  void BandedJob() {
    AddSheet("2800", "2070", "1");
    AddPart("600", "300", "2");
    AddPart("720", "560", "4");
    ASSERT_EQ(f->BandTable[1][0], "101");
    f->SetPartBandCells(6, 1, 2);
    f->SetPartBandCells(7, 1, 2);
  }
  void BreakBandPrice() {
    f->BandTable[1][4] = "0.0005 EUR";
    answer = [](const Dialogs::Request& r) -> Dialogs::Response {
      if (r.text.contains("'0.0005 EUR'"))
        throw Exception(UnreadablePrice);
      return Dialogs::Response();
    };
  }
  void MendBandPrice(const QString& price) {
    f->BandTable[1][4] = price;
    answer = nullptr;
  }

  void FromEventLoop(const std::function<void()>& command) { UiFixture::FromEventLoop(f, command); }

  QStringList Cells(const TStringGrid* grid, int rows, int cols) const {
    QStringList cells;
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c < cols; ++c)
        cells << grid->Cells(c, r);
    return cells;
  }

  // The command fails with a message containing `expected`, the message is
  // shown, and the job, the lists' order and the program's state are as
  // before; the next command runs.
  void ExpectShownAndJobKept(const std::function<void()>& command, const QString& expected) {
    const QByteArray digest = f->JobDigest();
    const QStringList sheets = Cells(f->TableList, f->SheetRowCount, 5);
    const QStringList parts = Cells(f->PartList, f->PartRowCount, 18);
    const int32_t placed = f->PlacedPartCount;
    const int32_t offcuts = f->OffcutCount;
    std::vector<OffcutRecord> offcutTable(f->Offcuts, f->Offcuts + offcuts);
    TakeMessages();
    FromEventLoop(command);
    const QStringList shown = TakeMessages();
    EXPECT_TRUE(shown.filter(expected).size() == 1) << shown.join(" | ").toStdString();
    EXPECT_EQ(f->JobDigest(), digest);
    EXPECT_EQ(Cells(f->TableList, f->SheetRowCount, 5), sheets);
    EXPECT_EQ(Cells(f->PartList, f->PartRowCount, 18), parts);
    EXPECT_EQ(f->PlacedPartCount, placed);
    ASSERT_EQ(f->OffcutCount, offcuts);
    for (int32_t i = 0; i < offcuts; ++i)
      EXPECT_EQ(std::tie(f->Offcuts[i].X, f->Offcuts[i].Y, f->Offcuts[i].X1, f->Offcuts[i].Y1),
                std::tie(offcutTable[size_t(i)].X, offcutTable[size_t(i)].Y, offcutTable[size_t(i)].X1,
                         offcutTable[size_t(i)].Y1));
    EXPECT_FALSE(f->CalculationRunning);
    EXPECT_FALSE(InputBlocker::AnyBlocking());
    EXPECT_FALSE(Application->Terminated());
    bool next = false;
    FromEventLoop([&] { next = true; });
    EXPECT_TRUE(next);
  }

  // A shown result of the banded job, the price still readable.
  void ShownResult() {
    BandedJob();
    FromEventLoop([&] { f->BStartAutoCalculation->click(); });
    ASSERT_GT(f->PlacedPartCount, 0);
    ASSERT_TRUE(TabShown(f->pag3));
    TakeMessages();
  }
};

TEST_F(FailedCommandTest, Automatic) {
  BandedJob();
  BreakBandPrice();
  ExpectShownAndJobKept([&] { f->BStartAutoCalculation->click(); }, UnreadablePrice);
  EXPECT_FALSE(TabShown(f->pag3));
  // With a readable price the same command goes through.
  MendBandPrice("0.0005");
  FromEventLoop([&] { f->BStartAutoCalculation->click(); });
  EXPECT_EQ(f->PlacedPartCount, 6);
  EXPECT_TRUE(TabShown(f->pag3));
}

TEST_F(FailedCommandTest, AutomaticAfterAShownResultKeepsThatResult) {
  ShownResult();
  const QString price = f->BandTable[1][4];
  BreakBandPrice();
  ExpectShownAndJobKept([&] { f->BStartAutoCalculation->click(); }, UnreadablePrice);
  EXPECT_TRUE(TabShown(f->pag3));
  // The report and the bill of the kept result, not yet written when the
  // command failed, are those a new display of it writes.
  const QString report = f->RichEdit1->toPlainText();
  const QString bill = f->RichEdit2->toPlainText();
  MendBandPrice(price);
  f->ShowResults();
  EXPECT_FALSE(report.trimmed().isEmpty());
  EXPECT_EQ(report, f->RichEdit1->toPlainText());
  EXPECT_EQ(bill, f->RichEdit2->toPlainText());
}

TEST_F(FailedCommandTest, RecentOpen) {
  // A project with a result in the list; the job on view is another one.
  const QString path = ProgramDir() + "/Projects/banded.lmj";
  WriteFile("Projects/banded.lmj", ReadAll(LUMORA_SOURCE_DIR "/tests/realwindow/data/banded_result.lmj"));
  f->RecentFiles[0] = path;
  f->RefreshRecentMenu();
  f->LoadSema = false;  // a result opened is shown
  AddSheet("1000", "500", "3");
  AddPart("100", "50", "1");
  f->MarkJobSaved();  // nothing unsaved to ask about before the open
  const QString title = f->windowTitle();
  const QString projectPath = f->ProjectPath;
  BreakBandPrice();
  ExpectShownAndJobKept([&] { f->recent0->trigger(); }, UnreadablePrice);
  EXPECT_EQ(f->windowTitle(), title);
  EXPECT_EQ(f->ProjectPath, projectPath);
  EXPECT_EQ(f->SheetRowCount, 1);
  EXPECT_EQ(f->TableList->Cells(1, 1), "1000");
}

TEST_F(FailedCommandTest, ManualAccept) {
  BandedJob();
  f->BtGototManualCalculation->click();
  ASSERT_TRUE(PageOpen());
  FromEventLoop([&] { f->BtMnCalcStart->click(); });
  ASSERT_TRUE(f->BtMnCalcAccept->isEnabled());
  BreakBandPrice();
  // The one sheet is filled: accepting ends the calculation with the
  // results display, which fails.
  ExpectShownAndJobKept([&] { f->BtMnCalcAccept->click(); }, UnreadablePrice);
  EXPECT_TRUE(PageOpen());
  EXPECT_TRUE(f->BtMnCalcAccept->isEnabled());
  // Once the price reads, the same candidate is accepted.
  MendBandPrice("0.0005");
  TakeMessages();
  FromEventLoop([&] { f->BtMnCalcAccept->click(); });
  EXPECT_GT(f->PlacedPartCount, 0);
  EXPECT_FALSE(PageOpen());
}

TEST_F(FailedCommandTest, OffcutResplit) {
  ShownResult();
  // Two offcuts of the sheet on view that lie side by side or stacked.
  int a = -1, b = -1;
  for (int i = 0; i < f->OffcutCount && a < 0; ++i)
    for (int j = 0; j < f->OffcutCount && a < 0; ++j) {
      OffcutRecord p = f->Offcuts[i], q = f->Offcuts[j];
      if (i != j && p.SheetNo == 1 && q.SheetNo == 1 &&
          ResplitOffcuts(p, q) != OffcutPairResult::NotAdjacent) {
        a = i;
        b = j;
      }
    }
  ASSERT_GE(a, 0) << "the result has no two offcuts to re-split";
  BreakBandPrice();
  f->SelectedOffcut = a;
  f->HoverOffcut = b;
  ExpectShownAndJobKept([&] { f->Image5Click(); }, UnreadablePrice);
}

// Print and export fail where they first ask the user: the dialog layer
// raises what a failing dialog would.
TEST_F(FailedCommandTest, PrintAndExport) {
  ShownResult();
  answer = [](const Dialogs::Request& r) -> Dialogs::Response {
    if (r.kind == Dialogs::Kind::Print || r.kind == Dialogs::Kind::Modal || r.kind == Dialogs::Kind::SaveFile)
      throw Exception("The device is not ready.");
    Dialogs::Response ok;
    return ok;
  };
  for (QAction* command : {f->Print1, f->toDXF}) {
    SCOPED_TRACE(command->objectName().toStdString());
    ExpectShownAndJobKept([&] { command->trigger(); }, "The device is not ready.");
  }
}

// Every box the automatic calculation shows finds the input unblocked.
TEST_F(FailedCommandTest, BoxesOfTheCalculationTakeInput) {
  AddSheet("1000", "500", "1");
  AddPart("1200", "600", "1");
  int boxes = 0;
  answer = [&](const Dialogs::Request&) {
    ++boxes;
    EXPECT_FALSE(InputBlocker::AnyBlocking());
    return Dialogs::Response();
  };
  FromEventLoop([&] { f->BStartAutoCalculation->click(); });
  EXPECT_EQ(boxes, 1);
  EXPECT_FALSE(InputBlocker::AnyBlocking());
}

// A handler that fails again while the exception display is up (a repaint
// behind the box) opens no box on the box.
TEST_F(FailedCommandTest, AFailureBehindTheExceptionDisplayOpensNoSecondBox) {
  int boxes = 0;
  answer = [&](const Dialogs::Request&) {
    if (++boxes == 1)
      FromEventLoop([] { throw Exception("again"); });
    return Dialogs::Response();
  };
  FromEventLoop([] { throw Exception("first"); });
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(TakeMessages(), QStringList{"first"});
  bool next = false;
  FromEventLoop([&] { next = true; });
  EXPECT_TRUE(next);
}

}  // namespace
