#include "settings/BandFile.h"
#include "app/Dimension_tools.h"
#include "app/LanguageFile.h"
#include "settings/UnitPrices.h"

#include "platform/Exception.h"
#include "platform/FormatSettings.h"
#include "platform/SafeFile.h"
#include "platform/TextFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <cmath>

namespace BandFile {

QString RegionalLengthText(const QString& text, QChar decimalSeparator) {
  // Lengths carry no thousands separators, so either mark is the decimal one:
  // a file written where the separator is "." reads where it is "," and back.
  QString local = text;
  local.replace(QLatin1Char('.'), decimalSeparator);
  local.replace(QLatin1Char(','), decimalSeparator);
  return local;
}

QString PathIn(const QString& configDir) {
  return configDir + QLatin1Char('/') + FileName;
}

Contents Parse(const QStringList& lines) {
  Contents contents;
  const qsizetype complete = lines.size() / LinesPerBand;
  contents.Bands.reserve(complete);
  for (qsizetype b = 0; b < complete; ++b) {
    BandType band;
    for (int f = 0; f < LinesPerBand; ++f)
      band.Fields[f] = lines[b * LinesPerBand + f];
    for (const int f : {int(BandThickness), int(BandExtraLength)})
      band.Fields[f] = RegionalLengthText(band.Fields[f], FormatSettings::Current().DecimalSeparator);
    // The price is kept with "."; one written with "," (by hand, or where
    // that is the separator) is the same price.
    band.Fields[BandPrice].replace(QLatin1Char(','), QLatin1Char('.'));
    contents.Bands.append(band);
  }
  contents.IncompleteLines = int(lines.size() % LinesPerBand);
  return contents;
}

QStringList ToLines(const QVector<BandType>& bands) {
  QStringList lines;
  lines.reserve(bands.size() * LinesPerBand);
  for (const BandType& band : bands)
    for (QString value : band.Fields) {
      value.replace(QLatin1String("\r\n"), QLatin1String(" "));
      value.replace(QLatin1Char('\r'), QLatin1Char(' '));
      value.replace(QLatin1Char('\n'), QLatin1Char(' '));
      lines.append(value);
    }
  return lines;
}

void ConvertUnit(QVector<BandType>& bands, int32_t oldUnit, int32_t newUnit) {
  for (BandType& band : bands) {
    for (const int f : {int(BandThickness), int(BandExtraLength)}) {
      const int32_t length = DimensionTextToInternal(oldUnit, band.Fields[f]);
      if (length >= 0)
        band.Fields[f] = ExactLengthText(length, newUnit);
    }
    band.Fields[BandPrice] = UnitPrices::BandPriceInUnit(band.Fields[BandPrice], oldUnit, newUnit);
  }
}

namespace {

QByteArray FingerprintOfBytes(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// The unit kept for the band file of these bytes; NoUnit when there is no
// record, it does not read, or it was kept for other bytes (the band file
// written since by a program that keeps no unit: `forOtherBytes` says so).
int32_t KeptUnit(const QString& bandPath, const QByteArray& fingerprint, bool& forOtherBytes) {
  forOtherBytes = false;
  QFile file(UnitPathOf(bandPath));
  if (!file.open(QIODevice::ReadOnly))
    return NoUnit;
  int32_t unit = NoUnit;
  QByteArray kept;
  for (const QByteArray& raw : file.read(4096).split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.startsWith("Unit=")) {
      bool ok = false;
      const int value = line.mid(5).toInt(&ok);
      if (ok && value >= DimensionUnit::Millimetre && value <= DimensionUnit::FeetAndInches)
        unit = value;
    } else if (line.startsWith("Bands=")) {
      kept = line.mid(6);
    }
  }
  forOtherBytes = !kept.isEmpty() && kept != fingerprint;
  return kept == fingerprint ? unit : NoUnit;
}

// Lengths and prices as numbers where they read, so that "0.50" and "0.5"
// are one.
bool SameBand(const BandType& a, const BandType& b, int32_t unit) {
  if (a.Fields[BandCode] != b.Fields[BandCode] || a.Fields[BandThirdValue] != b.Fields[BandThirdValue])
    return false;
  for (const int f : {int(BandThickness), int(BandExtraLength)}) {
    const int32_t la = DimensionTextToInternal(unit, a.Fields[f]);
    const int32_t lb = DimensionTextToInternal(unit, b.Fields[f]);
    if (la < 0 || lb < 0 ? a.Fields[f].trimmed() != b.Fields[f].trimmed() : la != lb)
      return false;
  }
  double pa = 0;
  double pb = 0;
  if (UnitPrices::ReadBandPrice(a.Fields[BandPrice], pa) && UnitPrices::ReadBandPrice(b.Fields[BandPrice], pb))
    return std::abs(pa - pb) <= 1e-12 * std::max(std::abs(pa), std::abs(pb));
  return a.Fields[BandPrice].trimmed() == b.Fields[BandPrice].trimmed();
}

qsizetype IndexOf(const QVector<BandType>& bands, const QString& code) {
  for (qsizetype i = 0; i < bands.size(); ++i)
    if (bands[i].Code() == code)
      return i;
  return -1;
}

// Where a band type of `mine` goes in `result`: after the band type that
// comes before it in `mine`, or first when none does.
qsizetype PlaceOf(const QVector<BandType>& mine, qsizetype k, const QVector<BandType>& result) {
  for (qsizetype j = k - 1; j >= 0; --j) {
    const qsizetype at = IndexOf(result, mine[j].Code());
    if (at >= 0)
      return at + 1;
  }
  return 0;
}

}  // namespace

QString UnitPathOf(const QString& bandPath) {
  return bandPath + QStringLiteral(".unit");
}

QByteArray FingerprintOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QByteArray bytes = file.readAll();
  return file.error() == QFileDevice::NoError ? FingerprintOfBytes(bytes) : QByteArray();
}

