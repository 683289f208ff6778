#include "optimizer/AutoFreeRects.h"

#include <algorithm>
#include <climits>

namespace {

template <class R>
bool IsCleared(const R& r) {
  return r.x == 0 && r.y == 0 && r.x1 == 0 && r.y1 == 0;
}

// A corner's two coordinates as one number, x in the low half.
inline uint64_t Corner(int32_t x, int32_t y) {
  return uint64_t(uint32_t(x)) | (uint64_t(uint32_t(y)) << 32);
}

AutoFreeRect MakeRect(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t leaf = -1) {
  return AutoFreeRect{INT32_MAX, x, y, x1, y1, leaf};
}

// Boxes [lo, hi) are cut along x first when alongXFirst, else along y. A
// sweep in order of the boxes' start finds every cut right across the
// region at once; the strips between the cuts then only need cuts the
// other way first.
template <class B>
bool Cuttable(std::vector<B>& boxes, size_t lo, size_t hi, bool alongXFirst) {
  if (hi - lo <= 1)
    return true;
  for (int k = 0; k < 2; ++k) {
    const bool alongX = (k == 0) == alongXFirst;
    const auto first = boxes.begin() + std::ptrdiff_t(lo);
    const auto last = boxes.begin() + std::ptrdiff_t(hi);
    if (alongX)
      std::sort(first, last, [](const B& a, const B& b) { return a.x < b.x; });
    else
      std::sort(first, last, [](const B& a, const B& b) { return a.y < b.y; });
    auto start = [&](size_t i) { return alongX ? boxes[i].x : boxes[i].y; };
    auto end = [&](size_t i) { return alongX ? boxes[i].x1 : boxes[i].y1; };
    size_t group = lo;
    int32_t reach = end(lo);
    bool split = false;
    for (size_t i = lo + 1; i < hi; ++i) {
      if (start(i) >= reach) {
        if (!Cuttable(boxes, group, i, !alongX))
          return false;
        group = i;
        split = true;
      }
      reach = std::max(reach, end(i));
    }
    if (split)
      return Cuttable(boxes, group, hi, !alongX);
  }
  return false;
}

// The few boxes of a join's strips sort fastest by insertion. (Only the
// order of their starts matters: the cuts found do not depend on the order
// of boxes that start together.)
template <class B, class Less>
void SortBoxes(B* first, B* last, Less less) {
  if (last - first > 24) {
    std::sort(first, last, less);
    return;
  }
  for (B* i = first + 1; i < last; ++i) {
    if (!less(*i, i[-1]))
      continue;
    const B box = *i;
    B* j = i;
    do {
      *j = j[-1];
      --j;
    } while (j > first && less(box, j[-1]));
    *j = box;
  }
}

}  // namespace

bool AutoBoxesCuttable(std::vector<AutoCell>& boxes) {
  return Cuttable(boxes, 0, boxes.size(), true);
}

void FreeRectList::Reset(int32_t length, int32_t width) {
  Settled = false;
  Degenerate = MayHoldEmpty = length == 0 || width == 0;
  InScoreOrder = false;
  Rects.clear();
  Pieces.clear();
  Nodes.clear();
  Unused.clear();
  ++EpochCount;
  // When one of the last few sheets needed its tree, this one is likely
  // to: it keeps one from the start.
  HasTree = TreeWanted > 0;
  TreeWanted = TreeWanted > 0 ? TreeWanted - 1 : 0;
  Root = HasTree ? NewNode(0, 0, length, width) : -1;
  AutoFreeRect r = MakeRect(0, 0, length, width, Root);
  r.score = 1;
  Rects.push_back(r);
  RefreshBounds();
}

void FreeRectList::Assign(const std::vector<FreeRect>& rects, const std::vector<AutoCell>& pieces) {
  Settled = false;
  InScoreOrder = false;
  Rects.clear();
  Degenerate = false;
  for (const FreeRect& r : rects) {
    Rects.push_back(AutoFreeRect{r.score, r.x, r.y, r.x1, r.y1, -1});
    Degenerate = Degenerate || r.x1 == r.x || r.y1 == r.y;
  }
  MayHoldEmpty = Degenerate;
  Pieces = pieces;
  ++EpochCount;
  HasTree = false;
  RefreshBounds();
}

