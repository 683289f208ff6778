// The entry rows above the sheet and part lists: moving from field to field,
// checking what was typed, appending rows, clearing the lists and the grain
// flag of all parts.
#include "app/Dimension_tools.h"
#include "app/LanguageFile.h"
#include "app/GivenLength.h"
#include "app/MainImages.h"
#include "app/lmoxMain.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/StringGrid.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <limits>

namespace {
constexpr int Enter = 13;
constexpr int CapsLockOrCtrlT = 20;  // key code of Caps Lock, typed character of Ctrl+T
constexpr int CtrlI = 9;
constexpr int DownKey = 40;

bool NextFieldKey(int key) {
  return key == Enter || key == CapsLockOrCtrlT;
}

// A field the program moves to takes what is typed next in place of its
// text, as a field reached with Tab does.
void FocusField(QLineEdit* field) {
  field->setFocus();
  field->selectAll();
}

void ErrorAt(const QString& text, const QPoint& pos) {
  Dialogs::MessageDlgPos(text, Dialogs::Kind::Error, Dialogs::mbOK, pos.x(), pos.y());
}

QString SheetListFull() {
  return LanguageText(181, QStringLiteral("The sheet list is full: it holds at most %1 rows."));
}
QString PartListFull() {
  return LanguageText(182, QStringLiteral("The part list is full: it holds at most %1 rows."));
}
const QString LengthEdgesHint = QStringLiteral(
    "0 (no edge banding on this part),1 (edge band one length),2 (edge band both lengths) are valid entries");
const QString WidthEdgesHint = QStringLiteral(
    "0 (no edge banding on this part),1 (edge band one width),2 (edge band both widths) are valid entries");
}  // namespace

// --- Moving between fields ---

void TMainForm::Edit1KeyDown(int key) {
  if (key == Enter || key == CapsLockOrCtrlT)
    FocusField(Edit2);
}

void TMainForm::Edit2KeyPress(int key) {
  if (NextFieldKey(key))
    FocusField(Edit3);
}

void TMainForm::Edit3KeyPress(int key) {
  if (NextFieldKey(key))
    FocusField(Edit4);
}

void TMainForm::Edit2KeyDown(int key) {
  if (key == DownKey)
    FocusField(EditPartsIni);
}

void TMainForm::Edit3KeyDown(int key) {
  if (key == DownKey)
    FocusField(EditPartsIni);
}

void TMainForm::EditPartsIniKeyPress(int key) {
  if (NextFieldKey(key))
    FocusField(Edit6);
}

void TMainForm::Edit6KeyPress(int key) {
  if (NextFieldKey(key))
    FocusField(EdgeBanding ? Edit16 : Edit7);
}

void TMainForm::Edit7KeyPress(int key) {
  if (NextFieldKey(key))
    FocusField(EdgeBanding ? Edit17 : EPartNumber);
}

void TMainForm::Edit16KeyPress(int key) {
  if (key != Enter && key != CtrlI)
    return;
  const QString t = Edit16->text();
  if (t == "0" || t == "1" || t == "2") {
    FocusField(Edit7);
    return;
  }
  Dialogs::ShowMessage(LanguageTexts[18]);
  Edit16->setText("0");
}

void TMainForm::Edit17KeyPress(int key) {
  if (key != Enter && key != CtrlI)
    return;
  const QString t = Edit17->text();
  if (t == "0" || t == "1" || t == "2") {
    FocusField(EPartNumber);
    return;
  }
  Dialogs::ShowMessage(LanguageTexts[18]);
  Edit17->setText("0");
}

// --- Checks when a field is left ---

