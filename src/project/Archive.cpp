/*
 * Reads the stock area and price out of project and job files and turns them into the texts of a
 * list row, a grand total and a printout. ReadArchiveFile picks a reader by extension and first
 * byte; each reader sums its sheets through AddSheetArea, in square tenths of a millimetre, and
 * gives up at the first value that does not read. MakeArchiveRow formats the totals, and
 * ArchiveAmountForPrice and SumArchiveAmounts parse such texts back, so the regional format must
 * not change in between.
 */
#include "project/Archive.h"

#include "app/Dimension_tools.h"
#include "platform/FormatSettings.h"
#include "platform/TextFile.h"
#include "platform/Xml.h"
#include "project/LegacyProject.h"
#include "project/lmoxv13.h"
#include "settings/UnitPrices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Starts from a fresh result, so a failure carries Ok false and empty totals, and a half-done sum
// never reaches the caller.
ArchiveRead Failed(const QString& why) {
  ArchiveRead read;
  read.Error = why;
  return read;
}

// area += length x width x quantity; false when a value is negative or the
// sum leaves 64 bits.
bool AddSheetArea(uint64_t& area, int32_t length, int32_t width, int32_t quantity) {
  // Negative values must be refused before the casts below, which would turn them into huge
  // unsigned numbers.
  if (length < 0 || width < 0 || quantity < 0)
    return false;
  const uint64_t sheet = uint64_t(length) * uint64_t(width);  // below 2^62
  uint64_t rows = 0;
  // On a failed addition area already holds the wrapped sum, so callers must drop the result. A
  // sheet of 10000 by 5000 tenths, quantity 2, adds 100000000, one square metre.
  return !__builtin_mul_overflow(sheet, uint64_t(quantity), &rows) &&
         !__builtin_add_overflow(area, rows, &area);
}

bool ReadUnit(const QString& text, int32_t& unit) {
  return TryStrToInt(text, unit) && unit >= DimensionUnit::Millimetre && unit <= DimensionUnit::FeetAndInches;
}

bool ReadCount(const QString& text, int32_t& count) {
  return TryStrToInt(text, count) && count >= 0;
}

// A length text in its unit; -1 (the reader's failure) and other negative
// values do not read.
bool ReadLength(int32_t unit, const QString& text, int32_t& length) {
  length = FileDimensionTextToInternal(unit, text);
  return length >= 0;
}

// Trims blanks and control characters off both ends.
QString TrimControls(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text[first].unicode() <= ' ')
    ++first;
  while (last > first && text[last - 1].unicode() <= ' ')
    --last;
  return text.mid(first, last - first);
}

}  // namespace

ArchiveFileKind ArchiveKindOf(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf('.');
  const QString ext = dot >= 0 ? fileName.mid(dot) : QString();
  if (ext == QLatin1String(".lmj") || ext == QLatin1String(".LMJ"))
    return ArchiveFileKind::Project;
  if (ext == QLatin1String(".pel") || ext == QLatin1String(".PEL"))
    return ArchiveFileKind::Job;
  return ArchiveFileKind::None;
}

// A "*" or "?" in the filter keeps its wildcard meaning. Matching ignores case, so "a.Pel" is
// listed although ArchiveKindOf gives it no kind.
QStringList ArchivePatterns(const QString& filter) {
  return {"*" + filter + "*.pel", "*" + filter + "*.lmj"};
}

// On a mismatch the last "*" takes one more character and the pattern behind it starts again; an
// earlier "*" need not be retried, as the later one can absorb the same text. For "aab" and "*ab",
// "b" fails against the second "a", the star takes the first "a", and "ab" then matches.
bool MatchesNamePattern(const QString& name, const QString& pattern) {
  // Greedy match with one back-track point: the last "*" seen.
  qsizetype n = 0, p = 0, starP = -1, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
      ++p;
      ++n;
    } else if (starP >= 0) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}

