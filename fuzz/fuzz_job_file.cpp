// The older job files (sheet and part rows in centimetres).
#include "FuzzSupport.h"
#include "project/LegacyProject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ProjectReadLimits limits;
  (void)ReadJobFile(Fuzz::Bytes(data, size), limits);
  limits.PartRows = 1;
  (void)ReadJobFile(Fuzz::Bytes(data, size), limits);
  return 0;
}
