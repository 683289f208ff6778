// Editing the sheet and part grids in place: what may be selected, the check
// of an edited cell with the list totals, the grain column, the band-type
// editor over a band cell and deleting a row.
#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "app/MainImages.h"
#include "app/lmoxMain.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <limits>

namespace {
void ErrorAt(const QString& text, const QPoint& pos) {
  Dialogs::MessageDlgPos(text, Dialogs::Kind::Error, Dialogs::mbOK, pos.x(), pos.y());
}

// Sum of the quantity column over rows 1 to count. A quantity that is no
// whole number shows the conversion error and leaves the total as it was.
bool SumQuantities(const TStringGrid* grid, int count, int64_t& sum) {
  sum = 0;
  try {
    for (int r = 1; r <= count; ++r)
      sum += StrToInt(grid->Cells(3, r));
  } catch (const EConvertError& e) {
    Application->ShowException(&e);
    return false;
  }
  return true;
}

// The check of one cell shared by both grids: dimensions are rewritten in
// canonical form, quantities must be whole numbers and keep the total.
bool CheckListCell(TMainForm& f, TStringGrid* grid, int col, int row, int count, int32_t& total) {
  const QPoint pos = QCursor::pos();
  if (col == 1 || col == 2) {
    // A length the cell keeps exactly (the text it was shown with) is
    // checked already.
    if (CellKeptLength(grid, col, row) >= 0)
      return true;
    QString normalised;
    const QString typed = grid->Cells(col, row);
    const int32_t n = NormalizeDimensionText(typed, normalised, f.DimStyle, 2);
    if (n <= 0) {
      SetCellTyped(grid, col, row, typed, normalised, f.DimStyle);
      return true;
    }
    ErrorAt(n < LanguageTextCount ? f.LanguageTexts[n] : QString(), pos);
    grid->SetCell(col, row, f.CellTextBeforeEdit);
    return false;
  }
  if (col != 3)
    return true;
  int32_t value = 0;
  if (!TryStrToInt(grid->Cells(3, row), value)) {
    ErrorAt(f.LanguageTexts[272], pos);
    grid->SetCell(3, row, f.CellTextBeforeEdit);
    return false;
  }
  int64_t sum = 0;
  if (!SumQuantities(grid, count, sum))
    return true;  // this cell is fine; another row stops the total
  if (sum > std::numeric_limits<int32_t>::max() || sum < std::numeric_limits<int32_t>::min()) {
    // The total could not be kept: this quantity is refused.
    ErrorAt(f.LanguageTexts[272], pos);
    grid->SetCell(3, row, f.CellTextBeforeEdit);
    return false;
  }
  total = int32_t(sum);
  return true;
}
}  // namespace

bool TMainForm::ValidateSheetCell(int col, int row) {
  const bool ok = CheckListCell(*this, TableList, col, row, SheetRowCount, SheetListTotal);
  if (ok && col == 3)
    UpdateSheetCaption();
  return ok;
}

bool TMainForm::ValidatePartCell(int col, int row) {
  const bool ok = CheckListCell(*this, PartList, col, row, PartRowCount, PartListTotal);
  if (ok && col == 3)
    UpdatePartCaption();
  const bool taken = (col >= 1 && col <= 3) || (col >= 6 && col <= 9);  // size, count, bands
  if (ok && taken && PartList->Cells(col, row) != CellTextBeforeEdit)
    PartRowChanged(row);
  return ok;
}

void TMainForm::PartRowChanged(int row) {
  // The result names its parts by their rows and takes their sizes, grain
  // and bands from them: its diagrams, labels and saw job would show parts
  // that were never laid out, or leave out a row added since. It goes, with
  // its statistics (also those of a calculation that placed nothing), and
  // the next calculation lays out the list as it is.
  if (row >= 1 && ResultHeld())
    WithdrawResult();
}

// --- Selecting a cell and ending an edit ---

