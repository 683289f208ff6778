// The report writer: the build, the header and the sections of one layout.
#include "report/Stat.h"

#include "app/Dimension_tools.h"
#include "platform/FormatSettings.h"
#include "report/ReportText.h"

#include <algorithm>
#include <cstdint>
#include <utility>

using ReportText::AlignDecimals;
using ReportText::DecimalsAfterPoint;
using ReportText::PadLeft;
using ReportText::RowLabel;

namespace {

// Column width and decimals of one column of an aligned table.
struct ColumnMeasure {
  // Starting at 0 means a table without rows measures as width 0 and no decimals.
  int width = 0;
  int decimals = 0;
  void Measure(const QString& text) {
    width = std::max(width, int(text.size()));
    // DecimalsAfterPoint gives -1 for a text without a point; the maximum with the starting 0
    // drops that, so decimals never goes negative.
    decimals = std::max(decimals, DecimalsAfterPoint(text));
  }
};

// A grid length: its exact value when the cell kept one, else its text;
// one that does not read counts as nothing.
int64_t ReadLength(int32_t unit, const QString& text, int32_t exact) {
  // A negative exact value marks a cell that kept none, so the text is read instead. A value of 0
  // is still exact and wins over the text.
  const int32_t length = exact >= 0 ? exact : DimensionTextToInternal(unit, text);
  return length < 0 ? 0 : length;
}

}  // namespace

ReportWriter::ReportWriter(ReportSource& source) : Indent("  "), source(source) {}

// Reads from the input of the current build, so it has texts to give only after Build has called
// PrepareInput.
QString ReportWriter::Text(int number) const {
  return input.LanguageTexts.value(number);
}

// With WithText off the box is not even asked for, so a run for the sums alone needs no output.
// The same holds for the bill.
void ReportWriter::AppendReportLine(const QString& line) {
  if (WithText)
    source.ReportBox().AppendLine(line, reportStyle);
}

void ReportWriter::AppendBillLine(const QString& line) {
  if (WithText)
    source.BillBox().AppendLine(line, billStyle);
}

void ReportWriter::ClearReport() {
  if (WithText)
    source.ReportBox().Clear();
  // The style goes back to its defaults even without text, so a build starts from the same state
  // either way.
  reportStyle = ReportLineStyle();
}

