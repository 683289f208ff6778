#pragma once
// The label style editor: label size, margins, gutters and the rows and
// columns of labels on a sheet, with a sample sheet.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TCSpinButton;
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

 private:
  void AlignRowCaptions();
};

extern TcstLabel* cstLabel;
