// The project commands of the File menu: new, open, add, save, save as,
// the XML export and import, and the project named on the command line.
#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "app/LanguageFile.h"
#include "app/lmoxMain.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/SafeFile.h"
#include "platform/Shell.h"
#include "platform/StringGrid.h"
#include "project/LegacyProject.h"
#include "project/ProjectFile.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QToolButton>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {
const QString ProjectFilter = QStringLiteral(
    "Lumora (*.lmj)|*.LMJ|Pelmar (*.pel)|*.PEL|All Supported File Types (*.lmj;*.pel)|*.LMJ;*.PEL");

enum class FileKind { None, Project, Job, Xml };

// The extension is the text from the last "." on, in all lower or all
// upper case; any other mix names no kind the program reads.
QString Extension(const QString& path) {
  const int dot = path.lastIndexOf('.');
  return dot >= 0 ? path.mid(dot) : QString();
}

FileKind KindOf(const QString& path) {
  const QString ext = Extension(path);
  if (ext == QLatin1String(".lmj") || ext == QLatin1String(".LMJ"))
    return FileKind::Project;
  if (ext == QLatin1String(".pel") || ext == QLatin1String(".PEL"))
    return FileKind::Job;
  if (ext == QLatin1String(".xml") || ext == QLatin1String(".XML"))
    return FileKind::Xml;
  return FileKind::None;
}

// The path with its extension replaced (or added, when its file name has
// none).
QString WithExtension(const QString& path, const QString& ext) {
  const int slash = path.lastIndexOf('/');
  const int dot = path.lastIndexOf('.');
  return dot > slash ? path.left(dot + 1) + ext : path + '.' + ext;
}

// An older text project starts with the L of its header line; any other
// project file is project XML.
bool IsTextProject(const QString& path) {
  QFile file(path);
  char first = 0;
  return file.open(QIODevice::ReadOnly) && file.getChar(&first) && first == 'L';
}

bool HasFileName(const QString& path) {
  return !path.trimmed().isEmpty() && !path.endsWith('/') && !QFileInfo(path).isDir();
}

