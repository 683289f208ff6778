#pragma once
// Reduces the used sheets of a result to its distinct cutting layouts, each
// with the number of sheets cut with it, and counts per sheet-list row the
// sheets that carry parts.
#include "optimizer/ResultTables.h"

#include <cstdint>

struct LayoutGroupingInput {
  const UsedSheetRecord* usedSheets = nullptr;
  int32_t usedSheetCount = 0;
  const PlacedPartRecord* placedParts = nullptr;
  int32_t placedPartCount = 0;
  int32_t sheetRowCount = 0;
  bool printDuplicate = false;
};

// Writes groups[0..count) and sheetRowUseCount[1..sheetRowCount]; returns the
// group count. groups must hold MaxLayoutGroups records and sheetRowUseCount
// MaxSheetRows + 1 entries. Records that point outside the tables are ignored.
int32_t GroupLayoutsCore(const LayoutGroupingInput& input, LayoutGroupRecord* groups, int32_t* sheetRowUseCount);
