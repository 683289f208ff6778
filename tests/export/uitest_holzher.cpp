// The saw job command and the transfer form, driven through the menu: the
// three files in the job's folder under the home folder, the job counter
// shared by two programs, a run that fails or is killed, and the copies onto
// the saws' drives.
#include "app/Dimension_tools.h"
#include "app/lmoxMain.h"
#include "export/HolzherExport.h"
#include "export/HolzherCounter.h"
#include "export/HolzherJob.h"
#include "export/dlgExpHolzher.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"
#include "platform/StringGrid.h"
#include "settings/dlgSettings.h"
#include "support/ChildProgram.h"
#include "support/RegionalFormat.h"
#include "support/UiFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <csignal>
#include <iostream>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace {
const QString Expected = QStringLiteral(LUMORA_TEST_DATA "/holzher/");
const QString TransferFailed = QStringLiteral("Neuspesno prebacivanje dokumenta");

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file and folder below a folder, relative to it.
QStringList Tree(const QString& folder) {
  QStringList entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    entries << QDir(folder).relativeFilePath(it.next());
  entries.sort();
  return entries;
}

// A tmpfs of its own on the folder, when this process may mount (root);
// false otherwise. Taken off again with Unmount.
bool MountTmpfs(const QString& folder, const char* options) {
  return geteuid() == 0 &&
         ::mount("lumora-test", QFile::encodeName(folder).constData(), "tmpfs", 0, options) == 0;
}
void Unmount(const QString& folder) {
  ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

// The texts of the dialogs of one kind shown since the last call; the
// history is emptied.
QStringList TakeMessagesOf(Dialogs::Kind kind) {
  QStringList texts;
  for (const Dialogs::Request& r : Dialogs::History())
    if (r.kind == kind)
      texts << r.text;
  Dialogs::ClearHistory();
  return texts;
}

// The home folder for one test: drive c of the job folders.
class HomeScope {
 public:
  explicit HomeScope(const QString& home) : saved(qgetenv("HOME")) {
    qputenv("HOME", QFile::encodeName(home));
  }
  ~HomeScope() { qputenv("HOME", saved); }

 private:
  QByteArray saved;
};

// The variables that make a test program a second program of a test: the
// configuration folder it shares and the home folder of its jobs.
const char* const SharedConfigVariable = "LUMORA_SAW_CONFIG";
const char* const SharedHomeVariable = "LUMORA_SAW_HOME";
}  // namespace

class HolzherTest : public UiFixture {
 protected:
  std::unique_ptr<RegionalFormat> format;
  std::unique_ptr<HomeScope> home;
  QStringList mounted;

  void SetUp() override {
    UiFixture::SetUp();
    format = std::make_unique<RegionalFormat>('.');
    // A second program of a test works on the configuration of the first.
    if (const QString shared = qEnvironmentVariable(SharedConfigVariable); !shared.isEmpty()) {
      QDir(ConfigDir()).removeRecursively();
      ASSERT_TRUE(QFile::link(shared, ConfigDir()));
    }
    QDir().mkpath(Home());
    home = std::make_unique<HomeScope>(Home());
    // The shipped band file's unit, which the jobs below read it in.
    WriteFile("Config/lmox_settings.ini", "[General]\r\nDimStyle=0\r\n");
    StartProgram();
    TakeMessages();
  }
  void TearDown() override {
    HolzherUseNamedFilesForTests(false);
    for (const QString& folder : mounted)
      Unmount(folder);
    UiFixture::TearDown();
    home.reset();
    format.reset();
  }

  QString Home() const {
    const QString shared = qEnvironmentVariable(SharedHomeVariable);
    return shared.isEmpty() ? ProgramDir() + "/home" : shared;
  }
  QString JobFolder(const QString& job) const { return Home() + "/Holzher-LMOX/" + job + "/"; }
  int32_t StoredCounter() const {
    return TIniFile(ConfigDir() + "/lmox_settings.ini").ReadInteger("Report", "PrnCounter", -1);
  }
  void SetStoredCounter(int32_t counter) {
    TIniFile(ConfigDir() + "/lmox_settings.ini").WriteInteger("Report", "PrnCounter", counter);
  }
  bool Mount(const QString& folder, const char* options) {
    if (!MountTmpfs(folder, options))
      return false;
    mounted << folder;
    return true;
  }

