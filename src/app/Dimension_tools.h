#pragma once
// Lengths and areas between the internal units (tenths of a millimetre,
// square tenths of a millimetre) and the text users read and type, in the
// display unit the caller names. Numbers use the regional decimal separator
// of FormatSettings::Current().
#include <QString>
#include <cstdint>

#include "platform/FormatSettingsFwd.h"

// Length display units (the DimStyle setting).
namespace DimensionUnit {
enum : int32_t {
  Millimetre = 0,
  Centimetre = 1,
  Metre = 2,
  DecimalInch = 3,
  FractionalInch = 4,  // whole inches and a fraction in sixteenths
  FeetAndInches = 5    // feet, whole inches and a fraction in sixteenths
};
}

// Area display units (the AreaStyle setting).
namespace AreaUnit {
enum : int32_t {
  SquareMillimetre = 0,
  SquareCentimetre = 1,
  SquareMetre = 2,
  SquareInch = 3,
  SquareFoot = 4,
  SquareYard = 5
};
}

// LanguageTexts message: a typed metric or decimal-inch value is not a
// number in the regional format (or its length lies beyond the 32-bit
// range). The fractional units use the reader's messages (ImperialError).
constexpr int32_t DimensionNotANumber = 272;

// A length as display text: "1234.5" (mm), "123.40" (cm), "1.2345" (m),
// "48.6023622047244" (in), "48 5/8\"" and "4' 5/8\"". A length of 0 gives
// "0" in every unit; an unknown unit gives the empty text. The precision
// has no effect (callers pass 2).
QString lmoxunittostr(int32_t length, int32_t unit, int32_t precision);

// Display text back to a length; -1 when the text does not read, when the
// length lies beyond the 32-bit range, and for an unknown unit.
int32_t DimensionTextToInternal(int32_t unit, const QString& text);

// The same for texts stored in files: the decimal units take "." and ","
// alike, whatever the region.
int32_t FileDimensionTextToInternal(int32_t unit, const QString& text);

// The exact length of what a user typed: the text as it stands (a
// fraction as typed, 1/32" included), rounded half away from zero to a
// tenth of a millimetre; -1 when it does not read.
int32_t TypedDimensionLength(int32_t unit, const QString& text);
// The same in the regional format given, with a flag, since a typed length
// may lie below zero: false when the text does not read.
bool TypedDimensionLength(int32_t unit, const QString& text, const TFormatSettings& format, int32_t& length);

// A length as text that DimensionTextToInternal reads back exactly, in the
// regional format: the display text where that reads back exactly, else
// (fractional units) the fraction of 254ths reduced: 7200 gives
// "28 44/127\"". Lengths below 0 give the display text.
QString ExactLengthText(int32_t length, int32_t unit);

// Checks typed text and writes its canonical form to `normalised`: 0 on
// success, otherwise the LanguageTexts message number, with `normalised`
// left untouched. The canonical form is the text of the length typed
// (TypedDimensionLength), as lmoxunittostr writes it: "71.6" cm gives
// "71.60", "396.25" mm "396.3", "10 5/32" gives "10 3/16\"", so a size
// shows alike wherever it is shown and after the job is saved and opened.
int32_t NormalizeDimensionText(const QString& text, QString& normalised, int32_t unit, int32_t precision);

// Snaps a fraction to the nearest sixteenth in lowest terms (1/3 gives
// 5/16, 3/8 stays 3/8); a half-sixteenth goes away from zero (5/32 gives
// 3/16).
void NearestFraction(double fraction, int32_t& numerator, int32_t& denominator);

// "mm", "cm", "m", "in"; with omitForFractional the fractional units give
// the empty text, since their texts carry the inch mark.
QString LengthUnitSuffix(int32_t unit, bool omitForFractional);
// "mm²", "cm²", "m²", "in²", "ft²", "yd²"; the empty text for other codes.
QString AreaUnitSuffix(int32_t unit);
// An area in the area unit, in single precision (about seven significant
// digits), rounded half to even to 2 decimals (3 for m²); with the suffix
// after one blank. "Error !" for an unknown unit.
QString AreaToText(uint64_t area, int32_t unit, bool withSuffix);
// The length as a plain number in the display unit; 0 for an unknown unit.
float InternalToUnitValue(int32_t length, int32_t unit);