namespace {
// Rewrites a dimension field in the canonical text of the display unit, or
// shows why it cannot be read, empties it and gives it the focus back.
void CheckDimensionField(TMainForm& f, QLineEdit* field, const QPoint& pos) {
  const QString text = field->text();
  if (text.isEmpty() || EditKeepsLength(field))
    return;
  QString normalised;
  const int32_t n = NormalizeDimensionText(text, normalised, f.DimStyle, 2);
  if (n <= 0) {
    SetEditTyped(field, text, normalised, f.DimStyle);
    return;
  }
  ErrorAt(n < LanguageTextCount ? f.LanguageTexts[n] : QString(), pos);
  field->clear();
  FocusField(field);
}

QPoint BesideSheetField(const TMainForm& f, const QWidget* field) {
  return QPoint(f.x() + field->x() - 80, f.y() + field->y() + 120);
}

// A count of banded edges must end up 0, 1 or 2.
void CheckEdgeCount(QLineEdit* field, const QString& hint) {
  int32_t value = 0;
  const QString text = field->text();
  if (!text.isEmpty() && TryStrToInt(text, value) && value >= 0 && value <= 2)
    return;
  ErrorAt(hint, QCursor::pos());
  field->setText("0");
  FocusField(field);
}
}  // namespace

void TMainForm::Edit2Exit() {
  CheckDimensionField(*this, Edit2, BesideSheetField(*this, Edit2));
}
void TMainForm::Edit3Exit() {
  CheckDimensionField(*this, Edit3, BesideSheetField(*this, Edit3));
}
void TMainForm::Edit6Exit() {
  CheckDimensionField(*this, Edit6, QCursor::pos());
}
void TMainForm::Edit7Exit() {
  CheckDimensionField(*this, Edit7, QCursor::pos());
}
void TMainForm::Edit16Exit() {
  CheckEdgeCount(Edit16, LengthEdgesHint);
}
void TMainForm::Edit17Exit() {
  CheckEdgeCount(Edit17, WidthEdgesHint);
}

// --- Appending rows ---

void TMainForm::Edit4KeyPress(int key) {
  if (!NextFieldKey(key))
    return;
  const QPoint pos(x() + Edit4->x() - 90, y() + Edit4->y() + 120);
  double number = 0;
  const bool isNumber = TryStrToFloat(Edit4->text(), number);
  if (Edit2->text().isEmpty() || Edit3->text().isEmpty() || (isNumber && !(number > 0))) {
    ErrorAt(LanguageTexts[2], pos);
    return;
  }
  int32_t quantity = 0;
  if (!isNumber || !TryStrToInt(Edit4->text(), quantity) ||
      int64_t(SheetListTotal) + quantity > std::numeric_limits<int32_t>::max()) {
    ErrorAt(LanguageTexts[207], pos);
    return;
  }
  if (SheetRowCount >= MaxSheetRows) {
    ErrorAt(SheetListFull().arg(MaxSheetRows), pos);
    return;
  }
  const int r = ++SheetRowCount;
  SheetListTotal += quantity;
  UpdateSheetCaption();
  // A length kept exactly through a unit change goes with its text.
  CopyEditToCell(Edit2, TableList, 1, r);
  CopyEditToCell(Edit3, TableList, 2, r);
  TableList->SetCell(3, r, Edit4->text());
  TableList->SetCell(4, r, Edit1->text());
  Edit4->setText("1");
  FocusField(Edit2);
  PageControl1->setTabVisible(PageControl1->indexOf(pag3), false);
  if (SheetRowCount > 1)
    TableList->SetRowCount(TableList->RowCount() + 1);
  if (TableList->RowCount() <= r)
    TableList->SetRowCount(r + 1);
}

