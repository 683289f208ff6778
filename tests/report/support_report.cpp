#include "support_report.h"

#include "app/Dimension_tools.h"

QStringList ListSink::Texts() const {
  QStringList texts;
  for (const SunkLine& line : lines)
    texts << line.text;
  return texts;
}

QStringList FakeLanguageTexts() {
  QStringList texts;
  for (int i = 0; i < LanguageTextCount; ++i)
    texts << "T" + QString::number(i);
  return texts;
}

JobBuilder::JobBuilder(int32_t dimStyle, int32_t areaStyle) {
  input.DimStyle = dimStyle;
  input.AreaStyle = areaStyle;
  input.LanguageTexts = FakeLanguageTexts();
}

QString JobBuilder::Text(int32_t length) const {
  return lmoxunittostr(length, input.DimStyle, 2);
}

void JobBuilder::SheetRow(int32_t length, int32_t width, const QString& description, int32_t useCount) {
  input.SheetRows.push_back({Text(length), Text(width), description});
  input.SheetRowUseCount.push_back(useCount);
  sheetSizes.emplace_back(length, width);
}

void JobBuilder::PartRow(int32_t length, int32_t width, int32_t quantity, const QString& initials,
                         const QStringList& bands) {
  ReportPartRow row;
  row.Length = Text(length);
  row.Width = Text(width);
  row.Quantity = QString::number(quantity);
  row.Initials = initials;
  for (int e = 0; e < 4; ++e) {
    row.BandName[e] = bands[e];
    for (size_t b = 0; b < bandNames.size(); ++b)
      if (bandNames[b] == bands[e])
        row.BandThickness[e] = Text(bandThickness[b]);
  }
  input.PartRows.push_back(row);
}

void JobBuilder::BandType(const QString& name, int32_t thickness, int32_t extraLength, const QString& price) {
  input.BandTypes.push_back({name, Text(extraLength), price});
  bandNames.push_back(name);
  bandThickness.push_back(thickness);
}

void JobBuilder::UsedSheet(int32_t sheetRow) {
  UsedSheetRecord sheet;
  sheet.Length = sheetSizes[size_t(sheetRow - 1)].first;
  sheet.Width = sheetSizes[size_t(sheetRow - 1)].second;
  sheet.Serial = int32_t(input.UsedSheets.size()) + 1;
  sheet.SheetRow = sheetRow;
  input.UsedSheets.push_back(sheet);
}

void JobBuilder::Place(int32_t sheetNo, int32_t partId, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    PlacedPartRecord part;
    part.SheetNo = sheetNo;
    part.PartId = partId;
    part.X = 100 * i;
    input.PlacedParts.push_back(part);
  }
}

void JobBuilder::Offcut(int32_t sheetNo, int32_t x, int32_t y, int32_t x1, int32_t y1) {
  input.Offcuts.push_back({sheetNo, x, y, x1, y1});
}

void JobBuilder::Group(int32_t sheetNo, int32_t repeat) {
  input.LayoutGroups.push_back({sheetNo, repeat});
}

// Sizes are whole half-inches, so they read well in millimetres and inches.
ReportInput PlainJob(int32_t dimStyle, int32_t areaStyle) {
  JobBuilder job(dimStyle, areaStyle);
  job.SheetRow(24130, 12192, "Oak", 2);
  job.SheetRow(12700, 6350, "", 0);
  job.SheetRow(18415, 9144, "", 1);
  job.BandType("-", 0, 0, "0");
  job.PartRow(5969, 3937, 4, "AB");
  job.PartRow(10160, 3048, 3, "");
  job.PartRow(7620, 5207, 2, QString::fromUtf8("\u03A91"));  // not in the ANSI code page, kept
  job.UsedSheet(1);
  job.UsedSheet(1);
  job.UsedSheet(3);
  job.Place(1, 2);
  job.Place(1, 1, 4);
  job.Place(2, 3);
  job.Place(2, 2, 2);
  job.Place(3, 3);
  job.Offcut(1, 0, 9652, 24130, 12192);
  job.Offcut(1, 11938, 0, 24130, 127);
  job.Offcut(2, 20320, 5842, 24130, 12192);
  job.Group(1, 1);
  job.Group(2, 1);
  job.Group(3, 1);
  job.input.PartsToPlace = 9;
  job.input.UsableOffcutMinLength = 600;
  job.input.Price1 = 0;
  return job.input;
}

