// The sheet and part lists: the part row's layout, the captions with their
// totals, clearing, the band cells of a part, and the rows a result's
// sheets still come from.
#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "app/PartListLayout.h"
#include "app/lmoxMain.h"
#include "platform/StringGrid.h"
#include "settings/dlgBands.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <utility>

void TMainForm::UpdateSheetCaption() {
  Label15->setText(LanguageTexts[130] + " (" + QString::number(SheetListTotal) + ")");
}

void TMainForm::UpdatePartCaption() {
  Label21->setText(LanguageTexts[131] + " (" + QString::number(PartListTotal) + ")");
}

void TMainForm::UpdateListCaptions() {
  UpdateSheetCaption();
  UpdatePartCaption();
}

void TMainForm::ClearSheetList() {
  for (int r = 1; r <= SheetRowCount; ++r)
    for (int c = 0; c <= 4; ++c)
      TableList->SetCell(c, r, " ");
  SheetRowCount = 0;
  TableList->SetRowCount(SheetRowCount + 100);
  SheetListTotal = 0;
  UpdateSheetCaption();
  // A new stock: the results applied to the old one may apply to it.
  SurplusAppliedFor = 0;
  SheetsSubtractedFor = 0;
}

void TMainForm::ClearPartList() {
  ComboBox1->hide();  // the band editor stood over a row that goes
  for (int r = 1; r <= PartRowCount; ++r)
    for (int c = 1; c <= 17; ++c)
      PartList->SetCell(c, r, QString());
  PartRowCount = 0;
  PartListTotal = 0;
  PartList->SetRowCount(100);
  UpdatePartCaption();
}

int TMainForm::LoadedBandTypes() const {
  return qBound(0, ComboBox2->count(), MaxBandTypes);
}

void TMainForm::SetPartBandCells(int col, int band, int row) {
  if (col < 6 || col > 9 || row < 1)
    return;
  QString code;
  QString thickness;
  QString third;
  // No band: the first band type is the "no band" type.
  const int type = band >= 0 && band < LoadedBandTypes() ? band : (LoadedBandTypes() > 0 ? 0 : -1);
  if (type >= 0) {
    code = BandTable[type][0];
    thickness = BandTable[type][1];
    third = BandTable[type][2];
    // The part list shows the display unit; the table may have been read
    // in another.
    if (BandTableUnit >= 0 && BandTableUnit != DimStyle) {
      const int32_t length = DimensionTextToInternal(BandTableUnit, thickness);
      if (length >= 0)
        thickness = ExactLengthText(length, DimStyle);
    }
  } else {
    code = "-";
    thickness = "0";
  }
  PartList->SetCell(col, row, code);
  PartList->SetCell(col + 4, row, thickness);
  // The band's exact thickness, which the file's text in fractional inches
  // does not hold.
  const bool tableInDisplayUnit = BandTableUnit < 0 || BandTableUnit == DimStyle;
  PartList->SetCellTag(col + 4, row,
                       Bands && type >= 0 && tableInDisplayUnit ? Bands->BandLengthTag(type, 1) : QVariant());
  PartList->SetCell(col + 8, row, third);
}

namespace {
// The entry row: captions on top, fields below them, then the grid.
int FieldTop(const TMainForm& f) {
  return f.Label10->sizeHint().height() + 1;
}
int GridTop(const TMainForm& f) {
  return FieldTop(f) + f.Edit6->sizeHint().height() + 6;
}
}  // namespace

void TMainForm::panMainPartResize() {
  const int top = GridTop(*this);
  PartList->setGeometry(0, top, panMainPart->width(), qMax(0, panMainPart->height() - top));
  LayoutPartList();
}

namespace {
// Places a caption above its field, both at x.
void PlaceField(QLabel* label, QWidget* field, int x, int width, int top) {
  label->adjustSize();
  label->move(x, 0);
  field->setGeometry(x, top, width, field->sizeHint().height());
}
}  // namespace

bool TMainForm::PartRowsCarryBands(int first, int last) const {
  for (int r = std::max(first, 1); r <= last; ++r) {
    for (int c = 6; c <= 9; ++c) {
      // The first band type, "-", is no band.
      const QStringView code = QStringView(PartList->CellText(c, r)).trimmed();
      if (!code.isEmpty() && code != u"-")
        return true;
      // A thickness alone still makes the part smaller than its size.
      if (CellLength(PartList, c + 4, r, DimStyle) > 0)
        return true;
    }
  }
  return false;
}

void TMainForm::ShowBandEntry() {
  EdgeBanding = true;
  EnableBandEntry();
  LayoutPartList();
}