void ReportWriter::Build() {
  TotalSheetArea = 0;
  // A fresh input keeps tables of an earlier build from mixing with what PrepareInput fills in.
  // Everything below, including the index tables, refers to positions in this input.
  input = ReportInput();
  source.PrepareInput(input);
  // Fills order with the indices 0 to count - 1, arranged by sheet number, while the records
  // themselves stay where they are. SheetRange later searches these tables by halving and relies
  // on this order.
  auto bySheet = [](std::vector<int32_t>& order, size_t count, auto sheetOf) {
    order.resize(count);
    for (size_t i = 0; i < count; ++i)
      order[i] = int32_t(i);
    const auto bySheetNo = [&](int32_t a, int32_t b) { return sheetOf(a) < sheetOf(b); };
    // The optimisers write a result sheet by sheet: mostly in order already.
    // Entries of one sheet keep their order.
    if (std::is_sorted(order.begin(), order.end(), bySheetNo))
      return;
    // The limits are 64-bit so that high - low cannot overflow for extreme 32-bit sheet numbers.
    // An empty table never gets here, because it already passed as sorted.
    int64_t low = INT64_MAX, high = INT64_MIN;
    for (size_t i = 0; i < count; ++i) {
      low = std::min<int64_t>(low, sheetOf(int32_t(i)));
      high = std::max<int64_t>(high, sheetOf(int32_t(i)));
    }
    // Counting needs one slot per possible number, so a wide spread would waste memory. With 100
    // entries a spread up to 1424 is counted, a wider one is sorted.
    if (high - low > int64_t(count) * 4 + 1024) {
      // std::sort does not keep equal entries in order, so the index decides between entries of
      // one sheet.
      std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        const auto sa = sheetOf(a), sb = sheetOf(b);
        return sa != sb ? sa < sb : a < b;
      });
      return;
    }
    // Sheet numbers in a close range: counted into place, one pass each way.
    std::vector<int32_t> start(size_t(high - low) + 2, 0);
    // Each count goes one slot too high, so that the running sum turns start[k] into the first
    // position of sheet low + k. Sheets 2, 1, 2 count as {0, 1, 2} and sum to {0, 1, 3}; the pass
    // after that yields the order 1, 0, 2.
    for (size_t i = 0; i < count; ++i)
      ++start[size_t(sheetOf(int32_t(i)) - low) + 1];
    for (size_t k = 1; k < start.size(); ++k)
      start[k] += start[k - 1];
    for (size_t i = 0; i < count; ++i)
      order[size_t(start[size_t(sheetOf(int32_t(i)) - low)]++)] = int32_t(i);
  };
  bySheet(partsBySheet, input.PlacedParts.size(),
          [&](int32_t i) { return input.PlacedParts[size_t(i)].SheetNo; });
  bySheet(offcutsBySheet, input.Offcuts.size(), [&](int32_t i) { return input.Offcuts[size_t(i)].SheetNo; });
  // Part ids start at 1, so slot 0 stays unused. ListLayoutParts expects all counts to be zero
  // when it starts and leaves them so.
  partCounts.assign(std::min<size_t>(input.PartRows.size(), MaxPartRows) + 1, 0);
  // The header asks PartsOn which sheets carry parts, so the index tables must be ready before it.
  WriteHeader();
  const int32_t groupCount = int32_t(std::min<size_t>(input.LayoutGroups.size(), MaxLayoutGroups));
  for (int32_t i = 0; i < groupCount; ++i) {
    // These hold one layout only. The two listing methods add to them and WriteLayoutSummary
    // carries them into the totals, so they must be cleared before each round.
    LayoutPartCount = 0;
    LayoutOffcutCount = 0;
    LayoutPartArea = 0;
    LayoutEdgeSum = 0;
    layoutNumber = i + 1;
    LayoutSheetNo = input.LayoutGroups[size_t(i)].SheetNo;
    LayoutRepeat = input.LayoutGroups[size_t(i)].RepeatCount;
    LayoutSheetLength = 0;
    LayoutSheetWidth = 0;
    // Sheet numbers count from 1. One outside the table leaves the sheet size at 0, which gives a
    // yield of 0 instead of a read past the end.
    if (LayoutSheetNo >= 1 && size_t(LayoutSheetNo) <= input.UsedSheets.size()) {
      const UsedSheetRecord& sheet = input.UsedSheets[size_t(LayoutSheetNo - 1)];
      // The size is cut off at 0 before the cast, since a negative value would become a huge
      // unsigned one.
      LayoutSheetLength = uint64_t(std::max(sheet.Length, 0));
      LayoutSheetWidth = uint64_t(std::max(sheet.Width, 0));
    }
    // Both lists must run before the summary: it uses their edge sum, counts and areas, then
    // prints and empties the lines they collected.
    ListLayoutParts();
    ListLayoutOffcuts();
    WriteLayoutSummary();
  }
  WriteSummaryAndBill();
  if (WithText) {
    source.ReportBox().Finish();
    source.BillBox().Finish();
  }
}

