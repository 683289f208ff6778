/*
 * Takes a snapshot of the form's job when constructed and writes it back if the scope is left by
 * an exception or Restore is called. The snapshot covers the grids, the record tables with their
 * counts, the project details, the texts, and the state of tabs and commands. Restore uses it up,
 * so it is written back at most once. A value added to the snapshot needs a line in both the
 * constructor and Restore.
 */
#include "optimizer/JobRollback.h"

#include "app/lmoxMain.h"
#include "platform/CommandState.h"
#include "platform/PendingText.h"
#include "platform/StringGrid.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

// Tables are held as vectors of just their used entries, while widgets are held through QPointer,
// which turns null if one is deleted before Restore.
struct JobRollback::Saved {
  TStringGrid::Contents sheets, parts;
  int32_t sheetRowCount = 0, partRowCount = 0, sheetListTotal = 0, partListTotal = 0;
  std::vector<PlacedPartRecord> placed;
  std::vector<OffcutRecord> offcuts;
  std::vector<UsedSheetRecord> usedSheets;
  std::vector<PartTypeRecord> partTypes;
  std::vector<OptimizerPartRow> optimizerRows;
  std::vector<LayoutGroupRecord> layoutGroups;
  // Kept apart from the vector sizes, which can differ: Prefix limits them to the capacity, and
  // partTypes is sized by the larger of two counts.
  int32_t placedCount = 0, offcutCount = 0, usedSheetCount = 0, partTypeCount = 0, optimizerRowCount = 0;
  int32_t layoutGroupCount = 0, partsToPlace = 0, partsRemaining = 0;
  int32_t manualSheetNo = 0, manualSheetLength = 0, manualSheetWidth = 0;
  uint64_t surplusAppliedFor = 0, sheetsSubtractedFor = 0;
  float prices[4] = {0, 0, 0, 0};
  ProjectDetails details;
  QString projectPath, caption;
  QByteArray savedDigest;
  // One text per entry of StatLabels, in the same order.
  QStringList stats;
  std::unique_ptr<KeptText> report, bill;
  std::vector<std::pair<QPointer<QWidget>, bool>> tabs;
  int currentTab = 0;
  std::vector<std::pair<QPointer<QObject>, bool>> commands;
};

namespace {
// The constructor and Restore pair texts with labels by position in this list, so both must go
// through it.
std::vector<QLabel*> StatLabels(TMainForm& f) {
  return {f.Label34, f.Label33, f.Label32, f.Label31, f.Label30, f.Label29, f.Label41, f.Label55};
}

// Copies the first count entries of a table. A negative count gives an empty vector, and one above
// capacity stops there: 12 with a capacity of 10 copies 10.
template <class T>
std::vector<T> Prefix(const T* table, int32_t count, int32_t capacity) {
  return std::vector<T>(table, table + std::clamp(count, 0, capacity));
}
// The enabled state a command was set to (not the one a disabled tool bar or
// a hidden item makes it show); unknown for a hidden action.
std::optional<bool> CommandEnabled(const QObject* command) {
  if (command->isWidgetType())
    return OwnEnabled(*static_cast<const QWidget*>(command));
  if (const auto* action = qobject_cast<const QAction*>(command))
    return OwnEnabled(*action);
  // Neither a widget nor an action, so the state is read through the property system; an object
  // without that property reads as false.
  return command->property("enabled").toBool();
}
}  // namespace

// The number of exceptions in flight is noted at the start, so that one already unwinding then is
// not taken for a failure of the guarded work.
JobRollback::JobRollback(TMainForm& f)
    : form(f), saved(std::make_unique<Saved>()), exceptionsAtStart(std::uncaught_exceptions()) {
  Saved& s = *saved;
  s.sheets = f.TableList->TakeContents();
  s.parts = f.PartList->TakeContents();
  s.sheetRowCount = f.SheetRowCount;
  s.partRowCount = f.PartRowCount;
  s.sheetListTotal = f.SheetListTotal;
  s.partListTotal = f.PartListTotal;
  // Each table as far as its counts reach: nothing reads beyond them. The
  // part types serve the automatic input and the manual page alike.
  s.placed = Prefix(f.PlacedParts, f.PlacedPartCount, MaxPlacedParts);
  s.offcuts = Prefix(f.Offcuts, f.OffcutCount, MaxOffcuts);
  s.usedSheets = Prefix(f.UsedSheets, f.UsedSheetCount, MaxUsedSheets);
  // With 3 part types and 8 optimizer rows, 8 entries are saved, enough for either user of the
  // table.
  s.partTypes = Prefix(f.PartTypes, std::max(f.PartTypeCount, f.OptimizerRowCount), MaxPartRows);
  // The table may not exist; its vector then stays empty and Restore copies nothing into it.
  if (f.OptimizerRows)
    s.optimizerRows = Prefix(f.OptimizerRows, f.OptimizerRowCount, MaxPartRows);
  s.layoutGroups = Prefix(f.LayoutGroups, f.LayoutGroupCount, MaxLayoutGroups);
  s.placedCount = f.PlacedPartCount;
  s.offcutCount = f.OffcutCount;
  s.usedSheetCount = f.UsedSheetCount;
  s.partTypeCount = f.PartTypeCount;
  s.optimizerRowCount = f.OptimizerRowCount;
  s.layoutGroupCount = f.LayoutGroupCount;
  s.partsToPlace = f.PartsToPlace;
  s.partsRemaining = f.PartsRemaining;
  s.manualSheetNo = f.ManualSheetNo;
  s.manualSheetLength = f.ManualSheetLength;
  s.manualSheetWidth = f.ManualSheetWidth;
  s.surplusAppliedFor = f.SurplusAppliedFor;
  s.sheetsSubtractedFor = f.SheetsSubtractedFor;
  s.prices[0] = f.Price1;
  s.prices[1] = f.Price2;
  s.prices[2] = f.Price3;
  s.prices[3] = f.Price4;
  s.details = f.Details();
  s.projectPath = f.ProjectPath;
  s.caption = f.windowTitle();
  s.savedDigest = f.SavedJobDigest;
  // A missing label still adds an empty text, or the later ones would shift to the wrong label.
  for (QLabel* label : StatLabels(f))
    s.stats << (label ? label->text() : QString());
  s.report = std::make_unique<KeptText>(f.RichEdit1.Raw());
  s.bill = std::make_unique<KeptText>(f.RichEdit2.Raw());
  if (f.PageControl1) {
    for (int i = 0; i < f.PageControl1->count(); ++i)
      s.tabs.emplace_back(f.PageControl1->widget(i), f.PageControl1->isTabVisible(i));
    s.currentTab = f.PageControl1->currentIndex();
  }
  // Commands that are missing or whose state is unknown are not recorded, so Restore leaves them
  // alone.
  for (QObject* command :
       std::initializer_list<QObject*>{f.BAddSurplus, f.TableMinus, f.Print1, f.ToolButton8})
    if (command)
      if (const std::optional<bool> enabled = CommandEnabled(command))
        s.commands.emplace_back(command, *enabled);
}

