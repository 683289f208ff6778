#pragma once
// Records of the automatic optimiser and the random source of its trials.
// Lengths in tenths of a millimetre, areas in square tenths.
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "optimizer/ResultTables.h"

// One piece of the job (a part row with quantity q gives q records).
struct AutoPart {
  int32_t PanelID = 0;  // 0 while unplaced, else the Serial of its sheet
  int32_t PartID = 0;   // PartList row, from 1
  int32_t l = 0;        // extent along the sheet's length as entered
  int32_t h = 0;        // extent along the sheet's width as entered
  int32_t x = 0;
  int32_t y = 0;
  int32_t x1 = 0;
  int32_t y1 = 0;
  uint8_t CanRotate = 0;
  uint8_t rotated = 0;
};

// One free rectangle of the sheet being filled. All four coordinates 0
// marks a cleared entry that stands for nothing.
struct FreeRect {
  int32_t score = 0;  // of the piece last tried here; smaller is better
  int32_t x = 0;
  int32_t y = 0;
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t fitL = 0;  // extents the piece last found fitting would take here
  int32_t fitH = 0;
  uint8_t fitRotated = 0;
};

// One leftover rectangle of a filled sheet; the shape of OffcutRecord.
struct FreeSpace {
  int32_t sheetId = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t x1 = 0;
  int32_t y1 = 0;
};

// One trial of the straightforward optimiser (AutoReference).
struct AutoSolution {
  uint64_t partArea = 0;  // placed on the sheet being filled
  std::vector<AutoPart> parts;
  std::vector<FreeSpace> leftovers;
  int32_t factor = 0;     // yield percent of the last sheet filled by placement
  int64_t cutLength = 0;  // 64-bit: a long job overflows 32 bits
  int32_t PanelCount = 0;
  // Ranking keys beyond the measures above.
  int32_t PlacedCount = 0;
  int32_t Trial = 0;
  bool Failed = false;
};

// The chosen trial of a run, ready to be copied into the result tables.
struct AutoResult {
  std::vector<PlacedPartRecord> PlacedParts;  // placed pieces in the trial's piece order
  std::vector<OffcutRecord> Offcuts;          // leftovers in the order collected
  int32_t Trial = -1;                         // the trial that won
  int32_t PanelCount = 0;                     // sheets used, pattern copies included
  int32_t PlacedCount = 0;                    // equals PlacedParts.size()
  int32_t PieceCount = 0;                     // pieces the job asked for
  int32_t factor = 0;                         // yield percent of the last sheet filled by placement
  int64_t cutLength = 0;
  bool Failed = false;       // the chosen trial failed (only when every trial failed)
  int32_t FailedTrials = 0;  // trials that ended with a failure
};

// The measures by which trials are ranked.
struct AutoRankKey {
  bool Failed = false;
  int32_t PlacedCount = 0;
  int32_t PanelCount = 0;
  int32_t factor = 0;
  int64_t cutLength = 0;
  int32_t Trial = 0;
};

// True when a ranks before b: a trial that ran to its end before a failed
// one, then more pieces placed, fewer sheets, a less full last sheet, a
// shorter cut length, and the lower trial number, so the order is total and
// the winner does not depend on the order in which trials finish.
inline bool AutoRanksBefore(const AutoRankKey& a, const AutoRankKey& b) {
  if (a.Failed != b.Failed)
    return !a.Failed;
  if (a.PlacedCount != b.PlacedCount)
    return a.PlacedCount > b.PlacedCount;
  if (a.PanelCount != b.PanelCount)
    return a.PanelCount < b.PanelCount;
  if (a.factor != b.factor)
    return a.factor < b.factor;
  if (a.cutLength != b.cutLength)
    return a.cutLength < b.cutLength;
  return a.Trial < b.Trial;
}

// Yield percent of a sheet: placed area over a hundredth of the sheet's area
// (whole square tenths), truncated. The placed area is rounded to single
// precision before the division, which is part of how trials are ranked: a
// sheet just short of a whole percent can count as reaching it. The division
// itself is exact. Sheets under 100 square tenths get the exact percentage
// instead of a division by zero.
inline int32_t AutoSheetFactor(uint64_t partArea, int32_t length, int32_t width) {
  const uint64_t area = uint64_t(uint32_t(length)) * uint64_t(uint32_t(width));
  if (area == 0)
    return 0;
  const uint64_t q = area / 100;
  uint64_t f = 0;
  if (q == 0) {
    f = partArea * 100 / area;
  } else {
    const float single = float(partArea);
    f = (single >= 18446744073709551616.0f ? UINT64_MAX : uint64_t(single)) / q;
  }
  return f > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(f);
}

