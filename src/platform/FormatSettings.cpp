#include "platform/FormatSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

// ---------------------------------------------------------------------------
// Settings

TFormatSettings::TFormatSettings() {
  ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
  ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
}

namespace {

// Qt's date/time pattern letters to ours: M month -> m, m minute -> n,
// H -> h, AP/ap -> ampm. Characters other than letters and quotes are
// separators; the first one of a date pattern becomes the date separator
// and is written as "/" so that the pattern follows DateSeparator.
QString FromQtPattern(const QString& qt, QChar separator, QChar placeholder) {
  QString out;
  bool quoted = false;
  for (int i = 0; i < qt.size(); ++i) {
    const QChar c = qt[i];
    if (c == '\'') {
      quoted = !quoted;
      out += c;
    } else if (quoted) {
      out += c;
    } else if (c == 'M') {
      out += 'm';
    } else if (c == 'm') {
      out += 'n';
    } else if (c == 'H') {
      out += 'h';
    } else if (c == 'A' || c == 'a') {
      if (i + 1 < qt.size() && (qt[i + 1] == 'P' || qt[i + 1] == 'p')) {
        ++i;
      }
      out += "ampm";
    } else if (c == 't') {
      // The time zone is not part of our syntax.
    } else if (!separator.isNull() && c == separator) {
      out += placeholder;
    } else {
      out += c;
    }
  }
  // What stood around a dropped time zone, as in "H:mm:ss (t)".
  return out.replace("()", "").trimmed();
}

QChar FirstSeparator(const QString& qtPattern) {
  bool quoted = false;
  for (QChar c : qtPattern) {
    if (c == '\'') {
      quoted = !quoted;
    } else if (!quoted && !c.isLetter() && c != ' ') {
      return c;
    }
  }
  return QChar();
}

}  // namespace

TFormatSettings TFormatSettings::FromLocale(const QLocale& locale) {
  TFormatSettings s;
  const QString decimal = locale.decimalPoint();
  const QString group = locale.groupSeparator();
  s.DecimalSeparator = decimal.isEmpty() ? QChar('.') : decimal[0];
  s.ThousandSeparator = group.isEmpty() ? QChar(' ') : group[0];

  const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
  const QChar dateSeparator = FirstSeparator(shortDate);
  if (!dateSeparator.isNull()) {
    s.DateSeparator = dateSeparator;
  }
  s.ShortDateFormat = FromQtPattern(shortDate, dateSeparator, '/');
  s.LongDateFormat = FromQtPattern(locale.dateFormat(QLocale::LongFormat), QChar(), QChar());

  const QString longTime = locale.timeFormat(QLocale::LongFormat);
  const QChar timeSeparator = FirstSeparator(longTime);
  if (!timeSeparator.isNull()) {
    s.TimeSeparator = timeSeparator;
  }
  s.ShortTimeFormat = FromQtPattern(locale.timeFormat(QLocale::ShortFormat), timeSeparator, ':');
  s.LongTimeFormat = FromQtPattern(longTime, timeSeparator, ':');
  s.TimeAMString = locale.amText();
  s.TimePMString = locale.pmText();

  for (int m = 1; m <= 12; ++m) {
    s.ShortMonthNames[m - 1] = locale.monthName(m, QLocale::ShortFormat);
    s.LongMonthNames[m - 1] = locale.monthName(m, QLocale::LongFormat);
  }
  for (int d = 0; d < 7; ++d) {
    const int qtDay = d == 0 ? 7 : d;  // Qt counts Monday as 1 and Sunday as 7
    s.ShortDayNames[d] = locale.dayName(qtDay, QLocale::ShortFormat);
    s.LongDayNames[d] = locale.dayName(qtDay, QLocale::LongFormat);
  }
  return s;
}

namespace FormatSettings {

TFormatSettings System() {
  return TFormatSettings::FromLocale(QLocale::system());
}

TFormatSettings& Current() {
  static TFormatSettings current = System();
  return current;
}

void SetCurrent(const TFormatSettings& settings) {
  Current() = settings;
}

}  // namespace FormatSettings

// ---------------------------------------------------------------------------
// Text to number

