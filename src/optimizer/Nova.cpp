#include "optimizer/Nova.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <new>

namespace {

// Messages are let through at most this far apart while a generation is
// built and merged (100-ns ticks): well under the tenth of a second the Stop
// button must answer within, so the work done between two clock reads
// fits in the rest.
constexpr int64_t MessageIntervalTicks = 400'000;
// Work units (pairs looked at, list entries walked, pieces copied) between
// two reads of the clock.
constexpr uint64_t WorkPerClockRead = 1u << 16;
// Room reserved up front for the lists is capped; they grow beyond it when
// a larger limit is asked for.
constexpr uint64_t MaxReservedCandidates = 1u << 17;

int64_t SteadyTicks() {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool LessTW(const NovaSolution& a, const NovaSolution& b) {
  return a.TW < b.TW;
}

uint64_t PoolKey(const NovaSolution& c) {
  return (c.TotalArea << 32) | c.InternalWaste;
}

// Candidates moved or destroyed between two chances to let messages through.
constexpr std::size_t CandidatesPerPoll = 4096;

// Orders list[from..] stably by key(candidate). Sorting (key, position)
// pairs and then moving each candidate once is far cheaper than letting the
// sort shuffle whole candidates around.
template <typename KeyOf, typename Poll>
void StableOrderTail(std::vector<NovaSolution>& list, std::size_t from, KeyOf keyOf, Poll poll) {
  const std::size_t count = list.size() - from;
  std::vector<std::pair<uint64_t, std::size_t>> order(count);
  for (std::size_t k = 0; k < count; ++k)
    order[k] = {keyOf(list[from + k]), from + k};
  std::sort(order.begin(), order.end());
  poll();
  std::vector<NovaSolution> tail;
  tail.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    tail.push_back(std::move(list[order[k].second]));
    if (k % CandidatesPerPoll == CandidatesPerPoll - 1)
      poll();
  }
  for (std::size_t k = 0; k < count; ++k) {
    list[from + k] = std::move(tail[k]);
    if (k % CandidatesPerPoll == CandidatesPerPoll - 1)
      poll();
  }
}

// Drops the candidates from newSize on, a batch at a time: freeing many
// candidates takes a while.
template <typename Poll>
void ShrinkTo(std::vector<NovaSolution>& list, std::size_t newSize, Poll poll) {
  while (list.size() > newSize) {
    const std::size_t batch = std::min(list.size() - newSize, CandidatesPerPoll);
    list.erase(list.end() - static_cast<std::ptrdiff_t>(batch), list.end());
    poll();
  }
}

}  // namespace

NovaOptimizer::NovaOptimizer() : Clock(SteadyTicks), Diagnostics(&std::cerr) {}

void NovaOptimizer::SetClock(ClockFunction clock) {
  Clock = clock ? std::move(clock) : ClockFunction(SteadyTicks);
}

void NovaOptimizer::SetDiagnostics(std::ostream* stream) {
  Diagnostics = stream ? stream : &std::cerr;
}

int64_t NovaOptimizer::Now() const {
  return Clock();
}

uint32_t NovaOptimizer::GetAvailability(uint32_t typeIndex) const {
  return Availability && typeIndex < TypeCount ? Availability[typeIndex] : 0;
}

uint64_t NovaOptimizer::WasteLimit(float alpha, uint64_t boundingArea, int32_t generation) {
  const double t = static_cast<double>(alpha) * static_cast<double>(boundingArea);
  // A negative or undefined factor allows no waste rather than any.
  if (!(t >= 1.0) || generation <= 0)
    return 0;
  if (t >= 0x1p62)
    return UINT64_MAX;
  const uint64_t truncated = static_cast<uint64_t>(t);
  const uint64_t factor = static_cast<uint64_t>(generation) * 2;
  if (truncated > UINT64_MAX / factor)
    return UINT64_MAX;
  return truncated * factor;
}

