// The first start of a new user with the shipped configuration: the values
// a workshop starts from, the shipped band types at their true thickness
// (also where the decimal separator is a comma), an installed program
// folder that cannot be written, whose files fill the user's own folder, an
// older version's settings store taken over, and a first start ended at any
// of its steps.
#include "app/lmoxMain.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"
#include "platform/StringGrid.h"
#include "settings/BandFile.h"
#include "settings/SettingsCore.h"
#include "settings/UserFolders.h"
#include "support/ChildProgram.h"
#include "support/FileTree.h"
#include "support/Files.h"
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
#include <iostream>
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

// An older version's settings store, as its registry held them, with unit
// cm and a 3.2 mm blade; `lastValue` cuts it after that value.
QByteArray OlderStore(const char* lastValue = nullptr) {
  QByteArray store = ReadAll(QStringLiteral(LUMORA_TEST_DATA "/older_registry.ini"));
  store.replace("Jezik=sz:Deutsch", "Jezik=sz:English");
  store.replace("JedMere=dword:00000000", "JedMere=dword:00000001");
  store.replace("Testera=dword:00011170", "Testera=dword:00000020");
  if (lastValue) {
    const qsizetype at = store.indexOf("\n" + QByteArray(lastValue) + "=");
    store.truncate(store.indexOf('\n', at + 1) + 1);
  }
  return store;
}

