/*
 * Length texts become numbers here, are rounded to thousandths or converted between units, and go
 * back to text; separately, a style's millimetre lengths are turned into label positions. The text
 * functions share one path: parse, compute, round, format. The geometry functions build on the
 * column and row starts, which the fit check indexes with the cell worked out for each label
 * number. No function keeps state between calls.
 */
#include "labels/LabelLayout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

QString LabelUnitName(int unit) {
  switch (unit) {
    case LabelUnit::Millimetre:
      return QStringLiteral("mm");
    case LabelUnit::Centimetre:
      return QStringLiteral("cm");
    case LabelUnit::Inch:
      return QStringLiteral("inch");
    default:
      return QString();
  }
}

// The half is added away from zero before the cut: 12.3456 becomes 12345.6, then 12346.1, cut to
// 12346, giving 12.346; -12.3456 mirrors it. Infinity and NaN pass through unchanged in kind.
double RoundLabelNumber(double value) {
  // p * trunc(v / p +- 0.5) with p = 0.001, in extended precision so that the
  // division does not lose the half.
  const long double p = 0.001L;
  const long double scaled = static_cast<long double>(value) / p;
  const long double whole = std::trunc(value >= 0 ? scaled + 0.5L : scaled - 0.5L);
  return static_cast<double>(whole * p);
}

QString LabelNumberText(double value) {
  return FloatToStr(RoundLabelNumber(value));
}

bool NormaliseLabelNumber(const QString& text, QString& normalised) {
  double value = 0;
  if (!TryStrToFloat(text, value))
    return false;
  const double rounded = RoundLabelNumber(value);
  // Tested after rounding, since the scaling could itself overflow where long double is no wider
  // than double. On false, normalised keeps its old content.
  if (!std::isfinite(rounded))
    return false;
  normalised = FloatToStr(rounded);
  return true;
}

bool IsSampleNumber(const QString& text) {
  double value = 0;
  return TryStrToFloat(text, value) && std::fabs(value) <= double(FLT_MAX);
}

namespace {
// The six conversions between the three units; false for another pair.
// The print divides by the single-precision 25.4 and 2.54; the editor
// computes in double throughout.
bool ConvertValue(double v, int from, int to, bool printConstants, double& result) {
  // Only the two divisions use these; the multiplications from inches take the double constants in
  // both modes.
  const double inchMm = printConstants ? double(25.4f) : 25.4;
  const double inchCm = printConstants ? double(2.54f) : 2.54;
  if (from == LabelUnit::Millimetre && to == LabelUnit::Centimetre)
    result = v / 10.0;
  else if (from == LabelUnit::Millimetre && to == LabelUnit::Inch)
    result = v / inchMm;
  else if (from == LabelUnit::Centimetre && to == LabelUnit::Millimetre)
    result = v * 10.0;
  else if (from == LabelUnit::Centimetre && to == LabelUnit::Inch)
    result = v / inchCm;
  else if (from == LabelUnit::Inch && to == LabelUnit::Millimetre)
    result = v * 25.4;
  else if (from == LabelUnit::Inch && to == LabelUnit::Centimetre)
    result = v * 2.54;
  else
    return false;
  return true;
}

QString Convert(const QString& text, int from, int to, bool print, const QString& unknownPair) {
  // Equal units return before any parsing, so the text is neither checked nor rounded, even when
  // the code itself is unknown.
  if (from == to)
    return text;
  const double v = StrToFloat(text);
  double result = 0;
  if (!ConvertValue(v, from, to, print, result))
    return unknownPair;
  // Rounding makes a round trip inexact: 10 mm gives 0.394 inch, which converts back to 10.008 mm.
  return LabelNumberText(result);
}
}  // namespace

QString ConvertEditorLabelUnit(const QString& text, int from, int to) {
  return Convert(text, from, to, false, QStringLiteral("0"));
}

QString ConvertPrintLabelUnit(const QString& text, int from, int to) {
  return Convert(text, from, to, true, QStringLiteral("-1"));
}

QString LabelSpinUp(const QString& text) {
  return LabelNumberText(StrToFloat(text) + 0.1);
}

