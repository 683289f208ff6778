#pragma once
// The edge-band file "bands.lmb": the band types one after another, five
// lines each, with no header, count or terminator. Lengths are display text
// in the unit of the moment they were written; the file records no unit.
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstdint>

// The five values of one band type, in file order (also the columns of the
// band grid and entries [0] to [4] of BandTable).
enum BandField : int {
  BandCode = 0,         // key held by a part's band-code cells; combo box item
  BandThickness = 1,    // length text
  BandThirdValue = 2,   // free text, copied into a part's third band cells
  BandExtraLength = 3,  // length text added to each banded edge in the bill
  BandPrice = 4         // number with '.' as decimal separator
};

struct BandType {
  std::array<QString, 5> Fields;
  const QString& Code() const { return Fields[BandCode]; }
};

namespace BandFile {

constexpr int LinesPerBand = 5;
// The unit of the shipped band file, and of the shipped settings with it.
constexpr int32_t ShippedUnit = 0;  // millimetres
inline const QString FileName = QStringLiteral("bands.lmb");

// "<configDir>/bands.lmb".
QString PathIn(const QString& configDir);

struct Contents {
  QVector<BandType> Bands;  // the complete band types, in file order
  int IncompleteLines = 0;  // lines of an unfinished last band type (0 to 4)
};

// A length line with the regional decimal separator in place of "." or ",".
QString RegionalLengthText(const QString& text, QChar decimalSeparator);

// Lines to band types; an unfinished last band type is left out and counted.
// The two lengths are read with "." or "," and given the regional separator;
// the price is read with either and given ".".
Contents Parse(const QStringList& lines);
// Band types to lines. A line break inside a value would shift every later
// band type, so it becomes a blank.
QStringList ToLines(const QVector<BandType>& bands);

// The band types with their lengths in `newUnit`, as texts that read back
// exactly, and their prices per that unit; a length that does not read in
// `oldUnit` keeps its text.
void ConvertUnit(QVector<BandType>& bands, int32_t oldUnit, int32_t newUnit);

// Reads the file (byte-order mark honoured, else Windows-1252; any line
// end). Throws EFileError naming the file.
Contents Read(const QString& path);
// Writes the file in Windows-1252 without a byte-order mark, CR LF after
// every line; the previous file stays intact when the write fails. Throws
// EFileError. Returns how many characters had to be written as '?'.
int Write(const QString& path, const QVector<BandType>& bands);

}  // namespace BandFile