void FreeRectList::RefreshBounds() const {
  int32_t maxW = 0, maxD = 0, maxShorter = 0, maxLonger = 0;
  for (const AutoFreeRect& r : Rects) {
    const int32_t w = r.x1 - r.x;
    const int32_t d = r.y1 - r.y;
    maxW = std::max(maxW, w);
    maxD = std::max(maxD, d);
    maxShorter = std::max(maxShorter, std::min(w, d));
    maxLonger = std::max(maxLonger, std::max(w, d));
  }
  MaxW = maxW;
  MaxD = maxD;
  MaxShorter = maxShorter;
  MaxLonger = maxLonger;
  BoundsStale = false;
}

// Extents are positive, so a cleared rectangle never takes a piece. No
// early exit: the plain loop runs faster than a branch per rectangle.
bool FreeRectList::AnyFits(int32_t l, int32_t h) const {
  int fits = 0;
  for (const AutoFreeRect& r : Rects)
    fits |= (l <= r.x1 - r.x) & (h <= r.y1 - r.y);
  return fits != 0;
}

bool FreeRectList::AnyFitsEitherWay(int32_t shorter, int32_t longer) const {
  int fits = 0;
  for (const AutoFreeRect& r : Rects) {
    const int32_t w = r.x1 - r.x;
    const int32_t d = r.y1 - r.y;
    fits |= (shorter <= std::min(w, d)) & (longer <= std::max(w, d));
  }
  return fits != 0;
}

bool FreeRectList::Fit(int32_t l, int32_t h, bool canRotate) {
  if (MayHoldEmpty) {
    if (BoundsStale)
      RefreshBounds();
    return FitAny(l, h, canRotate);
  }
  return BoundsStale ? FitEach<true>(l, h, canRotate) : FitEach<false>(l, h, canRotate);
}

// As FitAny, where every rectangle has extent and none is cleared; with
// Bounds, the largest extents are worked out on the way.
template <bool Bounds>
bool FreeRectList::FitEach(int32_t l, int32_t h, bool canRotate) {
  const size_t n = Rects.size();
  AutoFreeRect* items = Rects.data();
  uint64_t best = UINT64_MAX;
  const uint32_t noTurn = canRotate ? 0u : UINT32_MAX;
  int ordered = 1;
  int32_t last = INT32_MIN;
  int32_t maxW = 0, maxD = 0, maxShorter = 0, maxLonger = 0;
  for (size_t i = 0; i < n; ++i) {
    AutoFreeRect& r = items[i];
    const int32_t w = r.x1 - r.x;
    const int32_t d = r.y1 - r.y;
    const uint32_t a = uint32_t(std::min(w - l, d - h));
    const uint32_t b = uint32_t(std::min(w - h, d - l)) | noTurn;
    // (Where the piece fits neither way, the turn bit below is of no
    // account: that score is never the best.)
    const uint32_t score = std::min(std::min(a, b), uint32_t(INT32_MAX));
    r.score = int32_t(score);
    best = std::min(best, (uint64_t(score) << 32) | (uint64_t(i) << 1) | uint64_t(b < a));
    ordered &= int(int32_t(score) >= last);
    last = int32_t(score);
    if constexpr (Bounds) {
      maxW = std::max(maxW, w);
      maxD = std::max(maxD, d);
      maxShorter = std::max(maxShorter, std::min(w, d));
      maxLonger = std::max(maxLonger, std::max(w, d));
    }
  }
  if constexpr (Bounds) {
    MaxW = maxW;
    MaxD = maxD;
    MaxShorter = maxShorter;
    MaxLonger = maxLonger;
    BoundsStale = false;
  }
  InScoreOrder = ordered != 0;
  return TakeBest(best, l, h);
}

