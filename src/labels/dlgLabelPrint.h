#pragma once
// Label printing: which kinds of labels, which label style.
#include "labels/LabelPrinting.h"
#include "platform/Xml.h"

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

  // The kind whose content the label content dialog edits: 1 parts, 2 used
  // sheets, 3 offcuts.
  int LabelKind = 1;
  TXMLDocument XMLDocument;

  void FormActivate();
  void btnCustomizeLabelClick();
  void btnPartSettingsClick();
  void btnUsedTableSettingsClick();
  void btnOffcutSettingsClick();
  void btnPrintClick();
  void btnOKClick();
  void btnCancelClick();
  // The choices from and to the label file: the style chosen and whether
  // each kind is printed. False, after saying why, when the file does not
  // give or take them (a failed load changes no control).
  bool LoadLabelPrintSettings();
  bool SaveLabelPrintSettings();
  // Prints the labels of the kinds asked for in the style chosen. True when
  // the dialog may close: printed, nothing asked for, or the print dialog
  // cancelled; false, after saying why, when the labels could not be
  // printed.
  bool PrintLabelPages(bool parts, bool offcuts, bool usedSheets);
  QString ConvertLabelUnit(const QString& value, int fromUnit, int toUnit) const;
  // The job and the result as the labels show them.
  LabelPrintJob MakeLabelPrintJob() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void EditContent(int kind, int caption);
};

extern TfrmLabelPrint* frmLabelPrint;
