// Project files (.lmj) and their XML export, as File > Open reads them.
#include "FuzzDriveOn.h"
#include "FuzzSupport.h"
#include "platform/Xml.h"
#include "project/ProjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (QChar separator : {QChar('.'), QChar(',')}) {
    Fuzz::Refusable([&] {
      TXMLDocument document;
      document.LoadFromXML(Fuzz::Bytes(data, size));
      ProjectReadLimits limits;
      Fuzz::DriveOn(ReadProjectDocument(document, limits, separator));
      limits.Result = false;
      limits.PartRows = 3;
      (void)ReadProjectDocument(document, limits, separator);
    });
  }
  return 0;
}
