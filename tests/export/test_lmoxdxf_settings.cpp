// The DXF settings file through its binding: the shipped file's contents, a
// save that changes only the values set, and the failures of a bad file.
#include "export/lmoxdxfv1.h"
#include "platform/FormatSettings.h"
#include "support_dxf.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {
// Drives the settings binding against files on disk: a TXMLDocument gets its FileName, is
// activated, and goes to Getlmox_dxf, whose layers, items and versions are read and set as text.
// The save test edits a copy in a temporary directory and compares bytes, so the shipped file
// stays as it is. Read gives empty bytes both for an empty file and for one that cannot be opened.
QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The declaration and the document element, without the white space
// around the document element (the XML layer does not keep that).
QByteArray Body(const QByteArray& xml) {
  // Whatever stands between the declaration and the root element is cut out, so a difference there
  // goes unnoticed.
  const qsizetype root = xml.indexOf("<lmox_dxf");
  return xml.left(xml.indexOf("?>") + 2) + xml.mid(root).trimmed();
}
}  // namespace

TEST(DxfSettingsFile, ShippedFileHoldsSixLayersSixItemsAndTheTenReleases) {
  TXMLDocument document;
  document.FileName = ShippedSettingsPath();
  document.SetActive(true);
  const std::shared_ptr<IXMLlmox_dxf> root = Getlmox_dxf(document);

  const std::shared_ptr<IXMLlayers> layers = root->Get_layers();
  ASSERT_EQ(layers->Count(), 6);
  EXPECT_EQ(layers->Get_layer(0)->Get_name(), "0");  // the name the first layer's record gets
  for (int n = 0; n < 6; ++n) {
    // The dialog selects no colour for 0 or 8, so a shipped value outside 1 to 7 could leave its
    // list without a choice.
    const int colour = StrToInt(layers->Get_layer(n)->Get_color());
    EXPECT_TRUE(colour >= 1 && colour <= 7) << n;
    EXPECT_FALSE(layers->Get_layer(n)->Get_name().isEmpty()) << n;
  }
  const std::shared_ptr<IXMLitems> items = root->Get_items();
  ASSERT_EQ(items->Count(), 6);
  for (int i = 0; i < 6; ++i) {
    const int layer = StrToInt(items->Get_item(i)->Get_layer());
    // An item names its layer by a zero-based index. The -1 that the dialog saves for no layer is
    // not accepted here.
    EXPECT_TRUE(layer >= 0 && layer < 6) << i;
    EXPECT_EQ(items->Get_item(i)->Get_output(), "1") << i;
  }
  const std::shared_ptr<IXMLversions> versions = root->Get_versions();
  // The count attribute and the number of version elements are separate: the dialog offers only
  // the first count releases and reports a count beyond those present.
  ASSERT_EQ(StrToInt(versions->Get_count()), 10);
  ASSERT_EQ(versions->Count(), 10);
  QStringList names;
  for (int i = 0; i < 10; ++i)
    names << versions->Get_version(i)->Get_name();
  EXPECT_EQ(names, DxfReleaseNames());
  // The active release is a zero-based index: the shipped 7 picks the eighth name.
  EXPECT_EQ(names[StrToInt(versions->Get_active())], "AutoCAD 2000");
  // Each template's text is exactly its lines: no blank line at either end.
  for (int i = 0; i < 10; ++i)
    for (const QString& text : {versions->Get_version(i)->Get_h1(), versions->Get_version(i)->Get_h2(),
                                versions->Get_version(i)->Get_h3()}) {
      // DXF alternates lines of group code and value, so a stray blank line would shift the pairs
      // after it.
      EXPECT_TRUE(text.startsWith("0\n")) << names[i].toStdString();
      EXPECT_FALSE(text.endsWith('\n')) << names[i].toStdString();
    }
}

TEST(DxfSettingsFile, SaveChangesOnlyTheValuesSet) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/lmoxdxf.xml";
  ASSERT_TRUE(QFile::copy(ShippedSettingsPath(), path));
  const QByteArray original = Read(path);

  TXMLDocument document;
  document.FileName = path;
  document.SetActive(true);
  EXPECT_EQ(Body(document.SaveToXML()), Body(original));  // untouched, byte for byte

  const std::shared_ptr<IXMLlmox_dxf> root = Getlmox_dxf(document);
  root->Set_filepath(QStringLiteral(u"/home/ana/Cut & \u010dips.dxf"));
  root->Get_layers()->Get_layer(2)->Set_name("Names <2>");
  root->Get_layers()->Get_layer(5)->Set_color("1");
  root->Get_items()->Get_item(4)->Set_output("0");
  root->Get_items()->Get_item(0)->Set_layer("-1");
  root->Get_versions()->Set_active("9");
  document.SaveToFile();
  // Closed so that the activation further down starts from the saved file.
  document.SetActive(false);

  QByteArray expected = original;
  // The text must occur exactly once, because replace changes every occurrence. A failed ASSERT
  // leaves only this lambda, and the test goes on.
  const auto swap = [&expected](const char* from, const char* to) {
    ASSERT_EQ(expected.count(from), 1) << from;
    expected.replace(from, to);
  };
  // The ampersand is written as an entity, and U+010D as its two UTF-8 bytes, C4 8D.
  swap("filepath=\"\"", "filepath=\"/home/ana/Cut &amp; \xc4\x8dips.dxf\"");
  swap("<name>PartText</name>", "<name>Names &lt;2&gt;</name>");
  swap("<name>Headers</name>\n      <color>5</color>", "<name>Headers</name>\n      <color>1</color>");
  swap("<name>Offcut dimension</name>\n      <layer>4</layer>\n      <output>1</output>",
       "<name>Offcut dimension</name>\n      <layer>4</layer>\n      <output>0</output>");
  // A layer is called Parts too, but its name is followed by a color element; the layer line
  // singles out the item.
  swap("<name>Parts</name>\n      <layer>1</layer>", "<name>Parts</name>\n      <layer>-1</layer>");
  swap("active=\"7\"", "active=\"9\"");
  EXPECT_EQ(Body(Read(path)), Body(expected));

  // And it reads back.
  document.SetActive(true);
  EXPECT_EQ(Getlmox_dxf(document)->Get_filepath(), QStringLiteral(u"/home/ana/Cut & \u010dips.dxf"));
  EXPECT_EQ(Getlmox_dxf(document)->Get_layers()->Get_layer(2)->Get_name(), "Names <2>");
}

TEST(DxfSettingsFile, ABadFileFailsWithoutBeingTouched) {
  QTemporaryDir dir;
  struct Case {
    const char* contents;
    const char* what;
  } cases[] = {
      {"<lmox_dxf><layers><layer/>", "not well-formed"},
      {"<lmox_label/>", "another document"},
      {"<lmox_dxf><layers><layer/><layer/></layers></lmox_dxf>", "two layers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.path() + "/bad.xml";
    QFile f(path);
    // Each case reuses the same path, so the previous contents must be truncated.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.contents);
    f.close();
    TXMLDocument document;
    document.FileName = path;
    try {
      document.SetActive(true);
      // Asking for the sixth layer makes the well-formed file with only two layers fail as well.
      Getlmox_dxf(document)->Get_layers()->Get_layer(5);
      FAIL() << "no failure";
    } catch (const Exception& e) {
      EXPECT_FALSE(e.Message.isEmpty());
    }
    EXPECT_EQ(Read(path), QByteArray(c.contents));
  }
  TXMLDocument missing;
  missing.FileName = dir.path() + "/none.xml";
  EXPECT_THROW(missing.SetActive(true), EXMLDocError);
}
