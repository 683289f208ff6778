// The first start of a new user with the shipped configuration: the values
// a workshop starts from, the shipped band types at their true thickness
// (also where the decimal separator is a comma), and an installed program
// folder that cannot be written, whose files fill the user's own folder.
#include "app/lmoxMain.h"
#include "platform/IniFile.h"
#include "platform/StringGrid.h"
#include "settings/BandFile.h"
#include "settings/SettingsCore.h"
#include "support/RegionalFormat.h"
#include "support/UiFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QByteArray Shipped(const QString& name) {
  QFile f(QString(LUMORA_RESOURCES) + "/Config/" + name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FirstStartTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The program folder as installed: the shipped settings file included,
    // and the user's folder as its first start makes it.
    QFile::copy(QString(LUMORA_RESOURCES) + "/Config/lmox_settings.ini",
                ProgramDir() + "/Config/lmox_settings.ini");
    WriteFile("Config/lmox_settings.ini", Shipped("lmox_settings.ini"));
  }
};

TEST_F(FirstStartTest, ShippedValuesAndEveryBandTypeAtItsThicknessInMillimetres) {
  for (const QChar separator : {QChar('.'), QChar(',')}) {
    SCOPED_TRACE(QString(separator).toStdString());
    WriteFile("Config/lmox_settings.ini", Shipped("lmox_settings.ini"));
    WriteFile("Config/bands.lmb", Shipped("bands.lmb"));
    RegionalFormat format(separator);
    StartProgram();
    ASSERT_NE(MainForm, nullptr);
    TMainForm& f = *MainForm;
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_EQ(f.ConfigDir, ConfigDir());
    EXPECT_EQ(f.DimStyle, 0);   // mm
    EXPECT_EQ(f.AreaStyle, 2);  // m²
    EXPECT_EQ(f.BladeWith, 40);
    EXPECT_EQ(f.UsableOffcutMinLength, 600);
    EXPECT_EQ(f.UsableOffcutMinWidth, 600);
    EXPECT_FALSE(f.LoadSema);
    EXPECT_EQ(f.Edit2->text(), "2800");
    EXPECT_EQ(f.Edit3->text(), "2070");
    // Keys the shipped file leaves out take their defaults: the projects go
    // to the user's documents folder.
    EXPECT_EQ(f.ProjectPath, ProjectsDir());
    // Our own icon on every window.
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
    EXPECT_EQ(f.windowIcon().cacheKey(), QGuiApplication::windowIcon().cacheKey());

    // One part of 600 x 400 banded all round with each shipped type: the
    // optimiser gets it with the kerf added and both bands of a pair taken off.
    const QString thicknessMm[] = {"0", "0.4", "1", "2"};
    ASSERT_EQ(f.LoadedBandTypes(), 4);
    for (int band = 0; band < 4; ++band) {
      SCOPED_TRACE(band);
      f.TableList->SetCell(1, 1, "2800");
      f.TableList->SetCell(2, 1, "2070");
      f.TableList->SetCell(3, 1, "1");
      f.SheetRowCount = 1;
      const QStringList part = {"", "600", "400", "1", "P", "0"};
      for (int c = 1; c < part.size(); ++c)
        f.PartList->SetCell(c, 1, part[c]);
      for (int col = 6; col <= 9; ++col)
        f.SetPartBandCells(col, band, 1);
      f.PartRowCount = 1;
      QString want = thicknessMm[band];
      want.replace('.', separator);
      EXPECT_EQ(f.PartList->Cells(10, 1), want);
      ASSERT_FALSE(f.BuildOptimizerInput());
      EXPECT_TRUE(TakeMessages().isEmpty());
      const int32_t band10 = int32_t(thicknessMm[band].toDouble() * 10 + 0.5);
      EXPECT_EQ(f.OptimizerRows[0].Length, 40 + 6000 - 2 * band10);
      EXPECT_EQ(f.OptimizerRows[0].Width, 40 + 4000 - 2 * band10);
    }
    StopProgram();
  }
}

TEST_F(FirstStartTest, AProgramFolderThatCannotBeWrittenKeepsSettingsInTheUserFolder) {
  // An installed program, and a user who never started it.
  WriteFile("Projects/job.lmj", "someone else's");
  const QString why = MakeReadOnly(ProgramDir() + "/Config");
  if (!why.isEmpty())
    GTEST_SKIP() << "no read-only folder here: " << why.toStdString();
  const QString user = ConfigDir();
  ASSERT_TRUE(QDir(user).removeRecursively());

  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  // Nothing of the program folder was this user's: nothing to tell.
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(MainForm->ConfigDir, user);
  EXPECT_FALSE(QFileInfo::exists(ProjectsDir() + "/job.lmj"));
  // Filled from the shipped files, the settings first among them.
  for (const char* name : {"lmox_settings.ini", "bands.lmb", "lmoxlabels.xml", "lmoxdxf.xml"})
    EXPECT_TRUE(QFileInfo::exists(user + "/" + name)) << name;
  EXPECT_EQ(MainForm->DimStyle, 0);
  EXPECT_EQ(MainForm->LoadedBandTypes(), 4);

  // A setting changed in this run is there at the next start.
  MainForm->CompanyName = "Tischlerei Ana";
  MainForm->DimStyle = 1;
  MainForm->close();
  EXPECT_TRUE(TakeMessages().isEmpty());
  StopProgram();
  EXPECT_EQ(TIniFile(user + "/lmox_settings.ini").ReadString("Report", "CompanyName", ""), "Tischlerei Ana");
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(MainForm->CompanyName, "Tischlerei Ana");
  EXPECT_EQ(MainForm->DimStyle, 1);
  // The program's own files are as shipped.
  QFile programSettings(ProgramDir() + "/Config/lmox_settings.ini");
  ASSERT_TRUE(programSettings.open(QIODevice::ReadOnly));
  EXPECT_EQ(programSettings.readAll(), Shipped("lmox_settings.ini"));
}

}  // namespace