// As Fit, on a list that may hold rectangles without extent.
bool FreeRectList::FitAny(int32_t l, int32_t h, bool canRotate) {
  const size_t n = Rects.size();
  AutoFreeRect* items = Rects.data();
  // The best rectangle as one number: its score, then its place, then
  // whether the piece turns; the smallest is the first with the lowest
  // score. No branch depends on the rectangles: whether a piece fits one
  // is as good as random, and a mispredicted branch costs more than the
  // sums.
  uint64_t best = UINT64_MAX;
  const uint32_t noTurn = canRotate ? 0u : UINT32_MAX;
  // Whether the list is in score order already, with nothing cleared.
  int ordered = 1;
  int32_t last = INT32_MIN;
  for (size_t i = 0; i < n; ++i) {
    AutoFreeRect& r = items[i];
    const int32_t w = r.x1 - r.x;
    const int32_t d = r.y1 - r.y;
    // A rectangle without extent takes nothing and keeps its score.
    const uint32_t empty = uint32_t((w == 0) | (d == 0));
    const uint32_t cleared = uint32_t((r.x | r.y | r.x1 | r.y1) == 0);
    // The smaller gap is negative exactly when the piece does not fit,
    // and as unsigned then above every gap: it scores the largest.
    const uint32_t a = std::min(uint32_t(std::min(w - l, d - h)), uint32_t(INT32_MAX));
    const uint32_t b = std::min(uint32_t(std::min(w - h, d - l)) | noTurn, uint32_t(INT32_MAX));
    // Turned only when that leaves the smaller gap (or the piece fits no
    // other way).
    const uint32_t fit = std::min(a, b);
    const int32_t score = empty ? r.score : int32_t(fit);
    r.score = score;
    const uint64_t key = (uint64_t(fit) << 32) | (uint64_t(i) << 1) | uint64_t(b < a);
    best = std::min(best, key | (uint64_t(0) - empty));
    ordered &= int(score >= last) & int(cleared == 0);
    last = score;
  }
  InScoreOrder = ordered != 0;
  return TakeBest(best, l, h);
}

// The stable order by score, cleared entries left out. A short list is
// sorted by insertion, which costs little on a list that was in order for
// the last piece; in a long one the rectangles the piece fits go first,
// sorted, then every other one, whose score is the largest, in its old
// order.
void FreeRectList::SortByScore() {
  const size_t n = Rects.size();
  AutoFreeRect* items = Rects.data();
  size_t count = 0;
  if (n <= 32 && !MayHoldEmpty) {
    // Nothing to leave out: a rectangle already in its place costs one
    // comparison.
    for (size_t i = 1; i < n; ++i) {
      if (items[i - 1].score <= items[i].score)
        continue;
      const AutoFreeRect r = items[i];
      size_t j = i;
      do {
        items[j] = items[j - 1];
        --j;
      } while (j > 0 && items[j - 1].score > r.score);
      items[j] = r;
    }
    return;
  }
  if (n <= 32) {
    for (size_t i = 0; i < n; ++i) {
      const AutoFreeRect r = items[i];
      if (IsCleared(r))
        continue;
      size_t j = count++;
      for (; j > 0 && items[j - 1].score > r.score; --j)
        items[j] = items[j - 1];
      items[j] = r;
    }
    Rects.resize(count);
    MayHoldEmpty = Degenerate;
    return;
  }
  // The fitting ones sorted by score and then place, which is the stable
  // order, with no buffer to allocate.
  Keys.clear();
  for (size_t i = 0; i < n; ++i)
    if (items[i].score != INT32_MAX && !IsCleared(items[i]))
      Keys.push_back((uint64_t(uint32_t(items[i].score) ^ 0x80000000u) << 32) | i);
  std::sort(Keys.begin(), Keys.end());
  Scratch.resize(n);
  AutoFreeRect* out = Scratch.data();
  for (const uint64_t key : Keys)
    out[count++] = items[uint32_t(key)];
  for (size_t i = 0; i < n; ++i)
    if (items[i].score == INT32_MAX && !IsCleared(items[i]))
      out[count++] = items[i];
  Scratch.resize(count);
  Rects.swap(Scratch);
  MayHoldEmpty = Degenerate;
}