namespace {

// The number of a text in plain ASCII with "." as the decimal separator, so
// that no reader depends on the C library's locale: blanks around it, a
// sign, digits with at most one decimal separator (first or second) and an
// exponent. False when the text is anything else.
bool NumberToAscii(const QString& text, QChar separator, QChar otherSeparator, std::string& ascii) {
  int begin = 0;
  int end = text.size();
  while (begin < end && text[begin] == ' ') {
    ++begin;
  }
  while (end > begin && text[end - 1] == ' ') {
    --end;
  }
  ascii.clear();
  int i = begin;
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    ascii += char(text[i].unicode());
    ++i;
  }
  int mantissaDigits = 0;
  bool separatorSeen = false;
  for (; i < end; ++i) {
    const QChar c = text[i];
    if (c >= '0' && c <= '9') {
      ascii += char(c.unicode());
      ++mantissaDigits;
    } else if ((c == separator || c == otherSeparator) && !separatorSeen) {
      ascii += '.';
      separatorSeen = true;
    } else {
      break;
    }
  }
  if (mantissaDigits == 0) {
    return false;
  }
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    ascii += 'e';
    ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
      ascii += char(text[i].unicode());
      ++i;
    }
    int exponentDigits = 0;
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i) {
      ascii += char(text[i].unicode());
      ++exponentDigits;
    }
    if (exponentDigits == 0) {
      return false;
    }
  }
  return i == end;
}

bool AsciiToDouble(const std::string& ascii, double& value) {
  // from_chars takes no "+" sign.
  const char* first = ascii.data() + (ascii[0] == '+' ? 1 : 0);
  double result = 0;
  const auto [ptr, ec] = std::from_chars(first, ascii.data() + ascii.size(), result);
  if (ec != std::errc() || ptr != ascii.data() + ascii.size() || !std::isfinite(result)) {
    return false;
  }
  value = result;
  return true;
}

void AsciiToDecimal(const std::string& ascii, TDecimalText& value) {
  TDecimalText d;
  size_t i = 0;
  if (ascii[i] == '+' || ascii[i] == '-') {
    d.Negative = ascii[i] == '-';
    ++i;
  }
  int64_t point = -1;
  for (; i < ascii.size() && ascii[i] != 'e'; ++i) {
    if (ascii[i] == '.') {
      point = int64_t(d.Digits.size());
    } else {
      d.Digits += ascii[i];
    }
  }
  d.Point = point < 0 ? int64_t(d.Digits.size()) : point;
  if (i < ascii.size()) {
    ++i;
    bool negative = false;
    if (ascii[i] == '+' || ascii[i] == '-') {
      negative = ascii[i] == '-';
      ++i;
    }
    // Beyond any length anyway: saturates rather than overflows.
    int64_t exponent = 0;
    for (; i < ascii.size(); ++i) {
      exponent = std::min<int64_t>(exponent * 10 + (ascii[i] - '0'), 1000000000);
    }
    d.Point += negative ? -exponent : exponent;
  }
  const size_t leading = std::min(d.Digits.find_first_not_of('0'), d.Digits.size());
  d.Digits.erase(0, leading);
  d.Point -= int64_t(leading);
  const size_t last = d.Digits.find_last_not_of('0');
  d.Digits.erase(last == std::string::npos ? 0 : last + 1);
  if (d.Digits.empty()) {
    d.Point = 0;
    d.Negative = false;
  }
  value = d;
}

}  // namespace

bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& settings) {
  std::string ascii;
  return NumberToAscii(text, settings.DecimalSeparator, settings.DecimalSeparator, ascii) &&
         AsciiToDouble(ascii, value);
}

bool TryStrToDecimal(const QString& text, TDecimalText& value, const TFormatSettings& settings) {
  std::string ascii;
  if (!NumberToAscii(text, settings.DecimalSeparator, settings.DecimalSeparator, ascii)) {
    return false;
  }
  AsciiToDecimal(ascii, value);
  return true;
}

bool TryFileStrToDecimal(const QString& text, TDecimalText& value) {
  std::string ascii;
  if (!NumberToAscii(text, '.', ',', ascii)) {
    return false;
  }
  AsciiToDecimal(ascii, value);
  return true;
}

bool TryFileStrToFloat(const QString& text, double& value) {
  std::string ascii;
  return NumberToAscii(text, '.', ',', ascii) && AsciiToDouble(ascii, value);
}