  // Two sheet rows and three parts, lengths typed in millimetres, and a
  // result by hand: sheets 1 and 2 cut alike from row 1, sheet 3 from row 2.
  // Other units are reached as the user reaches them, through the settings.
  void MakeJob() {
    TMainForm& m = *MainForm;
    m.DimStyle = DimensionUnit::Millimetre;
    m.PrintDuplicate = true;
    m.BladeWith = 4;
    const auto len = [](int32_t tenths) {
      return tenths < 0 ? QString() : lmoxunittostr(tenths, DimensionUnit::Millimetre, 2);
    };
    struct Sheet {
      int32_t length, width;
      const char* qty;
      QString descr;
    } sheets[] = {{28000, 20700, "2", QString::fromUtf8("Hrast č")}, {24400, 12200, "1", "Ply"}};
    m.SheetRowCount = 2;
    for (int r = 1; r <= 2; ++r) {
      const Sheet& s = sheets[r - 1];
      const QStringList cells = {len(s.length), len(s.width), s.qty, s.descr};
      for (int c = 1; c <= 4; ++c)
        m.TableList->SetCell(c, r, cells[c - 1]);
    }
    // Side: 0.4 mm tape on both long edges; Top: 2 mm on one short edge,
    // the other left empty; Shelf: 764.5 mm long, no band.
    struct Part {
      QString ini;
      int32_t length, width;
      const char* qty;
      const char* grain;
      QStringList codes;
      int32_t thick[4];  // -1: an empty cell
    } parts[] = {
        {"Side", 7200, 5600, "4", "0", {"101", "101", "-", "-"}, {4, 4, 0, 0}},
        {QString::fromUtf8("Topü"), 6000, 6000, "1", "1", {"-", "-", "102", ""}, {0, 0, 20, -1}},
        {"Shelf", 7645, 3000, "2", "0", {"-", "-", "-", "-"}, {0, 0, 0, 0}},
    };
    m.PartRowCount = 3;
    for (int r = 1; r <= 3; ++r) {
      const Part& p = parts[r - 1];
      QStringList cells = {len(p.length), len(p.width), p.qty, p.ini, p.grain};
      cells << p.codes;
      for (int e = 0; e < 4; ++e)
        cells << len(p.thick[e]);
      cells << ""
            << ""
            << ""
            << "";
      for (int c = 1; c <= 17; ++c)
        m.PartList->SetCell(c, r, cells[c - 1]);
    }
    m.ClientName = "Ana";
    m.ClientSurname = QString::fromUtf8("Kovač");

    m.UsedSheets[0] = {28000, 20700, 2, 1, 1};
    m.UsedSheets[1] = {28000, 20700, 2, 2, 1};
    m.UsedSheets[2] = {24400, 12200, 1, 3, 2};
    m.UsedSheetCount = 3;
    m.SheetRowUseCount[1] = 2;
    m.SheetRowUseCount[2] = 1;
    int n = 0;
    for (int sheet = 1; sheet <= 2; ++sheet) {
      m.PlacedParts[n++] = {sheet, 0, 0, 7204, 5604, 0, 1, 0, 0};
      m.PlacedParts[n++] = {sheet, 7204, 0, 14408, 5604, 0, 1, 0, 0};
      m.PlacedParts[n++] = {sheet, 0, 5604, 7649, 8608, 0, 3, 0, 0};
    }
    m.PlacedParts[n++] = {3, 0, 0, 6004, 6004, 0, 2, 0, 0};
    m.PlacedPartCount = n;
    m.Offcuts[0] = {1, 14408, 0, 28000, 20700};
    m.Offcuts[1] = {2, 14408, 0, 28000, 20700};
    m.Offcuts[2] = {3, 6004, 0, 24400, 12200};
    m.OffcutCount = 3;
    m.PartsToPlace = 7;
    m.OptimizerRowCount = 3;
    m.ShowResults();
    ASSERT_TRUE(TakeMessages().isEmpty());
  }

