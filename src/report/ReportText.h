#pragma once
// Small text pieces of the report: code-page conversion, column padding,
// decimal alignment and lengths beyond the 32-bit range.
#include <QString>
#include <cstdint>

namespace ReportText {

// Blanks on the left up to `width` characters; none when already as wide.
QString PadLeft(const QString& text, int width);

// Characters after the first "."; -1 when there is none. Only "." counts:
// with a decimal comma the columns are only right-aligned.
int DecimalsAfterPoint(const QString& text);

// Appends "." and zeros so that `decimals` characters follow the first ".".
QString AlignDecimals(const QString& text, int decimals);

// A running number, right-aligned to 3 characters, and ".".
QString RowLabel(int64_t number);

// A length as display text; lengths beyond 32 bits follow the same rules.
QString LengthText(int64_t length, int32_t unit);

// A length as a plain number in the display unit, in double precision; 0
// for an unknown unit.
double UnitValue(int64_t length, int32_t unit);

}  // namespace ReportText