void NovaOptimizer::Reset() {
  Pool.clear();
  Pool.shrink_to_fit();
  Newest.clear();
  Newest.shrink_to_fit();
  UnderConstruction.clear();
  UnderConstruction.shrink_to_fit();
  Availability.reset();
  AvailableRows = 0;
  PoolKeys.clear();
  PoolOrdered = false;
  StartTime = 0;
  EndTime = 0;
}

void NovaOptimizer::SetFigures(NovaSolution& c) const {
  c.TotalArea = static_cast<uint64_t>(c.Length) * static_cast<uint64_t>(c.Height);
  c.TW = SheetArea - c.TotalArea + c.InternalWaste;
  c.pi = static_cast<int32_t>((c.TotalArea - c.InternalWaste) * 100 / SheetArea);
}

NovaSolution NovaOptimizer::MakeSeed(const OptimizerPartRow& row, uint32_t typeIndex, bool turned) const {
  NovaSolution seed;
  NovaPlacedPart piece;
  piece.PartId = row.PartId;
  piece.TypeIndex = static_cast<int32_t>(typeIndex);
  piece.Length = turned ? row.Width : row.Length;
  piece.Width = turned ? row.Length : row.Width;
  piece.Rotated = turned;
  seed.Parts.push_back(piece);
  seed.Length = piece.Length;
  seed.Height = piece.Width;
  seed.TypeCounts.push_back({typeIndex, 1});
  SetFigures(seed);
  return seed;
}

void NovaOptimizer::AppendStrip(const NovaSolution& seed, uint32_t count, bool alongLength) {
  NovaSolution strip = seed;
  const NovaPlacedPart piece = seed.Parts.front();
  strip.Parts.reserve(count);
  for (uint32_t k = 1; k < count; ++k) {
    NovaPlacedPart next = piece;
    if (alongLength) {
      next.X = static_cast<uint16_t>(static_cast<uint32_t>(seed.Length) * k);
    } else {
      next.Y = static_cast<uint16_t>(static_cast<uint32_t>(seed.Height) * k);
    }
    strip.Parts.push_back(next);
  }
  if (alongLength) {
    strip.Length = static_cast<int32_t>(static_cast<uint32_t>(seed.Length) * count);
  } else {
    strip.Height = static_cast<int32_t>(static_cast<uint32_t>(seed.Height) * count);
  }
  strip.TypeCounts.front().Count = count;
  SetFigures(strip);
  Pool.push_back(strip);
}

void NovaOptimizer::AddToPoolKeys(const NovaSolution& c) {
  PoolKeys.insert(PoolKey(c));
}

