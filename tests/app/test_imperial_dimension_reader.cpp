#include <gtest/gtest.h>

#include "app/ImperialDimensionReader.h"

namespace {

struct ReadCase {
  const char* text;
  int32_t feet, inches, numerator, denominator;
};

TEST(ImperialDimensionReader, ReadsFeetInchesAndFraction) {
  const ReadCase cases[] = {
      {"4' 5 5/8", 4, 5, 5, 8}, {"53 5/8", 0, 53, 5, 8}, {"5 6 1/2", 5, 6, 1, 2},
      {"5 6", 5, 6, 0, 1},      {"5'6\"", 5, 6, 0, 1},   {"6 1/2", 0, 6, 1, 2},
      {"1/2\"", 0, 0, 1, 2},    {"/8", 0, 0, 0, 8},      {"5' 1/2", 5, 0, 1, 2},
      {"5' 6\"", 5, 6, 0, 1},   {"5/ ", 0, 0, 5, 1},     {"5''", 5, 0, 0, 1},
      {"5 '", 0, 5, 0, 1},      {"  7  ", 0, 7, 0, 1},   {"5/3", 0, 0, 5, 3},
      {"14", 0, 14, 0, 1},      {"00", 0, 0, 0, 1},      {"2147483647", 0, 2147483647, 0, 1},
  };
  for (const ReadCase& c : cases) {
    int32_t feet = -1, inches = -1, numerator = -1, denominator = -1, error = -1;
    ASSERT_TRUE(ParseImperialDimension(c.text, feet, inches, numerator, denominator, error)) << c.text;
    EXPECT_EQ(feet, c.feet) << c.text;
    EXPECT_EQ(inches, c.inches) << c.text;
    EXPECT_EQ(numerator, c.numerator) << c.text;
    EXPECT_EQ(denominator, c.denominator) << c.text;
    EXPECT_EQ(error, -1) << "error written on success: " << c.text;
  }
}

struct FailCase {
  const char* text;
  int32_t error;
};

TEST(ImperialDimensionReader, RefusesWithTheMessageOfTheFault) {
  const FailCase cases[] = {
      {"", 273},
      {"5.5", 274},
      {"-5", 274},
      {"5 in", 274},
      {"5\t6", 274},
      {"1 2 3 4", 275},
      {"'", 275},
      {"   ", 275},
      {"5/", 276},
      {"1 2 3", 277},
      {"1/2 6", 279},
      {"1/2'", 280},
      {"5' 6'", 281},
      {"4 5' 1/2", 281},
      {"5 6\"", 282},
      {"5\" 6", 283},
      {"5\" 6 1/2", 283},
      {"5 1/2'", 283},
      {"1/2/3", 283},
      {"99999999999", 283},
      {"2147483648", 283},
      {"1 99999999999/2", 283},
      // A zero denominator does not read: no length could be made of it.
      {"1/0", 283},
      {"3 0/0", 283},
      {"2' 3 1/00", 283},
  };
  for (const FailCase& c : cases) {
    int32_t feet = -1, inches = -1, numerator = -1, denominator = -1, error = 0;
    EXPECT_FALSE(ParseImperialDimension(c.text, feet, inches, numerator, denominator, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
