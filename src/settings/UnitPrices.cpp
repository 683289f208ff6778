#include "settings/UnitPrices.h"

#include "app/Dimension_tools.h"
#include "platform/FormatSettings.h"

namespace UnitPrices {

double LengthUnitTenths(int32_t unit) {
  switch (unit) {
    case DimensionUnit::Millimetre:
      return 10;
    case DimensionUnit::Centimetre:
      return 100;
    case DimensionUnit::Metre:
      return 10000;
    case DimensionUnit::DecimalInch:
    case DimensionUnit::FractionalInch:
    case DimensionUnit::FeetAndInches:
      return 254;
  }
  return 0;
}

double AreaUnitSquareTenths(int32_t unit) {
  constexpr double inch = 254;
  switch (unit) {
    case AreaUnit::SquareMillimetre:
      return 100;
    case AreaUnit::SquareCentimetre:
      return 10000;
    case AreaUnit::SquareMetre:
      return 100000000;
    case AreaUnit::SquareInch:
      return inch * inch;
    case AreaUnit::SquareFoot:
      return 144 * inch * inch;
    case AreaUnit::SquareYard:
      return 1296 * inch * inch;
  }
  return 0;
}

bool ReadBandPrice(const QString& text, double& price) {
  return TryFileStrToFloat(text, price);
}

QString BandPriceText(double price) {
  return FloatToStr(price, TFormatSettings());
}

QString BandPriceInUnit(const QString& price, int32_t oldUnit, int32_t newUnit) {
  const double oldTenths = LengthUnitTenths(oldUnit);
  const double newTenths = LengthUnitTenths(newUnit);
  double value = 0;
  if (oldTenths == newTenths || oldTenths == 0 || newTenths == 0 || !ReadBandPrice(price, value))
    return price;
  // Fifteen digits take away the last bits of the division, so going there
  // and back gives the price as it was typed.
  return BandPriceText(value / oldTenths * newTenths);
}

double AreaPriceInUnit(double price, int32_t oldUnit, int32_t newUnit) {
  const double oldArea = AreaUnitSquareTenths(oldUnit);
  const double newArea = AreaUnitSquareTenths(newUnit);
  if (oldArea == newArea || oldArea == 0 || newArea == 0)
    return price;
  return price / oldArea * newArea;
}

}  // namespace UnitPrices