bool NovaOptimizer::Init(const OptimizerPartRow* rows, uint32_t typeCount, uint32_t maxCombinations,
                         float alpha, int32_t sheetLength, int32_t sheetWidth, uint32_t targetPercent) {
  // A second Init without Reset would mix two runs in one pool.
  Reset();
  TypeCount = typeCount;
  MaxCombinations = maxCombinations;
  Alpha = alpha;
  SheetLength = sheetLength;
  SheetWidth = sheetWidth;
  TargetPercent = targetPercent;

  std::ostream& diag = *Diagnostics;
  if (sheetLength <= 0 || sheetWidth <= 0 || sheetLength > MaxSheetSide || sheetWidth > MaxSheetSide) {
    diag << "Sheet size " << sheetLength << " x " << sheetWidth << " out of range (each side 1 to "
         << MaxSheetSide << ") - error\n";
    return false;
  }
  if (typeCount > static_cast<uint32_t>(MaxPartRows) || (typeCount > 0 && rows == nullptr)) {
    diag << "Part rows out of range (" << typeCount << ", at most " << MaxPartRows << ") - error\n";
    return false;
  }
  for (uint32_t i = 0; i < typeCount; ++i) {
    if (rows[i].Length <= 0 || rows[i].Width <= 0) {
      diag << "Part row " << i + 1 << " has no size (" << rows[i].Length << " x " << rows[i].Width
           << ") - error\n";
      return false;
    }
  }
  SheetArea = static_cast<uint64_t>(sheetLength) * static_cast<uint64_t>(sheetWidth);

  Availability = std::make_unique<uint32_t[]>(typeCount);
  const uint64_t reserve = std::min<uint64_t>(maxCombinations, MaxReservedCandidates);
  Pool.reserve(reserve);
  Newest.reserve(reserve);
  UnderConstruction.reserve(2 * reserve);

  const uint64_t sheetL = static_cast<uint64_t>(sheetLength);
  const uint64_t sheetW = static_cast<uint64_t>(sheetWidth);
  try {
    for (uint32_t i = 0; i < typeCount; ++i) {
      const OptimizerPartRow& row = rows[i];
      const uint64_t length = static_cast<uint64_t>(row.Length);
      const uint64_t width = static_cast<uint64_t>(row.Width);
      // A negative quantity allows nothing, not a huge number of pieces.
      const uint64_t quantity = row.Quantity > 0 ? static_cast<uint64_t>(row.Quantity) : 0;
      Availability[i] = static_cast<uint32_t>(std::min(quantity, SheetArea / (length * width)));
      // A row that allows no piece would only give seeds no pair can use.
      if (Availability[i] == 0)
        continue;
      ++AvailableRows;
      if (length <= sheetL && width <= sheetW)
        Pool.push_back(MakeSeed(row, i, false));
      if (row.NoRotate == 0 && width <= sheetL && length <= sheetW)
        Pool.push_back(MakeSeed(row, i, true));
    }
  } catch (const std::exception&) {
    diag << "Initialisation error\n";
    return false;
  }
  if (Pool.empty()) {
    diag << "Panel too small -  error\n";
    return false;
  }

  // Strips of equal pieces along each side, made from the seeds only.
  const std::size_t seedCount = Pool.size();
  for (std::size_t k = 0; k < seedCount; ++k) {
    const NovaSolution seed = Pool[k];
    const uint32_t available = Availability[seed.Parts.front().TypeIndex];
    const uint32_t alongLength = std::min<uint32_t>(available, sheetLength / seed.Length);
    if (alongLength >= 2)
      AppendStrip(seed, alongLength, true);
    const uint32_t alongWidth = std::min<uint32_t>(available, sheetWidth / seed.Height);
    if (alongWidth >= 2)
      AppendStrip(seed, alongWidth, false);
  }
  Newest = Pool;
  for (const NovaSolution& c : Pool)
    AddToPoolKeys(c);
  return true;
}

bool NovaOptimizer::PollMessages() {
  Work = 0;
  const int64_t now = Now();
  if (now - LastMessages < MessageIntervalTicks)
    return false;
  LastMessages = now;
  if (Callbacks.ProcessMessages)
    Callbacks.ProcessMessages();
  return StopRequested();
}

bool NovaOptimizer::CountsFit(std::size_t poolIndex, std::size_t newestIndex) {
  const std::vector<NovaTypeCount>& a = Pool[poolIndex].TypeCounts;
  const std::vector<NovaTypeCount>& b = Newest[newestIndex].TypeCounts;
  Work += a.size() + b.size();
  // Both lists ascend by row; walk them together. Rows neither holds add
  // nothing, and every row a candidate holds allows at least one piece.
  std::size_t p = 0, q = 0;
  uint32_t exact = 0;
  while (p < a.size() || q < b.size()) {
    uint32_t type;
    uint64_t sum;
    if (q == b.size() || (p < a.size() && a[p].TypeIndex < b[q].TypeIndex)) {
      type = a[p].TypeIndex;
      sum = a[p++].Count;
    } else if (p == a.size() || b[q].TypeIndex < a[p].TypeIndex) {
      type = b[q].TypeIndex;
      sum = b[q++].Count;
    } else {
      type = a[p].TypeIndex;
      sum = static_cast<uint64_t>(a[p++].Count) + b[q++].Count;
    }
    if (sum > Availability[type]) {
      AllPartsUsed = false;
      return false;
    }
    if (sum == Availability[type])
      ++exact;
  }
  AllPartsUsed = exact == AvailableRows;
  return true;
}