void ReportWriter::WriteHeader() {
  ClearReport();
  if (!WithText)
    return;
  reportStyle.Bold = true;
  reportStyle.HeightDelta += 3;
  AppendReportLine(Indent + Text(39));
  reportStyle.HeightDelta -= 3;
  AppendReportLine(" ");
  reportStyle.Bold = true;
  reportStyle.HeightDelta += 2;
  AppendReportLine(Indent + Text(52));
  reportStyle.HeightDelta -= 2;
  AppendReportLine(Indent + "----------------");

  // Rows from which sheets with parts were cut, measured as they will be written.
  struct ListedRow {
    QString length, width, description;
    int32_t useCount;
  };
  std::vector<ListedRow> rows;
  ColumnMeasure lengthColumn, widthColumn;
  // The two tables are read in parallel, so the shorter one sets the limit.
  const size_t rowCount = std::min(input.SheetRows.size(), input.SheetRowUseCount.size());
  for (size_t r = 0; r < rowCount; ++r) {
    if (input.SheetRowUseCount[r] <= 0) {
      continue;
    }
    const ReportSheetRow& row = input.SheetRows[r];
    rows.push_back({row.Length, row.Width, row.Description, input.SheetRowUseCount[r]});
    lengthColumn.Measure(rows.back().length);
    widthColumn.Measure(rows.back().width);
  }
  // Sheets whose rows have left the list since the calculation (taken off
  // the stock, say): one line per size, without a description.
  std::vector<std::pair<int32_t, int32_t>> rowlessSizes;
  // From here on, rows[firstRowless + k] belongs to rowlessSizes[k]. Nothing else may be added to
  // rows in between, or the use counts would go to the wrong line.
  const size_t firstRowless = rows.size();
  for (size_t i = 0; i < input.UsedSheets.size(); ++i) {
    const UsedSheetRecord& sheet = input.UsedSheets[i];
    const auto parts = PartsOn(int32_t(i) + 1);
    // A sheet with a row is already counted through SheetRowUseCount, and a sheet without parts
    // was not cut.
    if (sheet.SheetRow >= 1 || parts.first == parts.second)
      continue;
    // Sizes are compared as exact internal lengths and in this order, so 500 x 300 and 300 x 500
    // get separate lines.
    const std::pair<int32_t, int32_t> size{sheet.Length, sheet.Width};
    const auto seen = std::find(rowlessSizes.begin(), rowlessSizes.end(), size);
    if (seen != rowlessSizes.end()) {
      ++rows[firstRowless + size_t(seen - rowlessSizes.begin())].useCount;
      continue;
    }
    rowlessSizes.push_back(size);
    rows.push_back({lmoxunittostr(sheet.Length, input.DimStyle, 2),
                    lmoxunittostr(sheet.Width, input.DimStyle, 2), QString(), 1});
    lengthColumn.Measure(rows.back().length);
    widthColumn.Measure(rows.back().width);
  }
  // The longest text may have no point and gain one plus all the decimals, so room is kept for
  // that. With "1200" and "85.5" the width is 4 + 1 + 1 = 6, just enough for "1200.0".
  LengthColumnWidth = lengthColumn.width + lengthColumn.decimals + 1;
  WidthColumnWidth = widthColumn.width + widthColumn.decimals + 1;

  const QString suffix = LengthUnitSuffix(input.DimStyle, true);
  int64_t number = 0;
  for (const ListedRow& row : rows) {
    QString line = Indent + RowLabel(++number);
    line += PadLeft(AlignDecimals(row.length, lengthColumn.decimals), LengthColumnWidth) + " x ";
    line += PadLeft(AlignDecimals(row.width, widthColumn.decimals), WidthColumnWidth) + " " + suffix;
    line += " (x" + QString::number(row.useCount) + ") ";
    if (!row.description.isEmpty()) {
      line += " '" + row.description + "'";
    }
    AppendReportLine(line);
  }
  AppendReportLine(" ");
}

namespace {
// The entries of one sheet in an order by sheet number.
template <typename Table>
std::pair<const int32_t*, const int32_t*> SheetRange(const std::vector<int32_t>& order, const Table& table,
                                                     int32_t sheetNo) {
  // Two binary searches find the ends of the run, which works only while order is sorted by sheet
  // number. With sheets 1, 1, 2, 4, sheet 2 gives positions 2 to 3 (end excluded) and sheet 3 an
  // empty range.
  const auto first = std::partition_point(order.begin(), order.end(),
                                          [&](int32_t i) { return table[size_t(i)].SheetNo < sheetNo; });
  const auto last = std::partition_point(first, order.end(),
                                         [&](int32_t i) { return table[size_t(i)].SheetNo <= sheetNo; });
  // The pointers lead into the order table itself, so they hold only until the next Build refills
  // it. Going by offset avoids dereferencing end() when the range is empty.
  return {order.data() + (first - order.begin()), order.data() + (last - order.begin())};
}
}  // namespace

// Yields indices into input.PlacedParts, not the records; first equals last when the sheet has no
// parts.
std::pair<const int32_t*, const int32_t*> ReportWriter::PartsOn(int32_t sheetNo) const {
  return SheetRange(partsBySheet, input.PlacedParts, sheetNo);
}

