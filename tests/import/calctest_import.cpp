// The import dialog against a real LibreOffice Calc: the tests start the
// office with a throwaway profile (a home folder of their own) on an X
// display of their own, work it by hand through a small UNO script as a user
// would, drive the dialog's buttons, and end the office and the display when
// they are done. One office serves all tests of this program.
//
// The tests run with a process list of their own (own_processes.sh), so an
// office the user has open elsewhere is not counted by the several-offices
// guard. Where no such list can be had, the dialog gets the program's link
// with a process count of the tests' own offices only.
#include "import/ImportDialogFixture.h"
#include "support/RealLocale.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>

// Failures show the texts themselves.
void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");
const QString Script = QStringLiteral(LUMORA_SOURCE_DIR "/tests/import/calc_office.py");
// A child of this program (a test under another locale) works on the
// office of its parent: these name the parent's home folder and pipe.
const char* const SharedHome = "LUMORA_CALC_HOME";
const char* const SharedPipe = "LUMORA_CALC_PIPE";

// The pipe on which the tests' script reaches the office.
const QString TestPipe =
    qEnvironmentVariableIsSet(SharedPipe)
        ? qEnvironmentVariable(SharedPipe)
        : QStringLiteral("lumora_test_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));

QString skipReason;
std::unique_ptr<QTemporaryDir> ownHome;
QString home;  // the home folder of the tests' office profile
std::unique_ptr<QProcess> display;
bool testPipeOpen = false;

QByteArray ProcFile(const QString& pid, const char* name) {
  QFile file(QStringLiteral("/proc/%1/%2").arg(pid, QLatin1String(name)));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The office processes of the tests' profile, found by their home folder;
// `marker` narrows them to those whose command line holds it.
QStringList OfficePids(const QByteArray& marker = {}) {
  QStringList pids;
  if (home.isEmpty())
    return pids;
  const QByteArray homeEntry = "HOME=" + QFile::encodeName(home);
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (ProcFile(pid, "comm").trimmed() != "soffice.bin")
      continue;
    if (!ProcFile(pid, "environ").split('\0').contains(homeEntry))
      continue;
    if (!marker.isEmpty() && !ProcFile(pid, "cmdline").contains(marker))
      continue;
    pids << pid;
  }
  return pids;
}

bool WaitFor(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds)
      return false;
    QThread::msleep(100);
  }
  return true;
}

void Kill(const QStringList& pids) {
  for (const QString& pid : pids)
    ::kill(pid.toInt(), SIGKILL);
  WaitFor(
      [&] {
        return std::none_of(pids.begin(), pids.end(), [](const QString& p) {
          return QFileInfo::exists("/proc/" + p + "/comm") && ProcFile(p, "comm").trimmed() == "soffice.bin";
        });
      },
      10000);
}

// Runs one command of the script against the office.
bool Office(const QStringList& arguments) {
  if (!testPipeOpen) {
    // Starts the office, or has the running one of this profile listen on
    // the tests' pipe too.
    QProcess::startDetached(
        QStringLiteral("soffice"),
        {QStringLiteral("--norestore"),
         QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(TestPipe)});
    testPipeOpen = true;
  }
  // An office on a fresh profile restarts itself once after its first
  // start, which drops a script connected in that moment: try again.
  QString failure;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0)
      QThread::msleep(2000);
    QProcess script;
    script.start(Python, QStringList{Script, TestPipe} + arguments);
    if (!script.waitForFinished(120000)) {
      script.kill();
      failure += "the office script did not finish (try " + QString::number(attempt + 1) +
                 "): " + arguments.join(' ') + "\n";
      continue;
    }
    if (script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0)
      return true;
    failure += "the office script failed (try " + QString::number(attempt + 1) + "): " + arguments.join(' ') +
               "\n" + QString::fromLocal8Bit(script.readAllStandardError());
  }
  ADD_FAILURE() << failure.toStdString();
  return false;
}