void TMainForm::TableListSelectCell(int col, int row, bool& canSelect) {
  if (row > SheetRowCount) {
    canSelect = false;
    return;
  }
  // Any move away from an edited cell checks it; a refused cell keeps the
  // cursor, and the text it had before the edit.
  if (TableList->EditorMode() && !ValidateSheetCell(TableList->Col(), TableList->Row())) {
    canSelect = false;
    return;
  }
  CellTextBeforeEdit = TableList->Cells(col, row);
}

void TMainForm::PartListSelectCell(int col, int row, bool& canSelect) {
  ComboBox1->hide();
  if (row > PartRowCount + 1 || PartRowCount == 0) {
    canSelect = false;
    return;
  }
  if (PartList->EditorMode() && !ValidatePartCell(PartList->Col(), PartList->Row())) {
    canSelect = false;
    return;
  }
  if (col == 5) {
    // The grain column only toggles; the cursor stays where it is.
    PartList->SetCell(5, row, PartList->Cells(5, row) == "0" ? "1" : "0");
    PartRowChanged(row);
    canSelect = false;
    return;
  }
  CellTextBeforeEdit = PartList->Cells(col, row);
  if (col >= 6 && col <= 9 && EdgeBanding) {
    const QRect cell = PartList->CellRect(col, row);
    if (cell.isEmpty())
      return;
    {
      const QSignalBlocker block(ComboBox1);
      const int index =
          ComboBox1->findText(PartList->Cells(col, row), Qt::MatchExactly | Qt::MatchCaseSensitive);
      ComboBox1->setCurrentIndex(index);
      ComboBox1->setEditText(PartList->Cells(col, row));
    }
    ComboBox1->setGeometry(
        QRect(cell.topLeft() + PartList->pos(),
              QSize(cell.width(), qMax(cell.height(), ComboBox1->minimumSizeHint().height()))));
    ComboBox1->show();
    ComboBox1->raise();
  }
}

void TMainForm::TableListGetEditText(int, int, QString& text) {
  CellTextBeforeEdit = text;
}

void TMainForm::PartListGetEditText(int, int, QString& text) {
  CellTextBeforeEdit = text;
  // Typing goes to the cell's own editor, which the band editor would hide.
  ComboBox1->hide();
}

void TMainForm::TableListSetEditText(int col, int row, const QString&) {
  if (SheetRowCount == 0 || TableList->EditorMode())
    return;
  // The cell that was edited is checked, wherever the cursor went.
  ValidateSheetCell(col, row);
}

void TMainForm::PartListSetEditText(int col, int row, const QString&) {
  if (PartRowCount == 0 || PartList->EditorMode())
    return;
  ValidatePartCell(col, row);
}

// --- The grain column ---

void TMainForm::PartListDrawCell(QPainter& canvas, int col, int row, const QRect& rect, bool selected) {
  if (col != 5 || row < 1 || row > PartRowCount + 1)
    return;
  const QPalette& palette = PartList->palette();
  canvas.fillRect(rect, selected ? palette.highlight() : palette.base());
  const QString flag = PartList->Cells(5, row);
  const QColor ink = selected ? palette.highlightedText().color() : palette.text().color();
  if (flag == "0")
    canvas.drawPixmap(rect.left() + 2, rect.top(), MainImages::ImageList2(15, ink));
  else if (flag == "1")
    canvas.drawPixmap(rect.left() + 2, rect.top(), MainImages::ImageList2(14, ink));
}

// --- Pop-up menus and deleting rows ---

void TMainForm::TableListMouseDown(Qt::MouseButton button, int x, int y) {
  if (SheetRowCount == 0) {
    Edit2->setFocus();
    return;
  }
  if (button != Qt::RightButton)
    return;
  int col = -1;
  TableList->MouseToCell(x, y, col, SheetMenuRow);
  PopupMenu2->popup(QCursor::pos());
}

