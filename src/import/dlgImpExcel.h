#pragma once
// Import of the sheet list and the part list from an open Excel worksheet:
// the sheet half on the left, the part half on the right.
#include "import/SpreadsheetLink.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>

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

  // Handlers.
  void LinkToActiveTableWorksheetClick();
  void LinkToActiveElementWorksheetClick();
  void btnPreviewTableItemsClick();
  void btnPreviewElementItemsClick();
  void ImportTableDataClick();
  void ImportElementDataClick();
  void ButtonDoneClick();
  // Showing reads the remembered choices and, when XlAutoPref asks for it,
  // reopens the stored worksheets; closing writes the choices back and lets
  // go of the spreadsheet application.
  void FormShow();
  void FormClose();
  // Running spreadsheet-application processes.
  int32_t CountExcelProcesses();

  // The spreadsheet application. The dialog makes the program's link when it
  // first needs one; tests put their own in (null: the program's again).
  void SetSpreadsheetLink(std::shared_ptr<SpreadsheetLink> link);
  SpreadsheetLink* Link() { return &Excel(); }

  // Remembered choices of the two halves (section ImportExcel of the
  // settings file); a workbook path or sheet name of one blank means none.
  QString TableWorkbookPath;
  QString TableWorksheetName;
  QString TableColumnRanges[5];  // entries 1 to 4: the range of each preview column
  QString ElementWorkbookPath;
  QString ElementWorksheetName;
  QString ElementColumnRanges[5];

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The fields and controls of one half.
  struct HalfBinding {
    QString& workbookPath;
    QString& worksheetName;
    QString* ranges;
    QLabel* workbook;
    QLabel* worksheet;
    TStringGrid* grid;
    QPushButton* link;
    QPushButton* preview;
    QPushButton* import;
    bool sheetHalf;
  };
  HalfBinding TableHalf();
  HalfBinding ElementHalf();
  void LinkActiveWorksheet(const HalfBinding& half);
  void PreviewSelection(const HalfBinding& half);
  void ImportHalf(const HalfBinding& half);
  void ReopenStoredWorksheet(const HalfBinding& half);
  SpreadsheetLink::AttachResult AttachExcel();
  bool ReachSpreadsheet();
  SpreadsheetLink& Excel();
  void ShowWorkbookPath(QLabel* label, const QString& path, int maxWidth);
  // Dragging a preview column by its heading moves the column's cells.
  void MoveColumn(TStringGrid* grid, int from, int to);

  std::shared_ptr<SpreadsheetLink> ExcelApp;
  TStringGrid* dragGrid = nullptr;
  int dragFrom = -1;
};

extern TImportExcel* ImportExcel;
