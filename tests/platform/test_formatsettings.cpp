/*
 * Checks the conversions between numbers or dates and text, along with the rounding rules. Most
 * tests run a table of cases through one function and print the pattern, value or expected text
 * when a row fails. Settings are usually passed in as an argument, and two constant sets with
 * mirrored separators show that the same value reads and writes differently under each. Only the
 * last test changes the shared current settings, and it puts them back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/FormatSettings.h"

namespace {

// Sets just the two number separators; the date and time fields keep their defaults.
TFormatSettings WithSeparators(QChar decimal, QChar thousand) {
  TFormatSettings s;
  s.DecimalSeparator = decimal;
  s.ThousandSeparator = thousand;
  return s;
}

// The two sets swap the same two characters, so the decimal separator of one is the thousand
// separator of the other. Code that ignored its settings argument would fail under one of them.
const TFormatSettings Dot = WithSeparators('.', ',');
const TFormatSettings Comma = WithSeparators(',', '.');

// When ok is false, value is only a filler and is not compared.
struct ReadCase {
  const char* text;
  bool ok;
  double value;
};

TEST(FormatSettingsRead, FloatsAreStrictAboutTheDecimalSeparator) {
  // Surrounding spaces are accepted, a tab is not. Thousand separators are refused even where they
  // match the settings, as in "1,234.5". "1e400" is well formed but exceeds the range of a double,
  // so it fails too.
  const ReadCase dotCases[] = {
      {"1234.5", true, 1234.5}, {"  12.5  ", true, 12.5}, {"-5", true, -5},    {"+5", true, 5},
      {"1.5E3", true, 1500},    {"1e-2", true, 0.01},     {".5", true, 0.5},   {"5.", true, 5},
      {"", false, 0},           {"   ", false, 0},        {"1,5", false, 0},   {"1.2.3", false, 0},
      {"abc", false, 0},        {"1e", false, 0},         {"1e400", false, 0}, {"12a", false, 0},
      {"1 000", false, 0},      {"inf", false, 0},        {"nan", false, 0},   {"-", false, 0},
      {"\t5", false, 0},        {"1,234.5", false, 0},
  };
  for (const ReadCase& c : dotCases) {
    // No row parses to -99, so finding it afterwards proves that a failed read left the caller's
    // variable alone.
    double value = -99;
    EXPECT_EQ(TryStrToFloat(c.text, value, Dot), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    } else {
      EXPECT_EQ(value, -99) << "value written on failure: " << c.text;
    }
  }
  double value = 0;
  EXPECT_TRUE(TryStrToFloat("1,5", value, Comma));
  EXPECT_DOUBLE_EQ(value, 1.5);
  EXPECT_TRUE(TryStrToFloat("-1,5E2", value, Comma));
  EXPECT_DOUBLE_EQ(value, -150);
  EXPECT_FALSE(TryStrToFloat("1.5", value, Comma));
  EXPECT_FALSE(TryStrToFloat("1.234,5", value, Comma));
  // The throwing form refuses the same text for which the Try form above returned false.
  EXPECT_THROW(StrToFloat("1.5", Comma), EConvertError);
  EXPECT_DOUBLE_EQ(StrToFloat("2,25", Comma), 2.25);
}

TEST(FormatSettingsRead, IntegersAreDecimalAndWithinRange) {
  struct IntCase {
    const char* text;
    bool ok;
    int32_t value;
  };
  // Unlike floats, integers accept leading spaces but no trailing ones. The limits are tested on
  // both sides: 2147483647 reads, 2147483648 fails instead of wrapping round.
  const IntCase cases[] = {
      {"42", true, 42},
      {"  42", true, 42},
      {"+7", true, 7},
      {"-2147483648", true, std::numeric_limits<int32_t>::min()},
      {"2147483647", true, std::numeric_limits<int32_t>::max()},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"4.2", false, 0},
      {"42 ", false, 0},
      {"0x10", false, 0},
      {"$10", false, 0},
  };
  for (const IntCase& c : cases) {
    int32_t value = -99;
    EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
  }
  EXPECT_EQ(StrToInt("17"), 17);
  EXPECT_THROW(StrToInt("x"), EConvertError);
}

// Holds only the text for a decimal point; the comma text is derived from it.
struct WriteCase {
  double value;
  const char* dot;
};

TEST(FormatSettingsWrite, FloatToStrIsGeneralWithFifteenDigits) {
  // Rounding to 15 significant digits comes before the choice of notation: 999999999999999.9
  // rounds up to 1E15, which needs 16 digits and so gets an exponent. On the small side 0.0001 is
  // still written out, while 0.00001 becomes 1E-5.
  const WriteCase cases[] = {
      {12345 / 254.0, "48.6023622047244"},
      {8 / 254.0, "0.031496062992126"},
      {2613 / 254.0, "10.2874015748031"},  // rounded once, from the binary value
      {0.1 + 0.2, "0.3"},
      {0, "0"},
      {-2.5, "-2.5"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1.5e20, "1.5E20"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {-1.5e-7, "-1.5E-7"},
      {999999999999999.9, "1E15"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  for (const WriteCase& c : cases) {
    EXPECT_EQ(FloatToStr(c.value, Dot), c.dot) << c.dot;
    // Replacing the point is enough because this format writes no thousand separators. Rows
    // without a point, such as "1E15" or "NAN", stay the same under both settings.
    EXPECT_EQ(FloatToStr(c.value, Comma), QString(c.dot).replace('.', ',')) << c.dot;
  }
}

TEST(FormatSettingsWrite, FloatToStrFFormats) {
  struct Case {
    double value;
    TFloatFormat format;
    int precision, digits;
    const char* dot;
  };
  // The meaning of digits depends on the format: decimals for Fixed and Number, the minimum count
  // of exponent digits for Exponent. Precision limits the significant digits, so 12345.6 at
  // precision 4 turns into 1.235E4, and 1e20 is too long for Fixed at 15. Halves round away from
  // zero, and a result of zero loses its minus sign.
  const Case cases[] = {
      {double(76.28f), TFloatFormat::General, 4, 0, "76.28"},
      {75.0, TFloatFormat::General, 4, 0, "75"},
      {2.0 / 3.0, TFloatFormat::General, 4, 0, "0.6667"},
      {12345.6, TFloatFormat::General, 4, 0, "1.235E4"},
      {1234.5678, TFloatFormat::General, 8, 0, "1234.5678"},
      {1234.5678, TFloatFormat::Fixed, 15, 2, "1234.57"},
      {12340 / 100.0, TFloatFormat::Fixed, 15, 2, "123.40"},
      {2.5, TFloatFormat::Fixed, 15, 0, "3"},
      {-2.5, TFloatFormat::Fixed, 15, 0, "-3"},
      {-0.001, TFloatFormat::Fixed, 15, 2, "0.00"},
      {0.5, TFloatFormat::Fixed, 15, 3, "0.500"},
      {1e20, TFloatFormat::Fixed, 15, 2, "1E20"},
      {1234567.891, TFloatFormat::Number, 15, 2, "1,234,567.89"},
      {-999.5, TFloatFormat::Number, 15, 0, "-1,000"},
      {1234.5, TFloatFormat::Exponent, 4, 2, "1.235E+03"},
      {0.00012, TFloatFormat::Exponent, 3, 1, "1.20E-4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, Dot), c.dot) << c.dot;
  }
  EXPECT_EQ(FloatToStrF(1234567.891, TFloatFormat::Number, 15, 2, Comma), "1.234.567,89");
  EXPECT_EQ(FloatToStrF(0.5, TFloatFormat::Fixed, 15, 1, Comma), "0,5");
}

TEST(FormatSettingsWrite, FormatFloatPatterns) {
  struct Case {
    const char* pattern;
    double value;
    const char* dot;
    const char* comma;
  };
  // Patterns always use '.' and ',' as placeholders; the settings decide what is printed. '0'
  // forces a digit and '#' does not, hence ".25" for 0.25. Semicolons separate the positive,
  // negative and zero sections. A negative section supplies its own sign, giving "(5.00)", while
  // an empty one falls back to the first section with a minus, giving "-5.00".
  const Case cases[] = {
      {"0.00", 10, "10.00", "10,00"},
      {"0.00", 2.675, "2.68", "2,68"},  // as typed, not as the binary value
      {"0.00", -0.001, "0.00", "0,00"},
      {"0.00", 178.88, "178.88", "178,88"},
      {"00.00", 6.25, "06.25", "06,25"},
      {"00.00", 0, "00.00", "00,00"},
      {"###,###,###.00", 1234567.5, "1,234,567.50", "1.234.567,50"},
      {"###,###,###.00", 178.88, "178.88", "178,88"},
      {"###,###,###.00", 0.25, ".25", ",25"},
      {"###,###,###.00", 0, ".00", ",00"},
      {"0.##", 1.5, "1.5", "1,5"},
      {"0.##", 1, "1", "1"},
      {"0.0#", 1.234, "1.23", "1,23"},
      {"#,##0", -1234.4, "-1,234", "-1.234"},
      {"#,##0", 999999.5, "1,000,000", "1.000.000"},
      {"0", 0.5, "1", "1"},
      {"0.00 'm'", 5, "5.00 m", "5,00 m"},
      {"\"x\"0", 7, "x7", "x7"},
      {"0.00;(0.00);zero", -5, "(5.00)", "(5,00)"},
      {"0.00;(0.00);zero", 0, "zero", "zero"},
      {"0.00;;zero", -5, "-5.00", "-5,00"},
      {"0.00E+00", 12345, "1.23E+04", "1,23E+04"},
      {"0.0E-0", 0.00012, "1.2E-4", "1,2E-4"},
      {"", 2.5, "2.5", "2,5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFloat(c.pattern, c.value, Dot), c.dot) << c.pattern << " " << c.value;
    EXPECT_EQ(FormatFloat(c.pattern, c.value, Comma), c.comma) << c.pattern << " " << c.value;
  }
}

TEST(FormatSettingsRounding, HalfAwayFromZeroAndHalfToEven) {
  struct Case {
    double value;
    int digit;
    double awayFromZero, toEven;
  };
  // The digit is a power of ten: -2 rounds to hundredths, 2 to hundreds. For 250 at 2 the scaled
  // value is 2.5, so the results are 300 and 200; for 150 it is 1.5, and both rules give 200.
  // Fractions such as 0.125 are exact in binary, which makes them true ties.
  const Case cases[] = {
      {1234.56, -1, 1234.6, 1234.6},
      {2.5, 0, 3, 2},
      {3.5, 0, 4, 4},
      {-2.5, 0, -3, -2},
      {0.125, -2, 0.13, 0.12},
      {0.375, -2, 0.38, 0.38},
      {0.0625, -3, 0.063, 0.062},
      {150, 2, 200, 200},
      {250, 2, 300, 200},
      {50, 2, 100, 0},
      {49.99, 2, 0, 0},
      {625, 2, 600, 600},
      {40, 2, 0, 0},
      {-150, 2, -200, -200},
      {1e300, -1, 1e300, 1e300},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(SimpleRoundTo(c.value, c.digit), c.awayFromZero) << c.value << " at " << c.digit;
    EXPECT_DOUBLE_EQ(RoundTo(c.value, c.digit), c.toEven) << c.value << " at " << c.digit;
  }
  // The rule works on the binary value: 2.675 is stored just below the
  // half, 2.345 just above.
  EXPECT_DOUBLE_EQ(SimpleRoundTo(2.675), 2.67);
  // Without a digit both calls round to hundredths. FormatFloat with "0.00" gives 2.68 for the
  // same 2.675, so the two are not interchangeable.
  EXPECT_DOUBLE_EQ(SimpleRoundTo(2.345), 2.35);
}

TEST(FormatSettingsRounding, ToIntegers) {
  // Round sends ties to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Trunc cuts towards
  // zero and Floor goes down, which differs only for negative fractions.
  EXPECT_EQ(Round(2.5), 2);
  EXPECT_EQ(Round(3.5), 4);
  EXPECT_EQ(Round(-0.5), 0);
  EXPECT_EQ(Round(-1.5), -2);
  EXPECT_EQ(Round(2.6), 3);
  EXPECT_EQ(Trunc(-2.7), -2);
  EXPECT_EQ(Trunc(2.7), 2);
  EXPECT_EQ(Floor(-2.2), -3);
  EXPECT_EQ(Floor(2.9), 2);
  // The lowest 64-bit integer is exactly representable as a double and passes. Its positive
  // counterpart is one above the largest integer, so it throws, as do NaN and infinity.
  EXPECT_EQ(Trunc(-9223372036854775808.0), std::numeric_limits<int64_t>::min());
  EXPECT_THROW(Trunc(9223372036854775808.0), EConvertError);
  EXPECT_THROW(Round(1e30), EConvertError);
  EXPECT_THROW(Floor(std::numeric_limits<double>::quiet_NaN()), EConvertError);
  EXPECT_THROW(Round(std::numeric_limits<double>::infinity()), EConvertError);
}

TEST(FormatSettingsDates, Patterns) {
  TFormatSettings s;                                              // English names, dd/mm/yyyy and hh:nn:ss
  const QDateTime when(QDate(2026, 12, 10), QTime(14, 5, 9, 7));  // a Thursday
  struct Case {
    const char* pattern;
    const char* text;
  };
  // "mm" is the month unless it follows an hour, where it means minutes: "dd/mm/yyyy ' - ' hh:mm "
  // prints 12 first and 05 later. An am/pm marker at the end also changes the hour before it,
  // turning 14 into 2. "ddddd", "t" and "c" take their layout from the settings.
  const Case cases[] = {
      {"dd/mm/yyyy", "10/12/2026"},
      {"ddd/mm/yyyy", "Thu/12/2026"},
      {"ddd/mmm/yyyy", "Thu/Dec/2026"},
      {"mm/dd/yyyy", "12/10/2026"},
      {"mmm/dd/yyyy", "Dec/10/2026"},
      {"mmm/ddd/yyyy", "Dec/Thu/2026"},
      {"dddd d mmmm yy", "Thursday 10 December 26"},
      {"dd/mm/yyyy ' - ' hh:mm ", "10/12/2026  -  14:05 "},
      {"hh:nn:ss.zzz", "14:05:09.007"},
      {"h:mm", "14:05"},
      {"h:nn am/pm", "2:05 pm"},
      {"h:nn AM/PM", "2:05 PM"},
      {"h:nn a/p", "2:05 p"},
      {"hh:nn ampm", "02:05 PM"},
      {"DD/MM/YYYY", "10/12/2026"},
      {"\"day\" d", "day 10"},
      {"ddddd", "10/12/2026"},
      {"c", "10/12/2026 14:05:09"},
      {"t", "14:05"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDateTime(c.pattern, when, s), c.text) << c.pattern;
  }
  EXPECT_EQ(FormatDateTime("d/m/yy", QDateTime(QDate(2026, 3, 5), QTime(0, 0)), s), "5/3/26");
  // Half past midnight is hour 12 on the 12-hour clock, not 0.
  EXPECT_EQ(FormatDateTime("h:nn am/pm", QDateTime(QDate(2026, 3, 5), QTime(0, 30)), s), "12:30 am");
  // At exactly midnight the time part is left out, whereas "c" above printed it for 14:05:09.
  EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2026, 3, 5), QTime(0, 0)), s), "05/03/2026");

  // "/" and ":" stand for the settings' separators.
  s.DateSeparator = '.';
  // The settings object is changed step by step from here on, so the order of the remaining checks
  // matters.
  s.TimeSeparator = '.';
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", when, s), "10.12.2026 14.05");

  // The program sets the short date format to its DateFormat setting.
  s.ShortDateFormat = "mmm/dd/yyyy";
  // The slashes come out as dots because the date separator set above is still in force.
  EXPECT_EQ(DateToStr(when.date(), s), "Dec.10.2026");

  // A format that names itself ends.
  s.ShortDateFormat = "ddddd";
  // "ddddd" stands for the short date format, which here is "ddddd" again. The expansion has to
  // stop and yield empty text instead of recursing without end.
  EXPECT_EQ(DateToStr(when.date(), s), "");
}

TEST(FormatSettingsLocale, TakenFromTheLocale) {
  const TFormatSettings german = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(german.DecimalSeparator, ',');
  EXPECT_EQ(german.ThousandSeparator, '.');
  EXPECT_EQ(german.DateSeparator, '.');
  // Names are indexed from 0, with January first for months and Sunday first for days.
  EXPECT_EQ(german.LongMonthNames.value(11), "Dezember");
  EXPECT_EQ(german.LongDayNames.value(0), "Sonntag");
  const QDate day(2026, 12, 10);
  // Only day and month are compared, which leaves the locale free to write the year with two or
  // four digits.
  EXPECT_TRUE(DateToStr(day, german).startsWith("10.12.")) << DateToStr(day, german).toStdString();
  EXPECT_EQ(FloatToStr(1.5, german), "1,5");

  const TFormatSettings us = TFormatSettings::FromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(us.DecimalSeparator, '.');
  EXPECT_EQ(us.DateSeparator, '/');
  EXPECT_TRUE(DateToStr(day, us).startsWith("12/10/")) << DateToStr(day, us).toStdString();
}

TEST(FormatSettingsLocale, CurrentIsInjectable) {
  // A copy, not a reference, so the changes below do not reach it. Without restoring it at the
  // end, later tests in the same process would run with altered separators.
  const TFormatSettings saved = FormatSettings::Current();
  FormatSettings::SetCurrent(Comma);
  EXPECT_EQ(FloatToStr(2.5), "2,5");
  EXPECT_DOUBLE_EQ(StrToFloat("2,5"), 2.5);
  // Current() gives access to the live settings, so editing a field affects the next call that is
  // given no settings.
  FormatSettings::Current().DecimalSeparator = '.';
  EXPECT_EQ(FloatToStr(2.5), "2.5");
  FormatSettings::SetCurrent(saved);
}

}  // namespace