AutoCell FreeRectList::Place(int32_t splitValue) {
  Settled = false;
  if (!InScoreOrder)
    SortByScore();
  InScoreOrder = false;
  // Field by field, here and below: the sort has just stored R, and whole
  // copies through the stack would wait for those stores to land.
  AutoFreeRect& front = Rects.front();
  const int32_t rx = front.x;
  const int32_t ry = front.y;
  const int32_t rx1 = front.x1;
  const int32_t ry1 = front.y1;
  const int32_t rLeaf = front.leaf;
  const int32_t x2 = rx + BestL;
  const int32_t y2 = ry + BestH;
  const AutoCell cell{rx, ry, x2, y2, BestRotated};
  AutoCell& piece = Pieces.emplace_back();
  piece.x = rx;
  piece.y = ry;
  piece.x1 = x2;
  piece.y1 = y2;
  piece.rotated = BestRotated;
  // The rest of R: `slot` takes R's place in the list, `below` goes last.
  int32_t sx = 0, sy = 0, sx1 = 0, sy1 = 0;
  int32_t bx = 0, by = 0, bx1 = 0, by1 = 0;
  uint8_t firstCut = Leaf;  // the cut that goes right across R
  // A piece that fills R leaves a cleared entry in its place.
  bool filled = false;
  if (x2 < rx1 && y2 < ry1) {
    if (splitValue > 5) {
      sx = x2, sy = ry, sx1 = rx1, sy1 = y2;
      bx = rx, by = y2, bx1 = rx1, by1 = ry1;
      firstCut = AlongY;
    } else {
      sx = x2, sy = ry, sx1 = rx1, sy1 = ry1;
      bx = rx, by = y2, bx1 = x2, by1 = ry1;
      firstCut = AlongX;
    }
  } else if (x2 < rx1) {
    sx = x2, sy = ry, sx1 = rx1, sy1 = ry1;
  } else if (y2 < ry1) {
    sx = rx, sy = y2, sx1 = rx1, sy1 = ry1;
  } else {
    filled = true;
  }
  int32_t slotLeaf = -1;
  int32_t belowLeaf = -1;
  // In the tree R's leaf becomes the node of the cuts made in it, with the
  // piece and the rest as leaves; a piece that fills R takes over its leaf.
  if (HasTree && rLeaf >= 0 && !filled) {
    const int32_t pieceLeaf = NewNode(rx, ry, x2, y2);
    slotLeaf = NewNode(sx, sy, sx1, sy1);
    if (firstCut == Leaf) {
      SplitLeaf(rLeaf, x2 < rx1 ? AlongX : AlongY, pieceLeaf, slotLeaf);
    } else {
      belowLeaf = NewNode(bx, by, bx1, by1);
      if (firstCut == AlongY) {
        const int32_t inner = NewNode(rx, ry, rx1, y2);
        SplitLeaf(inner, AlongX, pieceLeaf, slotLeaf);
        SplitLeaf(rLeaf, AlongY, inner, belowLeaf);
      } else {
        const int32_t inner = NewNode(rx, ry, x2, ry1);
        SplitLeaf(inner, AlongY, pieceLeaf, belowLeaf);
        SplitLeaf(rLeaf, AlongX, inner, slotLeaf);
      }
    }
  }
  AutoFreeRect& slot = Rects.front();
  slot.score = filled ? 0 : INT32_MAX;
  slot.x = sx;
  slot.y = sy;
  slot.x1 = sx1;
  slot.y1 = sy1;
  slot.leaf = slotLeaf;
  MayHoldEmpty = MayHoldEmpty || filled;
  if (firstCut != Leaf) {
    AutoFreeRect& below = Rects.emplace_back();
    below.score = INT32_MAX;
    below.x = bx;
    below.y = by;
    below.x1 = bx1;
    below.y1 = by1;
    below.leaf = belowLeaf;
  }
  // What replaces R lies inside it: the largest extents fall only when R
  // had one of them.
  const int32_t w = rx1 - rx;
  const int32_t d = ry1 - ry;
  if (w == MaxW || d == MaxD || std::min(w, d) == MaxShorter || std::max(w, d) == MaxLonger)
    BoundsStale = true;
  return cell;
}