int32_t NovaOptimizer::CombineWidth(std::size_t poolIndex, std::size_t newestIndex) {
  return Combine(Pool[poolIndex], Newest[newestIndex], true);
}

int32_t NovaOptimizer::CombineLength(std::size_t poolIndex, std::size_t newestIndex) {
  return Combine(Pool[poolIndex], Newest[newestIndex], false);
}

// Puts b above a (across the width) or to the right of a (along the length).
// Nothing is copied until the combination has passed the waste test.
int32_t NovaOptimizer::Combine(const NovaSolution& a, const NovaSolution& b, bool acrossWidth) {
  const uint32_t la = static_cast<uint32_t>(a.Length), lb = static_cast<uint32_t>(b.Length);
  const uint32_t ha = static_cast<uint32_t>(a.Height), hb = static_cast<uint32_t>(b.Height);
  uint32_t gapX, gapY, gapX1, gapY1, newLength, newHeight;
  if (acrossWidth) {
    gapX = std::min(la, lb);
    gapX1 = std::max(la, lb);
    gapY = la > lb ? ha : 0;
    gapY1 = la > lb ? ha + hb : ha;
    newLength = gapX1;
    newHeight = ha + hb;
  } else {
    gapY = std::min(ha, hb);
    gapY1 = std::max(ha, hb);
    gapX = ha > hb ? la : 0;
    gapX1 = ha > hb ? la + lb : la;
    newLength = la + lb;
    newHeight = gapY1;
  }
  const uint64_t gapArea = static_cast<uint64_t>(gapY1 - gapY) * (gapX1 - gapX);
  const uint64_t internalWaste = gapArea + a.InternalWaste + b.InternalWaste;
  if (!AllPartsUsed) {
    const uint64_t boundingArea = static_cast<uint64_t>(newLength) * newHeight;
    if (internalWaste > WasteLimit(Alpha, boundingArea, Generation))
      return 0;
  }
  if (UnderConstruction.size() >= 2 * static_cast<uint64_t>(MaxCombinations))
    return ResultMax1;

  UnderConstruction.emplace_back(NovaSolution::NoReserve{});
  try {
    NovaSolution& c = UnderConstruction.back();
    c.Length = static_cast<int32_t>(newLength);
    c.Height = static_cast<int32_t>(newHeight);
    c.InternalWaste = internalWaste;
    SetFigures(c);
    const uint16_t dx = acrossWidth ? 0 : static_cast<uint16_t>(la);
    const uint16_t dy = acrossWidth ? static_cast<uint16_t>(ha) : 0;

    c.Parts.reserve(a.Parts.size() + b.Parts.size());
    c.Parts.insert(c.Parts.end(), a.Parts.begin(), a.Parts.end());
    for (NovaPlacedPart piece : b.Parts) {
      piece.X = static_cast<uint16_t>(piece.X + dx);
      piece.Y = static_cast<uint16_t>(piece.Y + dy);
      c.Parts.push_back(piece);
    }
    c.WasteRects.reserve(a.WasteRects.size() + b.WasteRects.size() + (gapArea != 0 ? 1 : 0));
    c.WasteRects.insert(c.WasteRects.end(), a.WasteRects.begin(), a.WasteRects.end());
    for (WasteRect r : b.WasteRects) {
      r.X = static_cast<uint16_t>(r.X + dx);
      r.X1 = static_cast<uint16_t>(r.X1 + dx);
      r.Y = static_cast<uint16_t>(r.Y + dy);
      r.Y1 = static_cast<uint16_t>(r.Y1 + dy);
      c.WasteRects.push_back(r);
    }
    if (gapArea != 0) {
      c.WasteRects.emplace_back(static_cast<int>(gapX), static_cast<int>(gapY), static_cast<int>(gapX1),
                                static_cast<int>(gapY1));
    }
    c.SpareList = a.SpareList;

    // Sum of the two ascending lists, itself ascending.
    c.TypeCounts.reserve(a.TypeCounts.size() + b.TypeCounts.size());
    std::size_t p = 0, q = 0;
    while (p < a.TypeCounts.size() || q < b.TypeCounts.size()) {
      if (q == b.TypeCounts.size() ||
          (p < a.TypeCounts.size() && a.TypeCounts[p].TypeIndex < b.TypeCounts[q].TypeIndex)) {
        c.TypeCounts.push_back(a.TypeCounts[p++]);
      } else if (p == a.TypeCounts.size() || b.TypeCounts[q].TypeIndex < a.TypeCounts[p].TypeIndex) {
        c.TypeCounts.push_back(b.TypeCounts[q++]);
      } else {
        c.TypeCounts.push_back({a.TypeCounts[p].TypeIndex, a.TypeCounts[p].Count + b.TypeCounts[q].Count});
        ++p;
        ++q;
      }
    }
    Work += 16 + c.Parts.size() + c.WasteRects.size() + c.TypeCounts.size();
  } catch (const std::bad_alloc&) {
    UnderConstruction.pop_back();
    throw std::bad_alloc();
  }

  const NovaSolution& c = UnderConstruction.back();
  if (static_cast<uint32_t>(c.pi) > TargetPercent)
    return ResultOptimalReached;
  if (AllPartsUsed)
    return ResultAllPartsUsed;
  return 0;
}

