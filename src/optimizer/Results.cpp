// The results display: report, diagrams and the commands a result enables.
#include "app/lmoxMain.h"
#include "platform/Dialogs.h"
#include "platform/PaintBox.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

void TMainForm::ShowResults() {
  GroupLayouts();
  if (PlacedPartCount < PartsToPlace) {
    Dialogs::ShowMessage(LanguageTexts[20]);
    return;
  }
  PageControl1->setTabVisible(PageControl1->indexOf(TabMain), true);
  PageControl1->setTabVisible(PageControl1->indexOf(pag3), true);
  PageControl1->setTabVisible(PageControl1->indexOf(TabManualCalc), false);
  Image5->update();
  BAddSurplus->setEnabled(true);
  TableMinus->setEnabled(true);
  Print1->setEnabled(true);
  ToolButton8->setEnabled(true);
}
