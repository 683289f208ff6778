// The first start of a user: the configuration folder made from the program
// folder's Config, and what an older version kept in the program folder
// (settings, band types, projects) taken over once.
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "settings/SettingsCore.h"
#include "settings/UserFolders.h"
#include "support/Files.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every file below a folder with its bytes, to see that nothing changed.
std::map<QString, QByteArray> Tree(const QString& folder) {
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[QDir(folder).relativeFilePath(path)] = ReadAll(path);
  }
  return files;
}

class UserFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"program/Config", "program/Projects", "home/.config"})
      QDir(dir.path()).mkpath(folder);
    // As shipped: no projects folder in the settings, it depends on the machine.
    WriteAll(program + "/Config/lmox_settings.ini",
             "[General]\nDimStyle=0\n[Report]\nCompanyName=Company name\n");
    WriteAll(program + "/Config/bands.lmb", "101\r\n0.4\r\n\r\n20\r\n0\r\n");
    WriteAll(program + "/Config/lmoxlabels.xml", "<lmox_label/>");
    WriteAll(program + "/Config/template.lmj", "<template/>");
    WriteAll(program + "/Projects/.keep", "");
  }
  // The program folder as an older version left it after a few starts.
  void UsedByAnOlderVersion() {
    WriteAll(program + "/Config/lmox_settings.ini", ("[General]\nDimStyle=0\nProjectPath=" + program +
                                                     "/Projects/kitchen.lmj\n[Report]\n"
                                                     "CompanyName=Tischlerei Ana\n[IO]\nrp1=" +
                                                     program + "/Projects/kitchen.lmj\nrp2=" + program +
                                                     "/Projects/2024/hall.lmj\nrp3=/srv/jobs/desk.lmj\nrp4=" +
                                                     program + "/Projects/gone.lmj\nrp5=\n")
                                                        .toUtf8());
    WriteAll(program + "/Config/bands.lmb", "101\r\n0.4\r\n\r\n20\r\n0\r\nZ9\r\n2\r\n\r\n20\r\n1.5\r\n");
    WriteAll(program + "/Config/lmox_settings.ini.lock", "");
    WriteAll(program + "/Projects/kitchen.lmj", "<kitchen/>");
    QDir(program).mkpath("Projects/2024");
    WriteAll(program + "/Projects/2024/hall.lmj", "<hall/>");
  }
  QString Setting(const QString& section, const QString& key) const {
    return TIniFile(user + "/lmox_settings.ini").ReadString(section, key, "<missing>");
  }
  UserFolders Start() { return SetUpUserFolders(program, configHome, projects); }

  QTemporaryDir dir;
  QString program = dir.filePath("program");
  QString configHome = dir.filePath("home/.config");
  QString user = configHome + "/Lumora";
  QString projects = dir.filePath("home/Documents/Lumora");
};

TEST_F(UserFoldersTest, AFreshUserGetsTheShippedFilesWithoutAWord) {
  const auto shipped = Tree(program);
  const UserFolders folders = Start();
  EXPECT_EQ(folders.ConfigDir, user);
  EXPECT_EQ(folders.SettingsTakenFrom, "");
  EXPECT_EQ(folders.ProjectsTakenFrom, "");
  EXPECT_EQ(folders.FailedFile, "");
  // The shipped files but the template, which is read where it ships.
  EXPECT_EQ(Tree(user),
            (std::map<QString, QByteArray>{{"bands.lmb", shipped.at("Config/bands.lmb")},
                                           {"lmox_settings.ini", shipped.at("Config/lmox_settings.ini")},
                                           {"lmoxlabels.xml", shipped.at("Config/lmoxlabels.xml")}}));
  EXPECT_TRUE(QDir(projects).isEmpty());  // made, ready for the first save
  EXPECT_EQ(Tree(program), shipped);
}