QStringList ListFolderFiles(const QString& folder, const QStringList& patterns) {
  QStringList names;
  // QDir takes an empty path as the working directory, so an empty folder name must return before
  // it.
  if (folder.isEmpty())
    return names;
  const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
  for (const QFileInfo& entry : entries) {
    const QString name = entry.fileName();
    if (std::any_of(patterns.begin(), patterns.end(),
                    [&](const QString& pattern) { return MatchesNamePattern(name, pattern); }))
      names << name;
  }
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

// The line feed counts towards the 20 characters. A line of 25 characters gives pieces of 20 and
// 5, but a line of exactly 20 gives a full piece and then an empty one for its line feed, which
// moves later pieces up by one.
bool SplitJobPieces(const QByteArray& bytes, QStringList& pieces) {
  pieces.clear();
  const QString text = TextFile::DecodeWindows1252(bytes);
  QString piece;
  for (const QChar c : text) {
    piece += c;
    if (c == '\n' || piece.size() == 20) {
      if (pieces.size() == MaxJobPieces)
        return false;
      pieces << TrimControls(piece);
      piece.clear();
    }
  }
  if (!piece.isEmpty()) {
    if (pieces.size() == MaxJobPieces)
      return false;
    pieces << TrimControls(piece);
  }
  return true;
}

ArchiveRead ReadArchiveProjectDocument(TXMLDocument& document) {
  const std::shared_ptr<IXMLlmox_root> root = Getlmox_root(document);
  if (!root)
    return Failed(QStringLiteral("not a project document"));
  const std::shared_ptr<IXMLjob> job = root->Get_job();
  ArchiveRead read;
  read.Totals.Kind = ArchiveFileKind::Project;
  if (!TryFileStrToFloat(job->Get_price1(), read.Totals.Price))
    return Failed(QStringLiteral("price1 is not a number"));
  int32_t unit = 0;
  if (!ReadUnit(job->Get_measure(), unit))
    return Failed(QStringLiteral("measure is not a display unit"));
  const std::shared_ptr<IXMLtab_sheetsType> sheets = job->Get_data()->Get_tab_sheets();
  int32_t count = 0;
  // The stored count decides how many sheets are read. It may be lower than the number of sheet
  // elements, and the rest is then ignored, but not higher.
  if (!ReadCount(sheets->Get_count(), count) || count > sheets->Count())
    return Failed(QStringLiteral("the sheet count does not match the sheets"));
  for (int i = 0; i < count; ++i) {
    const std::shared_ptr<IXMLsheetType> sheet = sheets->Get_sheet(i);
    int32_t length = 0, width = 0, quantity = 0;
    if (!ReadLength(unit, sheet->Get_len(), length) || !ReadLength(unit, sheet->Get_wid(), width) ||
        !TryStrToInt(sheet->Get_qty(), quantity) || !AddSheetArea(read.Totals.Area, length, width, quantity))
      return Failed(QStringLiteral("sheet %1 does not read").arg(i + 1));
  }
  read.Ok = true;
  return read;
}

ArchiveRead ReadArchiveLegacyLines(const QStringList& lines) {
  ArchiveRead read;
  read.Totals.Kind = ArchiveFileKind::Project;
  QString sheetsText, unitText, priceText;
  try {
    sheetsText = ReadLegacyValue(lines, QStringLiteral("TABLA1"));
    unitText = ReadLegacyValue(lines, QStringLiteral("JEDMERE"));
    priceText = ReadLegacyValue(lines, QStringLiteral("CENA1"));
  } catch (const Exception&) {
    return Failed(QStringLiteral("a key has no value line"));
  }
  int32_t count = 0, unit = 0;
  if (!ReadCount(sheetsText, count))
    return Failed(QStringLiteral("TABLA1 is not a count"));
  if (!ReadUnit(unitText, unit))
    return Failed(QStringLiteral("JEDMERE is not a display unit"));
  if (!TryFileStrToFloat(priceText, read.Totals.Price))
    return Failed(QStringLiteral("CENA1 is not a number"));

  // Every "tab_1" line starts a sheet section of TABLA1 records of 6 lines
  // (row number, length, width, quantity, description, unused); the whole
  // project is totalled, whichever sections it has. A record's own line
  // that reads "tab_1" (a description) starts no section.
  for (qsizetype key = lines.indexOf(QStringLiteral("tab_1")); key >= 0 && count > 0;
       key = lines.indexOf(QStringLiteral("tab_1"), key + qsizetype(count) * 6 + 1)) {
    if (key + int64_t(count - 1) * 6 + 4 >= lines.size())
      return Failed(QStringLiteral("the sheet section is shorter than TABLA1"));
    for (int32_t k = 0; k < count; ++k) {
      const qsizetype at = key + qsizetype(k) * 6;
      int32_t length = 0, width = 0, quantity = 0;
      if (!ReadLength(unit, lines[at + 2], length) || !ReadLength(unit, lines[at + 3], width) ||
          !TryStrToInt(lines[at + 4], quantity) || !AddSheetArea(read.Totals.Area, length, width, quantity))
        return Failed(QStringLiteral("sheet %1 does not read").arg(k + 1));
    }
  }
  read.Ok = true;
  return read;
}

ArchiveRead ReadArchiveJobBytes(const QByteArray& bytes) {
  QStringList pieces;
  if (!SplitJobPieces(bytes, pieces))
    return Failed(QStringLiteral("more than %1 pieces").arg(MaxJobPieces));
  // Gives an empty text past the end, so a cut-off file is judged by the number checks instead of
  // being indexed out of range.
  auto piece = [&](qsizetype i) { return i < pieces.size() ? pieces[i] : QString(); };
  ArchiveRead read;
  read.Totals.Kind = ArchiveFileKind::Job;
  if (!TryFileStrToFloat(piece(1), read.Totals.Price))
    return Failed(QStringLiteral("the price is not a number"));
  // Records from piece 4: a sheet record ("tab_1") is 7 pieces long, any
  // other (a part) 9.
  for (qsizetype at = 4; at < pieces.size() - 2;) {
    // Lengths are read as centimetres, since no unit is taken from the file. With "tab_1" at piece
    // 4, length, width and quantity are pieces 6 to 8, and the next record starts at 11.
    if (pieces[at] == QLatin1String("tab_1")) {
      int32_t length = 0, width = 0, quantity = 0;
      if (!ReadLength(DimensionUnit::Centimetre, piece(at + 2), length) ||
          !ReadLength(DimensionUnit::Centimetre, piece(at + 3), width) ||
          !TryStrToInt(piece(at + 4), quantity) || !AddSheetArea(read.Totals.Area, length, width, quantity))
        return Failed(QStringLiteral("the sheet record at piece %1 does not read").arg(at));
      at += 7;
    } else {
      at += 9;
    }
  }
  read.Ok = true;
  return read;
}

ArchiveRead ReadArchiveFile(const QString& path) {
  QFile file(path);
  // ExistingOnly keeps the open from creating a missing file, which ReadWrite alone would do.
  // Write access is only tested; nothing is written.
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
    return Failed(QStringLiteral("cannot be opened for reading and writing"));
  const QByteArray bytes = file.readAll();
  file.close();
  // An Exception raised while decoding or parsing becomes a failed result that carries its
  // message.
  try {
    switch (ArchiveKindOf(QFileInfo(path).fileName())) {
      case ArchiveFileKind::Project:
        if (bytes.startsWith('L'))
          return ReadArchiveLegacyLines(TextFile::SplitLines(TextFile::Decode(bytes)));
        else {
          // The document is local, so empty elements the getters add are dropped with it and never
          // reach the file.
          TXMLDocument document;
          document.LoadFromXML(bytes);
          return ReadArchiveProjectDocument(document);
        }
      case ArchiveFileKind::Job:
        return ReadArchiveJobBytes(bytes);
      case ArchiveFileKind::None:
        break;
    }
  } catch (const Exception& e) {
    return Failed(e.Message);
  }
  return Failed(QStringLiteral("not a kind of file the archive reads"));
}

ArchiveRow MakeArchiveRow(const QString& name, const ArchiveTotals& totals, int32_t areaStyle) {
  ArchiveRow row;
  row.Name = name;
  row.Area = AreaToText(totals.Area, areaStyle, true);
  if (totals.Kind == ArchiveFileKind::Job) {
    // The integer division in the amount drops a started square centimetre: an area of 25000
    // counts as 2, not 2.5.
    row.Price = FloatToStrF(totals.Price, TFloatFormat::General, 8, 0);
    // Whole square centimetres, the unit the older program priced in.
    row.Amount = FormatFloat(QStringLiteral("0.00"), double(totals.Area / 10000) * totals.Price);
  } else {
    // Projects keep the price per square metre; the row prices the area
    // unit it shows, with the digits a small unit's price needs, and the
    // amount is that of the whole area, the same in every area unit.
    const double price = UnitPrices::AreaPriceInUnit(totals.Price, AreaUnit::SquareMetre, areaStyle);
    row.Price = FormatFloat(QStringLiteral("0.00######"), price);
    // Uses the stored price, not the rounded price text above. An area of 150000000 is 1.5 square
    // metres, and at a price of 20 the amount is 30.
    const double squareMetres = double(totals.Area) / UnitPrices::AreaUnitSquareTenths(AreaUnit::SquareMetre);
    row.Amount = FormatFloat(QStringLiteral("0.00"), totals.Price * squareMetres);
  }
  return row;
}

QString ArchiveAmountForPrice(const QString& areaText, const QString& priceText) {
  // The number ends at the first blank. A text without one leaves nothing to parse, whereas an
  // empty price counts as 0.
  const qsizetype blank = areaText.indexOf(' ');
  const double area = StrToFloat(blank < 0 ? QString() : areaText.left(blank + 1));
  const double price = priceText.isEmpty() ? 0.0 : StrToFloat(priceText);
  return FormatFloat(QStringLiteral("00.00"), price * area);
}

// Adds the amounts as shown, already rounded, so the total agrees with the column above it.
double SumArchiveAmounts(const QStringList& amounts) {
  double sum = 0;
  for (const QString& amount : amounts)
    sum += StrToFloat(amount);
  return sum;
}

QString ArchiveTotalText(double total) {
  return FormatFloat(QStringLiteral("###,###,###.00"), total);
}

QStringList ArchivePrintLines(const QString& text23, const QString& folder, const QString& text24,
                              const QString& date, const QString& text25,
                              const std::vector<ArchiveRow>& rows) {
  // Pads on the right and never cuts: a name longer than 50 characters pushes the other cells
  // along.
  auto fill = [](const QString& text, qsizetype width, QChar with) {
    const QString trimmed = TrimControls(text);
    return trimmed.size() < width ? trimmed + QString(width - trimmed.size(), with) : trimmed;
  };
  QStringList lines;
  // The rule's 83 dashes match a full row: 50 + 10 + 10 + 10 characters and three blanks.
  lines << text23 + folder + text24 + date << QStringLiteral(" ") << text25 << QString(83, '-') + ' ';
  for (const ArchiveRow& row : rows)
    lines << fill(row.Name, 50, '-') + ' ' + fill(row.Area, 10, ' ') + ' ' + fill(row.Price, 10, ' ') + ' ' +
                 fill(row.Amount, 10, ' ');
  return lines;
}