std::pair<const int32_t*, const int32_t*> ReportWriter::OffcutsOn(int32_t sheetNo) const {
  return SheetRange(offcutsBySheet, input.Offcuts, sheetNo);
}

void ReportWriter::ListLayoutParts() {
  const int32_t partRows = int32_t(partCounts.size()) - 1;
  // The part rows on this layout, in row order, and their pieces.
  std::vector<int32_t> rowsOn;
  ColumnMeasure lengthColumn, widthColumn;
  const auto [firstPart, lastPart] = PartsOn(LayoutSheetNo);
  for (const int32_t* i = firstPart; i != lastPart; ++i) {
    const PlacedPartRecord& placed = input.PlacedParts[size_t(*i)];
    // A piece whose id matches no counted row is left out of the list and of all sums.
    if (placed.PartId < 1 || placed.PartId > partRows) {
      continue;
    }
    // Only the first piece of a row enters it in the list; later ones just raise its count. Ids 3,
    // 1, 3 give rows {3, 1} with counts 2 and 1.
    if (partCounts[size_t(placed.PartId)]++ == 0)
      rowsOn.push_back(placed.PartId);
    if (WithText) {
      const ReportPartRow& row = input.PartRows[size_t(placed.PartId - 1)];
      lengthColumn.Measure(row.Length);
      widthColumn.Measure(row.Width);
    }
  }
  // In row order for the text; the sums below are the same in any order.
  if (WithText)
    std::sort(rowsOn.begin(), rowsOn.end());
  LengthColumnWidth = lengthColumn.width + lengthColumn.decimals + 1;
  WidthColumnWidth = widthColumn.width + widthColumn.decimals + 1;

  const int32_t unit = input.DimStyle;
  const QString suffix = WithText ? LengthUnitSuffix(unit, true) : QString();
  int64_t number = 0;
  for (const int32_t r : rowsOn) {
    // Taking the count also puts the slot back to 0, so the next layout finds a clean table
    // without a pass over all part rows.
    const int64_t count = std::exchange(partCounts[size_t(r)], 0);
    const ReportPartRow& row = input.PartRows[size_t(r - 1)];
    // Band thickness per pair of edges; a pair with an unreadable text counts 0.
    // An empty cell is an edge without band, as the optimiser input reads it.
    auto thickness = [&](int edge) -> int32_t {
      const QString& text = row.BandThickness[edge];
      if (QStringView(text).trimmed().isEmpty())
        return 0;
      const int32_t exact = row.BandThicknessValue[edge];
      return exact >= 0 ? exact : DimensionTextToInternal(unit, text);
    };
    auto pair = [&](int first) -> int64_t {
      // Edges 0 and 1 form one pair, 2 and 3 the other. A -1 from either edge drops the whole
      // pair, so a readable thickness beside it is not taken off either.
      const int32_t a = thickness(first);
      const int32_t b = thickness(first + 1);
      return (a == -1 || b == -1) ? 0 : int64_t(a) + b;
    };
    // Net sizes: the length loses the width-edge bands, the width the length-edge bands.
    ItemLength = ReadLength(unit, row.Length, row.LengthValue) - pair(2);
    ItemWidth = ReadLength(unit, row.Width, row.WidthValue) - pair(0);
    // Bands thicker than the part would give a negative size. Cut off at 0, it neither lowers the
    // edge sum nor wraps in the unsigned area below.
    const int64_t netLength = std::max<int64_t>(ItemLength, 0);
    const int64_t netWidth = std::max<int64_t>(ItemWidth, 0);
    // The edge sum covers all repeats of the layout, the area on the next line just one sheet. Two
    // pieces of 1000 x 500 on a layout repeated 3 times add 2 * 1500 * 2 * 3 = 18000 of edge but
    // 1000000 of area.
    LayoutEdgeSum += 2 * (netLength + netWidth) * count * LayoutRepeat;
    LayoutPartArea += uint64_t(netLength) * uint64_t(netWidth) * uint64_t(count);
    LayoutPartCount += int32_t(count * LayoutRepeat);
    if (!WithText)
      continue;

    QString line = Indent + RowLabel(++number);
    // The line shows the sizes as they stand in the grid, before the bands are taken off; the net
    // sizes serve only the sums.
    line += PadLeft(AlignDecimals(row.Length, lengthColumn.decimals), LengthColumnWidth) + " x";
    line += PadLeft(AlignDecimals(row.Width, widthColumn.decimals), WidthColumnWidth) + " " + suffix;
    // Padding never shortens, so a count of 100 or more makes the line wider instead of losing
    // digits.
    line += PadLeft("(x" + QString::number(count) + ")", 5);
    line += PadLeft(row.Initials.isEmpty() ? QString() : "'" + row.Initials + "'", 9);
    PartLines.append(line);
  }
}

