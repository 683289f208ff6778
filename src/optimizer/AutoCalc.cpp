// The optimisers' input from the two lists, and the automatic calculation
// command that runs the automatic optimiser over all stock at once.
#include "app/Dimension_tools.h"
#include "app/LanguageFile.h"
#include "app/GivenLength.h"
#include "app/lmoxMain.h"
#include "optimizer/Auto.h"
#include "optimizer/JobRollback.h"
#include "optimizer/OptimizerInput.h"
#include "optimizer/Progress.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/InputBlocker.h"
#include "platform/FormatSettings.h"
#include "platform/StringGrid.h"
#include "report/StatMainForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QProgressBar>
#include <QPushButton>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {
// A cell's text without the blanks around it; most cells have none.
QStringView Trimmed(QStringView text) {
  if (text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace()))
    return text;
  return text.trimmed();
}

// An integer cell; -1 when it does not read, which the input check refuses.
int32_t IntCell(QStringView text) {
  int32_t value = 0;
  return TryStrToInt(Trimmed(text), value) ? value : -1;
}

// A band thickness cell: empty means no band.
int32_t BandCell(const TStringGrid* grid, int col, int row, int32_t unit) {
  if (Trimmed(grid->CellText(col, row)).isEmpty())
    return 0;
  return CellLength(grid, col, row, unit);
}

}  // namespace

bool TMainForm::BuildOptimizerInput(std::function<void()>* reorder) {
  OptimizerInput input;
  if (ReadOptimizerInput(input))
    return true;
  TakeOptimizerInput(input, reorder);
  return false;
}

bool TMainForm::ReadOptimizerInput(OptimizerInput& input) {
  if (SheetRowCount < 1 || PartRowCount < 1) {
    const QPoint pos = CentredMessagePos();
    Dialogs::MessageDlgPos(LanguageTexts[19], Dialogs::Kind::Error, Dialogs::mbOK, pos.x(), pos.y());
    return true;
  }
  if (ComboBox1)
    ComboBox1->hide();

  std::vector<SheetRowValues> sheets(size_t(qMax(0, SheetRowCount)));
  TableList->ReadRows(1, SheetRowCount, 1, 3, [&](int r) {
    SheetRowValues& s = sheets[size_t(r - 1)];
    // Each cell's exact length: a unit change moves no part or sheet.
    s.Length = CellLength(TableList, 1, r, DimStyle);
    s.Width = CellLength(TableList, 2, r, DimStyle);
    s.Quantity = IntCell(TableList->CellText(3, r));
  });
  std::vector<PartRowValues> parts(size_t(qMax(0, PartRowCount)));
  PartList->ReadRows(1, PartRowCount, 1, 13, [&](int r) {
    PartRowValues& p = parts[size_t(r - 1)];
    p.Length = CellLength(PartList, 1, r, DimStyle);
    p.Width = CellLength(PartList, 2, r, DimStyle);
    p.Quantity = IntCell(PartList->CellText(3, r));
    const QStringView noRotate = Trimmed(PartList->CellText(5, r));
    p.NoRotate = noRotate.isEmpty() ? 0 : IntCell(noRotate);
    p.LengthEdgeBands[0] = BandCell(PartList, 10, r, DimStyle);
    p.LengthEdgeBands[1] = BandCell(PartList, 11, r, DimStyle);
    p.WidthEdgeBands[0] = BandCell(PartList, 12, r, DimStyle);
    p.WidthEdgeBands[1] = BandCell(PartList, 13, r, DimStyle);
  });

  // Everything is checked before anything changes: a refused input leaves
  // the lists and the last result as they were.
  try {
    input = MakeOptimizerInput(sheets, parts, BladeWith);
  } catch (const Exception& e) {
    const QPoint pos = CentredMessagePos();
    Dialogs::MessageDlgPos(e.Message, Dialogs::Kind::Error, Dialogs::mbOK, pos.x(), pos.y());
    return true;
  }
  return false;
}

