// The DXF settings file (Config/lmoxdxf.xml) as the export dialog reads it.
#include "FuzzSupport.h"
#include "export/lmoxdxfv1.h"
#include "platform/FormatSettings.h"
#include "platform/Xml.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Refusable([&] {
    TXMLDocument document;
    document.LoadFromXML(Fuzz::Bytes(data, size));
    const std::shared_ptr<IXMLlmox_dxf> root = Getlmox_dxf(document);
    if (!root)
      return;
    (void)root->Get_filepath();
    const std::shared_ptr<IXMLlayers> layers = root->Get_layers();
    for (int n = 0; n < 8; ++n) {
      (void)layers->Get_layer(n)->Get_name();
      int32_t colour = 0;
      (void)TryStrToInt(layers->Get_layer(n)->Get_color(), colour);
    }
    const std::shared_ptr<IXMLitems> items = root->Get_items();
    for (int i = 0; i < 8; ++i) {
      (void)items->Get_item(i)->Get_layer();
      (void)items->Get_item(i)->Get_output();
    }
    const std::shared_ptr<IXMLversions> versions = root->Get_versions();
    int32_t count = 0;
    (void)TryStrToInt(versions->Get_count(), count);
    for (int i = 0; i < std::clamp(count, 0, 64); ++i) {
      const std::shared_ptr<IXMLversion> version = versions->Get_version(i);
      (void)version->Get_name();
      (void)TextFile::SplitLines(version->Get_h1());
      (void)TextFile::SplitLines(version->Get_h2());
      (void)TextFile::SplitLines(version->Get_h3());
    }
  });
  return 0;
}
