#include "export/HolzherJob.h"

#include "platform/FormatSettings.h"

namespace {
QString Cell(const HolzherPartRow& row, int col) {
  return col < row.size() ? row[col] : QString();
}

QString Quoted(const QString& text) {
  return '"' + text + '"';
}

QString PartLine(int row, const HolzherPartRow& cells, const QString& job, const QString& client) {
  // The cells are read in this order, so the first one that is not a whole
  // number is the one reported. Sums are 64-bit: the cells are anyone's.
  const int64_t band1 = StrToInt(Cell(cells, 10));
  const int64_t band2 = StrToInt(Cell(cells, 11));
  const int64_t band3 = StrToInt(Cell(cells, 12));
  const int64_t band4 = StrToInt(Cell(cells, 13));
  const int64_t length = StrToInt(Cell(cells, 1)) - band1 - band2;
  const int64_t width = StrToInt(Cell(cells, 2)) - band3 - band4;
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

QStringList HolzherJobLines(const QString& job, const std::vector<HolzherPartRow>& parts,
                            const QString& clientName, const QString& clientSurname) {
  QStringList lines = {
      "\"HHOS 1.0.5.2 \" 6",
      "OA4.4 4200.0 4200.0 1 0 0 0 -1 0 10.0 0 0 \"\"",
      "OE-1 -1 -1",
      "OM-1 -1 0 0 -1 -1 0",
  };
  const QString client = clientName + " " + clientSurname;
  for (size_t r = 0; r < parts.size(); ++r)
    lines << PartLine(int(r) + 1, parts[r], job, client);
  lines << "M" + Quoted(job) + " 0 -1 -1"
        << "SOO250.0 250.0 0.333 0.0 0.0 0.0 0.0 1 2 4 2 -1 -1 0 -1 0 0 0.0 3 0.00 0.0 0"
        << "SOE0 15.0 15.0 15.0 15.0 \"\" \"\" \"\" \"\" \"\""
        << "SOM-1 -1 -1 -1 0 20.0 0 4000 4000 -1 0 0 -1 -1 20.0 1.0 -1 10.0 19.0 -1";
  return lines;
}

QStringList HolzherMaterialLines(const std::vector<HolzherSheetRow>& layoutSheets) {
  QStringList lines = {
      "\"HHOS VS1.0.4.0e\" 4",
      "OO250,0 250,0 0,250 0,0 0,0 0,0 0,0 1 2 4 1 0 0 0 0 0 0 22,0 0 0,00 0,0",
  };
  for (const HolzherSheetRow& sheet : layoutSheets)
    lines << "M0 " + Quoted(sheet.Description) + " " + sheet.Length + ",0 " + sheet.Width + ",0 " +
                 sheet.Quantity + " 0 100 15,0 15,0 15,0 15,0 -1 0 0 0";
  return lines;
}
