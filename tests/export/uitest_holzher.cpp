// The saw job command and the transfer form, driven through the menu: the
// three files in the job's folder under the home folder, the job counter, a
// run that fails, and the copies onto the saws' drives.
#include "app/Dimension_tools.h"
#include "app/lmoxMain.h"
#include "export/HolzherJob.h"
#include "export/dlgExpHolzher.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"
#include "platform/StringGrid.h"
#include "support/RegionalFormat.h"
#include "support/UiFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <iostream>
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
}  // namespace

class HolzherTest : public UiFixture {
 protected:
  std::unique_ptr<RegionalFormat> format;
  std::unique_ptr<HomeScope> home;
  QStringList mounted;

  void SetUp() override {
    UiFixture::SetUp();
    format = std::make_unique<RegionalFormat>('.');
    QDir().mkpath(Home());
    home = std::make_unique<HomeScope>(Home());
    StartProgram();
    TakeMessages();
  }
  void TearDown() override {
    for (const QString& folder : mounted)
      Unmount(folder);
    UiFixture::TearDown();
    home.reset();
    format.reset();
  }

  QString Home() const { return ProgramDir() + "/home"; }
  QString JobFolder(const QString& job) const { return Home() + "/Holzher-LMOX/" + job + "/"; }
  int32_t StoredCounter() const {
    return TIniFile(ConfigDir() + "/lmox_settings.ini").ReadInteger("Report", "PrnCounter", -1);
  }
  bool Mount(const QString& folder, const char* options) {
    if (!MountTmpfs(folder, options))
      return false;
    mounted << folder;
    return true;
  }

