#pragma once
// Asks for the name of a new label style.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TLabelNew : public QDialog {
  Q_OBJECT
 public:
  explicit TLabelNew(QWidget* owner);

  QLabel* lblNewLabelName = nullptr;
  QLineEdit* txtNewLabelName = nullptr;  // keeps its text between showings
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

  // Captions from the language texts; the name field is left alone.
  void ApplyTexts(const QString* texts);

  // Any name is accepted, an empty or repeated one included.
  void btnOKClick();
  void btnCancelClick();
};

extern TLabelNew* LabelNew;