int32_t NovaOptimizer::Generate() {
  // A stop already asked for is not looked at here: the generation is built
  // until the next chance to let messages through, and if it ends the run
  // before that, its ending stands.
  const std::size_t poolSize = Pool.size();
  const std::size_t newestSize = Newest.size();
  const uint32_t sheetL = static_cast<uint32_t>(SheetLength);
  const uint32_t sheetW = static_cast<uint32_t>(SheetWidth);

  // Most pairs are too large for the sheet. The newest candidates that fit
  // beside a pool candidate across the width are the first ones by height,
  // those that fit along the length the first ones by length; both sets are
  // marked in a bitmap and visited in their own order, as if every pair were
  // looked at in turn.
  std::vector<uint32_t> lengths(newestSize), heights(newestSize);
  std::vector<uint32_t> byLength(newestSize), byHeight(newestSize);
  for (std::size_t j = 0; j < newestSize; ++j) {
    lengths[j] = static_cast<uint32_t>(Newest[j].Length);
    heights[j] = static_cast<uint32_t>(Newest[j].Height);
    byLength[j] = byHeight[j] = static_cast<uint32_t>(j);
  }
  std::sort(byLength.begin(), byLength.end(),
            [&](uint32_t a, uint32_t b) { return lengths[a] < lengths[b]; });
  std::sort(byHeight.begin(), byHeight.end(),
            [&](uint32_t a, uint32_t b) { return heights[a] < heights[b]; });
  std::vector<uint32_t> sortedLengths(newestSize), sortedHeights(newestSize);
  for (std::size_t k = 0; k < newestSize; ++k) {
    sortedLengths[k] = lengths[byLength[k]];
    sortedHeights[k] = heights[byHeight[k]];
  }
  std::vector<uint64_t> marked((newestSize + 63) / 64, 0);
  Work += 4 * newestSize;

  for (std::size_t i = 0; i < poolSize; ++i) {
    const uint32_t la = static_cast<uint32_t>(Pool[i].Length);
    const uint32_t ha = static_cast<uint32_t>(Pool[i].Height);
    // Only a combination strictly smaller than the sheet is made.
    const std::size_t acrossCount =
        ha >= sheetW ? 0
                     : static_cast<std::size_t>(
                           std::lower_bound(sortedHeights.begin(), sortedHeights.end(), sheetW - ha) -
                           sortedHeights.begin());
    const std::size_t alongCount =
        la >= sheetL ? 0
                     : static_cast<std::size_t>(
                           std::lower_bound(sortedLengths.begin(), sortedLengths.end(), sheetL - la) -
                           sortedLengths.begin());
    Work += 1 + acrossCount + alongCount;
    if (Work >= WorkPerClockRead && PollMessages())
      return 0;
    if (acrossCount + alongCount == 0)
      continue;
    std::size_t firstWord = marked.size(), lastWord = 0;
    auto mark = [&](uint32_t j) {
      marked[j / 64] |= uint64_t{1} << (j % 64);
      firstWord = std::min<std::size_t>(firstWord, j / 64);
      lastWord = std::max<std::size_t>(lastWord, j / 64);
    };
    for (std::size_t k = 0; k < acrossCount; ++k)
      mark(byHeight[k]);
    for (std::size_t k = 0; k < alongCount; ++k)
      mark(byLength[k]);
    Work += lastWord - firstWord + 1;

    for (std::size_t w = firstWord; w <= lastWord; ++w) {
      while (marked[w] != 0) {
        const std::size_t j = w * 64 + static_cast<std::size_t>(__builtin_ctzll(marked[w]));
        marked[w] &= marked[w] - 1;
        Work += 8;
        if (!CountsFit(i, j))
          continue;
        if (ha + heights[j] < sheetW) {
          const int32_t r = CombineWidth(i, j);
          if (r == ResultMax1 || r == ResultOptimalReached || r == ResultAllPartsUsed)
            return r;
        }
        if (la + lengths[j] < sheetL) {
          const int32_t r = CombineLength(i, j);
          if (r == ResultMax1 || r == ResultOptimalReached || r == ResultAllPartsUsed)
            return r;
        }
        if (Work >= WorkPerClockRead && PollMessages())
          return 0;
      }
    }
  }
  return 0;
}

