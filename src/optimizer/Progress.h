#pragma once
// The progress window of both calculations, shown modeless while one runs.
#include <QDialog>

class QProgressBar;

class TwndProgress : public QDialog {
  Q_OBJECT
 public:
  explicit TwndProgress(QWidget* owner);
  QProgressBar* Bar1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TwndProgress* wndProgress;