bool ScaleDecimal(const TDecimalText& value, int64_t factor, TDecimalRounding rounding, int64_t limit,
                  int64_t& result) {
  if (value.Digits.empty() || factor == 0) {
    result = 0;
    return limit >= 0;
  }
  // The digits times the factor, exactly, most significant digit first.
  std::string product = value.Digits;
  const int64_t magnitude = factor < 0 ? -factor : factor;
  int64_t carry = 0;
  for (size_t i = product.size(); i-- > 0;) {
    const int64_t d = int64_t(product[i] - '0') * magnitude + carry;
    product[i] = char('0' + d % 10);
    carry = d / 10;
  }
  std::string head;
  for (; carry > 0; carry /= 10) {
    head.insert(head.begin(), char('0' + carry % 10));
  }
  const int64_t point = value.Point + int64_t(head.size());
  product = head + product;

  // Whole part: the digits before the point, zeros where the text ends.
  if (point > 19) {
    return false;
  }
  __int128 whole = 0;
  for (int64_t i = 0; i < point; ++i) {
    whole = whole * 10 + (i < int64_t(product.size()) ? product[size_t(i)] - '0' : 0);
  }
  const int firstDropped = point >= 0 && point < int64_t(product.size()) ? product[size_t(point)] - '0' : 0;
  if (rounding == TDecimalRounding::HalfAwayFromZero && firstDropped >= 5) {
    ++whole;
  }
  if (whole > limit) {
    return false;
  }
  const bool negative = value.Negative != (factor < 0);
  result = negative ? -int64_t(whole) : int64_t(whole);
  return true;
}

double StrToFloat(const QString& text, const TFormatSettings& settings) {
  double value = 0;
  if (!TryStrToFloat(text, value, settings)) {
    throw EConvertError(QString("'%1' is not a valid floating point value").arg(text));
  }
  return value;
}

bool TryStrToInt(QStringView text, int32_t& value) {
  int i = 0;
  while (i < text.size() && text[i] == ' ') {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) {
    return false;
  }
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c < '0' || c > '9') {
      return false;
    }
    magnitude = magnitude * 10 + (c.unicode() - '0');
    if (magnitude > int64_t(std::numeric_limits<int32_t>::max()) + 1) {
      return false;
    }
  }
  const int64_t result = negative ? -magnitude : magnitude;
  if (result > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  value = int32_t(result);
  return true;
}

int32_t StrToInt(const QString& text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value)) {
    throw EConvertError(QString("'%1' is not a valid integer value").arg(text));
  }
  return value;
}

// ---------------------------------------------------------------------------
// Decimal digits of a value

namespace {

// value = 0.digits x 10^exponent; digits has no trailing zeros and is empty
// for zero.
struct Decimal {
  bool negative = false;
  int exponent = 0;
  std::string digits;
  bool IsZero() const { return digits.empty(); }
};

void StripTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') {
    d.digits.pop_back();
  }
  if (d.digits.empty()) {
    d.exponent = 0;
  }
}

// Keeps the first `count` digits, rounding half away from zero.
void RoundDigits(Decimal& d, int count) {
  if (count >= int(d.digits.size())) {
    return;
  }
  if (count < 0) {
    d.digits.clear();
    d.exponent = 0;
    return;
  }
  const bool up = d.digits[count] >= '5';
  d.digits.resize(count);
  if (up) {
    int i = count - 1;
    while (i >= 0 && d.digits[i] == '9') {
      d.digits[i] = '0';
      --i;
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    } else {
      ++d.digits[i];
    }
  }
  StripTrailingZeros(d);
}

// The value's digits, rounded to `precision` significant digits and to at
// most `decimals` digits after the decimal point. The digits are first
// taken at 15 significant digits (more when asked), where a double's
// representation noise ends, so that a typed 2.675 rounds to 2.68.
Decimal ToDecimal(double value, int precision, int decimals) {
  Decimal d;
  if (value == 0) {
    return d;
  }
  d.negative = value < 0;
  precision = std::clamp(precision, 1, 18);
  // Straight from the binary value: rounding a longer expansion first would
  // round twice (10.28740157480314998 would end in ...032, not ...031).
  const double magnitude = std::fabs(value);
  char buffer[64];
  // The shortest digits that read back as the value are its 15 digits when
  // there are no more than 15 of them (any 15-digit decimal survives the
  // trip through a double), and they are cheaper to find.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const auto shortDigits = [&] {
    const char* e = std::find(buffer, result.ptr, 'e');
    return e - buffer > 2 ? int(e - buffer) - 1 : 1;
  };
  if (precision > 15 || magnitude < std::numeric_limits<double>::min() || shortDigits() > 15)
    result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                           std::max(precision, 15) - 1);
  // d.ddd...de+xx (no point when there is one digit), read in place.
  const char* const e = std::find(buffer, result.ptr, 'e');
  d.digits.assign(1, buffer[0]);
  if (e - buffer > 2)
    d.digits.append(buffer + 2, size_t(e - (buffer + 2)));
  int exponent = 0;
  std::from_chars(e + 2, result.ptr, exponent);
  d.exponent = (e[1] == '-' ? -exponent : exponent) + 1;
  StripTrailingZeros(d);
  if (!d.IsZero()) {
    RoundDigits(d, std::min(precision, decimals >= 9999 ? precision : d.exponent + decimals));
  }
  return d;
}

