#pragma once
// The label style editor: label size, margins, gutters and the rows and
// columns of labels on a sheet, with a sample sheet.
#include "labels/LabelPrinting.h"
#include "platform/Xml.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TCanvas;
class TCSpinButton;
class TControlCanvas;
class TPaintBox;

class TcstLabel : public QDialog {
  Q_OBJECT
 public:
  explicit TcstLabel(QWidget* owner);

  QGroupBox* grpLabelStyle = nullptr;
  QComboBox* cmbLabelStyle = nullptr;
  QPushButton* BitBtn1 = nullptr;  // add a style
  QPushButton* BitBtn2 = nullptr;  // delete the selected style

  QGroupBox* grpLabelSize = nullptr;
  QLabel* lblSizeWidth = nullptr;
  QLineEdit* txtSizeWidth = nullptr;
  TCSpinButton* CSpinButton1 = nullptr;
  QComboBox* cmbSizeUnit = nullptr;
  QLabel* lblSizeLength = nullptr;
  QLineEdit* txtSizeLength = nullptr;
  TCSpinButton* CSpinButton2 = nullptr;
  QLabel* lblSizeLengthUnit = nullptr;

  QGroupBox* grpMargins = nullptr;
  QLabel* lblMarginLeft = nullptr;
  QLineEdit* txtMarginLeft = nullptr;
  TCSpinButton* CSpinButton3 = nullptr;
  QComboBox* cmbMarginUnit = nullptr;
  QLabel* lblMarginRight = nullptr;
  QLineEdit* txtMarginRight = nullptr;
  TCSpinButton* CSpinButton4 = nullptr;
  QLabel* lblMarginRightUnit = nullptr;
  QLabel* lblMarginTop = nullptr;
  QLineEdit* txtMarginTop = nullptr;
  TCSpinButton* CSpinButton5 = nullptr;
  QLabel* lblMarginTopUnit = nullptr;
  QLabel* lblMarginBottom = nullptr;
  QLineEdit* txtMarginBottom = nullptr;
  TCSpinButton* CSpinButton6 = nullptr;
  QLabel* lblMarginBottomUnit = nullptr;

  QGroupBox* grpGutters = nullptr;
  QLabel* lblGutterHorizontal = nullptr;
  QLineEdit* txtGutterHorizontal = nullptr;
  TCSpinButton* CSpinButton7 = nullptr;
  QComboBox* cmbGutterUnit = nullptr;
  QLabel* lblGutterVertical = nullptr;
  QLineEdit* txtGutterVertical = nullptr;
  TCSpinButton* CSpinButton8 = nullptr;
  QLabel* lblGutterVerticalUnit = nullptr;

  QGroupBox* grpLayout = nullptr;
  QLabel* lblLayoutRows = nullptr;
  QSpinBox* spnLayoutRows = nullptr;
  QLabel* lblLayoutColumns = nullptr;
  QSpinBox* spnLayoutColumns = nullptr;

  TPaintBox* LayoutSample = nullptr;
  QPushButton* Button1 = nullptr;  // O.K.
  QPushButton* Button2 = nullptr;  // Cancel

  // Captions from the language texts; the O.K. and Cancel buttons keep theirs.
  void ApplyTexts(const QString* texts);

  // --- The style shown and the label file ---
  TXMLDocument XMLDocument;
  int CurrentLabelIndex = 0;  // the Label the fields show
  // The unit each group's texts stand in (0 mm, 1 cm, 2 inch).
  int CurrentSizeUnit = 0;
  int CurrentMarginUnit = 0;
  int CurrentGutterUnit = 0;
  // The text of the numeric field that got the focus last.
  QString TextBeforeEdit;
  // The default printer's resolution and offsets for the margin test; false
  // when there is no printer (the margins are then not limited). Tests put
  // their own printer here.
  std::function<bool(LabelPrinterMetrics&)> DefaultPrinterMetrics;

  // Shows the style at index (-1: the file's active one) and refills the
  // style list. False, after saying why, when the file does not give it.
  bool LoadLabelStyle(int index, bool reportFailure = true);
  enum class TSaveResult { Saved, MarginsRaised, Failed };
  // Writes the fields into the style at index and makes it the active one.
  // MarginsRaised when the user let the margin test raise a margin (the
  // raised margin is written and shown); Failed, after saying why, when the
  // file was not written.
  TSaveResult SaveLabelStyle(int index);
  void AddLabelStyle(const QString& name);
  void DeleteLabelStyle(int index);
  QString ConvertLabelUnit(const QString& value, int fromUnit, int toUnit) const;

