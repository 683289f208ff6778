#pragma once
// Reads a length typed in feet, inches and a fraction of an inch ("4' 5 5/8",
// "53 5/8\"", "5 6") into its four integers, as the fractional display units
// take it.
#include <QString>
#include <cstdint>

// Numbers of the LanguageTexts messages that tell why a text was refused.
namespace ImperialError {
constexpr int32_t EmptyText = 273;
constexpr int32_t BadCharacter = 274;  // not a digit, ", ', / or blank
constexpr int32_t NumberCount = 275;   // no number, or more than three
constexpr int32_t EndsWithSlash = 276;
constexpr int32_t ThreeNumbersNoFraction = 277;
constexpr int32_t FractionNotLast = 279;
constexpr int32_t FractionInFeet = 280;  // a lone fraction closed by '
constexpr int32_t FeetTwice = 281;
constexpr int32_t InchesTwice = 282;
constexpr int32_t BadField = 283;  // not a 32-bit integer, zero denominator
}  // namespace ImperialError

// True with the four parts written when the text reads; false with `error`
// written otherwise (the four parts are then left alone). The parts come
// as typed: the fraction is neither reduced nor checked beyond a zero
// denominator, and 12 inches or more are not carried into feet.
bool ParseImperialDimension(QString text, int32_t& feet, int32_t& inches, int32_t& numerator,
                            int32_t& denominator, int32_t& error);
