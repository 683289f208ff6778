#pragma once
// Geometry of a layout drawn to scale in a box, the offcut hatch and the
// re-split of two adjacent offcuts. Pure code: the diagram view, its mouse
// handlers and the printed diagrams share it.
#include "optimizer/ResultTables.h"
#include "platform/Canvas.h"

#include <QString>
#include <cstdint>
#include <functional>

// Sheet units (tenths of a millimetre) per pixel, so that the whole sheet
// fits into the box from its top-left corner: the larger of length / box
// width and width / box height, in single precision. 0 when no scale has a
// meaning (an empty box, a sheet without size).
float DiagramScale(int32_t sheetLength, int32_t sheetWidth, int boxWidth, int boxHeight);

// A sheet coordinate (or a sum of them divided by `divisor`) in pixels,
// computed in single precision and truncated toward zero; far-off values of
// damaged results are held to the 16-bit range.
int SheetToPixel(int64_t value, float scale, int divisor = 1);
// A pixel position worked out in floating point, truncated toward zero and
// held to the 16-bit range.
int TruncatePixel(float pixels);

// Where a text of `extent` pixels starts when it is held within the pixels
// low to high (high exclusive): moved back from the far side first, then
// from the near side, which wins when the text is larger than the room.
int HeldWithin(int start, int extent, int low, int high);

// The pixel rectangle of an item of the sheet.
TRect ItemPixelRect(int32_t x, int32_t y, int32_t x1, int32_t y1, float scale);

// The used sheet that layout group `position` is drawn from; null when the
// position or the group's sheet number names nothing.
const UsedSheetRecord* LayoutSheet(const LayoutGroupRecord* groups, int32_t groupCount,
                                   const UsedSheetRecord* sheets, int32_t sheetCount, int32_t position);

// The offcut sizes shown to the user: the rectangle less one saw kerf,
// except along a side where the offcut reaches the sheet's far edge (there
// was no cut); never below 0.
int32_t OffcutShownLength(const OffcutRecord& offcut, int32_t sheetLength, int32_t bladeWidth);
int32_t OffcutShownWidth(const OffcutRecord& offcut, int32_t sheetWidth, int32_t bladeWidth);

// Dotted diagonal lines `spacing` pixels apart along the top edge, running
// down-left at 45 degrees from the top or right edge to the left or bottom
// edge. The pen stays dotted. A spacing below 1 is taken as 1, so the hatch
// always ends.
void HatchRect(TCanvas& canvas, int left, int top, int right, int bottom, int spacing);

enum class OffcutPairResult {
  NotAdjacent,  // neither beside nor below the other: nothing to do
  Unchanged,    // adjacent, but the two do not form an L that can be cut anew
  Split         // the records were rewritten
};

// Two offcuts that lie side by side or one below the other and share
// exactly one end of their common line form an L; the first record (the left
// or upper one) becomes the strip across both over their common extent, the
// second the rest of the larger one. `picked` decides which is first when
// both start at the same place. Sheet numbers are left alone.
OffcutPairResult ResplitOffcuts(OffcutRecord& picked, OffcutRecord& hovered);

// The texts a part is labelled with on a diagram: its finished sizes (less
// the band thicknesses of the two edges across each) with their band marks,
// along and across the sheet as the part lies, and its initials. `cell`
// gives the part row's cell texts; a size that does not read counts as 0.
// The printed diagrams also trim the band thickness cells, the screen does not.
struct PartLabelTexts {
  QString Top;   // along the part's horizontal extent on the sheet
  QString Side;  // along its vertical extent
  QString Initials;
};
PartLabelTexts MakePartLabelTexts(const std::function<QString(int col)>& cell, bool rotated, int32_t dimStyle,
                                  bool trimBandCells);