// Ends the office the tests started, however it was started.
void QuitOffice() {
  if (OfficePids().isEmpty()) {
    testPipeOpen = false;
    return;
  }
  if (testPipeOpen) {
    QProcess script;
    script.start(Python, {Script, TestPipe, QStringLiteral("quit")});
    script.waitForFinished(30000);
  }
  if (!WaitFor([] { return OfficePids().isEmpty(); }, 20000))
    Kill(OfficePids());
  testPipeOpen = false;
}

// The program's link, counting only the offices of the tests' profile:
// with none of them running there is none to attach to.
class OwnOfficesLink : public SpreadsheetLink {
 public:
  explicit OwnOfficesLink(std::shared_ptr<SpreadsheetLink> link) : link(std::move(link)) {}
  int32_t ProcessCount() override { return int32_t(OfficePids().size()); }
  AttachResult Attach() override {
    return OfficePids().isEmpty() ? AttachResult::NotRunning : link->Attach();
  }
  void Start() override { link->Start(); }
  void Release() override { link->Release(); }
  void SetInteractive(bool on) override { link->SetInteractive(on); }
  void SetVisible(bool on) override { link->SetVisible(on); }
  QString ActiveWorkbookPath() override { return link->ActiveWorkbookPath(); }
  QString ActiveSheetName() override { return link->ActiveSheetName(); }
  std::unique_ptr<SpreadsheetRange> Selection() override { return link->Selection(); }
  std::unique_ptr<SpreadsheetSheet> OpenWorksheet(const QString& path, const QString& sheetName) override {
    return link->OpenWorksheet(path, sheetName);
  }

 private:
  std::shared_ptr<SpreadsheetLink> link;
};

class OfficeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsSet(SharedHome)) {
      // The parent's office, display and home folder, already running.
      home = qEnvironmentVariable(SharedHome);
      testPipeOpen = true;
      return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
      skipReason = "LibreOffice (soffice) is not installed";
      return;
    }
    if (QProcess::execute(Python, {QStringLiteral("-c"), QStringLiteral("import uno")}) != 0) {
      skipReason = "python3-uno is not installed";
      return;
    }
    // The office shows its windows as it does on a desktop (our own windows
    // stay offscreen).
    display = std::make_unique<QProcess>();
    display->start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
         QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    if (display->waitForStarted(10000))
      while (!number.contains('\n') && display->waitForReadyRead(10000))
        number += display->readAllStandardOutput();
    if (number.trimmed().isEmpty()) {
      skipReason = "no X display for the office (Xvfb)";
      display.reset();
      return;
    }
    qputenv("DISPLAY", ":" + number.trimmed());
    ownHome = std::make_unique<QTemporaryDir>();
    home = ownHome->path();
    // The office's profile lives in the home folder; so does the link's pipe.
    qputenv("HOME", QFile::encodeName(home));
  }
  void TearDown() override {
    if (qEnvironmentVariableIsSet(SharedHome))
      return;  // the parent's to end
    QuitOffice();
    ownHome.reset();
    home.clear();
    if (display) {
      display->terminate();
      display->waitForFinished(5000);
      display.reset();
    }
  }
};

const auto* environment = ::testing::AddGlobalTestEnvironment(new OfficeEnvironment);

class CalcImport : public ImportDialogFixture {
 protected:
  void SetUp() override {
    if (!skipReason.isEmpty())
      GTEST_SKIP() << skipReason.toStdString();
    ImportDialogFixture::SetUp();
    if (qEnvironmentVariableIsSet("LUMORA_SHARED_PROCESS_LIST"))
      d->SetSpreadsheetLink(std::make_shared<OwnOfficesLink>(MakeSpreadsheetLink()));
    book = home + "/Werkstatt Aufträge.ods";
    TakeMessages();
  }

