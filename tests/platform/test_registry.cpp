#include "platform/Registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "; older settings\r\n"
        "[Software\\Zelvor\\Lumora\\1.3]\r\n"
        "Jezik=sz:English\r\n"
        "Path=expand_sz:%HOME%\\x\r\n"
        "Empty=sz:\r\n"
        "JedMere=dword:00000003\r\n"
        "Minus=dword:ffffffff\r\n"
        "Bad=dword:xyz\r\n"
        "CENA1=hex:9a,99,99,99,99,99,b9,3f\r\n"
        "Short=hex:00,00,00,00\r\n"
        "[Software\\Other\\Deep\\Key]\r\n");
  }
  QTemporaryDir dir;
  QString path = dir.filePath("registry.ini");
};

TEST_F(RegistryTest, KeysExistWithTheirParents) {
  TRegistry reg(path);
  EXPECT_TRUE(reg.KeyExists("Software\\Zelvor\\Lumora\\1.3"));
  EXPECT_TRUE(reg.KeyExists("software\\zelvor\\LUMORA\\1.3"));
  EXPECT_TRUE(reg.KeyExists("Software\\Zelvor"));
  EXPECT_TRUE(reg.KeyExists("\\Software\\Other\\Deep"));
  EXPECT_FALSE(reg.KeyExists("Software\\Zelvor\\Lumora\\1.4"));
  EXPECT_FALSE(reg.KeyExists("Software\\Zel"));
  EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Zelvor\\Lumora\\1.4"));
  EXPECT_FALSE(reg.ValueExists("Jezik"));

  TRegistry none(dir.filePath("absent.ini"));
  EXPECT_FALSE(none.KeyExists("Software\\Zelvor\\Lumora\\1.3"));
}

TEST_F(RegistryTest, ReadsFollowTheValueTypes) {
  TRegistry reg(path);
  ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Zelvor\\Lumora\\1.3"));
  EXPECT_EQ(reg.ReadString("jezik"), "English");
  EXPECT_EQ(reg.ReadString("Path"), "%HOME%\\x");  // not expanded
  EXPECT_EQ(reg.ReadString("Empty"), "");
  EXPECT_EQ(reg.ReadString("Missing"), "");  // a missing text is empty, no error
  EXPECT_EQ(reg.ReadInteger("JedMere"), 3);
  EXPECT_EQ(reg.ReadInteger("Minus"), -1);
  EXPECT_TRUE(reg.ReadBool("JedMere"));
  EXPECT_DOUBLE_EQ(reg.ReadFloat("CENA1"), 0.1);

  // Missing or of another type: an error naming the value.
  try {
    reg.ReadInteger("Zvuk");
    FAIL() << "no error";
  } catch (const ERegistryException& e) {
    EXPECT_TRUE(e.Message.contains("'Zvuk'"));
  }
  EXPECT_THROW(reg.ReadInteger("Jezik"), ERegistryException);
  EXPECT_THROW(reg.ReadInteger("Bad"), ERegistryException);
  EXPECT_THROW(reg.ReadString("JedMere"), ERegistryException);
  EXPECT_THROW(reg.ReadFloat("JedMere"), ERegistryException);
  EXPECT_THROW(reg.ReadFloat("Short"), ERegistryException);
  EXPECT_THROW(reg.ReadFloat("Missing"), ERegistryException);
  EXPECT_THROW(reg.ReadBool("Missing"), ERegistryException);

  reg.CloseKey();
  EXPECT_FALSE(reg.ValueExists("Jezik"));
}

TEST(RegistryDefault, StoreFileCanBeSet) {
  const QString usual = TRegistry::DefaultStoreFile();
  EXPECT_TRUE(usual.endsWith("/Lumora/registry.ini"));
  TRegistry::SetDefaultStoreFile("/tmp/elsewhere.ini");
  EXPECT_EQ(TRegistry::DefaultStoreFile(), "/tmp/elsewhere.ini");
  TRegistry::SetDefaultStoreFile(QString());
  EXPECT_EQ(TRegistry::DefaultStoreFile(), usual);
}

}  // namespace
