// The older text project files.
#include "FuzzDriveOn.h"
#include "FuzzSupport.h"
#include "project/LegacyProject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QStringList lines = Fuzz::Lines(data, size);
  ProjectReadLimits limits;
  Fuzz::DriveOn(ReadLegacyProject(lines, limits, true, true));
  limits.Result = false;
  limits.SheetRows = 2;
  (void)ReadLegacyProject(lines, limits, false, false);
  return 0;
}