void TMainForm::TakeOptimizerInput(OptimizerInput& input, std::function<void()>* reorder) {
  // The exact lengths kept with the cells move with them. A band warning
  // names a row in the new order.
  auto order = [this, sheetOrder = std::move(input.SheetOrder), partOrder = std::move(input.PartOrder),
                done = false]() mutable {
    if (std::exchange(done, true))
      return;
    TableList->ReorderRows(sheetOrder, 1, 4);
    PartList->ReorderRows(partOrder, 1, 17);
  };
  if (reorder && input.BandWarnings.empty())
    *reorder = std::move(order);
  else
    order();

  ManualSheetLength = 0;
  PlacedPartCount = 0;
  OffcutCount = 0;
  // The previous result's layouts go with it.
  LayoutGroupCount = 0;
  // A new result may be applied to the stock once, whatever came before,
  // and only once it is shown whole: the stock commands wait for it.
  SurplusAppliedFor = 0;
  SheetsSubtractedFor = 0;
  BAddSurplus->setEnabled(false);
  TableMinus->setEnabled(false);
  UsedSheetCount = int32_t(input.UsedSheets.size());
  std::copy(input.UsedSheets.begin(), input.UsedSheets.end(), UsedSheets);
  for (size_t i = 0; i < input.PartRows.size(); ++i) {
    // The two trailing words of a row are not part of the input.
    const OptimizerPartRow& row = input.PartRows[i];
    OptimizerRows[i].Length = row.Length;
    OptimizerRows[i].Width = row.Width;
    OptimizerRows[i].Quantity = row.Quantity;
    OptimizerRows[i].PartId = row.PartId;
    OptimizerRows[i].NoRotate = row.NoRotate;
    PartTypes[i] = input.PartTypes[i];
  }
  OptimizerRowCount = int32_t(input.PartRows.size());
  PartsToPlace = input.PartsToPlace;
  PartsRemaining = input.PartsToPlace;

  for (const BandWarning& w : input.BandWarnings) {
    const int col = w.WidthEdges ? 12 : 10;
    Dialogs::MessageDlg(BandDataWarningText(PartList->Cells(col, w.Row), PartList->Cells(1, w.Row),
                                            PartList->Cells(2, w.Row)),
                        Dialogs::Kind::Error, Dialogs::mbOK);
  }
}