void FreeRectList::Merge() {
  InScoreOrder = false;
  // Nothing changed since a merge pass that joined nothing: this one would
  // join nothing either.
  if (Settled)
    return;
  if (Rects.size() <= 2)
    return;
  bool merged = false;
  for (int pass = 0; pass < 3; ++pass) {
    bool joinedAny = false;
    const size_t n = Rects.size();
    for (size_t a = 0; a + 1 < n; ++a) {
      AutoFreeRect& A = Rects[a];
      if (IsCleared(A))
        continue;
      const uint64_t aStart = Corner(A.x, A.y);
      const uint64_t aEnd = Corner(A.x1, A.y1);
      for (size_t b = a + 1; b < n; ++b) {
        AutoFreeRect& B = Rects[b];
        // Every case shares both ends of the edge: the same x range or
        // the same y range. Tested in one go: few pairs share either, and
        // a branch per coordinate would guess wrong often.
        const uint64_t differ = (aStart ^ Corner(B.x, B.y)) | (aEnd ^ Corner(B.x1, B.y1));
        if ((uint32_t(differ) != 0) & (uint32_t(differ >> 32) != 0))
          continue;
        AutoFreeRect joined = B;
        if (A.x == B.x && A.y == B.y1 && A.x1 == B.x1) {  // A on top of B
          joined.x1 = A.x1;
          joined.y1 = A.y1;
        } else if (A.y == B.y && A.x1 == B.x && A.y1 == B.y1) {  // A left of B
          joined.x = A.x;
          joined.y = A.y;
        } else if (A.y == B.y && A.x == B.x1 && A.y1 == B.y1) {  // A right of B
          joined.x1 = A.x1;
          joined.y1 = A.y1;
        } else if (A.x == B.x && A.y1 == B.y && A.x1 == B.x1) {  // A below B
          joined.x = A.x;
          joined.y = A.y;
        } else {
          continue;
        }
        if (Rule == AutoMergeRule::Cuttable) {
          if (!JoinKeepsCuttable(a, b, joined, true))
            continue;
        } else {
          HasTree = false;
        }
        // (B keeps its leaf, which the check may have just given it.)
        B.x = joined.x;
        B.y = joined.y;
        B.x1 = joined.x1;
        B.y1 = joined.y1;
        A.x = A.y = A.x1 = A.y1 = 0;
        A.leaf = -1;
        // The joined rectangle holds both: the largest extents can only grow.
        Widen(joined.x1 - joined.x, joined.y1 - joined.y);
        merged = joinedAny = true;
        break;
      }
    }
    if (merged) {
      Rects.erase(std::remove_if(Rects.begin(), Rects.end(), IsCleared<AutoFreeRect>), Rects.end());
      MayHoldEmpty = Degenerate;
    }
    // A pass that joined nothing leaves the list as it was, and so would
    // every pass after it.
    if (!joinedAny) {
      Settled = true;
      break;
    }
  }
  if (merged)
    ++EpochCount;
}

bool FreeRectList::JoinKeepsCuttable(size_t a, size_t b) {
  const AutoFreeRect& A = Rects[a];
  const AutoFreeRect& B = Rects[b];
  AutoFreeRect joined = B;
  joined.x = std::min(A.x, B.x);
  joined.y = std::min(A.y, B.y);
  joined.x1 = std::max(A.x1, B.x1);
  joined.y1 = std::max(A.y1, B.y1);
  return JoinKeepsCuttable(a, b, joined, false);
}

