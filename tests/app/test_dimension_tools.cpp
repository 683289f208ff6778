#include <gtest/gtest.h>

#include <limits>

#include "app/Dimension_tools.h"
#include "platform/FormatSettings.h"
#include "support/RegionalFormat.h"

// Readable QString values in failure messages.
static void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace {

constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();

// Every test runs with "." and with "," as the regional decimal separator;
// the tables are written with "." and the helper R() puts the regional one
// in place. Imperial texts carry no separator.
class DimensionTools : public ::testing::TestWithParam<char> {
 protected:
  QString R(const char* dotText) const {
    QString text = QString::fromUtf8(dotText);
    return GetParam() == '.' ? text : text.replace('.', ',');
  }
  // The separator the region does not use.
  QString Other(const char* dotText) const {
    QString text = QString::fromUtf8(dotText);
    return GetParam() == '.' ? text.replace('.', ',') : text;
  }

  RegionalFormat region{QChar::fromLatin1(GetParam())};
};

INSTANTIATE_TEST_SUITE_P(Separators, DimensionTools, ::testing::Values('.', ','),
                         [](const ::testing::TestParamInfo<char>& info) {
                           return std::string(info.param == '.' ? "Dot" : "Comma");
                         });

struct TextCase {
  int32_t length;
  const char* units[6];
};

TEST_P(DimensionTools, LengthToTextInEveryUnit) {
  const TextCase cases[] = {
      {12345, {"1234.5", "123.45", "1.2345", "48.6023622047244", "48 5/8\"", "4' 5/8\""}},
      {12340, {"1234", "123.40", "1.2340", "48.5826771653543", "48 9/16\"", "4' 9/16\""}},
      {10000, {"1000", "100", "1", "39.3700787401575", "39 3/8\"", "3' 3 3/8\""}},
      {3048, {"304.8", "30.48", "0.3048", "12", "12\"", "1' "}},
      {250, {"25", "2.50", "0.0250", "0.984251968503937", "2/2\"", "2/2\""}},
      {8, {"0.8", "0.08", "0.0008", "0.031496062992126", "1/16\"", "1/16\""}},
      // Below 1/32 inch a length still shows: as the smallest fraction.
      {5, {"0.5", "0.05", "0.0005", "0.0196850393700787", "1/16\"", "1/16\""}},
      {1, {"0.1", "0.01", "0.0001", "0.00393700787401575", "1/16\"", "1/16\""}},
      {7, {"0.7", "0.07", "0.0007", "0.0275590551181102", "1/16\"", "1/16\""}},
      {0, {"0", "0", "0", "0", "0", "0"}},
      {-12345, {"-1234.5", "-123.45", "-1.2345", "-48.6023622047244", "3/8\"", "11 3/8\""}},
      {36576, {"3657.6", "365.76", "3.6576", "144", "144\"", "12' "}},
      // 10.28740157480314998 as a double: 15 digits end in 1, not 2.
      {2613, {"261.3", "26.13", "0.2613", "10.2874015748031", "10 5/16\"", "10 5/16\""}},
      // Held for a typed half-sixteenth: the half goes away from zero, also
      // where the tenth nearest it lies just below it (10 9/32" is 2611.4).
      {2580, {"258", "25.80", "0.2580", "10.1574803149606", "10 3/16\"", "10 3/16\""}},
      {2611, {"261.1", "26.11", "0.2611", "10.2795275590551", "10 5/16\"", "10 5/16\""}},
      {2610, {"261", "26.10", "0.2610", "10.2755905511811", "10 1/4\"", "10 1/4\""}},
      {246, {"24.6", "2.46", "0.0246", "0.968503937007874", "2/2\"", "2/2\""}},
      {245, {"24.5", "2.45", "0.0245", "0.964566929133858", "15/16\"", "15/16\""}},
      {Int32Max, {"214748364.7", "21474836.47", "214748.3647", "8454660.02755906", "8454660\"", "704555' "}},
  };
  for (const TextCase& c : cases) {
    for (int unit = 0; unit < 6; ++unit) {
      EXPECT_EQ(lmoxunittostr(c.length, unit, 2), R(c.units[unit])) << c.length << " in unit " << unit;
    }
  }
  // Unknown units: "0" for a zero length, otherwise nothing.
  for (int unit : {-1, 6, 100}) {
    EXPECT_EQ(lmoxunittostr(0, unit, 2), "0");
    EXPECT_EQ(lmoxunittostr(12345, unit, 2), "");
  }
  // The precision argument changes nothing.
  EXPECT_EQ(lmoxunittostr(12345, 1, 7), R("123.45"));
}

TEST_P(DimensionTools, MetricTextsAreTheLengthInFixedForm) {
  // The length in the unit with the unit's decimals (trailing zeros kept),
  // or without any when whole; the C library's rounding of the quotient is
  // the reference.
  const struct {
    int unit;
    int decimals;
    double scale;
  } units[] = {{0, 1, 10}, {1, 2, 100}, {2, 4, 10000}};
  const auto expected = [&](int32_t x, int decimals, double scale) {
    const bool whole = int64_t(x) % int64_t(scale) == 0;
    return R(qPrintable(QString::asprintf("%.*f", whole ? 0 : decimals, x / scale)));
  };
  for (const auto& u : units) {
    for (int32_t x = -30000; x <= 30000; ++x) {
      if (x != 0) {
        ASSERT_EQ(lmoxunittostr(x, u.unit, 2), expected(x, u.decimals, u.scale))
            << x << " in unit " << u.unit;
      }
    }
    for (int64_t x = Int32Min; x <= Int32Max; x += 9999991)
      ASSERT_EQ(lmoxunittostr(int32_t(x), u.unit, 2), expected(int32_t(x), u.decimals, u.scale))
          << x << " in unit " << u.unit;
    EXPECT_EQ(lmoxunittostr(Int32Max, u.unit, 2), expected(Int32Max, u.decimals, u.scale));
  }
}

TEST_P(DimensionTools, NearestFractionSnapsToSixteenths) {
  struct Case {
    double fraction;
    int32_t numerator, denominator;
  };
  const Case cases[] = {
      {0.0, 0, 2},        {1.0 / 32, 1, 16},   {0.03125001, 1, 16}, {1.0 / 3, 5, 16},
      {3.0 / 32, 1, 8},   {0.5, 1, 2},         {0.25, 1, 4},        {0.6, 5, 8},
      {31.0 / 32, 2, 2},  {0.999, 2, 2},       {5.0 / 3, 27, 16},   {12345 / 254.0 - 48, 5, 8},
      {0.0001, 0, 2},     {7.0 / 16, 7, 16},   {5.0 / 32, 3, 16},   {9.0 / 32, 5, 16},
      {0.03124999, 0, 2}, {-1.0 / 32, -1, 16},
  };
  for (const Case& c : cases) {
    int32_t numerator = -1, denominator = -1;
    NearestFraction(c.fraction, numerator, denominator);
    EXPECT_EQ(numerator, c.numerator) << c.fraction;
    EXPECT_EQ(denominator, c.denominator) << c.fraction;
  }
}

struct NormalizeCase {
  const char* text;
  int unit;
  int32_t result;
  const char* normalised;  // when the result is 0
};

// Typed text becomes the text of the length it holds, as every other place
// shows that length: trailing zeros stay in centimetres and metres, decimal
// inches show the length, not the typed digits.
TEST_P(DimensionTools, NormalizeRewritesTypedText) {
  const NormalizeCase metric[] = {
      {"1234.56", 0, 0, "1234.6"},
      {"123.40", 1, 0, "123.40"},
      {"123.4", 1, 0, "123.40"},
      {"71.6", 1, 0, "71.60"},
      {"396.25", 0, 0, "396.3"},
      {"48.60236", 3, 0, "48.6023622047244"},
      {"1.23456", 2, 0, "1.2346"},
      {"1.5", 2, 0, "1.5000"},
      {"-5", 0, 0, "-5"},
      {"  12.5 ", 0, 0, "12.5"},
      {"100.00", 1, 0, "100"},
      {"0.05", 0, 0, "0.1"},
      {"1.5E2", 0, 0, "150"},
      {"214748364.7", 0, 0, "214748364.7"},
      // Ties are read from the text, not from a binary value below them.
      {"1234.55", 0, 0, "1234.6"},
      {"600.55", 0, 0, "600.6"},
      {"-0.25", 0, 0, "-0.3"},
      {"0.145", 1, 0, "0.15"},
      {"1.00005", 2, 0, "1.0001"},
      {"2.0005", 3, 0, "2"},  // 508.127 tenths
      {"0.04", 0, 0, "0"},
  };
  for (const NormalizeCase& c : metric) {
    QString out = "untouched";
    EXPECT_EQ(NormalizeDimensionText(R(c.text), out, c.unit, 2), c.result) << c.text;
    EXPECT_EQ(out, R(c.normalised)) << c.text;
    // The text reads back as the length the typed text holds.
    EXPECT_EQ(DimensionTextToInternal(c.unit, out), TypedDimensionLength(c.unit, R(c.text))) << c.text;
  }
  const NormalizeCase imperial[] = {
      {"4' 5 5/8", 4, 0, "53 5/8\""},
      {"4' 5 5/8", 5, 0, "4' 5 5/8\""},
      {"53 5/8", 4, 0, "53 5/8\""},
      {"53 5/8", 5, 0, "4' 5 5/8\""},
      {"5 6", 4, 0, "66\""},
      {"5 6", 5, 0, "5' 6\""},
      {"1/3", 4, 0, "5/16\""},
      {"2/4", 5, 0, "1/2\""},
      {"5/3", 4, 0, "1 11/16\""},
      {"0'", 4, 0, ""},
      {"00", 5, 0, ""},
      {"5'", 5, 0, "5' "},
      {"5'", 4, 0, "60\""},
      {"12 1/64", 4, 0, "12\""},
      {"1/64", 4, 0, "1/16\""},
      {"0 1/64", 5, 0, "1/16\""},
      {"31/32", 4, 0, "2/2\""},
      // The text of the length typed, a half-sixteenth away from zero.
      {"10 5/32", 4, 0, "10 3/16\""},
      {"10 1/32", 5, 0, "10 1/16\""},
      {"15 7/32", 4, 0, "15 1/4\""},
      {"10 9/32", 4, 0, "10 5/16\""},
      {"1/32", 5, 0, "1/16\""},
      {"23 1/4", 5, 0, "1' 11 1/4\""},
      {"8454660", 4, 0, "8454660\""},
  };
  for (const NormalizeCase& c : imperial) {
    QString out = "untouched";
    EXPECT_EQ(NormalizeDimensionText(c.text, out, c.unit, 2), c.result) << c.text << " unit " << c.unit;
    EXPECT_EQ(out, c.normalised) << c.text << " unit " << c.unit;
  }
  // "0" stays "0" in every unit.
  for (int unit = 0; unit < 6; ++unit) {
    QString out;
    EXPECT_EQ(NormalizeDimensionText("0", out, unit, 2), 0);
    EXPECT_EQ(out, "0");
  }
}

TEST_P(DimensionTools, NormalizeRefusesWithAMessageAndLeavesTheOutput) {
  struct Case {
    QString text;
    int unit;
    int32_t result;
  };
  const Case cases[] = {
      {"", 0, 272},
      {"abc", 1, 272},
      {Other("12.5"), 0, 272},  // the separator the region does not use
      {"12 5", 2, 272},
      {"1e20", 0, 272},  // beyond the 32-bit length range
      {R("214748364.8"), 0, 272},
      {R("8454661"), 3, 272},
      {"12", 6, 272},  // unknown unit
      {"12", -1, 272},
      {"", 4, 273},
      {"5.5", 4, 274},
      {"1 2 3 4", 5, 275},
      {"5/", 4, 276},
      {"1 2 3", 5, 277},
      {"1/2 6", 4, 279},
      {"1/2'", 5, 280},
      {"5' 6'", 4, 281},
      {"5 6\"", 5, 282},
      {"99999999999", 4, 283},
      {"1/0", 4, 283},  // a zero denominator is no length
      {"3 0/0", 5, 283},
      {"8454661", 4, 283},  // beyond the 32-bit length range
      {"178956971' 0", 5, 283},
  };
  for (const Case& c : cases) {
    QString out = "untouched";
    EXPECT_EQ(NormalizeDimensionText(c.text, out, c.unit, 2), c.result)
        << c.text.toStdString() << " unit " << c.unit;
    EXPECT_EQ(out, "untouched") << c.text.toStdString();
  }
}

TEST_P(DimensionTools, TextToLength) {
  struct Case {
    QString text;
    int unit;
    int32_t length;
  };
  const Case cases[] = {
      {R("1234.56"), 0, 12345},  // millimetres are truncated
      {R("-1234.56"), 0, -12345},
      {R("123.456"), 1, 12346},  // the other units are rounded
      {R("1.23456"), 2, 12346},
      {R("48.602"), 3, 12345},
      {R("48.6023622047244"), 3, 12345},
      {"48 5/8", 4, 12351},
      {"4' 5 5/8", 5, 13621},
      {"4' 5 5/8\"", 4, 13621},
      {"1/3", 4, 85},
      {"5 6", 5, 16764},
      {"0", 4, 0},
      {R("214748.3647"), 2, Int32Max},
      {R("-214748.3648"), 2, Int32Min},
      {"8454660", 4, 2147483640},
      // not readable
      {R("214748.3648"), 2, -1},
      {"1e300", 0, -1},
      {Other("12.5"), 0, -1},
      {"", 0, -1},
      {"abc", 3, -1},
      {"5.5", 4, -1},
      {"1/0", 4, -1},
      {"3 0/0", 5, -1},
      {"8454660 7/16", 4, -1},
      {"178956971' 0", 5, -1},
      {"12", 6, -1},
      {"12", -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DimensionTextToInternal(c.unit, c.text), c.length)
        << c.text.toStdString() << " unit " << c.unit;
  }
}

TEST_P(DimensionTools, WrittenLengthsReadBack) {
  // Metric and decimal-inch texts keep every length.
  const int32_t lengths[] = {1,     -1,    5,      8,          250,         3048,     10000,
                             12340, 12345, -12345, 999999,     123456789,   Int32Max, Int32Min,
                             -2,    -7,    254,    2147483000, -2147483000, 77,       1000001};
  for (int unit = 0; unit <= 3; ++unit) {
    for (int32_t x : lengths) {
      EXPECT_EQ(DimensionTextToInternal(unit, lmoxunittostr(x, unit, 2)), x) << x << " in unit " << unit;
    }
    for (int32_t x = -100000; x <= 100000; x += 97) {
      ASSERT_EQ(DimensionTextToInternal(unit, lmoxunittostr(x, unit, 2)), x) << x << " in unit " << unit;
    }
  }
  // The fractional units keep a length to the sixteenth of an inch: half
  // inches (127) come back exactly, everything else within 1/32 inch.
  for (int unit = 4; unit <= 5; ++unit) {
    for (int32_t x = 127; x <= 2000000; x += 127 * 13) {
      ASSERT_EQ(DimensionTextToInternal(unit, lmoxunittostr(x, unit, 2)), x) << x << " in unit " << unit;
    }
    for (int32_t x = 8; x <= 200000; x += 37) {
      const int32_t back = DimensionTextToInternal(unit, lmoxunittostr(x, unit, 2));
      ASSERT_LE(std::abs(back - x), 8) << x << " in unit " << unit;
    }
    EXPECT_EQ(DimensionTextToInternal(unit, lmoxunittostr(12345, unit, 2)), 12351);
  }
}

TEST_P(DimensionTools, ExactLengthTextReadsBackInEveryUnit) {
  // The display text where it is exact, the reduced fraction of 254ths
  // where the sixteenths are not.
  const TextCase cases[] = {
      {7200, {"720", "72", "0.7200", "28.3464566929134", "28 44/127\"", "2' 4 44/127\""}},
      {500, {"50", "5", "0.0500", "1.96850393700787", "1 123/127\"", "1 123/127\""}},
      {12345, {"1234.5", "123.45", "1.2345", "48.6023622047244", "48 153/254\"", "4' 153/254\""}},
      {3048, {"304.8", "30.48", "0.3048", "12", "12\"", "1' "}},
      {127, {"12.7", "1.27", "0.0127", "0.5", "1/2\"", "1/2\""}},
      {4, {"0.4", "0.04", "0.0004", "0.015748031496063", "2/127\"", "2/127\""}},
      {0, {"0", "0", "0", "0", "0", "0"}},
  };
  for (const TextCase& c : cases) {
    for (int unit = 0; unit < 6; ++unit) {
      EXPECT_EQ(ExactLengthText(c.length, unit), R(c.units[unit])) << c.length << " in unit " << unit;
    }
  }
  for (int unit = 0; unit < 6; ++unit) {
    // Every rest of 254ths, several times over, then a broad range.
    for (int32_t x = 0; x <= 300000; x += x < 2540 ? 1 : 97) {
      ASSERT_EQ(DimensionTextToInternal(unit, ExactLengthText(x, unit)), x) << x << " in unit " << unit;
    }
    for (int64_t x = 300000; x <= Int32Max; x += 999999937) {
      ASSERT_EQ(DimensionTextToInternal(unit, ExactLengthText(int32_t(x), unit)), x)
          << x << " in unit " << unit;
    }
    EXPECT_EQ(DimensionTextToInternal(unit, ExactLengthText(Int32Max, unit)), Int32Max) << unit;
  }
}

TEST_P(DimensionTools, TypedLengthKeepsWhatWasTyped) {
  struct Case {
    QString text;
    int unit;
    int32_t length;
  };
  const Case cases[] = {
      {R("1234.55"), 0, 12346},                  // rounded half away, where the display reader truncates
      {R("1234.54"), 0, 12345}, {"1/32", 4, 8},  // 0.79375 mm, not the 1/16" the text shows
      {"1/32", 5, 8},           {"28 44/127", 4, 7200}, {"2' 4 44/127\"", 5, 7200},
      {R("0.0015"), 3, 0},  // the typed value, not its three decimals (0.002)
      {"abc", 0, -1},           {"1/0", 4, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedDimensionLength(c.unit, c.text), c.length) << c.text.toStdString() << " unit " << c.unit;
  }
  // In a format given, with a flag: a typed length may lie below zero.
  TFormatSettings comma = FormatSettings::Current();
  comma.DecimalSeparator = ',';
  comma.ThousandSeparator = '.';
  int32_t length = 0;
  EXPECT_TRUE(TypedDimensionLength(0, "-0,1", comma, length));
  EXPECT_EQ(length, -1);
  EXPECT_TRUE(TypedDimensionLength(0, "396,25", comma, length));
  EXPECT_EQ(length, 3963);
  EXPECT_FALSE(TypedDimensionLength(0, "396.25", comma, length));
  EXPECT_FALSE(TypedDimensionLength(2, "214748,3648", comma, length));
}

TEST_P(DimensionTools, FileTextsReadWithEitherSeparator) {
  for (const char* text : {"396.5", "396,5"}) {
    EXPECT_EQ(FileDimensionTextToInternal(0, text), 3965) << text;
    EXPECT_EQ(FileDimensionTextToInternal(2, text), 3965000) << text;
  }
  EXPECT_EQ(FileDimensionTextToInternal(3, "48,6023622047244"), 12345);
  EXPECT_EQ(FileDimensionTextToInternal(4, "28 44/127\""), 7200);
  for (const char* text : {"1,234.5", "1.234,5", "12..5", "", "12 5"}) {
    EXPECT_EQ(FileDimensionTextToInternal(0, text), -1) << text;
  }
}

TEST_P(DimensionTools, AreaToText) {
  struct Case {
    uint64_t area;
    int unit;
    const char* text;
  };
  const Case cases[] = {
      {12345678, 0, "123456.78"},
      {12345678, 1, "1234.57"},
      {12345678, 2, "0.123"},
      {12345678, 3, "191.36"},
      {12345678, 4, "1.33"},
      {12345678, 5, "0.15"},
      {5796000000, 0, "57959996"},  // single precision
      {1161288, 4, "0.12"},         // 0.125 ft², half to even
      {3483864, 4, "0.38"},         // 0.375 ft²
      {6250000, 2, "0.062"},        // 0.0625 m²
      {0, 3, "0"},
      {std::numeric_limits<uint64_t>::max(), 2, "184467439616"},
  };
  const char* suffixes[] = {" mm\u00B2", " cm\u00B2", " m\u00B2", " in\u00B2", " ft\u00B2", " yd\u00B2"};
  for (const Case& c : cases) {
    EXPECT_EQ(AreaToText(c.area, c.unit, false), R(c.text)) << c.area << " unit " << c.unit;
    EXPECT_EQ(AreaToText(c.area, c.unit, true), R(c.text) + QString::fromUtf8(suffixes[c.unit]));
  }
  for (int unit : {-1, 6}) {
    EXPECT_EQ(AreaToText(12345678, unit, true), "Error !");
    EXPECT_EQ(AreaToText(12345678, unit, false), "Error !");
  }
}

TEST_P(DimensionTools, SuffixesAndUnitValues) {
  struct Case {
    int unit;
    const char* length;
    const char* lengthFractionalOmitted;
    const char* area;
    float value;  // of the length 12345
  };
  const Case cases[] = {
      {0, "mm", "mm", "mm\u00B2", 1234.5f},
      {1, "cm", "cm", "cm\u00B2", 123.45f},
      {2, "m", "m", "m\u00B2", 1.2345f},
      {3, "in", "in", "in\u00B2", 48.602362f},
      {4, "in", "", "ft\u00B2", 48.602362f},
      {5, "in", "", "yd\u00B2", 48.602362f},
      {6, "", "", "", 0.0f},
      {-1, "", "", "", 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LengthUnitSuffix(c.unit, false), c.length) << c.unit;
    EXPECT_EQ(LengthUnitSuffix(c.unit, true), c.lengthFractionalOmitted) << c.unit;
    EXPECT_EQ(AreaUnitSuffix(c.unit), QString::fromUtf8(c.area)) << c.unit;
    EXPECT_FLOAT_EQ(InternalToUnitValue(12345, c.unit), c.value) << c.unit;
  }
  EXPECT_FLOAT_EQ(InternalToUnitValue(-254, 4), -1.0f);
}

}  // namespace
