#pragma once
// The automatic optimiser: a randomised multi-start greedy guillotine packer
// over free rectangles that lays every piece of a job out on the stock
// sheets in one run and keeps the best of its trials.
//
// Each trial fills the sheets one after another. On a sheet every unplaced
// piece is tried, in the trial's order, against the free rectangles; a piece
// that fits goes into the rectangle that leaves the smallest gap, whose rest
// is split by one guillotine cut; rectangles sharing a full edge are merged
// after each pass over the pieces where the sheet stays cuttable, and passes repeat until one places
// nothing. A filled sheet's pattern is then copied onto the following sheets
// of the same stock row for as long as the remaining pieces allow. Every
// sheet, pieces and leftovers together, can be cut with guillotine cuts. The first
// half of the trials keeps the input order of the pieces, the second half
// shuffles it (with five part rows or more); every split direction is drawn.
//
// Trials run on several threads; the result is the same for any number of
// threads, and a seed gives the same result every time.
#include <cstdint>
#include <functional>
#include <vector>

#include "optimizer/AutoFreeRects.h"
#include "optimizer/Auto_struct.h"
#include "optimizer/ResultTables.h"

// Checks the input of a run and throws Exception with a message naming the
// fault: a count out of range, a quantity below 0, a length or width of 0 or
// less, a PartId below 1 or repeated, sheets not numbered 1, 2, 3, ... in
// order, more pieces than the placed-part table holds, no trials.
void ValidateAutoInput(const OptimizerPartRow* partRows, const UsedSheetRecord* sheets, int32_t partRowCount,
                       int32_t sheetCount, int32_t trialCount);

class AutoOptimizer {
 public:
  // Called once per trial, in trial order, on the thread that called Run,
  // with the progress bar position: trial index * 100 / trial count.
  using ProgressFn = std::function<void(int32_t position)>;

  // The seed is random until SetSeed; the thread count is the number of cores.
  AutoOptimizer();

  // Copies and checks the input (ValidateAutoInput); throws Exception on bad
  // input, leaving the object unusable. The arrays are not kept.
  void Init(const OptimizerPartRow* partRows, const UsedSheetRecord* sheets, int32_t partRowCount,
            int32_t sheetCount, int32_t trialCount);

  void SetSeed(uint64_t seed) { RunSeed = seed; }
  uint64_t Seed() const { return RunSeed; }
  // 0 or less: one thread per core.
  void SetThreadCount(int32_t threads) { ThreadCount = threads; }
  void SetProgress(ProgressFn progress) { Progress = std::move(progress); }
  // Cuttable unless set: the program always runs it so.
  void SetMergeRule(AutoMergeRule rule) { Rule = rule; }

  // Runs every trial and keeps the best (Result). Returns 0. An exception
  // thrown by the progress callback stops the run and is passed on.
  int Run();

  const AutoResult& Result() const { return Best; }

  int32_t trialCount = 0;
  int32_t sheetCount = 0;
  int32_t partRowCount = 0;

 private:
  std::vector<OptimizerPartRow> PartRows;
  std::vector<UsedSheetRecord> Sheets;
  uint64_t RunSeed = 0;
  int32_t ThreadCount = 0;
  ProgressFn Progress;
  AutoMergeRule Rule = AutoMergeRule::Cuttable;
  AutoResult Best;
  bool Ready = false;
};
