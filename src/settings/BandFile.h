#pragma once
// The edge-band file "bands.lmb": the band types one after another, five
// lines each, with no header, count or terminator. Lengths are display text
// in the unit of the moment they were written. That unit is kept beside it,
// in "bands.lmb.unit" with a fingerprint of the band file it belongs to, so
// the band file itself stays as every reader of it knows it; a band file
// that another program has written since has no unit of its own.
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>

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
// No unit is known for the file.
constexpr int32_t NoUnit = -1;
inline const QString FileName = QStringLiteral("bands.lmb");

// "<configDir>/bands.lmb".
QString PathIn(const QString& configDir);

struct Contents {
  QVector<BandType> Bands;  // the complete band types, in file order
  int IncompleteLines = 0;  // lines of an unfinished last band type (0 to 4)
  // The unit the lengths were written in, as kept beside the file; NoUnit
  // when none is kept for these very bytes.
  int32_t Unit = NoUnit;
  // A unit is kept beside the file, but for other bytes: the file has been
  // written since by something that keeps none (copied over, edited by
  // hand), so its unit is not known.
  bool UnitKeptForOtherBytes = false;
  // Of the file's bytes: tells whether the file has been written since.
  QByteArray Fingerprint;
};

// "<band file>.unit", where the unit of the band file is kept.
QString UnitPathOf(const QString& bandPath);
// The fingerprint of the file as it is now; empty when it cannot be read.
QByteArray FingerprintOf(const QString& path);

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
// end) and the unit kept for it. Throws EFileError naming the file.
Contents Read(const QString& path);
// Read, with the lengths and prices in `unit`: converted from the unit kept
// for the file; a file with none is taken to be in `unit` already. Unit
// then says `unit`.
Contents ReadInUnit(const QString& path, int32_t unit);
// Writes the file in Windows-1252 without a byte-order mark, CR LF after
// every line; the previous file stays intact when the write fails. Then
// keeps `unit` for it (NoUnit: none). Throws EFileError. Returns how many
// characters had to be written as '?'.
int Write(const QString& path, const QVector<BandType>& bands, int32_t unit = NoUnit);

// Keeps `unit` for the band file at `path` whose bytes have `fingerprint`:
// a file of no known unit, read in `unit`, is read so from then on. Throws
// EFileError.
void KeepUnit(const QString& path, const QByteArray& fingerprint, int32_t unit);

// Brings `mine` (the band types as this program holds them, in `unit`)
// into the file as another program left it: the band types this program
// added, changed or deleted since it read `base` (in `unit` too) are added,
// changed or deleted in `theirs`; what the other program did stays. A band
// type is known by its code. Where both changed the same band type,
// `takeMine`(code) decides. Band types are compared by their lengths,
// prices and texts, not by how the numbers are written.
QVector<BandType> Merge(const QVector<BandType>& base, const QVector<BandType>& mine,
                        const QVector<BandType>& theirs, int32_t unit,
                        const std::function<bool(const QString& code)>& takeMine);

}  // namespace BandFile
