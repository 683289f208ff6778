#pragma once
// The regional number format for one test: the decimal separator it names
// (the thousands separator is the other of "." and ","), the rest as it
// was. The format before is back when the scope ends.
#include "platform/FormatSettings.h"

class RegionalFormat {
 public:
  explicit RegionalFormat(QChar decimal) : saved(FormatSettings::Current()) {
    TFormatSettings format = saved;
    format.DecimalSeparator = decimal;
    format.ThousandSeparator = decimal == ',' ? '.' : ',';
    FormatSettings::SetCurrent(format);
  }
  ~RegionalFormat() { FormatSettings::SetCurrent(saved); }
  RegionalFormat(const RegionalFormat&) = delete;
  RegionalFormat& operator=(const RegionalFormat&) = delete;

 private:
  TFormatSettings saved;
};