// The pieces and free rectangles of a sheet tile it and can be cut apart,
// as its cut tree records. Joining A and B removes the cut between them,
// which is one of the cuts of the lowest node holding both; the strips on
// either side of it, whose union is a rectangle, hold A and B. The sheet
// stays cuttable exactly when what lies in those two strips does: the rest
// of the tree cuts the sheet down to their union as before, and a region
// cut from a cuttable sheet is itself cuttable. When A and B are the
// strips, the join is plainly kept.
bool FreeRectList::JoinKeepsCuttable(size_t a, size_t b, const AutoFreeRect& joined, bool commit) {
  if (!HasTree) {
    // The sheets of some jobs never need the tree: it is made when first
    // needed and kept up from then on.
    if (!CutRunsOn(a, b))
      return true;
    TreeWanted = 3;
    if (!BuildTree())
      return FullCheck(a, b, joined);
  }
  const int32_t la = Rects[a].leaf;
  const int32_t lb = Rects[b].leaf;
  const AutoFreeRect& B = Rects[b];
  int32_t ci = la;
  int32_t n = Nodes[size_t(la)].parent;
  while (n >= 0) {
    const Node& N = Nodes[size_t(n)];
    if (N.x <= B.x && B.x1 <= N.x1 && N.y <= B.y && B.y1 <= N.y1)
      break;
    ci = n;
    n = N.parent;
  }
  int32_t cj = lb;
  while (cj >= 0 && Nodes[size_t(cj)].parent != n)
    cj = Nodes[size_t(cj)].parent;
  if (n < 0 || cj < 0)  // cannot happen while the tree matches the sheet
    return FullCheck(a, b, joined);
  if (ci == la && cj == lb) {
    if (!commit)
      return true;
    const auto [prev, after] = Around(ci, cj);
    SetLeaf(lb, joined);
    Unused.push_back(la);
    Splice(n, prev, after, lb);
    return true;
  }
  TreeWanted = 3;
  Boxes.clear();
  Inner.clear();
  CollectLeaves(ci, la, lb);
  CollectLeaves(cj, la, lb);
  Boxes.push_back(Box{joined.x, joined.y, joined.x1, joined.y1, lb});
  if (!commit)
    return Cuttable(Boxes, 0, Boxes.size(), true);
  // Nearly every join that gets here is kept: the cut tree of what the two
  // strips hold is built straight away, and its failure undone. Building
  // relinks the leaves, so their places go first.
  const auto [prev, after] = Around(ci, cj);
  Links.clear();
  for (const Box& box : Boxes) {
    const Node& leaf = Nodes[size_t(box.leaf)];
    Links.push_back(LeafLinks{box.leaf, leaf.parent, leaf.prev, leaf.next});
  }
  Made.clear();
  const int32_t with = Build(0, Boxes.size(), true);
  if (with < 0) {
    for (const LeafLinks& k : Links) {
      Node& leaf = Nodes[size_t(k.leaf)];
      leaf.parent = k.parent;
      leaf.prev = k.prev;
      leaf.next = k.next;
    }
    Unused.insert(Unused.end(), Made.begin(), Made.end());
    return false;
  }
  // The two strips give way to the tree of what they hold.
  Unused.insert(Unused.end(), Inner.begin(), Inner.end());
  SetLeaf(lb, joined);
  Unused.push_back(la);
  Splice(n, prev, after, with);
  return true;
}

// Whether the line of the cut between A and B runs on past their shared
// edge (beside other pieces). When it does not, the two filled the region
// that cut divided from end to end, and the joined rectangle fills it the
// same way: the sheet stays cuttable.
bool FreeRectList::CutRunsOn(size_t a, size_t b) const {
  const AutoFreeRect& A = Rects[a];
  const AutoFreeRect& B = Rects[b];
  const bool acrossY = A.x == B.x && A.x1 == B.x1;  // one above the other: the edge runs along x
  const int32_t line = acrossY ? (A.y == B.y1 ? A.y : A.y1) : (A.x == B.x1 ? A.x : A.x1);
  const int32_t from = acrossY ? A.x : A.y;
  const int32_t to = acrossY ? A.x1 : A.y1;
  // Whether a box has an edge on the line that runs on past either end.
  auto runsOn = [&](int32_t x, int32_t y, int32_t x1, int32_t y1) {
    const int32_t edge = acrossY ? y1 : x1;
    const int32_t lo = acrossY ? x : y;
    const int32_t hi = acrossY ? x1 : y1;
    return edge == line && ((lo <= to && to < hi) || (lo < from && from <= hi));
  };
  bool runs = false;
  for (const AutoCell& p : Pieces)
    runs = runs || runsOn(p.x, p.y, p.x1, p.y1);
  for (size_t i = 0; i < Rects.size() && !runs; ++i)
    runs =
        i != a && i != b && !IsCleared(Rects[i]) && runsOn(Rects[i].x, Rects[i].y, Rects[i].x1, Rects[i].y1);
  return runs;
}

