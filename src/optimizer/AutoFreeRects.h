#pragma once
// The free rectangles of the sheet that the automatic optimiser is filling:
// best-short-side fit, one guillotine split per placement, merging of
// rectangles that share a full edge where the sheet stays cuttable.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "optimizer/Auto_struct.h"

// Where a placed piece lies on its sheet.
struct AutoCell {
  int32_t x = 0;
  int32_t y = 0;
  int32_t x1 = 0;
  int32_t y1 = 0;
  uint8_t rotated = 0;
};

// Which free rectangles Merge may join. A panel saw only makes cuts right
// across the piece of board it cuts, so joining two rectangles that an
// earlier cut separated can leave a sheet no saw can cut.
enum class AutoMergeRule {
  Cuttable,  // join only where pieces and free rectangles stay guillotine-cuttable
  AnyEdge,   // join every pair sharing a full edge, as earlier versions did (for comparison)
};

// Whether the rectangles can be separated by guillotine cuts: recursively,
// a straight cut right across their region that enters none of them. The
// rectangles are reordered.
bool AutoBoxesCuttable(std::vector<AutoCell>& boxes);

class FreeRectList {
 public:
  FreeRectList() { Rects.reserve(100); }

  // Starts a sheet: one rectangle over the whole sheet.
  void Reset(int32_t length, int32_t width);
  // Starts from the given rectangles and the pieces around them (a sheet
  // part-filled elsewhere).
  void Assign(const std::vector<FreeRect>& rects, const std::vector<AutoCell>& pieces = {});

  // Whether the piece fits some rectangle; changes nothing. Placing only
  // ever shrinks the free space, so a piece that fails here keeps failing
  // until the next merge.
  bool CanFit(int32_t l, int32_t h, bool canRotate) const {
    if (!canRotate)
      return l <= MaxW && h <= MaxD && AnyFits(l, h);
    // Either way round it fits exactly when its shorter side fits the
    // rectangle's shorter side and its longer side the longer one.
    const int32_t shorter = std::min(l, h);
    const int32_t longer = std::max(l, h);
    return shorter <= MaxShorter && longer <= MaxLonger && AnyFitsEitherWay(shorter, longer);
  }

  // Scores every rectangle for the piece by the smaller gap it would leave
  // (both ways round when it may turn; equal scores keep it as entered) and
  // tells whether it fits anywhere.
  bool Fit(int32_t l, int32_t h, bool canRotate);

  // Places the piece of the last successful Fit in the best rectangle: the
  // list is ordered by score (stable: equal scores keep their order), the
  // first rectangle takes the piece at its corner and its rest is split by
  // one cut whose direction the split value (0 to 9) decides.
  AutoCell Place(int32_t splitValue);

  // Joins rectangles that share a full edge, in three passes. Under the
  // Cuttable rule a pair is joined only when the pieces placed since the
  // last Reset and the free rectangles stay guillotine-cuttable; otherwise
  // the scan goes on as if the pair did not match.
  void Merge();
  void SetMergeRule(AutoMergeRule rule) {
    Rule = rule;
    Settled = false;
  }

  // Appends every non-empty rectangle to the leftovers and returns the sum
  // of their lengths and widths.
  int64_t CollectLeftovers(int32_t sheetSerial, std::vector<FreeSpace>& leftovers) const;

  const std::vector<FreeRect>& Items() const { return Rects; }

  // Changes when the free space can have grown (a new sheet, a merge that
  // joined something). Between two changes placing only shrinks it, so a
  // piece that failed keeps failing until the epoch changes.
  uint64_t Epoch() const { return EpochCount; }

 private:
  void SortByScore();
  bool JoinKeepsCuttable(size_t a, size_t b, const FreeRect& joined);
  bool AnyFits(int32_t l, int32_t h) const;
  bool AnyFitsEitherWay(int32_t shorter, int32_t longer) const;

  std::vector<FreeRect> Rects;
  std::vector<FreeRect> Scratch;
  // The pieces placed on this sheet, and scratch for the cuttability check.
  std::vector<AutoCell> Pieces;
  std::vector<AutoCell> Boxes;
  AutoMergeRule Rule = AutoMergeRule::Cuttable;
  uint64_t EpochCount = 1;
  bool Settled = false;  // the last merge pass joined nothing, and nothing was placed since
  int32_t BestL = 0;
  int32_t BestH = 0;
  uint8_t BestRotated = 0;
  // The largest extents of the rectangles, for CanFit. A placement
  // changes them only when the rectangle it took had one of them.
  int32_t MaxW = 0;
  int32_t MaxD = 0;
  int32_t MaxShorter = 0;
  int32_t MaxLonger = 0;
  void RefreshBounds();
};
