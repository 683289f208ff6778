#pragma once
// The stock updates from a result, on plain data: which offcuts are usable
// stock sheets, and what taking the used sheets off the stock leaves.
#include "optimizer/ResultTables.h"

#include <QString>
#include <cstdint>
#include <vector>

struct OffcutSize {
  int32_t Length = 0;
  int32_t Width = 0;
};

// The usable size of every offcut that qualifies as stock, in table order.
// One kerf is taken off each side of an offcut unless it reaches the end of
// its sheet on that side; each size must reach its own threshold in the
// orientation the offcut lies in, and no size below zero qualifies. Offcuts
// on a sheet number outside the used sheets are passed over.
std::vector<OffcutSize> UsableOffcuts(const OffcutRecord* offcuts, int32_t offcutCount,
                                      const UsedSheetRecord* sheets, int32_t sheetCount, uint16_t bladeWidth,
                                      int32_t minLength, int32_t minWidth);

// One row of the sheet list: its size in tenths of a millimetre (-1 when
// the text does not read) and its quantity.
struct StockRow {
  int32_t Length = 0;
  int32_t Width = 0;
  int32_t Quantity = 0;
};

struct StockSubtraction {
  std::vector<int32_t> Quantities;  // per row, after the subtraction
  std::vector<bool> Changed;        // per row: its quantity went down
  std::vector<int> Kept;            // rows (0-based) that stay, in order
};

// Every used sheet that carries a placed part takes one off the first row
// of its size that still has some; rows left at 0 go.
StockSubtraction SubtractUsedSheets(const std::vector<StockRow>& rows, const UsedSheetRecord* sheets,
                                    int32_t sheetCount, const PlacedPartRecord* placed, int32_t placedCount);

// A fingerprint of a result's tables, so the same result can be told apart
// from a new one. Never 0.
uint64_t ResultFingerprint(const PlacedPartRecord* placed, int32_t placedCount, const OffcutRecord* offcuts,
                           int32_t offcutCount, const UsedSheetRecord* sheets, int32_t sheetCount);