  // The fixture workbook, made once, then opened in Calc and active.
  void OpenBook(int rows = 2) {
    if (!QFileInfo::exists(book) || rows != 2) {
      QFile::remove(book);
      ASSERT_TRUE(Office({"make", book, QString::number(rows)}));
    }
    ASSERT_TRUE(Office({"open", book}));
  }
  void Select(const QString& range, const QString& sheet = "Stock") {
    ASSERT_TRUE(Office({"select", book, sheet, range}));
  }
  void CloseBook() { ASSERT_TRUE(Office({"close", book})); }
  // Writes values into a block of a sheet, row by row; numbers become
  // number cells.
  void Put(const QString& sheet, const QString& range, const QStringList& values) {
    ASSERT_TRUE(Office(QStringList{"put", book, sheet, range} + values));
  }

  static QStringList GridRow(TStringGrid* grid, int row) {
    QStringList out;
    for (int c = 1; c <= 4; ++c)
      out << grid->Cells(c, row);
    return out;
  }
};

// First, so that no office runs yet: the Link button starts one.
TEST_F(CalcImport, LinkStartsCalcWhenNoneRuns) {
  QuitOffice();
  ASSERT_TRUE(OfficePids().isEmpty());
  Show();
  d->LinkToActiveTableWorksheet->click();
  EXPECT_FALSE(OfficePids().isEmpty());
  // A Calc just started has no saved workbook to show (without a display
  // it has none at all); either way it was reached.
  const QStringList messages = TakeMessages();
  EXPECT_FALSE(messages.contains(T(239))) << messages.join('|').toStdString();

  // With the workbook open the same button links it.
  OpenBook();
  d->LinkToActiveTableWorksheet->click();
  EXPECT_EQ(TakeMessages(), QStringList());
  EXPECT_EQ(d->TableWorkbookPath, book);
  EXPECT_EQ(d->WorkS->text(), "Stock");
  EXPECT_TRUE(d->btnPreviewTableItems->isEnabled());
  CloseBook();
}

TEST_F(CalcImport, BothHalvesAreLinkedPreviewedImportedAndRemembered) {
  OpenBook();
  LoadBands();
  Show();

  // The sheet half, with the heading row selected by mistake first.
  Select("B1:E3");
  d->LinkToActiveTableWorksheet->click();
  ASSERT_EQ(TakeMessages(), QStringList());
  EXPECT_EQ(d->TableWorkbookPath, book);
  EXPECT_EQ(d->TableWorksheetName, "Stock");
  d->btnPreviewTableItems->click();
  EXPECT_EQ(GridRow(d->StringGrid1, 0), QStringList({"$B$1:$B$3", "$C$1:$C$3", "$D$1:$D$3", "$E$1:$E$3"}));
  d->ImportTableData->click();
  EXPECT_EQ(TakeMessages(), QStringList({T(236) + "1,1"}));
  EXPECT_EQ(f->SheetRowCount, 0);

  Select("B2:E3");
  d->btnPreviewTableItems->click();
  EXPECT_EQ(d->StringGrid1->RowCount(), 3);
  EXPECT_EQ(GridRow(d->StringGrid1, 0), QStringList({"$B$2:$B$3", "$C$2:$C$3", "$D$2:$D$3", "$E$2:$E$3"}));
  // Numbers as a user sees them; the text "560,5" and the comma of the
  // description become points (XlConvComma); other letters arrive intact.
  EXPECT_EQ(GridRow(d->StringGrid1, 1), QStringList({"2800", "2070", "3", "Eiche hell. Ø 18"}));
  EXPECT_EQ(GridRow(d->StringGrid1, 2), QStringList({"560.5", "1250", "1", "Buche"}));
  d->ImportTableData->click();
  EXPECT_EQ(TakeMessages(), QStringList());
  EXPECT_EQ(f->SheetRowCount, 2);
  EXPECT_EQ(Row(f->TableList, 1, 1, 4), QStringList({"2800", "2070", "3", "Eiche hell. Ø 18"}));
  EXPECT_EQ(Row(f->TableList, 2, 1, 4), QStringList({"560.5", "1250", "1", "Buche"}));
  EXPECT_EQ(f->SheetListTotal, 4);

  // The part half, from the same worksheet.
  Select("H2:K3");
  d->LinkToActiveElementWorksheet->click();
  d->btnPreviewElementItems->click();
  ASSERT_EQ(TakeMessages(), QStringList());
  EXPECT_EQ(GridRow(d->StringGrid2, 1), QStringList({"720", "396.5", "2", "Tür"}));
  d->ImportElementData->click();
  EXPECT_EQ(TakeMessages(), QStringList());
  EXPECT_EQ(f->PartRowCount, 2);
  EXPECT_EQ(Row(f->PartList, 1, 1, 6), QStringList({"720", "396.5", "2", "Tür", "0", "-"}));
  EXPECT_EQ(Row(f->PartList, 2, 1, 5), QStringList({"560.5", "300", "4", "BODEN", "0"}));
  EXPECT_EQ(f->PartListTotal, 6);

  // Whole columns end at the last row in use, heading included.
  Select("H:H");
  d->btnPreviewElementItems->click();
  EXPECT_EQ(d->StringGrid2->RowCount(), 4);
  EXPECT_EQ(d->StringGrid2->Cells(1, 0), "$H$1:$H$3");
  EXPECT_EQ(d->StringGrid2->Cells(1, 3), "560.5");
  // A block of five columns is refused, the grid kept; so are two blocks.
  Select("H2:L3");
  d->btnPreviewElementItems->click();
  EXPECT_EQ(TakeMessages(), QStringList({T(238)}));
  Select("H2:H3,J2:J3");
  d->btnPreviewElementItems->click();
  EXPECT_EQ(TakeMessages(), QStringList({T(242)}));
  EXPECT_EQ(d->StringGrid2->RowCount(), 4);

  Done();
  EXPECT_EQ(Stored("wbtable"), book);
  EXPECT_EQ(Stored("wstable"), "Stock");
  EXPECT_EQ(Stored("tablecol1"), "$B$2:$B$3");
  EXPECT_EQ(Stored("tablecol4"), "$E$2:$E$3");
  EXPECT_EQ(Stored("wbelem"), book);
  EXPECT_EQ(Stored("elemcol1"), "$H$1:$H$3");
  EXPECT_EQ(Stored("elemcol4"), "$K$2:$K$3");
  CloseBook();
}

