#include "app/Dimension_tools.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <numeric>

#include "app/ImperialDimensionReader.h"
#include "platform/FormatSettings.h"

namespace {

const QChar InchMark('"');
constexpr int InchTenths = 254;  // tenths of a millimetre to the inch
constexpr int InchesPerFoot = 12;

constexpr int64_t UnitFactors[] = {10, 100, 10000, InchTenths};  // units 0 to 3

// A number in a metric or decimal-inch unit as a length, read exactly from
// its text: millimetres are truncated (or rounded, for typed text), the
// other units rounded half away from zero.
bool MetricLength(int32_t unit, const TDecimalText& number, TDecimalRounding millimetres, int32_t& length) {
  const TDecimalRounding rounding =
      unit == DimensionUnit::Millimetre ? millimetres : TDecimalRounding::HalfAwayFromZero;
  int64_t value = 0;
  constexpr int64_t limit = -int64_t(std::numeric_limits<int32_t>::min());
  if (!ScaleDecimal(number, UnitFactors[unit], rounding, limit, value) ||
      value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  length = int32_t(value);
  return true;
}

// Feet, inches and a fraction as typed (not snapped) as a length, exactly:
// (12 x feet + inches + numerator / denominator) x 254, rounded half away
// from zero. The reader gives no negative part and no zero denominator.
bool ImperialLength(int32_t feet, int32_t inches, int32_t numerator, int32_t denominator, int32_t& length) {
  if (feet < 0 || inches < 0 || numerator < 0 || denominator <= 0) {
    return false;
  }
  const __int128 n =
      ((__int128(InchesPerFoot) * feet + inches) * denominator + numerator) * __int128(InchTenths);
  __int128 q = n / denominator;
  if (2 * (n % denominator) >= denominator) {
    ++q;
  }
  if (q > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  length = int32_t(q);
  return true;
}

// A length in any unit from its text; the decimal units read a number in
// `format`, or either separator for a file's text.
bool TextLength(int32_t unit, const QString& text, bool fileText, TDecimalRounding millimetres,
                int32_t& length, const TFormatSettings& format = FormatSettings::Current()) {
  switch (unit) {
    case DimensionUnit::Millimetre:
    case DimensionUnit::Centimetre:
    case DimensionUnit::Metre:
    case DimensionUnit::DecimalInch: {
      TDecimalText number;
      const bool read = fileText ? TryFileStrToDecimal(text, number) : TryStrToDecimal(text, number, format);
      return read && MetricLength(unit, number, millimetres, length);
    }
    case DimensionUnit::FractionalInch:
    case DimensionUnit::FeetAndInches: {
      int32_t feet = 0, inches = 0, numerator = 0, denominator = 1, error = 0;
      return ParseImperialDimension(text, feet, inches, numerator, denominator, error) &&
             ImperialLength(feet, inches, numerator, denominator, length);
    }
  }
  return false;
}

// Metric texts: the length in the unit, in fixed form with the unit's
// decimals, or none when whole. Written straight from the whole number of
// tenths: these texts are made for every length cell of a job on each open
// and save, and a length has far fewer digits than a double holds, so the
// text is the one a round trip through a double would give.
QString MetricText(int32_t length, int decimals) {
  int64_t scale = 1;
  for (int i = 0; i < decimals; ++i)
    scale *= 10;
  const uint64_t magnitude = length < 0 ? uint64_t(-int64_t(length)) : uint64_t(length);
  uint64_t whole = magnitude / uint64_t(scale);
  uint64_t fraction = magnitude % uint64_t(scale);
  QChar text[24];
  QChar* const end = text + std::size(text);
  QChar* at = end;
  if (fraction != 0) {
    for (int i = 0; i < decimals; ++i, fraction /= 10)
      *--at = QLatin1Char(char('0' + fraction % 10));
    *--at = FormatSettings::Current().DecimalSeparator;
  }
  do {
    *--at = QLatin1Char(char('0' + whole % 10));
    whole /= 10;
  } while (whole != 0);
  if (length < 0)
    *--at = QLatin1Char('-');
  return QString(at, end - at);
}

// The sixteenths of an inch a rest of 0 to 253 tenths of a millimetre shows
// (0 to 16). A length in tenths stands for every size within half a tenth
// of it; when one of them is a half-sixteenth, the half goes away from zero,
// as it does for a typed fraction or decimal: 10 9/32" is held as 2611
// tenths, a little below the half, and still shows as 10 5/16", like
// 10 5/32" (2580 tenths, a little above) shows as 10 3/16".
int32_t RestSixteenths(int64_t rest) {
  return int32_t((16 * rest + InchTenths / 2 + 7) / InchTenths);
}

// A text put together in place: a length's text is made for every length
// cell of a job on each open and save.
class ShortText {
 public:
  void Add(QChar c) { text[size++] = c; }
  void Add(const char* ascii) {
    while (*ascii)
      Add(QLatin1Char(*ascii++));
  }
  void Add(int64_t number) {  // 0 and above
    QChar digits[20];
    int n = 0;
    do {
      digits[n++] = QLatin1Char(char('0' + number % 10));
      number /= 10;
    } while (number != 0);
    while (n > 0)
      Add(digits[--n]);
  }
  bool IsEmpty() const { return size == 0; }
  QString ToString() const { return QString(text, size); }

 private:
  QChar text[64];
  qsizetype size = 0;
};

void AddFraction(ShortText& text, int32_t numerator, int32_t denominator) {
  text.Add(int64_t(numerator));
  text.Add(QLatin1Char('/'));
  text.Add(int64_t(denominator));
  text.Add(InchMark);
}

// The whole inches and the sixteenths (0 to 16) a fractional text shows
// for a length: the part above the next lower whole inch, for a length
// below zero too.
void InchesAndSixteenths(int32_t length, int64_t& inches, int32_t& sixteenths) {
  inches = length / InchTenths;
  int64_t rest = length % InchTenths;
  if (rest < 0) {
    --inches;
    rest += InchTenths;
  }
  sixteenths = RestSixteenths(rest);
}

QString ImperialText(int32_t length, int32_t unit) {
  if (unit == DimensionUnit::DecimalInch) {
    return FloatToStr(length / double(InchTenths));
  }
  // Negative lengths follow the floor rule: only the part above the next
  // lower whole inch (or foot) shows.
  int64_t inches = 0;
  int32_t numerator = 0;
  InchesAndSixteenths(length, inches, numerator);
  // In lowest terms; a full inch of sixteenths stays "2/2", not carried.
  int32_t denominator = 16;
  while (numerator > 0 && numerator % 2 == 0 && denominator > 2) {
    numerator /= 2;
    denominator /= 2;
  }
  ShortText text;
  if (unit == DimensionUnit::FeetAndInches) {
    const int64_t feet =
        inches >= 0 ? inches / InchesPerFoot : -((-inches + InchesPerFoot - 1) / InchesPerFoot);
    inches -= InchesPerFoot * feet;
    if (feet > 0) {
      text.Add(feet);
      text.Add("' ");
    }
  }
  if (inches > 0) {
    text.Add(inches);
    text.Add(numerator > 0 ? QLatin1Char(' ') : InchMark);
  }
  if (numerator > 0) {
    AddFraction(text, numerator, denominator);
  }
  // Below 1/32 inch a length would show as nothing and, read back, vanish
  // (a 0.4 mm band): it shows as the smallest fraction instead.
  if (text.IsEmpty() && length > 0) {
    AddFraction(text, 1, 16);
  }
  return text.ToString();
}

// The length a fractional text of a length above zero reads back as: its
// sixteenths of an inch (the smallest fraction where it would show none),
// rounded half away from zero to a tenth of a millimetre, as the reader
// rounds them.
int64_t FractionalTextLength(int32_t length) {
  int64_t inches = 0;
  int32_t sixteenths = 0;
  InchesAndSixteenths(length, inches, sixteenths);
  const int64_t shown = std::max<int64_t>(16 * inches + sixteenths, 1);
  return (shown * InchTenths + 8) / 16;
}

}  // namespace

QString lmoxunittostr(int32_t length, int32_t unit, int32_t /*precision*/) {
  if (length == 0) {
    return "0";
  }
  switch (unit) {
    case DimensionUnit::Millimetre:
      return MetricText(length, 1);
    case DimensionUnit::Centimetre:
      return MetricText(length, 2);
    case DimensionUnit::Metre:
      return MetricText(length, 4);
    case DimensionUnit::DecimalInch:
    case DimensionUnit::FractionalInch:
    case DimensionUnit::FeetAndInches:
      return ImperialText(length, unit);
  }
  return QString();
}

void NearestFraction(double fraction, int32_t& numerator, int32_t& denominator) {
  // The nearest sixteenth, half away from zero, in lowest terms (a half
  // stays 1/2, a whole 2/2).
  double n = SimpleRoundTo(fraction * 16, 0);
  int32_t d = 16;
  // Callers pass fractions of a length, far inside this range; anything
  // else snaps to no fraction rather than overflowing.
  if (!(std::fabs(n) <= std::numeric_limits<int32_t>::max())) {
    n = 0;
  }
  int32_t whole = int32_t(n);
  while (d > 2 && whole % 2 == 0) {
    whole /= 2;
    d /= 2;
  }
  numerator = whole;
  denominator = d;
}

int32_t NormalizeDimensionText(const QString& text, QString& normalised, int32_t unit,
                               int32_t /*precision*/) {
  if (text == "0") {
    normalised = "0";
    return 0;
  }
  switch (unit) {
    case DimensionUnit::Millimetre:
    case DimensionUnit::Centimetre:
    case DimensionUnit::Metre:
    case DimensionUnit::DecimalInch: {
      // The text of the length typed, read and rounded exactly as typed
      // ("1234.55" mm is 1234.6, where a binary value of it would round
      // down), as the diagrams, the files and a reopened job show it:
      // "71.6" cm shows as "71.60".
      int32_t length = 0;
      if (!TextLength(unit, text, false, TDecimalRounding::HalfAwayFromZero, length)) {
        return DimensionNotANumber;
      }
      normalised = lmoxunittostr(length, unit, 2);
      return 0;
    }
    case DimensionUnit::FractionalInch:
    case DimensionUnit::FeetAndInches: {
      int32_t feet = 0, inches = 0, numerator = 0, denominator = 1, error = 0;
      if (!ParseImperialDimension(text, feet, inches, numerator, denominator, error)) {
        return error;
      }
      int32_t length = 0;
      if (!ImperialLength(feet, inches, numerator, denominator, length)) {
        return ImperialError::BadField;
      }
      // The text of the length held, as every other place shows it; a
      // size that reads as zero ("0'") leaves the cell empty.
      normalised = length > 0 ? ImperialText(length, unit) : QString();
      return 0;
    }
  }
  // An unknown unit (a hand-edited settings file) accepts nothing.
  return DimensionNotANumber;
}

int32_t DimensionTextToInternal(int32_t unit, const QString& text) {
  int32_t length = 0;
  return TextLength(unit, text, false, TDecimalRounding::Truncate, length) ? length : -1;
}

int32_t FileDimensionTextToInternal(int32_t unit, const QString& text) {
  int32_t length = 0;
  return TextLength(unit, text, true, TDecimalRounding::Truncate, length) ? length : -1;
}

int32_t TypedDimensionLength(int32_t unit, const QString& text) {
  int32_t length = 0;
  return TextLength(unit, text, false, TDecimalRounding::HalfAwayFromZero, length) ? length : -1;
}

bool TypedDimensionLength(int32_t unit, const QString& text, const TFormatSettings& format, int32_t& length) {
  return TextLength(unit, text, false, TDecimalRounding::HalfAwayFromZero, length, format);
}

QString ExactLengthText(int32_t length, int32_t unit) {
  if ((unit != DimensionUnit::FractionalInch && unit != DimensionUnit::FeetAndInches) || length <= 0 ||
      FractionalTextLength(length) == length) {
    return lmoxunittostr(length, unit, 2);
  }
  // The exact fraction: the rest in 254ths of an inch, reduced.
  const int32_t rest = length % InchTenths;
  const int32_t divisor = std::gcd(rest, InchTenths);
  int64_t inches = length / InchTenths;
  ShortText text;
  if (unit == DimensionUnit::FeetAndInches && inches >= InchesPerFoot) {
    text.Add(inches / InchesPerFoot);
    text.Add("' ");
    inches %= InchesPerFoot;
  }
  if (inches > 0) {
    text.Add(inches);
    text.Add(QLatin1Char(' '));
  }
  AddFraction(text, rest / divisor, InchTenths / divisor);
  return text.ToString();
}

namespace {

struct AreaUnitInfo {
  double factor;  // square tenths of a millimetre per unit
  int decimals;
};

const AreaUnitInfo AreaUnits[] = {
    {100, 2}, {10000, 2}, {100000000, 3}, {64516, 2}, {9290304, 2}, {83612736, 2},
};

bool IsAreaUnit(int32_t unit) {
  return unit >= 0 && unit <= 5;
}

}  // namespace

QString LengthUnitSuffix(int32_t unit, bool omitForFractional) {
  switch (unit) {
    case DimensionUnit::Millimetre:
      return QStringLiteral("mm");
    case DimensionUnit::Centimetre:
      return QStringLiteral("cm");
    case DimensionUnit::Metre:
      return QStringLiteral("m");
    case DimensionUnit::DecimalInch:
      return QStringLiteral("in");
    case DimensionUnit::FractionalInch:
    case DimensionUnit::FeetAndInches:
      return omitForFractional ? QString() : QStringLiteral("in");
  }
  return QString();
}

QString AreaUnitSuffix(int32_t unit) {
  // Literals: a copy shares their text without allocating.
  static const QString suffixes[] = {QStringLiteral("mm\u00B2"), QStringLiteral("cm\u00B2"),
                                     QStringLiteral("m\u00B2"),  QStringLiteral("in\u00B2"),
                                     QStringLiteral("ft\u00B2"), QStringLiteral("yd\u00B2")};
  static_assert(std::size(suffixes) == std::size(AreaUnits));
  return IsAreaUnit(unit) ? suffixes[unit] : QString();
}

QString AreaToText(uint64_t area, int32_t unit, bool withSuffix) {
  if (!IsAreaUnit(unit)) {
    return "Error !";
  }
  const AreaUnitInfo& info = AreaUnits[unit];
  // Single precision on purpose: the texts the users know carry about
  // seven significant digits.
  const float quotient = float(area) / float(info.factor);
  QString text = FloatToStr(RoundTo(quotient, -info.decimals));
  if (withSuffix) {
    text += " " + AreaUnitSuffix(unit);
  }
  return text;
}

float InternalToUnitValue(int32_t length, int32_t unit) {
  switch (unit) {
    case DimensionUnit::Millimetre:
      return float(length) / 10.0f;
    case DimensionUnit::Centimetre:
      return float(length) / 100.0f;
    case DimensionUnit::Metre:
      return float(length) / 10000.0f;
    case DimensionUnit::DecimalInch:
    case DimensionUnit::FractionalInch:
    case DimensionUnit::FeetAndInches:
      return float(length) / float(InchTenths);
  }
  return 0;
}