  // The display unit as the user changes it, in the settings dialog.
  void ChooseUnit(int32_t unit) {
    FSettings->show();
    FSettings->MeasurementRadioGroup->Item(unit)->click();
    FSettings->hide();
    ASSERT_EQ(MainForm->DimStyle, unit);
    ASSERT_TRUE(TakeMessages().isEmpty());
  }

  // The menu as the user opens it; false when the entry is disabled.
  bool ExportThroughMenu() {
    emit MainForm->Export1->aboutToShow();
    if (!MainForm->toHolzher->isEnabled())
      return false;
    MainForm->toHolzher->trigger();
    return true;
  }

  // Project file with its save time taken out.
  static QByteArray WithoutDate(QByteArray xml) {
    static const QRegularExpression date("<date_time>[^<]*</date_time>");
    return QString::fromUtf8(xml).replace(date, "<date_time/>").toUtf8();
  }
  // The expected saw file of the test job under another job number.
  static QByteArray ExpectedFile(const QString& job, const QString& extension) {
    return Bytes(Expected + "01000002." + extension).replace("01000002", job.toLatin1());
  }
};

// A second program on the same configuration and home folder as the test
// that starts it (as a ChildProgram below), doing what its input says, one
// command a line: "export", "close" (the window writes its settings and the program
// ends) or "loop" (exports until it is killed). Each command is answered by
// a line "saw: " and the messages shown.
class HolzherProgram : public HolzherTest {};

TEST_F(HolzherProgram, DISABLED_RunsCommands) {
  if (qEnvironmentVariableIsEmpty(SharedConfigVariable))
    GTEST_SKIP() << "started by the tests of two programs";
  MakeJob();
  std::cout << "saw: ready" << std::endl;
  std::string command;
  while (std::getline(std::cin, command)) {
    if (command == "export") {
      ExportThroughMenu();
      std::cout << "saw: " << TakeMessages().join('|').toStdString() << std::endl;
    } else if (command == "close") {
      MainForm->FormClose();
      std::cout << "saw: closed" << std::endl;
      return;
    } else if (command == "loop") {
      std::cout << "saw: looping" << std::endl;
      for (;;) {
        ExportThroughMenu();
        TakeMessages();
      }
    }
  }
}

namespace {
// The test program started again as a second program of the test.
QProcessEnvironment ProgramEnvironment(const QString& config, const QString& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(SharedConfigVariable, config);
  env.insert(SharedHomeVariable, home);
  return env;
}
}  // namespace

// The same job in every display unit, with either decimal separator, gives
// the same saw files: the exact lengths in millimetres and tenths, the bands
// taken off the sides every other output takes them off.
TEST_F(HolzherTest, ExportWritesTheSameFilesInEveryUnit) {
  for (const QChar separator : {QChar('.'), QChar(',')}) {
    // The program starts again under the other regional format.
    StopProgram();
    WriteFile("Config/bands.lmb", Bytes(QString(LUMORA_RESOURCES) + "/Config/bands.lmb"));
    format.reset();
    format = std::make_unique<RegionalFormat>(separator);
    StartProgram();
    TakeMessages();
    for (int32_t unit = DimensionUnit::Millimetre; unit <= DimensionUnit::FeetAndInches; ++unit) {
      SCOPED_TRACE(QString("unit %1, separator %2").arg(unit).arg(separator).toStdString());
      QDir(Home()).removeRecursively();
      QDir().mkpath(Home());
      SetStoredCounter(1);
      MainForm->PrnCounter = 1;
      MakeJob();
      // Every band cell reads in every unit.
      MainForm->PartList->SetCell(13, 2, "0");
      ChooseUnit(unit);
      ASSERT_TRUE(ExportThroughMenu());
      const QString folder = JobFolder("01000002");
      EXPECT_EQ(TakeMessages(), QStringList({"Holzher files created in " + folder, "frmExpHolzher"}));
      EXPECT_EQ(Tree(Home()),
                QStringList({"Holzher-LMOX", "Holzher-LMOX/01000002", "Holzher-LMOX/01000002/01000002.HHA",
                             "Holzher-LMOX/01000002/01000002.HHM", "Holzher-LMOX/01000002/01000002.lmj"}));
      EXPECT_EQ(Bytes(folder + "01000002.HHA").toStdString(), Bytes(Expected + "01000002.HHA").toStdString());
      EXPECT_EQ(Bytes(folder + "01000002.HHM").toStdString(), Bytes(Expected + "01000002.HHM").toStdString());
      EXPECT_EQ(MainForm->PrnCounter, 2);
      EXPECT_EQ(StoredCounter(), 2);
      ChooseUnit(DimensionUnit::Millimetre);
    }
  }
}

