/*
 * Fills sheets greedily, one after another, once per trial, and ranks the outcomes to find the
 * best. For each unplaced piece FitPart scores the free rectangles, PlacePart takes the best one
 * and splits what remains, and MergeFreeRects joins neighbours between passes. Once a sheet takes
 * no more pieces, its leftovers are collected and RepeatSheetPattern copies the layout to
 * following sheets. These steps share freeRects, placedCount and the current trial and sheet, so
 * PlacePart must directly follow a successful FitPart for the same piece. Init comes before Run,
 * and Result reads the solution Run sorted to the front.
 */
#include "optimizer/AutoReference.h"

#include <algorithm>
#include <climits>

#include "optimizer/Auto.h"
#include "optimizer/AutoFreeRects.h"

void AutoReferenceOptimizer::Init(const OptimizerPartRow* partRows, const UsedSheetRecord* sheets,
                                  int32_t partRowCount, int32_t sheetCount, int32_t trialCount) {
  // Runs before any member is set, so rejected input leaves the object as it was.
  ValidateAutoInput(partRows, sheets, partRowCount, sheetCount, trialCount);
  this->partRows = partRows;
  this->sheets = sheets;
  this->partRowCount = partRowCount;
  this->sheetCount = sheetCount;
  this->trialCount = trialCount;
  freeRects.reserve(100);
  // Rows are expanded once, quantity 3 giving three records, and the list is then copied to each
  // trial, which reorders and places its own pieces.
  AutoSolution prototype;
  for (int32_t r = 0; r < partRowCount; ++r) {
    for (int32_t q = 0; q < partRows[r].Quantity; ++q) {
      AutoPart part;
      part.PartID = partRows[r].PartId;
      part.l = partRows[r].Length;
      part.h = partRows[r].Width;
      part.CanRotate = partRows[r].NoRotate == 0 ? 1 : 0;
      prototype.parts.push_back(part);
    }
  }
  solutions.assign(size_t(trialCount), prototype);
  // Run's sort moves solutions away from their index, so each carries its trial number for the
  // tie-break and for Result.
  for (int32_t t = 0; t < trialCount; ++t)
    solutions[size_t(t)].Trial = t;
}

int AutoReferenceOptimizer::Run() {
  for (int32_t t = 0; t < trialCount; ++t) {
    // A trial that throws is marked and ranks behind the finished ones; the trials after it still
    // run.
    try {
      RunTrial(t);
    } catch (...) {
      solutions[size_t(t)].Failed = true;
      ++FailedTrials;
    }
    // RunTrial zeroes the counter first, so a failed trial records its own placements, not those
    // of the trial before.
    solutions[size_t(t)].PlacedCount = placedCount;
    if (Progress)
      Progress(int32_t(int64_t(t) * 100 / trialCount));
  }
  // Only after the last trial, because RunTrial finds its solution by trial number.
  std::sort(solutions.begin(), solutions.end(), CompareSolutions);
  return 0;
}

bool AutoReferenceOptimizer::CompareSolutions(const AutoSolution& a, const AutoSolution& b) {
  return AutoRanksBefore(AutoRankKey{a.Failed, a.PlacedCount, a.PanelCount, a.factor, a.cutLength, a.Trial},
                         AutoRankKey{b.Failed, b.PlacedCount, b.PanelCount, b.factor, b.cutLength, b.Trial});
}

void AutoReferenceOptimizer::RunTrial(int32_t trial) {
  currentTrial = trial;
  placedCount = 0;
  AutoSolution& S = solutions[size_t(trial)];
  Random.emplace(RunSeed, trial);
  // The first half keeps the entered order: of 10 trials, 6 to 9 are shuffled. With four part rows
  // or fewer none are.
  if (partRowCount > 4 && trial > trialCount / 2)
    Random->Shuffle(S.parts.data(), int64_t(S.parts.size()));
  for (int32_t s = 0; s < sheetCount; ++s) {
    if (placedCount == int32_t(S.parts.size()))
      return;
    const int32_t L = sheets[s].Length;
    const int32_t W = sheets[s].Width;
    S.partArea = 0;
    freeRects.clear();
    FreeRect whole;
    whole.score = 1;
    whole.x1 = L;
    whole.y1 = W;
    freeRects.push_back(whole);
    const int32_t start = placedCount;
    currentSerial = sheets[s].Serial;
    do {
      // FitPart clears this flag when a piece fits. Passes repeat because MergeFreeRects may have
      // made room for a piece refused earlier.
      noChange = true;
      for (int32_t i = 0; i < int32_t(S.parts.size()); ++i) {
        if (S.parts[size_t(i)].PanelID != 0)
          continue;
        if (FitPart(i)) {
          placedCount += 1;
          PlacePart(i, s);
        }
      }
      MergeFreeRects();
    } while (!noChange);
    // A sheet that took no piece is not counted and leaves no leftovers.
    if (placedCount > start) {
      CollectLeftovers(s);
      S.factor = AutoSheetFactor(S.partArea, L, W);
      S.PanelCount += 1;
      const int32_t m = RepeatSheetPattern(sheets[s].Serial);
      // Steps over the sheets just filled by copying: with m = 2 at s = 0, the loop goes on at s =
      // 3.
      if (m > 0)
        s += m;
    }
  }
}