// What a first start left beside the user's files: nothing.
QStringList HiddenEntries(const QString& folder) {
  return QDir(folder).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST_F(FirstStartTest, AnOlderSettingsStoreIsTakenAndTheShippedFileGivesTheRest) {
  struct Case {
    const char* name;
    const char* lastValue;  // the store ends after it
    bool edgeBanding;
    int32_t offcutLength;
    int32_t defSheetHeight;
    bool loadReport;
  } cases[] = {
      {"every value", nullptr, true, 100, 0x4182, false},
      // The import ends at the first missing value: the shipped file's values
      // stand for the rest, not the keys' own defaults.
      {"the store ends after the blade", "Testera", false, 600, 20700, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A user who never started this version: the older store is all there is.
    ASSERT_TRUE(QDir(ConfigDir()).removeRecursively());
    QDir().mkpath(ConfigDir());
    const QByteArray store = OlderStore(c.lastValue);
    WriteAll(ConfigDir() + "/registry.ini", store);

    StartProgram();
    ASSERT_NE(MainForm, nullptr);
    TMainForm& f = *MainForm;
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_EQ(f.ConfigDir, ConfigDir());
    EXPECT_EQ(f.DimStyle, 1);  // cm
    EXPECT_EQ(f.BladeWith, 32);
    EXPECT_EQ(f.AreaStyle, 2);
    EXPECT_EQ(f.CompanyName, "Tischlerei Ana");
    EXPECT_EQ(f.EdgeBanding, c.edgeBanding);
    EXPECT_EQ(f.UsableOffcutMinLength, c.offcutLength);
    EXPECT_EQ(f.DefSheetHeight, c.defSheetHeight);
    EXPECT_EQ(f.LoadReport, c.loadReport);
    EXPECT_FALSE(f.LoadSema);  // the store's 0 or the shipped 0, not the default 1
    EXPECT_EQ(f.Theme, "Windows");
    EXPECT_EQ(f.XlAutoPref, 2);
    // The shipped band types, now in the display unit: 1 mm shows as 0.10 cm
    // and still takes 1 mm off each side.
    f.TableList->SetCell(1, 1, "280");
    f.TableList->SetCell(2, 1, "207");
    f.TableList->SetCell(3, 1, "1");
    f.SheetRowCount = 1;
    const QStringList part = {"", "60", "40", "1", "P", "0"};
    for (int col = 1; col < part.size(); ++col)
      f.PartList->SetCell(col, 1, part[col]);
    for (int col = 6; col <= 9; ++col)
      f.SetPartBandCells(col, 2, 1);
    f.PartRowCount = 1;
    EXPECT_EQ(f.PartList->Cells(10, 1), "0.10");
    ASSERT_FALSE(f.BuildOptimizerInput());
    EXPECT_EQ(f.OptimizerRows[0].Length, 32 + 6000 - 20);
    // The store is only read; labels and DXF settings are the shipped ones.
    EXPECT_EQ(ReadAll(ConfigDir() + "/registry.ini"), store);
    for (const char* name : {"lmoxlabels.xml", "lmoxdxf.xml"})
      EXPECT_EQ(ReadAll(ConfigDir() + "/" + name), Shipped(name)) << name;
    EXPECT_TRUE(HiddenEntries(ConfigDir()).isEmpty()) << HiddenEntries(ConfigDir()).join(' ').toStdString();
    StopProgram();
  }
}

// The environment that tells the program started below where its folders
// are and before which step of its first start it is ended.
const char* const FirstStartProgramVariable = "LUMORA_FIRST_START_PROGRAM";
const char* const FirstStartUserVariable = "LUMORA_FIRST_START_USER";
const char* const FirstStartStopVariable = "LUMORA_FIRST_START_STOP_AT";

// The program started in a process of its own on the folders of the test
// that starts it (as a ChildProgram below), ended at once, as a kill does,
// before the step of its first start that the environment names. Says
// "first: <steps>" when it got through its start.
class FirstStartProgram : public UiFixture {};

TEST_F(FirstStartProgram, DISABLED_StartsUntilEnded) {
  const QString program = qEnvironmentVariable(FirstStartProgramVariable);
  const QString user = qEnvironmentVariable(FirstStartUserVariable);
  if (program.isEmpty() || user.isEmpty())
    GTEST_SKIP() << "started by the tests of an ended first start";
  Shell::SetProgramDir(program);
  Shell::SetUserConfigDir(user + "/config");
  Shell::SetDocumentsDir(user + "/Documents");
  const int stopAt = qEnvironmentVariableIntValue(FirstStartStopVariable);
  int steps = 0;
  SetFirstStartStepHookForTests([&](int step) {
    steps = step;
    if (step == stopAt)
      ::_exit(9);
  });
  StartProgram();
  SetFirstStartStepHookForTests({});
  ASSERT_NE(MainForm, nullptr);
  std::cout << "first: " << steps << std::endl;
}

TEST_F(FirstStartTest, AFirstStartEndedAtAnyStepIsFinishedOrDoneAgainByTheNext) {
  const QString user = QFileInfo(UserConfigDir()).path();
  ASSERT_EQ(DocumentsDir(), user + "/Documents");
  const QByteArray store = OlderStore();
  const QByteArray olderLabels = Shipped("lmoxlabels.xml") + "<!-- the user's label styles -->\n";
  const QByteArray olderDxf = Shipped("lmoxdxf.xml") + "<!-- the user's DXF settings -->\n";
  struct Case {
    const char* name;
    // The user's files before the first start of this version.
    std::function<void()> olderFiles;
    int32_t dimStyle, bladeWith;
    QString companyName;
    QByteArray labels, dxf;
    QStringList projects;
  } cases[] = {
      {"an older version's files in the program folder",
       [&] {
         TIniFile settings(ProgramDir() + "/Config/lmox_settings.ini");
         settings.WriteString("General", "ProjectPath", ProgramDir() + "/Projects/hall.lmj");
         settings.WriteInteger("Calculation", "BladeWith", 32);
         settings.WriteString("Report", "CompanyName", "Tischlerei Ana");
         WriteAll(ProgramDir() + "/Config/lmoxlabels.xml", olderLabels);
         WriteAll(ProgramDir() + "/Config/lmoxdxf.xml", olderDxf);
         WriteAll(ProgramDir() + "/Projects/hall.lmj", Shipped("template.lmj"));
       },
       0,
       32,
       "Tischlerei Ana",
       olderLabels,
       olderDxf,
       {"hall.lmj"}},
      {"an older settings store in the user's folder",
       [&] {
         QDir().mkpath(ConfigDir());
         WriteAll(ConfigDir() + "/registry.ini", store);
       },
       1,
       32,
       "Tischlerei Ana",
       Shipped("lmoxlabels.xml"),
       Shipped("lmoxdxf.xml"),
       {}},
  };
  for (const Case& c : cases) {
    int completedAfter = 0;
    for (int stopAt = 1; completedAfter == 0; ++stopAt) {
      SCOPED_TRACE(std::string(c.name) + ", ended before step " + std::to_string(stopAt));
      ASSERT_LT(stopAt, 100) << "the first start does not end";
      // As installed, and a user who never started this version.
      ASSERT_TRUE(QDir(ProgramDir() + "/Config").removeRecursively());
      CopyTree(QString(LUMORA_RESOURCES) + "/Config", ProgramDir() + "/Config");
      ASSERT_TRUE(QDir(ProgramDir() + "/Projects").removeRecursively());
      QDir().mkpath(ProgramDir() + "/Projects");
      ASSERT_TRUE(QDir(ConfigDir()).removeRecursively());
      ASSERT_TRUE(QDir(DocumentsDir()).removeRecursively());
      c.olderFiles();

      {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(FirstStartProgramVariable, ProgramDir());
        env.insert(FirstStartUserVariable, user);
        env.insert(FirstStartStopVariable, QString::number(stopAt));
        ChildProgram first("FirstStartProgram.DISABLED_StartsUntilEnded", "first: ", env);
        const QString answer = first.Answer();
        if (answer != "no answer")
          completedAfter = answer.toInt();
      }

      // The next start.
      TakeMessages();
      StartProgram();
      ASSERT_NE(MainForm, nullptr);
      TMainForm& f = *MainForm;
      EXPECT_EQ(f.ConfigDir, ConfigDir());
      EXPECT_EQ(f.DimStyle, c.dimStyle);
      EXPECT_EQ(f.BladeWith, c.bladeWith);
      EXPECT_EQ(f.CompanyName, c.companyName);
      EXPECT_EQ(ReadAll(ConfigDir() + "/lmoxlabels.xml"), c.labels);
      EXPECT_EQ(ReadAll(ConfigDir() + "/lmoxdxf.xml"), c.dxf);
      EXPECT_EQ(f.LoadedBandTypes(), 4);
      EXPECT_TRUE(HiddenEntries(ConfigDir()).isEmpty()) << HiddenEntries(ConfigDir()).join(' ').toStdString();
      EXPECT_EQ(QDir(ProjectsDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                c.projects);
      if (!c.projects.isEmpty()) {
        EXPECT_EQ(f.ProjectPath, ProjectsDir() + "/" + c.projects[0]);
      }
      // Told at most that the files were taken over; never of a failure.
      for (const QString& shown : TakeMessages())
        EXPECT_TRUE(shown.startsWith(f.LanguageTexts[531].section("%1", 0, 0))) << shown.toStdString();
      StopProgram();
    }
    // Each step was tried, the last one too.
    EXPECT_GE(completedAfter, 5) << c.name;
  }
}

}  // namespace
