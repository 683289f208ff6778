// The settings file through the program's start and close: the first start,
// values that cannot be read, the round trip through the dialog, the older
// registry settings, and the failures that must not stop the program.
#include "SettingsFixture.h"
#include "app/Dimension_tools.h"
#include "app/lmoxMain.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/StringGrid.h"
#include "platform/StyleManager.h"
#include "settings/SettingsCore.h"
#include "settings/dlgBands.h"
#include "settings/dlgSettings.h"
#include "support/ChildProgram.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QProcess>
#include <iostream>
#include <string>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

namespace {

QByteArray Fixture(const char* name) {
  QFile f(QString(LUMORA_TEST_DATA) + "/" + name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file as a first start writes it: every key of the table in its
// section, in table order, with its default.
QString ExpectedFirstStart(const QString& programDir, const QString& projectsDir) {
  QString text;
  QString section;
  for (const SettingKey& key : SettingsKeyTable()) {
    if (key.Section != section) {
      if (!section.isEmpty())
        text += "\n";
      section = key.Section;
      text += "[" + section + "]\n";
    }
    QString value;
    switch (key.Type) {
      case SettingType::String:
        value = SettingDefaultText(key, programDir, projectsDir);
        break;
      case SettingType::Integer:
      case SettingType::Bool:
        value = QString::number(key.DefaultInteger);
        break;
      case SettingType::Float:
        value = QString::number(key.DefaultFloat);
        break;
    }
    text += key.Key + "=" + value + "\n";
  }
  return text;
}

}  // namespace

class SettingsFileTest : public SettingsFixture {
 protected:
  QString SettingsText() const { return QString::fromUtf8(ReadFile("Config/lmox_settings.ini")); }
  QString SettingsPath() const { return ConfigDir() + "/lmox_settings.ini"; }
  QString Value(const QString& section, const QString& key) const {
    return TIniFile(SettingsPath()).ReadString(section, key, "<missing>");
  }
  // A band type through the band dialog, as a user changes it.
  void EditBand(const QString& code, const QString& thickness) {
    answer = [&](const Dialogs::Request& r) {
      Dialogs::Response response;
      response.result = (r.buttons & Dialogs::mbYes) ? Dialogs::mrYes : Dialogs::mrOk;
      if (r.kind != Dialogs::Kind::Modal)
        return response;
      response.interact = [&](QDialog* dialog) {
        TStringGrid* grid = Bands->StringGrid1;
        int row = 1;
        while (row < Bands->BandRowCount && grid->Cells(0, row) != code)
          ++row;
        if (row == Bands->BandRowCount) {
          Bands->Newbandtype1Click();
          const QStringList values = {code, thickness, "PVC", "10", "0.5"};
          for (int c = 0; c < 5; ++c)
            grid->SetCell(c, row, values[c]);
        }
        grid->SetCell(1, row, thickness);
        Bands->btnBandSave->click();
        return dialog->result() == QDialog::Accepted ? Dialogs::mrOk : Dialogs::mrCancel;
      };
      return response;
    };
    MainForm->Kantiranje1Click();
    answer = nullptr;
  }
};

TEST_F(SettingsFileTest, FirstStartWritesEveryKeyWithItsDefault) {
  ASSERT_FALSE(QFile::exists(SettingsPath()));
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(MainForm->ConfigDir, ConfigDir());
  EXPECT_EQ(SettingsText(), ExpectedFirstStart(ProgramDir(), ProjectsDir()));
  // The same file as the one the settings core is tested with.
  EXPECT_EQ(SettingsText(), QString::fromUtf8(Fixture("first_start.ini"))
                                .replace("/home/ana/Documents/Lumora", ProjectsDir())
                                .replace("/opt/lumora", ProgramDir()));

  const TMainForm& f = *MainForm;
  EXPECT_EQ(f.Language, "English");
  EXPECT_EQ(f.Theme, "Windows");
  EXPECT_EQ(f.DimStyle, 1);
  EXPECT_EQ(f.ProjectPath, ProjectsDir());
  EXPECT_EQ(f.SoundPath, ProgramDir() + "/sound.wav");
  EXPECT_EQ(f.BladeWith, 4);
  EXPECT_EQ(f.LayoutSrafura, 30);
  EXPECT_EQ(f.StatFontSize, 8);
  EXPECT_TRUE(f.XlAppend);
  EXPECT_EQ(f.XlAutoPref, 2);
  // The keys that act on the window did so.
  EXPECT_EQ(f.RichEdit1->font().pointSize(), 8);
  EXPECT_EQ(f.RichEdit2->font().pointSize(), 8);
  EXPECT_FALSE(f.ComboBox2->isEnabled());
  EXPECT_FALSE(f.Edit16->isEnabled());
  EXPECT_FALSE(f.Edit17->isEnabled());
  EXPECT_EQ(f.LanguageTexts[130], "Stock sheets");
  EXPECT_EQ(f.Edit2->text(), lmoxunittostr(270, 1, 2));
}

TEST_F(SettingsFileTest, MissingAndUnreadableValuesTakeTheirDefaults) {
  WriteFile("Config/lmox_settings.ini",
            "[General]\nLanguage=\nDimStyle=abc\nAreaStyle=0x3\nfrmpos=true\n"
            "[Report]\nStatFontSize=12\nPrice1=abc\nLayoutSrafura=\n"
            "[Calculation]\nBladeWith=70000\nEdgeBanding=5\nmanparam=9\n"
            "[IO]\nrp1=/a.lmj\nrp6=/kept.lmj\n[Other]\nKey=kept\n");
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_TRUE(TakeMessages().isEmpty());
  const TMainForm& f = *MainForm;

  struct Case {
    const char* section;
    const char* key;
    QString field;
    const char* file;
  } cases[] = {
      {"General", "Language", f.Language, "English"},
      {"General", "DimStyle", QString::number(f.DimStyle), "1"},
      {"General", "AreaStyle", QString::number(f.AreaStyle), "3"},
      {"General", "frmpos", QString::number(f.frmpos), "1"},
      {"General", "Theme", f.Theme, "Windows"},  // missing
      {"Report", "StatFontSize", QString::number(f.StatFontSize), "12"},
      {"Report", "Price1", QString::number(f.Price1), "0"},
      {"Report", "LayoutSrafura", QString::number(f.LayoutSrafura), "30"},
      {"Calculation", "BladeWith", QString::number(f.BladeWith), "4464"},
      {"Calculation", "EdgeBanding", QString::number(f.EdgeBanding), "1"},
      {"Calculation", "manparam", QString::number(f.manparam), "9"},  // kept as it is
      {"IO", "rp1", f.RecentFiles[0], "/a.lmj"},
      {"IO", "rp2", f.RecentFiles[1], ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.field, c.file) << c.key;
    EXPECT_EQ(Value(c.section, c.key), c.file) << c.key;
  }
  // Keys the program does not know stay as they were.
  EXPECT_EQ(Value("IO", "rp6"), "/kept.lmj");
  EXPECT_EQ(Value("Other", "Key"), "kept");
  // The window follows the values read.
  EXPECT_EQ(f.RichEdit1->font().pointSize(), 12);
  EXPECT_TRUE(f.ComboBox2->isEnabled());
  EXPECT_TRUE(f.Edit16->isEnabled());
  EXPECT_TRUE(f.Edit17->isEnabled());
}

TEST_F(SettingsFileTest, ADisplayUnitTheProgramDoesNotHaveShowsMillimetres) {
  // Otherwise every length would show empty and a save would write it so.
  WriteFile("Config/lmox_settings.ini", "[General]\nDimStyle=9\n");
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_EQ(MainForm->DimStyle, 0);
  EXPECT_EQ(lmoxunittostr(28000, MainForm->DimStyle, 2), "2800");
}

TEST_F(SettingsFileTest, ValuesSurviveAStartAChangeInTheDialogAndAClose) {
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  // Options > Settings, as a user would: another unit, a company name,
  // no window position, O.K.
  ChangeInSettingsDialog([](TFSettings& settings) {
    settings.MeasurementRadioGroup->Item(0)->click();
    settings.CompanyName->setText("Joinery Ltd");
    settings.CheckBox1->click();
  });
  EXPECT_EQ(TakeMessages(), QStringList({"FSettings"}));  // the dialog itself, nothing more
  EXPECT_EQ(MainForm->DimStyle, 0);
  EXPECT_EQ(MainForm->CompanyName, "Joinery Ltd");
  EXPECT_FALSE(MainForm->frmpos);
  // The rest reaches the file when the window closes; the unit is there at
  // once, with the band file written in it.
  EXPECT_EQ(Value("General", "DimStyle"), "0");
  EXPECT_EQ(Value("Report", "CompanyName"), "Company name");

  MainForm->resize(900, 700);
  MainForm->move(40, 30);
  MainForm->setWindowState(Qt::WindowMaximized);
  const QRect geometry(MainForm->x(), MainForm->y(), MainForm->width(), MainForm->height());
  MainForm->close();
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(SettingsIni, nullptr);
  EXPECT_EQ(Value("General", "DimStyle"), "0");
  EXPECT_EQ(Value("Report", "CompanyName"), "Joinery Ltd");
  EXPECT_EQ(Value("General", "frmpos"), "0");
  EXPECT_EQ(Value("General", "frmstate"), "2");
  EXPECT_EQ(Value("General", "frmleft"), QString::number(geometry.x()));
  EXPECT_EQ(Value("General", "frmtop"), QString::number(geometry.y()));
  EXPECT_EQ(Value("General", "frmwidth"), QString::number(geometry.width()));
  EXPECT_EQ(Value("General", "frmheight"), QString::number(geometry.height()));
  // Every key is still there, in its place.
  const QStringList lines = SettingsText().split('\n');
  EXPECT_EQ(lines.filter("=").size(), static_cast<qsizetype>(SettingsKeyTable().size()));

  StopProgram();
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_EQ(MainForm->DimStyle, 0);
  EXPECT_EQ(MainForm->CompanyName, "Joinery Ltd");
  EXPECT_FALSE(MainForm->frmpos);
  EXPECT_EQ(MainForm->Edit2->text(), lmoxunittostr(270, 0, 2));
}

// Two copies of the program share the settings and the band file: the
// display unit another copy stored survives this copy's close, and this
// copy's band save, which keeps its unit with the band file, leaves the
// stored unit alone.
TEST_F(SettingsFileTest, TheDisplayUnitAnotherCopyStoredStays) {
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  const int mine = MainForm->DimStyle;
  const int other = mine == 3 ? 0 : 3;
  TIniFile(SettingsPath()).WriteInteger("General", "DimStyle", other);  // the other copy's unit change
  MainForm->close();
  EXPECT_EQ(Value("General", "DimStyle"), QString::number(other));
  StopProgram();

  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  ASSERT_EQ(MainForm->DimStyle, other);
  TIniFile(SettingsPath()).WriteInteger("General", "DimStyle", mine);  // and back, in the other copy
  ASSERT_TRUE(Bands->SaveBandFile());
  EXPECT_EQ(Value("General", "DimStyle"), QString::number(mine));
  MainForm->close();
  EXPECT_EQ(Value("General", "DimStyle"), QString::number(mine));
  EXPECT_TRUE(TakeMessages().isEmpty());
  StopProgram();
  // The band types, saved in the unit the other copy no longer names, read
  // as they were.
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_EQ(MainForm->DimStyle, mine);
  EXPECT_EQ(DimensionTextToInternal(mine, MainForm->BandTable[1][1]), 4);
  EXPECT_EQ(DimensionTextToInternal(mine, MainForm->BandTable[1][3]), 200);
}

namespace {
// The configuration folder a second program of a test shares with it.
const char* const SharedConfigVariable = "LUMORA_SHARED_SETTINGS";

// Options > Settings, a length typed into the edit and the edit left.
void TypeLength(QLineEdit* edit, const QString& text) {
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(edit, &in);
  edit->setText(text);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(edit, &out);
}
}  // namespace

// A copy of the program as a user works it, on the settings and band file
// of the test that starts it (as a ChildProgram below), by the commands of
// its input, one a line: "blade <length>", "unit <0..5>", "band <code> <thickness>"
// (the band type changed, or added, and saved through Options > Edge
// bands) and "close" (the main window closed). Each is answered by a line
// "copy: " with what the copy then holds and the messages it showed.
class SettingsCopy : public SettingsFileTest {};

TEST_F(SettingsCopy, DISABLED_RunsCommands) {
  const QString shared = qEnvironmentVariable(SharedConfigVariable);
  if (shared.isEmpty())
    GTEST_SKIP() << "started by the tests of two copies";
  QDir(ConfigDir()).removeRecursively();
  ASSERT_TRUE(QFile::link(shared, ConfigDir()));
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  std::cout << "copy: ready " << TakeMessages().join('|').toStdString() << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    const QStringList words = QString::fromStdString(line).split(' ');
    TMainForm& m = *MainForm;
    QString state;
    if (words[0] == "blade") {
      ChangeInSettingsDialog([&](TFSettings& d) { TypeLength(d.testera, words[1]); });
      state = QString::number(m.BladeWith);
    } else if (words[0] == "unit") {
      ChangeInSettingsDialog([&](TFSettings& d) { d.MeasurementRadioGroup->Item(words[1].toInt())->click(); });
      state = QString::number(m.DimStyle);
    } else if (words[0] == "band") {
      EditBand(words[1], words[2]);
      state = QString::number(Bands->BandRowCount - 1);
    } else if (words[0] == "close") {
      m.close();
      state = "closed";
    }
    QStringList shown = TakeMessages();
    shown.removeAll("FSettings");
    shown.removeAll("Bands");
    std::cout << "copy: " << (QStringList{state} + shown).join('|').toStdString() << std::endl;
    if (words[0] == "close")
      return;
  }
}

namespace {
// The test program started again as a second copy of the program.
QProcessEnvironment CopyEnvironment(const QString& config) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(SharedConfigVariable, config);
  return env;
}
}  // namespace