QString NonFinite(double value) {
  if (std::isnan(value)) {
    return "NAN";
  }
  return value < 0 ? "-INF" : "INF";
}

QString DigitsOf(const std::string& digits) {
  return QString::fromLatin1(digits.data(), int(digits.size()));
}

// Integer digits of d (without leading zeros, empty when below 1) and its
// fractional digits (all of them).
void SplitDecimal(const Decimal& d, QString& integer, QString& fraction) {
  integer.clear();
  fraction.clear();
  if (d.IsZero()) {
    return;
  }
  const int n = int(d.digits.size());
  const auto digits = [&](int from, int count) { return QLatin1StringView(d.digits.data() + from, count); };
  if (d.exponent <= 0) {
    fraction = QString(-d.exponent, '0') + digits(0, n);
  } else if (d.exponent >= n) {
    integer = digits(0, n) + QString(d.exponent - n, '0');
  } else {
    integer = digits(0, d.exponent);
    fraction = digits(d.exponent, n - d.exponent);
  }
}

QString ExponentText(int exponent, int minDigits, bool plusSign) {
  QString text = QString::number(std::abs(exponent));
  if (text.size() < minDigits) {
    text = QString(minDigits - text.size(), '0') + text;
  }
  if (exponent < 0) {
    return "-" + text;
  }
  return plusSign ? "+" + text : text;
}

QString GeneralText(double value, int precision, int digits, const TFormatSettings& s) {
  precision = std::clamp(precision, 1, 18);
  const Decimal d = ToDecimal(value, precision, 9999);
  if (d.IsZero()) {
    return "0";
  }
  QString text;
  text.reserve(int(d.digits.size()) + 8);
  if (d.negative) {
    text += QLatin1Char('-');
  }
  if (d.exponent > precision || d.exponent < -3) {
    text += QChar(d.digits[0]);
    if (d.digits.size() > 1) {
      text += s.DecimalSeparator + DigitsOf(d.digits.substr(1));
    }
    return text + "E" + ExponentText(d.exponent - 1, std::clamp(digits, 0, 4), false);
  }
  QString integer, fraction;
  SplitDecimal(d, integer, fraction);
  text += integer.isEmpty() ? QStringLiteral("0") : integer;
  if (!fraction.isEmpty()) {
    text += s.DecimalSeparator;
    text += fraction;
  }
  return text;
}

}  // namespace

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& settings) {
  if (!std::isfinite(value)) {
    return NonFinite(value);
  }
  precision = std::clamp(precision, 1, 18);
  switch (format) {
    case TFloatFormat::General:
      return GeneralText(value, precision, digits, settings);
    case TFloatFormat::Exponent: {
      const Decimal d = ToDecimal(value, precision, 9999);
      std::string mantissa = d.digits;
      mantissa.resize(size_t(precision), '0');
      QString text = d.negative && !d.IsZero() ? "-" : "";
      text += QChar(mantissa[0]);
      if (precision > 1) {
        text += settings.DecimalSeparator + DigitsOf(mantissa.substr(1));
      }
      return text + "E" + ExponentText(d.IsZero() ? 0 : d.exponent - 1, std::clamp(digits, 0, 4), true);
    }
    case TFloatFormat::Fixed:
    case TFloatFormat::Number: {
      digits = std::clamp(digits, 0, 18);
      const Decimal d = ToDecimal(value, precision, digits);
      if (d.exponent > precision) {
        // More integer digits than the precision holds.
        return GeneralText(value, precision, 0, settings);
      }
      // Lengths and prices by the ten thousand go through here: the text is
      // put together in one string, digit by digit.
      const int n = int(d.digits.size());
      const auto digitAt = [&](int i) { return !d.IsZero() && i >= 0 && i < n ? d.digits[size_t(i)] : '0'; };
      const int integerDigits = d.IsZero() || d.exponent <= 0 ? 1 : d.exponent;  // at most 18
      const bool grouped = format == TFloatFormat::Number;
      QString text;
      text.reserve(integerDigits + integerDigits / 3 + digits + 2);
      if (d.negative && !d.IsZero()) {
        text += QLatin1Char('-');
      }
      for (int i = 0; i < integerDigits; ++i) {
        if (grouped && i > 0 && (integerDigits - i) % 3 == 0) {
          text += settings.ThousandSeparator;
        }
        text += QLatin1Char(integerDigits == d.exponent ? digitAt(i) : '0');
      }
      if (digits > 0) {
        text += settings.DecimalSeparator;
        // The fraction's digits, padded with zeros to `digits`.
        for (int k = 0; k < digits; ++k) {
          text += QLatin1Char(digitAt(d.exponent + k));
        }
      }
      return text;
    }
  }
  return QString();
}

