#pragma once
// A plain, step-by-step manual optimiser kept as the yardstick for the fast
// one: dense type counts, full copies of both candidates for every
// combination, a linear search of the pool and a full sort after every
// merge. Ties are ordered stably (first made first), as in the program.
#include <cstdint>
#include <vector>

#include "optimizer/ResultTables.h"

namespace novaref {

struct Piece {
  int32_t PartId = 0;
  int32_t TypeIndex = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  int32_t Length = 0;
  int32_t Width = 0;
  bool Rotated = false;
};

struct Rect {
  uint16_t X = 0, Y = 0, X1 = 0, Y1 = 0;
};

struct Candidate {
  int32_t Length = 0;
  int32_t Height = 0;
  uint64_t TotalArea = 0;
  uint64_t InternalWaste = 0;
  uint64_t TW = 0;
  int32_t pi = 0;
  std::vector<Piece> Parts;
  std::vector<Rect> WasteRects;
  std::vector<int32_t> TypeCounts;  // one entry per row
  uint64_t Key() const { return (TotalArea << 1) ^ InternalWaste; }
};

class ReferenceNova {
 public:
  static constexpr int32_t AllSolutionsCreated = 1, OptimalReached = 2, AllPartsUsed = 3, ManualStop = -1,
                           Max1 = -2, Max2 = -3;

  bool Init(const OptimizerPartRow* rows, uint32_t typeCount, uint32_t maxCombinations, float alpha,
            int32_t sheetLength, int32_t sheetWidth, uint32_t targetPercent);
  int32_t GenSol();

  std::vector<Candidate> Pool, Newest, UnderConstruction;
  std::vector<uint32_t> Availability;
  int32_t Result = 0;
  int32_t Generation = 0;
  float Alpha = 0;
  // Stop is pressed while the progress of this generation is shown, that
  // is before it is built; 0: never.
  int32_t StopAtGeneration = 0;

 private:
  int32_t Generate();
  bool CountsFit(std::size_t i, std::size_t j);
  int32_t CombineWidth(std::size_t i, std::size_t j);
  int32_t CombineLength(std::size_t i, std::size_t j);
  int32_t Append(Candidate c);
  int32_t addPartialSolutions();
  void Figures(Candidate& c) const;

  bool AllUsed = false;
  uint32_t TargetPercent = 0, MaxCombinations = 0, TypeCount = 0;
  int32_t SheetLength = 0, SheetWidth = 0;
  uint64_t SheetArea = 0;
};

}  // namespace novaref
