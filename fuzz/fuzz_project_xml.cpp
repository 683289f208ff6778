// Project files (.lmj) and their XML export, as File > Open reads them: the
// pass over the bytes that checks the list counts first, and the document
// reader.
#include "FuzzDriveOn.h"
#include "FuzzSupport.h"
#include "platform/Xml.h"
#include "project/ProjectCountScan.h"
#include "project/ProjectFile.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {
pugi::xml_node FirstElement(pugi::xml_node parent, const char* name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && std::strcmp(child.name(), name) == 0)
      return child;
  return {};
}

// Whatever the pass answers is what the document holds where the reader
// looks: the first element of each name on the way, the first count.
void Agrees(const std::optional<QString>& found, pugi::xml_node list) {
  if (!found)
    return;
  if (!list || list.type() != pugi::node_element ||
      QString::fromUtf8(list.attribute("count").value()) != *found)
    std::abort();
}

void CheckCounts(const QByteArray& bytes) {
  const ProjectFileCounts counts = ScanProjectFileCounts(bytes.constData(), bytes.constData() + bytes.size());
  TXMLDocument document;
  try {
    document.LoadFromXML(bytes);
  } catch (const Exception&) {
    return;  // the reader refuses it whatever the pass found
  }
  pugi::xml_node root;
  for (pugi::xml_node child = document.Data()->first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element)
      root = child;
  if (std::strcmp(root.name(), "lmox_root") != 0)
    root = {};
  const pugi::xml_node data = FirstElement(FirstElement(root, "job"), "data");
  const pugi::xml_node diagrams = FirstElement(data, "diagrams");
  Agrees(counts.Sheets, FirstElement(data, "tab_sheets"));
  Agrees(counts.Parts, FirstElement(data, "tab_parts"));
  Agrees(counts.PlacedParts, FirstElement(diagrams, "elements"));
  Agrees(counts.Offcuts, FirstElement(diagrams, "offcuts"));
  Agrees(counts.UsedSheets, diagrams.child("cut_sheets"));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckCounts(Fuzz::Bytes(data, size));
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
