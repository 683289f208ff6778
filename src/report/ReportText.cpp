#include "report/ReportText.h"

#include "app/Dimension_tools.h"
#include "platform/FormatSettings.h"
#include "settings/UnitPrices.h"

#include <limits>

namespace ReportText {

QString PadLeft(const QString& text, int width) {
  return text.rightJustified(width, ' ');
}

int DecimalsAfterPoint(const QString& text) {
  const qsizetype point = text.indexOf('.');
  return point < 0 ? -1 : int(text.size() - point - 1);
}

QString AlignDecimals(const QString& text, int decimals) {
  QString aligned = text;
  int have = DecimalsAfterPoint(aligned);
  if (have < 0) {
    if (decimals <= 0) {
      return aligned;
    }
    aligned += '.';
    have = 0;
  }
  if (have < decimals) {
    aligned += QString(decimals - have, '0');
  }
  return aligned;
}

QString RowLabel(int64_t number) {
  return PadLeft(QString::number(number), 3) + ".";
}

namespace {

bool FitsLength(int64_t length) {
  return length >= std::numeric_limits<int32_t>::min() && length <= std::numeric_limits<int32_t>::max();
}

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) {
    --q;
  }
  return q;
}

// Metric text of a length beyond 32 bits, exact: `scale` internal units per
// display unit, `decimals` digits when the value has a fraction.
QString MetricText(int64_t length, int64_t scale, int decimals) {
  const uint64_t magnitude = length < 0 ? uint64_t(0) - uint64_t(length) : uint64_t(length);
  QString text = length < 0 ? "-" : "";
  text += QString::number(magnitude / uint64_t(scale));
  const uint64_t fraction = magnitude % uint64_t(scale);
  if (fraction != 0) {
    text += FormatSettings::Current().DecimalSeparator;
    text += QString::number(fraction).rightJustified(decimals, '0');
  }
  return text;
}

}  // namespace

QString LengthText(int64_t length, int32_t unit) {
  if (FitsLength(length)) {
    return lmoxunittostr(int32_t(length), unit, 2);
  }
  constexpr int64_t inch = 254;
  switch (unit) {
    case DimensionUnit::Millimetre:
      return MetricText(length, 10, 1);
    case DimensionUnit::Centimetre:
      return MetricText(length, 100, 2);
    case DimensionUnit::Metre:
      return MetricText(length, 10000, 4);
    case DimensionUnit::DecimalInch:
      return FloatToStr(double(length) / double(inch));
    case DimensionUnit::FractionalInch: {
      // Whole inches, then the fraction of the rest as the 32-bit helper writes it.
      const int64_t inches = FloorDiv(length, inch);
      const int32_t rest = int32_t(length - inches * inch);
      const QString tail = rest > 0 ? lmoxunittostr(rest, unit, 2) : QString();
      if (inches <= 0) {
        return tail;
      }
      return QString::number(inches) + (tail.isEmpty() ? QString("\"") : " " + tail);
    }
    case DimensionUnit::FeetAndInches: {
      const int64_t feet = FloorDiv(FloorDiv(length, inch), 12);
      const int32_t rest = int32_t(length - feet * 12 * inch);
      QString text = feet > 0 ? QString::number(feet) + "' " : QString();
      if (rest > 0) {
        text += lmoxunittostr(rest, unit, 2);
      }
      return text;
    }
  }
  return QString();
}

double UnitValue(int64_t length, int32_t unit) {
  // In double precision: the bill multiplies it by a price per unit, and the
  // amount must not depend on the unit it is worked out in.
  const double tenths = UnitPrices::LengthUnitTenths(unit);
  return tenths > 0 ? double(length) / tenths : 0;
}

}  // namespace ReportText
