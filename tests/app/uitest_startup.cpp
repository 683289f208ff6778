// Start-up of the program: forms, the main window's state, the command line.
#include "app/EntryPoint.h"
#include "app/lmoxMain.h"
#include "platform/Application.h"
#include "platform/Shell.h"
#include "settings/SettingsCore.h"
#include "support/UiFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using StartupTest = UiFixture;

TEST_F(StartupTest, CreatesEveryFormInOrderWithTheMainFormFirst) {
  StartProgram();
  QStringList names;
  for (QWidget* form : Application->Forms())
    names << form->objectName();
  EXPECT_EQ(names,
            QStringList({"MainForm", "Bands", "ImportExcel", "cstLabel", "frmLabelItemSetup", "FSettings",
                         "ExportDXF", "frmLabelPrint", "LabelNew", "wndProgress", "PrProp", "PrnEx"}));
  EXPECT_EQ(Application->MainForm(), MainForm);
}

TEST_F(StartupTest, MainWindowStateAtTheEndOfStartUp) {
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  TMainForm& f = *MainForm;
  EXPECT_EQ(f.windowTitle(), "Lumora - " + f.LanguageTexts[248]);
  QTabWidget* pages = f.PageControl1;
  EXPECT_TRUE(pages->isTabVisible(pages->indexOf(f.TabMain)));
  EXPECT_FALSE(pages->isTabVisible(pages->indexOf(f.TabManualCalc)));
  EXPECT_FALSE(pages->isTabVisible(pages->indexOf(f.pag3)));
  EXPECT_TRUE(pages->isTabVisible(pages->indexOf(f.pag4)));
  EXPECT_TRUE(pages->isTabVisible(pages->indexOf(f.Arhiva)));
  EXPECT_EQ(pages->currentWidget(), f.TabMain);

  EXPECT_EQ(f.SheetRowCount, 0);
  EXPECT_EQ(f.PartRowCount, 0);
  EXPECT_EQ(f.SheetListTotal, 0);
  EXPECT_EQ(f.PartListTotal, 0);
  EXPECT_EQ(f.PlacedPartCount, 0);
  EXPECT_EQ(f.OffcutCount, 0);
  EXPECT_EQ(f.UsedSheetCount, 0);
  EXPECT_EQ(f.PartTypeCount, 0);
  EXPECT_EQ(f.ManualSheetNo, 1);
  EXPECT_EQ(f.SelectedOffcut, 0);
  EXPECT_EQ(f.HoverOffcut, 0);
  EXPECT_EQ(f.TargetPercent, 92);
  EXPECT_TRUE(f.NoRotateAllState);
  EXPECT_NE(f.OptimizerRows, nullptr);
  EXPECT_EQ(f.OptimizerRowCount, 0);
  // The settings' default; no project sets it.
  EXPECT_EQ(f.ProjectPath, ProgramDir() + "/Projects");

  // Commands that need a result stay off until one is shown.
  EXPECT_FALSE(f.BAddSurplus->isEnabled());
  EXPECT_FALSE(f.TableMinus->isEnabled());
  EXPECT_FALSE(f.Print1->isEnabled());
  EXPECT_FALSE(f.ToolButton8->isEnabled());
  EXPECT_FALSE(f.toHolzher->isEnabled());
  EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(StartupTest, MissingCommandLineProjectGivesText31AndAnEmptyJob) {
  StartProgram({ProgramDir() + "/Projects/missing.lmj", "ignored-second-argument"});
  ASSERT_NE(MainForm, nullptr);
  EXPECT_EQ(TakeMessages(), QStringList({MainForm->LanguageTexts[31]}));
  EXPECT_EQ(MainForm->SheetRowCount, 0);
  EXPECT_EQ(MainForm->PartRowCount, 0);
  EXPECT_EQ(MainForm->ProjectPath, ProgramDir() + "/Projects");
  EXPECT_EQ(MainForm->windowTitle(), "Lumora - " + MainForm->LanguageTexts[248]);
}

TEST_F(StartupTest, EmptyFirstArgumentOpensNothing) {
  StartProgram({""});
  ASSERT_NE(MainForm, nullptr);
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(MainForm->windowTitle(), "Lumora - " + MainForm->LanguageTexts[248]);
}

TEST_F(StartupTest, AnExceptionInTheConstructorEndsTheProgramWithItsMessageAndNoWindow) {
  // Neither configuration folder: the settings load fails, and so does its
  // one retry.
  ASSERT_TRUE(QDir(ConfigDir()).removeRecursively());
  Shell::SetCommonAppDataDir(ProgramDir() + "/nowhere");
  ASSERT_FALSE(QDir(ConfigDir()).exists());
  ASSERT_FALSE(QDir(ProgramDir() + "/nowhere").exists());
  Application->SetArguments({QCoreApplication::applicationFilePath()});

  EXPECT_EQ(LumoraMain(), 0);
  EXPECT_EQ(TakeMessages(), QStringList({ConfigDirMissingMessage}));
  EXPECT_EQ(MainForm, nullptr);
  EXPECT_TRUE(Application->Forms().empty());
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  // Nothing was created in their place.
  EXPECT_FALSE(QDir(ConfigDir()).exists());
  EXPECT_FALSE(QDir(ProgramDir() + "/nowhere").exists());
}

TEST_F(StartupTest, FileExitWritesTheSettingsFile) {
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  MainForm->CompanyName = "Written on exit";
  MainForm->DimStyle = 3;
  MainForm->Exit1->trigger();
  const QString file = QString::fromUtf8(ReadFile("Config/lmox_settings.ini"));
  EXPECT_TRUE(file.contains("\nCompanyName=Written on exit\n")) << file.toStdString();
  EXPECT_TRUE(file.contains("\nDimStyle=3\n")) << file.toStdString();
  EXPECT_TRUE(TakeMessages().isEmpty());
}