TEST_F(UserFoldersTest, WhatAnOlderVersionKeptInTheProgramFolderIsTakenOverOnce) {
  UsedByAnOlderVersion();
  // A projects folder of the same name may hold files of its own.
  QDir().mkpath(projects + "/2024");
  WriteAll(projects + "/2024/hall.lmj", "<another hall/>");
  const auto before = Tree(program);

  const UserFolders folders = Start();
  EXPECT_EQ(folders.ConfigDir, user);
  EXPECT_EQ(folders.SettingsTakenFrom, program + "/Config");
  EXPECT_EQ(folders.ProjectsTakenFrom, program + "/Projects");
  EXPECT_EQ(ReadAll(user + "/bands.lmb"), before.at("Config/bands.lmb"));
  EXPECT_EQ(Setting("Report", "CompanyName"), "Tischlerei Ana");
  EXPECT_FALSE(QFileInfo::exists(user + "/lmox_settings.ini.lock"));
  EXPECT_FALSE(QFileInfo::exists(user + "/template.lmj"));
  // Each project once, none overwritten; the settings follow them.
  EXPECT_EQ(Tree(projects), (std::map<QString, QByteArray>{{"kitchen.lmj", "<kitchen/>"},
                                                           {"2024/hall.lmj", "<another hall/>"},
                                                           {"2024/hall (2).lmj", "<hall/>"}}));
  EXPECT_EQ(Setting("General", "ProjectPath"), projects + "/kitchen.lmj");
  EXPECT_EQ(Setting("IO", "rp1"), projects + "/kitchen.lmj");
  EXPECT_EQ(Setting("IO", "rp2"), projects + "/2024/hall (2).lmj");
  EXPECT_EQ(Setting("IO", "rp3"), "/srv/jobs/desk.lmj");
  EXPECT_EQ(Setting("IO", "rp4"), program + "/Projects/gone.lmj");  // nothing there to follow
  EXPECT_EQ(Setting("IO", "rp5"), "");
  // Copied, not moved: the program folder is as it was.
  EXPECT_EQ(Tree(program), before);

  // Not again: what the program folder holds later stays there.
  WriteAll(program + "/Config/lmox_settings.ini", "[General]\nProjectPath=x\n[Report]\nCompanyName=Later\n");
  WriteAll(program + "/Projects/new.lmj", "<new/>");
  const auto user1 = Tree(user);
  const auto projects1 = Tree(projects);
  const UserFolders again = Start();
  EXPECT_EQ(again.ConfigDir, user);
  EXPECT_EQ(again.SettingsTakenFrom, "");
  EXPECT_EQ(again.ProjectsTakenFrom, "");
  EXPECT_EQ(Tree(user), user1);
  EXPECT_EQ(Tree(projects), projects1);
}

