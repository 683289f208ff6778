#pragma once
// The manual optimiser: lays out one stock sheet at a time by combining
// candidate layouts side by side, generation after generation, and keeps the
// distinct candidates in a pool ordered by their waste on the sheet.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <unordered_set>
#include <vector>

#include <QString>

#include "optimizer/Nova_struct.h"
#include "optimizer/ResultTables.h"

// What the calculation page connects to a run. All may be left empty.
struct NovaCallbacks {
  // Once per generation, before it is built: its number, the size of the
  // pool and the utilisation of the pool's first candidate (0 when empty).
  std::function<void(int32_t generation, std::size_t poolSize, int32_t bestPi)> GenerationStarted;
  // Lets the application handle pending messages (repaints, the Stop
  // button). Called once per generation and, while a generation is built
  // and merged, at intervals well under a tenth of a second. The pool may
  // be read from it; a stop request set in it ends the run without merging
  // the generation being built.
  std::function<void()> ProcessMessages;
  // The run ended on a stop request; the text is the progress window's
  // new caption.
  std::function<void(const QString& caption)> Stopped;
};

class NovaOptimizer {
 public:
  static constexpr int32_t ResultAllSolutionsCreated = 1;
  static constexpr int32_t ResultOptimalReached = 2;
  static constexpr int32_t ResultAllPartsUsed = 3;
  static constexpr int32_t ResultManualStop = -1;
  static constexpr int32_t ResultMax1 = -2;
  static constexpr int32_t ResultMax2 = -3;

  // Positions inside a candidate are 16-bit, so neither sheet side may
  // exceed this.
  static constexpr int32_t MaxSheetSide = 65535;

  // Time in ticks of 100 ns; only differences are used.
  using ClockFunction = std::function<int64_t()>;

  NovaOptimizer();

  // Seeds a run for one sheet from typeCount part rows. Returns false, after
  // writing a diagnostic line, when the input is refused or no piece fits.
  bool Init(const OptimizerPartRow* rows, uint32_t typeCount, uint32_t maxCombinations, float alpha,
            int32_t sheetLength, int32_t sheetWidth, uint32_t targetPercent);
  // Runs the generations; returns the result code, also kept for
  // StopReasonText. Throws std::bad_alloc when a generation runs out of
  // memory (GetErrorText then says so).
  int32_t GenSol();
  // Back to the constructed state: lists empty, no availability.
  void Reset();
  // True inside GenSol. The callbacks run inside it; Init, GenSol and Reset
  // must not be called from them.
  bool IsRunning() const { return Running; }

  int32_t GetSheetLength() const { return SheetLength; }
  int32_t GetSheetWidth() const { return SheetWidth; }
  QString StopReasonText() const { return StopReasonText(Result); }
  static QString StopReasonText(int32_t resultCode);
  QString ElapsedText() const;

  // The candidates for browsing, best first once a generation was merged.
  const std::vector<NovaSolution>& GetPool() const { return Pool; }
  std::size_t PoolSize() const { return Pool.size(); }
  const NovaSolution& PoolAt(std::size_t index) const { return Pool.at(index); }

  const std::vector<NovaSolution>& GetNewest() const { return Newest; }
  const std::vector<NovaSolution>& GetUnderConstruction() const { return UnderConstruction; }
  int32_t GetResult() const { return Result; }
  int32_t GetGeneration() const { return Generation; }
  float GetAlpha() const { return Alpha; }
  uint32_t GetTypeCount() const { return TypeCount; }
  // Largest number of pieces of row typeIndex a candidate may hold.
  uint32_t GetAvailability(uint32_t typeIndex) const;
  const QString& GetErrorText() const { return ErrorText; }

  void SetCallbacks(NovaCallbacks callbacks) { Callbacks = std::move(callbacks); }
  // The flag the Stop button sets; read between generations and whenever
  // messages were processed. Null: never stopped.
  void SetStopFlag(const volatile bool* flag) { StopFlag = flag; }
  // Null restores the steady clock.
  void SetClock(ClockFunction clock);
  // Where diagnostic lines go; null restores the standard error stream.
  void SetDiagnostics(std::ostream* stream);

  // The most internal waste a combination with the given bounding area may
  // have in a generation: twice the generation times alpha x area, without
  // wrapping (saturates instead).
  static uint64_t WasteLimit(float alpha, uint64_t boundingArea, int32_t generation);

 private:
  int32_t Generate();
  bool CountsFit(std::size_t poolIndex, std::size_t newestIndex);
  int32_t CombineWidth(std::size_t poolIndex, std::size_t newestIndex);
  int32_t CombineLength(std::size_t poolIndex, std::size_t newestIndex);
  int32_t Combine(const NovaSolution& a, const NovaSolution& b, bool acrossWidth);
  int32_t addPartialSolutions();
  void NextGeneration();

  NovaSolution MakeSeed(const OptimizerPartRow& row, uint32_t typeIndex, bool turned) const;
  void AppendStrip(const NovaSolution& seed, uint32_t count, bool alongLength);
  void SetFigures(NovaSolution& c) const;
  void AddToPoolKeys(const NovaSolution& c);
  void OrderPool(std::size_t orderedPrefix);
  int64_t Now() const;
  // Processes messages when enough time has passed; true when a stop was
  // requested.
  bool PollMessages();
  bool StopRequested() const { return StopFlag != nullptr && *StopFlag; }

  std::vector<NovaSolution> Pool;
  std::vector<NovaSolution> Newest;
  std::vector<NovaSolution> UnderConstruction;
  int64_t StartTime = 0;
  int64_t EndTime = 0;
  bool AllPartsUsed = false;
  int32_t Result = 0;
  uint32_t TargetPercent = 0;
  int32_t Generation = 0;
  uint32_t MaxCombinations = 0;
  float Alpha = 0;
  uint32_t TypeCount = 0;
  int32_t SheetLength = 0;
  int32_t SheetWidth = 0;
  uint64_t SheetArea = 0;
  std::unique_ptr<uint32_t[]> Availability;
  QString ErrorText;

  // Rows that allow at least one piece: a pair uses every available piece
  // when it holds exactly the availability of that many rows.
  uint32_t AvailableRows = 0;
  // (TotalArea << 32) | InternalWaste of every pool member; both fit 32 bits
  // on sheets the positions can hold.
  std::unordered_set<uint64_t> PoolKeys;
  // The pool is ordered by TW after the first merge; Init leaves it as made.
  bool PoolOrdered = false;
  bool Running = false;

  NovaCallbacks Callbacks;
  const volatile bool* StopFlag = nullptr;
  ClockFunction Clock;
  std::ostream* Diagnostics = nullptr;
  int64_t LastMessages = 0;  // when messages were last processed
  uint64_t Work = 0;         // work done since the clock was last read
};
