// The main menu and the tool bar: every item exists, and each command opens
// what it should without an exception.
#include "app/lmoxMain.h"
#include "platform/Shell.h"
#include "support/UiFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <optional>
#include <utility>
#include <vector>

namespace {
QStringList opened;
bool RecordOpen(const QString& path) {
  opened << path;
  return path.endsWith(".html");
}
}  // namespace

class MenuTest : public UiFixture {
protected:
  void SetUp() override {
    UiFixture::SetUp();
    opened.clear();
    Shell::SetOpenHook(&RecordOpen);
    StartProgram();
    ASSERT_NE(MainForm, nullptr);
  }
  void TearDown() override {
    Shell::SetOpenHook(nullptr);
    UiFixture::TearDown();
  }
  QAction* Item(const char* name) { return MainForm->findChild<QAction*>(name); }
  // The kinds and texts of the dialogs a command asked for.
  QStringList Trigger(const char* name) {
    Dialogs::ClearHistory();
    QAction* a = Item(name);
    EXPECT_NE(a, nullptr) << name;
    if (a)
      a->trigger();
    QStringList shown;
    for (const Dialogs::Request& r : Dialogs::History())
      shown << QString("%1:%2").arg(int(r.kind)).arg(r.text);
    return shown;
  }
};

TEST_F(MenuTest, EveryItemExistsUnderItsDesignerName) {
  for (const char* name :
       {"Pocninovo1", "N1", "Ucitaj1", "Dodaj1", "Sacuvaj1", "SacuvajKao1", "toXML", "toDXF", "toHolzher", "fromExcel",
        "fromXML", "N7", "Detalji1", "N5", "Print1", "PrinterSetup1", "Printlabels1", "Labelsetup1", "N6",
        "recent0", "recent1", "recent2", "recent3", "recent4", "N2", "Exit1", "Settings1", "Kantiranje1", "Ref1",
        "N4", "Homepage1", "Deleterow1", "Deleterow2"})
    EXPECT_NE(Item(name), nullptr) << name;
  for (const char* name : {"File1", "Export1", "Import1", "Options1", "Help1"})
    EXPECT_NE(MainForm->findChild<QMenu*>(name), nullptr) << name;
  for (const char* name : {"ToolButton1", "ToolButton2", "ToolButton7", "ToolButton4", "ToolButton5", "ToolButton8",
                           "ToolButton13", "SpeedButton1", "ToolButton10"})
    EXPECT_NE(MainForm->findChild<QToolButton*>(name), nullptr) << name;
  EXPECT_EQ(Item("Pocninovo1")->shortcut(), QKeySequence("Ctrl+N"));
  EXPECT_EQ(Item("Ucitaj1")->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(Item("Sacuvaj1")->shortcut(), QKeySequence("Ctrl+S"));
  EXPECT_EQ(Item("Print1")->shortcut(), QKeySequence("Ctrl+P"));
  EXPECT_EQ(Item("Ref1")->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MenuTest, DisabledItemsAtStart) {
  EXPECT_FALSE(Item("Print1")->isEnabled());
  EXPECT_FALSE(MainForm->ToolButton8->isEnabled());
  EXPECT_FALSE(Item("toHolzher")->isEnabled());
}

TEST_F(MenuTest, EachCommandOpensWhatItShould) {
  const QString modal = QString::number(int(Dialogs::Kind::Modal)) + ":";
  EXPECT_EQ(Trigger("Settings1"), QStringList({modal + "FSettings"}));
  EXPECT_EQ(Trigger("Kantiranje1"), QStringList({modal + "Bands"}));
  EXPECT_EQ(Trigger("Printlabels1"), QStringList({modal + "frmLabelPrint"}));
  EXPECT_EQ(Trigger("Labelsetup1"), QStringList({modal + "cstLabel"}));
  EXPECT_EQ(Trigger("Detalji1"), QStringList({modal + "PrProp"}));
  EXPECT_EQ(Trigger("fromExcel"), QStringList({modal + "ImportExcel"}));
  EXPECT_EQ(Trigger("toDXF"), QStringList({modal + "ExportDXF"}));
  EXPECT_EQ(Trigger("PrinterSetup1").size(), 1);
  EXPECT_EQ(Dialogs::History().front().kind, Dialogs::Kind::PrinterSetup);

  Dialogs::ClearHistory();
  MainForm->SpeedButton1->click();
  ASSERT_EQ(Dialogs::History().size(), 1u);
  EXPECT_EQ(Dialogs::History().front().text, "ImportExcel");

  Dialogs::ClearHistory();
  MainForm->ToolButton10->click();
  ASSERT_EQ(Dialogs::History().size(), 1u);
  EXPECT_EQ(Dialogs::History().front().text, "FSettings");

  // Open and the XML import ask for a file; cancelled, nothing changes.
  for (const char* name : {"Ucitaj1", "Dodaj1", "fromXML"}) {
    const QStringList shown = Trigger(name);
    ASSERT_FALSE(shown.isEmpty()) << name;
    EXPECT_TRUE(shown.front().startsWith(QString::number(int(Dialogs::Kind::OpenFile)))) << name;
  }
  // The save commands on an empty job say there is nothing to save.
  const QString nothingToSave =
      QString::number(int(Dialogs::Kind::Plain)) + ":" + MainForm->LanguageTexts[29];
  for (const char* name : {"Sacuvaj1", "SacuvajKao1", "toXML"})
    EXPECT_EQ(Trigger(name), QStringList({nothingToSave})) << name;
  // New job on an empty job leaves it empty.
  Trigger("Pocninovo1");
  EXPECT_EQ(MainForm->SheetRowCount, 0);
  EXPECT_EQ(MainForm->PartRowCount, 0);
  // Print with nothing to print says so.
  MainForm->Print1Click();
}

// The label setup command stands beside the label print command and opens
// the label style editor, with its caption in each shipped language.
TEST_F(MenuTest, LabelSetupOpensTheLabelStyleEditorInEachLanguage) {
  const QList<QAction*> items = MainForm->File1->actions();
  ASSERT_GE(items.indexOf(Item("Printlabels1")), 0);
  EXPECT_EQ(items.indexOf(Item("Labelsetup1")), items.indexOf(Item("Printlabels1")) + 1);
  const QString modal = QString::number(int(Dialogs::Kind::Modal)) + ":";
  for (const auto& [language, caption] :
       {std::pair{"English", "Label setup..."}, {"Espanol", "Configurar etiquetas..."}}) {
    MainForm->LoadLanguageFile(language);
    MainForm->ApplyLanguage(1);
    EXPECT_EQ(Item("Labelsetup1")->text(), QString::fromUtf8(caption)) << language;
    EXPECT_EQ(Trigger("Labelsetup1"), QStringList({modal + "cstLabel"})) << language;
  }
}

TEST_F(MenuTest, HelpOpensTheHelpPageOfTheLanguage) {
  struct Case {
    const char* language;
    const char* file;
  } cases[] = {{"Espanol", "lmox_help_esp.html"}, {"espanol", "lmox_help_eng.html"}, {"English", "lmox_help_eng.html"}};
  for (const Case& c : cases) {
    opened.clear();
    MainForm->Language = c.language;
    EXPECT_TRUE(Trigger("Ref1").isEmpty()) << c.language;
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), ProgramDir() + "/Help/" + c.file);
  }
  // The home-page command opens the local help page too.
  opened.clear();
  MainForm->Language = "English";
  EXPECT_TRUE(Trigger("Homepage1").isEmpty());
  EXPECT_EQ(opened, QStringList({ProgramDir() + "/Help/lmox_help_eng.html"}));
}