  // --- Handlers ---
  void FormActivate();
  void cmbLabelStyleChange();
  void cmbLabelStyleCloseUp() {}
  void BitBtn1Click();
  void BitBtn2Click();
  void Button1Click();
  void Button2Click();
  void cmbSizeUnitChange();
  void cmbMarginUnitChange();
  void cmbGutterUnitChange();
  void spnLayoutRowsChange();
  void spnLayoutColumnsChange();
  void LayoutSamplePaint();
  // The surface of LayoutSample and the canvas the sample is drawn on (tests
  // put a recording canvas here).
  TControlCanvas* LayoutSampleSurface = nullptr;
  TCanvas* LayoutSampleCanvas = nullptr;

  void txtSizeWidthEnter() { FieldEnter(txtSizeWidth); }
  void txtSizeWidthExit() { FieldExit(txtSizeWidth); }
  void txtSizeWidthChange() { FieldChange(txtSizeWidth); }
  void txtSizeLengthEnter() { FieldEnter(txtSizeLength); }
  void txtSizeLengthExit() { FieldExit(txtSizeLength); }
  void txtSizeLengthChange() { FieldChange(txtSizeLength); }
  void txtMarginLeftEnter() { FieldEnter(txtMarginLeft); }
  void txtMarginLeftExit() { FieldExit(txtMarginLeft); }
  void txtMarginLeftChange() { FieldChange(txtMarginLeft); }
  void txtMarginRightEnter() { FieldEnter(txtMarginRight); }
  void txtMarginRightExit() { FieldExit(txtMarginRight); }
  void txtMarginRightChange() { FieldChange(txtMarginRight); }
  void txtMarginTopEnter() { FieldEnter(txtMarginTop); }
  void txtMarginTopExit() { FieldExit(txtMarginTop); }
  void txtMarginTopChange() { FieldChange(txtMarginTop); }
  void txtMarginBottomEnter() { FieldEnter(txtMarginBottom); }
  void txtMarginBottomExit() { FieldExit(txtMarginBottom); }
  void txtMarginBottomChange() { FieldChange(txtMarginBottom); }
  void txtGutterHorizontalEnter() { FieldEnter(txtGutterHorizontal); }
  void txtGutterHorizontalExit() { FieldExit(txtGutterHorizontal); }
  void txtGutterHorizontalChange() { FieldChange(txtGutterHorizontal); }
  void txtGutterVerticalEnter() { FieldEnter(txtGutterVertical); }
  void txtGutterVerticalExit() { FieldExit(txtGutterVertical); }
  void txtGutterVerticalChange() { FieldChange(txtGutterVertical); }
  void CSpinButton1UpClick() { SpinUp(txtSizeWidth); }
  void CSpinButton1DownClick() { SpinDown(txtSizeWidth); }
  void CSpinButton2UpClick() { SpinUp(txtSizeLength); }
  void CSpinButton2DownClick() { SpinDown(txtSizeLength); }
  void CSpinButton3UpClick() { SpinUp(txtMarginLeft); }
  void CSpinButton3DownClick() { SpinDown(txtMarginLeft); }
  void CSpinButton4UpClick() { SpinUp(txtMarginRight); }
  void CSpinButton4DownClick() { SpinDown(txtMarginRight); }
  void CSpinButton5UpClick() { SpinUp(txtMarginTop); }
  void CSpinButton5DownClick() { SpinDown(txtMarginTop); }
  void CSpinButton6UpClick() { SpinUp(txtMarginBottom); }
  void CSpinButton6DownClick() { SpinDown(txtMarginBottom); }
  void CSpinButton7UpClick() { SpinUp(txtGutterHorizontal); }
  void CSpinButton7DownClick() { SpinDown(txtGutterHorizontal); }
  void CSpinButton8UpClick() { SpinUp(txtGutterVertical); }
  void CSpinButton8DownClick() { SpinDown(txtGutterVertical); }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape does not close the editor: its edits are dropped only by Cancel
  // or the close box.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void AlignRowCaptions();
  void ConnectEvents();
  void FieldEnter(QLineEdit* field);
  void FieldExit(QLineEdit* field);
  void FieldChange(QLineEdit* field);
  void SpinUp(QLineEdit* field);
  void SpinDown(QLineEdit* field);
  // Text written into a field only when it differs, so that an unchanged
  // text raises no change.
  static void SetFieldText(QLineEdit* field, const QString& text);
  // The field that has the focus, left as a click elsewhere would leave it.
  void LeaveFocusedField();
  // A group's unit selector changed: its texts are converted into the new
  // unit, or, when one of them is not a number, none is and the selector
  // returns to the group's unit.
  void ChangeGroupUnit(QComboBox* selector, std::initializer_list<QLineEdit*> fields,
                       std::initializer_list<QLabel*> captions, int& currentUnit);
  void InvalidateSample();
  static void SelectUnit(QComboBox* selector, int unit);
};

extern TcstLabel* cstLabel;
