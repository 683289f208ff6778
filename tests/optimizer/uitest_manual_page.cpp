// The manual calculation page driven as a user drives it: open, start,
// browse, accept sheet after sheet, end; and what the page refuses.
#include "ManualFixture.h"
#include "app/Dimension_tools.h"
#include "optimizer/Progress.h"
#include "settings/dlgSettings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <map>
#include <new>

namespace {
int CountPartRecords(const TMainForm* f, int32_t partId) {
  int n = 0;
  for (int i = 0; i < f->PlacedPartCount; ++i)
    n += f->PlacedParts[i].PartId == partId ? 1 : 0;
  return n;
}
}  // namespace

using ManualPageTest = ManualFixture;

TEST_F(ManualPageTest, AJobWalkedThroughThePageEndsInTheResultsThatWereAccepted) {
  AddSheet("2800", "2070", "6");
  AddSheet("400", "300", "1");  // takes no part; sorted first and skipped
  AddPart("500", "400", "4");
  AddPart("1000", "800", "8");  // more than one sheet holds
  f->resize(1100, 760);
  f->show();
  QApplication::processEvents();

  f->BtGototManualCalculation->click();
  ASSERT_TRUE(PageOpen());
  EXPECT_EQ(f->PageControl1->currentWidget(), f->TabManualCalc);
  EXPECT_FALSE(TabShown(f->TabMain));
  EXPECT_FALSE(TabShown(f->pag3));
  EXPECT_EQ(f->Label37->text(), "2");
  EXPECT_EQ(f->Label38->text(), "2800");
  EXPECT_EQ(f->Label4->text(), "2070");
  EXPECT_FALSE(f->BtMnCalcAccept->isEnabled());
  // The lists were re-ordered: the larger part is row 1 now.
  ASSERT_EQ(f->PartList->Cells(1, 1), "1000");
  const int32_t entered[2] = {8, 4};

  std::vector<Accepted> accepted;
  while (PageOpen() && accepted.size() < 6) {
    f->BtMnCalcStart->click();
    EXPECT_FALSE(wndProgress->isVisible());
    EXPECT_TRUE(f->StatusPanels[4]->text() == NovaSolver->StopReasonText());
    ASSERT_TRUE(f->BtMnCalcAccept->isEnabled());
    ASSERT_GT(NovaSolver->PoolSize(), 0u);
    EXPECT_EQ(f->ScrollBar1->maximum(), std::min<int>(5, int(NovaSolver->PoolSize()) - 1));
    EXPECT_EQ(f->ScrollBar1->value(), 0);

    const QByteArray shotDir = qgetenv("LUMORA_SHOT_DIR");
    if (accepted.empty() && !shotDir.isEmpty()) {
      f->Image3->repaint();
      f->grab().save(QDir(QString::fromLocal8Bit(shotDir)).filePath("manual_finished.png"));
    }
    // On the first sheet the user looks at the second candidate and takes it.
    int pick = 0;
    if (accepted.empty() && f->ScrollBar1->maximum() >= 1) {
      f->ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      pick = 1;
    }
    f->Image3->repaint();
    const NovaSolution& c = NovaSolver->PoolAt(std::size_t(pick));
    EXPECT_EQ(f->Edit14->text(), QString::number(pick));
    EXPECT_EQ(f->StatusPanels[0]->text(), "Yield " + QString::number(c.pi) + " %");
    EXPECT_EQ(f->StatusPanels[1]->text(),
              "Parts: " + QString::number(c.PartCount()) + " of " + QString::number(f->PartsRemaining));
    if (accepted.empty()) {
      // The preview is on the screen: the pieces' outlines are drawn.
      const QImage shot = f->Image3->grab().toImage();
      int dark = 0;
      for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
          dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
      EXPECT_GT(dark, 100);
      if (!shotDir.isEmpty())
        f->grab().save(QDir(QString::fromLocal8Bit(shotDir)).filePath("manual_browse.png"));
    }

    accepted.push_back(Expect(c, f->Label37->text().toInt()));
    f->BtMnCalcAccept->click();
    if (PageOpen()) {
      // The next sheet waits for Start with the rows that remain.
      EXPECT_EQ(f->Label37->text(), QString::number(accepted.back().parts.front().SheetNo + 1));
      int32_t rows = 0, remaining = 0;
      for (int j = 0; j < 2; ++j)
        if (f->PartTypes[j].Quantity > 0) {
          ++rows;
          remaining += f->PartTypes[j].Quantity;
        }
      EXPECT_EQ(f->OptimizerRowCount, rows);
      EXPECT_EQ(f->PartsRemaining, remaining);
      EXPECT_EQ(f->ScrollBar1->maximum(), 0);
      EXPECT_FALSE(f->BtMnCalcAccept->isEnabled());
      EXPECT_FALSE(f->BtMnCalcStop->isEnabled());
    }
  }
  ASSERT_FALSE(PageOpen());
  ASSERT_GE(accepted.size(), 2u);

  // The result tables hold exactly what was accepted, sheet after sheet.
  int p = 0, o = 0;
  for (const Accepted& a : accepted) {
    for (const PlacedPartRecord& want : a.parts)
      ExpectSameParts(f->PlacedParts[p++], want);
    for (const OffcutRecord& want : a.offcuts)
      ExpectSameOffcut(f->Offcuts[o++], want);
  }
  EXPECT_EQ(f->PlacedPartCount, p);
  EXPECT_EQ(f->OffcutCount, o);
  for (int32_t id = 1; id <= 2; ++id) {
    const int used = CountPartRecords(f, id);
    EXPECT_LE(used, entered[id - 1]);
    EXPECT_EQ(used, entered[id - 1] - f->PartTypes[id - 1].Quantity);
  }

  // Every piece found a place: the results are shown without a message.
  EXPECT_EQ(f->PlacedPartCount, f->PartsToPlace);
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(f->PageControl1->currentWidget(), f->TabMain);
  EXPECT_TRUE(TabShown(f->pag3));
  EXPECT_TRUE(f->Print1->isEnabled());
  int repeats = 0;
  for (int g = 0; g < f->LayoutGroupCount; ++g)
    repeats += f->LayoutGroups[g].RepeatCount;
  EXPECT_EQ(repeats, int(accepted.size()));
  EXPECT_EQ(f->Edit12->text(), "0.001");
  EXPECT_EQ(NovaSolver->PoolSize(), 0u);
}

