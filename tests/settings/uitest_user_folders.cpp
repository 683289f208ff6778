// The user's files live in the user's folders: a rebuild (the program
// folder deleted and made again) keeps the projects, the settings and the
// band types; what an older version kept in the program folder is taken
// over once, and the user is told so in the program's language.
#include "app/lmoxMain.h"
#include "platform/IniFile.h"
#include "platform/StringGrid.h"
#include "settings/dlgBands.h"
#include "support/FileTree.h"
#include "support/UiFixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

namespace {

QByteArray Shipped(const QString& name) {
  QFile f(QString(LUMORA_RESOURCES) + "/Config/" + name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class UserFoldersTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // A fresh clone built: the program folder as the build lays it out, and
    // a user who never started the program.
    LayOutProgramFolder();
    ASSERT_TRUE(QDir(UserConfigDir()).removeRecursively());
    ASSERT_TRUE(QDir(DocumentsDir()).removeRecursively());
    answer = [this](const Dialogs::Request& r) {
      Dialogs::Response response;
      response.result = Dialogs::mrOk;
      if (r.kind == Dialogs::Kind::SaveFile || r.kind == Dialogs::Kind::OpenFile) {
        // The file dialog's own folder, as a user who types only a name.
        response.fileName = r.initialDir + (r.initialDir.endsWith('/') ? "" : "/") + "kitchen.lmj";
        startDirs << r.initialDir;
      }
      return response;
    };
  }
  // What the build makes of the sources: Lang, Config (the shipped settings
  // file too), Help and Icons beside the program.
  void LayOutProgramFolder() {
    for (const char* sub : {"Lang", "Config", "Help", "Icons"})
      CopyTree(QString(LUMORA_RESOURCES) + "/" + sub, ProgramDir() + "/" + sub);
  }
  // A sheet and a part in the lists.
  static void EnterJob(TMainForm& f) {
    f.TableList->SetCell(1, 1, "2800");
    f.TableList->SetCell(2, 1, "2070");
    f.TableList->SetCell(3, 1, "1");
    f.SheetRowCount = 1;
    const QStringList part = {"", "600", "400", "1", "P", "0"};
    for (int c = 1; c < part.size(); ++c)
      f.PartList->SetCell(c, 1, part[c]);
    f.PartRowCount = 1;
  }
  // A band type added in the band dialog and saved there.
  void AddBandType(const QString& code) {
    const auto previous = answer;
    answer = [code](const Dialogs::Request& r) {
      Dialogs::Response response;
      if (r.kind != Dialogs::Kind::Modal)
        return response;
      response.interact = [code](QDialog* dialog) {
        Bands->Newbandtype1Click();
        const int row = Bands->BandRowCount - 1;
        const QStringList values = {code, "0.8", "oak", "25", "1.25"};
        for (int c = 0; c < 5; ++c)
          Bands->StringGrid1->SetCell(c, row, values[c]);
        Bands->btnBandSave->click();
        return dialog->result() == QDialog::Accepted ? Dialogs::mrOk : Dialogs::mrCancel;
      };
      return response;
    };
    MainForm->Kantiranje1Click();
    answer = previous;
  }
  QStringList BandCodes() const {
    QStringList codes;
    for (int i = 0; i < MainForm->LoadedBandTypes(); ++i)
      codes << MainForm->BandTable[i][0];
    return codes;
  }

  QStringList startDirs;
};

TEST_F(UserFoldersTest, ARebuildKeepsTheProjectsTheSettingsAndTheBandTypes) {
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_TRUE(ShownMessages().isEmpty());
  EXPECT_EQ(MainForm->ConfigDir, ConfigDir());
  EXPECT_EQ(MainForm->DimStyle, 0);  // the shipped settings, now the user's
  const QStringList shippedBands = BandCodes();
  ASSERT_FALSE(shippedBands.isEmpty());

  // Save a project where the dialog starts; change settings and band types.
  EnterJob(*MainForm);
  MainForm->SacuvajKao1Click();
  EXPECT_EQ(startDirs, QStringList({ProjectsDir() + "/"}));
  EXPECT_TRUE(QFile::exists(ProjectsDir() + "/kitchen.lmj"));
  MainForm->CompanyName = "Tischlerei Ana";
  MainForm->BladeWith = 32;
  AddBandType("Z9");
  EXPECT_EQ(BandCodes(), shippedBands + QStringList({"Z9"}));
  MainForm->close();
  StopProgram();
  {
    const QStringList shown = ShownMessages();
    EXPECT_EQ(shown, QStringList({"Bands"})) << shown.join('|').toStdString();  // the band dialog
  }

  // rm -rf build, and build again.
  ASSERT_TRUE(QDir(ProgramDir()).removeRecursively());
  LayOutProgramFolder();
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_TRUE(ShownMessages().isEmpty());
  EXPECT_EQ(MainForm->CompanyName, "Tischlerei Ana");
  EXPECT_EQ(MainForm->BladeWith, 32);
  EXPECT_EQ(BandCodes(), shippedBands + QStringList({"Z9"}));
  EXPECT_EQ(MainForm->RecentFiles[0], ProjectsDir() + "/kitchen.lmj");
  startDirs.clear();
  MainForm->Ucitaj1Click();
  EXPECT_EQ(startDirs, QStringList({ProjectsDir() + "/"}));
  EXPECT_EQ(MainForm->ProjectPath, ProjectsDir() + "/kitchen.lmj");
  EXPECT_EQ(MainForm->PartRowCount, 1);
  EXPECT_EQ(MainForm->PartList->Cells(1, 1), "600");
  // The program folder holds only what ships.
  QFile programSettings(ProgramDir() + "/Config/lmox_settings.ini");
  ASSERT_TRUE(programSettings.open(QIODevice::ReadOnly));
  EXPECT_EQ(programSettings.readAll(), Shipped("lmox_settings.ini"));
  EXPECT_FALSE(QFileInfo::exists(ProgramDir() + "/Projects"));
}

TEST_F(UserFoldersTest, AnOlderProgramFolderIsTakenOverOnceAndTheUserIsTold) {
  // An older version ran from this program folder: its settings file names
  // the projects there, its band file has a type of the user's.
  const QString oldProjects = ProgramDir() + "/Projects";
  QDir().mkpath(oldProjects);
  QFile::copy(QStringLiteral(LUMORA_RESOURCES "/Config/template.lmj"), oldProjects + "/hall.lmj");
  TIniFile settings(ProgramDir() + "/Config/lmox_settings.ini");
  settings.WriteString("General", "Language", "Espanol");
  settings.WriteString("General", "ProjectPath", oldProjects + "/hall.lmj");
  settings.WriteString("IO", "rp1", oldProjects + "/hall.lmj");
  settings.WriteString("Report", "CompanyName", "Tischlerei Ana");
  QFile bands(ProgramDir() + "/Config/bands.lmb");
  ASSERT_TRUE(bands.open(QIODevice::Append));
  bands.write("Z9\r\n2\r\n\r\n20\r\n1.5\r\n");
  bands.close();

  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  TMainForm& f = *MainForm;
  EXPECT_EQ(f.ConfigDir, ConfigDir());
  // Told once, in the user's language.
  EXPECT_EQ(ShownMessages(), QStringList({f.LanguageTexts[531].arg(ConfigDir(), ProgramDir() + "/Config") +
                                          "\n" + f.LanguageTexts[532].arg(ProjectsDir(), oldProjects)}));
  EXPECT_TRUE(f.LanguageTexts[531].startsWith("Sus ajustes"));
  EXPECT_EQ(f.CompanyName, "Tischlerei Ana");
  EXPECT_TRUE(BandCodes().contains("Z9"));
  EXPECT_EQ(f.RecentFiles[0], ProjectsDir() + "/hall.lmj");
  EXPECT_EQ(f.ProjectPath, ProjectsDir() + "/hall.lmj");
  EXPECT_TRUE(QFile::exists(ProjectsDir() + "/hall.lmj"));
  f.CompanyName = "Changed since";
  f.close();
  StopProgram();

  // The next start finds the user's folders and leaves the program folder be.
  settings.WriteString("Report", "CompanyName", "Program folder");
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_TRUE(ShownMessages().isEmpty());
  EXPECT_EQ(MainForm->CompanyName, "Changed since");
}

TEST_F(UserFoldersTest, AConfigurationFolderThatCannotBeMadeIsReportedAndTriedAgain) {
  // A file where the user's configuration folder should be.
  QDir().mkpath(UserConfigDir());
  QFile blocker(ConfigDir());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();

  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_EQ(MainForm->ConfigDir, ProgramDir() + "/Config");
  EXPECT_EQ(ShownMessages(),
            QStringList({MainForm->LanguageTexts[533].arg(ProgramDir() + "/Config", ConfigDir(),
                                                          "File exists", ProgramDir() + "/Config")}));
  MainForm->CompanyName = "Kept meanwhile";
  MainForm->close();
  StopProgram();

  // Once the folder can be made, what was kept meanwhile goes there.
  ASSERT_TRUE(QFile::remove(ConfigDir()));
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_EQ(MainForm->ConfigDir, ConfigDir());
  EXPECT_EQ(ShownMessages(),
            QStringList({MainForm->LanguageTexts[531].arg(ConfigDir(), ProgramDir() + "/Config")}));
  EXPECT_EQ(MainForm->CompanyName, "Kept meanwhile");
}

}  // namespace
