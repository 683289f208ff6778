#pragma once
// The print options panel: layouts per printed page, cover page and report.
// It is shown only inside the print dialog.
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;

class TPrnEx : public QDialog {
  Q_OBJECT
 public:
  explicit TPrnEx(QWidget* owner);

  QGroupBox* RadioGroup1 = nullptr;          // layouts per page: items "1", "2", "4"
  QButtonGroup* RadioGroup1Items = nullptr;  // ids 0, 1, 2 are the item indexes
  QLabel* Image1 = nullptr;
  QCheckBox* chk_print_cover = nullptr;
  QFrame* Panel2 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QCheckBox* chk_print_report = nullptr;

  // Captions from the language texts; the form's own caption is never shown.
  void ApplyTexts(const QString* texts);

  // The boxes write the main form's print choices as they change.
  void chk_print_coverClick();
  void chk_print_reportClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

extern TPrnEx* PrnEx;