TEST_F(CalcImport, ShowingReopensTheStoredWorkbooksAndRefillsThePreviews) {
  OpenBook();
  CloseBook();  // a closed workbook is loaded again by its path
  {
    TIniFile ini(SettingsFilePath(f->ConfigDir));
    ini.WriteString("ImportExcel", "wbtable", book);
    ini.WriteString("ImportExcel", "wstable", "Stock");
    for (int c = 1; c <= 4; ++c)
      ini.WriteString("ImportExcel", QString("tablecol%1").arg(c),
                      QString("$%1$2:$%1$3").arg(QChar('A' + c)));
    ini.WriteString("ImportExcel", "wbelem", book);
    ini.WriteString("ImportExcel", "wselem", "Stock");
    for (int c = 1; c <= 4; ++c)
      ini.WriteString("ImportExcel", QString("elemcol%1").arg(c), QString("$%1$2:$%1$3").arg(QChar('G' + c)));
  }
  f->XlAutoPref = 0;
  Show();
  EXPECT_EQ(TakeMessages(), QStringList());
  EXPECT_EQ(d->WorkS->text(), "Stock");
  EXPECT_EQ(GridRow(d->StringGrid1, 1), QStringList({"2800", "2070", "3", "Eiche hell. Ø 18"}));
  EXPECT_EQ(GridRow(d->StringGrid1, 2), QStringList({"560.5", "1250", "1", "Buche"}));
  EXPECT_EQ(d->StringGrid2->Cells(1, 1), "720");
  EXPECT_EQ(d->StringGrid2->Cells(4, 2), "BODEN");
  EXPECT_TRUE(d->ImportTableData->isEnabled());
  EXPECT_TRUE(d->ImportElementData->isEnabled());
  EXPECT_FALSE(d->btnPreviewTableItems->isEnabled());
  EXPECT_TRUE(d->LinkToActiveTableWorksheet->isEnabled());
  d->ImportElementData->click();
  EXPECT_EQ(f->PartRowCount, 2);
  Done();

  // Shown again while the workbook is open: the open one is used.
  Show();
  EXPECT_EQ(TakeMessages(), QStringList());
  EXPECT_EQ(d->StringGrid1->Cells(1, 2), "560.5");
  Done();

  // A stored worksheet that is gone: the spreadsheet's failure is said in
  // the dialog's words, and the Link buttons stay usable.
  TIniFile(SettingsFilePath(f->ConfigDir)).WriteString("ImportExcel", "wstable", "Renamed");
  Show();
  const QStringList messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(T(118).section("%1", 0, 0))) << messages[0].toStdString();
  EXPECT_TRUE(d->LinkToActiveTableWorksheet->isEnabled());
  Done();
  CloseBook();
}

