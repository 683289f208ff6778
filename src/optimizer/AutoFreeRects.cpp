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

}  // namespace

void FreeRectList::Reset(int32_t length, int32_t width) {
  Rects.clear();
  ++EpochCount;
  FreeRect r = MakeRect(0, 0, length, width);
  r.score = 1;
  Rects.push_back(r);
  RefreshBounds();
}

void FreeRectList::Assign(const std::vector<FreeRect>& rects) {
  Rects = rects;
  ++EpochCount;
  RefreshBounds();
}

void FreeRectList::RefreshBounds() {
  const size_t n = Rects.size();
  Widths.resize(n);
  Depths.resize(n);
  Shorter.resize(n);
  Longer.resize(n);
  MaxW = MaxD = MaxShorter = MaxLonger = 0;
  for (size_t i = 0; i < n; ++i) {
    const int32_t w = Rects[i].x1 - Rects[i].x;
    const int32_t d = Rects[i].y1 - Rects[i].y;
    Widths[i] = w;
    Depths[i] = d;
    Shorter[i] = std::min(w, d);
    Longer[i] = std::max(w, d);
    MaxW = std::max(MaxW, w);
    MaxD = std::max(MaxD, d);
    MaxShorter = std::max(MaxShorter, Shorter[i]);
    MaxLonger = std::max(MaxLonger, Longer[i]);
  }
}

// Extents are positive, so a cleared rectangle never takes a piece. No
// early exit: the plain loop runs faster than a branch per rectangle.
bool FreeRectList::AnyFits(int32_t l, int32_t h) const {
  const size_t n = Widths.size();
  int fits = 0;
  for (size_t i = 0; i < n; ++i)
    fits |= (l <= Widths[i]) & (h <= Depths[i]);
  return fits != 0;
}

bool FreeRectList::AnyFitsEitherWay(int32_t shorter, int32_t longer) const {
  const size_t n = Shorter.size();
  int fits = 0;
  for (size_t i = 0; i < n; ++i)
    fits |= (shorter <= Shorter[i]) & (longer <= Longer[i]);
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
  RemoveCleared(Rects);
  SortByScore();
  const FreeRect r = Rects.front();
  AutoCell cell;
  cell.x = r.x;
  cell.y = r.y;
  cell.x1 = r.x + BestL;
  cell.y1 = r.y + BestH;
  cell.rotated = BestRotated;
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
  RefreshBounds();
  return cell;
}

void FreeRectList::Merge() {
  if (Rects.size() <= 2)
    return;
  bool merged = false;
  for (int pass = 0; pass < 3; ++pass) {
    const size_t n = Rects.size();
    for (size_t a = 0; a + 1 < n; ++a) {
      FreeRect& A = Rects[a];
      if (IsCleared(A))
        continue;
      for (size_t b = a + 1; b < n; ++b) {
        FreeRect& B = Rects[b];
        if (A.x == B.x && A.y == B.y1 && A.x1 == B.x1) {  // A on top of B
          B.x1 = A.x1;
          B.y1 = A.y1;
        } else if (A.y == B.y && A.x1 == B.x && A.y1 == B.y1) {  // A left of B
          B.x = A.x;
          B.y = A.y;
        } else if (A.y == B.y && A.x == B.x1 && A.y1 == B.y1) {  // A right of B
          B.x1 = A.x1;
          B.y1 = A.y1;
        } else if (A.x == B.x && A.y1 == B.y && A.x1 == B.x1) {  // A below B
          B.x = A.x;
          B.y = A.y;
        } else {
          continue;
        }
        A.x = A.y = A.x1 = A.y1 = 0;
        merged = true;
        break;
      }
    }
    if (merged)
      RemoveCleared(Rects);
  }
  if (merged)
    ++EpochCount;
  RefreshBounds();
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
