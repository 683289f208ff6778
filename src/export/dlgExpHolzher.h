#pragma once
// Copies the two files of the last saw job from the local job folder to one
// of the two saws' drives: "MASINA 1" to drive p, "MASINA 2" to drive m.
#include <QDialog>

class QPushButton;

class TfrmExpHolzher : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmExpHolzher(QWidget* owner);

  QPushButton* btnMasina1 = nullptr;
  QPushButton* btnMasina2 = nullptr;
  QPushButton* Button2 = nullptr;  // "Nastavi": closes the form

  // Copies <job>.HHA into <d>/Holzher/OptAuf/<job>/ and <job>.HHM into
  // <d>/Holzher/OptMat/, the job being the one the counter names. Each copy
  // that fails shows its error with the reason; a drive whose folder is not
  // on a mounted file system apart from the system's own fails both copies.
  void TransferHolzherFiles(const QString& drive);
  // Each button works once per activation of the form.
  void btnMasina1Click();
  void btnMasina2Click();
  void FormActivate();

 protected:
  bool event(QEvent* e) override;
};

extern TfrmExpHolzher* frmExpHolzher;
