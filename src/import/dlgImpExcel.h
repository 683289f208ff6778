#pragma once
// Import of the sheet list and the part list from an open Excel worksheet:
// the sheet half on the left, the part half on the right.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class TStringGrid;

class TImportExcel : public QDialog {
  Q_OBJECT
 public:
  explicit TImportExcel(QWidget* owner);

  // Sheet half.
  QLabel* Label13 = nullptr;  // heading of the half
  QFrame* Bevel2 = nullptr;
  QLabel* Label12 = nullptr;
  QLabel* WorkB = nullptr;
  QLabel* Label14 = nullptr;
  QLabel* WorkS = nullptr;
  QFrame* Bevel3 = nullptr;
  QPushButton* LinkToActiveTableWorksheet = nullptr;
  QPushButton* btnPreviewTableItems = nullptr;
  QPushButton* ImportTableData = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  TStringGrid* StringGrid1 = nullptr;

  // Part half.
  QLabel* Label3 = nullptr;  // heading of the half
  QFrame* Bevel1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* WorkBE = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* WorkSE = nullptr;
  QFrame* Bevel4 = nullptr;
  QPushButton* LinkToActiveElementWorksheet = nullptr;
  QPushButton* btnPreviewElementItems = nullptr;
  QPushButton* ImportElementData = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label11 = nullptr;
  TStringGrid* StringGrid2 = nullptr;

  QPushButton* ButtonDone = nullptr;

  // Captions from the language texts.
  void ApplyTexts(const QString* texts);
};

extern TImportExcel* ImportExcel;
