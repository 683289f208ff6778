// Start-up of the program: forms, the main window's state, the command line.
#include "app/EntryPoint.h"
#include "app/lmoxMain.h"
#include "platform/Application.h"
#include "platform/Shell.h"
#include "settings/SettingsCore.h"
#include "support/UiFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <functional>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using StartupTest = UiFixture;

TEST_F(StartupTest, CreatesEveryFormInOrderWithTheMainFormFirst) {
  StartProgram();
  QStringList names;
  for (QWidget* form : Application->Forms())
    names << form->objectName();
  EXPECT_EQ(names,
            QStringList({"MainForm", "Bands", "ImportExcel", "cstLabel", "frmExpHolzher", "frmLabelItemSetup",
                         "FSettings", "ExportDXF", "frmLabelPrint", "LabelNew", "wndProgress", "PrProp", "PrnEx"}));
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
  EXPECT_EQ(f.ProjectPath, ProjectsDir());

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
  EXPECT_EQ(MainForm->ProjectPath, ProjectsDir());
  EXPECT_EQ(MainForm->windowTitle(), "Lumora - " + MainForm->LanguageTexts[248]);
}

// A project whose stored result cannot be shown in full (the bill cannot
// read the price of one of its band types) is reported as File > Open
// reports it, and the window opens all the same with the project's lists.
TEST_F(StartupTest, AProjectWhoseBillCannotBeMadeStillOpensTheWindow) {
  WriteFile("Config/lmox_settings.ini", "[General]\nDimStyle=0\n[IO]\nLoadSema=0\n");  // results shown
  WriteFile("Config/bands.lmb", "-\r\n0\r\n\r\n0\r\n0\r\n101\r\n0.4\r\n-\r\n20\r\nabc\r\n");
  QFile::copy(QStringLiteral(LUMORA_SOURCE_DIR "/tests/realwindow/data/banded_result.lmj"),
              ProgramDir() + "/Projects/banded_result.lmj");
  StartProgram({ProgramDir() + "/Projects/banded_result.lmj"});
  ASSERT_NE(MainForm, nullptr);
  const QStringList shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains("abc")) << shown[0].toStdString();
  EXPECT_GT(MainForm->PartRowCount, 0);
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
  ASSERT_TRUE(QDir(ProgramDir() + "/Config").removeRecursively());
  Application->SetArguments({QCoreApplication::applicationFilePath()});

  EXPECT_EQ(LumoraMain(), 0);
  EXPECT_EQ(TakeMessages(), QStringList({ConfigDirMissingMessage}));
  EXPECT_EQ(MainForm, nullptr);
  EXPECT_TRUE(Application->Forms().empty());
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  // Nothing was created in their place.
  EXPECT_FALSE(QDir(ConfigDir()).exists());
  EXPECT_FALSE(QDir(ProgramDir() + "/Config").exists());
}

// The whole road: the loop shows the main window, File > Exit ends the loop
// with the settings written, and the forms are gone before the entry
// point returns.
TEST_F(StartupTest, TheLoopShowsTheMainWindowAndExitEndsIt) {
  Application->SetArguments({QCoreApplication::applicationFilePath()});
  bool shown = false;
  QTimer::singleShot(0, [&shown] {
    shown = MainForm && MainForm->isVisible();
    MainForm->CompanyName = "Written on exit";
    MainForm->Exit1->trigger();
  });
  // A loop that Exit does not end is stopped, and the test fails.
  bool stuck = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&stuck] {
    stuck = true;
    Application->Terminate();
  });
  guard.start(10000);

  EXPECT_EQ(LumoraMain(), 0);
  EXPECT_FALSE(stuck);
  EXPECT_TRUE(shown);
  EXPECT_EQ(MainForm, nullptr);
  EXPECT_TRUE(Application->Forms().empty());
  EXPECT_TRUE(ReadFile("Config/lmox_settings.ini").contains("\nCompanyName=Written on exit\n"));
  EXPECT_TRUE(TakeMessages().isEmpty());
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

