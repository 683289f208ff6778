#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "settings/SettingsCore.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString ProgramDir = "/opt/lumora";
const QString ProjectsDir = "/home/ana/Documents/Lumora";

QByteArray Fixture(const char* name) {
  return ReadAll(QString(LUMORA_TEST_DATA) + "/" + name);
}

// A field of the values as text, whatever its type.
QString FieldText(const SettingsValues& v, const SettingKey& key) {
  return std::visit(
      [&](auto member) -> QString {
        using M = decltype(member);
        if constexpr (std::is_same_v<M, QString(SettingsValues::*)[SettingsRecentFileCount]>)
          return (v.*member)[key.RecentIndex];
        else if constexpr (std::is_same_v<M, QString SettingsValues::*>)
          return v.*member;
        else if constexpr (std::is_same_v<M, float SettingsValues::*>)
          return QString::number(static_cast<double>(v.*member), 'g', 17);
        else
          return QString::number(v.*member);
      },
      key.Member);
}

class SettingsCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(dir.path()).mkpath("Config");
    ini.SetDecimalSeparator('.');
  }
  SettingsLoadResult Load(SettingsValues& values, const SettingsKeyHook& hook = {}) {
    TRegistry registry(registryPath);
    return LoadSettingsValues(ini, registry, ProgramDir, ProjectsDir, values, hook);
  }
  QTemporaryDir dir;
  QString settingsPath = dir.filePath("Config/lmox_settings.ini");
  QString registryPath = dir.filePath("registry.ini");  // absent unless a test writes it
  TIniFile ini{settingsPath};
};

TEST_F(SettingsCoreTest, FirstStartWritesEveryKeyWithItsDefault) {
  SettingsValues v;
  QStringList hookOrder;
  const SettingsLoadResult r = Load(v, [&](const SettingKey& key, SettingsValues& values) {
    // Each key is in the file by the time its step runs.
    EXPECT_EQ(ini.ReadString(key.Section, key.Key, "<none>"), FieldText(values, key))
        << key.Key.toStdString();
    hookOrder << key.Key;
  });
  EXPECT_FALSE(r.Imported);
  EXPECT_TRUE(r.WriteError.isEmpty());
  EXPECT_EQ(ReadAll(settingsPath), Fixture("first_start.ini"));

  ASSERT_EQ(hookOrder.size(), 47);
  EXPECT_EQ(hookOrder.first(), "Language");
  EXPECT_EQ(hookOrder.last(), "XlAppend");
  EXPECT_EQ(v.Language, "English");
  EXPECT_EQ(v.ProjectPath, "/home/ana/Documents/Lumora");
  EXPECT_EQ(v.SoundPath, "/opt/lumora/sound.wav");
  EXPECT_EQ(v.BladeWith, 4);
  EXPECT_EQ(v.DefSheetWidth, 270);
  EXPECT_TRUE(v.frmpos);
  EXPECT_FALSE(v.EdgeBanding);
  EXPECT_EQ(v.Price1, 0.0f);
  EXPECT_EQ(v.RecentFiles[4], "");

  // A second start reads the same file back and leaves it as it was.
  SettingsValues again;
  Load(again);
  EXPECT_EQ(ReadAll(settingsPath), Fixture("first_start.ini"));
  for (const SettingKey& key : SettingsKeyTable())
    EXPECT_EQ(FieldText(again, key), FieldText(v, key)) << key.Key.toStdString();
}