TEST_F(ManualPageTest, WithManualDuplicateOneOkFillsTheFollowingSheetsOfTheSameSize) {
  f->ManualDuplicate = true;
  AddSheet("1000", "1000", "3");
  AddSheet("2000", "1000", "1");
  AddPart("296", "296", "30");
  f->BtGototManualCalculation->click();
  f->BtMnCalcStart->click();
  ASSERT_TRUE(f->BtMnCalcAccept->isEnabled());
  const Accepted first = Expect(NovaSolver->PoolAt(0), 1);
  const int n = int(first.parts.size()), m = int(first.offcuts.size());
  ASSERT_LE(3 * n, 30);

  f->BtMnCalcAccept->click();
  ASSERT_EQ(f->PlacedPartCount, 3 * n);
  ASSERT_EQ(f->OffcutCount, 3 * m);
  for (int copy = 0; copy < 3; ++copy) {
    for (int i = 0; i < n; ++i) {
      PlacedPartRecord want = first.parts[size_t(i)];
      want.SheetNo = copy + 1;
      ExpectSameParts(f->PlacedParts[copy * n + i], want);
    }
    for (int i = 0; i < m; ++i) {
      OffcutRecord want = first.offcuts[size_t(i)];
      want.SheetNo = copy + 1;
      ExpectSameOffcut(f->Offcuts[copy * m + i], want);
    }
  }
  EXPECT_EQ(f->PartTypes[0].Quantity, 30 - 3 * n);
  if (30 - 3 * n > 0) {
    EXPECT_TRUE(PageOpen());
    EXPECT_EQ(f->Label37->text(), "4");  // the larger sheet after the copies
    EXPECT_EQ(f->Label38->text(), "2000");
  }
}