// Without a tree (a sheet that was not cuttable to begin with): the whole
// sheet is tried.
bool FreeRectList::FullCheck(size_t a, size_t b, const AutoFreeRect& joined) {
  if (!CutRunsOn(a, b))
    return true;
  Cells.assign(Pieces.begin(), Pieces.end());
  for (size_t i = 0; i < Rects.size(); ++i)
    if (i != a && i != b && !IsCleared(Rects[i]))
      Cells.push_back(AutoCell{Rects[i].x, Rects[i].y, Rects[i].x1, Rects[i].y1, 0});
  Cells.push_back(AutoCell{joined.x, joined.y, joined.x1, joined.y1, 0});
  return AutoBoxesCuttable(Cells);
}

// Leaf n is cut into a and b (in the order of the cut); when its parent is
// cut the same way, a and b take n's place among the parent's children.
void FreeRectList::SplitLeaf(int32_t n, uint8_t kind, int32_t a, int32_t b) {
  Node& node = Nodes[size_t(n)];
  Node& na = Nodes[size_t(a)];
  Node& nb = Nodes[size_t(b)];
  na.next = b;
  nb.prev = a;
  const int32_t p = node.parent;
  if (p >= 0 && Nodes[size_t(p)].kind == kind) {
    na.parent = nb.parent = p;
    na.prev = node.prev;
    nb.next = node.next;
    if (node.prev < 0)
      Nodes[size_t(p)].first = a;
    else
      Nodes[size_t(node.prev)].next = a;
    if (node.next >= 0)
      Nodes[size_t(node.next)].prev = b;
    Unused.push_back(n);
    return;
  }
  node.kind = kind;
  node.first = a;
  na.prev = -1;
  nb.next = -1;
  na.parent = nb.parent = n;
}

// The neighbours, in the list of `parent`'s children, of its children a
// and b, which are neighbours themselves (or a twice): the one before
// (-1 for none) and the one after (-1 for none).
std::pair<int32_t, int32_t> FreeRectList::Around(int32_t a, int32_t b) const {
  const bool aFirst = a == b || Nodes[size_t(a)].next == b;
  return {Nodes[size_t(aFirst ? a : b)].prev, Nodes[size_t(aFirst ? b : a)].next};
}

// The children of `parent` between `prev` and `after` (as Around gives
// them) give way to `with`. A node cut the same way as the parent hands it
// its children instead, and a parent left with one child gives way to it,
// so that no node is cut the same way as its parent.
void FreeRectList::Splice(int32_t parent, int32_t prev, int32_t after, int32_t with) {
  Node& w = Nodes[size_t(with)];
  int32_t begin = with;
  int32_t end = with;
  if (w.kind != Leaf && w.kind == Nodes[size_t(parent)].kind) {
    begin = w.first;
    for (int32_t c = w.first; c >= 0; c = Nodes[size_t(c)].next) {
      Nodes[size_t(c)].parent = parent;
      end = c;
    }
    Unused.push_back(with);
  } else {
    w.parent = parent;
  }
  Node& p = Nodes[size_t(parent)];
  if (prev < 0)
    p.first = begin;
  else
    Nodes[size_t(prev)].next = begin;
  Nodes[size_t(begin)].prev = prev;
  Nodes[size_t(end)].next = after;
  if (after >= 0)
    Nodes[size_t(after)].prev = end;
  if (prev < 0 && after < 0 && begin == end) {
    // One child left: it takes the parent's place.
    const int32_t grand = p.parent;
    Unused.push_back(parent);
    if (grand < 0) {
      Root = begin;
      Nodes[size_t(begin)].parent = -1;
      Nodes[size_t(begin)].next = -1;
      Nodes[size_t(begin)].prev = -1;
    } else {
      const auto [gp, ga] = Around(parent, parent);
      Splice(grand, gp, ga, begin);
    }
  }
}

// The leaves of the subtree at n but skipA and skipB, in Boxes, and its
// inner nodes, in Inner.
void FreeRectList::CollectLeaves(int32_t n, int32_t skipA, int32_t skipB) {
  Stack.clear();
  Stack.push_back(n);
  while (!Stack.empty()) {
    const int32_t c = Stack.back();
    Stack.pop_back();
    const Node& node = Nodes[size_t(c)];
    if (node.kind != Leaf) {
      Inner.push_back(c);
      for (int32_t k = node.first; k >= 0; k = Nodes[size_t(k)].next)
        Stack.push_back(k);
    } else if (c != skipA && c != skipB) {
      Boxes.push_back(Box{node.x, node.y, node.x1, node.y1, c});
    }
  }
}

