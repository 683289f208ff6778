#include "export/dlgExpHolzher.h"

#include "app/lmoxMain.h"
#include "export/HolzherExport.h"
#include "export/HolzherJob.h"
#include "platform/Dialogs.h"
#include "platform/LanguageText.h"
#include "platform/MakeWidget.h"
#include "platform/SafeFile.h"
#include "platform/Shell.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPushButton>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

TfrmExpHolzher* frmExpHolzher = nullptr;

namespace {
const QString TransferFailed = QStringLiteral("Neuspesno prebacivanje dokumenta");

// The failure, and below it why.
void ShowTransferFailed(const QString& why) {
  Dialogs::MessageDlg(TransferFailed + QStringLiteral("\n\n") + why, Dialogs::Kind::Error, Dialogs::mbOK);
}

// Why a drive's folder takes no files; empty when it does. Only a folder
// on a file system mounted apart from the system's own (the saw's share, or
// a network mount that holds the shares as its subfolders) reaches a saw:
// anything else would keep the files on this computer.
QString DriveRefusal(const QString& drive, const QString& root, const QString& configDir) {
  if (root.isEmpty())
    return LanguageText(492, QStringLiteral("No folder is given for drive %1 in %2."))
        .arg(drive, QDir::toNativeSeparators(configDir + '/' + QLatin1String(Shell::DriveMapFile)));
  const QString mount = Shell::MountPointOf(root);
  if (mount.isEmpty())
    return LanguageText(493, QStringLiteral("The folder %1 of drive %2 does not exist."))
        .arg(QDir::toNativeSeparators(root), drive);
  if (mount == QLatin1String("/"))
    return LanguageText(
               494, QStringLiteral("The folder %1 of drive %2 is on this computer's system disk, not on a "
                                   "mounted drive: is the saw's share mounted?"))
        .arg(QDir::toNativeSeparators(root), drive);
  return {};
}

// Copies a file over its target; the reason when it cannot.
QString Copy(const QString& from, const QString& to) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly))
    return LanguageText(495, QStringLiteral("%1 cannot be read: %2"))
        .arg(QDir::toNativeSeparators(from), source.errorString());
  const QByteArray bytes = source.readAll();
  try {
    SafeFile::Write(to, bytes);
  } catch (const Exception& e) {
    return e.Message;
  }
  return {};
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
    const QString root = Shell::DriveFolder(drive, MainForm->ConfigDir);
    if (const QString refusal = DriveRefusal(drive, root, MainForm->ConfigDir); !refusal.isEmpty()) {
      // Both copies fail, each with its own box.
      ShowTransferFailed(refusal);
      ShowTransferFailed(refusal);
      return;
    }
    const QString jobTarget = root + QStringLiteral("/Holzher/OptAuf/") + job;
    // A job folder that cannot be made is the reason the job file fails.
    const int notMade = ::mkdir(QFile::encodeName(jobTarget).constData(), 0777) == 0 ? 0 : errno;
    if (notMade != 0 && notMade != EEXIST)
      ShowTransferFailed(
          LanguageText(12, QStringLiteral("The file %1 could not be written: %2"))
              .arg(QDir::toNativeSeparators(jobTarget), QString::fromLocal8Bit(std::strerror(notMade))));
    else if (const QString why = Copy(source + ".HHA", jobTarget + '/' + job + ".HHA"); !why.isEmpty())
      ShowTransferFailed(why);
    if (const QString why = Copy(source + ".HHM", root + QStringLiteral("/Holzher/OptMat/") + job + ".HHM");
        !why.isEmpty())
      ShowTransferFailed(why);
  } catch (const std::exception& e) {
    ShowTransferFailed(QString::fromUtf8(e.what()));
  }
}
