#pragma once
// The archive's arithmetic: which files of a folder it lists, the stock
// area and price stored in each project or job file, the texts of a list
// row, the amount after a price edit, the grand total and the printout.
// Nothing here knows a widget; the archive page moves these texts in and
// out of its grid. Numbers with a fraction are read and written in the
// regional format of FormatSettings::Current().
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TXMLDocument;

enum class ArchiveFileKind {
  None,     // an extension the archive cannot read (".Lmj", ".txt", ...)
  Project,  // ".lmj" or ".LMJ": project XML or an older text project
  Job       // ".pel" or ".PEL": a job file of the older program
};

// By the extension, in exactly the two spellings each kind has.
ArchiveFileKind ArchiveKindOf(const QString& fileName);

// The name patterns a filter gives: "*" + filter + "*.pel" and
// "*" + filter + "*.lmj" (an empty filter lists every archive).
QStringList ArchivePatterns(const QString& filter);
// Windows-style name matching: "*" any run of characters, "?" one
// character, everything else literal; letters match in either case.
bool MatchesNamePattern(const QString& name, const QString& pattern);
// The ordinary files of a folder (no folders, no hidden files) whose names
// match one of the patterns, sorted by name as a file list shows them.
QStringList ListFolderFiles(const QString& folder, const QStringList& patterns);

// What the archive takes from one stored file.
struct ArchiveTotals {
  ArchiveFileKind Kind = ArchiveFileKind::None;
  uint64_t Area = 0;  // stock area, square tenths of a millimetre
  // Price of the stock: per square metre in projects (older files included,
  // whatever area unit was shown when they were saved), per square
  // centimetre in job files.
  double Price = 0;
};

struct ArchiveRead {
  bool Ok = false;
  QString Error;  // why the file was not read (for the log of tests)
  ArchiveTotals Totals;
};

// A job file holds at most this many pieces; a longer one is refused
// rather than totalled in part.
constexpr int MaxJobPieces = 10000;

// A job file cut into pieces: a piece ends after a line feed or after 20
// characters; each piece with blanks and control characters trimmed off
// both ends. False when the file has more than MaxJobPieces pieces.
bool SplitJobPieces(const QByteArray& bytes, QStringList& pieces);

// The readers of the three kinds. Every number is checked: a price that is
// not a number, a count or quantity that is not a whole number of at least
// 0, a display unit outside 0 to 5, a length that does not read or is
// negative, a list shorter than its count, or an area beyond 64 bits makes
// the file unreadable (Ok false) instead of entering the total.
ArchiveRead ReadArchiveProjectDocument(TXMLDocument& document);
ArchiveRead ReadArchiveLegacyLines(const QStringList& lines);
ArchiveRead ReadArchiveJobBytes(const QByteArray& bytes);
// Opens the file at path and reads it by its kind: ".lmj" files whose first
// byte is the first character of "LUMORA 1.5" are older text projects, the
// other ".lmj" files project XML. The file must open for reading and
// writing, as for the open command; a read-only file is not read.
ArchiveRead ReadArchiveFile(const QString& path);

// One row of the list as the grid shows it.
struct ArchiveRow {
  QString Name;
  QString Area;  // the area with its unit suffix
  QString Price;
  QString Amount;
};

// The row of a file read: area in the area unit; for projects the price per
// that area unit (at least two decimals) and the amount of the whole area
// ("0.00"), the same in every area unit; for job files the price in general
// format and the price times the whole square centimetres.
// Raises EConvertError when the area text does not read back (an unknown
// area unit).
ArchiveRow MakeArchiveRow(const QString& name, const ArchiveTotals& totals, int32_t areaStyle);

// The amount after the price of a row was edited: the number in the area
// text up to its first blank times the price ("" counts as 0), formatted
// "00.00". Raises EConvertError when either does not read.
QString ArchiveAmountForPrice(const QString& areaText, const QString& priceText);

// The sum of the amount texts; raises EConvertError on a text that is not a
// number.
double SumArchiveAmounts(const QStringList& amounts);
// The grand total as the page shows it ("###,###,###.00").
QString ArchiveTotalText(double total);

// The printout: heading (text 23 + folder + text 24 + date), a blank line,
// the column titles (text 25), a rule of 83 dashes and a blank, then one
// line per row, its cells trimmed: the name filled with "-" to 50
// characters, the area, price and amount each filled with blanks to 10,
// separated by one blank.
QStringList ArchivePrintLines(const QString& text23, const QString& folder, const QString& text24,
                              const QString& date, const QString& text25,
                              const std::vector<ArchiveRow>& rows);
