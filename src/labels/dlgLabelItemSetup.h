#pragma once
// What a label of one kind carries: for each of ten fields whether it is
// printed, its leading text, bold and font size; and the label border.
#include "labels/lmoxlabelsv1.h"
#include "platform/Xml.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfrmLabelItemSetup : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmLabelItemSetup(QWidget* owner);

  QLabel* lblOutput = nullptr;
  QLabel* lblLeadingText = nullptr;
  QLabel* lblBold = nullptr;
  QLabel* lblFontSize = nullptr;

  QLabel* lblSize = nullptr;
  QCheckBox* chkSize = nullptr;
  QLineEdit* txtSize = nullptr;
  QCheckBox* chkSizeBold = nullptr;
  QSpinBox* spnSize = nullptr;
  QLabel* lblName = nullptr;
  QCheckBox* chkName = nullptr;
  QLineEdit* txtName = nullptr;
  QCheckBox* chkNameBold = nullptr;
  QSpinBox* spnName = nullptr;
  QLabel* lblCompany = nullptr;
  QCheckBox* chkCompany = nullptr;
  QLineEdit* txtCompany = nullptr;
  QCheckBox* chkCompanyBold = nullptr;
  QSpinBox* spnCompany = nullptr;
  QLabel* lblProject = nullptr;
  QCheckBox* chkProject = nullptr;
  QLineEdit* txtProject = nullptr;
  QCheckBox* chkProjectBold = nullptr;
  QSpinBox* spnProject = nullptr;
  QLabel* lblAuthor = nullptr;
  QCheckBox* chkAuthor = nullptr;
  QLineEdit* txtAuthor = nullptr;
  QCheckBox* chkAuthorBold = nullptr;
  QSpinBox* spnAuthor = nullptr;
  QLabel* lblClient = nullptr;
  QCheckBox* chkClient = nullptr;
  QLineEdit* txtClient = nullptr;
  QCheckBox* chkClientBold = nullptr;
  QSpinBox* spnClient = nullptr;
  QLabel* lblAddress = nullptr;
  QCheckBox* chkAddress = nullptr;
  QLineEdit* txtAddress = nullptr;
  QCheckBox* chkAddressBold = nullptr;
  QSpinBox* spnAddress = nullptr;
  QLabel* lblPhone = nullptr;
  QCheckBox* chkPhone = nullptr;
  QLineEdit* txtPhone = nullptr;
  QCheckBox* chkPhoneBold = nullptr;
  QSpinBox* spnPhone = nullptr;
  QLabel* lblNote = nullptr;
  QCheckBox* chkNote = nullptr;
  QLineEdit* txtNote = nullptr;
  QCheckBox* chkNoteBold = nullptr;
  QSpinBox* spnNote = nullptr;
  QLabel* lblDate = nullptr;
  QCheckBox* chkDate = nullptr;
  QLineEdit* txtDate = nullptr;
  QCheckBox* chkDateBold = nullptr;
  QSpinBox* spnDate = nullptr;

  QLabel* lblBorder = nullptr;
  QCheckBox* chkBorder = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

  // Captions from the language texts.
  void ApplyTexts(const QString* texts);

  TXMLDocument XMLDocument;

  // Each showing loads the kind the label print dialog names.
  void FormActivate();
  // Saves; the dialog closes only when the file was written.
  void btnOKClick();
  void btnCancelClick();
  // The controls from and to the kind's content in the label file (1 parts,
  // 2 used sheets, 3 offcuts). The load shows every value that reads; one
  // that is missing or does not read is shown with its default and named
  // (false), and the save writes it, so the kind can be repaired here. A
  // file that does not read at all shows nothing and the save writes
  // nothing. A failed save leaves the file as it was.
  bool LoadLabelItems(int kind);
  bool SaveLabelItems(int kind);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct FieldControls {
    QCheckBox* output;
    QLineEdit* text;
    QCheckBox* bold;
    QSpinBox* size;
  };
  // The ten rows, in the order of the fields on a label.
  FieldControls Row(int field) const;
  // Whether the last load reached the kind's content in the file.
  bool contentShown = false;
};

extern TfrmLabelItemSetup* frmLabelItemSetup;
