#include "export/dlgExpHolzher.h"

#include "app/lmoxMain.h"
#include "export/HolzherExport.h"
#include "export/HolzherJob.h"
#include "platform/Dialogs.h"
#include "platform/MakeWidget.h"
#include "platform/Shell.h"

#include <QDir>
#include <QEvent>
#include <QPushButton>

TfrmExpHolzher* frmExpHolzher = nullptr;

namespace {
const QString TransferFailed = QStringLiteral("Neuspesno prebacivanje dokumenta");

void ShowTransferFailed() {
  Dialogs::MessageDlg(TransferFailed, Dialogs::Kind::Error, Dialogs::mbOK);
}
}  // namespace

TfrmExpHolzher::TfrmExpHolzher(QWidget* owner) : QDialog(owner) {
  setObjectName("frmExpHolzher");
  setWindowTitle(QStringLiteral("Holzher export"));
  // No close box: "Nastavi" is the way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(221, 202);
  move(695, 338);

  btnMasina1 = Make<QPushButton>(this, "btnMasina1", QStringLiteral("MASINA 1"));
  btnMasina1->setGeometry(16, 24, 193, 49);
  btnMasina2 = Make<QPushButton>(this, "btnMasina2", QStringLiteral("MASINA 2"));
  btnMasina2->setGeometry(16, 88, 193, 49);
  Button2 = Make<QPushButton>(this, "Button2", QStringLiteral("Nastavi"));
  Button2->setGeometry(72, 168, 75, 25);
  for (QPushButton* b : {btnMasina1, btnMasina2, Button2})
    b->setAutoDefault(false);
  setTabOrder(btnMasina1, btnMasina2);
  setTabOrder(btnMasina2, Button2);

  connect(btnMasina1, &QPushButton::clicked, this, [this] { btnMasina1Click(); });
  connect(btnMasina2, &QPushButton::clicked, this, [this] { btnMasina2Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { done(Dialogs::mrOk); });
}

bool TfrmExpHolzher::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate)
    FormActivate();
  return QDialog::event(e);
}

void TfrmExpHolzher::FormActivate() {
  btnMasina1->setEnabled(true);
  btnMasina2->setEnabled(true);
}

void TfrmExpHolzher::btnMasina1Click() {
  btnMasina1->setEnabled(false);
  TransferHolzherFiles(QStringLiteral("p"));
}

void TfrmExpHolzher::btnMasina2Click() {
  btnMasina2->setEnabled(false);
  TransferHolzherFiles(QStringLiteral("m"));
}

void TfrmExpHolzher::TransferHolzherFiles(const QString& drive) {
  try {
    const QString job = HolzherJobNumber(MainForm->PrnCounter);
    const QString source = HolzherJobFolder(MainForm->ConfigDir, job) + job;
    // Only a drive that is really there takes files: an unmounted folder
    // would keep them on this computer, where no saw sees them.
    QString root = Shell::DriveFolder(drive, MainForm->ConfigDir);
    if (!root.isEmpty() && !Shell::IsMountPoint(root))
      root.clear();
    const QString jobTarget = root + QStringLiteral("/Holzher/OptAuf/") + job;
    if (!root.isEmpty())
      QDir().mkdir(jobTarget);
    if (root.isEmpty() || !Shell::CopyFile(source + ".HHA", jobTarget + '/' + job + ".HHA", false))
      ShowTransferFailed();
    if (root.isEmpty() ||
        !Shell::CopyFile(source + ".HHM", root + QStringLiteral("/Holzher/OptMat/") + job + ".HHM", false))
      ShowTransferFailed();
  } catch (const std::exception&) {
    ShowTransferFailed();
  }
}
