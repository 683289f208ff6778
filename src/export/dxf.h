#pragma once
// The DXF drawing of a cutting result: every distinct layout drawn as the
// outlines, dimensions and names of its parts and offcuts with one header
// line, layout stacked above layout. The header, the tables and the end of
// the file are the chosen release's templates; the records between them are
// written here in the form of that release. Pure: a plain copy of the job
// and of the dialog's settings goes in, the lines of the file come out.
#include "optimizer/ResultTables.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

// --- Entity records ---
// Each appends one record, two lines per group (the code, then the value),
// in the form of the release named by `version` (compared exactly). A
// record that carries handles takes them from `handle`, adding 1 before
// each one it writes.

// One entry of the LAYER table; an unknown release gets the plain entry.
void WriteDxfLayer(const QString& version, const QString& layer, int32_t& handle, int32_t colour,
                   QStringList& lines);
// A closed rectangle through (x1, y1), (x2, y1), (x2, y2), (x1, y2); nothing
// for an unknown release.
void WriteDxfRectangle(const QString& version, const QString& layer, int32_t& handle, float x1, float y1,
                       float x2, float y2, QStringList& lines);
// A text with its insertion point at (x, y); nothing for an unknown release.
void WriteDxfText(const QString& version, const QString& layer, const QString& text, int32_t& handle, float x,
                  float y, int32_t height, QStringList& lines);

// A real value as DXF reads it: 15 significant digits, the point as decimal
// separator whatever the regional format.
QString DxfReal(double value);
// A handle: upper-case hexadecimal, at least four digits.
QString DxfHandle(int32_t handle);

// --- The document ---

// The six drawn items, by their position in the settings file.
enum DxfItemKind : int {
  DxfPartOutline = 0,
  DxfPartName = 1,
  DxfPartDimension = 2,
  DxfOffcutOutline = 3,
  DxfOffcutDimension = 4,
  DxfLayoutHeader = 5
};
constexpr int DxfItemCount = 6;
constexpr int DxfLayerCount = 6;

struct DxfLayerSetting {
  QString Name;  // not used for the first layer, which is always "0"
  int32_t Colour = 0;
};

struct DxfItemSetting {
  QString Layer;  // the layer's name as the item's list shows it
  bool Output = false;
};

// What the export dialog holds when Export is pressed.
struct DxfSettings {
  QString Version;  // release name
  QStringList H1, H2, H3;
  DxfLayerSetting Layers[DxfLayerCount];
  DxfItemSetting Items[DxfItemCount];
};

// The cells of one part row that the drawing uses (display texts).
struct DxfPartRow {
  QString Length;        // column 1
  QString Width;         // column 2
  QString Initials;      // column 4
  QString Thickness[4];  // columns 10 to 13: length edges, then width edges
  QString Extra[4];      // columns 14 to 17: the third band field, same order
};

// The job as the drawing needs it.
struct DxfJob {
  std::vector<LayoutGroupRecord> LayoutGroups;
  std::vector<PlacedPartRecord> PlacedParts;
  std::vector<OffcutRecord> Offcuts;
  std::vector<UsedSheetRecord> UsedSheets;       // sheet n at index n - 1
  std::map<int32_t, QString> SheetDescriptions;  // column 4 of the sheet list, by row
  std::map<int32_t, DxfPartRow> PartRows;        // by part list row
  int32_t DimStyle = 0;
  int32_t AreaStyle = 0;
  int32_t BladeWith = 0;
};

// A text as every release and reader takes it, whatever code page the file
// names: each character outside ASCII becomes the DXF escape \U+XXXX (four
// hex digits); one beyond four digits becomes '?'.
QString EscapeNonAscii(const QString& text);

// The whole file, one DXF line per entry, all ASCII: texts escaped as above.
QStringList BuildDxfDocument(const DxfJob& job, const DxfSettings& settings);
