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
  // each kind is printed. The load shows each value that reads; one that
  // does not is shown off (no style chosen) and the load returns false
  // after saying which (a file that does not read changes no control). The
  // save writes what the load read and what the user has set since, never
  // a value the file did not give; false, after saying why, when the file
  // does not take them.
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
  QCheckBox* KindCheck(int kind) const;

  // What the last load showed and whether the file gave it, so that the
  // save leaves in the file what did not read and the user left alone.
  struct ShownSettings {
    bool StylesRead = false;
    bool ActiveRead = false;
    int Active = -1;
    bool OutputRead[3] = {};
    bool Output[3] = {};
  } shown;
};

extern TfrmLabelPrint* frmLabelPrint;
