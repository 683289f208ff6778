#pragma once
// Prices that belong to a display unit: a band price is per length unit, the
// sheet price per area unit. When the unit changes the price follows, so the
// bill of a job stays the same in every unit.
#include <QString>
#include <cstdint>

namespace UnitPrices {

// Tenths of a millimetre in one length unit; 0 for an unknown unit.
double LengthUnitTenths(int32_t unit);
// Square tenths of a millimetre in one area unit; 0 for an unknown unit.
double AreaUnitSquareTenths(int32_t unit);

// A band price as it is stored: the text read with "." or ",", written back
// with "." (these texts carry no thousands separators). False when it does
// not read.
bool ReadBandPrice(const QString& text, double& price);
QString BandPriceText(double price);

// A band price per `oldUnit` of length as the price per `newUnit`, with "."
// and 15 significant digits; the text as it was when it does not read or a
// unit is unknown.
QString BandPriceInUnit(const QString& price, int32_t oldUnit, int32_t newUnit);

// A price per `oldUnit` of area as the price per `newUnit`; the price as it
// was when a unit is unknown.
double AreaPriceInUnit(double price, int32_t oldUnit, int32_t newUnit);

}  // namespace UnitPrices