void TMainForm::PartListMouseDown(Qt::MouseButton button, int x, int y) {
  if (PartRowCount == 0) {
    Edit6->setFocus();
    return;
  }
  if (button != Qt::RightButton)
    return;
  int col = -1;
  PartList->MouseToCell(x, y, col, PartMenuRow);
  PopupMenu1->popup(QCursor::pos());
}

namespace {
// Rows below `row` move up by one in columns first to last; the row that
// was last in use takes the row after it, so what stood in the first free
// row (a grain flag clicked there, say) stays the first free row's.
void RemoveRow(TStringGrid* grid, int row, int count, int first, int last) {
  for (int r = row; r <= count; ++r)
    for (int c = first; c <= last; ++c)
      CopyCell(grid, c, r + 1, c, r);  // exact lengths move with their rows
}
}  // namespace

void TMainForm::Deleterow1Click() {
  const int r = PartMenuRow;
  if (r < 1 || r > PartRowCount)
    return;
  PartList->SetEditorMode(false);
  ComboBox1->hide();
  RemoveRow(PartList, r, PartRowCount, 1, 17);
  --PartRowCount;
  // The rows below move up: the result would name the wrong parts.
  PartRowChanged(r);
  int64_t sum = 0;
  if (SumQuantities(PartList, PartRowCount, sum) && sum <= std::numeric_limits<int32_t>::max() &&
      sum >= std::numeric_limits<int32_t>::min())
    PartListTotal = int32_t(sum);
  UpdatePartCaption();
}

void TMainForm::Deleterow2Click() {
  const int r = SheetMenuRow;
  if (r < 1 || r > SheetRowCount)
    return;
  const QPoint pos = QCursor::pos();
  if (Dialogs::MessageDlgPos(LanguageTexts[14], Dialogs::Kind::Confirmation,
                             Dialogs::mbYes | Dialogs::mbNo | Dialogs::mbCancel, pos.x(),
                             pos.y()) != Dialogs::mrYes)
    return;
  TableList->SetEditorMode(false);
  RemoveRow(TableList, r, SheetRowCount, 1, 4);
  // The result's sheets go up with the rows below.
  std::vector<int32_t> movedTo(size_t(SheetRowCount) + 1, 0);
  for (int row = 1; row <= SheetRowCount; ++row)
    movedTo[size_t(row)] = row < r ? row : row == r ? 0 : row - 1;
  MoveResultSheetRows(movedTo);
  --SheetRowCount;
  int64_t sum = 0;
  if (SumQuantities(TableList, SheetRowCount, sum) && sum <= std::numeric_limits<int32_t>::max() &&
      sum >= std::numeric_limits<int32_t>::min())
    SheetListTotal = int32_t(sum);
  UpdateSheetCaption();
}

// --- The band-type editor ---

void TMainForm::ComboBox1Change() {
  if (!ComboBox1->isVisible())
    return;
  const QPoint corner = ComboBox1->pos() - PartList->pos();
  int col = -1;
  int row = -1;
  if (!PartList->MouseToCell(corner.x(), corner.y(), col, row) || col < 6 || col > 9 || row < 1)
    return;
  const QString text = ComboBox1->currentText();
  // A typed code that names no band type gives the edge no band.
  int band = ComboBox1->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (band >= LoadedBandTypes())
    band = -1;
  const QString before = PartList->Cells(col, row);
  SetPartBandCells(col, band, row);
  PartList->SetCell(col, row, text);
  if (text != before)
    PartRowChanged(row);
}

void TMainForm::ComboBox1Exit() {
  ComboBox1->hide();
}

void TMainForm::CheckBox1Click() {
  if (!CheckBox1->isChecked())
    return;
  const QPoint corner = CheckBox1->pos() - PartList->pos();
  int col = -1;
  int row = -1;
  if (PartList->MouseToCell(corner.x(), corner.y(), col, row) && row >= 1)
    PartList->SetCell(col, row, "x");
}

void TMainForm::PartListTopLeftChanged() {
  ComboBox1->hide();
  PartList->SetLeftCol(1);
}
