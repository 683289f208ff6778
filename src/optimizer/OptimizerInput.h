#pragma once
// The optimisers' input made from the two lists: the stock expanded into
// one record per physical sheet, the part rows with saw kerf and edge bands
// applied, and the order in which the lists are shown afterwards (stock by
// ascending area, parts by descending area).
#include <QString>
#include <cstdint>
#include <vector>

#include "optimizer/ResultTables.h"

// A TableList data row as read from the grid (lengths in tenths of a mm;
// -1 for a cell that does not read as a length or an integer).
struct SheetRowValues {
  int32_t Length = 0;
  int32_t Width = 0;
  int32_t Quantity = 0;
};

// A PartList data row as read from the grid. A band thickness below 0 means
// its cell does not read as a length.
struct PartRowValues {
  int32_t Length = 0;
  int32_t Width = 0;
  int32_t Quantity = 0;
  int32_t NoRotate = 0;                 // column 5
  int32_t LengthEdgeBands[2] = {0, 0};  // columns 10 and 11
  int32_t WidthEdgeBands[2] = {0, 0};   // columns 12 and 13
};

// A pair of band cells that could not be read; both bands of the pair are
// then left out. Row is the PartList row after the re-ordering (from 1).
struct BandWarning {
  int32_t Row = 0;
  bool WidthEdges = false;  // false: columns 10 and 11, true: columns 12 and 13
};

struct OptimizerInput {
  // Grid row k + 1 shows the given row at index Order[k] (both from 0).
  std::vector<int32_t> SheetOrder;
  std::vector<int32_t> PartOrder;
  std::vector<UsedSheetRecord> UsedSheets;  // one per physical sheet, Serial 1, 2, ...
  std::vector<OptimizerPartRow> PartRows;   // one per part row, in the new order
  std::vector<PartTypeRecord> PartTypes;    // the same five values
  int32_t PartsToPlace = 0;                 // sum of the part quantities
  std::vector<BandWarning> BandWarnings;    // in the order they are to be shown
};

// Builds the input from the rows in their current grid order. Throws
// Exception naming the first fault before anything is built: an empty list,
// more rows than the grids hold, a length, width or quantity that did not
// read (or a size of 0), a part smaller than its kerf-and-band adjustment
// allows, more than MaxUsedSheets sheets or MaxPlacedParts pieces.
OptimizerInput MakeOptimizerInput(const std::vector<SheetRowValues>& sheets,
                                  const std::vector<PartRowValues>& parts, uint16_t bladeWith);

// Length x width, 64-bit.
uint64_t RowArea(int32_t length, int32_t width);

// The row orders of the two lists: an exchange sort over the rows (rows i
// and j > i are exchanged when row j's area is smaller, for parts larger),
// which can change the order of rows of equal area, exactly as the lists
// have always been ordered; worked out in n log n steps, not by swapping.
// Order[k] is the index of the row that goes to place k.
std::vector<int32_t> SheetAreaOrder(const std::vector<uint64_t>& areas);
std::vector<int32_t> PartAreaOrder(const std::vector<uint64_t>& areas);

// The warning for an unreadable pair of band cells, quoting the first cell
// of the pair and the part's length and width as the grid shows them.
QString BandDataWarningText(const QString& bandText, const QString& lengthText, const QString& widthText);

// The automatic optimiser's number of trials for the autoparam setting:
// 100, 300 or 500; a value the settings file should not hold gives 500.
int32_t AutoTrialCount(int32_t autoparam);
