#include "import/ExcelImport.h"

#include "app/Dimension_tools.h"
#include "optimizer/ResultTables.h"

#include <algorithm>
#include <cmath>
#include <limits>

QString ConvertCommas(const QString& text, bool convert) {
  if (!convert || !text.contains(QLatin1Char(',')))
    return text;
  QString out = text;
  out.replace(QLatin1Char(','), QLatin1Char('.'));
  return out;
}

bool ConvertsCommas(bool option, int column, const TFormatSettings& format) {
  return option && (column > 3 || format.DecimalSeparator != QLatin1Char(','));
}

QString SpreadsheetValueText(const SpreadsheetValue& value, const TFormatSettings& format) {
  if (!value.isNumber)
    return value.text;
  if (!std::isfinite(value.number))
    return QString();
  return FloatToStr(value.number, format);
}

SelectionPreview ReadSelectionPreview(SpreadsheetRange& selection, bool convertCommas,
                                      const TFormatSettings& format) {
  SelectionPreview p;
  int64_t cols = 0;
  int64_t rows = 0;
  try {
    cols = selection.ColumnCount();
    rows = selection.RowCount();
  } catch (const ESpreadsheetError&) {
    p.outcome = SelectionPreview::Outcome::CountUnreadable;
    return p;
  }
  if (cols < 1 || rows < 1 || rows > MaxPreviewRows) {
    p.outcome = SelectionPreview::Outcome::CountUnreadable;
    return p;
  }
  if (cols > PreviewColumns) {
    p.outcome = SelectionPreview::Outcome::TooManyColumns;
    return p;
  }
  p.cols = int32_t(cols);
  p.rows = int32_t(rows);
  p.cells.resize(size_t(p.cols));
  for (int32_t c = 1; c <= p.cols; ++c) {
    p.ranges[c] = selection.CellAddress(1, c) + QLatin1Char(':') + selection.CellAddress(p.rows, c);
    QStringList& column = p.cells[size_t(c - 1)];
    column.reserve(p.rows);
    const bool convert = ConvertsCommas(convertCommas, c, format);
    for (int32_t r = 1; r <= p.rows; ++r)
      column << ConvertCommas(SpreadsheetValueText(selection.CellValue(r, c), format), convert);
  }
  return p;
}

StoredColumns ReadStoredColumns(SpreadsheetSheet& sheet, const QString (&addresses)[PreviewColumns + 1],
                                bool convertCommas, const TFormatSettings& format) {
  StoredColumns s;
  for (int c = 1; c <= PreviewColumns; ++c) {
    if (addresses[c].isEmpty())
      continue;
    std::unique_ptr<SpreadsheetRange> range = sheet.Range(addresses[c]);
    if (!range)
      throw ESpreadsheetError(QStringLiteral("The range %1 cannot be read.").arg(addresses[c]));
    const int64_t n = range->RowCount();
    if (n < 1 || n > MaxPreviewRows)
      throw ESpreadsheetError(QStringLiteral("The range %1 cannot be read.").arg(addresses[c]));
    std::vector<QString>& column = s.cells[c];
    column.reserve(size_t(n));
    const bool convert = ConvertsCommas(convertCommas, c, format);
    for (int32_t r = 1; r <= int32_t(n); ++r)
      column.push_back(ConvertCommas(SpreadsheetValueText(range->CellValue(r, 1), format), convert));
    s.read[c] = true;
    s.lastCount = int32_t(n);
  }
  return s;
}

namespace {
bool IsFractionalUnit(int32_t unit) {
  return unit == DimensionUnit::FractionalInch || unit == DimensionUnit::FeetAndInches;
}

// A number cell as a length of the list, read as the entry reads typed
// text in the unit (rounded half away from zero to a tenth of a
// millimetre, as "396.25" mm typed is 396.3). The fractional units, whose
// texts are no plain numbers, take the number in inches, and hold no
// length below zero.
bool ListLength(const QString& text, int32_t unit, const TFormatSettings& format, int32_t& length) {
  if (unit < 0 || unit > DimensionUnit::FeetAndInches)
    return false;
  const bool fractional = IsFractionalUnit(unit);
  return TypedDimensionLength(fractional ? int32_t(DimensionUnit::DecimalInch) : unit, text, format,
                              length) &&
         !(fractional && length < 0);
}
}  // namespace

ImportPlan PlanImport(ImportList list, const std::vector<PreviewRow>& preview, int32_t rowsBefore,
                      int32_t totalBefore, const FirstBandType& band, int32_t unit,
                      const TFormatSettings& format) {
  ImportPlan plan;
  const int32_t n = int32_t(std::min<size_t>(preview.size(), size_t(std::numeric_limits<int32_t>::max())));

  // Column by column, so that the first complaint names the leftmost bad
  // column; only lengths and quantities are checked.
  std::vector<int32_t> quantities(size_t(n), 0);
  std::vector<std::array<int32_t, 2>> lengths(static_cast<size_t>(n));
  for (int32_t c = 1; c <= 3; ++c) {
    for (int32_t r = 1; r <= n; ++r) {
      const QString& text = preview[size_t(r - 1)][size_t(c - 1)];
      bool ok = false;
      if (c < 3) {
        ok = ListLength(text, unit, format, lengths[size_t(r - 1)][size_t(c - 1)]);
      } else {
        ok = TryStrToInt(text, quantities[size_t(r - 1)]);
      }
      if (!ok) {
        plan.issue = c < 3 ? ImportPlan::Issue::BadLength : ImportPlan::Issue::BadQuantity;
        plan.col = c;
        plan.row = r;
        return plan;
      }
    }
  }

  const int32_t capacity = list == ImportList::Sheets ? MaxSheetRows : MaxPartRows;
  if (int64_t(std::max(rowsBefore, 0)) + n > capacity) {
    plan.issue = ImportPlan::Issue::TooManyRows;
    return plan;
  }
  int64_t sum = 0;
  for (int32_t q : quantities)
    sum += q;
  const int64_t total = int64_t(totalBefore) + sum;
  if (total > std::numeric_limits<int32_t>::max() || total < std::numeric_limits<int32_t>::min()) {
    plan.issue = ImportPlan::Issue::TotalTooLarge;
    return plan;
  }
  plan.quantitySum = sum;

  plan.rows.reserve(size_t(n));
  plan.lengths = std::move(lengths);
  for (int32_t r = 0; r < n; ++r) {
    const PreviewRow& p = preview[size_t(r)];
    const std::array<int32_t, 2>& sizes = plan.lengths[size_t(r)];
    QStringList row;
    row << lmoxunittostr(sizes[0], unit, 2) << lmoxunittostr(sizes[1], unit, 2) << p[2] << p[3];
    if (list == ImportList::Parts) {
      // Rotatable, with the first band type on every edge: code (6 to 9),
      // thickness (10 to 13) and the third value (14 to 17).
      row << QStringLiteral("0");
      for (const QString* field : {&band.code, &band.thickness, &band.third})
        for (int e = 0; e < 4; ++e)
          row << *field;
    }
    plan.rows.push_back(row);
  }
  return plan;
}