// Once the used sheets are off the stock and new boards are entered, each
// layout still goes to the saw with the sheet it was cut from: the ply
// sheet's row is gone (its own quantity, no description), and the new row
// in its place is not taken for it.
TEST_F(HolzherTest, TheSawGetsTheSheetsTheLayoutsWereCutFromAfterAStockUpdate) {
  MakeJob();
  TMainForm& m = *MainForm;
  m.TableList->SetCell(3, 1, "3");  // one oak sheet stays
  m.TableMinus->click();
  ASSERT_EQ(m.SheetRowCount, 1);
  ASSERT_EQ(m.TableList->Cells(3, 1), "1");
  m.SheetRowCount = 2;
  const QStringList birch = {"2500", "1250", "4", "Birch"};
  for (int c = 1; c <= 4; ++c)
    m.TableList->SetCell(c, 2, birch[c - 1]);
  TakeMessages();

  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_EQ(TakeMessages(),
            QStringList({"Holzher files created in " + JobFolder("01000002"), "frmExpHolzher"}));
  const QList<QByteArray> lines = Bytes(JobFolder("01000002") + "01000002.HHM").split('\n');
  ASSERT_GE(lines.size(), 4);
  const QList<QByteArray> expected = Bytes(Expected + "01000002.HHM").split('\n');
  EXPECT_EQ(lines[2], QByteArray(expected[2]).replace(" 2 0 100", " 1 0 100"));  // the oak row, now of 1
  EXPECT_EQ(lines[3].trimmed(), "M0 \"\" 2440,0 1220,0 1 0 100 15,0 15,0 15,0 15,0 -1 0 0 0");
}