ReportInput BandedJob(int32_t dimStyle, int32_t areaStyle) {
  JobBuilder job(dimStyle, areaStyle);
  job.SheetRow(24384, 12192, "MDF 18", 3);
  job.SheetRow(30480, 15240, QString::fromUtf8("\u03A9 board"), 1);
  job.BandType("-", 0, 0, "0");
  job.BandType("101", 20, 200, "0.35");
  job.BandType("102", 10, 0, "1.25");
  job.BandType("", 0, 0, "");
  job.BandType("103", 5, 0, "9");  // behind an empty name: never priced
  job.PartRow(5969, 3937, 6, "SH", {"101", "101", "-", "-"});
  job.PartRow(10160, 1016, 4, "", {"102", "-", "102", "102"});
  job.PartRow(3048, 3048, 1, "LONGINITIALS", {"-", "-", "103", "-"});
  job.PartRow(2540, 2540, 1, "X", {"-", "-", "101", "-"});  // not placed
  for (int i = 0; i < 3; ++i)
    job.UsedSheet(1);
  job.UsedSheet(2);
  job.UsedSheet(1);  // no parts on it: no layout
  for (int32_t sheet = 1; sheet <= 3; ++sheet) {
    job.Place(sheet, 2);
    job.Place(sheet, 1, 2);
  }
  job.Place(4, 3);
  job.Place(4, 2);
  job.Offcut(1, 20000, 0, 24384, 12192);
  job.Offcut(1, 0, 11192, 1000, 12192);
  job.Offcut(1, 1000, 12067, 1125, 12192);
  job.Offcut(1, 1125, 11592, 1725, 12191);  // 600 x 599: one side short of usable
  job.Offcut(1, 1725, 11592, 2325, 12192);  // 600 x 600: just usable
  for (int32_t sheet = 2; sheet <= 3; ++sheet)
    job.Offcut(sheet, 20000, 0, 24384, 12192);  // the repeats' offcuts are not listed
  job.Offcut(4, 0, 5000, 30480, 15240);
  job.Offcut(5, 0, 0, 24384, 12192);
  job.Group(1, 3);
  job.Group(4, 1);
  job.input.PartsToPlace = 12;
  job.input.UsableOffcutMinLength = 600;
  job.input.Price1 = 12.5f;
  return job.input;
}

namespace {
QString StyleText(const ReportLineStyle& style) {
  QString text = style.Bold ? "B" : "-";
  if (style.HeightDelta != 0)
    text += (style.HeightDelta > 0 ? "+" : "") + QString::number(style.HeightDelta);
  return text;
}
void RenderLines(QString& out, const ListSink& sink) {
  for (const SunkLine& line : sink.lines)
    out += StyleText(line.style) + "|" + line.text + "|\n";
}
}  // namespace

QString RenderReport(const TestSource& source) {
  QString out = "# report\n";
  RenderLines(out, source.report);
  out += "# bill\n";
  RenderLines(out, source.bill);
  out += "# statistics\n";
  const ReportStatistics& s = source.statistics;
  const std::pair<const char*, QString> captions[] = {
      {"Label34", s.Label34}, {"Label33", s.Label33}, {"Label32", s.Label32}, {"Label31", s.Label31},
      {"Label26", s.Label26}, {"Label30", s.Label30}, {"Label27", s.Label27}, {"Label29", s.Label29},
      {"Label28", s.Label28}, {"Label41", s.Label41}, {"Label40", s.Label40}, {"Label55", s.Label55},
      {"Label54", s.Label54}};
  for (const auto& [name, caption] : captions)
    out += QString(name) + "=" + caption + "\n";
  return out;
}