// The cut tree of the boxes [lo, hi), found as Cuttable finds the cuts;
// -1 when they cannot be cut apart.
int32_t FreeRectList::Build(size_t lo, size_t hi, bool alongXFirst) {
  if (hi - lo == 1)
    return Boxes[lo].leaf;
  for (int k = 0; k < 2; ++k) {
    const bool alongX = (k == 0) == alongXFirst;
    if (alongX)
      SortBoxes(Boxes.data() + lo, Boxes.data() + hi, [](const Box& a, const Box& b) { return a.x < b.x; });
    else
      SortBoxes(Boxes.data() + lo, Boxes.data() + hi, [](const Box& a, const Box& b) { return a.y < b.y; });
    auto start = [&](size_t i) { return alongX ? Boxes[i].x : Boxes[i].y; };
    auto end = [&](size_t i) { return alongX ? Boxes[i].x1 : Boxes[i].y1; };
    int32_t reach = end(lo);
    bool split = false;
    Box region = Boxes[lo];
    for (size_t i = lo + 1; i < hi; ++i) {
      split = split || start(i) >= reach;
      reach = std::max(reach, end(i));
      region.x = std::min(region.x, Boxes[i].x);
      region.y = std::min(region.y, Boxes[i].y);
      region.x1 = std::max(region.x1, Boxes[i].x1);
      region.y1 = std::max(region.y1, Boxes[i].y1);
    }
    if (!split)
      continue;
    const int32_t node = NewNode(region.x, region.y, region.x1, region.y1);
    Made.push_back(node);
    Nodes[size_t(node)].kind = alongX ? AlongX : AlongY;
    int32_t tail = -1;
    auto link = [&](size_t from, size_t to) {
      const int32_t child = Build(from, to, !alongX);
      if (child < 0)
        return false;
      Nodes[size_t(child)].parent = node;
      Nodes[size_t(child)].next = -1;
      Nodes[size_t(child)].prev = tail;
      if (tail < 0)
        Nodes[size_t(node)].first = child;
      else
        Nodes[size_t(tail)].next = child;
      tail = child;
      return true;
    };
    size_t group = lo;
    reach = end(lo);
    for (size_t i = lo + 1; i < hi; ++i) {
      if (start(i) >= reach) {
        if (!link(group, i))
          return -1;
        group = i;
      }
      reach = std::max(reach, end(i));
    }
    return link(group, hi) ? node : -1;
  }
  return -1;
}

// The tree of the sheet from its pieces and rectangles; false, and no
// tree, when they cannot be cut apart.
bool FreeRectList::BuildTree() {
  Nodes.clear();
  Unused.clear();
  Boxes.clear();
  Root = -1;
  HasTree = false;
  for (const AutoCell& p : Pieces)
    Boxes.push_back(Box{p.x, p.y, p.x1, p.y1, NewNode(p.x, p.y, p.x1, p.y1)});
  for (AutoFreeRect& r : Rects) {
    r.leaf = -1;
    if (!IsCleared(r)) {
      r.leaf = NewNode(r.x, r.y, r.x1, r.y1);
      Boxes.push_back(Box{r.x, r.y, r.x1, r.y1, r.leaf});
    }
  }
  if (Boxes.empty())
    return false;
  Made.clear();
  Root = Build(0, Boxes.size(), true);
  if (Root < 0) {
    for (AutoFreeRect& r : Rects)
      r.leaf = -1;
    Nodes.clear();
    return false;
  }
  Nodes[size_t(Root)].parent = -1;
  Nodes[size_t(Root)].prev = Nodes[size_t(Root)].next = -1;
  HasTree = true;
  return true;
}

int64_t FreeRectList::CollectLeftovers(int32_t sheetSerial, std::vector<FreeSpace>& leftovers) const {
  int64_t sum = 0;
  for (const AutoFreeRect& r : Rects) {
    const int64_t g = int64_t(r.x1 - r.x) + int64_t(r.y1 - r.y);
    if (g <= 0)
      continue;
    leftovers.push_back(FreeSpace{sheetSerial, r.x, r.y, r.x1, r.y1});
    sum += g;
  }
  return sum;
}
