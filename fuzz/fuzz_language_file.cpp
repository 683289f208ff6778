// Language files (Lang/*.lmt).
#include "FuzzSupport.h"
#include "app/LanguageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QString texts[LanguageTextCount];
  (void)ApplyLanguageLines(Fuzz::Lines(data, size), texts);
  return 0;
}