// The window as the stored geometry asks, and centred on the work area when
// it is shown; the stored position only chooses the monitor.
TEST_F(StartupTest, WindowGeometryAtStart) {
  struct Case {
    int frmpos, frmstate, frmwidth, frmheight;
    QSize size;  // below the menu bar; empty: the designed client area
    Qt::WindowStates state;
  } cases[] = {
      {0, 0, 798, 640, {}, Qt::WindowNoState},         {1, 0, 0, 0, {795, 590}, Qt::WindowNoState},
      {1, 0, 798, 640, {798, 640}, Qt::WindowNoState}, {1, 7, 798, 640, {798, 640}, Qt::WindowNoState},
      {1, 2, 798, 640, {}, Qt::WindowMaximized},       {1, 1, 798, 640, {798, 640}, Qt::WindowMinimized},
  };
  // (Sizes within the 800 x 800 screen of the offscreen tests.)
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  for (const Case& c : cases) {
    const QString settings = QString(
                                 "[General]\nfrmpos=%1\nfrmstate=%2\nfrmleft=30\nfrmtop=40\nfrmwidth=%3\n"
                                 "frmheight=%4\n")
                                 .arg(c.frmpos)
                                 .arg(c.frmstate)
                                 .arg(c.frmwidth)
                                 .arg(c.frmheight);
    SCOPED_TRACE(settings.toStdString());
    WriteFile("Config/lmox_settings.ini", settings.toUtf8());
    StartProgram();
    ASSERT_NE(MainForm, nullptr);
    TMainForm& f = *MainForm;
    f.show();
    EXPECT_EQ(f.windowState(), c.state);
    // Minimised and maximised windows keep their normal place for later;
    // it was chosen before the window frame was known.
    const bool normal = c.state == Qt::WindowNoState;
    const QRect client = normal ? f.geometry() : f.normalGeometry();
    const QRect placed = normal ? f.frameGeometry() : client;
    const int slack = normal ? 1 : 1 + (f.frameGeometry().width() - f.geometry().width()) / 2;
    if (c.size.isEmpty())
      EXPECT_EQ(QSize(client.width(), client.height() - f.MainMenu1->sizeHint().height()), QSize(902, 681));
    else
      EXPECT_EQ(client.size(), c.size);
    EXPECT_LE(std::abs(placed.center().x() - area.center().x()), slack);
    EXPECT_LE(std::abs(placed.center().y() - area.center().y()), slack);
    EXPECT_TRUE(TakeMessages().isEmpty());
    StopProgram();
  }
  // A stored size beyond any screen (older settings take any number) is
  // held to the work area, so that the whole window can be reached.
  WriteFile("Config/lmox_settings.ini",
            "[General]\nfrmpos=1\nfrmstate=0\nfrmleft=-32767\nfrmtop=40\nfrmwidth=2147483647\n"
            "frmheight=100000\n");
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  MainForm->show();
  EXPECT_EQ(MainForm->geometry().size(), QSize(std::max(area.width(), 795), std::max(area.height(), 590)));
  EXPECT_TRUE(area.contains(MainForm->frameGeometry().topLeft()));
  StopProgram();
}

// A language or band file that cannot be read is named in a message; the
// window opens all the same, in English and with no band types.
TEST_F(StartupTest, AMissingLanguageOrBandFileStillOpensTheWindow) {
  QString english[LanguageTextCount];
  {
    StartProgram();
    ASSERT_NE(MainForm, nullptr);
    for (int i = 0; i < LanguageTextCount; ++i)
      english[i] = MainForm->LanguageTexts[i];
    StopProgram();
    TakeMessages();
  }
  const QString missingLanguage = ProgramDir() + "/Lang/Deutsch.lmt";
  const QString bands = ConfigDir() + "/bands.lmb";
  struct Case {
    const char* name;
    QByteArray settings;
    std::function<void()> damage;
    QString file;  // named by the message
    bool englishTexts;
    int text;  // the message's language text
  } cases[] = {
      {"language missing", "[General]\nLanguage=Deutsch\n", [] {}, missingLanguage, true, 26},
      {"language unreadable", "[General]\nLanguage=Deutsch\n", [&] { QDir().mkpath(missingLanguage); },
       missingLanguage, true, 26},
      {"English missing", "[General]\nLanguage=English\n",
       [&] { QFile::remove(ProgramDir() + "/Lang/English.lmt"); }, ProgramDir() + "/Lang/English.lmt", false,
       26},
      {"band file missing", "[General]\nLanguage=English\n",
       [&] {
         QFile::copy(QString(LUMORA_RESOURCES) + "/Lang/English.lmt", ProgramDir() + "/Lang/English.lmt");
         QFile::remove(bands);
       },
       bands, true, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("Config/lmox_settings.ini", c.settings);
    c.damage();
    StartProgram();
    ASSERT_NE(MainForm, nullptr);
    const QStringList shown = TakeMessages();
    ASSERT_EQ(shown.size(), 1) << shown.join("|").toStdString();
    EXPECT_TRUE(shown.front().contains(c.file)) << shown.front().toStdString();
    if (c.englishTexts) {
      EXPECT_TRUE(std::equal(english, english + LanguageTextCount, MainForm->LanguageTexts));
      EXPECT_TRUE(shown.front().startsWith(english[c.text].left(english[c.text].indexOf("%1")))) << c.name;
    }
    if (QByteArray(c.name).startsWith("band")) {
      EXPECT_TRUE(MainForm->BandTable[0][0].isEmpty());
      EXPECT_EQ(MainForm->ComboBox2->count(), 0);
    }
    StopProgram();
  }
}

// The settings dialog lists "X.LMT" as the language X; it is found at start.
TEST_F(StartupTest, ALanguageFileWithAnUpperCaseExtensionIsFound) {
  QFile::rename(ProgramDir() + "/Lang/Espanol.lmt", ProgramDir() + "/Lang/Espanol.LMT");
  WriteFile("Config/lmox_settings.ini", "[General]\nLanguage=Espanol\n");
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(MainForm->LanguageTexts[44], QString::fromUtf8(" aprovechable"));
}