// Sum of the quantity column; the rows a reader brought are whole numbers
// already, and a cell that is not one counts nothing rather than stopping
// the open half way.
int32_t QuantityTotal(const TStringGrid* grid, int rows) {
  int64_t sum = 0;
  for (int r = 1; r <= rows; ++r) {
    int32_t q = 0;
    if (TryStrToInt(QStringView(grid->CellText(3, r)), q))
      sum += q;
  }
  return int32_t(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Shows a stored length text in the display unit and the region's format,
// keeping the exact length it stands for; a text that does not read in its
// unit, or reads as a length below zero (no length text stands for one:
// in fractions of an inch it would show as a positive size), is kept as it
// stands.
void ConvertLength(TStringGrid* grid, int col, int row, int from, int to) {
  const int32_t length = FileDimensionTextToInternal(from, grid->Cells(col, row));
  if (length >= 0)
    SetCellLength(grid, col, row, length, to);
}

// Runs a command; what it throws goes to the exception display.
template <class F>
void Guarded(F&& command) {
  try {
    command();
  } catch (const std::exception& e) {
    Application->ShowException(&e);
  }
}
}  // namespace

void TMainForm::SetProjectCaption(const QString& name) {
  setWindowTitle(QStringLiteral("Lumora - ") + name);
  ProjectHasDefaultName = false;
}

void TMainForm::ShowDefaultProjectName() {
  SetProjectCaption(LanguageTexts[248]);
  ProjectHasDefaultName = true;
}

QString TMainForm::ProjectStartDir() const {
  // The user's projects folder is made when it is first needed.
  if (ProjectPath.isEmpty() || QDir::cleanPath(ProjectPath) == Shell::ProjectsDir())
    QDir().mkpath(Shell::ProjectsDir());
  if (ProjectPath.isEmpty())
    return Shell::ProjectsDir();
  // The projects folder of the settings (a first start's path) is the
  // folder itself, not the one above it.
  if (QFileInfo(ProjectPath).isDir())
    return ProjectPath.endsWith('/') ? ProjectPath : ProjectPath + '/';
  return ProjectPath.left(ProjectPath.lastIndexOf('/') + 1);
}

ProjectRead TMainForm::ReadProjectAt(const QString& path, bool append) {
  ProjectReadLimits limits;
  if (append) {
    limits.SheetRows = MaxSheetRows - SheetRowCount;
    limits.PartRows = MaxPartRows - PartRowCount;
    limits.SheetTotal = SheetListTotal;
    limits.PartTotal = PartListTotal;
    limits.Result = false;
  }
  const QChar separator = FormatSettings::Current().DecimalSeparator;
  switch (KindOf(path)) {
    case FileKind::Job:
      return ReadJobFileAt(path, limits);
    case FileKind::Xml:
      return ReadProjectFile(path, limits, separator);
    case FileKind::Project:
      if (IsTextProject(path))
        return ReadLegacyProjectAt(path, limits, !LoadSema, !LoadReport);
      return ReadProjectFile(path, limits, separator);
    case FileKind::None:
      break;
  }
  // No reader: the open goes on with no rows.
  ProjectRead none;
  none.Ok = true;
  none.HasDetails = false;
  none.HasPartsToPlace = false;
  none.Job.Measure = DimStyle;
  return none;
}

bool TMainForm::OpenProject(bool append, int mode) {
  OpenDialog1.defaultExt.clear();
  OpenDialog1.filter = ProjectFilter;
  OpenDialog1.initialDir = ProjectStartDir();

  QString path;
  switch (mode) {
    case 1: {
      const QStringList args = Application->Arguments();
      path = args.size() > 1 ? args[1] : QString();
      break;
    }
    case 2:
      path = ProjectPath;
      break;
    default:
      if (mode == 3) {
        OpenDialog1.defaultExt = QStringLiteral("xml");
        OpenDialog1.filter = QStringLiteral("Lumora XML file (*.xml)|*.xml");
      }
      if (!Dialogs::OpenFile(OpenDialog1, path) || path.trimmed().isEmpty())
        return false;
      break;
  }

  // The file must open for reading and writing; a read-only file is refused.
  {
    QFile probe(path);
    if (!QFileInfo(path).isFile() || !probe.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
      Dialogs::ShowMessage(LanguageTexts[31]);
      return false;
    }
  }

  // An XML file is always a whole job: it replaces the lists.
  const FileKind kind = KindOf(path);
  if (kind == FileKind::Xml)
    append = false;

  // Read before anything changes: a file that fails leaves the job as it was.
  const ProjectRead read = ReadProjectAt(path, append);
  if (!read.Ok) {
    const QPoint at = QCursor::pos();
    // The reader's reason goes below the program's own text.
    Dialogs::MessageDlgPos(LanguageTexts[288] + (read.Error.isEmpty() ? QString() : "\n" + read.Error),
                           Dialogs::Kind::Error, Dialogs::mbOK, at.x(), at.y());
    return false;
  }

  // The manual calculation belongs to the job that is replaced or changed.
  if (!EndManualCalculation())
    return false;
  // The lists change cell by cell from here on: repainted once, at the end.
  TStringGrid::Batch sheetCells(TableList), partCells(PartList);

  // An added file joins the current project: a later save goes to that
  // project, never over the file that was added.
  if (!append) {
    ProjectPath = path;
    const QString fileName = QFileInfo(path).fileName();
    SetProjectCaption(fileName.size() > 4 ? fileName.left(fileName.size() - 4) : QString());
  }

  if (!append) {
    // The band editor stood over a row of the job that goes.
    ComboBox1->hide();
    for (int r = 1; r <= SheetRowCount; ++r)
      for (int c = 0; c <= 4; ++c)
        TableList->SetCell(c, r, QStringLiteral(" "));
    for (int r = 1; r <= PartRowCount; ++r)
      for (int c = 0; c <= 17; ++c)
        PartList->SetCell(c, r, QStringLiteral(" "));
    SheetRowCount = 0;
    PartRowCount = 0;
    PartListTotal = 0;
    SheetListTotal = 0;
    UpdateListCaptions();
    RichEdit1.Clear();
    RichEdit2.Clear();
  }
  const int sheetsBefore = SheetRowCount;
  const int partsBefore = PartRowCount;

  const int unit = TakeProjectRead(append, read);

  if (!append) {
    // A job that brings no result of its own leaves none of the previous
    // job behind: nothing of it can be shown, printed or saved any more.
    if (!read.HasResult) {
      PlacedPartCount = 0;
      OffcutCount = 0;
      UsedSheetCount = 0;
      SurplusAppliedFor = 0;
      SheetsSubtractedFor = 0;
      if (!read.HasDetails)
        ClearStatistics();
    }
    // The pages of the previous result go; the one stored with this job
    // comes back below when it is to be shown.
    LayoutGroupCount = 0;
    PageControl1->setTabVisible(PageControl1->indexOf(pag3), false);
    PageControl1->setTabVisible(PageControl1->indexOf(TabManualCalc), false);
    BAddSurplus->setEnabled(false);
    TableMinus->setEnabled(false);
  }

  for (int r = sheetsBefore + 1; r <= SheetRowCount; ++r)
    for (int c : {1, 2})
      ConvertLength(TableList, c, r, unit, DimStyle);
  for (int r = partsBefore + 1; r <= PartRowCount; ++r)
    for (int c : {1, 2, 10, 11, 12, 13})
      ConvertLength(PartList, c, r, unit, DimStyle);

  TableList->SetRowCount(SheetRowCount + 100);
  PartList->SetRowCount(PartRowCount + 100);
  SheetListTotal = QuantityTotal(TableList, SheetRowCount);
  UpdateSheetCaption();
  PartListTotal = QuantityTotal(PartList, PartRowCount);
  UpdatePartCaption();
  sheetCells.End();
  partCells.End();

  // Bands the part rows carry are shown, whatever this copy's settings say:
  // the parts are laid out net of them and must be banded.
  if (!EdgeBanding && PartRowsCarryBands(partsBefore + 1, PartRowCount))
    ShowBandEntry();

  // Rows added to a job: a result it holds does not cover them.
  if (append && PartRowCount > partsBefore)
    PartRowChanged(partsBefore + 1);

  // A result stored with its own sheets shows also when they have all been
  // taken off the list. An exchange file holds the same job as a project
  // file and shows as one.
  if (!append && (kind == FileKind::Project || kind == FileKind::Xml) &&
      (SheetRowCount > 0 || UsedSheetCount > 0) && PartRowCount > 0 && PlacedPartCount > 0 && !LoadSema) {
    PageControl1->setTabVisible(PageControl1->indexOf(pag3), true);
    ScrollBar2Change();
    ShowResults();
  } else if (!append && (kind == FileKind::Xml || (kind == FileKind::Project && !IsTextProject(path))) &&
             StatisticsShown()) {
    // The stored figures are texts in the unit and the regional format of
    // the copy that saved them: they are worked out again here.
    RebuildStatistics();
  }
  // What was opened is what is on disk; what was added is not saved yet.
  if (!append) {
    MarkJobSaved();
    ShowInputPage();
  }
  return true;
}

TMainForm::SaveOutcome TMainForm::SaveProject(bool saveAs, bool asXml) {
  const QString ext = asXml ? QStringLiteral("xml") : QStringLiteral("lmj");
  SaveDialog1.initialDir = ProjectStartDir();
  SaveDialog1.defaultExt = ext;
  SaveDialog1.filter =
      asXml ? QStringLiteral("Lumora XML (*.xml)|*.xml") : QStringLiteral("Lumora (*.lmj)|*.lmj");
  // The question before a file is replaced is this command's own, about the
  // file with its extension forced; the dialog does not ask it first.
  SaveDialog1.askBeforeReplace = false;

  if (SheetRowCount == 0 && PartRowCount == 0) {
    Dialogs::ShowMessage(LanguageTexts[29]);
    return SaveOutcome::Failed;
  }

  // The path, the caption and the recent files change only once the file
  // has been written: a failed save changes nothing but its message.
  QString target;
  QString chosenName;
  if (saveAs || (!HasFileName(ProjectPath) && SheetRowCount > 0 && PartRowCount > 0)) {
    QString chosen;
    if (!Dialogs::SaveFile(SaveDialog1, chosen) || chosen.trimmed().isEmpty())
      return SaveOutcome::Cancelled;
    // The question names the file that will be written, extension forced.
    target = WithExtension(chosen, ext);
    if (QFileInfo::exists(target) &&
        Dialogs::MessageDlg(target + " " + LanguageTexts[27], Dialogs::Kind::Confirmation,
                            Dialogs::mbYes | Dialogs::mbNo) != Dialogs::mrYes)
      return SaveOutcome::Cancelled;
    // The caption names the file written: "job.txt" is saved as job.lmj.
    chosenName = QFileInfo(target).fileName();
  } else {
    if (!HasFileName(ProjectPath)) {
      Dialogs::ShowMessage(LanguageTexts[29]);
      return SaveOutcome::Failed;
    }
    target = WithExtension(ProjectPath, ext);
    // A forced extension must not silently replace another project.
    if (target != ProjectPath && QFileInfo::exists(target) &&
        Dialogs::MessageDlg(target + " " + LanguageTexts[27], Dialogs::Kind::Confirmation,
                            Dialogs::mbYes | Dialogs::mbNo) != Dialogs::mrYes)
      return SaveOutcome::Cancelled;
  }

  // The message names the file and the system's reason.
  const auto failed = [this](const QString& file, const QString& reason) {
    Dialogs::ShowMessage(LanguageTexts[29] + "\n" + QDir::toNativeSeparators(file) +
                         (reason.isEmpty() ? QString() : ": " + reason));
    return SaveOutcome::Failed;
  };

  // A write-protected project stays as it is, as a copy over it would fail.
  if (QFileInfo::exists(target)) {
    QFile probe(target);
    if (!probe.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
      return failed(target, probe.errorString());
  }

  // The template is filled in memory and written through a temporary file,
  // so a failed save leaves the previous file as it was and nothing beside it.
  const QByteArray templateBytes = ProjectTemplate();
  if (templateBytes.isEmpty()) {
    const QString templatePath = Shell::ProgramDir() + QStringLiteral("/Config/template.lmj");
    QFile file(templatePath);
    return failed(templatePath, file.open(QIODevice::ReadOnly) ? QString() : file.errorString());
  }
  try {
    SaveToFileLMOX(target, templateBytes);
  } catch (const SafeFile::EWriteError& e) {
    return failed(target, e.Reason);
  } catch (const Exception& e) {
    return failed(target, e.Message);
  }

  // The export leaves the current project's path and caption as they were.
  if (!asXml) {
    ProjectPath = target;
    if (!chosenName.isEmpty())
      SetProjectCaption(chosenName);
    // What was written is what the lists hold: nothing changes them
    // while the file is written.
    MarkJobSaved();
  }
  return SaveOutcome::Saved;
}

bool TMainForm::MayDropJob() {
  if (!EndListEdits())
    return false;
  if (!JobModified())
    return true;
  const QString title = windowTitle();
  const QString prefix = QStringLiteral("Lumora - ");
  const QString name = title.startsWith(prefix) ? title.mid(prefix.size()) : title;
  const QPoint at = CentredMessagePos();
  const int answer =
      Dialogs::MessageDlgPos(LanguageTexts[15].arg(name), Dialogs::Kind::Confirmation,
                             Dialogs::mbYes | Dialogs::mbNo | Dialogs::mbCancel, at.x(), at.y());
  if (answer == Dialogs::mrYes) {
    Sacuvaj1Click();  // a save that fails or is cancelled keeps the job
    return !JobModified();
  }
  // Cancel, or a message box closed without an answer, keeps the job.
  return answer == Dialogs::mrNo;
}

void TMainForm::Pocninovo1Click() {
  if (!EndListEdits())
    return;
  if (JobModified()) {
    // Unsaved changes: their question takes the place of New's own.
    if (!MayDropJob())
      return;
  } else {
    const QPoint at = CentredMessagePos();
    if (Dialogs::MessageDlgPos(LanguageTexts[244], Dialogs::Kind::Confirmation,
                               Dialogs::mbYes | Dialogs::mbNo, at.x(), at.y()) != Dialogs::mrYes)
      return;
  }
  if (!EndManualCalculation())
    return;
  ClearSheetList();
  ClearPartList();
  WithdrawResult();
  ShowDefaultProjectName();
  ProjectPath.clear();
  ShowInputPage();
  MarkJobSaved();
}

void TMainForm::Ucitaj1Click() {
  Guarded([this] {
    if (!MayDropJob())
      return;
    OpenProject(false, 0);
    Print1->setEnabled(true);
    ToolButton8->setEnabled(true);
    AddRecentFile(ProjectPath);
  });
}

void TMainForm::Dodaj1Click() {
  Guarded([this] {
    if (EndListEdits())
      OpenProject(true, 0);
  });
}

void TMainForm::Sacuvaj1Click() {
  Guarded([this] {
    if (!EndListEdits())
      return;
    if (SaveProject(false, false) != SaveOutcome::Failed)
      AddRecentFile(ProjectPath);
  });
}

void TMainForm::SacuvajKao1Click() {
  Guarded([this] {
    if (!EndListEdits() || SaveProject(true, false) == SaveOutcome::Failed)
      return;
    Print1->setEnabled(false);
    ToolButton8->setEnabled(false);
    AddRecentFile(ProjectPath);
  });
}

void TMainForm::toXMLClick() {
  Guarded([this] {
    if (EndListEdits())
      SaveProject(true, true);
  });
}

void TMainForm::fromXMLClick() {
  Guarded([this] {
    if (MayDropJob())
      OpenProject(false, 3);
  });
}
