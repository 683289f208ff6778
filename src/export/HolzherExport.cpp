// The saw job command: the job file, the material file and a project file of
// the current job, written into a job folder of its own. A job folder is
// never reused, so no export replaces an earlier job's files; the files
// appear complete or not at all, and a run that fails or is killed leaves no
// partial file behind.
#include "export/HolzherExport.h"

#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "app/lmoxMain.h"
#include "export/HolzherCounter.h"
#include "export/HolzherJob.h"
#include "export/dlgExpHolzher.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/FormatSettings.h"
#include "platform/IniFile.h"
#include "platform/LanguageText.h"
#include "platform/Shell.h"
#include "platform/StringGrid.h"
#include "platform/TextFile.h"
#include "platform/Xml.h"
#include "project/ProjectFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

QString HolzherJobFolder(const QString& configDir, const QString& job) {
  return Shell::DriveFolder(QStringLiteral("c"), configDir) + QStringLiteral("/Holzher-LMOX/") + job + '/';
}

namespace {
bool namedFilesForTests = false;
}  // namespace

void HolzherUseNamedFilesForTests(bool named) {
  namedFilesForTests = named;
}

namespace {

QString Reason(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void Fail(const QString& path, int error) {
  throw EFileError(LanguageText(491, QStringLiteral("The saw job cannot be written: %1: %2"))
                       .arg(QDir::toNativeSeparators(path), Reason(error)));
}

QByteArray Native(const QString& path) {
  return QFile::encodeName(path);
}

// Where a file system cannot hold a file without a name, a file is written
// under a hidden name that carries the writer's process id, and renamed once
// complete: ".<file>.<pid>.tmp".
const QRegularExpression& HiddenName() {
  static const QRegularExpression name(QStringLiteral("^\\.\\d+\\.(HHA|HHM|lmj)\\.(\\d+)\\.tmp$"));
  return name;
}

// Hidden files of writers that were killed, left in the job folders.
void RemoveLeftovers(const QString& jobsFolder) {
  const QDir jobs(jobsFolder);
  for (const QString& job : jobs.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QDir folder(jobs.filePath(job));
    for (const QString& file : folder.entryList(QDir::Files | QDir::Hidden)) {
      const QRegularExpressionMatch m = HiddenName().match(file);
      if (!m.hasMatch())
        continue;
      const pid_t pid = pid_t(m.captured(2).toLongLong());
      if (pid != ::getpid() && (pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH)))
        QFile::remove(folder.filePath(file));
    }
  }
}

// The files of one job, written in full and flushed before any of them takes
// its name in the job folder. Dropped before Commit(), nothing stays.
class JobFiles {
 public:
  explicit JobFiles(const QString& folder) : folder(folder) {}
  ~JobFiles() {
    for (File& f : files) {
      if (f.fd >= 0)
        ::close(f.fd);
      if (!f.hidden.isEmpty())
        ::unlink(Native(f.hidden).constData());
    }
    if (!committed) {
      for (const QString& path : linked)
        ::unlink(Native(path).constData());
      ::rmdir(Native(folder).constData());
    }
  }
  JobFiles(const JobFiles&) = delete;
  JobFiles& operator=(const JobFiles&) = delete;