void ReportWriter::ListLayoutOffcuts() {
  struct Piece {
    int64_t length, width;
    QString lengthText, widthText, areaText;
  };
  std::vector<Piece> pieces;
  ColumnMeasure lengthColumn, widthColumn, areaColumn;
  const auto [firstOffcut, lastOffcut] = OffcutsOn(LayoutSheetNo);
  for (const int32_t* i = firstOffcut; i != lastOffcut; ++i) {
    const OffcutRecord& offcut = input.Offcuts[size_t(*i)];
    Piece p;
    // Subtracting in 64 bits avoids overflow between far-apart corners, and reversed corners count
    // as size 0.
    p.length = std::max<int64_t>(int64_t(offcut.X1) - offcut.X, 0);
    p.width = std::max<int64_t>(int64_t(offcut.Y1) - offcut.Y, 0);
    // Without text only the sizes matter for the sums, so the costly formatting is skipped.
    if (!WithText) {
      pieces.push_back(p);
      continue;
    }
    // The difference of two 32-bit corners can exceed 32 bits, hence LengthText rather than
    // lmoxunittostr.
    p.lengthText = ReportText::LengthText(p.length, input.DimStyle);
    p.widthText = ReportText::LengthText(p.width, input.DimStyle);
    p.areaText = AreaToText(uint64_t(p.length) * uint64_t(p.width), input.AreaStyle, false);
    lengthColumn.Measure(p.lengthText);
    widthColumn.Measure(p.widthText);
    areaColumn.Measure(p.areaText);
    pieces.push_back(p);
  }
  LengthColumnWidth = lengthColumn.width + lengthColumn.decimals + 1;
  WidthColumnWidth = widthColumn.width + widthColumn.decimals + 1;
  // The area column is one wider than its longest text; its decimals are not counted in.
  const int areaColumnWidth = areaColumn.width + 1;

  const QString lengthSuffix = WithText ? LengthUnitSuffix(input.DimStyle, true) : QString();
  const QString areaSuffix = WithText ? AreaUnitSuffix(input.AreaStyle) : QString();
  int64_t number = 0;
  for (const Piece& p : pieces) {
    ++LayoutOffcutCount;
    ItemLength = p.length;
    ItemWidth = p.width;
    // Adds to the sum ListLayoutParts began. Every offcut counts here, usable or not, because the
    // cut length is worked out from the edges of all pieces.
    LayoutEdgeSum += 2 * (p.length + p.width) * LayoutRepeat;
    // Both sides must reach the minimum, and a side exactly at it is enough. The repeat count is
    // kept from going below 0, since a negative one would wrap in the unsigned product.
    const bool usable = p.length >= input.UsableOffcutMinLength && p.width >= input.UsableOffcutMinLength;
    if (usable)
      UsableOffcutArea += uint64_t(p.length) * uint64_t(p.width) * uint64_t(std::max(LayoutRepeat, 0));
    if (!WithText)
      continue;
    const QString label = usable ? Text(44) : QString();
    QString line = Indent + RowLabel(++number);
    line += PadLeft(AlignDecimals(p.lengthText, lengthColumn.decimals), LengthColumnWidth) + " x";
    line += PadLeft(AlignDecimals(p.widthText, widthColumn.decimals), WidthColumnWidth) + " " + lengthSuffix +
            " =";
    line +=
        PadLeft(AlignDecimals(p.areaText, areaColumn.decimals), areaColumnWidth) + " " + areaSuffix + label;
    OffcutLines.append(line);
  }
}

