#include "optimizer/Progress.h"

#include "app/lmoxMain.h"

#include <QProgressBar>
#include <QShowEvent>

TwndProgress* wndProgress = nullptr;

TwndProgress::TwndProgress(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("wndProgress");
  setWindowTitle(QString());
  setModal(false);
  setFixedSize(235, 46);
  Bar1 = new QProgressBar(this);
  Bar1->setObjectName("Bar1");
  Bar1->setRange(0, 100);
  Bar1->setValue(0);
  Bar1->setGeometry(14, 16, 209, 17);
  Bar1->setTextVisible(false);
}

// Centred over the main window each time it is shown.
void TwndProgress::showEvent(QShowEvent* event) {
  if (MainForm) {
    const QRect main = MainForm->frameGeometry();
    move(main.center() - QPoint(width() / 2, height() / 2));
  }
  QDialog::showEvent(event);
}
