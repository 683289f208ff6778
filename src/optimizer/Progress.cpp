#include "optimizer/Progress.h"

#include "app/lmoxMain.h"

#include <QProgressBar>
#include <QShowEvent>
#include <QStyle>

TwndProgress* wndProgress = nullptr;

TwndProgress::TwndProgress(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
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
  setWindowIcon(style()->standardIcon(QStyle::SP_BrowserReload));
}

// Centred over the main window each time it is shown: outer frame over
// outer frame (before the first show the frame is not known yet).
void TwndProgress::showEvent(QShowEvent* event) {
  if (MainForm) {
    const QRect main = MainForm->frameGeometry();
    const QSize outer = frameGeometry().size();
    move(main.x() + (main.width() - outer.width()) / 2, main.y() + (main.height() - outer.height()) / 2);
  }
  QDialog::showEvent(event);
}
