// The automatic calculation as a user runs it: type the job, press the
// button, and look at the result tables, the groups, the pages and commands.
#include "app/lmoxMain.h"
#include "optimizer/Progress.h"
#include "platform/FormatSettings.h"
#include "platform/StringGrid.h"
#include "project/ProjectFile.h"
#include "support/UiFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <map>
#include <numeric>
#include <vector>

namespace {
void Type(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
}

// Counts the events of one type an object receives.
struct EventCount : QObject {
  explicit EventCount(QEvent::Type type) : type(type) {}
  bool eventFilter(QObject*, QEvent* event) override {
    seen += event->type() == type;
    return false;
  }
  QEvent::Type type;
  int seen = 0;
};
}  // namespace

class AutoCalcTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    StartProgram();
    ASSERT_NE(MainForm, nullptr);
    MainForm->show();
    MainForm->AutoSeed = 20261212;
    MainForm->BladeWith = 40;  // 4 mm kerf
    MainForm->autoparam = 0;
    TakeMessages();
  }
  void AddSheet(const char* length, const char* width, const char* quantity) {
    TMainForm& f = *MainForm;
    Type(f.Edit1, "Board");
    Type(f.Edit2, length);
    Type(f.Edit3, width);
    Type(f.Edit4, quantity);
    QTest::keyClick(f.Edit4, Qt::Key_Return);
  }
  void AddPart(const char* length, const char* width, const char* quantity) {
    TMainForm& f = *MainForm;
    Type(f.EditPartsIni, "P");
    Type(f.Edit6, length);
    Type(f.Edit7, width);
    Type(f.EPartNumber, quantity);
    QTest::keyClick(f.EPartNumber, Qt::Key_Return);
  }
  bool TabVisible(QWidget* page) {
    return MainForm->PageControl1->isTabVisible(MainForm->PageControl1->indexOf(page));
  }
};

TEST_F(AutoCalcTest, PlacesEveryPieceAndShowsTheResult) {
  TMainForm& f = *MainForm;
  AddSheet("2800", "2070", "3");
  AddPart("600", "400", "12");
  AddPart("1200", "800", "2");
  ASSERT_EQ(f.SheetRowCount, 1);
  ASSERT_EQ(f.PartRowCount, 2);
  TakeMessages();

  f.PrintDuplicate = true;
  f.BStartAutoCalculation->click();

  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(f.PartsToPlace, 14);
  EXPECT_EQ(f.PlacedPartCount, 14);
  EXPECT_EQ(f.UsedSheetCount, 3);
  // Parts are listed largest first after the input step.
  EXPECT_EQ(f.PartList->Cells(1, 1), "1200");
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(f.PartTypes[i].Quantity, 0);

  std::map<int, int> perPart;
  for (int i = 0; i < f.PlacedPartCount; ++i) {
    const PlacedPartRecord& p = f.PlacedParts[i];
    ++perPart[p.PartId];
    const UsedSheetRecord& s = f.UsedSheets[p.SheetNo - 1];
    EXPECT_GE(p.X, 0);
    EXPECT_GE(p.Y, 0);
    EXPECT_LE(p.X1, s.Length);
    EXPECT_LE(p.Y1, s.Width);
    const PartTypeRecord& t = f.PartTypes[p.PartId - 1];
    EXPECT_EQ(p.X1 - p.X, p.Rotated ? t.Width : t.Length);
    EXPECT_EQ(p.Y1 - p.Y, p.Rotated ? t.Length : t.Width);
  }
  EXPECT_EQ(perPart[1], 2);
  EXPECT_EQ(perPart[2], 12);

  // Groups: repeat counts add up to the sheets that carry parts.
  int repeats = 0;
  for (int g = 0; g < f.LayoutGroupCount; ++g)
    repeats += f.LayoutGroups[g].RepeatCount;
  int sheetsWithParts = 0;
  for (int s = 1; s <= f.UsedSheetCount; ++s)
    for (int i = 0; i < f.PlacedPartCount; ++i)
      if (f.PlacedParts[i].SheetNo == s) {
        ++sheetsWithParts;
        break;
      }
  EXPECT_GT(f.LayoutGroupCount, 0);
  EXPECT_EQ(repeats, sheetsWithParts);
  EXPECT_EQ(f.SheetRowUseCount[1], sheetsWithParts);

  EXPECT_TRUE(TabVisible(f.TabMain));
  EXPECT_TRUE(TabVisible(f.pag3));
  EXPECT_FALSE(TabVisible(f.TabManualCalc));
  EXPECT_TRUE(f.BAddSurplus->isEnabled());
  EXPECT_TRUE(f.TableMinus->isEnabled());
  EXPECT_TRUE(f.Print1->isEnabled());
  EXPECT_TRUE(f.ToolButton8->isEnabled());
  EXPECT_FALSE(f.RichEdit1->toPlainText().isEmpty());
  EXPECT_FALSE(wndProgress->isVisible());

  // Showing the same result again changes nothing.
  const QString report = f.RichEdit1->toPlainText();
  const QString bill = f.RichEdit2->toPlainText();
  const int groups = f.LayoutGroupCount;
  f.ShowResults();
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(f.RichEdit1->toPlainText(), report);
  EXPECT_EQ(f.RichEdit2->toPlainText(), bill);
  EXPECT_EQ(f.LayoutGroupCount, groups);
  EXPECT_EQ(f.SheetRowUseCount[1], sheetsWithParts);
}

