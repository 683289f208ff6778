// The saw job command: the job file, the material file and a project file of
// the current job, written into the job's own folder. A run writes all three
// or leaves nothing of its own behind.
#include "export/HolzherExport.h"

#include "app/lmoxMain.h"
#include "export/HolzherJob.h"
#include "export/dlgExpHolzher.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/LanguageText.h"
#include "platform/Shell.h"
#include "platform/StringGrid.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

QString HolzherJobFolder(const QString& configDir, const QString& job) {
  return Shell::DriveFolder(QStringLiteral("c"), configDir) + QStringLiteral("/Holzher-LMOX/") + job + '/';
}

namespace {
// The files of a run are written under names of their own and put in place
// together at the end; until then a failure removes them, and the folders
// the run made when they are left empty.
class StagedJob {
 public:
  ~StagedJob() {
    if (committed)
      return;
    for (const auto& file : files)
      QFile::remove(file.staged);
    for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
      QDir().rmdir(*it);
  }

  // Makes one folder level when it is missing.
  void MakeFolder(const QString& folder) {
    if (!QFileInfo(folder).isDir() && QDir().mkdir(folder))
      madeFolders.push_back(folder);
  }

  // The name the file is written under until the run is complete.
  QString Stage(const QString& target) {
    const QFileInfo info(target);
    files.push_back({info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part"), target});
    return files.back().staged;
  }

  void Commit() {
    for (const auto& file : files)
      if (std::rename(QFile::encodeName(file.staged).constData(),
                      QFile::encodeName(file.target).constData()) != 0)
        throw EFileError(LanguageText(397, QStringLiteral("Cannot save %1: %2"))
                             .arg(file.target, QString::fromLocal8Bit(std::strerror(errno))));
    committed = true;
  }

 private:
  struct File {
    QString staged;
    QString target;
  };
  std::vector<File> files;
  std::vector<QString> madeFolders;
  bool committed = false;
};
}  // namespace

bool TMainForm::ExportHolzher() {
  // The counter is raised and stored before anything is built, so a job
  // number is never given twice, even by a run that fails later on.
  if (PrnCounter == std::numeric_limits<int32_t>::max()) {
    Dialogs::ShowMessage(LanguageTexts[112].arg(PrnCounter));
    return false;
  }
  PrnCounter = std::max(PrnCounter, 0) + 1;
  if (SettingsIni)
    SettingsIni->WriteInteger(QStringLiteral("Report"), QStringLiteral("PrnCounter"), PrnCounter);
  const QString job = HolzherJobNumber(PrnCounter);

  // Every line before any folder is made: a cell that does not read ends
  // the run here.
  std::vector<HolzherPartRow> parts(size_t(std::clamp(PartRowCount, 0, MaxPartRows)));
  for (size_t r = 0; r < parts.size(); ++r)
    for (int c = 0; c < 18; ++c)
      parts[r] << PartList->Cells(c, int(r) + 1);
  const QStringList jobLines = HolzherJobLines(job, parts, DimStyle, ClientName, ClientSurname);

  GroupLayouts();
  std::vector<HolzherSheetRow> sheets;
  for (int32_t g = 0; g < std::clamp(LayoutGroupCount, 0, MaxLayoutGroups); ++g) {
    const int32_t sheetNo = LayoutGroups[g].SheetNo;
    const int32_t row = sheetNo >= 1 && sheetNo <= std::min(UsedSheetCount, MaxUsedSheets)
                            ? UsedSheets[sheetNo - 1].SheetRow
                            : 0;
    if (row < 1) {
      sheets.push_back({});
      continue;
    }
    sheets.push_back({TableList->Cells(1, row), TableList->Cells(2, row), TableList->Cells(3, row),
                      TableList->Cells(4, row)});
  }
  const QStringList materialLines = HolzherMaterialLines(sheets, DimStyle);

  const QString folder = HolzherJobFolder(ConfigDir, job);
  StagedJob staged;
  staged.MakeFolder(QFileInfo(QDir::cleanPath(folder)).path());
  staged.MakeFolder(folder);
  if (!QFileInfo(folder).isDir())
    throw EFileError(LanguageTexts[115].arg(folder));

  const QString jobFile = staged.Stage(folder + job + ".HHA");
  TextFile::WriteAnsiLines(jobFile, jobLines);
  const QString project = staged.Stage(folder + job + ".lmj");
  const QByteArray templateBytes = ProjectTemplate();
  if (templateBytes.isEmpty()) {
    Dialogs::ShowMessage(LanguageTexts[29]);
    return false;
  }
  SaveToFileLMOX(project, templateBytes);
  const QString materialFile = staged.Stage(folder + job + ".HHM");
  TextFile::WriteAnsiLines(materialFile, materialLines);
  staged.Commit();

  Dialogs::ShowMessage(QStringLiteral("Holzher files created in ") + folder);
  return true;
}

void TMainForm::toHolzherClick() {
  try {
    const bool written = ExportHolzher();
    if (SettingsIni)
      SettingsIni->WriteInteger(QStringLiteral("Report"), QStringLiteral("PrnCounter"), PrnCounter);
    // The files are there: the form offers them to the saws.
    if (written)
      Dialogs::ShowModal(frmExpHolzher);
  } catch (const std::exception& e) {
    Application->ShowException(&e);
  }
}
