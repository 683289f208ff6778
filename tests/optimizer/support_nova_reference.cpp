/*
 * Searches for cutting patterns on one sheet, generation by generation. Init fills Pool and Newest
 * with single pieces and straight strips. GenSol then has Generate join each pattern in Pool with
 * each in Newest, collecting the results in UnderConstruction, and addPartialSolutions merges
 * those into Pool. Init must return true before GenSol is called, and it adds to the lists without
 * clearing them, so each problem needs a fresh object.
 */
#include "optimizer/support_nova_reference.h"

#include <algorithm>

namespace novaref {

// TW is all of the sheet that no part covers, and pi is the covered share in whole percent,
// rounded down. On a 100 x 100 sheet, a 50 x 40 pattern with 200 internal waste has TW 8200 and pi
// 18. SheetArea must be set first.
void ReferenceNova::Figures(Candidate& c) const {
  c.TotalArea = static_cast<uint64_t>(static_cast<uint32_t>(c.Length) * static_cast<uint32_t>(c.Height));
  c.TW = SheetArea - c.TotalArea + c.InternalWaste;
  c.pi = static_cast<int32_t>((c.TotalArea - c.InternalWaste) * 100 / SheetArea);
}

bool ReferenceNova::Init(const OptimizerPartRow* rows, uint32_t typeCount, uint32_t maxCombinations,
                         float alpha, int32_t sheetLength, int32_t sheetWidth, uint32_t targetPercent) {
  TypeCount = typeCount;
  MaxCombinations = maxCombinations;
  Alpha = alpha;
  SheetLength = sheetLength;
  SheetWidth = sheetWidth;
  TargetPercent = targetPercent;
  // Positions are 16-bit, and every size must be above zero.
  if (sheetLength <= 0 || sheetWidth <= 0 || sheetLength > 65535 || sheetWidth > 65535)
    return false;
  for (uint32_t i = 0; i < typeCount; ++i) {
    if (rows[i].Length <= 0 || rows[i].Width <= 0)
      return false;
  }
  // The product is formed in 32 bits, which the limit of 65535 allows: 65535 x 65535 is still
  // below 2^32.
  SheetArea = static_cast<uint64_t>(static_cast<uint32_t>(sheetLength) * static_cast<uint32_t>(sheetWidth));
  Availability.assign(typeCount, 0);

  for (uint32_t i = 0; i < typeCount; ++i) {
    const OptimizerPartRow& row = rows[i];
    const uint32_t l = static_cast<uint32_t>(row.Length), w = static_cast<uint32_t>(row.Width);
    const uint64_t qty = row.Quantity > 0 ? static_cast<uint64_t>(row.Quantity) : 0;
    // No more copies are counted than the sheet's area could hold: of 50 parts of 40 x 30 on 100 x
    // 100, 8 remain. AllUsed is later judged by this capped number.
    Availability[i] = static_cast<uint32_t>(std::min<uint64_t>(qty, SheetArea / (uint64_t{l} * w)));
    if (Availability[i] == 0)
      continue;
    for (int turn = 0; turn < 2; ++turn) {
      if (turn == 1 && row.NoRotate != 0)
        continue;
      const uint32_t pl = turn ? w : l, pw = turn ? l : w;
      if (pl > static_cast<uint32_t>(sheetLength) || pw > static_cast<uint32_t>(sheetWidth))
        continue;
      Candidate seed;
      seed.Parts.push_back({row.PartId, static_cast<int32_t>(i), 0, 0, static_cast<int32_t>(pl),
                            static_cast<int32_t>(pw), turn == 1});
      seed.Length = static_cast<int32_t>(pl);
      seed.Height = static_cast<int32_t>(pw);
      seed.TypeCounts.assign(typeCount, 0);
      seed.TypeCounts[i] = 1;
      Figures(seed);
      Pool.push_back(seed);
      Newest.push_back(seed);
    }
  }
  if (Pool.empty())
    return false;

  // The count is taken before strips are added, so strips are built from single pieces only and
  // not from other strips.
  const std::size_t n = Pool.size();
  for (std::size_t k = 0; k < n; ++k) {
    // A copy is needed, because adding to Pool below may move its elements.
    const Candidate seed = Pool[k];
    const int32_t t = seed.Parts[0].TypeIndex;
    const uint32_t a = Availability[t];
    for (int side = 0; side < 2; ++side) {
      const uint32_t size = side == 0 ? seed.Length : seed.Height;
      // For length 1000, size 300 and 5 available parts, m is 3. A single piece is already in the
      // pool, so fewer than 2 makes no strip.
      const uint32_t m = std::min(a, static_cast<uint32_t>(side == 0 ? sheetLength : sheetWidth) / size);
      if (m < 2)
        continue;
      Candidate strip = seed;
      strip.TypeCounts[t] = static_cast<int32_t>(m);
      if (side == 0) {
        strip.Length = static_cast<int32_t>(size * m);
      } else {
        strip.Height = static_cast<int32_t>(size * m);
      }
      // Counting starts at 1 because the strip already holds the seed's own piece at 0.
      for (uint32_t k2 = 1; k2 < m; ++k2) {
        Piece p = seed.Parts[0];
        if (side == 0) {
          p.X = static_cast<uint16_t>(size * k2);
        } else {
          p.Y = static_cast<uint16_t>(size * k2);
        }
        strip.Parts.push_back(p);
      }
      Figures(strip);
      Pool.push_back(strip);
      Newest.push_back(strip);
    }
  }
  return true;
}

// Besides its answer this sets AllUsed, which the Combine methods and Append read, so it must run
// for the same pair just before them. With availability 2 and 1, counts (1, 1) and (1, 0) fit and
// set AllUsed.
bool ReferenceNova::CountsFit(std::size_t i, std::size_t j) {
  AllUsed = true;
  for (uint32_t t = 0; t < TypeCount; ++t) {
    const uint32_t s = static_cast<uint32_t>(Pool[i].TypeCounts[t] + Newest[j].TypeCounts[t]);
    if (s > Availability[t]) {
      AllUsed = false;
      return false;
    }
    if (s < Availability[t])
      AllUsed = false;
  }
  return true;
}

static bool WasteRefused(uint64_t waste, float alpha, uint64_t area, int32_t generation) {
  const int64_t t = static_cast<int64_t>(static_cast<double>(alpha) * static_cast<double>(area));
  // The share is cut to a whole number before it is multiplied. With alpha 0.25, area 2000 and
  // generation 1 the limit is 1000: waste of 1000 passes and 1001 is refused.
  const uint64_t limit = static_cast<uint64_t>(t) * static_cast<uint64_t>(generation) * 2;
  return waste > limit;
}

int32_t ReferenceNova::Append(Candidate c) {
  Figures(c);
  // The pattern is stored before the stop tests, so the one that ends the search still reaches
  // Pool through GenSol's last merge.
  UnderConstruction.push_back(c);
  // The comparison is strict: a target of 90 is met from 91 whole percent on.
  if (static_cast<uint32_t>(c.pi) > TargetPercent)
    return OptimalReached;
  if (AllUsed)
    return AllPartsUsed;
  return 0;
}

// Puts b beyond a along Y; the shorter of the two leaves a gap beside it. With a 100 x 40 and b 60
// x 30 the result is 100 x 70 with the gap (60, 40)-(100, 70), area 1200.
int32_t ReferenceNova::CombineWidth(std::size_t i, std::size_t j) {
  const Candidate a = Pool[i];
  const Candidate b = Newest[j];
  uint32_t gx = std::min(a.Length, b.Length), gx1 = std::max(a.Length, b.Length), gy, gy1;
  if (a.Length > b.Length) {
    gy = a.Height;
    gy1 = a.Height + b.Height;
  } else {
    gy = 0;
    gy1 = a.Height;
  }
  const uint32_t gap = (gy1 - gy) * (gx1 - gx);
  const uint32_t waste =
      gap + static_cast<uint32_t>(a.InternalWaste) + static_cast<uint32_t>(b.InternalWaste);
  // A pattern that uses every available part is kept whatever its waste.
  if (!AllUsed && WasteRefused(waste, Alpha, uint64_t{gx1} * (a.Height + b.Height), Generation))
    return 0;
  // Tested after the waste, so a refused pair cannot end the search for lack of room.
  if (UnderConstruction.size() >= 2 * static_cast<std::size_t>(MaxCombinations))
    return Max1;
  Candidate c;
  c.Length = std::max(a.Length, b.Length);
  c.Height = a.Height + b.Height;
  c.InternalWaste = waste;
  c.TypeCounts.resize(TypeCount);
  for (uint32_t t = 0; t < TypeCount; ++t)
    c.TypeCounts[t] = a.TypeCounts[t] + b.TypeCounts[t];
  c.Parts = a.Parts;
  for (Piece p : b.Parts) {
    p.Y = static_cast<uint16_t>(p.Y + a.Height);
    c.Parts.push_back(p);
  }
  c.WasteRects = a.WasteRects;
  for (Rect r : b.WasteRects) {
    r.Y = static_cast<uint16_t>(r.Y + a.Height);
    r.Y1 = static_cast<uint16_t>(r.Y1 + a.Height);
    c.WasteRects.push_back(r);
  }
  if (gap != 0) {
    c.WasteRects.push_back({static_cast<uint16_t>(gx), static_cast<uint16_t>(gy), static_cast<uint16_t>(gx1),
                            static_cast<uint16_t>(gy1)});
  }
  return Append(c);
}

// The same along X: b goes beyond a, and the gap lies above the lower one. With a 40 x 50 and b 30
// x 80 the result is 70 x 80 with the gap (0, 50)-(40, 80).
int32_t ReferenceNova::CombineLength(std::size_t i, std::size_t j) {
  const Candidate a = Pool[i];
  const Candidate b = Newest[j];
  uint32_t gy = std::min(a.Height, b.Height), gy1 = std::max(a.Height, b.Height), gx, gx1;
  if (a.Height > b.Height) {
    gx = a.Length;
    gx1 = a.Length + b.Length;
  } else {
    gx = 0;
    gx1 = a.Length;
  }
  const uint32_t gap = (gy1 - gy) * (gx1 - gx);
  const uint32_t waste =
      gap + static_cast<uint32_t>(a.InternalWaste) + static_cast<uint32_t>(b.InternalWaste);
  if (!AllUsed && WasteRefused(waste, Alpha, static_cast<uint64_t>(a.Length + b.Length) * gy1, Generation))
    return 0;
  if (UnderConstruction.size() >= 2 * static_cast<std::size_t>(MaxCombinations))
    return Max1;
  Candidate c;
  c.Length = a.Length + b.Length;
  c.Height = std::max(a.Height, b.Height);
  c.InternalWaste = waste;
  c.TypeCounts.resize(TypeCount);
  for (uint32_t t = 0; t < TypeCount; ++t)
    c.TypeCounts[t] = a.TypeCounts[t] + b.TypeCounts[t];
  c.Parts = a.Parts;
  for (Piece p : b.Parts) {
    p.X = static_cast<uint16_t>(p.X + a.Length);
    c.Parts.push_back(p);
  }
  c.WasteRects = a.WasteRects;
  for (Rect r : b.WasteRects) {
    r.X = static_cast<uint16_t>(r.X + a.Length);
    r.X1 = static_cast<uint16_t>(r.X1 + a.Length);
    c.WasteRects.push_back(r);
  }
  if (gap != 0) {
    c.WasteRects.push_back({static_cast<uint16_t>(gx), static_cast<uint16_t>(gy), static_cast<uint16_t>(gx1),
                            static_cast<uint16_t>(gy1)});
  }
  return Append(c);
}

int32_t ReferenceNova::Generate() {
  // The order of pairs matters: it decides which of several equal patterns comes first and what
  // exists when a limit stops the search.
  for (std::size_t i = 0; i < Pool.size(); ++i) {
    for (std::size_t j = 0; j < Newest.size(); ++j) {
      if (!CountsFit(i, j))
        continue;
      if (static_cast<uint32_t>(Pool[i].Height + Newest[j].Height) < static_cast<uint32_t>(SheetWidth)) {
        const int32_t r = CombineWidth(i, j);
        if (r == Max1 || r == OptimalReached || r == AllPartsUsed)
          return r;
      }
      if (static_cast<uint32_t>(Pool[i].Length + Newest[j].Length) < static_cast<uint32_t>(SheetLength)) {
        const int32_t r = CombineLength(i, j);
        if (r == Max1 || r == OptimalReached || r == AllPartsUsed)
          return r;
      }
    }
  }
  return 0;
}

int32_t ReferenceNova::addPartialSolutions() {
  // Each merge raises the waste allowance by a fifth, on top of its growth with Generation.
  Alpha = static_cast<float>(static_cast<double>(Alpha) * 1.2);
  // Sorting brings equal keys together, as unique drops only neighbours. Being stable, it leaves
  // the earliest built pattern in front, and that one is kept.
  std::stable_sort(UnderConstruction.begin(), UnderConstruction.end(),
                   [](const Candidate& a, const Candidate& b) { return a.Key() < b.Key(); });
  UnderConstruction.erase(
      std::unique(UnderConstruction.begin(), UnderConstruction.end(),
                  [](const Candidate& a, const Candidate& b) { return a.Key() == b.Key(); }),
      UnderConstruction.end());
  auto order = [this] {
    std::stable_sort(Pool.begin(), Pool.end(),
                     [](const Candidate& a, const Candidate& b) { return a.TW < b.TW; });
  };
  for (const Candidate& c : UnderConstruction) {
    bool found = false;
    for (const Candidate& p : Pool) {
      // Equal area and waste count as a duplicate even if the parts differ, so the pattern already
      // in the pool stays.
      if (p.TotalArea == c.TotalArea && p.InternalWaste == c.InternalWaste) {
        found = true;
        break;
      }
    }
    if (!found)
      Pool.push_back(c);
    // With MaxCombinations 10 the merge stops once the pool holds 9. The signed types keep the
    // subtraction from wrapping for 0 or 1.
    if (static_cast<int64_t>(Pool.size()) > static_cast<int64_t>(MaxCombinations) - 2) {
      // Both ways out sort the pool, so the pattern with the least waste is first.
      order();
      return Max2;
    }
  }
  order();
  return 0;
}

int32_t ReferenceNova::GenSol() {
  Generation = 0;
  bool stopRequested = false;
  for (;;) {
    ++Generation;
    if (Generation == StopAtGeneration)
      stopRequested = true;
    int32_t r = Generate();
    if (r == OptimalReached || r == AllPartsUsed || r == Max1) {
      // The merge's own return value is ignored, so the reason for stopping is reported even if
      // the pool fills up here.
      addPartialSolutions();
      return Result = r;
    }
    // The generation just built is not merged.
    if (stopRequested)
      return Result = ManualStop;
    if (UnderConstruction.empty())
      return Result = AllSolutionsCreated;
    r = addPartialSolutions();
    if (r == Max2)
      return Result = r;
    // The next generation builds on all distinct new patterns, including those the pool turned
    // away as duplicates. Clearing afterwards gives the moved-from list a definite empty state.
    Newest = std::move(UnderConstruction);
    UnderConstruction.clear();
  }
}

}  // namespace novaref
