// The archive page's readers of every project kind in a folder.
#include "FuzzSupport.h"
#include "platform/Xml.h"
#include "project/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = Fuzz::Bytes(data, size);
  (void)ReadArchiveJobBytes(bytes);
  (void)ReadArchiveLegacyLines(Fuzz::Lines(data, size));
  QStringList pieces;
  (void)SplitJobPieces(bytes, pieces);
  Fuzz::Refusable([&] {
    TXMLDocument document;
    document.LoadFromXML(bytes);
    (void)ReadArchiveProjectDocument(document);
  });
  return 0;
}
