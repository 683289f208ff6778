// The older job files (sheet and part rows in centimetres).
#include "FuzzDriveOn.h"
#include "FuzzSupport.h"
#include "project/LegacyProject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ProjectReadLimits limits;
  Fuzz::DriveOn(ReadJobFile(Fuzz::Bytes(data, size), limits));
  limits.PartRows = 1;
  (void)ReadJobFile(Fuzz::Bytes(data, size), limits);
  return 0;
}