// The progress window comes with the first repaint, 20 ms into a run: a
// shorter run maps no window at all. Once it stands it follows the trials,
// and a second start does nothing.
TEST_F(AutoCalcTest, TheProgressWindowFollowsTheTrialsAndARunCannotBeRestarted) {
  TMainForm& f = *MainForm;
  AddSheet("2800", "2070", "40");
  AddPart("600", "400", "10");
  TakeMessages();
  EventCount count(QEvent::Show);
  wndProgress->installEventFilter(&count);
  QObject watch;
  std::vector<int> positions;
  QObject::connect(wndProgress->Bar1, &QProgressBar::valueChanged, &watch,
                   [&](int v) { positions.push_back(v); });
  std::vector<int> everyPosition(100);  // 100 trials, or 500 in steps of 1/5 %; never 100 %
  std::iota(everyPosition.begin(), everyPosition.end(), 0);

  // A short run: the window is shown only when the run took 20 ms or more.
  wndProgress->Bar1->reset();  // below 0, so the first trial's 0 shows as a change
  QElapsedTimer clock;
  clock.start();
  f.BStartAutoCalculation->click();
  const qint64 shortRun = clock.elapsed();
  EXPECT_EQ(positions, everyPosition);
  EXPECT_EQ(f.PlacedPartCount, 10);
  if (shortRun < 20) {
    EXPECT_EQ(count.seen, 0) << "a run of " << shortRun << " ms";
  }
  EXPECT_FALSE(wndProgress->isVisible());

  // A long run: 500 trials of 400 pieces.
  AddPart("350", "270", "150");
  AddPart("810", "190", "140");
  AddPart("455", "333", "100");
  TakeMessages();
  f.autoparam = 2;
  positions.clear();
  wndProgress->Bar1->reset();
  bool sawRun = false;
  QTimer::singleShot(0, &watch, [&] {
    // The first events the program takes during the run.
    sawRun = true;
    EXPECT_TRUE(wndProgress->isVisible());
    EXPECT_FALSE(wndProgress->isModal());
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(wndProgress->windowTitle(), f.LanguageTexts[17]);
    EXPECT_LE((wndProgress->frameGeometry().center() - f.frameGeometry().center()).manhattanLength(), 2);
    // A second start while the trials run does nothing.
    f.BStartAutoCalculation->click();
    f.BStartAutoCalculationClick();
    EXPECT_TRUE(wndProgress->isVisible());
  });
  f.BStartAutoCalculation->click();
  ASSERT_TRUE(sawRun);
  EXPECT_EQ(positions, everyPosition);
  EXPECT_FALSE(wndProgress->isVisible());
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(f.PlacedPartCount, 400);
}

// Input made while the trials run is dropped, not held for later: a click
// on the start button does not start a second run when the first ends, and
// the window does not close.
TEST_F(AutoCalcTest, InputDuringARunIsDroppedNotDeferred) {
  TMainForm& f = *MainForm;
  f.show();
  AddSheet("2800", "2070", "2");
  AddPart("600", "400", "10");
  TakeMessages();
  int runs = 0;
  QObject watch;
  QObject::connect(wndProgress->Bar1, &QProgressBar::valueChanged, &watch, [&](int v) {
    if (v == 0)
      ++runs;
  });
  QTimer::singleShot(0, &watch, [&] {
    QTest::mouseClick(f.BStartAutoCalculation, Qt::LeftButton);
    QTest::keyClick(f.BStartAutoCalculation, Qt::Key_Space);
    f.close();
  });
  wndProgress->Bar1->reset();
  f.BStartAutoCalculation->click();
  QApplication::processEvents();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.PlacedPartCount, 10);
}

