#pragma once
// Candidate layouts of the manual optimiser: a rectangle anchored at the
// sheet's corner holding pieces and the gaps between them. X runs along the
// sheet's length, Y along its width; lengths in tenths of a millimetre.
#include <cstdint>
#include <vector>

// One piece of a candidate. For a turned piece Length is the row's Width.
struct NovaPlacedPart {
  int32_t PartId = 0;     // row of PartList, from 1
  int32_t TypeIndex = 0;  // index among the rows given to the optimiser
  uint16_t X = 0;
  uint16_t Y = 0;
  int32_t Length = 0;
  int32_t Width = 0;
  bool Rotated = false;
};

// A gap inside a candidate: X..X1 along the length, Y..Y1 along the width.
struct WasteRect {
  uint16_t X = 0;
  uint16_t Y = 0;
  uint16_t X1 = 0;
  uint16_t Y1 = 0;

  WasteRect() = default;
  // Positions are 16-bit; only the low bits of each value are kept.
  WasteRect(int x, int y, int x1, int y1)
      : X(static_cast<uint16_t>(x)),
        Y(static_cast<uint16_t>(y)),
        X1(static_cast<uint16_t>(x1)),
        Y1(static_cast<uint16_t>(y1)) {}
};

// How many pieces of one part row a candidate holds. A candidate lists only
// the rows it holds, so a combination costs what it holds, not the number of
// rows of the job.
struct NovaTypeCount {
  uint32_t TypeIndex = 0;
  uint32_t Count = 0;
};

class NovaSolution {
 public:
  int32_t Length = 0;
  int32_t Height = 0;
  uint64_t TotalArea = 0;      // Length x Height
  uint64_t InternalWaste = 0;  // area of the bounding rectangle no piece covers
  uint64_t TW = 0;             // sheet area less the area of the pieces
  int32_t pi = 0;              // utilisation of the sheet in percent
  std::vector<NovaPlacedPart> Parts;
  std::vector<WasteRect> WasteRects;
  std::vector<WasteRect> SpareList;  // never filled
  // Ascending TypeIndex, no zero counts.
  std::vector<NovaTypeCount> TypeCounts;

  NovaSolution();
  // Bare candidate without reserved room, for the optimiser, which knows
  // the exact sizes of a combination.
  struct NoReserve {};
  explicit NovaSolution(NoReserve) {}

  int32_t PartCount() const;
  uint32_t TypeCountOf(uint32_t typeIndex) const;

  // Mixes both areas into one number; distinct pairs can share a key.
  uint64_t Key() const { return (TotalArea << 1) ^ InternalWaste; }
  bool operator==(const NovaSolution& other) const { return Key() == other.Key(); }
  bool operator<(const NovaSolution& other) const { return Key() < other.Key(); }
};
