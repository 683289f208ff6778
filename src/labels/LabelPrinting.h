#pragma once
// Label printing: which labels a result gives (every piece of every part
// row, every sheet cut with each layout, every offcut of usable size), in
// which cell of which page each lands, and what it carries.
#include "app/ProjectDetails.h"
#include "labels/LabelFile.h"
#include "labels/LabelLayout.h"
#include "optimizer/ResultTables.h"
#include "platform/Canvas.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// A row of the part list as the labels read it.
struct LabelPartRow {
  QString Length;  // display texts
  QString Width;
  QString Quantity;  // a whole number
  QString Initials;  // the part's name
  QString Bands[4];  // band codes of the two length edges, then the two width edges; "-": none
};

// A row of the sheet list as the labels read it.
struct LabelSheetRow {
  QString Length;
  QString Width;
  QString Description;
};

// Everything of the job and the result that labels show.
struct LabelPrintJob {
  std::vector<LabelPartRow> PartRows;    // PartList rows 1 to PartRowCount
  std::vector<LabelSheetRow> SheetRows;  // TableList rows from 1
  std::vector<LayoutGroupRecord> Groups;
  // Record i: the sheet with serial i + 1; SheetRow 0 when the list no
  // longer holds its row (the label then shows the sheet's own size).
  std::vector<UsedSheetRecord> UsedSheets;
  std::vector<OffcutRecord> Offcuts;
  int32_t BladeWith = 0;
  int32_t UsableOffcutMinLength = 0;
  int32_t UsableOffcutMinWidth = 0;
  int32_t DimStyle = 0;
  QString CompanyName;
  ProjectDetails Details;
  QString DateFormat;
  QDateTime Now;         // the time printed on the labels
  QString BandNames[4];  // the headings of the four band columns
};

// An offcut's size without the saw kerf: one kerf off each side that does
// not reach the far end of its sheet.
struct OffcutLabelSize {
  int32_t Length = 0;
  int32_t Width = 0;
};
// `sheet` is the offcut's own sheet; null when the result has none for it
// (both kerfs are then taken off).
OffcutLabelSize OffcutSizeForLabel(const OffcutRecord& offcut, const UsedSheetRecord* sheet,
                                   int32_t bladeWith);
bool IsUsableOffcut(const OffcutLabelSize& size, int32_t minLength, int32_t minWidth);

// One label to print: its kind, and the part row (from 1), the layout group
// (from 0) or the offcut (from 0) it is made for.
struct PlannedLabel {
  int Kind = LabelKind::Part;
  int32_t Entry = 0;
  bool operator==(const PlannedLabel&) const = default;
};

// Most labels one print makes (some thousand pages): a larger quantity is
// surely a typing error and would keep the printer busy for days.
constexpr int64_t MaxPrintLabels = 100000;

// The labels of the kinds asked for, in the order parts, used sheets,
// offcuts. A part row of quantity below 1 and a layout group of repeat count
// below 1 get none. ELabelFileError when a quantity is not a whole number or
// there would be more than MaxPrintLabels labels.
std::vector<PlannedLabel> PlanLabels(const LabelPrintJob& job, bool parts, bool usedSheets, bool offcuts);

// The printer's resolution and the offset of its printable area.
struct LabelPrinterMetrics {
  int LogPixelsX = 600;
  int LogPixelsY = 600;
  int PhysicalOffsetX = 0;
  int PhysicalOffsetY = 0;
};

// The lines a label carries, with the font each is drawn in.
struct LabelLine {
  QString Text;
  int FontSize = 0;
  bool Bold = false;
  bool Draw = true;       // false: the line is taken but nothing is drawn
  bool MovesDown = true;  // false: the band line when it is empty
};
std::vector<LabelLine> LabelLines(const PlannedLabel& label, const LabelPrintJob& job,
                                  const LabelKindContent& content);

// Draws the labels page after page on the canvas: a new page (newPage) only
// when a label needs one. `content` holds parts, used sheets and offcuts at
// 0, 1 and 2; `sheet` is the style in millimetres, its margins measured from
// the paper's edge.
void DrawLabelPages(TCanvas& canvas, const std::function<void()>& newPage,
                    const std::vector<PlannedLabel>& labels, const LabelPrintJob& job,
                    const LabelSheetGeometry& sheet, const LabelKindContent content[3],
                    const LabelPrinterMetrics& metrics, const QString& fontName);
