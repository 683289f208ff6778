#pragma once
// The project details dialog: cover title, author and the client's data.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TPrProp : public QDialog {
  Q_OBJECT
 public:
  explicit TPrProp(QWidget* owner);

  QTabWidget* PageControl1 = nullptr;
  QWidget* Summary = nullptr;
  QLabel* lbl_title = nullptr;
  QLineEdit* cover_title = nullptr;
  QLabel* lbl_author = nullptr;
  QLineEdit* author = nullptr;
  QLabel* lbl_client = nullptr;
  QLabel* cl1 = nullptr;
  QLineEdit* cl_name = nullptr;
  QLabel* cl2 = nullptr;
  QLineEdit* cl_surname = nullptr;
  QLabel* cl3 = nullptr;
  QPlainTextEdit* cl_address = nullptr;  // three address lines
  QLabel* cl4 = nullptr;
  QLineEdit* cl_phone = nullptr;
  QLabel* cl5 = nullptr;
  QLineEdit* cl_note = nullptr;
  QPushButton* Button1 = nullptr;

  // Captions from the language texts.
  void ApplyTexts(const QString* texts);

  // Each time the dialog opens: the main form's project details into the
  // controls.
  void FormActivate();
  // OK: the controls back into the main form, and the dialog closes.
  void Button1Click();
  // Keeps the address to three lines: a fourth line is taken away and the
  // phone field gets the focus.
  void cl_addressChange();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ConnectEvents();
};

extern TPrProp* PrProp;
