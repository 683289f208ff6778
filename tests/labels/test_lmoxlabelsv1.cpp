// The label layout binding over a loaded document: round trips keep the
// file's order and bytes, missing nodes are created where they are reached,
// and the typed getters convert or refuse.
#include "labels/lmoxlabelsv1.h"
#include "platform/FormatSettings.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

QByteArray TwoStyles() {
  return ReadAll(QStringLiteral(LUMORA_TEST_DATA "/two_styles.xml"));
}

std::string Xml(const TXMLDocument& doc) {
  return doc.SaveToXML().toStdString();
}

// The document element with everything in it, byte for byte. White space
// outside it (between the declaration, a comment and the root) carries no
// meaning and is not kept.
std::string Body(const QByteArray& xml) {
  const qsizetype begin = xml.indexOf("<lmox_label");
  const qsizetype end = xml.lastIndexOf("</lmox_label>");
  EXPECT_GE(begin, 0);
  EXPECT_GT(end, begin);
  return xml.mid(begin, end + 13 - begin).toStdString();
}

TEST(LabelBinding, FilesRoundTripByteForByte) {
  for (const QString& path : {QStringLiteral(LUMORA_TEST_DATA "/two_styles.xml"),
                              QStringLiteral(LUMORA_RESOURCES "/Config/lmoxlabels.xml")}) {
    TXMLDocument doc;
    doc.LoadFromXML(ReadAll(path));
    auto root = GetLabelTemplate(doc);
    ASSERT_NE(root, nullptr);
    // Reading every value that exists changes nothing.
    auto labels = root->Get_Labels();
    for (int i = 0; i < labels->Count(); ++i) {
      auto style = labels->Get_Label(i);
      style->Get_Name();
      style->Get_SizeWidth();
      style->Get_LayoutColumns();
    }
    for (int kind = 1; kind <= 3; ++kind) {
      auto element = ContentKind(*root->Get_Content(), kind);
      element->Get_border();
      for (int f = 0; f < LabelFieldCount; ++f)
        ItemField(*element->Get_Item(), f)->Get_fontsize();
    }
    const QByteArray saved = doc.SaveToXML();
    EXPECT_EQ(Body(saved), Body(ReadAll(path))) << path.toStdString();
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  }
}

TEST(LabelBinding, SettersChangeOnlyTheirValueAndKeepTheOrder) {
  TXMLDocument doc;
  doc.LoadFromXML(TwoStyles());
  auto root = GetLabelTemplate(doc);
  root->Get_Labels()->Get_Label(0)->Set_MarginTop(QStringLiteral("6"));
  root->Get_Labels()->Set_active(QStringLiteral("0"));
  root->Get_Content()->Get_UsedTable()->Set_output(true);
  root->Get_Content()->Get_Offcut()->Get_Item()->Get_Date()->Set_text(QStringLiteral(" on "));

  QByteArray expected = TwoStyles();
  expected.replace("<MarginTop>4.5</MarginTop>\n      <MarginBottom>4.5</MarginBottom>\n      <GutterUnit>0",
                   "<MarginTop>6</MarginTop>\n      <MarginBottom>4.5</MarginBottom>\n      <GutterUnit>0");
  expected.replace("count=\"2\" active=\"1\"", "count=\"2\" active=\"0\"");
  expected.replace("<UsedTable output=\"false\"", "<UsedTable output=\"true\"");
  expected.replace("<Date bold=\"false\" fontsize=\"7\" output=\"true\" text=\"\"/>",
                   "<Date bold=\"false\" fontsize=\"7\" output=\"true\" text=\" on \"/>");
  EXPECT_EQ(Body(doc.SaveToXML()), Body(expected));
  EXPECT_NE(Xml(doc).find("<!-- two styles"), std::string::npos);
}