// The 32-bit Mersenne Twister of the C++ standard (std::mt19937), started
// from a 32-bit seed by its own initialisation, worked out only as far as
// the draws reach: the state is initialised and regenerated a few words at
// a time, in the order the whole regeneration would take them, so the
// values are those of std::mt19937 while a trial of a few hundred draws
// pays for neither the whole initialisation nor a whole regeneration.
class AutoMersenneTwister {
 public:
  explicit AutoMersenneTwister(uint32_t seed) { X[0] = seed; }
  uint32_t operator()() {
    if (Index == Ready)
      Regenerate();
    uint32_t z = X[Index++];
    z ^= z >> 11;
    z ^= (z << 7) & 0x9d2c5680u;
    z ^= (z << 15) & 0xefc60000u;
    return z ^ (z >> 18);
  }

 private:
  static constexpr uint32_t N = 624;
  static constexpr uint32_t M = 397;
  static constexpr uint32_t Step = 16;  // words regenerated at a time; divides N

  // Regenerates the next Step words. Word i of the first regeneration
  // reads the initial words i + 1 and i + M (from i = N - M on, a word
  // already regenerated), so the initialisation only goes that far.
  void Regenerate() {
    if (Index == N)
      Index = Ready = 0;
    const uint32_t end = Ready + Step;
    if (Started < N) {
      const uint32_t need = end + M < N ? end + M : N;
      // Each word comes from the one before: kept in a register, the
      // chain does not wait for a store and a load per word.
      uint32_t x = X[Started - 1];
      for (uint32_t k = Started; k < need; ++k) {
        x = 1812433253u * (x ^ (x >> 30)) + k;
        X[k] = x;
      }
      Started = need;
    }
    for (uint32_t i = Ready; i < end; ++i) {
      const uint32_t y = (X[i] & 0x80000000u) | (X[i + 1 == N ? 0 : i + 1] & 0x7fffffffu);
      X[i] = X[i + M < N ? i + M : i + M - N] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
    }
    Ready = end;
  }

  uint32_t X[N];
  uint32_t Started = 1;  // state words initialised
  uint32_t Ready = 0;    // words of this round regenerated
  uint32_t Index = 0;    // the next word to give
};

// The random source of one trial: a 32-bit Mersenne Twister started by its
// own initialisation from a 32-bit key, the run's seed and the trial number
// mixed by the SplitMix finaliser. That start costs a few thousand
// instructions where a seed sequence costs tens of thousands, so a short
// trial does not pay for it, and trials draw the same values on any
// thread. The C++ standard defines the engine and its initialisation
// exactly, and the mix, the shuffle and the bounded draw are our own, so a
// seed gives the same layouts with every compiler and library. A trial
// first shuffles (when it does), then draws once per placement.
class AutoTrialRandom {
 public:
  AutoTrialRandom(uint64_t runSeed, int32_t trial)
      : Engine(uint32_t(Mix(runSeed ^ Mix(uint64_t(uint32_t(trial)) + 0x632BE59BD9B4E019ull)) >> 32)) {}
  uint32_t Next() { return Engine(); }
  // Uniform in [0, bound), bound >= 1, by rejection of the uneven top range.
  // That range is shorter than bound, so a value below 2^32 - bound is
  // taken without working out where it starts.
  uint32_t Below(uint32_t bound) {
    for (;;) {
      const uint32_t v = Next();
      if (v < 0u - bound)
        return v % bound;
      const uint64_t range = uint64_t(1) << 32;
      if (v < range - range % bound)
        return v % bound;
    }
  }
  // Fisher-Yates from the back.
  template <class T>
  void Shuffle(T* items, int64_t count) {
    for (int64_t i = count - 1; i > 0; --i) {
      const uint32_t j = Below(uint32_t(i + 1));
      std::swap(items[i], items[j]);
    }
  }
  // The split draw of a placement, 0 to 9: above 5 the first cut runs along
  // the piece's far edge in y, otherwise along its far edge in x.
  int32_t SplitValue() { return int32_t(Next() % 10); }

 private:
  static uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  AutoMersenneTwister Engine;
};
