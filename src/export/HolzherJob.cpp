#include "export/HolzherJob.h"

#include "app/Dimension_tools.h"
#include "platform/FormatSettings.h"

#include <algorithm>

namespace {
EConvertError NotAWholeNumber(const QString& text) {
  return EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

// Tenths of a millimetre to the nearest millimetre, halves away from zero.
int64_t TenthsToMillimetres(int32_t tenths) {
  return (int64_t(tenths) + 5) / 10;
}

QString Cell(const HolzherPartRow& row, int col) {
  return col < row.size() ? row[col] : QString();
}

QString Quoted(const QString& text) {
  return '"' + text + '"';
}

QString PartLine(int row, const HolzherPartRow& cells, int32_t unit, const QString& job,
                 const QString& client) {
  // The cells are read in this order, so the first one that does not read
  // is the one reported. Sums are 64-bit: the cells are anyone's.
  const int64_t band1 = HolzherBandMillimetres(Cell(cells, 10), unit);
  const int64_t band2 = HolzherBandMillimetres(Cell(cells, 11), unit);
  const int64_t band3 = HolzherBandMillimetres(Cell(cells, 12), unit);
  const int64_t band4 = HolzherBandMillimetres(Cell(cells, 13), unit);
  const int64_t length = HolzherMillimetres(Cell(cells, 1), unit) - band1 - band2;
  const int64_t width = HolzherMillimetres(Cell(cells, 2), unit) - band3 - band4;
  const QString a = length > width ? "d" : "k";
  const QString b = length > width ? "k" : "d";
  const QString l = QString::number(length) + ".0";
  const QString w = QString::number(width) + ".0";
  const QString turn = Cell(cells, 5) == "0" ? "-1" : "0";
  return "E" + QString::number(row) + " 4 " + Quoted(QString::number(row)) + " " +
         Quoted(Cell(cells, 4) + " " + a + Cell(cells, 6) + Cell(cells, 7) + " " + b + Cell(cells, 8) +
                Cell(cells, 9)) +
         " \"\" " + Quoted(job) + " " + Cell(cells, 3) + " " + l + " " + w + " " + turn + " " + l + " " + w +
         " 0.0 0.0 0.0 0.0 5 5 5 5 -1 0 \"\" I\"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" " +
         Quoted(client) +
         " v\"\" \"\" 0 0.0 0.0 0.0 h\"\" \"\" 0 0.0 0.0 0.0 l\"\" \"\" 0 0.0 0.0 0.0 r\"\" \"\" 0 0.0 0.0 "
         "0.0"
         " W0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0 0 0 0";
}
}  // namespace

QString HolzherJobNumber(int32_t counter) {
  return "01" + QStringLiteral("%1").arg(counter, 6, 10, QLatin1Char('0'));
}

int64_t HolzherMillimetres(const QString& text, int32_t unit) {
  const int32_t tenths = DimensionTextToInternal(unit, text);
  if (tenths < 0)
    throw NotAWholeNumber(text);
  return TenthsToMillimetres(tenths);
}

int64_t HolzherBandMillimetres(const QString& text, int32_t unit) {
  if (text.trimmed().isEmpty())
    return 0;
  const int32_t tenths = DimensionTextToInternal(unit, text);
  if (tenths < 0)
    throw NotAWholeNumber(text);
  return tenths == 0 ? 0 : std::max<int64_t>(1, TenthsToMillimetres(tenths));
}

QStringList HolzherJobLines(const QString& job, const std::vector<HolzherPartRow>& parts, int32_t unit,
                            const QString& clientName, const QString& clientSurname) {
  QStringList lines = {
      "\"HHOS 1.0.5.2 \" 6",
      "OA4.4 4200.0 4200.0 1 0 0 0 -1 0 10.0 0 0 \"\"",
      "OE-1 -1 -1",
      "OM-1 -1 0 0 -1 -1 0",
  };
  const QString client = clientName + " " + clientSurname;
  for (size_t r = 0; r < parts.size(); ++r)
    lines << PartLine(int(r) + 1, parts[r], unit, job, client);
  lines << "M" + Quoted(job) + " 0 -1 -1"
        << "SOO250.0 250.0 0.333 0.0 0.0 0.0 0.0 1 2 4 2 -1 -1 0 -1 0 0 0.0 3 0.00 0.0 0"
        << "SOE0 15.0 15.0 15.0 15.0 \"\" \"\" \"\" \"\" \"\""
        << "SOM-1 -1 -1 -1 0 20.0 0 4000 4000 -1 0 0 -1 -1 20.0 1.0 -1 10.0 19.0 -1";
  return lines;
}

QStringList HolzherMaterialLines(const std::vector<HolzherSheetRow>& layoutSheets, int32_t unit) {
  QStringList lines = {
      "\"HHOS VS1.0.4.0e\" 4",
      "OO250,0 250,0 0,250 0,0 0,0 0,0 0,0 1 2 4 1 0 0 0 0 0 0 22,0 0 0,00 0,0",
  };
  for (const HolzherSheetRow& sheet : layoutSheets)
    lines << "M0 " + Quoted(sheet.Description) + " " +
                 QString::number(HolzherMillimetres(sheet.Length, unit)) + ",0 " +
                 QString::number(HolzherMillimetres(sheet.Width, unit)) + ",0 " + sheet.Quantity +
                 " 0 100 15,0 15,0 15,0 15,0 -1 0 0 0";
  return lines;
}
