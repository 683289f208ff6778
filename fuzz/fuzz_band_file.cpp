// The band file (Config/bands.lmb), read and written back.
#include "FuzzSupport.h"
#include "settings/BandFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const BandFile::Contents contents = BandFile::Parse(Fuzz::Lines(data, size));
  const BandFile::Contents again = BandFile::Parse(BandFile::ToLines(contents.Bands));
  if (again.Bands.size() != contents.Bands.size())
    __builtin_trap();  // a band file the program writes must read back whole
  return 0;
}
