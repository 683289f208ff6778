#pragma once
// The printed cutting diagrams and the cover page. A layout group is drawn
// to scale with its parts, offcuts and title, together with the page's
// header, date line and footer; the diagram document puts one, two or four
// layouts on a page; the cover page shows the project details. Everything is
// drawn in device pixels on a print surface, so tests can record the pages.
#include "app/ProjectDetails.h"
#include "optimizer/ResultTables.h"
#include "platform/PrintSurface.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

// What the printouts read of the result, the lists, the settings and the
// project. The tables are the main form's; counts beyond their capacity
// and records that point outside them are not followed.
struct PrintJobData {
  const LayoutGroupRecord* LayoutGroups = nullptr;
  int32_t LayoutGroupCount = 0;
  const UsedSheetRecord* UsedSheets = nullptr;
  int32_t UsedSheetCount = 0;
  const PlacedPartRecord* PlacedParts = nullptr;
  int32_t PlacedPartCount = 0;
  const OffcutRecord* Offcuts = nullptr;
  int32_t OffcutCount = 0;
  // Cell texts of PartList and TableList by (column, row); a part's
  // lengths read back exactly (as PartCellExact gives them); a sheet row
  // the result's sheets no longer come from reads empty.
  std::function<QString(int, int)> PartCell;
  std::function<QString(int, int)> SheetCell;
  // LanguageTexts by number.
  std::function<QString(int)> Text;

  int32_t DimStyle = 0;
  int32_t AreaStyle = 0;
  int32_t BladeWith = 0;
  int32_t UsableOffcutMinLength = 0;
  int32_t LayoutSrafura = 0;
  int32_t PrnCounter = 0;
  QString CompanyName;
  QString CompanyDetails;
  QString DateFormat;

  ProjectDetails Details;
  QString ProjectPath;

  // The moment the job prints (date lines).
  QDateTime Now;
};

// Layouts per page: mode 0 one (landscape), 1 two (portrait), 2 four
// (landscape).
int LayoutsPerPage(int mode);

// The diagram page in device pixels: the printable page PW x PH, the usable
// width UW and height UH, the left and top offsets MX and MY, and the
// point step P (whole pixels per point).
struct DiagramPageGeometry {
  int PW = 0;
  int PH = 0;
  int UW = 0;
  int UH = 0;
  int MX = 0;
  int MY = 0;
  int P = 0;
};
DiagramPageGeometry MakeDiagramPageGeometry(int pageWidth, int pageHeight, int pixelsPerInch);

// Top-left corner of the slot-th layout (from 0) on a page of the mode.
struct SlotOrigin {
  double X = 0;
  double Y = 0;
};
SlotOrigin DiagramSlotOrigin(int mode, int slot, const DiagramPageGeometry& page);

// Draws layout group j with its top-left corner at (x0, y0), and the page's
// header, date line, footer and the layout's title line. `pageNumber` is the
// page's number in the header. False, with nothing drawn, when no placed part
// lies on the group's sheet or the group names no sheet with a size.
bool DrawPrintedLayout(TCanvas& canvas, const PrintJobData& data, int32_t j, int mode, int x0, int y0,
                       const DiagramPageGeometry& page, int pageNumber);

// The pages of the diagram document (begun and ended by the caller): the
// layouts first to last, `copies` times, each copy from a fresh page. The
// range is held to the layout groups; layouts that cannot be drawn take no
// slot, and no page is begun without a layout on it.
void PrintDiagramPages(TPrintSurface& surface, const PrintJobData& data, int32_t first, int32_t last,
                       int mode, int copies);

// The cover page (a document of its own, begun and ended by the caller):
// the title, the client and the project's author, company and date.
void PrintCoverPage(TPrintSurface& surface, const PrintJobData& data);

// "ID-01" and the job number with at least six digits.
QString PrintJobId(int32_t prnCounter);
// The file name of a project path, without its folders ("/" or "\").
QString ProjectFileName(const QString& path);