// One number per export, also for a run that fails; a number whose job
// folder is there already (a counter set back) is passed over; the entry
// follows the result shown.
TEST_F(HolzherTest, EachExportTakesTheNextFreeJobNumber) {
  EXPECT_FALSE(ExportThroughMenu());  // no result yet
  MakeJob();
  ASSERT_TRUE(ExportThroughMenu());
  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_EQ(StoredCounter(), 3);
  const QByteArray firstJob = Bytes(JobFolder("01000002") + "01000002.HHA");
  EXPECT_EQ(firstJob, ExpectedFile("01000002", "HHA"));
  // The project file keeps the lists as shown.
  EXPECT_EQ(WithoutDate(Bytes(JobFolder("01000002") + "01000002.lmj")).toStdString(),
            WithoutDate(Bytes(Expected + "01000002_mm.lmj")).toStdString());
  EXPECT_EQ(Bytes(JobFolder("01000003") + "01000003.HHM"), ExpectedFile("01000003", "HHM"));
  TakeMessages();

  // A length that does not read stops the run before any folder is made,
  // and its number is gone.
  MainForm->PartList->SetCell(1, 2, "abc");
  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_EQ(TakeMessages(), QStringList({"'abc' is not a valid integer value"}));
  EXPECT_FALSE(QFileInfo::exists(JobFolder("01000004")));
  EXPECT_EQ(StoredCounter(), 4);

  // The template missing: the message names it and why, nothing of the
  // job is left.
  MainForm->PartList->SetCell(1, 2, "600");
  const QString templateFile = ProgramDir() + "/Config/template.lmj";
  QFile::remove(templateFile);
  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_EQ(TakeMessages(),
            QStringList({QString("The saw job cannot be written: the project template %1 cannot be read: %2")
                             .arg(templateFile, std::strerror(ENOENT))}));
  EXPECT_FALSE(QFileInfo::exists(JobFolder("01000005")));
  EXPECT_EQ(StoredCounter(), 5);
  WriteFile("Config/template.lmj", Bytes(QString(LUMORA_RESOURCES) + "/Config/template.lmj"));

  // A counter at its end gives no number; one below 0 starts again at 1.
  MainForm->PrnCounter = std::numeric_limits<int32_t>::max();
  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_EQ(TakeMessages(), QStringList({MainForm->LanguageTexts[112].arg(MainForm->PrnCounter)}));
  SetStoredCounter(-7);
  MainForm->PrnCounter = -7;
  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_TRUE(QFileInfo::exists(JobFolder("01000001") + "01000001.lmj"));
  EXPECT_EQ(StoredCounter(), 1);

  // A settings file restored from a backup: jobs 2 and 3 keep their files,
  // the export takes 4, the first number without a folder.
  SetStoredCounter(1);
  MainForm->PrnCounter = 1;
  TakeMessages();
  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_EQ(TakeMessages(),
            QStringList({"Holzher files created in " + JobFolder("01000004"), "frmExpHolzher"}));
  EXPECT_EQ(Bytes(JobFolder("01000002") + "01000002.HHA"), firstJob);
  EXPECT_EQ(Bytes(JobFolder("01000004") + "01000004.HHA"), ExpectedFile("01000004", "HHA"));
  EXPECT_EQ(MainForm->PrnCounter, 4);
  EXPECT_EQ(StoredCounter(), 4);

  // A new job takes the result away, and the entry with it.
  MainForm->MarkJobSaved();  // nothing unsaved to ask about
  MainForm->Pocninovo1Click();
  EXPECT_FALSE(ExportThroughMenu());
}

// Two programs on one settings file, each started before the other
// exports: three exports give three numbers, and a window closing writes no
// counter back below the file's.
TEST_F(HolzherTest, TwoProgramsOnOneSettingsFileNeverShareAJobNumber) {
  MakeJob();
  ChildProgram other("HolzherProgram.DISABLED_RunsCommands", "saw: ", ProgramEnvironment(ConfigDir(), Home()));
  ASSERT_EQ(other.Answer(), "ready");
  EXPECT_EQ(MainForm->PrnCounter, 1);

  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_EQ(TakeMessages(),
            QStringList({"Holzher files created in " + JobFolder("01000002"), "frmExpHolzher"}));
  const QByteArray ours = Bytes(JobFolder("01000002") + "01000002.HHA");
  EXPECT_EQ(ours, ExpectedFile("01000002", "HHA"));

  EXPECT_EQ(other.Answer("export"), "Holzher files created in " + JobFolder("01000003") + "|frmExpHolzher");
  EXPECT_EQ(StoredCounter(), 3);
  MainForm->FormClose();  // this window's counter is 2
  EXPECT_EQ(StoredCounter(), 3);

  EXPECT_EQ(other.Answer("export"), "Holzher files created in " + JobFolder("01000004") + "|frmExpHolzher");
  EXPECT_EQ(other.Answer("close"), "closed");
  EXPECT_EQ(StoredCounter(), 4);
  EXPECT_EQ(Bytes(JobFolder("01000002") + "01000002.HHA"), ours);
  for (const char* job : {"01000003", "01000004"})
    for (const char* extension : {"HHA", "HHM"})
      EXPECT_EQ(Bytes(JobFolder(job) + job + "." + extension), ExpectedFile(job, extension)) << job;
}