// Scores each free rectangle by the smaller gap the piece would leave along either side, and notes
// the orientation that gives it. A piece of 60 x 45 in 100 x 70 leaves 40 and 25 as entered, 55
// and 10 turned, so it scores 10 with fitL 45 and fitH 60.
bool AutoReferenceOptimizer::FitPart(int32_t piece) {
  const AutoPart& p = solutions[size_t(currentTrial)].parts[size_t(piece)];
  const uint32_t l = uint32_t(p.l);
  const uint32_t h = uint32_t(p.h);
  bool fits = false;
  for (FreeRect& r : freeRects) {
    const uint32_t w = uint32_t(r.x1 - r.x);
    const uint32_t d = uint32_t(r.y1 - r.y);
    if (w == 0 || d == 0)
      continue;
    // Drops the score of the piece tried before; a rectangle that cannot take this one must sort
    // behind those that can.
    r.score = INT32_MAX;
    const int32_t gx = w < l ? INT32_MAX : int32_t(w - l);
    const int32_t gy = d < h ? INT32_MAX : int32_t(d - h);
    const bool asEntered = l <= w && h <= d;
    bool taken = false;
    if (!p.CanRotate) {
      if (asEntered) {
        r.score = std::min(gx, gy);
        r.fitL = p.l;
        r.fitH = p.h;
        r.fitRotated = 0;
        taken = true;
      }
    } else {
      const int32_t rx = w < h ? INT32_MAX : int32_t(w - h);
      const int32_t ry = d < l ? INT32_MAX : int32_t(d - l);
      const bool turned = h <= w && l <= d;
      const int32_t a = std::min(gx, gy);
      const int32_t b = std::min(rx, ry);
      if (asEntered && turned) {
        // On a tie the piece stays as entered.
        if (b < a) {
          r.score = b;
          r.fitL = p.h;
          r.fitH = p.l;
          r.fitRotated = 1;
        } else {
          r.score = a;
          r.fitL = p.l;
          r.fitH = p.h;
          r.fitRotated = 0;
        }
        taken = true;
      } else if (asEntered) {
        r.score = a;
        r.fitL = p.l;
        r.fitH = p.h;
        r.fitRotated = 0;
        taken = true;
      } else if (turned) {
        r.score = b;
        r.fitL = p.h;
        r.fitH = p.l;
        r.fitRotated = 1;
        taken = true;
      }
    }
    if (taken) {
      fits = true;
      noChange = false;
    }
  }
  return fits;
}

