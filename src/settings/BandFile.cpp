#include "settings/BandFile.h"
#include "app/Dimension_tools.h"
#include "app/LanguageFile.h"
#include "settings/UnitPrices.h"

#include "platform/Exception.h"
#include "platform/FormatSettings.h"
#include "platform/TextFile.h"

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

Contents Read(const QString& path) {
  try {
    return Parse(TextFile::ReadLines(path));
  } catch (const EFileError& e) {
    throw EFileError(
        LanguageText(398, QStringLiteral("The edge band types cannot be read. %1")).arg(e.Message));
  }
}

int Write(const QString& path, const QVector<BandType>& bands) {
  try {
    return TextFile::WriteAnsiLines(path, ToLines(bands));
  } catch (const EFileError& e) {
    throw EFileError(
        LanguageText(399, QStringLiteral("The edge band types cannot be saved. %1")).arg(e.Message));
  }
}

}  // namespace BandFile
