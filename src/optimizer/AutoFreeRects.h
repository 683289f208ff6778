#pragma once
// The free rectangles of the sheet that the automatic optimiser is filling:
// best-short-side fit, one guillotine split per placement, merging of
// rectangles that share a full edge where the sheet stays cuttable.
#include <algorithm>
#include <cstdint>
#include <utility>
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

// A free rectangle of the list: as FreeRect, with the leaf of the sheet's
// cut tree that it is.
struct AutoFreeRect {
  int32_t score = 0;  // of the piece last tried here; smaller is better
  int32_t x = 0;
  int32_t y = 0;
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t leaf = -1;
};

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
    if (BoundsStale)
      RefreshBounds();
    if (!canRotate)
      return l <= MaxW && h <= MaxD && AnyFits(l, h);
    // Either way round it fits exactly when its shorter side fits the
    // rectangle's shorter side and its longer side the longer one.
    const int32_t shorter = std::min(l, h);
    const int32_t longer = std::max(l, h);
    return shorter <= MaxShorter && longer <= MaxLonger && AnyFitsEitherWay(shorter, longer);
  }
  // Whether the piece is within the largest extents of the rectangles: when
  // not, it fits none. A caller that goes on to Fit learns the rest there
  // (and Fit works the extents out again when a placement may have made
  // them smaller; until then this answers yes).
  bool WithinBounds(int32_t l, int32_t h, bool canRotate) const {
    if (BoundsStale)
      return true;
    if (!canRotate)
      return l <= MaxW && h <= MaxD;
    return std::min(l, h) <= MaxShorter && std::max(l, h) <= MaxLonger;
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

  // Whether joining rectangles a and b of Items(), which share a full edge,
  // leaves the pieces and free rectangles guillotine-cuttable; changes
  // nothing that shows.
  bool JoinKeepsCuttable(size_t a, size_t b);

  // Appends every non-empty rectangle to the leftovers and returns the sum
  // of their lengths and widths.
  int64_t CollectLeftovers(int32_t sheetSerial, std::vector<FreeSpace>& leftovers) const;

  const std::vector<AutoFreeRect>& Items() const { return Rects; }

  // Changes when the free space can have grown (a new sheet, a merge that
  // joined something). Between two changes placing only shrinks it, so a
  // piece that failed keeps failing until the epoch changes.
  uint64_t Epoch() const { return EpochCount; }

 private:
  // A node of the sheet's cut tree: a leaf is a piece or a free rectangle,
  // any other node is cut right across into its children, which lie side
  // by side along x (cuts at constant x) or along y, in that order. No
  // child is cut the same way as its parent, so the children of a node are
  // the strips between all of its cuts.
  struct Node {
    int32_t x = 0;
    int32_t y = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t parent = -1;
    int32_t first = -1;  // first child
    int32_t prev = -1;   // siblings
    int32_t next = -1;
    uint8_t kind = 0;  // Leaf, AlongX or AlongY
  };
  static constexpr uint8_t Leaf = 0;
  static constexpr uint8_t AlongX = 1;
  static constexpr uint8_t AlongY = 2;
  // A box of a cuttability check: a leaf of the tree.
  struct Box {
    int32_t x = 0;
    int32_t y = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t leaf = -1;
  };

  bool FitAny(int32_t l, int32_t h, bool canRotate);
  // The first rectangle with the lowest score heads the list after the
  // stable sort of Place.
  bool TakeBest(uint64_t best, int32_t l, int32_t h) {
    if ((best >> 32) >= uint64_t(INT32_MAX))
      return false;
    const bool turned = (best & 1) != 0;
    BestL = turned ? h : l;
    BestH = turned ? l : h;
    BestRotated = turned ? 1 : 0;
    return true;
  }
  void SortByScore();
  bool JoinKeepsCuttable(size_t a, size_t b, const AutoFreeRect& joined, bool commit);
  bool CutRunsOn(size_t a, size_t b) const;
  bool FullCheck(size_t a, size_t b, const AutoFreeRect& joined);
  bool AnyFits(int32_t l, int32_t h) const;
  bool AnyFitsEitherWay(int32_t shorter, int32_t longer) const;
  void RefreshBounds() const;
  template <bool Bounds>
  bool FitEach(int32_t l, int32_t h, bool canRotate);
  void Widen(int32_t w, int32_t d) {
    MaxW = std::max(MaxW, w);
    MaxD = std::max(MaxD, d);
    MaxShorter = std::max(MaxShorter, std::min(w, d));
    MaxLonger = std::max(MaxLonger, std::max(w, d));
  }

  int32_t NewNode(int32_t x, int32_t y, int32_t x1, int32_t y1) {
    const Node node{x, y, x1, y1, -1, -1, -1, -1, Leaf};
    if (Unused.empty()) {
      Nodes.push_back(node);
      return int32_t(Nodes.size() - 1);
    }
    const int32_t n = Unused.back();
    Unused.pop_back();
    Nodes[size_t(n)] = node;
    return n;
  }
  void SetLeaf(int32_t n, const AutoFreeRect& r) {
    Node& leaf = Nodes[size_t(n)];
    leaf.x = r.x;
    leaf.y = r.y;
    leaf.x1 = r.x1;
    leaf.y1 = r.y1;
  }
  void SplitLeaf(int32_t n, uint8_t kind, int32_t a, int32_t b);
  std::pair<int32_t, int32_t> Around(int32_t a, int32_t b) const;
  void Splice(int32_t parent, int32_t prev, int32_t after, int32_t with);
  bool BuildTree();
  int32_t Build(size_t lo, size_t hi, bool alongXFirst);
  void CollectLeaves(int32_t n, int32_t skipA, int32_t skipB);

  std::vector<AutoFreeRect> Rects;
  std::vector<AutoFreeRect> Scratch;
  std::vector<uint64_t> Keys;  // of a sort
  // The pieces placed on this sheet, and scratch for the cuttability check.
  std::vector<AutoCell> Pieces;
  std::vector<AutoCell> Cells;
  // The cut tree of the sheet, when it has one (Cuttable rule).
  std::vector<Node> Nodes;
  std::vector<int32_t> Unused;  // nodes free for reuse
  std::vector<Box> Boxes;
  // Scratch of a join: the inner nodes it replaces, the nodes it built,
  // and where the leaves it relinked were.
  struct LeafLinks {
    int32_t leaf, parent, prev, next;
  };
  std::vector<int32_t> Inner;
  std::vector<int32_t> Made;
  std::vector<LeafLinks> Links;
  std::vector<int32_t> Stack;
  int32_t Root = -1;
  bool HasTree = false;
  int32_t TreeWanted = 0;  // sheets to come that start with a tree, as one lately needed it
  AutoMergeRule Rule = AutoMergeRule::Cuttable;
  uint64_t EpochCount = 1;
  bool Settled = false;       // the last merge pass joined nothing, and nothing was placed since
  bool InScoreOrder = false;  // by the last Fit, with nothing cleared
  // Whether some rectangle may have no extent: one cleared (a piece that
  // filled its rectangle) or one given so (Degenerate, until the next
  // sheet).
  bool MayHoldEmpty = false;
  bool Degenerate = false;
  int32_t BestL = 0;
  int32_t BestH = 0;
  uint8_t BestRotated = 0;
  // The largest extents of the rectangles, for CanFit. A placement
  // changes them only when the rectangle it took had one of them; they are
  // then worked out when next asked for, most often by the next Fit, which
  // goes over the rectangles anyway.
  mutable int32_t MaxW = 0;
  mutable int32_t MaxD = 0;
  mutable int32_t MaxShorter = 0;
  mutable int32_t MaxLonger = 0;
  mutable bool BoundsStale = false;
};