bool AutoReferenceOptimizer::PlacePart(int32_t piece, int32_t sheetIndex) {
  AutoSolution& S = solutions[size_t(currentTrial)];
  AutoPart& p = S.parts[size_t(piece)];
  // Cleared entries go first: one left by an exact fit has score 0 and would sort to the front.
  freeRects.erase(
      std::remove_if(freeRects.begin(), freeRects.end(),
                     [](const FreeRect& r) { return r.x == 0 && r.y == 0 && r.x1 == 0 && r.y1 == 0; }),
      freeRects.end());
  // Stable, so rectangles of equal score keep their order at every length.
  std::stable_sort(freeRects.begin(), freeRects.end(), CompareFreeRects);
  FreeRect& R = freeRects[0];
  // Copied out because the entry is cleared before the split uses its bounds.
  const int32_t x = R.x;
  const int32_t y = R.y;
  const int32_t x1 = R.x1;
  const int32_t y1 = R.y1;
  const int32_t fx = R.fitL;
  const int32_t fy = R.fitH;
  p.x = x;
  p.y = y;
  p.x1 = x + fx;
  p.y1 = y + fy;
  p.PanelID = sheets[sheetIndex].Serial;
  p.rotated = R.fitRotated;
  S.partArea += uint64_t(fx) * uint64_t(fy);
  S.cutLength += int64_t(fx) + fy;
  // If the piece fills the rectangle exactly, no branch below applies and the entry stays cleared.
  R = FreeRect{};
  // Drawn even when no choice of split is needed, so the random sequence advances once per
  // placement.
  const int32_t v = Random->SplitValue();
  const int32_t X2 = x + fx;
  const int32_t Y2 = y + fy;
  auto rect = [](int32_t a, int32_t b, int32_t c, int32_t d) {
    FreeRect n;
    n.score = INT32_MAX;
    n.x = a;
    n.y = b;
    n.x1 = c;
    n.y1 = d;
    return n;
  };
  // A piece of 45 x 60 at the origin of 100 x 70 leaves (45,0)-(100,60) and (0,60)-(100,70) when v
  // is above 5, otherwise (45,0)-(100,70) and (0,60)-(45,70).
  if (X2 < x1 && Y2 < y1) {
    if (v > 5) {
      freeRects[0] = rect(X2, y, x1, Y2);
      freeRects.push_back(rect(x, Y2, x1, y1));
    } else {
      freeRects[0] = rect(X2, y, x1, y1);
      freeRects.push_back(rect(x, Y2, X2, y1));
    }
  } else if (Y2 == y1 && X2 < x1) {
    freeRects[0] = rect(X2, y, x1, y1);
  } else if (X2 == x1 && Y2 < y1) {
    freeRects[0] = rect(x, Y2, x1, y1);
  }
  return true;
}

void AutoReferenceOptimizer::MergeFreeRects() {
  if (freeRects.size() <= 2)
    return;
  bool merged = false;
  // A union may share an edge with an entry already passed over, which only a further pass can
  // find.
  for (int pass = 0; pass < 3; ++pass) {
    for (size_t a = 0; a + 1 < freeRects.size(); ++a) {
      FreeRect& A = freeRects[a];
      if (int64_t(A.x) + A.x1 + A.y + A.y1 == 0)
        continue;
      for (size_t b = a + 1; b < freeRects.size(); ++b) {
        FreeRect& B = freeRects[b];
        FreeRect n = B;
        // Two rectangles join only along a whole common edge. The four cases put A after B in y,
        // before B in x, after B in x and before B in y.
        if (A.x == B.x && A.y == B.y1 && A.x1 == B.x1) {
          n.x = B.x, n.y = B.y, n.x1 = A.x1, n.y1 = A.y1;
        } else if (A.y == B.y && A.x1 == B.x && A.y1 == B.y1) {
          n.x = A.x, n.y = A.y, n.x1 = B.x1, n.y1 = B.y1;
        } else if (A.y == B.y && A.x == B.x1 && A.y1 == B.y1) {
          n.x = B.x, n.y = B.y, n.x1 = A.x1, n.y1 = A.y1;
        } else if (A.x == B.x && A.y1 == B.y && A.x1 == B.x1) {
          n.x = A.x, n.y = A.y, n.x1 = B.x1, n.y1 = B.y1;
        } else {
          continue;
        }
        if (!JoinKeepsCuttable(a, b, n))
          continue;
        // The union goes into the later entry, so this pass still reaches it as A unless it is the
        // last.
        B = n;
        A.x = A.y = A.x1 = A.y1 = 0;
        merged = true;
        break;
      }
    }
    if (merged) {
      std::vector<FreeRect> kept;
      for (const FreeRect& r : freeRects)
        if (!(r.x == 0 && r.y == 0 && r.x1 == 0 && r.y1 == 0))
          kept.push_back(r);
      freeRects = kept;
    }
  }
}

// Tests the layout as if the join were made, leaving freeRects untouched, so a refused join needs
// no undoing.
bool AutoReferenceOptimizer::JoinKeepsCuttable(size_t a, size_t b, const FreeRect& joined) const {
  std::vector<AutoCell> boxes;
  for (const AutoPart& p : solutions[size_t(currentTrial)].parts)
    if (p.PanelID == currentSerial)
      boxes.push_back(AutoCell{p.x, p.y, p.x1, p.y1, 0});
  for (size_t i = 0; i < freeRects.size(); ++i) {
    const FreeRect& r = freeRects[i];
    if (i != a && i != b && !(r.x == 0 && r.y == 0 && r.x1 == 0 && r.y1 == 0))
      boxes.push_back(AutoCell{r.x, r.y, r.x1, r.y1, 0});
  }
  boxes.push_back(AutoCell{joined.x, joined.y, joined.x1, joined.y1, 0});
  return AutoBoxesCuttable(boxes);
}