TEST_F(UserFoldersTest, AUserFolderIsSetUpOnceItHoldsAnyOfTheProgramsFiles) {
  UsedByAnOlderVersion();
  struct Case {
    const char* name;
    QStringList files;  // in the user folder before the start
    bool takenOver;
  } cases[] = {
      {"an older settings store only", {"registry.ini"}, true},
      {"an empty folder", {}, true},
      {"settings of an earlier start", {"lmox_settings.ini", "registry.ini"}, false},
      {"a band file only (the settings reset)", {"bands.lmb"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(user).removeRecursively();
    QDir(dir.filePath("home/Documents")).removeRecursively();
    QDir().mkpath(user);
    for (const QString& name : c.files)
      WriteAll(user + "/" + name, "[mine]\n");
    const UserFolders folders = Start();
    EXPECT_EQ(folders.ConfigDir, user);
    EXPECT_EQ(!folders.SettingsTakenFrom.isEmpty(), c.takenOver);
    EXPECT_EQ(QFileInfo::exists(projects + "/kitchen.lmj"), c.takenOver);
    for (const QString& name : c.files)
      EXPECT_EQ(ReadAll(user + "/" + name), "[mine]\n") << name.toStdString();
    EXPECT_EQ(QFileInfo::exists(user + "/lmoxlabels.xml"), c.takenOver);
  }
}

TEST_F(UserFoldersTest, AFolderThatCannotBeMadeLeavesTheProgramFolderInUseAndIsTriedAgain) {
  UsedByAnOlderVersion();
  // A file where the configuration folder should be.
  WriteAll(user, "not a folder");
  UserFolders folders = Start();
  EXPECT_EQ(folders.ConfigDir, program + "/Config");
  EXPECT_EQ(folders.FailedFile, program + "/Config");
  EXPECT_EQ(folders.FailedTarget, user);
  EXPECT_EQ(folders.FailureReason, "File exists");
  EXPECT_EQ(folders.SettingsTakenFrom, "");
  EXPECT_EQ(folders.ProjectsTakenFrom, "");

  // A projects folder that cannot be made: nothing of the configuration
  // folder is left half made.
  QFile::remove(user);
  QDir().mkpath(dir.filePath("home"));
  WriteAll(dir.filePath("home/Documents"), "not a folder");
  folders = Start();
  EXPECT_EQ(folders.ConfigDir, program + "/Config");
  EXPECT_EQ(folders.FailedFile, program + "/Projects/2024/hall.lmj");
  EXPECT_EQ(folders.FailureReason, "File exists");
  EXPECT_TRUE(QDir(user).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

  QFile::remove(dir.filePath("home/Documents"));
  folders = Start();
  EXPECT_EQ(folders.ConfigDir, user);
  EXPECT_EQ(folders.FailedFile, "");
  EXPECT_EQ(folders.SettingsTakenFrom, program + "/Config");
  EXPECT_EQ(ReadAll(projects + "/kitchen.lmj"), "<kitchen/>");
}

TEST_F(UserFoldersTest, WithoutTheProgramsConfigOnlyAnExistingUserFolderServes) {
  QDir(program + "/Config").removeRecursively();
  try {
    Start();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Application data directory is missing! Please repeat installation");
  }
  EXPECT_FALSE(QFileInfo::exists(user));
  EXPECT_FALSE(QFileInfo::exists(projects));
  QDir().mkpath(user);
  EXPECT_EQ(Start().ConfigDir, user);
}

TEST_F(UserFoldersTest, AFirstStartEndedBeforeItFinishedIsFinishedOrDoneAgain) {
  UsedByAnOlderVersion();
  struct Case {
    const char* name;
    QStringList movedIn;   // in the user folder already
    QStringList gathered;  // still in the folder the files were gathered in
  } cases[] = {
      {"ended while gathering", {}, {"bands.lmb", ".lmoxlabels.xml.k3x9"}},
      {"ended while moving in", {"bands.lmb"}, {"lmox_settings.ini", "lmoxlabels.xml", ".x.tmp"}},
      {"ended once all were in", {"bands.lmb", "lmox_settings.ini", "lmoxlabels.xml"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(user).removeRecursively();
    const QString staging = user + "/.first-start-Ab12Cd";
    QDir().mkpath(staging);
    for (const QString& name : c.movedIn)
      WriteAll(user + "/" + name, ReadAll(program + "/Config/" + name));
    for (const QString& name : c.gathered)
      WriteAll(staging + "/" + name, name.startsWith('.') ? "cut off" : ReadAll(program + "/Config/" + name));

    const UserFolders folders = Start();
    EXPECT_EQ(folders.ConfigDir, user);
    EXPECT_EQ(folders.FailedFile, "");
    // The user's files, whole, and told so; nothing left beside them.
    EXPECT_EQ(folders.SettingsTakenFrom, program + "/Config");
    EXPECT_EQ(QDir(user).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"bands.lmb", "lmox_settings.ini", "lmoxlabels.xml"}));
    EXPECT_EQ(Setting("Report", "CompanyName"), "Tischlerei Ana");
    EXPECT_EQ(ReadAll(user + "/bands.lmb"), ReadAll(program + "/Config/bands.lmb"));
    EXPECT_EQ(ReadAll(projects + "/kitchen.lmj"), "<kitchen/>");
  }
}

}  // namespace