bool LabelSpinDown(const QString& text, QString& stepped) {
  const double next = StrToFloat(text) - 0.1;
  // The negated test also refuses NaN. A text of 0.1 steps to 0 and is refused, leaving stepped
  // untouched.
  if (!(next > 0))
    return false;
  stepped = LabelNumberText(next);
  return true;
}

namespace {
std::vector<double> Positions(int32_t count, float first, float size, float gutter) {
  std::vector<double> out;
  // Must precede the reserve: a negative count cast to size_t would ask for an enormous block.
  if (count <= 0)
    return out;
  out.reserve(size_t(count));
  // With first 10, size 70 and gutter 2.5 the starts are 10, 82.5 and 155.
  const double step = double(size) + double(gutter);
  for (int32_t i = 0; i < count; ++i)
    out.push_back(double(first) + double(i) * step);
  return out;
}
}  // namespace

std::vector<double> LabelColumnPositions(const LabelSheetGeometry& sheet) {
  return Positions(sheet.Columns, sheet.MarginLeft, sheet.SizeLength, sheet.GutterHorizontal);
}

std::vector<double> LabelRowPositions(const LabelSheetGeometry& sheet) {
  return Positions(sheet.Rows, sheet.MarginTop, sheet.SizeWidth, sheet.GutterVertical);
}

LabelSheetExtent LabelSheetSize(const LabelSheetGeometry& sheet) {
  const auto extent = [](const std::vector<double>& starts, float size, float margin) {
    // The last start already contains the near margin and the gutters, so one size and the far
    // margin complete it: 155 + 70 + 5 = 230. A negative far margin counts as 0.
    return starts.empty() ? 0.0 : starts.back() + double(size) + double(std::max(0.0f, margin));
  };
  return {extent(LabelColumnPositions(sheet), sheet.SizeLength, sheet.MarginRight),
          extent(LabelRowPositions(sheet), sheet.SizeWidth, sheet.MarginBottom)};
}

bool LabelsFitOnPaper(const LabelSheetGeometry& sheet, int64_t labelCount, double paperWidth,
                      double paperHeight) {
  constexpr double slack = 1.0;  // as a sheet a little over its paper
  const std::vector<double> columns = LabelColumnPositions(sheet);
  const std::vector<double> rows = LabelRowPositions(sheet);
  // This cap keeps every cell index below inside both vectors. With no labels or an empty grid the
  // loop is skipped and the answer is true.
  const int64_t onPage = std::min(labelCount, int64_t(rows.size()) * int64_t(columns.size()));
  for (int64_t n = 0; n < onPage; ++n) {
    const LabelCell cell = LabelCellOf(n, int32_t(rows.size()), int32_t(columns.size()));
    const double right = columns[size_t(cell.Column)] + double(sheet.SizeLength);
    const double bottom = rows[size_t(cell.Row)] + double(sheet.SizeWidth);
    // Written as a negation so that a NaN length counts as not fitting.
    if (!(right <= paperWidth + slack && bottom <= paperHeight + slack))
      return false;
  }
  return true;
}

int LabelDevicePixel(double mm, double pixelsPerMm, int printableOffset) {
  // Rounded from the paper's edge first, then shifted: 10 mm at 23.622 pixels per mm is pixel 236,
  // and an offset of 100 leaves 136.
  const double px = std::round(mm * pixelsPerMm) - double(printableOffset);
  constexpr double bound = 1.0e9;
  // The bound keeps the conversion to int defined; NaN fails the first comparison and lands on the
  // lower bound.
  return !(px > -bound) ? -int(bound) : !(px < bound) ? int(bound) : int(px);
}

LabelCell LabelCellOf(int64_t labelNumber, int32_t rows, int32_t columns) {
  LabelCell cell;
  if (rows <= 0 || columns <= 0 || labelNumber < 0)
    return cell;
  // For 8 rows of 3, label 28 leaves 4 after one page of 24: page 1, row 1, column 1.
  const int64_t perPage = int64_t(rows) * columns;
  const int64_t onPage = labelNumber % perPage;
  cell.Page = int32_t(labelNumber / perPage);
  cell.Row = int32_t(onPage / columns);
  cell.Column = int32_t(onPage % columns);
  return cell;
}