void AutoReferenceOptimizer::CollectLeftovers(int32_t sheetIndex) {
  AutoSolution& S = solutions[size_t(currentTrial)];
  for (const FreeRect& r : freeRects) {
    // Cleared entries sum to 0 and are skipped.
    const int64_t g = int64_t(r.x1 - r.x) + (r.y1 - r.y);
    if (g > 0) {
      S.leftovers.push_back(FreeSpace{sheets[sheetIndex].Serial, r.x, r.y, r.x1, r.y1});
      S.cutLength += g;
    }
  }
}

// Copies the finished sheet p as often as the unplaced pieces allow and returns the number of
// copies. With 2 of one part and 3 of another on the sheet, and 7 and 6 unplaced, the limits are 3
// and 2, so at most two copies follow.
int32_t AutoReferenceOptimizer::RepeatSheetPattern(int32_t p) {
  AutoSolution& S = solutions[size_t(currentTrial)];
  int32_t kMax = -1;
  for (int32_t r = 0; r < partRowCount; ++r) {
    const int32_t id = partRows[r].PartId;
    int32_t c = 0;
    for (const AutoPart& part : S.parts)
      if (part.PartID == id && part.PanelID == p)
        ++c;
    if (c == 0)
      continue;
    int32_t u = 0;
    for (const AutoPart& part : S.parts)
      if (part.PartID == id && part.PanelID == 0)
        ++u;
    const int32_t t = u / c;
    // One part short of a full set rules out any copy.
    if (t == 0)
      return 0;
    kMax = kMax < 0 ? t : std::min(kMax, t);
  }
  if (kMax <= 0)
    return 0;
  std::vector<AutoPart> patternParts;
  for (const AutoPart& part : S.parts)
    if (part.PanelID == p)
      patternParts.push_back(part);
  std::vector<FreeSpace> patternLeftovers;
  for (const FreeSpace& f : S.leftovers)
    if (f.sheetId == p)
      patternLeftovers.push_back(f);
  // Serial is index + 1.
  const int32_t s = p - 1;
  for (int32_t k = 1; k <= kMax; ++k) {
    // Copies stop at the end of the list or at a sheet from another row; k - 1 were completed.
    if (s + k >= sheetCount || sheets[s + k].SheetRow != sheets[s].SheetRow)
      return k - 1;
    for (const AutoPart& pp : patternParts) {
      for (AutoPart& part : S.parts) {
        // kMax guarantees an unplaced piece for each one in the pattern.
        if (part.PartID == pp.PartID && part.PanelID == 0) {
          part = pp;
          part.PanelID = p + k;
          S.cutLength += int64_t(pp.l) + pp.h;
          break;
        }
      }
    }
    S.PanelCount += 1;
    placedCount += int32_t(patternParts.size());
    for (const FreeSpace& f : patternLeftovers) {
      FreeSpace copy = f;
      copy.sheetId = p + k;
      S.leftovers.push_back(copy);
      S.cutLength += int64_t(f.x1 - f.x) + (f.y1 - f.y);
    }
  }
  return kMax;
}

AutoResult AutoReferenceOptimizer::Result() const {
  AutoResult res;
  res.FailedTrials = FailedTrials;
  // Before Init there is nothing to report, and Trial stays -1.
  if (solutions.empty())
    return res;
  const AutoSolution& S = solutions[0];
  res.Trial = S.Trial;
  res.PanelCount = S.PanelCount;
  res.PlacedCount = S.PlacedCount;
  res.PieceCount = int32_t(S.parts.size());
  res.factor = S.factor;
  res.cutLength = S.cutLength;
  res.Failed = S.Failed;
  for (const AutoPart& p : S.parts) {
    if (p.PanelID <= 0)
      continue;
    res.PlacedParts.push_back(
        PlacedPartRecord{p.PanelID, p.x, p.y, p.x1, p.y1, p.rotated ? 1 : 0, p.PartID, 0, 0});
  }
  for (const FreeSpace& f : S.leftovers)
    res.Offcuts.push_back(OffcutRecord{f.sheetId, f.x, f.y, f.x1, f.y1});
  return res;
}
