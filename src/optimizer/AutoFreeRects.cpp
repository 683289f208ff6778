#include "optimizer/AutoFreeRects.h"

#include <algorithm>
#include <climits>

namespace {

bool IsCleared(const FreeRect& r) {
  return r.x == 0 && r.y == 0 && r.x1 == 0 && r.y1 == 0;
}

FreeRect MakeRect(int32_t x, int32_t y, int32_t x1, int32_t y1) {
  FreeRect r;
  r.score = INT32_MAX;
  r.x = x;
  r.y = y;
  r.x1 = x1;
  r.y1 = y1;
  return r;
}

void RemoveCleared(std::vector<FreeRect>& rects) {
  rects.erase(std::remove_if(rects.begin(), rects.end(), IsCleared), rects.end());
}

AutoCell CellOf(const FreeRect& r) {
  return AutoCell{r.x, r.y, r.x1, r.y1, 0};
}

// Boxes [lo, hi) are cut along x first when alongXFirst, else along y. A
// sweep in order of the boxes' start finds every cut right across the
// region at once; the strips between the cuts then only need cuts the
// other way first.
bool Cuttable(std::vector<AutoCell>& boxes, size_t lo, size_t hi, bool alongXFirst) {
  if (hi - lo <= 1)
    return true;
  for (int k = 0; k < 2; ++k) {
    const bool alongX = (k == 0) == alongXFirst;
    const auto first = boxes.begin() + std::ptrdiff_t(lo);
    const auto last = boxes.begin() + std::ptrdiff_t(hi);
    if (alongX)
      std::sort(first, last, [](const AutoCell& a, const AutoCell& b) { return a.x < b.x; });
    else
      std::sort(first, last, [](const AutoCell& a, const AutoCell& b) { return a.y < b.y; });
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

}  // namespace

bool AutoBoxesCuttable(std::vector<AutoCell>& boxes) {
  return Cuttable(boxes, 0, boxes.size(), true);
}

void FreeRectList::Reset(int32_t length, int32_t width) {
  Settled = false;
  Rects.clear();
  Pieces.clear();
  ++EpochCount;
  FreeRect r = MakeRect(0, 0, length, width);
  r.score = 1;
  Rects.push_back(r);
  RefreshBounds();
}

void FreeRectList::Assign(const std::vector<FreeRect>& rects, const std::vector<AutoCell>& pieces) {
  Settled = false;
  Rects = rects;
  Pieces = pieces;
  ++EpochCount;
  RefreshBounds();
}

void FreeRectList::RefreshBounds() {
  MaxW = MaxD = MaxShorter = MaxLonger = 0;
  for (const FreeRect& r : Rects) {
    const int32_t w = r.x1 - r.x;
    const int32_t d = r.y1 - r.y;
    MaxW = std::max(MaxW, w);
    MaxD = std::max(MaxD, d);
    MaxShorter = std::max(MaxShorter, std::min(w, d));
    MaxLonger = std::max(MaxLonger, std::max(w, d));
  }
}

// Extents are positive, so a cleared rectangle never takes a piece. No
// early exit: the plain loop runs faster than a branch per rectangle.
bool FreeRectList::AnyFits(int32_t l, int32_t h) const {
  int fits = 0;
  for (const FreeRect& r : Rects)
    fits |= (l <= r.x1 - r.x) & (h <= r.y1 - r.y);
  return fits != 0;
}

bool FreeRectList::AnyFitsEitherWay(int32_t shorter, int32_t longer) const {
  int fits = 0;
  for (const FreeRect& r : Rects) {
    const int32_t w = r.x1 - r.x;
    const int32_t d = r.y1 - r.y;
    fits |= (shorter <= std::min(w, d)) & (longer <= std::max(w, d));
  }
  return fits != 0;
}

bool FreeRectList::Fit(int32_t l, int32_t h, bool canRotate) {
  bool found = false;
  int32_t best = INT32_MAX;
  for (FreeRect& r : Rects) {
    const int32_t w = r.x1 - r.x;
    const int32_t d = r.y1 - r.y;
    if (w == 0 || d == 0)
      continue;
    r.score = INT32_MAX;
    const bool asEntered = l <= w && h <= d;
    const bool turned = canRotate && h <= w && l <= d;
    if (!asEntered && !turned)
      continue;
    const int32_t a = asEntered ? std::min(w - l, d - h) : INT32_MAX;
    const int32_t b = turned ? std::min(w - h, d - l) : INT32_MAX;
    const bool turn = !asEntered || b < a;
    r.score = turn ? b : a;
    // The first rectangle with the lowest score heads the list after the
    // stable sort of Place.
    if (!found || r.score < best) {
      best = r.score;
      BestL = turn ? h : l;
      BestH = turn ? l : h;
      BestRotated = turn ? 1 : 0;
    }
    found = true;
  }
  return found;
}

void FreeRectList::SortByScore() {
  const size_t n = Rects.size();
  if (n <= 32) {
    for (size_t i = 1; i < n; ++i) {
      if (Rects[i].score >= Rects[i - 1].score)
        continue;
      const FreeRect item = Rects[i];
      size_t j = i;
      while (j > 0 && Rects[j - 1].score > item.score) {
        Rects[j] = Rects[j - 1];
        --j;
      }
      Rects[j] = item;
    }
    return;
  }
  // Bottom-up merge sort into a scratch list that lives as long as the
  // list, so long lists cost no allocation per placement.
  Scratch.resize(n);
  std::vector<FreeRect>* from = &Rects;
  std::vector<FreeRect>* to = &Scratch;
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(lo + width, n);
      const size_t hi = std::min(lo + 2 * width, n);
      std::merge((*from).begin() + lo, (*from).begin() + mid, (*from).begin() + mid, (*from).begin() + hi,
                 (*to).begin() + lo, [](const FreeRect& a, const FreeRect& b) { return a.score < b.score; });
    }
    std::swap(from, to);
  }
  if (from != &Rects)
    Rects.swap(Scratch);
}

