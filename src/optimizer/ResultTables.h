#pragma once
// The records of the optimisers' input and of a result, held in fixed
// tables inside the main form. Lengths in tenths of a millimetre.
#include <cstdint>

constexpr int MaxPartRows = 10000;       // part rows given to a calculation
constexpr int MaxSheetRows = 10000;      // rows of TableList
constexpr int MaxUsedSheets = 5000;      // physical sheets of one calculation
constexpr int MaxPlacedParts = 10000;    // placed pieces of one result
// Offcuts of one result. Both optimisers leave at most one more leftover
// on a sheet than it holds pieces (each piece splits one free rectangle
// into at most two), so every result the lists allow keeps all of its
// offcuts. Project files of earlier versions hold at most 10,000.
constexpr int MaxOffcuts = MaxPlacedParts + MaxUsedSheets;
constexpr int MaxLayoutGroups = 10000;   // distinct layouts
constexpr int MaxBandTypes = 50;         // edge-band types
constexpr int LanguageTextCount = 600;   // texts 0 to 599
constexpr int RecentFileCount = 5;

// One part row as both optimisers take it (28 bytes).
struct OptimizerPartRow {
  int32_t Length = 0;
  int32_t Width = 0;
  int32_t Quantity = 0;
  int32_t PartId = 0;    // row of PartList, from 1
  int32_t NoRotate = 0;  // 0: may be turned by 90 degrees
  int32_t Spare1 = 0;
  int32_t Spare2 = 0;
};
static_assert(sizeof(OptimizerPartRow) == 28);

// One physical stock sheet.
struct UsedSheetRecord {
  int32_t Length = 0;
  int32_t Width = 0;
  int32_t RowQuantity = 0;
  int32_t Serial = 0;    // index + 1; the SheetNo of the results
  int32_t SheetRow = 0;  // row of TableList, from 1
};

// One part row with its remaining quantity.
struct PartTypeRecord {
  int32_t Length = 0;
  int32_t Width = 0;
  int32_t Quantity = 0;
  int32_t PartId = 0;
  int32_t NoRotate = 0;
};

// One placed piece: the cell it takes on its sheet, kerf included.
struct PlacedPartRecord {
  int32_t SheetNo = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t X1 = 0;
  int32_t Y1 = 0;
  int32_t Rotated = 0;
  int32_t PartId = 0;
  int32_t Spare1 = 0;
  int32_t Spare2 = 0;
};

// One leftover rectangle.
struct OffcutRecord {
  int32_t SheetNo = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t X1 = 0;
  int32_t Y1 = 0;
};

// One distinct cutting layout with the number of sheets cut with it.
struct LayoutGroupRecord {
  int32_t SheetNo = 0;
  int32_t RepeatCount = 0;
};