// Two copies of the program at work on one settings file and one band
// file: what either changes survives what the other saves and its close,
// whichever closes last, and neither is asked about a band type only one
// of them changed.
TEST_F(SettingsFileTest, TwoRunningCopiesKeepEachOthersSettingsAndBandTypes) {
  WriteFile("Config/lmox_settings.ini", "[General]\nDimStyle=0\n[Calculation]\nBladeWith=40\nEdgeBanding=1\n");
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  TakeMessages();
  TMainForm& a = *MainForm;
  ChildProgram b("SettingsCopy.DISABLED_RunsCommands", "copy: ", CopyEnvironment(ConfigDir()));
  ASSERT_EQ(b.Answer(), "ready ");

  // A changes a band type; B, which read the file before, goes to
  // centimetres: its band file in centimetres keeps A's change.
  EditBand("101", "0.6");
  ASSERT_EQ(TakeMessages(), QStringList({"Bands"}));
  EXPECT_EQ(b.Answer("unit 1"), "1");
  EXPECT_EQ(Value("General", "DimStyle"), "1");
  // A sets the blade to 5 mm and adds a band type: the unit B stored stays.
  ChangeInSettingsDialog([](TFSettings& d) { TypeLength(d.testera, "5"); });
  EXPECT_EQ(a.BladeWith, 50);
  EditBand("N1", "1.5");
  EXPECT_EQ(Value("General", "DimStyle"), "1");
  // B, still in centimetres, adds one and changes A's first change again.
  EXPECT_EQ(b.Answer("band N2 0.25"), "6");
  EXPECT_EQ(b.Answer("band 102 0.3"), "6");
  TakeMessages();

  // A closes first, B (blade 4 mm) last.
  a.close();
  EXPECT_EQ(Value("Calculation", "BladeWith"), "50");
  EXPECT_EQ(b.Answer("close"), "closed");
  EXPECT_EQ(Value("Calculation", "BladeWith"), "50");
  EXPECT_EQ(Value("General", "DimStyle"), "1");
  EXPECT_TRUE(TakeMessages().isEmpty());

  // The next start: B's unit, A's blade, every band type of both.
  StopProgram();
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_EQ(MainForm->DimStyle, 1);
  EXPECT_EQ(MainForm->BladeWith, 50);
  QStringList bands;
  for (int i = 0; i < MaxBandTypes && !MainForm->BandTable[i][0].isEmpty(); ++i)
    bands << MainForm->BandTable[i][0] + "=" +
                 QString::number(DimensionTextToInternal(1, MainForm->BandTable[i][1]));
  EXPECT_EQ(bands, QStringList({"-=0", "101=6", "102=30", "103=20", "N2=25", "N1=15"}));
}