// The repaints held back while the last input is dropped come once the
// program waits for events again, and later changes paint as before.
TEST_F(AutoCalcTest, TheWindowsPaintAfterAShortRun) {
  TMainForm& f = *MainForm;
  AddSheet("2800", "2070", "2");
  // Typed smallest first, so the run puts the list in a new order.
  AddPart("300", "200", "1");
  AddPart("600", "400", "10");
  TakeMessages();
  EventCount count(QEvent::Paint);
  f.PartList->viewport()->installEventFilter(&count);
  // The paints of the list from a step on, once the program waits again.
  const auto paintsAfter = [&](const std::function<void()>& step) {
    count.seen = 0;
    step();
    for (int i = 0; i < 3; ++i)
      QApplication::processEvents();
    return count.seen;
  };
  paintsAfter([] {});
  // The list in its new order paints during the run (one long enough for
  // the progress window to repaint) or after it.
  EXPECT_GT(paintsAfter([&] { f.BStartAutoCalculation->click(); }), 0);
  ASSERT_EQ(f.PlacedPartCount, 11);
  EXPECT_EQ(f.PartList->Cells(1, 1), "600");
  EXPECT_GT(paintsAfter([&] { AddPart("300", "200", "1"); }), 0);
  EXPECT_FALSE(wndProgress->isVisible());

  // A window shown just before the run, its first expose not yet taken,
  // paints after it too.
  f.hide();
  QApplication::processEvents();
  EXPECT_GT(paintsAfter([&] {
              f.show();
              f.BStartAutoCalculation->click();
            }),
            0);
  EXPECT_GT(paintsAfter([&] { AddPart("250", "200", "1"); }), 0);
}

// A band thickness that does not read is named with its part's sizes, from
// the row the part has once the list is in the optimiser's order.
TEST_F(AutoCalcTest, ABandWarningNamesItsPartInTheListsNewOrder) {
  TMainForm& f = *MainForm;
  AddSheet("2800", "2070", "2");
  AddPart("300", "200", "1");
  AddPart("1200", "800", "1");
  f.PartList->SetCell(10, 2, "thick");
  TakeMessages();
  f.BStartAutoCalculation->click();
  EXPECT_EQ(f.PartList->Cells(1, 1), "1200");
  EXPECT_EQ(f.PartList->Cells(10, 1), "thick");
  const QStringList shown = TakeMessages();
  EXPECT_EQ(shown.filter("Banding data (thick) for part (1200x800)").size(), 1)
      << shown.join(" | ").toStdString();
  EXPECT_EQ(f.PlacedPartCount, 2);
}

TEST_F(AutoCalcTest, APieceThatOnlyFitsTurnedIsRecordedAsTurned) {
  TMainForm& f = *MainForm;
  AddSheet("500", "1000", "2");
  AddPart("600", "300", "1");  // fits only across the sheet
  AddPart("300", "600", "1");  // fits only as entered
  f.BStartAutoCalculation->click();
  EXPECT_TRUE(TakeMessages().isEmpty());
  ASSERT_EQ(f.PlacedPartCount, 2);
  for (int i = 0; i < 2; ++i) {
    const PlacedPartRecord& p = f.PlacedParts[i];
    const bool across = f.PartList->Cells(1, p.PartId) == "600";
    SCOPED_TRACE(across ? "600 x 300" : "300 x 600");
    EXPECT_EQ(p.Rotated, across ? 1 : 0);
    const PartTypeRecord& t = f.PartTypes[p.PartId - 1];
    EXPECT_EQ(p.X1 - p.X, across ? t.Width : t.Length);
    EXPECT_EQ(p.Y1 - p.Y, across ? t.Length : t.Width);
  }
}

TEST_F(AutoCalcTest, SameSeedGivesTheSameResult) {
  TMainForm& f = *MainForm;
  AddSheet("2440", "1220", "4");
  AddPart("700", "300", "9");
  AddPart("450", "450", "7");
  AddPart("1000", "250", "5");
  f.BStartAutoCalculation->click();
  std::vector<PlacedPartRecord> first(f.PlacedParts, f.PlacedParts + f.PlacedPartCount);
  f.BStartAutoCalculation->click();
  ASSERT_EQ(int(first.size()), f.PlacedPartCount);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].SheetNo, f.PlacedParts[i].SheetNo);
    EXPECT_EQ(first[i].X, f.PlacedParts[i].X);
    EXPECT_EQ(first[i].Y, f.PlacedParts[i].Y);
  }
}

// The captions and the report take the language texts as they stand at
// each calculation, also when one changed since the last.
TEST_F(AutoCalcTest, EachCalculationTakesTheLanguageTextsAsTheyStand) {
  TMainForm& f = *MainForm;
  AddSheet("2440", "1220", "1");
  AddPart("700", "300", "2");
  f.BStartAutoCalculation->click();
  ASSERT_EQ(f.PlacedPartCount, 2);
  EXPECT_TRUE(f.Label40->text().startsWith(f.LanguageTexts[56])) << f.Label40->text().toStdString();
  f.LanguageTexts[56] = QStringLiteral("Sägeweg");
  f.BStartAutoCalculation->click();
  EXPECT_TRUE(f.Label40->text().startsWith(QStringLiteral("Sägeweg ("))) << f.Label40->text().toStdString();
  EXPECT_TRUE(f.RichEdit1->toPlainText().contains(QStringLiteral("Sägeweg ")));
}

