// The label file (Config/lmoxlabels.xml): every style and every kind's
// content as the label print reads them.
#include "FuzzSupport.h"
#include "labels/LabelFile.h"
#include "labels/lmoxlabelsv1.h"
#include "platform/Xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Refusable([&] {
    TXMLDocument document;
    document.LoadFromXML(Fuzz::Bytes(data, size));
    const std::shared_ptr<IXMLlmox_label> root = GetLabelTemplate(document);
    if (!root)
      return;
    const std::shared_ptr<IXMLlmox_label_Labels> held = root->Get_Labels();
    IXMLlmox_label_Labels& labels = *held;
    const std::shared_ptr<IXMLlmox_label_Content> content = root->Get_Content();
    const int count = LabelStyleCount(labels);
    (void)LabelActiveIndex(labels, count);
    for (int i = 0; i < count; ++i)
      Fuzz::Refusable([&] {
        const std::shared_ptr<IXMLLabelType> style = labels.Get_Label(i);
        (void)ReadPrintStyle(*style);
      });
    for (int kind = 1; kind <= 3; ++kind)
      for (bool forPrint : {false, true})
        Fuzz::Refusable([&] { (void)ReadKindContent(*content, kind, forPrint); });
  });
  return 0;
}
