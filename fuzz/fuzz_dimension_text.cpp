// The dimension and number texts typed into the lists or read from files:
// every display unit and both decimal separators.
#include "FuzzSupport.h"
#include "app/Dimension_tools.h"
#include "platform/FormatSettings.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096)
    return 0;
  const QString text = TextFile::Decode(Fuzz::Bytes(data, size));
  for (int32_t unit = -1; unit <= 6; ++unit) {
    const int32_t length = DimensionTextToInternal(unit, text);
    if (length >= 0)
      (void)lmoxunittostr(length, unit, 2);
    QString normalised;
    (void)NormalizeDimensionText(text, normalised, unit, 2);
  }
  for (QChar separator : {QChar('.'), QChar(',')}) {
    TFormatSettings format;
    format.DecimalSeparator = separator;
    format.ThousandSeparator = separator == QChar('.') ? QChar(',') : QChar('.');
    double value = 0;
    if (TryStrToFloat(text, value, format))
      (void)FloatToStr(value, format);
  }
  int32_t whole = 0;
  (void)TryStrToInt(text, whole);
  (void)IniTextToInteger(text, whole);
  return 0;
}
