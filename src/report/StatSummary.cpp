// The report writer's last step: the bill, the summary and the statistics
// captions, from the totals the layout sections left behind.
#include "report/Stat.h"

#include "app/Dimension_tools.h"
#include "platform/FormatSettings.h"
#include "report/ReportText.h"

#include <algorithm>

namespace {

// The first band type of the table stands for an edge without band.
const QString NoBandCode = "-";

// A length of the job: its exact value when the cell kept one, else its
// text; one that does not read counts as nothing.
int64_t ReadLength(int32_t unit, const QString& text, int32_t exact) {
  const int32_t length = exact >= 0 ? exact : DimensionTextToInternal(unit, text);
  return length < 0 ? 0 : length;
}

QString General(double value, int digits) {
  return FloatToStrF(value, TFloatFormat::General, digits, 0);
}

}  // namespace

void ReportWriter::WriteSummaryAndBill() {
  WriteBill();
  WriteSummary();
  SetStatistics();
}

void ReportWriter::WriteBill() {
  // Without the text only the band total is worked out (the captions show
  // it) and the band prices read.
  const int32_t unit = input.DimStyle;
  const int32_t areaUnit = input.AreaStyle;
  if (WithText) {
    source.BillBox().Clear();
    billStyle = ReportLineStyle();
    AppendBillLine(Indent + Text(48));
    AppendBillLine(Indent + "-------------------");

    // The sheet material less the usable offcuts: the area the line shows
    // times the price per unit of that area.
    const uint64_t netArea = TotalSheetArea > UsableOffcutArea ? TotalSheetArea - UsableOffcutArea : 0;
    const double shownNetArea = StrToFloat(AreaToText(netArea, areaUnit, false));
    AppendBillLine(Indent + "(" + AreaToText(TotalSheetArea, areaUnit, true) + " - " +
                   AreaToText(UsableOffcutArea, areaUnit, true) + ") * " + General(input.Price1, 8) + " = " +
                   General(double(input.Price1) * shownNetArea, 8));
    AppendBillLine(" ");
  }

  TotalBandLength = 0;
  UnreadBandPrices.clear();
  bool headingWritten = false;
  static const TFormatSettings dotFormat;  // band prices are stored with "."
  const int32_t partRows = int32_t(std::min<size_t>(input.PartRows.size(), MaxPartRows));
  const size_t bandCount = std::min<size_t>(input.BandTypes.size(), MaxBandTypes);
  for (size_t b = 0; b < bandCount; ++b) {
    const ReportBandType& band = input.BandTypes[b];
    if (band.Name.isEmpty()) {
      break;
    }
    if (band.Name == NoBandCode) {
      continue;
    }
    const int64_t extra = ReadLength(unit, band.ExtraLength, band.ExtraLengthValue);
    int64_t total = 0;
    for (BillRow = 0; BillRow < partRows; ++BillRow) {
      const ReportPartRow& row = input.PartRows[size_t(BillRow)];
      for (int j = 0; j < 2; ++j) {
        if (row.BandName[j] == band.Name) {
          total +=
              (ReadLength(unit, row.Length, row.LengthValue) + extra) * std::max(StrToInt(row.Quantity), 0);
        }
        if (row.BandName[2 + j] == band.Name) {
          total +=
              (ReadLength(unit, row.Width, row.WidthValue) + extra) * std::max(StrToInt(row.Quantity), 0);
        }
      }
    }
    if (total <= 0) {
      continue;
    }
    TotalBandLength += total;
    if (WithText && !headingWritten) {
      AppendBillLine(Indent + Text(57));
      AppendBillLine(Indent + "-------------------");
      headingWritten = true;
    }
    // A price written where the decimal separator is a comma reads too. One
    // that does not read (a hand edit of the band file) is priced as 0 and
    // named to the caller: the rest of the bill, the summary and the
    // statistics are still worth having.
    double price = 0;
    if (!TryStrToFloat(QString(band.Price).replace(QLatin1Char(','), QLatin1Char('.')), price, dotFormat)) {
      price = 0;
      UnreadBandPrices.push_back({band.Name, band.Price});
    }
    if (!WithText)
      continue;
    const double amount = SimpleRoundTo(ReportText::UnitValue(total, unit) * price, -2);
    AppendBillLine(Indent + Text(190) + ": " + band.Name + " " + ReportText::LengthText(total, unit) + " * " +
                   band.Price + " = " + General(amount, 15));
  }
}

void ReportWriter::WriteSummary() {
  if (!WithText)
    return;  // lines only
  const int32_t unit = input.DimStyle;
  const int32_t areaUnit = input.AreaStyle;
  const int32_t groupCount = int32_t(std::min<size_t>(input.LayoutGroups.size(), MaxLayoutGroups));
  AppendReportLine(" ");
  reportStyle.Bold = true;
  AppendReportLine(Indent + Text(46) + ":");
  AppendReportLine(Indent + QString(51, '-'));
  AppendReportLine(Indent + Text(50) + " " + QString::number(input.PartsToPlace));
  AppendReportLine(Indent + Text(51) + " " + QString::number(PlacedCount));
  AppendReportLine(Indent + Text(52) + " " + QString::number(TotalSheetCount));
  AppendReportLine(Indent + Text(53) + " " + AreaToText(TotalPartArea, areaUnit, false) + " " +
                   AreaUnitSuffix(areaUnit));
  if (groupCount > 0) {
    AppendReportLine(Indent + Text(54) + " " + General(YieldSum / groupCount, 4) + " %");
  } else {
    AppendReportLine(Indent + Text(54) + " %");
  }
  if (LayoutRepeat != 0) {
    AppendReportLine(Indent + Text(55) + " " + General(LayoutYield, 4) + " %");
  } else {
    AppendReportLine(Indent + Text(55) + "  %");
  }
  AppendReportLine(Indent + Text(56) + " " + ReportText::LengthText(TotalCutLength, unit) + " " +
                   LengthUnitSuffix(unit, false));
  AppendReportLine(Indent + Text(57) + " " + ReportText::LengthText(TotalBandLength, unit) + " " +
                   LengthUnitSuffix(unit, false));
}

void ReportWriter::SetStatistics() {
  const int32_t unit = input.DimStyle;
  const int32_t areaUnit = input.AreaStyle;
  const int32_t groupCount = int32_t(std::min<size_t>(input.LayoutGroups.size(), MaxLayoutGroups));
  ReportStatistics s;
  s.Label34 = QString::number(input.PartsToPlace);
  s.Label33 = QString::number(PlacedCount);
  s.Label32 = QString::number(TotalSheetCount);
  s.Label31 = AreaToText(TotalPartArea, areaUnit, false);
  s.Label26 = Text(53) + " (" + AreaUnitSuffix(areaUnit) + ")";
  s.Label30 = groupCount != 0 ? General(YieldSum / groupCount, 4) : QString();
  s.Label27 = Text(54) + " (%)";
  s.Label29 = LayoutRepeat != 0 ? General(LayoutYield, 4) : QString();
  s.Label28 = Text(55) + " (%)";
  s.Label41 = ReportText::LengthText(TotalCutLength, unit);
  s.Label40 = Text(56) + " (" + LengthUnitSuffix(unit, false) + ")";
  s.Label55 = ReportText::LengthText(TotalBandLength, unit);
  s.Label54 = Text(57) + " (" + LengthUnitSuffix(unit, false) + ")";
  source.ShowStatistics(s);
}
