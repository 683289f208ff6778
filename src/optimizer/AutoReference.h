#pragma once
// The automatic optimiser written out step by step, one trial after another
// on one thread, with a full copy of the pieces per trial and plain scans.
// It is the yardstick for AutoOptimizer: for the same input and seed both
// must give the same result (the tests check it, the benchmark times it).
// The program itself runs AutoOptimizer.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "optimizer/Auto_struct.h"
#include "optimizer/ResultTables.h"

class AutoReferenceOptimizer {
 public:
  using ProgressFn = std::function<void(int32_t position)>;

  // Checks the input as AutoOptimizer does (throws Exception) and makes one
  // solution per trial holding every piece. The arrays must stay unchanged
  // until Run returns.
  void Init(const OptimizerPartRow* partRows, const UsedSheetRecord* sheets, int32_t partRowCount,
            int32_t sheetCount, int32_t trialCount);
  void SetSeed(uint64_t seed) { RunSeed = seed; }
  void SetProgress(ProgressFn progress) { Progress = std::move(progress); }
  // Runs the trials in order, then ranks the solutions; returns 0.
  int Run();
  // The first solution in the form AutoOptimizer gives its result.
  AutoResult Result() const;

  std::vector<AutoSolution> solutions;
  std::vector<FreeRect> freeRects;
  int32_t trialCount = 0;
  int32_t sheetCount = 0;
  int32_t partRowCount = 0;
  const UsedSheetRecord* sheets = nullptr;
  const OptimizerPartRow* partRows = nullptr;
  int32_t currentTrial = 0;
  bool noChange = true;
  int32_t placedCount = 0;
  int32_t currentSerial = 0;  // the sheet being filled

 private:
  void RunTrial(int32_t trial);
  bool FitPart(int32_t piece);
  bool PlacePart(int32_t piece, int32_t sheetIndex);
  void MergeFreeRects();
  // Whether the pieces of the sheet being filled and the free rectangles,
  // with A and B replaced by their union, can still be cut apart.
  bool JoinKeepsCuttable(size_t a, size_t b, const FreeRect& joined) const;
  void CollectLeftovers(int32_t sheetIndex);
  int32_t RepeatSheetPattern(int32_t sheetSerial);
  static bool CompareSolutions(const AutoSolution& a, const AutoSolution& b);
  static bool CompareFreeRects(const FreeRect& a, const FreeRect& b) { return a.score < b.score; }

  uint64_t RunSeed = 0;
  ProgressFn Progress;
  std::optional<AutoTrialRandom> Random;
  int32_t FailedTrials = 0;
};