QString FloatToStr(double value, const TFormatSettings& settings) {
  return FloatToStrF(value, TFloatFormat::General, 15, 0, settings);
}

// ---------------------------------------------------------------------------
// Number patterns

namespace {

// Splits a pattern into its sections at ";" outside quotes.
QStringList PatternSections(const QString& pattern) {
  QStringList sections;
  QString current;
  QChar quote;
  for (QChar c : pattern) {
    if (!quote.isNull()) {
      if (c == quote) {
        quote = QChar();
      }
      current += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      current += c;
    } else if (c == ';') {
      sections << current;
      current.clear();
    } else {
      current += c;
    }
  }
  sections << current;
  return sections;
}

struct SectionShape {
  int integerPlaces = 0;     // placeholders before the decimal point
  int minIntegerDigits = 0;  // from the first "0" before the point
  int maxDecimals = 0;
  int minDecimals = 0;  // up to the last "0" after the point
  bool hasPoint = false;
  bool thousands = false;
  bool scientific = false;
  bool exponentPlus = false;
  int exponentDigits = 0;
};

SectionShape AnalyseSection(const QString& section) {
  SectionShape shape;
  QChar quote;
  int firstZero = -1;
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (!quote.isNull()) {
      if (c == quote) {
        quote = QChar();
      }
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (shape.scientific) {
      continue;
    } else if (c == '0' || c == '#') {
      if (shape.hasPoint) {
        ++shape.maxDecimals;
        if (c == '0') {
          shape.minDecimals = shape.maxDecimals;
        }
      } else {
        if (c == '0' && firstZero < 0) {
          firstZero = shape.integerPlaces;
        }
        ++shape.integerPlaces;
      }
    } else if (c == '.' && !shape.hasPoint) {
      shape.hasPoint = true;
    } else if (c == ',' && !shape.hasPoint) {
      shape.thousands = true;
    } else if ((c == 'E' || c == 'e') && i + 1 < section.size() &&
               (section[i + 1] == '+' || section[i + 1] == '-')) {
      shape.scientific = true;
      shape.exponentPlus = section[i + 1] == '+';
      for (int k = i + 2; k < section.size() && section[k] == '0'; ++k) {
        ++shape.exponentDigits;
      }
    }
  }
  if (firstZero >= 0) {
    shape.minIntegerDigits = shape.integerPlaces - firstZero;
  }
  return shape;
}

// Writes one section for the magnitude of the value.
QString FormatSection(const QString& section, double magnitude, const TFormatSettings& s, bool& allZero) {
  const SectionShape shape = AnalyseSection(section);
  QString integer, fraction;
  int exponent = 0;
  if (shape.scientific) {
    const int places = std::max(shape.integerPlaces, 1);
    const Decimal d = ToDecimal(magnitude, std::min(places + shape.maxDecimals, 18), 9999);
    if (!d.IsZero()) {
      exponent = d.exponent - places;
      std::string all = d.digits;
      if (int(all.size()) < places) {
        all.resize(size_t(places), '0');
      }
      integer = DigitsOf(all.substr(0, size_t(places)));
      fraction = DigitsOf(all.substr(size_t(places)));
    }
    while (integer.startsWith('0')) {
      integer.remove(0, 1);
    }
  } else {
    SplitDecimal(ToDecimal(magnitude, 15, shape.maxDecimals), integer, fraction);
  }
  allZero =
      integer.isEmpty() && std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c == '0'; });
  fraction = fraction.left(shape.maxDecimals);
  while (fraction.size() > shape.minDecimals && fraction.endsWith('0')) {
    fraction.chop(1);
  }
  fraction = fraction.leftJustified(shape.minDecimals, '0');
  if (integer.size() < shape.minIntegerDigits) {
    integer = QString(shape.minIntegerDigits - integer.size(), '0') + integer;
  }

  QString out;
  QChar quote;
  int integerIndex = 0;
  int fractionIndex = 0;
  bool afterPoint = false;
  auto emitInteger = [&](int from, int to) {
    for (int k = from; k < to; ++k) {
      out += integer[k];
      const int left = integer.size() - k - 1;  // digits still to come
      if (shape.thousands && left > 0 && left % 3 == 0) {
        out += s.ThousandSeparator;
      }
    }
  };
  for (int i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (!quote.isNull()) {
      if (c == quote) {
        quote = QChar();
      } else {
        out += c;
      }
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if ((c == '0' || c == '#') && !afterPoint) {
      // Placeholder k of n takes the digit at the same distance from the
      // right; the first one also takes every digit beyond the placeholders.
      const int fromRight = shape.integerPlaces - integerIndex;
      const int index = integer.size() - fromRight;
      if (integerIndex == 0 && index > 0) {
        emitInteger(0, index + 1);
      } else if (index >= 0) {
        emitInteger(index, index + 1);
      }
      ++integerIndex;
    } else if ((c == '0' || c == '#') && afterPoint) {
      if (fractionIndex < fraction.size()) {
        out += fraction[fractionIndex];
      }
      ++fractionIndex;
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
      if (!fraction.isEmpty()) {
        out += s.DecimalSeparator;
      }
    } else if (c == ',') {
      // grouping is a property of the whole integer part
    } else if (shape.scientific && (c == 'E' || c == 'e') && i + 1 < section.size() &&
               (section[i + 1] == '+' || section[i + 1] == '-')) {
      out += c;
      out += ExponentText(exponent, shape.exponentDigits, shape.exponentPlus);
      i += 1 + shape.exponentDigits;
      afterPoint = true;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

QString FormatFloat(const QString& pattern, double value, const TFormatSettings& settings) {
  if (!std::isfinite(value)) {
    return NonFinite(value);
  }
  if (pattern.isEmpty()) {
    return FloatToStr(value, settings);
  }
  const QStringList sections = PatternSections(pattern);
  bool allZero = false;
  if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty()) {
    return FormatSection(sections[2], 0, settings, allZero);
  }
  if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
    return FormatSection(sections[1], -value, settings, allZero);
  }
  const QString text = FormatSection(sections[0], std::fabs(value), settings, allZero);
  return value < 0 && !allZero ? "-" + text : text;
}

// ---------------------------------------------------------------------------
// Rounding

namespace {

long double PowerOfTen(int exponent) {
  long double result = 1;
  for (int i = 0; i < exponent; ++i) {
    result *= 10;
  }
  return result;
}

// Scales by 10^-digit in 80-bit precision; powers of ten up to 10^27 are
// exact there, so a half stays a half.
long double Scale(double value, int digit) {
  const long double factor = PowerOfTen(std::abs(digit));
  return digit < 0 ? value * factor : value / factor;
}

double Unscale(long double scaled, int digit) {
  const long double factor = PowerOfTen(std::abs(digit));
  return double(digit < 0 ? scaled / factor : scaled * factor);
}

long double HalfToEven(long double x) {
  const long double lower = floorl(x);
  const long double rest = x - lower;
  if (rest > 0.5L) {
    return lower + 1;
  }
  if (rest < 0.5L) {
    return lower;
  }
  return fmodl(lower, 2.0L) == 0 ? lower : lower + 1;
}

int64_t ToInt64(long double x, double original) {
  // 2^63 is exact in long double; anything at or beyond it does not fit.
  if (!std::isfinite(x) || x >= 9223372036854775808.0L || x < -9223372036854775808.0L) {
    throw EConvertError(QString("Invalid floating point operation: %1").arg(original));
  }
  return int64_t(x);
}

}  // namespace

double SimpleRoundTo(double value, int digit) {
  if (!std::isfinite(value)) {
    return value;
  }
  const long double x = Scale(value, digit);
  return Unscale(x < 0 ? truncl(x - 0.5L) : truncl(x + 0.5L), digit);
}

double RoundTo(double value, int digit) {
  if (!std::isfinite(value)) {
    return value;
  }
  return Unscale(HalfToEven(Scale(value, digit)), digit);
}

int64_t Round(double value) {
  return ToInt64(HalfToEven(value), value);
}
int64_t Trunc(double value) {
  return ToInt64(truncl(value), value);
}
int64_t Floor(double value) {
  return ToInt64(floorl(value), value);
}
