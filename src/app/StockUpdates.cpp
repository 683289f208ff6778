// Bringing the sheet list up to date with a result: usable offcuts become
// stock sheets, used sheets come off the stock. Each applies once to a
// result.
#include "app/Dimension_tools.h"
#include "app/LanguageFile.h"
#include "app/GivenLength.h"
#include "app/StockUpdate.h"
#include "app/lmoxMain.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/StringGrid.h"

#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <limits>

// The layout an update applies to: its pieces and sheets. Cutting two
// offcuts anew keeps it, so the sheets already taken off the list and the
// offcuts already in it are not offered again.
uint64_t TMainForm::CurrentResultFingerprint() const {
  return ResultFingerprint(PlacedParts, qBound(0, PlacedPartCount, MaxPlacedParts), nullptr, 0, UsedSheets,
                           qBound(0, UsedSheetCount, MaxUsedSheets));
}

void TMainForm::EnableStockUpdates() {
  // A fingerprint is never 0: a result nothing was applied for needs none.
  const uint64_t result = SurplusAppliedFor == 0 && SheetsSubtractedFor == 0 ? 1 : CurrentResultFingerprint();
  BAddSurplus->setEnabled(result != SurplusAppliedFor);
  TableMinus->setEnabled(result != SheetsSubtractedFor);
}

void TMainForm::BAddSurplusClick() {
  const uint64_t result = CurrentResultFingerprint();
  if (result == SurplusAppliedFor) {
    BAddSurplus->setEnabled(false);
    Dialogs::ShowMessage(
        LanguageText(510, QStringLiteral("The offcuts of this result are already in the sheet list.")));
    return;
  }
  const std::vector<OffcutSize> usable = UsableOffcuts(
      Offcuts, qBound(0, OffcutCount, MaxOffcuts), UsedSheets, qBound(0, UsedSheetCount, MaxUsedSheets),
      BladeWith, UsableOffcutMinLength, UsableOffcutMinWidth);
  if (int64_t(SheetRowCount) + int64_t(usable.size()) > MaxSheetRows) {
    const QPoint pos = QCursor::pos();
    Dialogs::MessageDlgPos(
        LanguageText(183,
                     QStringLiteral("The offcuts do not fit in the sheet list: it holds at most %1 rows."))
            .arg(MaxSheetRows),
        Dialogs::Kind::Error, Dialogs::mbOK, pos.x(), pos.y());
    return;
  }
  for (const OffcutSize& o : usable) {
    const int r = ++SheetRowCount;
    TableList->SetCell(0, r, QString());
    // The row shows the offcut's size as the diagrams do, and keeps it
    // exactly behind that text.
    SetCellLength(TableList, 1, r, o.Length, DimStyle);
    SetCellLength(TableList, 2, r, o.Width, DimStyle);
    TableList->SetCell(3, r, "1");
    TableList->SetCell(4, r, LanguageTexts[21]);
  }
  // Rows past the grid's end are shown too.
  if (TableList->RowCount() <= SheetRowCount)
    TableList->SetRowCount(SheetRowCount + 1);
  // The caption keeps the sum of the list, each new sheet counting one.
  if (int64_t(SheetListTotal) + int64_t(usable.size()) <= std::numeric_limits<int32_t>::max()) {
    SheetListTotal += int32_t(usable.size());
    UpdateSheetCaption();
  }
  SurplusAppliedFor = result;
  BAddSurplus->setEnabled(false);
}

void TMainForm::TableMinusClick() {
  const uint64_t result = CurrentResultFingerprint();
  if (result == SheetsSubtractedFor) {
    TableMinus->setEnabled(false);
    Dialogs::ShowMessage(LanguageText(
        511, QStringLiteral("The sheets of this result have already been taken off the sheet list.")));
    return;
  }
  // Every row is read before any changes, so a row that cannot be read
  // leaves the whole list as it was.
  std::vector<StockRow> rows;
  rows.reserve(size_t(SheetRowCount));
  try {
    for (int r = 1; r <= SheetRowCount; ++r) {
      StockRow row;
      // The lengths the optimiser read, so used sheets find their rows.
      row.Length = CellLength(TableList, 1, r, DimStyle);
      row.Width = CellLength(TableList, 2, r, DimStyle);
      row.Quantity = StrToInt(TableList->Cells(3, r));
      rows.push_back(row);
    }
  } catch (const EConvertError& e) {
    Application->ShowException(&e);
    return;
  }
  const StockSubtraction s = SubtractUsedSheets(rows, UsedSheets, qBound(0, UsedSheetCount, MaxUsedSheets),
                                                PlacedParts, qBound(0, PlacedPartCount, MaxPlacedParts));

  QVector<QStringList> texts;
  QVector<QVariantList> tags;  // the exact lengths kept with the cells
  for (int k : s.Kept) {
    QStringList row;
    QVariantList rowTags;
    for (int c = 1; c <= 4; ++c) {
      row << TableList->Cells(c, k + 1);
      rowTags << TableList->CellTag(c, k + 1);
    }
    if (s.Changed[size_t(k)])
      row[2] = QString::number(s.Quantities[size_t(k)]);
    texts << row;
    tags << rowTags;
  }
  // Rows that were removed move the rest up; the rows they leave behind
  // take what stood in the first row past the list.
  const int oldCount = SheetRowCount;
  for (int r = 1; r <= oldCount; ++r)
    for (int c = 1; c <= 4; ++c) {
      if (r <= texts.size()) {
        TableList->SetCell(c, r, texts[r - 1][c - 1]);
        TableList->SetCellTag(c, r, tags[r - 1][c - 1]);
      } else {
        CopyCell(TableList, c, oldCount + 1, c, r);
      }
    }
  SheetRowCount = int(texts.size());
  std::vector<int32_t> movedTo(size_t(oldCount) + 1, 0);
  for (int i = 0; i < int(s.Kept.size()); ++i)
    movedTo[size_t(s.Kept[size_t(i)]) + 1] = i + 1;
  MoveResultSheetRows(movedTo);
  int64_t sum = 0;
  for (int k : s.Kept)
    sum += s.Quantities[size_t(k)];
  if (sum <= std::numeric_limits<int32_t>::max() && sum >= std::numeric_limits<int32_t>::min()) {
    SheetListTotal = int32_t(sum);
    UpdateSheetCaption();
  }
  SheetsSubtractedFor = CurrentResultFingerprint();
  TableMinus->setEnabled(false);
}

void TMainForm::MoveResultSheetRows(const std::vector<int32_t>& movedTo) {
  // Those of a removed row have none left, so no label, saw job or report
  // takes another row for them.
  const uint64_t before = CurrentResultFingerprint();
  for (int32_t i = 0; i < qBound(0, UsedSheetCount, MaxUsedSheets); ++i) {
    int32_t& row = UsedSheets[i].SheetRow;
    row = row >= 1 && size_t(row) < movedTo.size() ? movedTo[size_t(row)] : 0;
  }
  const uint64_t after = CurrentResultFingerprint();
  if (SurplusAppliedFor == before)
    SurplusAppliedFor = after;
  if (SheetsSubtractedFor == before)
    SheetsSubtractedFor = after;
}