TEST_F(AutoCalcTest, APartLargerThanEverySheetShowsText20AndStops) {
  TMainForm& f = *MainForm;
  AddSheet("1000", "500", "2");
  AddPart("300", "200", "2");
  AddPart("1500", "600", "1");
  TakeMessages();
  f.BStartAutoCalculation->click();
  EXPECT_EQ(TakeMessages(), QStringList({f.LanguageTexts[20]}));
  EXPECT_EQ(f.PlacedPartCount, 2);
  EXPECT_EQ(f.PartsToPlace, 3);
  EXPECT_EQ(f.PartTypes[0].Quantity, 1);  // the large part comes first
  EXPECT_EQ(f.PartTypes[1].Quantity, 0);
  for (int i = 0; i < f.PlacedPartCount; ++i) {
    EXPECT_EQ(f.PlacedParts[i].PartId, 2);
    EXPECT_GE(f.PlacedParts[i].SheetNo, 1);
    EXPECT_LE(f.PlacedParts[i].SheetNo, f.UsedSheetCount);
  }
  EXPECT_FALSE(TabVisible(f.pag3));
  EXPECT_FALSE(f.Print1->isEnabled());
  EXPECT_FALSE(f.BAddSurplus->isEnabled());
}

TEST_F(AutoCalcTest, EmptyListsGiveText19AndChangeNothing) {
  TMainForm& f = *MainForm;
  AddSheet("1000", "500", "1");
  TakeMessages();
  f.BStartAutoCalculation->click();
  EXPECT_EQ(TakeMessages(), QStringList({f.LanguageTexts[19]}));
  EXPECT_EQ(f.UsedSheetCount, 0);
  EXPECT_EQ(f.PlacedPartCount, 0);
}

// One square of 596 and two of 386 on each of 5,000 boards of 1000 x 1000
// (with the kerf: 600 and 390) leave more leftovers than pieces: every one of them is kept,
// saved and read back.
TEST_F(AutoCalcTest, AResultWithMoreThanTenThousandOffcutsKeepsSavesAndReadsThemAll) {
  TMainForm& f = *MainForm;
  AddSheet("1000", "1000", "5000");
  AddPart("596", "596", "3334");
  AddPart("386", "386", "6666");
  TakeMessages();
  f.BStartAutoCalculation->click();
  EXPECT_TRUE(TakeMessages().isEmpty());
  ASSERT_EQ(f.PlacedPartCount, 10000);
  ASSERT_GT(f.OffcutCount, 10000);
  // Pieces and offcuts cover every sheet that was cut: nothing is missing.
  std::map<int, int64_t> covered;
  for (int i = 0; i < f.PlacedPartCount; ++i) {
    const PlacedPartRecord& p = f.PlacedParts[i];
    covered[p.SheetNo] += int64_t(p.X1 - p.X) * (p.Y1 - p.Y);
  }
  for (int i = 0; i < f.OffcutCount; ++i) {
    const OffcutRecord& o = f.Offcuts[i];
    covered[o.SheetNo] += int64_t(o.X1 - o.X) * (o.Y1 - o.Y);
  }
  for (const auto& [sheet, area] : covered)
    ASSERT_EQ(area, int64_t(f.UsedSheets[sheet - 1].Length) * f.UsedSheets[sheet - 1].Width) << sheet;

  const QString path = ProgramDir() + "/Projects/offcuts.lmj";
  QFile templateFile(ProgramDir() + "/Config/template.lmj");
  ASSERT_TRUE(templateFile.open(QIODevice::ReadOnly));
  f.SaveToFileLMOX(path, templateFile.readAll());
  const ProjectRead read = ReadProjectFile(path, {}, FormatSettings::Current().DecimalSeparator);
  ASSERT_TRUE(read.Ok) << read.Error.toStdString();
  ASSERT_EQ(int(read.Job.Offcuts.size()), f.OffcutCount);
  for (int i = 0; i < f.OffcutCount; ++i) {
    const OffcutRecord& a = f.Offcuts[i];
    const OffcutRecord& b = read.Job.Offcuts[size_t(i)];
    ASSERT_TRUE(a.SheetNo == b.SheetNo && a.X == b.X && a.Y == b.Y && a.X1 == b.X1 && a.Y1 == b.Y1) << i;
  }
  const int saved = f.OffcutCount;
  f.OffcutCount = 0;
  f.TakeProjectRead(false, read);
  EXPECT_EQ(f.OffcutCount, saved);
}