TEST_F(SettingsCoreTest, ValuesThatAreMissingOrNotValidTakeTheirDefaults) {
  struct Case {
    const char* section;
    const char* line;  // the key as the file holds it before the load
    const char* key;
    const char* written;  // the key after the load
    std::function<void(const SettingsValues&)> check;
  };
  const Case cases[] = {
      {"General", "DimStyle=abc", "DimStyle", "1", [](auto& v) { EXPECT_EQ(v.DimStyle, 1); }},
      {"General", "DimStyle=0x3", "DimStyle", "3", [](auto& v) { EXPECT_EQ(v.DimStyle, 3); }},
      {"General", "DimStyle=9", "DimStyle", "9", [](auto& v) { EXPECT_EQ(v.DimStyle, 9); }},
      {"General", "DimStyle=", "DimStyle", "1", [](auto& v) { EXPECT_EQ(v.DimStyle, 1); }},
      {"General", "frmpos=true", "frmpos", "1", [](auto& v) { EXPECT_TRUE(v.frmpos); }},
      {"General", "Language=", "Language", "English", [](auto& v) { EXPECT_EQ(v.Language, "English"); }},
      {"Report", "CompanyName=", "CompanyName", "", [](auto& v) { EXPECT_EQ(v.CompanyName, ""); }},
      {"Report", "Price1=0.1", "Price1", "0.100000001490116", [](auto& v) { EXPECT_EQ(v.Price1, 0.1f); }},
      {"Report", "Price1=2.5", "Price1", "2.5", [](auto& v) { EXPECT_EQ(v.Price1, 2.5f); }},
      // Written where the separator is a comma: the same price.
      {"Report", "Price1=2,5", "Price1", "2.5", [](auto& v) { EXPECT_EQ(v.Price1, 2.5f); }},
      {"Report", "Price3=-0,125", "Price3", "-0.125", [](auto& v) { EXPECT_EQ(v.Price3, -0.125f); }},
      {"Report", "Price1=1.2.3", "Price1", "0", [](auto& v) { EXPECT_EQ(v.Price1, 0.0f); }},
      {"Report", "Price2=1e300", "Price2", "0", [](auto& v) { EXPECT_EQ(v.Price2, 0.0f); }},
      {"Report", "LayoutSrafura=0", "LayoutSrafura", "0", [](auto& v) { EXPECT_EQ(v.LayoutSrafura, 0); }},
      {"Calculation", "EdgeBanding=5", "EdgeBanding", "1", [](auto& v) { EXPECT_TRUE(v.EdgeBanding); }},
      {"Calculation", "BladeWith=70000", "BladeWith", "4464", [](auto& v) { EXPECT_EQ(v.BladeWith, 4464); }},
      {"Calculation", "BladeWith=-1", "BladeWith", "65535", [](auto& v) { EXPECT_EQ(v.BladeWith, 65535); }},
      {"Calculation", "autoparam=7", "autoparam", "7", [](auto& v) { EXPECT_EQ(v.autoparam, 7); }},
      {"IO", "rp1= /a b.lmj ", "rp1", "/a b.lmj", [](auto& v) { EXPECT_EQ(v.RecentFiles[0], "/a b.lmj"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteAll(settingsPath, QByteArray("[") + c.section + "]\n" + c.line + "\n");
    SettingsValues v;
    EXPECT_TRUE(Load(v).WriteError.isEmpty());
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<none>"), c.written);
    c.check(v);
  }
}

TEST_F(SettingsCoreTest, PricesReadWithEitherSeparatorAndAreWrittenWithTheRegionalOne) {
  for (const QChar regional : {QChar('.'), QChar(',')}) {
    for (const char* written : {"Price1=12.5\nPrice2=0.35\n", "Price1=12,5\nPrice2=0,35\n"}) {
      SCOPED_TRACE(std::string(1, char(regional.unicode())) + " " + written);
      ini.SetDecimalSeparator(regional);
      WriteAll(settingsPath, QByteArray("[Report]\n") + written);
      SettingsValues v;
      EXPECT_TRUE(Load(v).WriteError.isEmpty());
      EXPECT_EQ(v.Price1, 12.5f);
      EXPECT_EQ(v.Price2, 0.35f);
      EXPECT_EQ(ini.ReadString("Report", "Price1", ""), QString("12") + regional + "5");
    }
  }
}

TEST_F(SettingsCoreTest, KeysOutsideTheTableStayUntouched) {
  WriteAll(settingsPath,
           "[Excel]\nXlAppend=0\n\n[IO]\nrp6=/six.lmj\nrp2=/two.lmj\n\n"
           "[General]\nDimStyle=3\nCustom=keep me\n");
  SettingsValues v;
  Load(v);
  EXPECT_TRUE(v.XlAppend);  // read from ImportExcel, not from Excel
  EXPECT_EQ(v.RecentFiles[1], "/two.lmj");
  EXPECT_EQ(v.DimStyle, 3);
  const QByteArray file = ReadAll(settingsPath);
  EXPECT_TRUE(file.startsWith("[Excel]\nXlAppend=0\n\n[IO]\nrp6=/six.lmj\nrp2=/two.lmj\nLoadSema=1\n"))
      << file.data();
  EXPECT_TRUE(file.contains("[General]\nDimStyle=3\nCustom=keep me\nLanguage=English\n")) << file.data();
  EXPECT_TRUE(file.endsWith("[ImportExcel]\nXlConvComma=1\nXlAutoPref=2\nXlAppend=1\n"));
}

TEST_F(SettingsCoreTest, ValuesSurviveASaveAndAReload) {
  SettingsValues v;
  Load(v);
  v.Language = "Deutsch";
  v.Theme = "Fusion";
  v.DimStyle = 4;
  v.AreaStyle = 5;
  v.ProjectPath = "/home/u/job.lmj";
  v.frmpos = false;
  v.frmtop = -8;
  v.frmleft = 1921;
  v.frmwidth = 1024;
  v.frmheight = 768;
  v.frmstate = 2;
  v.DefFont = "DejaVu Sans";
  v.StatFontSize = 11;
  v.PrintCover = v.PrintReport = true;
  v.PrintDuplicate = false;
  v.PrnCounter = 17;
  v.Price1 = 2.5f;
  v.Price2 = 0.1f;
  v.Price3 = -3.75f;
  v.Price4 = 1e20f;
  v.CompanyName = "Ana & Co";
  v.CompanyDetails = "Main St 1; =2";
  v.DateFormat = "yyyy-mm-dd";
  v.LayoutSrafura = 12;
  v.manparam = 0;
  v.autoparam = 1;
  v.ManualDuplicate = v.NotificationSound = false;
  v.SoundPath = "/usr/share/sounds/ding.wav";
  v.BladeWith = 65535;
  v.EdgeBanding = true;
  v.UsableOffcutMinLength = 1000;
  v.UsableOffcutMinWidth = 500;
  v.NADMERA = 0;
  v.DefSheetWidth = 28000;
  v.DefSheetHeight = 20700;
  v.LoadSema = v.LoadReport = false;
  for (int i = 0; i < SettingsRecentFileCount; ++i)
    v.RecentFiles[i] = QString("/p/%1.lmj").arg(i);
  v.XlConvComma = v.XlAppend = false;
  v.XlAutoPref = 0;
  SaveSettingsValues(ini, v);
  EXPECT_EQ(ini.ReadString("Calculation", "BladeWith", ""), "65535");
  EXPECT_EQ(ini.ReadString("ImportExcel", "XlAppend", ""), "0");

  SettingsValues back;
  Load(back);
  for (const SettingKey& key : SettingsKeyTable())
    EXPECT_EQ(FieldText(back, key), FieldText(v, key)) << key.Key.toStdString();
}

TEST_F(SettingsCoreTest, TheSaveWritesInItsOwnOrder) {
  SettingsValues v;
  SaveSettingsValues(ini, v);
  QStringList keys;
  for (const QByteArray& line : ReadAll(settingsPath).split('\n'))
    if (line.contains('='))
      keys << QString::fromLatin1(line.left(line.indexOf('=')));
  ASSERT_EQ(keys.size(), 47);
  // Within each section the keys follow the save; the sections follow their first key.
  EXPECT_EQ(
      keys.mid(0, 11).join(','),
      "Language,DimStyle,AreaStyle,ProjectPath,Theme,frmpos,frmtop,frmleft,frmwidth,frmheight,frmstate");
  EXPECT_EQ(keys.mid(11, 4).join(','), "Price1,Price2,Price3,Price4");
  EXPECT_EQ(keys.at(25), "UsableOffcutMinLength");
  EXPECT_EQ(keys.at(26), "BladeWith");
  EXPECT_EQ(keys.mid(37).join(','),
            "LoadSema,LoadReport,rp1,rp2,rp3,rp4,rp5,XlConvComma,XlAutoPref,XlAppend");
}

TEST_F(SettingsCoreTest, AnUnwritableFileIsReportedAndTheLoadGoesOn) {
  TIniFile nowhere(dir.filePath("missing/lmox_settings.ini"));
  TRegistry registry(registryPath);
  SettingsValues v;
  int steps = 0;
  const SettingsLoadResult r = LoadSettingsValues(nowhere, registry, ProgramDir, ProjectsDir, v,
                                                  [&](const SettingKey&, SettingsValues&) { ++steps; });
  EXPECT_EQ(r.WriteError, "Unable to write to " + dir.filePath("missing/lmox_settings.ini") + ": No such file or directory");
  EXPECT_EQ(steps, 47);
  EXPECT_EQ(v.XlAutoPref, 2);  // every key still has its value
  EXPECT_EQ(v.DefFont, "Arial");

  SettingsValues changed = v;
  changed.DimStyle = 0;
  EXPECT_THROW(SaveSettingsValues(nowhere, changed), EFileError);
}

TEST_F(SettingsCoreTest, OlderRegistrySettingsAreImportedOnce) {
  WriteAll(registryPath, Fixture("older_registry.ini"));
  SettingsValues v;
  const SettingsLoadResult r = Load(v);
  EXPECT_TRUE(r.Imported);
  EXPECT_EQ(v.Language, "Deutsch");
  EXPECT_EQ(v.Theme, "Windows");  // no older value
  EXPECT_EQ(v.DimStyle, 0);
  EXPECT_EQ(v.AreaStyle, 2);
  EXPECT_FALSE(v.frmpos);
  EXPECT_EQ(v.frmwidth, 800);
  EXPECT_EQ(v.frmstate, 2);
  EXPECT_EQ(v.DefFont, "Tahoma");
  EXPECT_EQ(v.PrnCounter, 42);
  EXPECT_EQ(v.Price1, 0.1f);
  EXPECT_EQ(v.Price4, 1234.5f);
  EXPECT_EQ(v.CompanyDetails, "Hauptstrasse 1, %TEMP%");
  EXPECT_EQ(v.manparam, 1);
  EXPECT_FALSE(v.NotificationSound);
  EXPECT_EQ(v.SoundPath, "/home/ana/ding.wav");
  EXPECT_EQ(v.BladeWith, 4464);  // 70000 narrowed by the load
  EXPECT_TRUE(v.EdgeBanding);
  EXPECT_EQ(v.UsableOffcutMinLength, 100);
  EXPECT_EQ(v.UsableOffcutMinWidth, 80);
  EXPECT_EQ(v.DefSheetWidth, 28000);
  EXPECT_FALSE(v.LoadReport);
  EXPECT_EQ(v.RecentFiles[1], "/home/ana/Projekte/desk.lmj");
  EXPECT_TRUE(v.XlConvComma);
  EXPECT_EQ(v.XlAutoPref, 2);
  // Imported lines first, in the older order; the load adds Theme after them.
  const QByteArray file = ReadAll(settingsPath);
  EXPECT_TRUE(file.startsWith("[General]\nLanguage=Deutsch\nDimStyle=0\nAreaStyle=2\n")) << file.data();
  EXPECT_TRUE(file.contains("frmstate=2\nTheme=Windows\n")) << file.data();

  // With the file there, the older settings are not read again.
  WriteAll(registryPath, QByteArray(Fixture("older_registry.ini")).replace("sz:Deutsch", "sz:Italiano"));
  SettingsValues again;
  EXPECT_FALSE(Load(again).Imported);
  EXPECT_EQ(again.Language, "Deutsch");
}

TEST_F(SettingsCoreTest, AnImportThatStopsLeavesTheRestToTheDefaults) {
  struct Case {
    const char* from;
    const char* to;
    std::function<void(const SettingsValues&)> check;
  };
  const Case cases[] = {
      {"Zvuk=dword:00000000\n", "",
       [](const SettingsValues& v) {
         EXPECT_FALSE(v.ManualDuplicate);   // imported
         EXPECT_TRUE(v.NotificationSound);  // default from here on
         EXPECT_EQ(v.SoundPath, "/opt/lumora/sound.wav");
         EXPECT_EQ(v.BladeWith, 4);
         EXPECT_EQ(v.RecentFiles[0], "");
       }},
      {"CENA1=hex:9a,99,99,99,99,99,b9,3f", "CENA1=dword:00000001",
       [](const SettingsValues& v) {
         EXPECT_EQ(v.PrnCounter, 42);
         EXPECT_EQ(v.Price1, 0.0f);
         EXPECT_EQ(v.Price2, 0.0f);
         EXPECT_EQ(v.CompanyName, "Company name");
         EXPECT_EQ(v.DefSheetWidth, 270);
       }},
      {"ProjectPath=sz:/home/ana/Projekte/kitchen.lmj\n", "",
       [](const SettingsValues& v) {
         EXPECT_EQ(v.ProjectPath, "");  // a missing text is imported empty
         EXPECT_EQ(v.DefSheetWidth, 28000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    QFile::remove(settingsPath);
    QByteArray store = Fixture("older_registry.ini");
    ASSERT_TRUE(store.contains(c.from));
    WriteAll(registryPath, store.replace(c.from, c.to));
    SettingsValues v;
    EXPECT_TRUE(Load(v).Imported);
    EXPECT_EQ(v.Language, "Deutsch");
    c.check(v);
  }
}

TEST(EffectiveValues, OutOfRangeSettingsCountAsTheirDefaults) {
  const struct {
    int32_t in, hatch, effort;
  } cases[] = {{-5, 30, 2}, {0, 30, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 2}, {50, 50, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(EffectiveHatchSpacing(c.in), c.hatch) << c.in;
    EXPECT_EQ(EffectiveAutoParam(c.in), c.effort) << c.in;
    EXPECT_EQ(EffectiveManParam(c.in), c.effort) << c.in;
  }
}

}  // namespace