TEST_F(MenuTest, HelpThatCannotBeOpenedGivesText205) {
  Shell::SetOpenHook(nullptr);
  QFile::remove(ProgramDir() + "/Help/lmox_help_eng.html");
  MainForm->Language = "English";
  const QStringList shown = Trigger("Ref1");
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(Dialogs::History().front().text, MainForm->LanguageTexts[205]);
}

// A desktop where nothing opens a web page: no browser and no file type
// associations, so the desktop's launcher runs and finds no program.
class NoBrowserDesktop {
 public:
  NoBrowserDesktop() {
    const QString home = dir.path();
    Set("HOME", home);
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
      Set(name, home);
    Set("BROWSER", "lumora-no-such-browser");
    Set("MAILCAPS", home + "/no-mailcap");
    for (const char* name :
         {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
          "GNOME_DESKTOP_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
      Set(name, {});
  }
  ~NoBrowserDesktop() {
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
      it->second ? qputenv(it->first, *it->second) : qunsetenv(it->first);
  }
  NoBrowserDesktop(const NoBrowserDesktop&) = delete;
  NoBrowserDesktop& operator=(const NoBrowserDesktop&) = delete;

 private:
  void Set(const char* name, const QString& value) {
    saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    value.isNull() ? qunsetenv(name) : qputenv(name, value.toLocal8Bit());
  }
  QTemporaryDir dir;
  std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
};

// Help with no program to show the page says where the page is, in the
// language in force; the launcher's answer comes after the command.
TEST_F(MenuTest, HelpWithNoProgramToShowItSaysWhereThePageIs) {
  Shell::SetOpenHook(nullptr);
  const NoBrowserDesktop desktop;
  for (const auto& [language, file] :
       {std::pair{"English", "lmox_help_eng.html"}, {"Espanol", "lmox_help_esp.html"}}) {
    SCOPED_TRACE(language);
    MainForm->LoadLanguageFile(language);
    MainForm->Language = language;
    Trigger("Ref1");
    EXPECT_TRUE(QTest::qWaitFor([] { return !Dialogs::History().empty(); }, 30000));
    ASSERT_EQ(Dialogs::History().size(), 1u);
    const Dialogs::Request& shown = Dialogs::History().front();
    const QString page = ProgramDir() + "/Help/" + file;
    EXPECT_EQ(shown.kind, Dialogs::Kind::Plain);
    EXPECT_EQ(shown.text, MainForm->LanguageTexts[585].arg(page));
    EXPECT_TRUE(shown.text.endsWith(page)) << shown.text.toStdString();
  }
  EXPECT_NE(MainForm->LanguageTexts[585], MainForm->LanguageTexts[205]);
}

// A tool button runs its menu item and shows the item's image.
TEST_F(MenuTest, ToolButtonsRunTheirMenuItems) {
  TMainForm& f = *MainForm;
  struct Case {
    QToolButton* button;
    QAction* item;
  } cases[] = {{f.ToolButton1, f.Pocninovo1}, {f.ToolButton2, f.Ucitaj1},     {f.ToolButton7, f.Dodaj1},
               {f.ToolButton4, f.Sacuvaj1},   {f.ToolButton5, f.SacuvajKao1}, {f.ToolButton13, f.Detalji1},
               {f.ToolButton10, f.Settings1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button->objectName().toStdString());
    EXPECT_FALSE(c.item->icon().isNull());
    EXPECT_EQ(c.button->icon().cacheKey(), c.item->icon().cacheKey());
    QSignalSpy ran(c.item, &QAction::triggered);
    c.button->click();
    EXPECT_EQ(ran.count(), 1);
  }
  // The print button follows Print1, which a shown result enables.
  EXPECT_FALSE(f.Print1->icon().isNull());
  EXPECT_EQ(f.ToolButton8->icon().cacheKey(), f.Print1->icon().cacheKey());
  f.Print1->setEnabled(true);
  f.ToolButton8->setEnabled(true);
  TakeMessages();
  f.ToolButton8->click();
  EXPECT_EQ(TakeMessages(), QStringList({"Nothing to print!"}));
}

// The edge-band dialog is followed by a reload of the band file, whatever
// the dialog returned; a file that cannot be read is reported.
TEST_F(MenuTest, EdgeBandCommandReloadsTheBandFile) {
  TMainForm& f = *MainForm;
  // A band file with no unit kept for it: read in the display unit without
  // a word.
  ASSERT_TRUE(QFile::remove(ConfigDir() + "/bands.lmb.unit"));
  WriteFile("Config/bands.lmb", "X9\r\n1\r\n0\r\n0\r\n0\r\n");
  EXPECT_EQ(Trigger("Kantiranje1").size(), 1);
  EXPECT_EQ(f.BandTable[0][0], "X9");
  EXPECT_EQ(f.BandTable[1][0], "");

  ASSERT_TRUE(QFile::remove(ConfigDir() + "/bands.lmb"));
  QStringList shown;
  EXPECT_NO_THROW(shown = Trigger("Kantiranje1"));
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(Dialogs::History().back().kind, Dialogs::Kind::Error);
  EXPECT_EQ(f.BandTable[0][0], "X9");
}