// Orders the pool by TW, stably: only the candidates added since the last
// merge are sorted, then merged into the ordered rest.
void NovaOptimizer::OrderPool(std::size_t orderedPrefix) {
  const auto tw = [](const NovaSolution& c) { return c.TW; };
  if (!PoolOrdered)
    orderedPrefix = 0;
  if (orderedPrefix < Pool.size()) {
    // No messages in between: a repaint may read the pool, which is only
    // half moved here.
    StableOrderTail(Pool, orderedPrefix, tw, [] {});
    const auto middle = Pool.begin() + static_cast<std::ptrdiff_t>(orderedPrefix);
    std::inplace_merge(Pool.begin(), middle, Pool.end(), LessTW);
  }
  PoolOrdered = true;
}

int32_t NovaOptimizer::addPartialSolutions() {
  Alpha = static_cast<float>(static_cast<double>(Alpha) * 1.2);
  // Of several candidates with one key the first made is kept. Messages
  // are let through between the steps of the merge, which takes a while on
  // large generations.
  const auto poll = [this] { PollMessages(); };
  poll();
  StableOrderTail(
      UnderConstruction, 0, [](const NovaSolution& c) { return c.Key(); }, poll);
  const auto firstDuplicate = std::unique(UnderConstruction.begin(), UnderConstruction.end());
  ShrinkTo(UnderConstruction, static_cast<std::size_t>(firstDuplicate - UnderConstruction.begin()), poll);

  const std::size_t ordered = Pool.size();
  const int64_t poolLimit = static_cast<int64_t>(MaxCombinations) - 2;
  int32_t result = 0;
  for (const NovaSolution& c : UnderConstruction) {
    const uint64_t key = PoolKey(c);
    if (PoolKeys.insert(key).second) {
      try {
        Pool.push_back(c);
      } catch (const std::bad_alloc& e) {
        PoolKeys.erase(key);
        *Diagnostics << "bad_alloc caught (addPartialSolutions): " << e.what() << '\n';
      }
      Work += c.Parts.size() + c.WasteRects.size() + 1;
    }
    if (static_cast<int64_t>(Pool.size()) > poolLimit) {
      result = ResultMax2;
      break;
    }
    // A stop asked for here is seen while the next generation is built.
    if (Work >= WorkPerClockRead)
      PollMessages();
  }
  PollMessages();
  OrderPool(ordered);
  return result;
}