TEST_F(SettingsFileTest, OlderRegistrySettingsAreImportedOnceWhenTheFileIsMissing) {
  // The older installation's values, with a language this program has.
  QByteArray older = Fixture("older_registry.ini");
  ASSERT_FALSE(older.isEmpty());
  older.replace("Jezik=sz:Deutsch", "Jezik=sz:Espanol");
  WriteFile("registry.ini", older);

  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_TRUE(TakeMessages().isEmpty());
  const TMainForm& f = *MainForm;
  EXPECT_EQ(f.Language, "Espanol");
  EXPECT_EQ(f.LanguageTexts[130], "Tableros");
  EXPECT_EQ(f.DimStyle, 0);
  EXPECT_EQ(f.CompanyName, "Tischlerei Ana");
  EXPECT_EQ(f.BladeWith, 4464);  // 70000 held in 16 bits
  EXPECT_TRUE(f.EdgeBanding);
  EXPECT_EQ(f.RecentFiles[1], "/home/ana/Projekte/desk.lmj");
  EXPECT_EQ(f.Theme, "Windows");  // the older version had none
  EXPECT_TRUE(f.XlAppend);
  EXPECT_EQ(Value("Report", "CompanyName"), "Tischlerei Ana");
  EXPECT_EQ(Value("Calculation", "EdgeBanding"), "1");

  // The next start reads the file; the older values are not copied again.
  MainForm->close();
  TIniFile(SettingsPath()).WriteString("Report", "CompanyName", "Changed since");
  StopProgram();
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_EQ(MainForm->CompanyName, "Changed since");
}