// A job folder that cannot take the files: the failure names the file and
// why, and nothing of the run is left in it.
TEST_F(HolzherTest, AFailedExportLeavesNothingHalfWritten) {
  MakeJob();
  // A file where the job folder should be: its number is passed over.
  QDir().mkpath(Home() + "/Holzher-LMOX");
  WriteFile("home/Holzher-LMOX/01000002", "not a folder");
  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_EQ(TakeMessages(),
            QStringList({"Holzher files created in " + JobFolder("01000003"), "frmExpHolzher"}));
  EXPECT_EQ(StoredCounter(), 3);

  // The jobs folder fills up while the files are written: a tmpfs of two
  // pages (mounting needs root; elsewhere a read-only folder stands in).
  const QString jobs = Home() + "/Holzher-LMOX";
  QDir(jobs).removeRecursively();
  QDir().mkpath(jobs);
  const bool full = Mount(jobs, "size=8k");
  if (!full) {
    if (geteuid() == 0) {
      std::cout << "[ NOTE ] mount refused: the full job folder is not checked\n";
      return;
    }
    QFile::setPermissions(jobs, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  }
  ASSERT_TRUE(ExportThroughMenu());
  const QStringList shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
  const QString reason = std::strerror(full ? ENOSPC : EACCES);
  EXPECT_TRUE(shown[0].startsWith("The saw job cannot be written: " + jobs + "/01000004"))
      << shown[0].toStdString();
  EXPECT_TRUE(shown[0].endsWith(": " + reason)) << shown[0].toStdString();
  EXPECT_TRUE(Tree(jobs).isEmpty()) << Tree(jobs).join(' ').toStdString();
  EXPECT_EQ(StoredCounter(), 4);
  QFile::setPermissions(jobs, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A program killed while it exports leaves whole files only: no hidden or
// partial file in any job folder.
TEST_F(HolzherTest, AKilledExportLeavesNoPartialFile) {
  const QString jobs = Home() + "/Holzher-LMOX";
  for (const int delay : {20, 60, 110, 170}) {
    SCOPED_TRACE(delay);
    {
      ChildProgram other("HolzherProgram.DISABLED_RunsCommands", "saw: ", ProgramEnvironment(ConfigDir(), Home()));
      ASSERT_EQ(other.Answer(), "ready");
      ASSERT_EQ(other.Answer("loop"), "looping");
      QThread::msleep(delay);
      other.Kill();
    }
    for (const QString& entry : Tree(jobs)) {
      const QFileInfo info(jobs + "/" + entry);
      EXPECT_FALSE(info.fileName().startsWith('.')) << entry.toStdString();
      if (info.isDir())
        continue;
      const QString job = info.completeBaseName();
      if (info.suffix() == "lmj")
        EXPECT_EQ(WithoutDate(Bytes(info.filePath())).toStdString(),
                  WithoutDate(Bytes(Expected + "01000002_mm.lmj")).toStdString());
      else
        EXPECT_EQ(Bytes(info.filePath()), ExpectedFile(job, info.suffix())) << entry.toStdString();
    }
  }
  EXPECT_GT(StoredCounter(), 1);
}

// Where the file system holds no file without a name, the files are
// written under hidden names first: what a killed run left so is removed by
// the next export, what a running one writes is not.
TEST_F(HolzherTest, HiddenFilesOfAKilledRunGoAtTheNextExport) {
  HolzherUseNamedFilesForTests(true);
  MakeJob();
  QProcess ended;
  ended.start("sh", {"-c", "exit 0"});
  ASSERT_TRUE(ended.waitForStarted());
  const qint64 killed = ended.processId();
  ASSERT_TRUE(ended.waitForFinished());
  const QString running = QString(".01000002.lmj.%1.tmp").arg(getppid());
  WriteFile("home/Holzher-LMOX/01000002/01000002.HHA", "whole");
  WriteFile(QString("home/Holzher-LMOX/01000002/.01000002.HHM.%1.tmp").arg(killed), "half");
  WriteFile("home/Holzher-LMOX/01000002/" + running, "being written");

  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_EQ(TakeMessages(),
            QStringList({"Holzher files created in " + JobFolder("01000003"), "frmExpHolzher"}));
  EXPECT_EQ(Tree(Home() + "/Holzher-LMOX"),
            QStringList({"01000002", "01000002/" + running, "01000002/01000002.HHA", "01000003",
                         "01000003/01000003.HHA", "01000003/01000003.HHM", "01000003/01000003.lmj"}));
  EXPECT_EQ(Bytes(JobFolder("01000003") + "01000003.HHA"), ExpectedFile("01000003", "HHA"));
  EXPECT_EQ(Bytes(JobFolder("01000003") + "01000003.HHM"), ExpectedFile("01000003", "HHM"));
}

// Right after the export the transfer form offers the job to the saws:
// drive p a share inside a file system mounted apart from the system's own,
// drive m a plain folder of the system disk. Each button works once per
// activation.
TEST_F(HolzherTest, TransferCopiesTheJobOntoAMountedDriveOnly) {
  // Drive m: a folder on the root file system, where this test can make one.
  QString saw2 = ProgramDir() + "/saw2";
  if (Shell::MountPointOf(ProgramDir()) != "/") {
    std::cout << "[ NOTE ] the test folder is not on the root file system: drive m is the build folder\n";
    saw2 = QDir::currentPath() + "/saw2-" + QString::number(getpid());
  }
  QDir().mkpath(saw2);
  const bool onRoot = Shell::MountPointOf(saw2) == "/";
  // Drive p: a share, a folder inside a tmpfs mounted for the test; without
  // the right to mount, a folder in a file system mounted already.
  QString mount = ProgramDir() + "/saw1";
  QDir().mkpath(mount);
  std::unique_ptr<QTemporaryDir> elsewhere;
  if (!Mount(mount, "size=1m")) {
    elsewhere = std::make_unique<QTemporaryDir>("/dev/shm/lumora-saw-XXXXXX");
    mount = elsewhere->path();
    std::cout << "[ NOTE ] mount refused: drive p is in /dev/shm\n";
  }
  const QString saw1 = mount + "/share";
  ASSERT_NE(Shell::MountPointOf(mount), "/");
  for (const QString& root : {saw1, saw2})
    for (const char* sub : {"/Holzher/OptAuf", "/Holzher/OptMat"})
      QDir().mkpath(root + sub);
  WriteFile("Config/lmox_drives.ini", ("[Drives]\np=" + saw1 + "\nm=" + saw2 + "\n").toUtf8());

  const QString job = "01000005";
  const QString local = JobFolder(job) + job;
  const QString onSaw1 = saw1 + "/Holzher/OptAuf/" + job + "/" + job + ".HHA";
  const QString materialOnSaw1 = saw1 + "/Holzher/OptMat/" + job + ".HHM";
  const auto messages = [] { return TakeMessagesOf(Dialogs::Kind::Error); };
  const auto failed = [](const QString& why) { return TransferFailed + "\n\n" + why; };
  const QString systemDisk =
      QString(
          "The folder %1 of drive m is on this computer's system disk, not on a mounted drive: is the saw's "
          "share mounted?")
          .arg(saw2);
  answer = [&](const Dialogs::Request& r) {
    Dialogs::Response response;
    if (r.kind != Dialogs::Kind::Modal || r.text != "frmExpHolzher")
      return response;
    response.interact = [&](QDialog* dialog) {
      auto* form = static_cast<TfrmExpHolzher*>(dialog);
      EXPECT_EQ(form, frmExpHolzher);
      EXPECT_EQ(TakeMessages(), QStringList({"Holzher files created in " + JobFolder(job), "frmExpHolzher"}));
      form->btnMasina1->click();
      EXPECT_TRUE(messages().isEmpty());
      EXPECT_EQ(Bytes(onSaw1), Bytes(local + ".HHA"));
      EXPECT_EQ(Bytes(materialOnSaw1), Bytes(local + ".HHM"));
      EXPECT_FALSE(form->btnMasina1->isEnabled());
      EXPECT_TRUE(form->btnMasina2->isEnabled());
      QFile::remove(onSaw1);
      form->btnMasina1->click();  // used up until the next activation
      EXPECT_FALSE(QFileInfo::exists(onSaw1));

      // A folder of the system disk: both copies refused, saying why, and
      // nothing written there.
      form->btnMasina2->click();
      if (onRoot) {
        EXPECT_EQ(messages(), QStringList({failed(systemDisk), failed(systemDisk)}));
        EXPECT_EQ(Tree(saw2), QStringList({"Holzher", "Holzher/OptAuf", "Holzher/OptMat"}));
      }
      EXPECT_FALSE(form->btnMasina2->isEnabled());

      // Closing an error box gives the form its activation back.
      QEvent activate(QEvent::WindowActivate);
      QCoreApplication::sendEvent(form, &activate);
      EXPECT_TRUE(form->btnMasina1->isEnabled());
      EXPECT_TRUE(form->btnMasina2->isEnabled());
      form->btnMasina1->click();  // the job's folder on the saw is there already
      EXPECT_TRUE(messages().isEmpty());
      EXPECT_EQ(Bytes(onSaw1), Bytes(local + ".HHA"));
      form->Button2->click();
      return form->result();
    };
    return response;
  };
  MakeJob();
  MainForm->PrnCounter = 4;
  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_FALSE(frmExpHolzher->isVisible());
  answer = nullptr;

  // A letter the map leaves empty, a folder that is not there, and a job
  // with no files here: each copy refused on its own, saying why.
  const QString map = ConfigDir() + "/lmox_drives.ini";
  WriteFile("Config/lmox_drives.ini", ("[Drives]\np=" + saw1 + "\nm=\n").toUtf8());
  frmExpHolzher->TransferHolzherFiles("m");
  const QString noFolder = QString("No folder is given for drive m in %1.").arg(map);
  EXPECT_EQ(messages(), QStringList({failed(noFolder), failed(noFolder)}));
  WriteFile("Config/lmox_drives.ini", ("[Drives]\nm=" + saw1 + "/gone\n").toUtf8());
  frmExpHolzher->TransferHolzherFiles("m");
  const QString gone = QString("The folder %1/gone of drive m does not exist.").arg(saw1);
  EXPECT_EQ(messages(), QStringList({failed(gone), failed(gone)}));
  WriteFile("Config/lmox_drives.ini", ("[Drives]\np=" + saw1 + "\n").toUtf8());
  MainForm->PrnCounter = 6;
  frmExpHolzher->TransferHolzherFiles("P");
  const QString missing = JobFolder("01000006") + "01000006";
  EXPECT_EQ(
      messages(),
      QStringList({failed(QString("%1.HHA cannot be read: %2").arg(missing, "No such file or directory")),
                   failed(QString("%1.HHM cannot be read: %2").arg(missing, "No such file or directory"))}));
  if (saw2 != ProgramDir() + "/saw2")
    QDir(saw2).removeRecursively();

  // A share mounted read-only: the job's folder cannot be made there, and
  // the message says so (not that some file is missing).
  if (elsewhere)
    return;
  MainForm->PrnCounter = 5;
  ASSERT_TRUE(QDir(saw1 + "/Holzher/OptAuf/" + job).removeRecursively());
  ASSERT_EQ(::mount(nullptr, QFile::encodeName(mount).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
            0);
  frmExpHolzher->TransferHolzherFiles("p");
  const QStringList shown = messages();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0],
            failed(QString("The file %1/Holzher/OptAuf/%2 could not be written: Read-only file system")
                       .arg(saw1, job)));
  EXPECT_TRUE(shown[1].contains("Read-only file system")) << shown[1].toStdString();
}
