#pragma once
// The regional number and date format, and the number and date conversions
// the program relies on: strict text-to-number reading with the regional
// decimal separator, the general/fixed number texts, pattern formatting of
// numbers and dates, and the two rounding rules (half away from zero, half
// to even).
#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

#include "platform/Exception.h"

// Raised when a text does not convert to a number, or a number does not fit
// the integer it is converted to.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

struct TFormatSettings {
  QChar DecimalSeparator = '.';
  QChar ThousandSeparator = ',';
  QChar DateSeparator = '/';
  QChar TimeSeparator = ':';
  // Date and time patterns in FormatDateTime syntax; "/" and ":" in them
  // stand for DateSeparator and TimeSeparator.
  QString ShortDateFormat = "dd/mm/yyyy";
  QString LongDateFormat = "dddd, d mmmm yyyy";
  QString ShortTimeFormat = "hh:nn";
  QString LongTimeFormat = "hh:nn:ss";
  QString TimeAMString = "AM";
  QString TimePMString = "PM";
  QStringList ShortMonthNames;  // 12 names, January first
  QStringList LongMonthNames;
  QStringList ShortDayNames;  // 7 names, Sunday first
  QStringList LongDayNames;

  TFormatSettings();  // English names, "." as decimal separator
  static TFormatSettings FromLocale(const QLocale& locale);
};

namespace FormatSettings {
// The process-wide settings, taken from the system locale on first use.
// Callers may change fields of it (the program sets its short date format).
TFormatSettings& Current();
void SetCurrent(const TFormatSettings& settings);  // tests inject a locale
TFormatSettings System();
}  // namespace FormatSettings

// Text to number. Accepted: blanks around the number, a sign, digits with
// at most one decimal separator (the settings' one, no thousands
// separators) and an exponent ("1,5E3" with a decimal comma). Nothing else.
bool TryStrToFloat(const QString& text, double& value,
                   const TFormatSettings& settings = FormatSettings::Current());
double StrToFloat(const QString& text, const TFormatSettings& settings = FormatSettings::Current());

// A number exactly as its text writes it, with nothing rounded: the value
// is 0.Digits times ten to the power Point, negated when Negative.
struct TDecimalText {
  bool Negative = false;
  std::string Digits;  // no leading or trailing zeros; empty for zero
  int64_t Point = 0;
};
// Reads the forms TryStrToFloat reads, exactly.
bool TryStrToDecimal(const QString& text, TDecimalText& value,
                     const TFormatSettings& settings = FormatSettings::Current());
// Numbers stored in files: either "." or "," is the decimal separator, so
// a file reads the same whatever region wrote it or reads it (these texts
// carry no thousands separators).
bool TryFileStrToDecimal(const QString& text, TDecimalText& value);
bool TryFileStrToFloat(const QString& text, double& value);
// value x factor as an integer, truncated toward zero or rounded half away
// from zero; false when the result lies beyond +-limit.
enum class TDecimalRounding { Truncate, HalfAwayFromZero };
bool ScaleDecimal(const TDecimalText& value, int64_t factor, TDecimalRounding rounding, int64_t limit,
                  int64_t& result);
// Decimal integers only, leading blanks allowed, within the 32-bit range.
bool TryStrToInt(QStringView text, int32_t& value);
inline bool TryStrToInt(const QString& text, int32_t& value) {
  return TryStrToInt(QStringView(text), value);
}
int32_t StrToInt(const QString& text);

enum class TFloatFormat {
  General,   // shortest of fixed and scientific, no trailing zeros
  Exponent,  // d.ddddE+ddd
  Fixed,     // exactly `digits` decimals
  Number     // as Fixed, with thousands separators
};

// The value is first rounded to `precision` significant digits (at most
// 18); `digits` is the number of decimals (Fixed, Number) or the minimum
// number of exponent digits (General, Exponent).
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& settings = FormatSettings::Current());
// General format with 15 significant digits.
QString FloatToStr(double value, const TFormatSettings& settings = FormatSettings::Current());
// Pattern formatting: "0" digit, "#" optional digit, "." decimal separator,
// "," thousands grouping, "E+00"/"E-00" exponent, '...' and "..." literals,
// up to three sections "positive;negative;zero". Rounds half away from zero.
QString FormatFloat(const QString& pattern, double value,
                    const TFormatSettings& settings = FormatSettings::Current());

// Half away from zero at the power of ten `digit` (-2: two decimals, 2:
// hundreds).
double SimpleRoundTo(double value, int digit = -2);
// Half to even at the power of ten `digit`.
double RoundTo(double value, int digit);
// To an integer: half to even, toward zero, toward minus infinity. Throw
// EConvertError when the value is not finite or beyond 64 bits.
int64_t Round(double value);
int64_t Trunc(double value);
int64_t Floor(double value);

// Date patterns: d dd ddd dddd ddddd (short date) dddddd (long date),
// m mm mmm mmmm (minutes right after h/hh), yy yyyy, h hh, n nn, s ss,
// z zzz, t tt (short/long time), c (short date and long time), am/pm a/p
// ampm (12-hour clock), "/" and ":" the separators, quoted literals.
QString FormatDateTime(const QString& pattern, const QDateTime& dateTime,
                       const TFormatSettings& settings = FormatSettings::Current());
QString DateToStr(const QDate& date, const TFormatSettings& settings = FormatSettings::Current());
QString DateTimeToStr(const QDateTime& dateTime, const TFormatSettings& settings = FormatSettings::Current());
