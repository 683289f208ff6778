#pragma once
// Label printing: which kinds of labels, which label style.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

class TfrmLabelPrint : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmLabelPrint(QWidget* owner);

  QFrame* Bevel2 = nullptr;  // frames the kinds
  QLabel* lblOutput = nullptr;
  QLabel* lblPart = nullptr;
  QCheckBox* chkPart = nullptr;
  QToolButton* btnPartSettings = nullptr;
  QLabel* lblUsedTable = nullptr;
  QCheckBox* chkUsedTable = nullptr;
  QToolButton* btnUsedTableSettings = nullptr;
  QLabel* lblOffcut = nullptr;
  QCheckBox* chkOffcut = nullptr;
  QToolButton* btnOffcutSettings = nullptr;
  QFrame* Bevel3 = nullptr;  // frames the style
  QLabel* lblLabelStyle = nullptr;
  QComboBox* cmbLabelStyle = nullptr;
  QToolButton* btnCustomizeLabel = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

  // Captions from the language texts.
  void ApplyTexts(const QString* texts);
};

extern TfrmLabelPrint* frmLabelPrint;
