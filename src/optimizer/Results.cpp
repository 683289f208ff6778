// The results display: report, diagrams and the commands a result enables.
#include "app/lmoxMain.h"
#include "platform/Dialogs.h"
#include "platform/LanguageText.h"
#include "report/StatMainForm.h"
#include "settings/BandFile.h"

#include <QAction>
#include <QDir>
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

namespace {
// Band prices the bill could not read were priced as 0: the user learns
// which band types and where to put them right.
void ReportUnreadBandPrices(const ReportWriter& writer, const QString& configDir) {
  if (writer.UnreadBandPrices.empty())
    return;
  QStringList lines;
  for (const ReportWriter::UnreadBandPrice& band : writer.UnreadBandPrices)
    lines << LanguageText(555, QStringLiteral("Edge band type %1 in %2 has a price that is not a number "
                                              "('%3'); its banding is priced as 0."))
                 .arg(band.Code, QDir::toNativeSeparators(BandFile::PathIn(configDir)), band.Price);
  Dialogs::ShowMessage(lines.join('\n'));
}
}  // namespace

bool TMainForm::RebuildStatistics() {
  MainFormReport report(*this);
  ReportWriter writer(report);
  writer.WithText = false;
  try {
    writer.Build();
  } catch (const std::exception&) {
    // A figure that cannot be worked out here is not shown as another copy
    // worked it out.
    ClearStatistics();
    RichEdit1.Clear();
    RichEdit2.Clear();
    return false;
  }
  // No result is displayed: a band price that does not read is named when
  // one is (the figures here do not depend on it).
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
    // Figures not worked out are not left standing under the titles of
    // this display (an opened job's stored figures are in its own unit).
    ClearStatistics();
    throw;
  }
  report.WriteTextLater(writer.TakeInput());
  ReportUnreadBandPrices(writer, ConfigDir);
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