TEST(LabelBinding, AddAppendsALabelWhoseSettersBuildItInOrder) {
  TXMLDocument doc;
  doc.LoadFromXML(TwoStyles());
  auto labels = GetLabelTemplate(doc)->Get_Labels();
  ASSERT_EQ(labels->Count(), 2);
  labels->Add();
  ASSERT_EQ(labels->Count(), 3);
  auto added = labels->Get_Label(2);
  EXPECT_EQ(added->Get_Name(), "");  // reading creates the attribute, empty
  added->Set_Name(QStringLiteral("New"));
  added->Set_LayoutRows(QStringLiteral("1"));
  added->Set_SizeUnit(QStringLiteral("0"));
  const std::string xml = Xml(doc);
  EXPECT_NE(xml.find("</Label>\n  <Label "
                     "Name=\"New\"><LayoutRows>1</LayoutRows><SizeUnit>0</SizeUnit></Label></Labels>"),
            std::string::npos)
      << xml;

  // Insert puts a label before the item at that index.
  labels->Insert(0)->Set_Name(QStringLiteral("Front"));
  EXPECT_EQ(labels->Get_Label(0)->Get_Name(), "Front");
  EXPECT_EQ(labels->Get_Label(1)->Get_Name(), "First");
}

TEST(LabelBinding, ItemsCountInDocumentOrderAndDeleteRenumbers) {
  TXMLDocument doc;
  doc.LoadFromXML(TwoStyles());
  auto labels = GetLabelTemplate(doc)->Get_Labels();
  EXPECT_EQ(labels->Get_Label(1)->Get_Name(), "Second");
  labels->Delete(0);
  EXPECT_EQ(labels->Count(), 1);
  EXPECT_EQ(labels->Get_Label(0)->Get_Name(), "Second");
  EXPECT_THROW(labels->Get_Label(1), EListError);
  EXPECT_THROW(labels->Get_Label(-1), EListError);
  // The attributes are the file's to keep in step, not the collection's.
  EXPECT_EQ(labels->Get_count(), "2");
}

TEST(LabelBinding, TypedAttributesConvertOrRefuse) {
  TXMLDocument doc;
  doc.LoadFromXML(
      "<lmox_label><Content><Part output=\"false\" border=\"TRUE\"><Item>"
      "<Size bold=\"\" fontsize=\"x\" output=\"yes\"/><Name/></Item></Part></Content></lmox_label>");
  auto part = GetLabelTemplate(doc)->Get_Content()->Get_Part();
  EXPECT_FALSE(part->Get_output());
  EXPECT_TRUE(part->Get_border());
  auto size = part->Get_Item()->Get_Size();
  EXPECT_THROW(size->Get_bold(), EConvertError);      // empty
  EXPECT_THROW(size->Get_fontsize(), EConvertError);  // not a number
  EXPECT_THROW(size->Get_output(), EConvertError);    // not a Boolean
  auto name = part->Get_Item()->Get_Name();
  EXPECT_THROW(name->Get_bold(), EConvertError);  // missing
  EXPECT_EQ(name->Get_text(), "");                // missing reads as empty

  size->Set_fontsize(12);
  size->Set_bold(true);
  size->Set_output(false);
  EXPECT_EQ(size->Get_fontsize(), 12);
  EXPECT_TRUE(size->Get_bold());
  EXPECT_NE(Xml(doc).find("<Size bold=\"true\" fontsize=\"12\" output=\"false\"/>"), std::string::npos)
      << Xml(doc);
}

TEST(LabelBinding, AMissingElementReadsEmptyAndIsCreatedInMemoryOnly) {
  TXMLDocument doc;
  doc.LoadFromXML(
      "<lmox_label><Labels count=\"1\"><Label "
      "Name=\"A\"><SizeUnit>0</SizeUnit></Label></Labels></lmox_label>");
  auto style = GetLabelTemplate(doc)->Get_Labels()->Get_Label(0);
  EXPECT_EQ(style->Get_SizeWidth(), "");
  EXPECT_EQ(
      Xml(doc),
      "<lmox_label><Labels count=\"1\"><Label Name=\"A\"><SizeUnit>0</SizeUnit><SizeWidth/></Label></Labels>"
      "</lmox_label>");
  // A missing Content is built as it is reached.
  auto field = GetLabelTemplate(doc)->Get_Content()->Get_Offcut()->Get_Item()->Get_Note();
  field->Set_output(true);
  EXPECT_NE(Xml(doc).find("<Content><Offcut><Item><Note output=\"true\"/></Item></Offcut></Content>"),
            std::string::npos)
      << Xml(doc);
}

TEST(LabelBinding, AnotherDocumentElementHasNoLabelTemplate) {
  TXMLDocument doc;
  doc.LoadFromXML("<lmox_root/>");
  EXPECT_EQ(GetLabelTemplate(doc), nullptr);
}

}  // namespace