int TMainForm::SelectedEntryBand() const {
  // A typed text that names no band type selects none.
  const QString text = ComboBox2->currentText();
  const int current = ComboBox2->currentIndex();
  if (current >= 0 && ComboBox2->itemText(current) == text)
    return current;
  return ComboBox2->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void TMainForm::EPartNumberKeyPress(int key) {
  if (!NextFieldKey(key) && key != CtrlI)
    return;
  const QPoint pos = QCursor::pos() - QPoint(200, 0);
  double number = 0;
  const bool isNumber = TryStrToFloat(EPartNumber->text(), number);
  if (Edit6->text().isEmpty() || Edit7->text().isEmpty() || (isNumber && !(number > 0))) {
    ErrorAt(LanguageTexts[2], pos);
    return;
  }
  int32_t quantity = 0;
  int32_t lengthEdges = 0;
  int32_t widthEdges = 0;
  // A count beyond 0 to 2 would leave the band cells of its edges unset.
  const bool valid = isNumber && TryStrToInt(EPartNumber->text(), quantity) &&
                     TryStrToInt(Edit16->text(), lengthEdges) && TryStrToInt(Edit17->text(), widthEdges) &&
                     lengthEdges >= 0 && lengthEdges <= 2 && widthEdges >= 0 && widthEdges <= 2 &&
                     int64_t(PartListTotal) + quantity <= std::numeric_limits<int32_t>::max();
  if (!valid) {
    ErrorAt(LanguageTexts[207], pos);
    return;
  }
  if (PartRowCount >= MaxPartRows) {
    ErrorAt(PartListFull().arg(MaxPartRows), pos);
    return;
  }
  const int r = ++PartRowCount;
  PartListTotal += quantity;
  UpdatePartCaption();
  CopyEditToCell(Edit6, PartList, 1, r);
  CopyEditToCell(Edit7, PartList, 2, r);
  PartList->SetCell(3, r, EPartNumber->text());
  PartList->SetCell(4, r, EditPartsIni->text());
  PartList->SetCell(5, r, "0");
  const int s = SelectedEntryBand();
  SetPartBandCells(6, lengthEdges >= 1 ? s : 0, r);
  SetPartBandCells(7, lengthEdges == 2 ? s : 0, r);
  SetPartBandCells(8, widthEdges >= 1 ? s : 0, r);
  SetPartBandCells(9, widthEdges == 2 ? s : 0, r);
  EPartNumber->setText("1");
  FocusField(Edit6);
  if (PartRowCount > 1)
    PartList->SetRowCount(PartList->RowCount() + 1);
  if (PartList->RowCount() <= r + 1)
    PartList->SetRowCount(r + 2);
  PageControl1->setTabVisible(PageControl1->indexOf(pag3), false);
  PartRowChanged(r);
}

// --- Buttons beside the lists ---

void TMainForm::BitBtn16Click() {
  BitBtn16->setIcon(QIcon());
  const QString flag = NoRotateAllState ? "1" : "0";
  int firstChanged = 0;
  for (int r = 1; r <= PartRowCount; ++r) {
    if (firstChanged == 0 && PartList->Cells(5, r) != flag)
      firstChanged = r;
    PartList->SetCell(5, r, flag);
  }
  if (firstChanged > 0)
    PartRowChanged(firstChanged);
  BitBtn16->setIcon(QIcon(MainImages::ImageList2(NoRotateAllState ? 11 : 10)));
  NoRotateAllState = !NoRotateAllState;
}

void TMainForm::BitBtn3Click() {
  const int answer = Dialogs::MessageDlgPos(LanguageTexts[289], Dialogs::Kind::Confirmation,
                                            Dialogs::mbYes | Dialogs::mbNo | Dialogs::mbCancel,
                                            x() + BitBtn3->x() - 200, y() + BitBtn3->y() + 80);
  if (answer == Dialogs::mrYes)
    ClearSheetList();
}

void TMainForm::BClearPartsListClick() {
  const QPoint pos = QCursor::pos();
  const int answer =
      Dialogs::MessageDlgPos(LanguageTexts[290], Dialogs::Kind::Confirmation,
                             Dialogs::mbYes | Dialogs::mbNo | Dialogs::mbCancel, pos.x() - 220, pos.y());
  if (answer == Dialogs::mrYes) {
    ClearPartList();
    PartRowChanged(1);  // the rows the result names are gone
  }
}

void TMainForm::PageControl1Enter() {
  SelectedOffcut = 999999;
}
