/*
 * Builds the text lines of the saw's job file and material file from rows that the caller has
 * already read. HolzherJobLines puts one PartLine per part between a fixed header and trailer, and
 * HolzherMaterialLines does the same per layout sheet without a trailer. Lengths travel as whole
 * tenths of a millimetre and become text last, in HolzherLengthText. A negative input length marks
 * a cell that did not read, and Checked turns it into an exception, so the caller gets either the
 * full list or none.
 */
#include "export/HolzherJob.h"

#include "platform/FormatSettings.h"

namespace {
EConvertError NotAWholeNumber(const QString& text) {
  return EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

QString Cell(const HolzherPartRow& row, int col) {
  return col < row.Cells.size() ? row.Cells[col] : QString();
}

QString Quoted(const QString& text) {
  return '"' + text + '"';
}

// A length that must read: its cell's text is what the user is told about.
int64_t Checked(int32_t tenths, const QString& text) {
  // Zero passes, so an edge without a band (0) is accepted while the -1 of an unreadable cell is
  // refused.
  if (tenths < 0)
    throw NotAWholeNumber(text);
  return tenths;
}

QString PartLine(int row, const HolzherPartRow& cells, const QString& job, const QString& client) {
  // The cells are checked in this order, so the first one that does not
  // read is the one reported. Sums are 64-bit: the cells are anyone's.
  int64_t band[4];
  for (int e = 0; e < 4; ++e)
    band[e] = Checked(cells.Bands[e], Cell(cells, 10 + e));
  // The bands of the short edges shorten the length, those of the long
  // edges the width, as every other output of the job has it.
  const int64_t length = Checked(cells.Length, Cell(cells, 1)) - band[2] - band[3];
  // The net size may go below zero when the bands are thicker than the part: 30 less 25 and 20
  // gives -15, which is written as "-1.5".
  const int64_t width = Checked(cells.Width, Cell(cells, 2)) - band[0] - band[1];
  // The letters follow the net sizes, not the cell values. Equal sides take the second choice, "k"
  // before cells 6 and 7 and "d" before cells 8 and 9.
  const QString a = length > width ? "d" : "k";
  const QString b = length > width ? "k" : "d";
  const QString l = HolzherLengthText(length, '.');
  const QString w = HolzherLengthText(width, '.');
  // The text must be exactly "0" to give -1; an empty or missing cell gives 0.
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
  // Six is a minimum width: 42 gives "01000042" and 1234567 gives "011234567".
  return "01" + QStringLiteral("%1").arg(counter, 6, 10, QLatin1Char('0'));
}

QString HolzherLengthText(int64_t tenths, QChar point) {
  // The sign is handled apart from the digits, because -5 / 10 is 0 and would lose it; here -5
  // gives "-0.5". Negating as unsigned also keeps the lowest 64-bit value defined.
  const uint64_t magnitude = tenths < 0 ? 0 - uint64_t(tenths) : uint64_t(tenths);
  return (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10) + point +
         QString::number(magnitude % 10);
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
  // This format takes a decimal comma where the job file takes a point, so 28000 is written as
  // "2800,0".
  for (const HolzherSheetRow& sheet : layoutSheets)
    lines << "M0 " + Quoted(sheet.Description) + " " +
                 HolzherLengthText(Checked(sheet.Length, sheet.LengthText), ',') + " " +
                 HolzherLengthText(Checked(sheet.Width, sheet.WidthText), ',') + " " + sheet.Quantity +
                 " 0 100 15,0 15,0 15,0 15,0 -1 0 0 0";
  return lines;
}