  // Two sheet rows and three parts, lengths written in the display unit
  // `unit`, and a result by hand: sheets 1 and 2 cut alike from row 1,
  // sheet 3 from row 2.
  void MakeJob(int32_t unit) {
    TMainForm& m = *MainForm;
    m.DimStyle = unit;
    m.PrintDuplicate = true;
    m.BladeWith = 4;
    const auto len = [unit](int32_t tenths) {
      return tenths < 0 ? QString() : lmoxunittostr(tenths, unit, 2);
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
};

// The same job in millimetres and in inches gives the same saw files, the
// lengths in whole millimetres; the project file keeps the lists as shown.
TEST_F(HolzherTest, ExportWritesTheThreeFilesOfTheJob) {
  const struct {
    int32_t unit;
    const char* project;
  } cases[] = {{DimensionUnit::Millimetre, "01000002_mm.lmj"},
               {DimensionUnit::DecimalInch, "01000002_in.lmj"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.project);
    QDir(Home()).removeRecursively();
    QDir().mkpath(Home());
    MainForm->PrnCounter = 1;
    MakeJob(c.unit);
    ASSERT_TRUE(ExportThroughMenu());
    const QString folder = JobFolder("01000002");
    EXPECT_EQ(TakeMessages(), QStringList({"Holzher files created in " + folder, "frmExpHolzher"}));
    EXPECT_EQ(Tree(Home()),
              QStringList({"Holzher-LMOX", "Holzher-LMOX/01000002", "Holzher-LMOX/01000002/01000002.HHA",
                           "Holzher-LMOX/01000002/01000002.HHM", "Holzher-LMOX/01000002/01000002.lmj"}));
    EXPECT_EQ(Bytes(folder + "01000002.HHA"), Bytes(Expected + "01000002.HHA"));
    EXPECT_EQ(Bytes(folder + "01000002.HHM"), Bytes(Expected + "01000002.HHM"));
    EXPECT_EQ(WithoutDate(Bytes(folder + "01000002.lmj")).toStdString(),
              WithoutDate(Bytes(Expected + c.project)).toStdString());
    EXPECT_EQ(MainForm->PrnCounter, 2);
    EXPECT_EQ(StoredCounter(), 2);
  }
}

// One number per export, also for a run that fails; the entry follows the
// result shown.
TEST_F(HolzherTest, EachExportTakesTheNextJobNumber) {
  EXPECT_FALSE(ExportThroughMenu());  // no result yet
  MakeJob(DimensionUnit::Millimetre);
  ASSERT_TRUE(ExportThroughMenu());
  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_EQ(StoredCounter(), 3);
  EXPECT_TRUE(QFileInfo::exists(JobFolder("01000002") + "01000002.HHA"));
  EXPECT_TRUE(QFileInfo::exists(JobFolder("01000003") + "01000003.HHM"));
  TakeMessages();

  // A length that does not read stops the run before any folder is made,
  // and its number is gone.
  MainForm->PartList->SetCell(1, 2, "abc");
  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_EQ(TakeMessages(), QStringList({"'abc' is not a valid integer value"}));
  EXPECT_FALSE(QFileInfo::exists(JobFolder("01000004")));
  EXPECT_EQ(StoredCounter(), 4);

  // The template missing: text 29, nothing of the job left.
  MainForm->PartList->SetCell(1, 2, "600");
  QFile::remove(ProgramDir() + "/Config/template.lmj");
  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_EQ(TakeMessages(), QStringList({MainForm->LanguageTexts[29]}));
  EXPECT_FALSE(QFileInfo::exists(JobFolder("01000005")));
  EXPECT_EQ(StoredCounter(), 5);

  // A counter at its end gives no number; one below 0 starts again at 1.
  MainForm->PrnCounter = std::numeric_limits<int32_t>::max();
  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_EQ(TakeMessages(), QStringList({MainForm->LanguageTexts[112].arg(MainForm->PrnCounter)}));
  MainForm->PrnCounter = -7;
  WriteFile("Config/template.lmj", Bytes(QString(LUMORA_RESOURCES) + "/Config/template.lmj"));
  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_TRUE(QFileInfo::exists(JobFolder("01000001") + "01000001.lmj"));
  EXPECT_EQ(StoredCounter(), 1);

  // A new job takes the result away, and the entry with it.
  TakeMessages();
  MainForm->MarkJobSaved();  // nothing unsaved to ask about
  MainForm->Pocninovo1Click();
  EXPECT_FALSE(ExportThroughMenu());
}

// A job folder that cannot take the files: the failure is shown, and
// nothing of the run is left in it.
TEST_F(HolzherTest, AFailedExportLeavesNothingHalfWritten) {
  MakeJob(DimensionUnit::Millimetre);
  // A file where the job folder should be.
  QDir().mkpath(Home() + "/Holzher-LMOX");
  WriteFile("home/Holzher-LMOX/01000002", "not a folder");
  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_EQ(TakeMessages(), QStringList({MainForm->LanguageTexts[115].arg(JobFolder("01000002"))}));
  EXPECT_EQ(Tree(Home() + "/Holzher-LMOX"), QStringList({"01000002"}));
  EXPECT_EQ(StoredCounter(), 2);

  // A job folder that fills up once the job file is in: a tmpfs of two
  // pages (mounting needs root; elsewhere a read-only folder stands in).
  const QString folder = JobFolder("01000003");
  QDir().mkpath(folder);
  const bool full = Mount(folder, "size=8k");
  if (!full) {
    if (geteuid() == 0) {
      std::cout << "[ NOTE ] mount refused: the full job folder is not checked\n";
      return;
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  }
  ASSERT_TRUE(ExportThroughMenu());
  const QStringList shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
  EXPECT_FALSE(shown[0].startsWith("Holzher files created")) << shown[0].toStdString();
  EXPECT_TRUE(Tree(folder).isEmpty()) << Tree(folder).join(' ').toStdString();
  EXPECT_EQ(StoredCounter(), 3);
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Right after the export the transfer form offers the job to the saws:
// drive p a file system mounted on its folder, drive m a plain folder with
// nothing mounted on it. Each button works once per activation.
TEST_F(HolzherTest, TransferCopiesTheJobOntoAMountedDriveOnly) {
  const QString saw2 = ProgramDir() + "/saw2";
  QString saw1 = ProgramDir() + "/saw1";
  QDir().mkpath(saw1);
  QDir().mkpath(saw2);
  bool shared = false;  // saw1 is a folder other runs may use too
  if (!Mount(saw1, "size=1m")) {
    // No mount allowed: a file system already mounted and writable stands in.
    saw1 = "/dev/shm";
    shared = true;
    if (!Shell::IsMountPoint(saw1) || !QFileInfo(saw1).isWritable()) {
      std::cout
          << "[ NOTE ] mount refused and no mounted folder to write: only the refused drive is checked\n";
      saw1.clear();
    } else {
      std::cout << "[ NOTE ] mount refused: drive p is /dev/shm\n";
    }
  }
  // A job number no other run uses, for a drive that is shared.
  const int32_t counter = shared ? 500000 + int32_t(getpid() % 400000) : 4;
  const QString job = HolzherJobNumber(counter + 1);
  QStringList madeOnSaw1;
  for (const QString& root : {saw1, saw2}) {
    if (root.isEmpty())
      continue;
    for (const char* sub : {"/Holzher", "/Holzher/OptAuf", "/Holzher/OptMat"})
      if (QDir().mkdir(root + sub) && root == saw1)
        madeOnSaw1.prepend(root + sub);
  }
  WriteFile("Config/lmox_drives.ini", ("[Drives]\np=" + saw1 + "\nm=" + saw2 + "\n").toUtf8());

  const QString local = JobFolder(job) + job;
  const QString onSaw1 = saw1 + "/Holzher/OptAuf/" + job + "/" + job + ".HHA";
  const QString materialOnSaw1 = saw1 + "/Holzher/OptMat/" + job + ".HHM";
  const auto messages = [] { return TakeMessagesOf(Dialogs::Kind::Error); };
  answer = [&](const Dialogs::Request& r) {
    Dialogs::Response response;
    if (r.kind != Dialogs::Kind::Modal || r.text != "frmExpHolzher")
      return response;
    response.interact = [&](QDialog* dialog) {
      auto* form = static_cast<TfrmExpHolzher*>(dialog);
      EXPECT_EQ(form, frmExpHolzher);
      EXPECT_EQ(TakeMessages(), QStringList({"Holzher files created in " + JobFolder(job), "frmExpHolzher"}));
      form->btnMasina1->click();
      if (!saw1.isEmpty()) {
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(Bytes(onSaw1), Bytes(local + ".HHA"));
        EXPECT_EQ(Bytes(materialOnSaw1), Bytes(local + ".HHM"));
      } else {
        EXPECT_EQ(messages(), QStringList({TransferFailed, TransferFailed}));
      }
      EXPECT_FALSE(form->btnMasina1->isEnabled());
      EXPECT_TRUE(form->btnMasina2->isEnabled());
      QFile::remove(onSaw1);
      form->btnMasina1->click();  // used up until the next activation
      EXPECT_FALSE(QFileInfo::exists(onSaw1));

      // Nothing mounted on m: both copies refused, nothing written there.
      form->btnMasina2->click();
      EXPECT_EQ(messages(), QStringList({TransferFailed, TransferFailed}));
      EXPECT_EQ(Tree(saw2), QStringList({"Holzher", "Holzher/OptAuf", "Holzher/OptMat"}));
      EXPECT_FALSE(form->btnMasina2->isEnabled());

      // Closing an error box gives the form its activation back.
      QEvent activate(QEvent::WindowActivate);
      QCoreApplication::sendEvent(form, &activate);
      EXPECT_TRUE(form->btnMasina1->isEnabled());
      EXPECT_TRUE(form->btnMasina2->isEnabled());
      form->btnMasina1->click();  // the job's folder on the saw is there already
      if (!saw1.isEmpty()) {
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(Bytes(onSaw1), Bytes(local + ".HHA"));
      }
      form->Button2->click();
      return form->result();
    };
    return response;
  };
  MakeJob(DimensionUnit::Millimetre);
  MainForm->PrnCounter = counter;
  ASSERT_TRUE(ExportThroughMenu());
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_FALSE(frmExpHolzher->isVisible());
  answer = nullptr;

  // A letter the map leaves empty, and a job with no files here: each copy
  // refused on its own.
  WriteFile("Config/lmox_drives.ini", "[Drives]\np=\nm=\n");
  frmExpHolzher->TransferHolzherFiles("m");
  EXPECT_EQ(messages(), QStringList({TransferFailed, TransferFailed}));
  if (!saw1.isEmpty()) {
    WriteFile("Config/lmox_drives.ini", ("[Drives]\np=" + saw1 + "\n").toUtf8());
    MainForm->PrnCounter = counter + 2;
    frmExpHolzher->TransferHolzherFiles("P");
    EXPECT_EQ(messages(), QStringList({TransferFailed, TransferFailed}));
  }

  if (shared) {
    for (int32_t n : {counter + 1, counter + 2})
      QDir(saw1 + "/Holzher/OptAuf/" + HolzherJobNumber(n)).removeRecursively();
    QFile::remove(materialOnSaw1);
    for (const QString& folder : madeOnSaw1)
      QDir().rmdir(folder);
  }
}
