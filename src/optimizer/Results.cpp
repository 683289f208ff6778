// The results display: report, diagrams and the commands a result enables.
#include "app/lmoxMain.h"
#include "platform/Dialogs.h"
#include "report/StatMainForm.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

void TMainForm::ClearStatistics() {
  for (QLabel* label : {Label34, Label33, Label32, Label31, Label30, Label29, Label41, Label55})
    label->clear();
}

bool TMainForm::ResultHeld() const {
  if (PlacedPartCount > 0 || OffcutCount > 0 || UsedSheetCount > 0 || LayoutGroupCount > 0)
    return true;
  // A calculation that placed nothing leaves only its statistics.
  return StatisticsShown();
}

bool TMainForm::StatisticsShown() const {
  for (const QLabel* label : {Label34, Label33, Label32, Label31, Label30, Label29, Label41, Label55})
    if (!label->text().isEmpty() && label->text() != StatisticPlaceholder)
      return true;
  return false;
}

bool TMainForm::RebuildStatistics() {
  MainFormReport report(*this);
  ReportWriter writer(report);
  writer.WithText = false;
  try {
    writer.Build();
  } catch (const std::exception&) {
    // A figure that cannot be worked out here (a band price of this copy's
    // band types that does not read) is not shown as another copy worked
    // it out; the calculation names the fault when it meets it.
    ClearStatistics();
    RichEdit1.Clear();
    RichEdit2.Clear();
    return false;
  }
  report.WriteTextLater(writer.TakeInput());
  return true;
}

void TMainForm::WithdrawResult() {
  PlacedPartCount = 0;
  OffcutCount = 0;
  UsedSheetCount = 0;
  LayoutGroupCount = 0;
  SurplusAppliedFor = 0;
  SheetsSubtractedFor = 0;
  ClearStatistics();
  RichEdit1.Clear();
  RichEdit2.Clear();
  ShowPage(pag3, false);
  BAddSurplus->setEnabled(false);
  TableMinus->setEnabled(false);
  Print1->setEnabled(false);
  ToolButton8->setEnabled(false);
}

void TMainForm::ShowPage(QWidget* page, bool visible) {
  const int index = PageControl1->indexOf(page);
  if (PageControl1->isTabVisible(index) != visible)
    PageControl1->setTabVisible(index, visible);
}

bool TMainForm::ShowResults() {
  // The numbers and the captions now; the report and the bill when
  // somebody looks at them or prints them.
  MainFormReport report(*this);
  ReportWriter writer(report);
  writer.WithText = false;
  try {
    writer.Build();  // regroups the layouts first
  } catch (...) {
    report.WriteTextLater(writer.TakeInput());  // the text up to the refusal
    throw;
  }
  report.WriteTextLater(writer.TakeInput());
  if (int64_t(PartsToPlace) > int64_t(writer.PlacedCount)) {
    Dialogs::ShowMessage(LanguageTexts[20]);
    return false;
  }
  ShowPage(TabMain, true);
  ShowPage(pag3, true);
  ShowPage(TabManualCalc, false);
  ScrollBar2Change();
  EnableStockUpdates();
  Print1->setEnabled(true);
  ToolButton8->setEnabled(true);
  return true;
}