// A higher count than at construction means this scope is being left by an exception. On a normal
// exit the snapshot is just dropped.
JobRollback::~JobRollback() {
  if (std::uncaught_exceptions() > exceptionsAtStart)
    Restore();
}

void JobRollback::Restore() {
  if (!saved)
    return;
  // Taken out of the member first, so a second call, or the destructor after an explicit Restore,
  // finds nothing to do.
  std::unique_ptr<Saved> taken = std::move(saved);
  Saved& s = *taken;
  TMainForm& f = form;
  f.TableList->PutContents(s.sheets);
  f.PartList->PutContents(s.parts);
  f.SheetRowCount = s.sheetRowCount;
  f.PartRowCount = s.partRowCount;
  f.SheetListTotal = s.sheetListTotal;
  f.PartListTotal = s.partListTotal;
  // Only the saved entries are written. Later ones may still hold newer records, but the counts
  // restored below leave them out.
  std::copy(s.placed.begin(), s.placed.end(), f.PlacedParts);
  std::copy(s.offcuts.begin(), s.offcuts.end(), f.Offcuts);
  std::copy(s.usedSheets.begin(), s.usedSheets.end(), f.UsedSheets);
  std::copy(s.partTypes.begin(), s.partTypes.end(), f.PartTypes);
  if (f.OptimizerRows)
    std::copy(s.optimizerRows.begin(), s.optimizerRows.end(), f.OptimizerRows);
  std::copy(s.layoutGroups.begin(), s.layoutGroups.end(), f.LayoutGroups);
  f.PlacedPartCount = s.placedCount;
  f.OffcutCount = s.offcutCount;
  f.UsedSheetCount = s.usedSheetCount;
  f.PartTypeCount = s.partTypeCount;
  f.OptimizerRowCount = s.optimizerRowCount;
  f.LayoutGroupCount = s.layoutGroupCount;
  f.PartsToPlace = s.partsToPlace;
  f.PartsRemaining = s.partsRemaining;
  f.ManualSheetNo = s.manualSheetNo;
  f.ManualSheetLength = s.manualSheetLength;
  f.ManualSheetWidth = s.manualSheetWidth;
  f.SurplusAppliedFor = s.surplusAppliedFor;
  f.SheetsSubtractedFor = s.sheetsSubtractedFor;
  f.Price1 = s.prices[0];
  f.Price2 = s.prices[1];
  f.Price3 = s.prices[2];
  f.Price4 = s.prices[3];
  // Details gathers these fields into one record, but they go back one by one, so a new field has
  // to be added here too.
  const ProjectDetails& d = s.details;
  f.CoverTitle = d.CoverTitle;
  f.Author = d.Author;
  f.ClientName = d.ClientName;
  f.ClientSurname = d.ClientSurname;
  f.ClientAddress1 = d.ClientAddress1;
  f.ClientAddress2 = d.ClientAddress2;
  f.ClientAddress3 = d.ClientAddress3;
  f.ClientPhone = d.ClientPhone;
  f.ClientNote = d.ClientNote;
  f.ProjectPath = s.projectPath;
  f.setWindowTitle(s.caption);
  f.SavedJobDigest = s.savedDigest;
  const std::vector<QLabel*> labels = StatLabels(f);
  for (size_t i = 0; i < labels.size(); ++i)
    if (labels[i])
      labels[i]->setText(s.stats.value(int(i)));
  s.report->PutBack();
  s.bill->PutBack();
  if (f.PageControl1) {
    // Pages are found by pointer, since their index may have changed. One deleted or removed
    // meanwhile is skipped, and a page added since keeps its visibility.
    for (const auto& [page, visible] : s.tabs)
      if (page && f.PageControl1->indexOf(page) >= 0)
        f.PageControl1->setTabVisible(f.PageControl1->indexOf(page), visible);
    // Follows the visibility, because hiding the current tab makes Qt select another.
    if (s.currentTab >= 0 && s.currentTab < f.PageControl1->count())
      f.PageControl1->setCurrentIndex(s.currentTab);
  }
  // The property name works for widgets and actions alike, so no cast is needed here.
  for (const auto& [command, enabled] : s.commands)
    if (command)
      command->setProperty("enabled", enabled);
  // Last, when the grids and counts hold their saved values again.
  f.UpdateListCaptions();
}