Contents Read(const QString& path) {
  try {
    const QByteArray bytes = TextFile::ReadBytes(path);
    const QStringList lines = TextFile::LinesOf(bytes, path);
    Contents contents = Parse(lines);
    contents.Fingerprint = FingerprintOfBytes(bytes);
    contents.Unit = KeptUnit(path, contents.Fingerprint, contents.UnitKeptForOtherBytes);
    return contents;
  } catch (const EFileError& e) {
    throw EFileError(
        LanguageText(398, QStringLiteral("The edge band types cannot be read. %1")).arg(e.Message));
  }
}

void KeepUnit(const QString& path, const QByteArray& fingerprint, int32_t unit) {
  SafeFile::Write(UnitPathOf(path), "Unit=" + QByteArray::number(unit) + "\r\nBands=" + fingerprint + "\r\n");
}

Contents ReadInUnit(const QString& path, int32_t unit) {
  Contents contents = Read(path);
  // Never read in a unit the file was not written in.
  if (contents.Unit != NoUnit && contents.Unit != unit)
    ConvertUnit(contents.Bands, contents.Unit, unit);
  contents.Unit = unit;
  return contents;
}

int Write(const QString& path, const QVector<BandType>& bands, int32_t unit) {
  try {
    QByteArray bytes;
    int replaced = 0;
    for (const QString& line : ToLines(bands)) {
      int lost = 0;
      bytes += TextFile::EncodeWindows1252(line, &lost);
      bytes += "\r\n";
      replaced += lost;
    }
    SafeFile::Write(path, bytes);
    // The unit goes beside the file, for these bytes only. A record that
    // cannot be written leaves none that matches: the file then counts as
    // one written by a program that keeps no unit.
    const QString unitPath = UnitPathOf(path);
    if (unit == NoUnit) {
      QFile::remove(unitPath);
    } else {
      try {
        KeepUnit(path, FingerprintOfBytes(bytes), unit);
      } catch (const EFileError&) {
        QFile::remove(unitPath);
      }
    }
    return replaced;
  } catch (const EFileError& e) {
    throw EFileError(
        LanguageText(399, QStringLiteral("The edge band types cannot be saved. %1")).arg(e.Message));
  }
}

QVector<BandType> Merge(const QVector<BandType>& base, const QVector<BandType>& mine,
                        const QVector<BandType>& theirs, int32_t unit,
                        const std::function<bool(const QString& code)>& takeMine) {
  QVector<BandType> result = theirs;
  // What this program changed or deleted of the band types it read.
  for (const BandType& was : base) {
    const QString& code = was.Code();
    const qsizetype m = IndexOf(mine, code);
    const qsizetype t = IndexOf(result, code);
    if (m < 0) {
      if (t >= 0 && (SameBand(result[t], was, unit) || takeMine(code)))
        result.remove(t);
      continue;
    }
    if (SameBand(mine[m], was, unit))
      continue;
    if (t < 0) {
      // Deleted there, changed here.
      if (takeMine(code))
        result.insert(PlaceOf(mine, m, result), mine[m]);
    } else if (SameBand(result[t], was, unit) || SameBand(result[t], mine[m], unit) || takeMine(code)) {
      result[t] = mine[m];
    }
  }
  // What it added.
  for (qsizetype k = 0; k < mine.size(); ++k) {
    const QString& code = mine[k].Code();
    if (IndexOf(base, code) >= 0)
      continue;
    const qsizetype t = IndexOf(result, code);
    if (t < 0)
      result.insert(PlaceOf(mine, k, result), mine[k]);
    else if (!SameBand(result[t], mine[k], unit) && takeMine(code))
      result[t] = mine[k];
  }
  return result;
}

}  // namespace BandFile