void TMainForm::BStartAutoCalculationClick() {
  if (CalculationRunning)
    return;
  PartList->SetEditable(true);  // a calculation always leaves the part list editable
  OptimizerInput input;
  if (ReadOptimizerInput(input))
    return;
  // The trials read only their own copy of the input, so the job takes it
  // once they are under way (or before, when a band warning names a row in
  // the new order), and the lists are put in order then too. A failure on
  // the way (out of memory, a report that cannot be written) leaves the
  // lists and the last result as they were.
  std::optional<JobRollback> rollback;
  std::function<void()> reorder = [] {};
  bool taken = false;
  std::exception_ptr takeFailed;
  const auto takeInput = [&] {
    if (std::exchange(taken, true))
      return;
    try {
      rollback.emplace(*this);
      TakeOptimizerInput(input, &reorder);
    } catch (...) {
      takeFailed = std::current_exception();
      throw;
    }
  };
  if (!input.BandWarnings.empty())
    takeInput();
  CalculationRunning = true;
  struct RunningFlag {
    bool& flag;
    ~RunningFlag() { flag = false; }
  } running{CalculationRunning};
  auto optimizer = std::make_unique<AutoOptimizer>();
  if (AutoSeed)
    optimizer->SetSeed(*AutoSeed);
  // While the trials run the windows repaint, but clicks, keys and close
  // requests are dropped: held back, they would start another run (or end
  // the program) as soon as this one is over. It ends before any box.
  InputBlocker blocker;
  // The bar moves after every trial; the windows repaint at most every
  // 20 ms, so that short trials are not spent drawing the bar.
  QElapsedTimer sinceRepaint;
  sinceRepaint.start();
  // This thread only waits for the trials: once the first is done it puts
  // the lists in order and reads the part rows for the results display, so
  // that a short run leaves little to do after it. The progress window
  // comes with the first repaint: a run over before that would only map
  // and unmap a window nobody saw.
  bool started = false;
  struct AheadUsed {
    ~AheadUsed() { DropReportRowsAhead(); }
  } aheadUsed;
  // The result's two pages come up then as well (each tab shown lays the
  // page control out again); a result that is not shown puts them back.
  std::optional<std::pair<bool, bool>> pagesBefore;
  // The bar takes each trial's position, but paints it only with the
  // windows: a bar that repaints at once on every change would spend more
  // of a short run drawing than the run itself.
  QProgressBar* bar = wndProgress->Bar1;
  struct BarPaints {
    QProgressBar* bar;
    ~BarPaints() { bar->setUpdatesEnabled(true); }
  } barPaints{bar};
  bar->setUpdatesEnabled(false);
  optimizer->SetProgress(
      [this, bar, &sinceRepaint, &started, &takeInput, &reorder, &blocker, &pagesBefore](int32_t position) {
        bar->setValue(position);
        if (!started) {
          started = true;
          takeInput();
          reorder();
          ReadReportRowsAhead(*this);
          pagesBefore.emplace(PageControl1->isTabVisible(PageControl1->indexOf(TabMain)),
                              PageControl1->isTabVisible(PageControl1->indexOf(pag3)));
          ShowPage(TabMain, true);
          ShowPage(pag3, true);
        }
        if (sinceRepaint.elapsed() >= 20) {
          if (!wndProgress->isVisible()) {
            wndProgress->setWindowTitle(LanguageTexts[17]);
            wndProgress->show();
          }
          bar->setUpdatesEnabled(true);
          blocker.Repaint();
          bar->setUpdatesEnabled(false);
          sinceRepaint.restart();
        }
      });
  const int32_t trials = AutoTrialCount(autoparam);

  // The progress window goes before a box, so that the box is never behind
  // a window that stays on top.
  try {
    optimizer->Init(input.PartRows.data(), input.UsedSheets.data(), int32_t(input.PartRows.size()),
                    int32_t(input.UsedSheets.size()), trials);
  } catch (...) {
    takeInput();
    reorder();
    blocker.End();
    wndProgress->hide();
    Dialogs::ShowMessage("Error initialising auto algorithm");
    return;  // what the input step left stays, without a result
  }
  try {
    optimizer->Run();
  } catch (...) {
    if (takeFailed)
      throw;  // the job is put back
    takeInput();
    reorder();
    blocker.End();
    wndProgress->hide();
    // What the run left is still copied and shown.
    Dialogs::ShowMessage("Error executing auto algorithm");
  }
  takeInput();  // a run without trials
  reorder();
  // Input that arrived since the last repaint is dropped here, while the
  // blocker stands, not delivered once the run is over.
  blocker.DropInput();
  wndProgress->hide();
  blocker.End();

  const AutoResult& best = optimizer->Result();
  PlacedPartCount = 0;
  for (const PlacedPartRecord& placed : best.PlacedParts) {
    if (PlacedPartCount >= MaxPlacedParts)
      break;  // the input check keeps the pieces within the table
    if (placed.SheetNo < 1 || placed.SheetNo > UsedSheetCount || placed.PartId < 1 ||
        placed.PartId > OptimizerRowCount)
      continue;
    PlacedPartRecord& rec = PlacedParts[PlacedPartCount];
    rec.SheetNo = placed.SheetNo;
    rec.X = placed.X;
    rec.Y = placed.Y;
    rec.X1 = placed.X1;
    rec.Y1 = placed.Y1;
    rec.Rotated = placed.Rotated ? 1 : 0;
    rec.PartId = placed.PartId;
    --PartTypes[placed.PartId - 1].Quantity;
    ++PlacedPartCount;
  }
  // The table holds the worst case of every input the lists accept, so
  // this guard never cuts a result short.
  OffcutCount = 0;
  for (const OffcutRecord& offcut : best.Offcuts) {
    if (OffcutCount >= MaxOffcuts) {
      Dialogs::ShowMessage(
          LanguageText(178, QString("Only the first %1 offcuts of this result are kept.")).arg(MaxOffcuts));
      break;
    }
    Offcuts[OffcutCount++] = offcut;
  }
  optimizer.reset();
  CalculationRunning = false;
  ScrollBar2->setValue(0);
  if (!ShowResults() && pagesBefore) {
    ShowPage(TabMain, pagesBefore->first);
    ShowPage(pag3, pagesBefore->second);
  }
}

void TMainForm::ConnectCalculationCommands() {
  connect(BStartAutoCalculation, &QPushButton::clicked, this, [this] {
    if (EndListEdits())
      BStartAutoCalculationClick();
  });
}