void NovaOptimizer::NextGeneration() {
  Newest.swap(UnderConstruction);
  ShrinkTo(UnderConstruction, 0, [this] { PollMessages(); });
}

int32_t NovaOptimizer::GenSol() {
  struct RunningFlag {
    bool& Flag;
    explicit RunningFlag(bool& flag) : Flag(flag) { Flag = true; }
    ~RunningFlag() { Flag = false; }
  } running(Running);
  Generation = 0;
  StartTime = Now();
  for (;;) {
    ++Generation;
    if (Callbacks.GenerationStarted) {
      Callbacks.GenerationStarted(Generation, Pool.size(), Pool.empty() ? 0 : Pool.front().pi);
    }
    if (Callbacks.ProcessMessages)
      Callbacks.ProcessMessages();
    LastMessages = Now();
    Work = 0;

    int32_t r;
    try {
      r = Generate();
    } catch (const std::bad_alloc&) {
      ErrorText = QStringLiteral("GenSol - out of memory. Try to close some applications!");
      EndTime = Now();
      throw std::bad_alloc();
    }
    if (r == ResultOptimalReached || r == ResultAllPartsUsed || r == ResultMax1) {
      addPartialSolutions();
      EndTime = Now();
      Result = r;
      return r;
    }
    if (StopRequested()) {
      EndTime = Now();
      if (Callbacks.Stopped)
        Callbacks.Stopped(QStringLiteral("Calculation stopped!"));
      Result = ResultManualStop;
      return Result;
    }
    if (UnderConstruction.empty()) {
      EndTime = Now();
      Result = ResultAllSolutionsCreated;
      return Result;
    }
    r = addPartialSolutions();
    if (r == ResultMax2) {
      EndTime = Now();
      Result = r;
      return r;
    }
    NextGeneration();
  }
}

QString NovaOptimizer::StopReasonText(int32_t resultCode) {
  switch (resultCode) {
    case ResultAllSolutionsCreated:
      return QStringLiteral("All solutions created");
    case ResultOptimalReached:
      return QStringLiteral("Optimal solution reached");
    case ResultAllPartsUsed:
      return QStringLiteral("All parts used");
    case ResultManualStop:
      return QStringLiteral("Calculation manually stopped!");
    case ResultMax1:
      return QStringLiteral("Calculation stopped (max1)");
    case ResultMax2:
      return QStringLiteral("Calculation stopped (max2)");
    default:
      return QStringLiteral("No text");
  }
}

QString NovaOptimizer::ElapsedText() const {
  const int64_t d = EndTime - StartTime;
  QString text;
  const int64_t hours = d / 36'000'000'000;
  if (hours > 0)
    text += QString::number(hours) + QStringLiteral(" Hours, ");
  const int64_t minutes = d / 600'000'000;
  if (minutes > 0)
    text += QString::number(minutes % 60) + QStringLiteral(" Min, ");
  const int64_t seconds = d / 10'000'000;
  if (seconds > 0)
    text += QString::number(seconds % 60) + QStringLiteral(" Sec, ");
  // The microseconds within the second, so no part of the time is lost.
  const int64_t microseconds = d / 10;
  if (microseconds > 0)
    text += QString::number(microseconds % 1'000'000) + QStringLiteral(" MicroSec");
  return text;
}