TEST_F(SettingsFileTest, TheUserFolderServesWhenTheProgramHasNoConfig) {
  ASSERT_TRUE(QDir(ConfigDir()).entryList(QDir::Files).contains("bands.lmb"));
  ASSERT_TRUE(QDir(ProgramDir() + "/Config").removeRecursively());
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_EQ(MainForm->ConfigDir, ConfigDir());
  EXPECT_TRUE(QFile::exists(SettingsPath()));
  EXPECT_FALSE(QDir(ProgramDir() + "/Config").exists());
}

TEST_F(SettingsFileTest, AThemeNoStyleHasIsReportedAndTheProgramStarts) {
  WriteFile("Config/lmox_settings.ini", "[General]\nTheme=NoSuchStyle\n");
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_EQ(TakeMessages(), QStringList({"Style 'NoSuchStyle' not found"}));
  EXPECT_EQ(StyleManager::ActiveStyle(), "Windows");
  EXPECT_EQ(MainForm->Theme, "Windows");
}

TEST_F(SettingsFileTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheProgramStarts) {
  // Running as root, permissions do not stop a write; a folder in the
  // file's place does.
  ASSERT_TRUE(QDir().mkpath(SettingsPath()));
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_EQ(TakeMessages(), QStringList({"Unable to write to " + SettingsPath() + ": Is a directory"}));
  // The unit of the band file, which no settings file will name.
  EXPECT_EQ(MainForm->DimStyle, 0);
  EXPECT_EQ(MainForm->Language, "English");
  EXPECT_EQ(MainForm->LanguageTexts[130], "Stock sheets");

  // Closing cannot write either, and says so rather than pretend.
  MainForm->close();
  EXPECT_EQ(TakeMessages(), QStringList({SettingsSaveErrorMessage}));
}