void ReportWriter::WriteLayoutSummary() {
  // LayoutPartCount already includes the repeats, while LayoutPartArea is for one sheet and is
  // multiplied on the next line.
  PlacedCount += uint32_t(LayoutPartCount);
  TotalPartArea += LayoutPartArea * uint64_t(std::max(LayoutRepeat, 0));
  // A cut has a piece on both sides, so half the edge sum counts each cut once, plus half the
  // sheet's outline, which is taken off. A 1000 x 600 sheet split into two of 500 x 600 has an
  // edge sum of 4400: 2200 - 1600 = 600, the one cut.
  TotalCutLength += LayoutEdgeSum / 2 - int64_t(LayoutRepeat) * int64_t(LayoutSheetLength + LayoutSheetWidth);
  TotalSheetCount += LayoutRepeat;
  // Parts over the whole sheet; the repeat count cancels out.
  const uint64_t sheetArea = LayoutSheetLength * LayoutSheetWidth;
  // A sheet of unknown size has area 0 and gets a yield of 0 instead of a division by zero.
  LayoutYield = sheetArea == 0 ? 0.0 : double(LayoutPartArea) / double(sheetArea) * 100.0;
  // Each layout adds its yield once, whatever its repeat count, unlike the areas, which are
  // weighted by it.
  YieldSum += LayoutYield;
  TotalSheetArea += sheetArea * uint64_t(std::max(LayoutRepeat, 0));
  if (!WithText) {
    // The lines are emptied on this way out as well, so nothing carries over into the next layout.
    PartLines.clear();
    OffcutLines.clear();
    return;
  }

  AppendReportLine(" ");
  reportStyle.Bold = true;
  reportStyle.HeightDelta += 2;
  AppendReportLine(Indent + Text(314) + " " + QString::number(layoutNumber) + " (x" +
                   QString::number(LayoutRepeat) + ") ");
  reportStyle.HeightDelta -= 2;
  AppendReportLine(Indent + "----------------");

  const int32_t unit = input.DimStyle;
  const QString suffix = LengthUnitSuffix(unit, true);
  QString description;
  if (LayoutSheetNo >= 1 && size_t(LayoutSheetNo) <= input.UsedSheets.size()) {
    // Two lookups, both counting from 1: the sheet number leads to the used sheet, and its row to
    // the stock line with the description. If either is out of range, the description stays empty
    // and is left out.
    const int32_t sheetRow = input.UsedSheets[size_t(LayoutSheetNo - 1)].SheetRow;
    if (sheetRow >= 1 && size_t(sheetRow) <= input.SheetRows.size()) {
      description = input.SheetRows[size_t(sheetRow - 1)].Description;
    }
  }
  QString line = Indent + ReportText::LengthText(int64_t(LayoutSheetLength), unit) + " " + suffix + " x ";
  line += ReportText::LengthText(int64_t(LayoutSheetWidth), unit) + " " + suffix + " = ";
  line += AreaToText(sheetArea, input.AreaStyle, true) + ", " + Text(34) + "= ";
  line += FloatToStrF(LayoutYield, TFloatFormat::General, 4, 0) + "%";
  if (!description.isEmpty()) {
    line += " '" + description + "'";
  }
  AppendReportLine(line);

  AppendReportLine(" ");
  reportStyle.Bold = true;
  AppendReportLine(Indent + Text(41));
  for (const QString& part : PartLines) {
    // The collected lines already begin with Indent, so this second one sets them a step deeper
    // than their heading.
    AppendReportLine(Indent + part);
  }
  AppendReportLine(" ");
  reportStyle.Bold = true;
  AppendReportLine(Indent + Text(45));
  // Bounded by the count and by the collected lines, so a difference between the two cannot read
  // past the list.
  for (qsizetype i = 0; i < LayoutOffcutCount && i < OffcutLines.size(); ++i) {
    AppendReportLine(Indent + OffcutLines[i]);
  }
  PartLines.clear();
  OffcutLines.clear();
}