TEST_F(ManualPageTest, RepeatingALayoutTakesWholeCopiesOnFollowingSheetsOfTheSameSize) {
  struct Case {
    const char* name;
    int32_t quantity1, quantity2;  // left of the two part rows
    std::vector<int32_t> lengths;  // of the sheets, all 1000 wide
    int32_t accepted;              // Serial of the accepted sheet
    bool piecesOnIt;
    bool repeated;
    int32_t lastFilled;
  };
  const Case cases[] = {
      {"two more copies", 4, 2, {2000, 2000, 2000, 2000}, 1, true, true, 3},
      {"one more copy", 3, 5, {2000, 2000, 2000, 2000}, 1, true, true, 2},
      {"too few pieces", 1, 5, {2000, 2000, 2000}, 1, true, false, 1},
      {"other size next", 9, 9, {2000, 2500, 2000}, 1, true, false, 1},
      {"from a later sheet", 9, 9, {2500, 2000, 2000}, 2, true, true, 3},
      {"empty sheet", 9, 9, {2000, 2000}, 1, false, false, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    f->PartRowCount = 2;
    f->PartTypes[0] = {1004, 504, k.quantity1, 1, 0};
    f->PartTypes[1] = {604, 404, k.quantity2, 2, 0};
    f->UsedSheetCount = int32_t(k.lengths.size());
    for (int32_t i = 0; i < f->UsedSheetCount; ++i)
      f->UsedSheets[i] = {k.lengths[size_t(i)], 10000, 1, i + 1, 1};
    f->PlacedPartCount = 0;
    f->OffcutCount = 0;
    f->Offcuts[f->OffcutCount++] = {k.accepted, 1004, 0, 2000, 504};
    if (k.piecesOnIt) {
      f->PlacedParts[f->PlacedPartCount++] = {k.accepted, 0, 0, 1004, 504, 0, 1, 0, 0};
      f->PlacedParts[f->PlacedPartCount++] = {k.accepted, 0, 504, 504, 1508, 1, 1, 0, 0};
      f->PlacedParts[f->PlacedPartCount++] = {k.accepted, 504, 504, 1108, 908, 0, 2, 0, 0};
    }
    const int pieces = f->PlacedPartCount;

    int32_t serial = k.accepted;
    EXPECT_EQ(f->RepeatAcceptedLayout(serial), k.repeated);
    EXPECT_EQ(serial, k.lastFilled);
    const int copies = k.lastFilled - k.accepted;
    ASSERT_EQ(f->PlacedPartCount, pieces * (1 + copies));
    ASSERT_EQ(f->OffcutCount, 1 + copies);
    for (int c = 1; c <= copies; ++c) {
      for (int i = 0; i < pieces; ++i) {
        PlacedPartRecord want = f->PlacedParts[i];
        want.SheetNo = k.accepted + c;
        ExpectSameParts(f->PlacedParts[c * pieces + i], want);
      }
      EXPECT_EQ(f->Offcuts[c].SheetNo, k.accepted + c);
      EXPECT_EQ(f->Offcuts[c].X1, 2000);
    }
    EXPECT_EQ(f->PartTypes[0].Quantity, k.quantity1 - (k.piecesOnIt ? 2 : 0) * copies);
    EXPECT_EQ(f->PartTypes[1].Quantity, k.quantity2 - (k.piecesOnIt ? 1 : 0) * copies);
  }
}

TEST_F(ManualPageTest, ThePageOpensOnlyOnASheetThatTakesAPartAsEntered) {
  // Only turned would the part fit the sheet.
  AddSheet("450", "1050", "1");
  AddPart("1000", "400", "1");
  f->BtGototManualCalculation->click();
  EXPECT_EQ(TakeMessages(), QStringList{"No sheet takes a part."});
  EXPECT_FALSE(PageOpen());

  f->PartRowCount = 0;
  f->BtGototManualCalculation->click();
  EXPECT_EQ(TakeMessages(), QStringList{"Empty list"});
  EXPECT_FALSE(PageOpen());
}

// A change of the display unit while the page is up shows the current
// sheet in the new unit.
TEST_F(ManualPageTest, TheCurrentSheetFollowsAUnitChange) {
  AddSheet("1219.2", "609.6", "1");
  AddPart("300", "200", "2");
  f->BtGototManualCalculation->click();
  ASSERT_TRUE(PageOpen());
  ASSERT_EQ(f->Label38->text(), "1219.2");
  FSettings->MeasurementRadioGroup->Item(4)->click();
  ASSERT_EQ(f->DimStyle, 4);
  EXPECT_EQ(f->Label38->text(), "48\"");
  EXPECT_EQ(f->Label4->text(), "24\"");
}

// The small sheet takes only a part of which none are wanted: the page
// opens on the sheet that takes a part still to place, and Start runs.
TEST_F(ManualPageTest, APartRowOfQuantity0DoesNotChooseTheSheet) {
  AddSheet("500", "500", "1");
  AddSheet("2000", "1000", "1");
  AddPart("1500", "800", "2");
  AddPart("400", "400", "0");
  f->BtGototManualCalculation->click();
  ASSERT_TRUE(PageOpen());
  EXPECT_EQ(f->Label37->text(), "2");
  EXPECT_EQ(f->ManualSheetLength, 20000);
  f->BtMnCalcStart->click();
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_GT(NovaSolver->PoolSize(), 0u);
  EXPECT_TRUE(f->BtMnCalcAccept->isEnabled());

  // Nothing wanted at all: no sheet is chosen.
  f->PrekiniClick();
  f->PartList->SetCell(3, 1, "0");
  f->BtGototManualCalculation->click();
  EXPECT_EQ(TakeMessages(), QStringList{"No sheet takes a part."});
  EXPECT_FALSE(PageOpen());
}

TEST_F(ManualPageTest, TheWasteFactorButtonsAndTheCandidateLimit) {
  struct Step {
    QPushButton* button;
    const char* before;
    const char* after;
  };
  const Step steps[] = {{f->BitBtn12, "0.001", "0.002"},
                        {f->BitBtn13, "0.001", "0.006"},
                        {f->BitBtn14, "0.001", "0.011"},
                        {f->BitBtn13, "0.25", "0.255"}};
  for (const Step& s : steps) {
    f->Edit12->setText(s.before);
    s.button->click();
    EXPECT_EQ(f->Edit12->text(), s.after);
  }
  EXPECT_TRUE(TakeMessages().isEmpty());
  f->Edit12->setText("0,5");  // not a number with "." as separator
  f->BitBtn12->click();
  EXPECT_EQ(f->Edit12->text(), "0,5");
  EXPECT_EQ(TakeMessages().size(), 1);
  EXPECT_EQ(f->MaxCombinations, 40000);  // the change of the text read the hidden limit

  AddSheet("1000", "1000", "1");
  AddPart("300", "300", "2");
  f->BtGototManualCalculation->click();
  f->Edit12->setText("0.001");
  // The setting decides the limit of a run; one outside 0 to 2 counts as 2.
  const std::pair<int32_t, int32_t> limits[] = {{0, 20000}, {1, 30000}, {2, 40000}, {7, 40000}};
  for (const auto& [manparam, limit] : limits) {
    f->manparam = manparam;
    f->BtMnCalcStart->click();
    EXPECT_EQ(f->MaxCombinations, limit);
    EXPECT_TRUE(f->BtMnCalcAccept->isEnabled());
  }
  EXPECT_FLOAT_EQ(f->Alpha, 0.001f);
  EXPECT_EQ(f->TargetPercent, 92);

  // A target that is no integer: the conversion error, and no run.
  f->Edit15->setText("9x");
  f->BtMnCalcStart->click();
  EXPECT_EQ(TakeMessages().size(), 1);
  EXPECT_TRUE(f->BtMnCalcAccept->isEnabled());  // the candidates of the last run stay
}

TEST_F(ManualPageTest, PrekiniKeepsTheAcceptedSheetsAndLeavesNothingToAccept) {
  AddSheet("1000", "1000", "3");
  AddPart("600", "600", "3");
  f->BtGototManualCalculation->click();
  f->BtMnCalcStart->click();
  f->BtMnCalcAccept->click();
  ASSERT_TRUE(PageOpen());
  const int placed = f->PlacedPartCount, offcuts = f->OffcutCount;
  ASSERT_GT(placed, 0);
  f->RichEdit1->setPlainText("report");
  f->RichEdit2->setPlainText("bill");
  f->Print1->setEnabled(true);
  // As the previous result left them: the partial layout is not offered to
  // the stock.
  f->BAddSurplus->setEnabled(true);
  f->TableMinus->setEnabled(true);

  f->Prekini->click();
  EXPECT_FALSE(PageOpen());
  EXPECT_FALSE(TabShown(f->pag3));
  EXPECT_EQ(f->PageControl1->currentWidget(), f->TabMain);
  EXPECT_EQ(f->PlacedPartCount, placed);
  EXPECT_EQ(f->OffcutCount, offcuts);
  EXPECT_TRUE(f->RichEdit1->toPlainText().isEmpty());
  EXPECT_TRUE(f->RichEdit2->toPlainText().isEmpty());
  EXPECT_FALSE(f->Print1->isEnabled());
  EXPECT_FALSE(f->ToolButton8->isEnabled());
  EXPECT_FALSE(f->BAddSurplus->isEnabled());
  EXPECT_FALSE(f->TableMinus->isEnabled());
  EXPECT_EQ(NovaSolver->PoolSize(), 0u);

  // Opened again, O.K. waits for a run on the new input.
  f->BtGototManualCalculation->click();
  EXPECT_FALSE(f->BtMnCalcAccept->isEnabled());
  f->BtMnCalcAcceptClick();
  EXPECT_EQ(f->PlacedPartCount, 0);
}

TEST_F(ManualPageTest, MovingOnSkipsASheetThePartFitsOnlyTurnedAndTheLastSheetSaysSo) {
  AddSheet("2500", "500", "1");
  AddSheet("450", "2500", "1");  // takes the long part only turned
  AddSheet("1000", "1000", "1");
  AddPart("900", "900", "1");
  AddPart("2000", "400", "1");
  f->BtGototManualCalculation->click();
  ASSERT_EQ(f->Label37->text(), "1");  // the square sheet, sorted first
  f->BtMnCalcStart->click();
  f->BtMnCalcAccept->click();
  ASSERT_TRUE(PageOpen());
  EXPECT_EQ(f->Label37->text(), "3");
  EXPECT_EQ(f->Label38->text(), "2500");
  EXPECT_EQ(f->Label4->text(), "500");
  EXPECT_TRUE(TakeMessages().isEmpty());

  f->BtMnCalcStart->click();
  f->BtMnCalcAccept->click();
  EXPECT_EQ(TakeMessages(), QStringList{"Last sheet filled."});
  EXPECT_FALSE(PageOpen());
  EXPECT_EQ(f->PageControl1->currentWidget(), f->TabMain);
  ASSERT_EQ(f->PlacedPartCount, 2);
  EXPECT_EQ(f->PlacedParts[0].SheetNo, 1);
  EXPECT_EQ(f->PlacedParts[1].SheetNo, 3);
}

TEST_F(ManualPageTest, EqualSheetsAreCopiedOnlyWithManualDuplicate) {
  struct Case {
    bool duplicate;
    QStringList messages;
    int placed;
    bool pageOpen;
  };
  // One piece per sheet, more pieces than sheets.
  const Case cases[] = {{true, {"Last sheet filled.", "Not all placed."}, 3, false}, {false, {}, 1, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.duplicate);
    f->SheetRowCount = 0;
    f->PartRowCount = 0;
    f->ManualDuplicate = k.duplicate;
    AddSheet("1000", "1000", "3");
    AddPart("600", "600", "5");
    f->BtGototManualCalculation->click();
    f->BtMnCalcStart->click();
    f->BtMnCalcAccept->click();
    EXPECT_EQ(TakeMessages(), k.messages);
    EXPECT_EQ(PageOpen(), k.pageOpen);
    ASSERT_EQ(f->PlacedPartCount, k.placed);
    for (int i = 0; i < k.placed; ++i)
      EXPECT_EQ(f->PlacedParts[i].SheetNo, i + 1);
    EXPECT_EQ(f->PartTypes[0].Quantity, 5 - k.placed);
    if (k.pageOpen) {
      EXPECT_EQ(f->Label37->text(), "2");  // calculated anew
      f->Prekini->click();
    }
  }
}

TEST_F(ManualPageTest, AReopenedPageShowsNoCandidateOfTheCalculationAnotherResultClosed) {
  AddSheet("2800", "2070", "2");
  AddPart("500", "400", "9");
  f->resize(1100, 760);
  f->show();
  // Dark pixels inside the preview's frame: the outlines of pieces.
  const auto pieceOutlines = [this] {
    QApplication::processEvents();
    const QImage shot = f->Image3->grab().toImage();
    int dark = 0;
    for (int y = 4; y < shot.height() - 4; y += 2)
      for (int x = 4; x < shot.width() - 4; x += 2)
        dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
    return dark;
  };
  f->BtGototManualCalculation->click();
  f->BtMnCalcStart->click();
  f->Image3->repaint();
  ASSERT_GT(pieceOutlines(), 100);

  // Another command shows a result: the page closes without Prekini.
  f->PartsToPlace = 0;
  f->ShowResults();
  ASSERT_FALSE(PageOpen());
  f->BtGototManualCalculation->click();
  ASSERT_TRUE(PageOpen());
  EXPECT_FALSE(f->Panel3->isVisible());
  EXPECT_EQ(pieceOutlines(), 0);
}

TEST_F(ManualPageTest, ASheetBeyondTheCandidatePositionsIsNamedAndTheNextSheetOffered) {
  // Positions inside a candidate are 16-bit: 7000 mm is beyond them. The
  // smaller sheet by area comes first.
  AddSheet("7000", "400", "1");
  AddSheet("2800", "2070", "1");
  AddPart("300", "300", "2");
  f->BtGototManualCalculation->click();
  ASSERT_TRUE(PageOpen());
  ASSERT_EQ(f->UsedSheets[0].Length, 70000);
  ASSERT_EQ(f->Label37->text(), "1");
  f->BtMnCalcStart->click();
  ASSERT_TRUE(f->LanguageTexts[147].contains("too large"));
  const QString tooLarge = f->LanguageTexts[147]
                               .arg(lmoxunittostr(70000, 0, 2))
                               .arg(lmoxunittostr(4000, 0, 2))
                               .arg(lmoxunittostr(65535, 0, 2));
  // The next sheet that takes a part becomes current and waits for Start.
  EXPECT_EQ(TakeMessages(), QStringList{tooLarge + "\nSheet 2 (" + lmoxunittostr(28000, 0, 2) + " x " +
                                        lmoxunittostr(20700, 0, 2) + ") is now the current sheet."});
  EXPECT_EQ(f->Label37->text(), "2");
  EXPECT_EQ(f->ManualSheetLength, 28000);
  EXPECT_FALSE(f->BtMnCalcAccept->isEnabled());
  EXPECT_FALSE(wndProgress->isVisible());
  f->BtMnCalcAcceptClick();
  EXPECT_EQ(f->PlacedPartCount, 0);
  f->BtMnCalcStart->click();
  ASSERT_TRUE(f->BtMnCalcAccept->isEnabled());
  f->BtMnCalcAccept->click();
  ASSERT_EQ(f->PlacedPartCount, 2);
  EXPECT_EQ(f->PlacedParts[0].SheetNo, 2);
  EXPECT_EQ(f->PlacedParts[1].SheetNo, 2);
  EXPECT_FALSE(PageOpen());  // every part placed: the results
}

TEST_F(ManualPageTest, ASheetBeyondTheCandidatePositionsWithNoOtherSheetEndsTheLayoutWithTheSheetsDone) {
  // As when no later sheet takes a part: the sheets laid out so far are
  // the result, not lost behind a page that only Cancel leaves.
  AddSheet("1000", "1000", "1");
  AddSheet("7000", "1000", "1");
  AddPart("300", "300", "20");  // more than the first sheet takes
  f->BtGototManualCalculation->click();
  ASSERT_TRUE(PageOpen());
  f->BtMnCalcStart->click();
  ASSERT_TRUE(f->BtMnCalcAccept->isEnabled());
  f->BtMnCalcAccept->click();
  ASSERT_EQ(f->Label37->text(), "2");
  const int32_t placed = f->PlacedPartCount;
  ASSERT_GT(placed, 0);
  TakeMessages();

  f->BtMnCalcStart->click();
  EXPECT_EQ(TakeMessages(), QStringList({f->LanguageTexts[147]
                                             .arg(lmoxunittostr(70000, 0, 2))
                                             .arg(lmoxunittostr(10000, 0, 2))
                                             .arg(lmoxunittostr(65535, 0, 2)),
                                         f->LanguageTexts[20]}));
  EXPECT_FALSE(PageOpen());
  EXPECT_TRUE(TabShown(f->pag3));
  EXPECT_EQ(f->PlacedPartCount, placed);
  for (int32_t i = 0; i < placed; ++i)
    EXPECT_EQ(f->PlacedParts[i].SheetNo, 1);
  EXPECT_FALSE(f->BtMnCalcStop->isEnabled());
  EXPECT_FALSE(wndProgress->isVisible());
}

TEST_F(ManualPageTest, AFullResultRefusesTheLayoutBeforeWritingIt) {
  AddSheet("1000", "1000", "2");
  AddPart("300", "300", "9");
  f->BtGototManualCalculation->click();
  f->BtMnCalcStart->click();
  const NovaSolution& c = NovaSolver->PoolAt(0);
  ASSERT_GE(c.Parts.size(), 2u);
  const Accepted a = Expect(c, 1);
  ASSERT_GE(a.offcuts.size(), 2u);

  const std::pair<int32_t, int32_t> full[] = {{MaxPlacedParts - 1, 0}, {0, MaxOffcuts - 1}};
  for (const auto& [parts, offcuts] : full) {
    f->PlacedPartCount = parts;
    f->OffcutCount = offcuts;
    f->BtMnCalcAccept->click();
    EXPECT_EQ(TakeMessages().size(), 1);
    EXPECT_EQ(f->PlacedPartCount, parts);
    EXPECT_EQ(f->OffcutCount, offcuts);
    EXPECT_EQ(f->PartTypes[0].Quantity, 9);
    EXPECT_EQ(f->Label37->text(), "1");
    EXPECT_TRUE(f->BtMnCalcAccept->isEnabled());
  }
}

// A run long enough to be stopped: many rows, a target it never reaches.
class ManualRunTest : public ManualFixture {
 protected:
  // The main window on screen, its save question answered with `reply`.
  void CloseWithTheSaveQuestionAnswered(int reply) {
    answer = [reply](const Dialogs::Request& r) {
      Dialogs::Response response;
      response.result = r.kind == Dialogs::Kind::Confirmation ? reply : Dialogs::mrOk;
      return response;
    };
    f->show();
  }
  void SetUp() override {
    ManualFixture::SetUp();
    AddSheet("2800", "2070", "2");
    const char* sizes[][2] = {{"710", "530"}, {"640", "470"}, {"590", "330"}, {"450", "410"}, {"380", "290"},
                              {"330", "210"}, {"270", "190"}, {"230", "170"}, {"190", "130"}, {"150", "110"}};
    for (const auto& s : sizes)
      AddPart(s[0], s[1], "6");
    f->Edit15->setText("100");
    f->BtGototManualCalculation->click();
  }
};

TEST_F(ManualRunTest, WhileARunGoesOnOnlyStopActs) {
  f->Print1->setEnabled(false);
  f->AddRecentFile("/jobs/first.lmj");  // the other recent-file items hidden
  bool sawRun = false;
  QTimer::singleShot(0, f, [&] {
    sawRun = NovaSolver->IsRunning();
    EXPECT_TRUE(wndProgress->isVisible());
    EXPECT_EQ(wndProgress->windowTitle(), "Calculating");
    EXPECT_TRUE(f->StatusPanels[4]->text().startsWith("Gen 1 M:"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{f->BtMnCalcStart, f->BtMnCalcAccept, f->Prekini, f->ToolButton1})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QAction* a : {f->Settings1, f->Ucitaj1, f->Pocninovo1, f->Exit1})
      EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // Handlers reached another way do nothing either.
    const std::size_t pool = NovaSolver->PoolSize();
    f->BtMnCalcStartClick();
    f->PrekiniClick();
    f->BtMnCalcAcceptClick();
    f->BtGototManualCalculationClick();
    EXPECT_TRUE(PageOpen());
    EXPECT_EQ(NovaSolver->PoolSize(), pool);
    EXPECT_EQ(f->PlacedPartCount, 0);
    f->BtMnCalcStop->click();
  });
  f->BtMnCalcStart->click();
  ASSERT_TRUE(sawRun);

  EXPECT_EQ(NovaSolver->GetResult(), NovaOptimizer::ResultManualStop);
  EXPECT_EQ(f->StatusPanels[4]->text(), "Calculation manually stopped!");
  EXPECT_EQ(wndProgress->windowTitle(), "Calculation stopped!");
  EXPECT_FALSE(wndProgress->isVisible());
  EXPECT_FALSE(f->StopRequested);
  EXPECT_TRUE(f->BtMnCalcAccept->isEnabled());
  EXPECT_TRUE(f->BtMnCalcStart->isEnabled());
  EXPECT_TRUE(f->Prekini->isEnabled());
  EXPECT_TRUE(f->Settings1->isEnabled());
  EXPECT_TRUE(f->ToolButton1->isEnabled());
  EXPECT_FALSE(f->Print1->isEnabled());  // as it was before the run
  EXPECT_TRUE(TakeMessages().isEmpty());
  // A recent-file item hidden during the run can be chosen once shown.
  f->AddRecentFile("/jobs/second.lmj");
  for (QAction* a : {f->recent0, f->recent1}) {
    EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  }

  // The candidates of the stopped run can be taken.
  const Accepted a = Expect(NovaSolver->PoolAt(0), 1);
  f->BtMnCalcAccept->click();
  EXPECT_EQ(f->PlacedPartCount, int(a.parts.size()));
}

TEST_F(ManualRunTest, ClosingTheWindowDuringARunEndsTheProgram) {
  // The window manager's close while the run goes on, answered No to the
  // save question: the run stops, and the program ends with its main window
  // though the run's progress window was up when it closed.
  CloseWithTheSaveQuestionAnswered(Dialogs::mrNo);
  bool sawRun = false, closed = false, timedOut = false;
  QTimer::singleShot(0, f, [&] { f->BtMnCalcStart->click(); });
  QTimer::singleShot(0, f, [&] {
    sawRun = NovaSolver->IsRunning() && wndProgress->isVisible();
    closed = f->close();
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    timedOut = true;
    QCoreApplication::exit(1);
  });
  watchdog.start(30000);
  QApplication::exec();
  ASSERT_TRUE(sawRun);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(timedOut) << "the program went on without a window";
  EXPECT_EQ(NovaSolver->GetResult(), NovaOptimizer::ResultManualStop);
  EXPECT_FALSE(wndProgress->isVisible());
  EXPECT_FALSE(f->isVisible());
}

TEST_F(ManualRunTest, CancellingTheCloseLetsTheRunGoOn) {
  CloseWithTheSaveQuestionAnswered(Dialogs::mrCancel);
  bool closed = true;
  QTimer::singleShot(0, f, [&] { closed = f->close(); });
  f->BtMnCalcStart->click();
  EXPECT_FALSE(closed);
  EXPECT_NE(NovaSolver->GetResult(), NovaOptimizer::ResultManualStop);
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(f->BtMnCalcAccept->isEnabled());
}

TEST_F(ManualRunTest, RunningOutOfMemoryEndsTheRunAndSaysSo) {
  const auto generationStarted = f->ManualCallbacks->GenerationStarted;
  f->ManualCallbacks->GenerationStarted = [generationStarted](int32_t generation, std::size_t pool,
                                                              int32_t pi) {
    generationStarted(generation, pool, pi);
    if (generation == 2)
      throw std::bad_alloc();
  };
  f->BtMnCalcStart->click();
  EXPECT_EQ(TakeMessages(), QStringList{"GenSol - out of memory. Try to close some applications!"});
  EXPECT_FALSE(wndProgress->isVisible());
  EXPECT_FALSE(f->BtMnCalcAccept->isEnabled());
  EXPECT_TRUE(f->BtMnCalcStart->isEnabled());
  EXPECT_TRUE(f->Settings1->isEnabled());
  EXPECT_EQ(NovaSolver->PoolSize(), 0u);
  f->BtMnCalcAcceptClick();
  EXPECT_EQ(f->PlacedPartCount, 0);

  // A new run goes as usual.
  f->ManualCallbacks->GenerationStarted = generationStarted;
  f->Edit15->setText("60");
  f->BtMnCalcStart->click();
  EXPECT_TRUE(f->BtMnCalcAccept->isEnabled());
  EXPECT_TRUE(TakeMessages().isEmpty());
}