  void Add(const QString& name, const QByteArray& bytes) {
    File f;
    f.target = folder + name;
    f.fd =
        namedFilesForTests ? -1 : ::open(Native(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (f.fd < 0) {
      if (!namedFilesForTests && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        Fail(f.target, errno);
      // Such a file system may hold what a killed run left.
      if (!swept) {
        RemoveLeftovers(QFileInfo(QDir::cleanPath(folder)).path());
        swept = true;
      }
      f.hidden = folder + '.' + name + '.' + QString::number(::getpid()) + QStringLiteral(".tmp");
      f.fd = ::open(Native(f.hidden).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (f.fd < 0) {
        const int error = errno;
        f.hidden.clear();
        Fail(f.target, error);
      }
    }
    files.push_back(f);
    File& added = files.back();
    // The mode a new file gets from the user's mask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(added.fd, 0666 & ~mask);
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
      const ssize_t n = ::write(added.fd, p, size_t(left));
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        Fail(added.target, n < 0 ? errno : EIO);
      p += n;
      left -= n;
    }
    if (::fsync(added.fd) != 0)
      Fail(added.target, errno);
  }

  // Gives every file its name. The folder is new, so no name is taken.
  void Commit() {
    for (File& f : files) {
      int result = 0;
      if (f.hidden.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(f.fd);
        result =
            ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, Native(f.target).constData(), AT_SYMLINK_FOLLOW);
      } else {
        result = ::rename(Native(f.hidden).constData(), Native(f.target).constData());
        if (result == 0)
          f.hidden.clear();
      }
      if (result != 0)
        Fail(f.target, errno);
      linked.push_back(f.target);
    }
    const int dir = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    committed = true;
  }

 private:
  struct File {
    QString target;
    QString hidden;  // the name it is written under, where it needs one
    int fd = -1;
  };
  QString folder;
  std::vector<File> files;
  std::vector<QString> linked;
  bool swept = false;
  bool committed = false;
};

// The lines as the saw's software reads them: its 8-bit code page, CR LF.
QByteArray AnsiLines(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines)
    bytes += TextFile::EncodeWindows1252(line) + "\r\n";
  return bytes;
}

// A band thickness cell: empty means no band.
int32_t BandLength(const TStringGrid* grid, int col, int row, int32_t unit) {
  if (grid->Cells(col, row).trimmed().isEmpty())
    return 0;
  return CellLength(grid, col, row, unit);
}
}  // namespace

bool TMainForm::ExportHolzher() {
  // The counter is raised and stored before anything is built, so a job
  // number is never given twice, even by a run that fails later on; every
  // window on the same settings file counts on from the file's number.
  std::optional<int32_t> counter;
  if (SettingsIni)
    counter = TakeJobCounter(*SettingsIni, PrnCounter);
  else if (PrnCounter < std::numeric_limits<int32_t>::max())
    counter = std::max(PrnCounter, 0) + 1;
  if (!counter) {
    Dialogs::ShowMessage(LanguageTexts[112].arg(std::numeric_limits<int32_t>::max()));
    return false;
  }
  PrnCounter = *counter;

  // Every line before any folder is made: a cell that does not read ends
  // the run here. The sizes are the exact lengths the cells keep.
  std::vector<HolzherPartRow> parts(size_t(std::clamp(PartRowCount, 0, MaxPartRows)));
  for (size_t i = 0; i < parts.size(); ++i) {
    HolzherPartRow& part = parts[i];
    const int r = int(i) + 1;
    for (int c = 0; c < 18; ++c)
      part.Cells << PartList->Cells(c, r);
    part.Length = CellLength(PartList, 1, r, DimStyle);
    part.Width = CellLength(PartList, 2, r, DimStyle);
    for (int e = 0; e < 4; ++e)
      part.Bands[e] = BandLength(PartList, 10 + e, r, DimStyle);
  }
  QStringList jobLines = HolzherJobLines(HolzherJobNumber(*counter), parts, ClientName, ClientSurname);

  GroupLayouts();
  // The sizes of the sheets the layouts were cut from, as the diagrams show
  // them; the quantity and the description of their rows while the list
  // still holds them (taking the used sheets off the stock may have removed
  // or moved a row).
  const std::vector<UsedSheetRecord> usedSheets = ResultSheets();
  std::vector<HolzherSheetRow> sheets;
  for (int32_t g = 0; g < std::clamp(LayoutGroupCount, 0, MaxLayoutGroups); ++g) {
    const int32_t sheetNo = LayoutGroups[g].SheetNo;
    HolzherSheetRow sheet;
    if (sheetNo >= 1 && size_t(sheetNo) <= usedSheets.size()) {
      const UsedSheetRecord& used = usedSheets[size_t(sheetNo) - 1];
      sheet.Length = used.Length;
      sheet.Width = used.Width;
      sheet.LengthText = lmoxunittostr(used.Length, DimStyle, 2);
      sheet.WidthText = lmoxunittostr(used.Width, DimStyle, 2);
      if (used.SheetRow >= 1) {
        sheet.Quantity = TableList->Cells(3, used.SheetRow);
        sheet.Description = TableList->Cells(4, used.SheetRow);
      } else {
        sheet.Quantity = QString::number(used.RowQuantity);
      }
    }
    sheets.push_back(sheet);
  }
  const QByteArray material = AnsiLines(HolzherMaterialLines(sheets));

  // The project file is the template filled with the job.
  const QString templatePath = Shell::ProgramDir() + QStringLiteral("/Config/template.lmj");
  QFile templateFile(templatePath);
  QByteArray templateBytes;
  if (templateFile.open(QIODevice::ReadOnly))
    templateBytes = templateFile.readAll();
  if (templateBytes.isEmpty()) {
    const QString reason =
        templateFile.error() == QFileDevice::NoError ? Reason(ENODATA) : templateFile.errorString();
    Dialogs::ShowMessage(
        LanguageText(
            490, QStringLiteral("The saw job cannot be written: the project template %1 cannot be read: %2"))
            .arg(QDir::toNativeSeparators(templatePath), reason));
    return false;
  }
  TXMLDocument project;
  project.LoadFromXML(templateBytes);
  FillProjectDocument(project, ProjectSnapshot(), DateTimeToStr(QDateTime::currentDateTime()),
                      FormatSettings::Current());
  const QByteArray projectBytes = project.SaveToXML();

  // The job folder of the number, or of the next number whose folder is
  // not there yet (a counter set back): making the folder claims the number,
  // also against another window exporting at the same moment.
  const QString jobs = QDir::cleanPath(QFileInfo(HolzherJobFolder(ConfigDir, QString())).path());
  if (::mkdir(Native(jobs).constData(), 0777) != 0 && errno != EEXIST)
    Fail(jobs, errno);
  int32_t number = *counter;
  QString job = HolzherJobNumber(number);
  while (::mkdir(Native(HolzherJobFolder(ConfigDir, job)).constData(), 0777) != 0) {
    if (errno != EEXIST)
      Fail(HolzherJobFolder(ConfigDir, job), errno);
    if (number == std::numeric_limits<int32_t>::max()) {
      Dialogs::ShowMessage(LanguageTexts[112].arg(number));
      return false;
    }
    job = HolzherJobNumber(++number);
  }
  const QString folder = HolzherJobFolder(ConfigDir, job);
  if (number != *counter) {
    jobLines = HolzherJobLines(job, parts, ClientName, ClientSurname);
    PrnCounter = number;
    if (SettingsIni)
      StoreJobCounter(*SettingsIni, number);
  }

  JobFiles files(folder);
  files.Add(job + ".HHA", AnsiLines(jobLines));
  files.Add(job + ".lmj", projectBytes);
  files.Add(job + ".HHM", material);
  files.Commit();

  Dialogs::ShowMessage(QStringLiteral("Holzher files created in ") + folder);
  return true;
}

void TMainForm::toHolzherClick() {
  try {
    const bool written = ExportHolzher();
    if (SettingsIni)
      StoreJobCounter(*SettingsIni, PrnCounter);
    // The files are there: the form offers them to the saws.
    if (written)
      Dialogs::ShowModal(frmExpHolzher);
  } catch (const std::exception& e) {
    Application->ShowException(&e);
  }
}