void TMainForm::LayoutPartList() {
  const int W = panMainPart->width();
  const int L = EditPartsIni->x();
  const int G = qMax(0, PartList->width() - 28);
  const bool banding = EdgeBanding;
  for (QWidget* w :
       {static_cast<QWidget*>(Label48), static_cast<QWidget*>(Edit16), static_cast<QWidget*>(Label53),
        static_cast<QWidget*>(Edit17), static_cast<QWidget*>(Label42), static_cast<QWidget*>(ComboBox2)})
    w->setVisible(banding);

  // Field widths as shares of the room; a field is never narrower than its
  // caption (or, for the combo box, its own smallest size), and the two
  // dimension fields give up what that costs.
  const int a = qMax(0, W - L - (banding ? 60 : 30));
  auto share = [a](int percent) { return a * percent / 100; };
  int wIni = share(banding ? 15 : 20);
  int w6 = share(banding ? 25 : 30);
  int w16 = share(5);
  int w7 = share(banding ? 25 : 30);
  int w17 = share(5);
  int wQty = share(banding ? 10 : 15);
  int wCombo = share(10);
  auto atLeast = [](int& w, QLabel* label, int own = 0) {
    label->adjustSize();
    w = qMax(w, qMax(label->sizeHint().width(), own));
  };
  auto smallFields = [&] { return wIni + wQty + (banding ? w16 + w17 + wCombo : 0); };
  const int before = smallFields();
  atLeast(wIni, Label10);
  atLeast(w16, Label48);
  atLeast(w17, Label53);
  atLeast(wQty, Label12);
  atLeast(wCombo, Label42, ComboBox2->minimumSizeHint().width());
  const int extra = smallFields() - before;
  w6 = qMax(w6 - (extra + 1) / 2, 40);
  w7 = qMax(w7 - extra / 2, 40);
  atLeast(w6, Label11);
  atLeast(w7, Label52);

  const int top = FieldTop(*this);
  const int fieldHeight = Edit6->sizeHint().height();
  PlaceField(Label10, EditPartsIni, L, wIni, top);
  int x = L + wIni + 10;
  PlaceField(Label11, Edit6, x, w6, top);
  x += w6 + (banding ? 10 : 5);
  if (banding) {
    PlaceField(Label48, Edit16, x, w16, top);
    x += w16 + 5;
  }
  Image13->move(x, top + (fieldHeight - Image13->height()) / 2);
  x += Image13->width() + 5;
  PlaceField(Label52, Edit7, x, w7, top);
  x += w7 + 10;
  if (banding) {
    PlaceField(Label53, Edit17, x, w17, top);
    x += w17 + 10;
  }
  PlaceField(Label12, EPartNumber, x, wQty, top);
  if (banding) {
    x += wQty + 10;
    PlaceField(Label42, ComboBox2, x, wCombo, top);
    ComboBox2->setGeometry(x, top, wCombo, qMax(fieldHeight, ComboBox2->sizeHint().height()));
  }

  // Columns of the part grid: shares of its width, but never narrower than
  // their captions (and what a quantity, six initials or the grain icon
  // need) nor together wider than the grid; the length and width columns,
  // and the band columns, give way.
  const std::array<int, 10> shares = PartColumnShares(G, banding);
  const int last = banding ? 9 : 5;
  std::vector<int> widths(shares.begin(), shares.begin() + last + 1);
  std::vector<int> minimums(size_t(last) + 1, 0);
  const QFontMetrics header(PartList->horizontalHeader()->font());
  const QFontMetrics cells(PartList->font());
  for (int c = 1; c <= last; ++c)
    minimums[size_t(c)] = header.horizontalAdvance(PartList->Cells(c, 0)) + 10;
  minimums[3] = qMax(minimums[3], cells.horizontalAdvance("9999") + 8);
  minimums[4] = qMax(minimums[4], cells.averageCharWidth() * 6 + 8);
  minimums[5] = qMax(minimums[5], 16 + 4);
  // With banding off the grain column's share reaches past the grid's
  // width; it gives that back first.
  int sum = 0;
  for (int w : widths)
    sum += w;
  if (sum > G)
    widths[5] = qMax(minimums[5], widths[5] - (sum - G));
  std::vector<int> donors = {1, 2};
  if (banding)
    donors.insert(donors.end(), {6, 7, 8, 9});
  FitColumns(widths, minimums, donors, G);
  for (int c = 1; c <= last; ++c)
    PartList->SetColWidth(c, widths[size_t(c)]);
  // Columns beyond the grid's width are kept but not shown.
  for (int c = 6; c <= 17; ++c)
    PartList->SetColVisible(c, banding && c <= 9);
  if (ComboBox1->isVisible())
    ComboBox1->hide();
}

std::vector<UsedSheetRecord> TMainForm::ResultSheets() const {
  const int32_t count = std::clamp(UsedSheetCount, 0, MaxUsedSheets);
  std::vector<UsedSheetRecord> sheets(UsedSheets, UsedSheets + count);
  // Each row is read once: the sheets of one row are mostly of one size.
  std::vector<std::pair<int32_t, int32_t>> rowSizes(size_t(std::clamp(SheetRowCount, 0, MaxSheetRows)) + 1,
                                                    {-2, -2});
  for (UsedSheetRecord& sheet : sheets) {
    if (sheet.SheetRow < 1 || size_t(sheet.SheetRow) >= rowSizes.size()) {
      sheet.SheetRow = 0;
      continue;
    }
    std::pair<int32_t, int32_t>& size = rowSizes[size_t(sheet.SheetRow)];
    if (size.first == -2)
      size = {CellLength(TableList, 1, sheet.SheetRow, DimStyle),
              CellLength(TableList, 2, sheet.SheetRow, DimStyle)};
    if (size.first != sheet.Length || size.second != sheet.Width)
      sheet.SheetRow = 0;
  }
  return sheets;
}
