#include "import/dlgImpExcel.h"
#include "platform/MakeWidget.h"

#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "app/lmoxMain.h"
#include "import/ExcelImport.h"
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "platform/StringGrid.h"
#include "project/RecentFiles.h"
#include "settings/SettingsCore.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

TImportExcel* ImportExcel = nullptr;

namespace {
const QString& Text(int n) {
  return MainForm->LanguageTexts[n];
}

// A handler's failure goes to the application's exception display; the
// spreadsheet's own failures say that the spreadsheet did not answer.
template <class F>
void Guarded(F&& handler) {
  try {
    handler();
  } catch (const ESpreadsheetError& e) {
    Dialogs::ShowMessage(Text(118).arg(e.Message));
  } catch (const std::exception& e) {
    Application->ShowException(&e);
  }
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
  QPushButton* button = Make<QPushButton>(parent, name);
  button->setText(QString::fromUtf8(caption));
  button->setEnabled(false);  // the link comes first
  return button;
}

// Data columns 1 to 4 of a preview grid; column 0 is a thin fixed column.
constexpr int ColumnWidths[5] = {2, 80, 81, 83, 93};

// The two halves are built alike; only their designer names differ.
struct HalfNames {
  const char* heading;
  const char* headingText;
  const char* bevel;
  const char* workbookCaption;
  const char* workbookCaptionText;
  const char* workbook;
  const char* worksheetCaption;
  const char* worksheet;
  const char* separator;
  const char* link;
  const char* preview;
  const char* import;
  const char* columns[4];
  const char* grid;
};

struct Half {
  QWidget* box;
  QLabel* heading;
  QFrame* bevel;
  QLabel* workbookCaption;
  QLabel* workbook;
  QLabel* worksheetCaption;
  QLabel* worksheet;
  QFrame* separator;
  QPushButton* link;
  QPushButton* preview;
  QPushButton* import;
  QLabel* columns[4];
  TStringGrid* grid;
};

Half BuildHalf(QWidget* parent, const HalfNames& n) {
  Half h{};
  h.box = new QWidget(parent);
  auto* layout = new QVBoxLayout(h.box);
  layout->setContentsMargins(0, 0, 0, 0);

  h.heading = MakeLabel(h.box, n.heading, n.headingText);
  QFont bold = h.heading->font();
  bold.setBold(true);
  h.heading->setFont(bold);

  // The link block: workbook, worksheet and the three buttons.
  h.bevel = Make<QFrame>(h.box, n.bevel);
  h.bevel->setFrameShape(QFrame::StyledPanel);
  h.bevel->setFrameShadow(QFrame::Raised);
  auto* link = new QGridLayout(h.bevel);
  h.workbookCaption = MakeLabel(h.bevel, n.workbookCaption, n.workbookCaptionText);
  h.workbook = MakeLabel(h.bevel, n.workbook, " ");
  h.worksheetCaption = MakeLabel(h.bevel, n.worksheetCaption, "Worksheet");
  h.worksheet = MakeLabel(h.bevel, n.worksheet, " ");
  link->addWidget(h.workbookCaption, 0, 0);
  link->addWidget(h.workbook, 0, 1);
  link->addWidget(h.worksheetCaption, 1, 0);
  link->addWidget(h.worksheet, 1, 1);
  link->setColumnStretch(1, 1);
  h.separator = Make<QFrame>(h.bevel, n.separator);
  h.separator->setFrameShape(QFrame::HLine);
  h.separator->setFrameShadow(QFrame::Sunken);
  link->addWidget(h.separator, 2, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  h.link = MakeButton(h.bevel, n.link, "Link to active worksheet");
  h.preview = MakeButton(h.bevel, n.preview, "Preview");
  h.import = MakeButton(h.bevel, n.import, "Import data");
  buttons->addWidget(h.link);
  buttons->addWidget(h.preview);
  buttons->addWidget(h.import);
  link->addLayout(buttons, 3, 0, 1, 2);

  h.grid = Make<TStringGrid>(h.box, n.grid);
  h.grid->SetColCount(5);
  h.grid->SetRowCount(500);
  h.grid->SetDefaultRowHeight(16);
  for (int c = 0; c < 5; ++c)
    h.grid->SetColWidth(c, ColumnWidths[c]);
  h.grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  h.grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  h.grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  int gridWidth = 2 * h.grid->frameWidth() + h.grid->verticalScrollBar()->sizeHint().width();
  for (int w : ColumnWidths)
    gridWidth += w;
  h.grid->setFixedWidth(gridWidth);
  h.grid->SetEditable(true);

  // The column headings stand over the grid's data columns.
  auto* headings = new QHBoxLayout;
  headings->setSpacing(0);
  headings->addSpacing(h.grid->frameWidth() + ColumnWidths[0]);
  const char* headingTexts[] = {"Width", "Height", "Count", "Descr"};
  for (int c = 0; c < 4; ++c) {
    h.columns[c] = MakeLabel(h.box, n.columns[c], headingTexts[c]);
    h.columns[c]->setFixedWidth(ColumnWidths[c + 1]);
    headings->addWidget(h.columns[c]);
  }
  headings->addStretch();

  layout->addWidget(h.heading);
  layout->addWidget(h.bevel);
  layout->addLayout(headings);
  layout->addWidget(h.grid, 1, Qt::AlignLeft);
  return h;
}
}  // namespace

TImportExcel::TImportExcel(QWidget* owner) : QDialog(owner) {
  setObjectName("ImportExcel");
  setWindowTitle(QStringLiteral("ImportExcel"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  const Half sheet = BuildHalf(this, {"Label13",
                                      "Import to table",
                                      "Bevel2",
                                      "Label12",
                                      "Workbook",
                                      "WorkB",
                                      "Label14",
                                      "WorkS",
                                      "Bevel3",
                                      "LinkToActiveTableWorksheet",
                                      "btnPreviewTableItems",
                                      "ImportTableData",
                                      {"Label4", "Label5", "Label6", "Label7"},
                                      "StringGrid1"});
  Label13 = sheet.heading;
  Bevel2 = sheet.bevel;
  Label12 = sheet.workbookCaption;
  WorkB = sheet.workbook;
  Label14 = sheet.worksheetCaption;
  WorkS = sheet.worksheet;
  Bevel3 = sheet.separator;
  LinkToActiveTableWorksheet = sheet.link;
  btnPreviewTableItems = sheet.preview;
  ImportTableData = sheet.import;
  Label4 = sheet.columns[0];
  Label5 = sheet.columns[1];
  Label6 = sheet.columns[2];
  Label7 = sheet.columns[3];
  StringGrid1 = sheet.grid;

  const Half part = BuildHalf(this, {"Label3",
                                     "Import to element table",
                                     "Bevel1",
                                     "Label1",
                                     "WorkBook",
                                     "WorkBE",
                                     "Label2",
                                     "WorkSE",
                                     "Bevel4",
                                     "LinkToActiveElementWorksheet",
                                     "btnPreviewElementItems",
                                     "ImportElementData",
                                     {"Label8", "Label9", "Label10", "Label11"},
                                     "StringGrid2"});
  Label3 = part.heading;
  Bevel1 = part.bevel;
  Label1 = part.workbookCaption;
  WorkBE = part.workbook;
  Label2 = part.worksheetCaption;
  WorkSE = part.worksheet;
  Bevel4 = part.separator;
  LinkToActiveElementWorksheet = part.link;
  btnPreviewElementItems = part.preview;
  ImportElementData = part.import;
  Label8 = part.columns[0];
  Label9 = part.columns[1];
  Label10 = part.columns[2];
  Label11 = part.columns[3];
  StringGrid2 = part.grid;

  auto* halves = new QHBoxLayout;
  halves->addWidget(sheet.box);
  halves->addSpacing(10);
  halves->addWidget(part.box);

  ButtonDone = Make<QPushButton>(this, "ButtonDone");
  ButtonDone->setText(QStringLiteral("Done"));
  connect(ButtonDone, &QPushButton::clicked, this, [this] { ButtonDoneClick(); });
  connect(LinkToActiveTableWorksheet, &QPushButton::clicked, this,
          [this] { Guarded([this] { LinkToActiveTableWorksheetClick(); }); });
  connect(LinkToActiveElementWorksheet, &QPushButton::clicked, this,
          [this] { Guarded([this] { LinkToActiveElementWorksheetClick(); }); });
  connect(btnPreviewTableItems, &QPushButton::clicked, this,
          [this] { Guarded([this] { btnPreviewTableItemsClick(); }); });
  connect(btnPreviewElementItems, &QPushButton::clicked, this,
          [this] { Guarded([this] { btnPreviewElementItemsClick(); }); });
  connect(ImportTableData, &QPushButton::clicked, this,
          [this] { Guarded([this] { ImportTableDataClick(); }); });
  connect(ImportElementData, &QPushButton::clicked, this,
          [this] { Guarded([this] { ImportElementDataClick(); }); });
  for (TStringGrid* grid : {StringGrid1, StringGrid2})
    grid->horizontalHeader()->viewport()->installEventFilter(this);
  auto* done = new QHBoxLayout;
  done->addStretch();
  done->addWidget(ButtonDone);
  done->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(halves, 1);
  layout->addLayout(done);
  resize(sizeHint().width(), 400);

  MainForm->ApplyLanguage(5);
}

void TImportExcel::ApplyTexts(const QString* texts) {
  setWindowTitle(texts[219]);
  Label13->setText(texts[208]);
  Label3->setText(texts[209]);
  Label12->setText(texts[210]);
  Label1->setText(texts[210]);
  Label14->setText(texts[211]);
  Label2->setText(texts[211]);
  LinkToActiveTableWorksheet->setText(texts[215]);
  LinkToActiveElementWorksheet->setText(texts[215]);
  btnPreviewTableItems->setText(texts[216]);
  btnPreviewElementItems->setText(texts[216]);
  ImportTableData->setText(texts[217]);
  ImportElementData->setText(texts[217]);
  ButtonDone->setText(texts[220]);
  Label4->setText(texts[102]);
  Label5->setText(texts[103]);
  Label6->setText(texts[104]);
  Label7->setText(texts[105]);
  Label8->setText(texts[106]);
  Label9->setText(texts[107]);
  Label10->setText(texts[108]);
  Label11->setText(texts[109]);
}

// --- Behaviour ---

namespace {
const QString Section = QStringLiteral("ImportExcel");
const QString NoneMarker = QStringLiteral(" ");  // a remembered path or sheet of one blank: none

bool IsBlank(const QString& text) {
  return text.trimmed().isEmpty();
}
}  // namespace

void TImportExcel::SetSpreadsheetLink(std::shared_ptr<SpreadsheetLink> link) {
  ExcelApp = std::move(link);
}

// The link's library is loaded when the dialog first needs it, so the
// program starts without it.
SpreadsheetLink& TImportExcel::Excel() {
  if (!ExcelApp)
    ExcelApp = MakeSpreadsheetLink();
  return *ExcelApp;
}

TImportExcel::HalfBinding TImportExcel::TableHalf() {
  return {TableWorkbookPath, TableWorksheetName,         TableColumnRanges,    WorkB,           WorkS,
          StringGrid1,       LinkToActiveTableWorksheet, btnPreviewTableItems, ImportTableData, true};
}

TImportExcel::HalfBinding TImportExcel::ElementHalf() {
  return {
      ElementWorkbookPath,          ElementWorksheetName,   ElementColumnRanges, WorkBE, WorkSE, StringGrid2,
      LinkToActiveElementWorksheet, btnPreviewElementItems, ImportElementData,   false};
}

// Processes that cannot be listed count as one, so the link goes on.
int32_t TImportExcel::CountExcelProcesses() {
  try {
    return Excel().ProcessCount();
  } catch (const std::exception&) {
    return 1;
  }
}

SpreadsheetLink::AttachResult TImportExcel::AttachExcel() {
  try {
    return Excel().Attach();
  } catch (const std::exception&) {
    return SpreadsheetLink::AttachResult::Failed;
  }
}

// The running spreadsheet, or one started when none runs; false, after
// saying so, when none can be reached.
bool TImportExcel::ReachSpreadsheet() {
  switch (AttachExcel()) {
    case SpreadsheetLink::AttachResult::Attached:
      return true;
    case SpreadsheetLink::AttachResult::NotRunning:
      try {
        Excel().Start();
        return true;
      } catch (const std::exception&) {
        break;
      }
      break;
    case SpreadsheetLink::AttachResult::Failed:
      break;
  }
  Dialogs::ShowMessage(Text(239));
  return false;
}

void TImportExcel::ShowWorkbookPath(QLabel* label, const QString& path, int maxWidth) {
  const QFontMetrics metrics(label->font());
  label->setText(MinimizePath(
      path, [&metrics](const QString& s) { return metrics.horizontalAdvance(s); }, maxWidth));
}

// --- Link ---

void TImportExcel::LinkToActiveTableWorksheetClick() {
  LinkActiveWorksheet(TableHalf());
}
void TImportExcel::LinkToActiveElementWorksheetClick() {
  LinkActiveWorksheet(ElementHalf());
}

void TImportExcel::LinkActiveWorksheet(const HalfBinding& half) {
  // Several instances: there is no telling which one the user works in.
  if (CountExcelProcesses() >= 2) {
    Dialogs::ShowMessage(Text(389));
    return;
  }
  // With none running, one is started, as at show time.
  if (!ReachSpreadsheet())
    return;
  try {
    if (half.sheetHalf) {
      Excel().SetInteractive(true);
      Excel().SetVisible(true);
    }
    half.workbookPath = Excel().ActiveWorkbookPath();
    ShowWorkbookPath(half.workbook, half.workbookPath, 280);
    half.worksheet->setText(Excel().ActiveSheetName());
    half.worksheetName = Excel().ActiveSheetName();
  } catch (const std::exception&) {
    Dialogs::ShowMessage(Text(235));
    return;
  }
  half.preview->setEnabled(true);
  half.import->setEnabled(false);
}

// --- Preview ---

void TImportExcel::btnPreviewTableItemsClick() {
  PreviewSelection(TableHalf());
}
void TImportExcel::btnPreviewElementItemsClick() {
  PreviewSelection(ElementHalf());
}

void TImportExcel::PreviewSelection(const HalfBinding& half) {
  std::unique_ptr<SpreadsheetRange> selection = Excel().Selection();
  if (!selection)
    throw ESpreadsheetError(QStringLiteral("The selection cannot be read."));
  const SelectionPreview p = ReadSelectionPreview(*selection, MainForm->XlConvComma);
  selection.reset();
  switch (p.outcome) {
    case SelectionPreview::Outcome::CountUnreadable:
      Dialogs::ShowMessage(Text(242));
      return;
    case SelectionPreview::Outcome::TooManyColumns:
      Dialogs::MessageDlgTitled(Text(163), Text(238), Dialogs::Kind::Information, Dialogs::mbOK);
      return;
    case SelectionPreview::Outcome::Read:
      break;
  }
  // Columns after the selected ones keep what an earlier preview left.
  half.grid->SetRowCount(p.rows + 1);
  for (int c = 1; c <= p.cols; ++c) {
    half.grid->SetCell(c, 0, p.ranges[c]);
    half.ranges[c] = p.ranges[c];
    const QStringList& column = p.cells[size_t(c - 1)];
    for (int r = 1; r <= p.rows; ++r)
      half.grid->SetCell(c, r, column[r - 1]);
  }
  half.import->setEnabled(true);
}

// --- Import ---

void TImportExcel::ImportTableDataClick() {
  ImportHalf(TableHalf());
}
void TImportExcel::ImportElementDataClick() {
  ImportHalf(ElementHalf());
}

void TImportExcel::ImportHalf(const HalfBinding& half) {
  TMainForm& m = *MainForm;
  const bool sheets = half.sheetHalf;
  TStringGrid* list = sheets ? m.TableList : m.PartList;
  int32_t& count = sheets ? m.SheetRowCount : m.PartRowCount;
  int32_t& total = sheets ? m.SheetListTotal : m.PartListTotal;

  std::vector<PreviewRow> preview(size_t(std::max(0, half.grid->RowCount() - 1)));
  for (size_t r = 0; r < preview.size(); ++r)
    for (int c = 1; c <= PreviewColumns; ++c)
      preview[r][size_t(c - 1)] = half.grid->Cells(c, int(r) + 1);

  // Replacing starts from an empty list; everything is checked against
  // that before the list is cleared.
  const bool append = m.XlAppend;
  const FirstBandType band{m.BandTable[0][0], m.BandTable[0][1], m.BandTable[0][2]};
  const ImportPlan plan = PlanImport(sheets ? ImportList::Sheets : ImportList::Parts, preview,
                                     append ? count : 0, append ? total : 0, band, m.DimStyle);
  switch (plan.issue) {
    case ImportPlan::Issue::None:
      break;
    case ImportPlan::Issue::BadLength:
    case ImportPlan::Issue::BadQuantity:
      Dialogs::ShowMessage(Text(plan.issue == ImportPlan::Issue::BadLength ? 236 : 237) +
                           QString::number(plan.col) + "," + QString::number(plan.row));
      return;
    case ImportPlan::Issue::TooManyRows:
      // The lists hold a fixed number of rows; nothing has changed yet.
      Dialogs::ShowMessage(Text(116).arg(sheets ? MaxSheetRows : MaxPartRows));
      return;
    case ImportPlan::Issue::TotalTooLarge:
      Dialogs::ShowMessage(Text(117));
      return;
  }

  if (!append) {
    if (sheets)
      m.BitBtn3Click();
    else
      m.BClearPartsListClick();
    // The clear command does not say whether the user agreed; a list that
    // still holds rows was kept, and is neither overwritten nor added to.
    if (count != 0)
      return;
  }

  const int32_t s = count;
  for (size_t k = 0; k < plan.rows.size(); ++k) {
    const QStringList& row = plan.rows[k];
    const int r = s + int(k) + 1;
    for (int c = 0; c < row.size(); ++c)
      list->SetCell(c + 1, r, row[c]);
    // Each length keeps the exact length read, as a typed one does: a
    // fractional unit shows it in sixteenths. No text stands for a length
    // below zero in every unit, so such a cell keeps its text alone.
    for (int c = 1; c <= 2; ++c) {
      const int32_t length = plan.lengths[k][size_t(c - 1)];
      if (length >= 0)
        SetCellLength(list, c, r, length, m.DimStyle);
    }
  }
  count = s + int32_t(plan.rows.size());
  total = int32_t(int64_t(total) + plan.quantitySum);
  if (sheets) {
    m.UpdateSheetCaption();
    if (list->RowCount() <= count)
      list->SetRowCount(count + 1);
  } else {
    m.UpdatePartCaption();
    if (list->RowCount() <= count + 1)
      list->SetRowCount(count + 2);
    if (count > s)
      m.PartRowChanged(s + 1);
  }
}

// --- Showing and closing ---

void TImportExcel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window restored from being minimised gets a spontaneous show event;
  // reading the stored choices again then would throw away this run's links
  // and previews.
  if (event->spontaneous())
    return;
  Guarded([this] { FormShow(); });
}

void TImportExcel::FormShow() {
  TMainForm& m = *MainForm;
  // Whatever fails below (the settings file, the spreadsheet), the user can
  // always link by hand.
  LinkToActiveTableWorksheet->setEnabled(true);
  LinkToActiveElementWorksheet->setEnabled(true);
  {
    TIniFile ini(SettingsFilePath(m.ConfigDir));
    // Each value is written back as read, so a first showing makes the whole
    // section. The file gives values without their surrounding blanks, so a
    // path or sheet of one blank comes back empty: that is none as well.
    auto keep = [&ini](const char* key, QString& field, const QString& defaultValue) {
      field = ini.ReadString(Section, QLatin1String(key), defaultValue);
      if (defaultValue == NoneMarker && IsBlank(field))
        field = NoneMarker;
      ini.WriteString(Section, QLatin1String(key), field);
    };
    const char* tableKeys[] = {"tablecol1", "tablecol2", "tablecol3", "tablecol4"};
    const char* elementKeys[] = {"elemcol1", "elemcol2", "elemcol3", "elemcol4"};
    keep("wbtable", TableWorkbookPath, NoneMarker);
    keep("wstable", TableWorksheetName, NoneMarker);
    for (int c = 1; c <= 4; ++c)
      keep(tableKeys[c - 1], TableColumnRanges[c], QString());
    if (m.XlAutoPref != 2)
      for (int c = 1; c <= 4; ++c)
        StringGrid1->SetCell(c, 0, TableColumnRanges[c]);
    keep("wbelem", ElementWorkbookPath, NoneMarker);
    keep("wselem", ElementWorksheetName, NoneMarker);
    for (int c = 1; c <= 4; ++c)
      keep(elementKeys[c - 1], ElementColumnRanges[c], QString());
  }
  if (m.XlAutoPref != 2)
    for (int c = 1; c <= 4; ++c)
      StringGrid2->SetCell(c, 0, ElementColumnRanges[c]);

  if (m.XlAutoPref == 2)
    return;

  if (!ReachSpreadsheet())
    return;
  if (m.XlAutoPref == 1)
    Excel().SetInteractive(true);
  Excel().SetVisible(true);

  if (IsBlank(TableWorkbookPath) && IsBlank(ElementWorkbookPath)) {
    Excel().SetVisible(true);
    return;
  }
  // A failure in the sheet half leaves the part half as it was.
  ReopenStoredWorksheet(TableHalf());
  ReopenStoredWorksheet(ElementHalf());
}

void TImportExcel::ReopenStoredWorksheet(const HalfBinding& half) {
  if (IsBlank(half.workbookPath) || !QFileInfo::exists(half.workbookPath)) {
    Dialogs::ShowMessage(Text(234) + "(" + half.workbookPath + ")");
    half.link->setEnabled(true);
    return;
  }
  std::unique_ptr<SpreadsheetSheet> sheet = Excel().OpenWorksheet(half.workbookPath, half.worksheetName);
  if (!sheet)
    throw ESpreadsheetError(QStringLiteral("The worksheet %1 cannot be found.").arg(half.worksheetName));
  ShowWorkbookPath(half.workbook, half.workbookPath, 350);
  half.worksheet->setText(half.worksheetName);

  QString addresses[PreviewColumns + 1];
  for (int c = 1; c <= PreviewColumns; ++c)
    if (!half.ranges[c].isEmpty())
      addresses[c] = half.grid->Cells(c, 0);
  // Everything is read before the grid changes.
  const StoredColumns stored = ReadStoredColumns(*sheet, addresses, MainForm->XlConvComma);
  for (int c = 1; c <= PreviewColumns; ++c) {
    if (!stored.read[c])
      continue;
    for (size_t r = 0; r < stored.cells[c].size(); ++r)
      half.grid->SetCell(c, int(r) + 1, stored.cells[c][r]);
  }
  // The grid shows as many rows as the last column read has; with no
  // column stored it keeps its rows.
  if (stored.lastCount >= 0)
    half.grid->SetRowCount(stored.lastCount + 1);

  half.link->setEnabled(true);
  half.import->setEnabled(true);
  half.preview->setEnabled(false);
}

void TImportExcel::ButtonDoneClick() {
  done(Accepted);
}

void TImportExcel::done(int result) {
  // Done and the close box both end here; FormClose runs once per showing.
  if (isVisible())
    Guarded([this] { FormClose(); });
  QDialog::done(result);
}

void TImportExcel::FormClose() {
  {
    TIniFile ini(SettingsFilePath(MainForm->ConfigDir));
    ini.WriteString(Section, "wbtable", TableWorkbookPath);
    ini.WriteString(Section, "wstable", TableWorksheetName);
    for (int c = 1; c <= 4; ++c)
      ini.WriteString(Section, QStringLiteral("tablecol%1").arg(c), TableColumnRanges[c]);
    ini.WriteString(Section, "wbelem", ElementWorkbookPath);
    ini.WriteString(Section, "wselem", ElementWorksheetName);
    for (int c = 1; c <= 4; ++c)
      ini.WriteString(Section, QStringLiteral("elemcol%1").arg(c), ElementColumnRanges[c]);
  }
  // The application keeps running with its workbooks; only the dialog
  // lets go of it.
  try {
    if (ExcelApp)
      ExcelApp->Release();
  } catch (const std::exception&) {
    Dialogs::ShowMessage(QStringLiteral("Error closing Excel"));
  }
}

// --- Moving a preview column by its heading ---

bool TImportExcel::eventFilter(QObject* watched, QEvent* event) {
  TStringGrid* grid = nullptr;
  for (TStringGrid* g : {StringGrid1, StringGrid2})
    if (watched == g->horizontalHeader()->viewport())
      grid = g;
  if (!grid || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease))
    return QDialog::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton)
    return QDialog::eventFilter(watched, event);
  const int col = grid->horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
  if (event->type() == QEvent::MouseButtonPress) {
    // Column 0 is fixed and does not move.
    dragGrid = col >= 1 ? grid : nullptr;
    dragFrom = col;
  } else {
    if (dragGrid == grid && col >= 1 && col != dragFrom)
      MoveColumn(grid, dragFrom, col);
    dragGrid = nullptr;
    dragFrom = -1;
  }
  // The grid still sees the press (it takes the focus and reports it).
  return QDialog::eventFilter(watched, event);
}

void TImportExcel::MoveColumn(TStringGrid* grid, int from, int to) {
  const int last = grid->ColCount() - 1;
  if (from < 1 || to < 1 || from > last || to > last || from == to)
    return;
  for (int r = 0; r < grid->RowCount(); ++r) {
    QStringList row;
    for (int c = 1; c <= last; ++c)
      row << grid->Cells(c, r);
    row.move(from - 1, to - 1);
    for (int c = 1; c <= last; ++c)
      grid->SetCell(c, r, row[c - 1]);
  }
}