AutoCell FreeRectList::Place(int32_t splitValue) {
  Settled = false;
  RemoveCleared(Rects);
  SortByScore();
  const FreeRect r = Rects.front();
  AutoCell cell;
  cell.x = r.x;
  cell.y = r.y;
  cell.x1 = r.x + BestL;
  cell.y1 = r.y + BestH;
  cell.rotated = BestRotated;
  Pieces.push_back(cell);
  const int32_t x2 = cell.x1;
  const int32_t y2 = cell.y1;
  FreeRect& slot = Rects.front();
  slot = FreeRect{};
  if (x2 < r.x1 && y2 < r.y1) {
    if (splitValue > 5) {
      slot = MakeRect(x2, r.y, r.x1, y2);
      Rects.push_back(MakeRect(r.x, y2, r.x1, r.y1));
    } else {
      slot = MakeRect(x2, r.y, r.x1, r.y1);
      Rects.push_back(MakeRect(r.x, y2, x2, r.y1));
    }
  } else if (x2 < r.x1) {
    slot = MakeRect(x2, r.y, r.x1, r.y1);
  } else if (y2 < r.y1) {
    slot = MakeRect(r.x, y2, r.x1, r.y1);
  }
  // What replaces R lies inside it: the largest extents fall only when R
  // had one of them.
  const int32_t w = r.x1 - r.x;
  const int32_t d = r.y1 - r.y;
  if (w == MaxW || d == MaxD || std::min(w, d) == MaxShorter || std::max(w, d) == MaxLonger)
    RefreshBounds();
  return cell;
}

void FreeRectList::Merge() {
  // Nothing changed since a merge pass that joined nothing: this one would
  // join nothing either.
  if (Settled)
    return;
  if (Rects.size() <= 2) {
    RefreshBounds();
    return;
  }
  bool merged = false;
  for (int pass = 0; pass < 3; ++pass) {
    bool joinedAny = false;
    const size_t n = Rects.size();
    for (size_t a = 0; a + 1 < n; ++a) {
      FreeRect& A = Rects[a];
      if (IsCleared(A))
        continue;
      for (size_t b = a + 1; b < n; ++b) {
        FreeRect& B = Rects[b];
        // Every case shares both ends of the edge: the same x range or
        // the same y range.
        if (((A.x == B.x) & (A.x1 == B.x1)) == 0 && ((A.y == B.y) & (A.y1 == B.y1)) == 0)
          continue;
        FreeRect joined = B;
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
        if (Rule == AutoMergeRule::Cuttable && !JoinKeepsCuttable(a, b, joined))
          continue;
        B = joined;
        A.x = A.y = A.x1 = A.y1 = 0;
        merged = joinedAny = true;
        break;
      }
    }
    if (merged)
      RemoveCleared(Rects);
    // A pass that joined nothing leaves the list as it was, and so would
    // every pass after it.
    if (!joinedAny) {
      Settled = true;
      break;
    }
  }
  if (merged)
    ++EpochCount;
  RefreshBounds();
}

// The pieces and free rectangles of a sheet tile it and can be cut apart.
// Joining A and B removes the cut between them. When the line of that cut
// ends where their shared edge ends, the two filled the region that cut
// divided from end to end, and the joined rectangle fills it the same way:
// the sheet stays cuttable. When the line runs on past the shared edge
// (beside other pieces), whether some other order of cuts still works is
// decided by trying.
bool FreeRectList::JoinKeepsCuttable(size_t a, size_t b, const FreeRect& joined) {
  const FreeRect& A = Rects[a];
  const FreeRect& B = Rects[b];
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
  if (!runs)
    return true;
  Boxes.assign(Pieces.begin(), Pieces.end());
  for (size_t i = 0; i < Rects.size(); ++i)
    if (i != a && i != b && !IsCleared(Rects[i]))
      Boxes.push_back(CellOf(Rects[i]));
  Boxes.push_back(CellOf(joined));
  return AutoBoxesCuttable(Boxes);
}

int64_t FreeRectList::CollectLeftovers(int32_t sheetSerial, std::vector<FreeSpace>& leftovers) const {
  int64_t sum = 0;
  for (const FreeRect& r : Rects) {
    const int64_t g = int64_t(r.x1 - r.x) + int64_t(r.y1 - r.y);
    if (g <= 0)
      continue;
    leftovers.push_back(FreeSpace{sheetSerial, r.x, r.y, r.x1, r.y1});
    sum += g;
  }
  return sum;
}