// Number cells come through the link as numbers and go into the lists in
// the regional format and the display unit: every unit and both decimal
// separators read back the lengths the workbook holds.
TEST_F(CalcImport, NumbersComeBackExactlyInEveryUnitAndLocale) {
  OpenBook();
  QStringList values;
  for (const UnitLengths& u : LengthsOfEveryUnit)
    values << QString::number(u.length, 'g', 17) << QString::number(u.width, 'g', 17) << "2"
           << QString("unit %1").arg(u.unit);
  Put("Other", "A1:D6", values);
  Select("A1:D1", "Other");
  Show();
  d->LinkToActiveTableWorksheet->click();
  d->LinkToActiveElementWorksheet->click();
  ASSERT_EQ(TakeMessages(), QStringList());
  for (const UnitLengths& u : LengthsOfEveryUnit) {
    Select(QString("A%1:D%1").arg(u.unit + 1), "Other");
    for (QChar decimal : {QChar('.'), QChar(',')})
      ExpectImportedExactly(u, decimal);
  }
  CloseBook();
}

// Decimals under the C library locales of a workshop with a decimal point
// and one with a decimal comma, with the comma option on and off: each
// locale is a child of this program, run on the same office (below).
TEST_F(CalcImport, DecimalsArriveAsTheCellsHoldThemUnderEitherLocale) {
  QString why;
  const QString locales = RealLocale::Folder("de_DE.UTF-8", why);
  ASSERT_FALSE(locales.isEmpty()) << why.toStdString();
  OpenBook();
  // Number cells, then a row typed as texts with a decimal comma.
  Put("Other", "A10:D11", {"1000.5", "122.5", "3", "Eiche, hell", "560,5", "300", "1", "Buche"});
  for (const auto& [locale, separator] : {std::pair{"C.UTF-8", "."}, std::pair{"de_DE.UTF-8", ","}}) {
    SCOPED_TRACE(locale);
    QProcessEnvironment env = RealLocale::Environment(locale, locales);
    env.insert(SharedHome, home);
    env.insert(SharedPipe, TestPipe);
    env.insert("LUMORA_LOCALE_SEPARATOR", separator);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(),
        {"--gtest_filter=CalcImportUnderLocale.DISABLED_Decimals", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
  }
  CloseBook();
}

// One locale's side, in the child: the workbook of the test above is open.
class CalcImportUnderLocale : public CalcImport {};

TEST_F(CalcImportUnderLocale, DISABLED_Decimals) {
  // The region's format came from the locale the child runs in.
  ASSERT_EQ(QString(FormatSettings::Current().DecimalSeparator),
            qEnvironmentVariable("LUMORA_LOCALE_SEPARATOR"));
  const bool decimalComma = FormatSettings::Current().DecimalSeparator == ',';
  f->DimStyle = DimensionUnit::Millimetre;
  Select("A10:D10", "Other");
  Show();
  d->LinkToActiveTableWorksheet->click();
  d->LinkToActiveElementWorksheet->click();
  ASSERT_EQ(TakeMessages(), QStringList());
  for (const bool option : {false, true}) {
    SCOPED_TRACE(option ? "commas converted" : "commas kept");
    f->XlConvComma = option;
    f->ClearSheetList();
    f->ClearPartList();
    // Number cells arrive in the region's own writing, and read.
    Select("A10:D10", "Other");
    d->btnPreviewTableItems->click();
    d->btnPreviewElementItems->click();
    d->ImportTableData->click();
    d->ImportElementData->click();
    ASSERT_EQ(TakeMessages(), QStringList());
    for (TStringGrid* list : {f->TableList, f->PartList}) {
      EXPECT_EQ(list->Cells(1, 1), decimalComma ? "1000,5" : "1000.5");
      EXPECT_EQ(CellLength(list, 1, 1, DimensionUnit::Millimetre), 10005);
      EXPECT_EQ(CellLength(list, 2, 1, DimensionUnit::Millimetre), 1225);
      EXPECT_EQ(list->Cells(3, 1), "3");
    }
    // The option rewrites the description in either region.
    EXPECT_EQ(f->TableList->Cells(4, 1), option ? "Eiche. hell" : "Eiche, hell");

    // A length typed as a text with a decimal comma: a comma region reads
    // it as it stands, a point region once the option made it a point.
    Select("A11:D11", "Other");
    d->btnPreviewTableItems->click();
    d->ImportTableData->click();
    if (!decimalComma && !option) {
      EXPECT_EQ(TakeMessages(), QStringList({T(236) + "1,1"}));
      EXPECT_EQ(f->SheetRowCount, 1);
    } else {
      EXPECT_EQ(TakeMessages(), QStringList());
      EXPECT_EQ(f->TableList->Cells(1, 2), decimalComma ? "560,5" : "560.5");
      EXPECT_EQ(CellLength(f->TableList, 1, 2, DimensionUnit::Millimetre), 5605);
    }
  }
  Done();
}

TEST_F(CalcImport, TwoThousandRowsArriveWhole) {
  OpenBook(2000);
  Select("B2:E2001");
  Show();
  d->LinkToActiveTableWorksheet->click();
  d->btnPreviewTableItems->click();
  ASSERT_EQ(TakeMessages(), QStringList());
  ASSERT_EQ(d->StringGrid1->RowCount(), 2001);
  EXPECT_EQ(GridRow(d->StringGrid1, 2000), QStringList({"2999", "500", "5", "Platte 1999"}));
  d->ImportTableData->click();
  EXPECT_EQ(TakeMessages(), QStringList());
  EXPECT_EQ(f->SheetRowCount, 2000);
  EXPECT_EQ(Row(f->TableList, 2000, 1, 4), QStringList({"2999", "500", "5", "Platte 1999"}));
  CloseBook();
  QFile::remove(book);  // the next test makes the small one again
}

// Last: a second office of this user, with another profile, makes the
// link refuse, since there is no telling which one the user works in.
TEST_F(CalcImport, SeveralOfficesOfTheUserAreRefused) {
  OpenBook();
  const QString second = home + "/second-profile";
  QProcess::startDetached(QStringLiteral("soffice"),
                          {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                           "-env:UserInstallation=" + QUrl::fromLocalFile(second).toString()});
  // An office on a new profile restarts itself once the profile is made:
  // wait until its process has stood for a while, so both are counted.
  QStringList seen;
  QElapsedTimer steady;
  ASSERT_TRUE(WaitFor(
      [&] {
        const QStringList now = OfficePids("second-profile");
        if (now.isEmpty() || now != seen) {
          seen = now;
          steady.start();
          return false;
        }
        return steady.elapsed() > 5000;
      },
      90000));
  Show();
  d->LinkToActiveTableWorksheet->click();
  d->LinkToActiveElementWorksheet->click();
  EXPECT_EQ(TakeMessages(), QStringList({T(389), T(389)}));
  EXPECT_FALSE(d->btnPreviewTableItems->isEnabled());
  Kill(OfficePids("second-profile"));

  d->LinkToActiveElementWorksheet->click();
  EXPECT_EQ(TakeMessages(), QStringList());
  CloseBook();
}

}  // namespace
