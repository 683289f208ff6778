#pragma once
// Jobs for the automatic optimiser's tests and a checker of its layouts.
#include <cstdint>
#include <string>
#include <vector>

#include "optimizer/AutoFreeRects.h"
#include "optimizer/Auto_struct.h"
#include "optimizer/ResultTables.h"

struct AutoJob {
  std::vector<OptimizerPartRow> Parts;
  std::vector<UsedSheetRecord> Sheets;
};

struct StockRow {
  int32_t Length;
  int32_t Width;
  int32_t Quantity;
};

// One sheet record per physical sheet, Serial 1, 2, ... and SheetRow 1, 2, ...
std::vector<UsedSheetRecord> MakeSheets(const std::vector<StockRow>& rows);

OptimizerPartRow MakePart(int32_t length, int32_t width, int32_t quantity, int32_t partId,
                          int32_t noRotate = 0);

// A random job drawn from the seed: one to four stock rows, up to fourteen
// part rows, some that may not turn, some that fit no sheet, and sizes that
// often divide a sheet exactly, so that filled extents, merges and pattern
// copies all happen.
AutoJob RandomAutoJob(uint32_t seed);

// A furniture-like job from the seed: one or two stock rows of full-size
// boards, carcass parts, shelves, doors and backs in whole multiples of
// `step` millimetres, 4 mm kerf, some rows that may not turn (grain).
AutoJob RandomFurnitureJob(uint32_t seed, int32_t step);
// A bin-packing job from the seed: square sheets, random items, no kerf;
// with noRotate some rows may not turn.
AutoJob RandomBinJob(uint32_t seed, bool noRotate);

// A job of minRows to maxRows part rows, mostly single pieces of many sizes, on
// square sheets and half sheets: the optimiser then looks for its next row
// through its index of rows.
AutoJob RandomManyRowsJob(uint32_t seed, int32_t minRows = 130, int32_t maxRows = 260);

// Runs the optimiser on the job.
AutoResult RunAuto(const AutoJob& job, int32_t trials, uint64_t seed, int32_t threads,
                   AutoMergeRule rule = AutoMergeRule::Cuttable);
AutoResult RunAutoReference(const AutoJob& job, int32_t trials, uint64_t seed);

// The faults of a result as text, empty when it is sound: every piece lies
// inside its sheet with its part's extents (swapped only when turned, never
// for a part that may not turn), no two pieces overlap, offcuts lie inside
// the sheet and overlap neither a piece nor each other, pieces and offcuts
// cover every used sheet exactly, the pieces of each sheet and its pieces
// and offcuts together can be cut apart with guillotine cuts, no part has
// more pieces placed than it asked for, and the counts agree with the
// records.
std::string LayoutFaults(const AutoJob& job, const AutoResult& result);

// Both results equal in every record and measure; empty when they are.
std::string ResultDifferences(const AutoResult& a, const AutoResult& b);
