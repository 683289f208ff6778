#include "optimizer/Auto.h"

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <random>
#include <system_error>
#include <thread>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "optimizer/AutoFreeRects.h"
#include "platform/Exception.h"

void ValidateAutoInput(const OptimizerPartRow* partRows, const UsedSheetRecord* sheets, int32_t partRowCount,
                       int32_t sheetCount, int32_t trialCount) {
  if (trialCount < 1)
    throw Exception(QStringLiteral("The number of trials must be at least 1."));
  if (partRowCount < 0 || partRowCount > MaxPartRows)
    throw Exception(
        QStringLiteral("Too many part rows: %1 (at most %2).").arg(partRowCount).arg(MaxPartRows));
  if (sheetCount < 0 || sheetCount > MaxUsedSheets)
    throw Exception(
        QStringLiteral("Too many stock sheets: %1 (at most %2).").arg(sheetCount).arg(MaxUsedSheets));
  if ((partRowCount > 0 && partRows == nullptr) || (sheetCount > 0 && sheets == nullptr))
    throw Exception(QStringLiteral("The optimiser was given no rows."));
  int64_t pieces = 0;
  std::unordered_set<int32_t> ids;
  for (int32_t i = 0; i < partRowCount; ++i) {
    const OptimizerPartRow& row = partRows[i];
    if (row.Quantity < 0)
      throw Exception(
          QStringLiteral("Part row %1: the quantity %2 is not valid.").arg(i + 1).arg(row.Quantity));
    if (row.Length <= 0 || row.Width <= 0)
      throw Exception(QStringLiteral("Part row %1: the size %2 x %3 with kerf and edge bands is not valid.")
                          .arg(i + 1)
                          .arg(row.Length)
                          .arg(row.Width));
    if (row.PartId < 1 || !ids.insert(row.PartId).second)
      throw Exception(
          QStringLiteral("Part row %1: the part number %2 is not valid.").arg(i + 1).arg(row.PartId));
    pieces += row.Quantity;
  }
  if (pieces > MaxPlacedParts)
    throw Exception(QStringLiteral("Too many pieces: %1 (at most %2).").arg(pieces).arg(MaxPlacedParts));
  for (int32_t k = 0; k < sheetCount; ++k) {
    const UsedSheetRecord& sheet = sheets[k];
    if (sheet.Length <= 0 || sheet.Width <= 0)
      throw Exception(QStringLiteral("Stock sheet %1: the size %2 x %3 is not valid.")
                          .arg(k + 1)
                          .arg(sheet.Length)
                          .arg(sheet.Width));
    // Results name a sheet by its Serial and pattern copies count on from it.
    if (sheet.Serial != k + 1)
      throw Exception(
          QStringLiteral("Stock sheet %1: its number %2 is out of order.").arg(k + 1).arg(sheet.Serial));
  }
}

namespace {

// What every trial shares, read only while the trials run.
struct Job {
  struct Row {
    int32_t l = 0;
    int32_t h = 0;
    int32_t PartId = 0;
    int32_t Count = 0;  // pieces
    int32_t First = 0;  // first slot of the row's pieces in TrialWork::PosOfRow
    bool CanRotate = false;
  };
  std::vector<Row> Rows;
  std::vector<int32_t> InputOrder;  // the row of each piece, rows in array order
  const UsedSheetRecord* Sheets = nullptr;
  int32_t SheetCount = 0;
  int32_t TrialCount = 0;
  bool MayShuffle = false;
  uint64_t Seed = 0;
  AutoMergeRule Rule = AutoMergeRule::Cuttable;
  int32_t LargestSide = 0;  // of the sheets
};

// One trial's outcome: what the result is built from when it wins.
struct TrialState {
  struct Cell {
    int32_t Panel = 0;  // 0 while unplaced
    int32_t x = 0;
    int32_t y = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    uint8_t rotated = 0;
  };
  AutoRankKey Key;
  std::vector<int32_t> RowOfPos;  // the trial's piece order
  std::vector<Cell> Cells;        // by piece position
  std::vector<FreeSpace> Leftovers;
};

// The next unplaced piece of every row with pieces left, by its position in
// the trial's order, so that a pass finds the next row that may fit the
// sheet's free space without visiting the rows that cannot.
//
// A job of few rows marks their positions in a bitmap and takes the next
// mark: the pass then tries each row's piece itself, and a row that fails
// is parked, which costs less than any search.
//
// With many rows, positions come in blocks of 32. A block keeps the
// smallest extents and the smallest area of its rows, and is passed over
// whole when those fit no free rectangle (the area matters: in the sorted
// order a block's rows have much the same area, and the smallest sides of
// two different rows fit where neither row does). A row that leaves does
// not raise them, which only makes a block looked at that could have been
// passed over; a block found without a fitting row gets exact ones again
// when a row has left it since. Such a block also stays passed over until
// the free space can have grown or a row enters it. The rows of a full
// block are looked at all at once, side by side; those of a block holding
// a few (many pieces to a row) one by one. Groups of 16 blocks keep their
// smallest extents the same way, and blocks and groups without rows are
// passed over by their marks.
class RowIndex {
 public:
  // Up to this many part rows the bitmap serves.
  static constexpr size_t ListedRows = 128;

  // No free rectangle has a side longer than largestSide.
  void Reset(int32_t positions, size_t rows, int32_t largestSide) {
    Listed = rows <= ListedRows;
    Count = positions;
    if (Listed) {
      Marks.assign(size_t(positions + 63) / 64, 0);
      return;
    }
    Shift = 0;
    while ((largestSide >> Shift) >= Block::Unfit)
      ++Shift;
    const size_t blocks = size_t((positions + BlockSize - 1) / BlockSize);
    if (Leaves.size() != blocks || Present.size() != blocks) {
      Leaves.assign(blocks, Block{});
    } else {
      // The rows the last trial left: every other place is empty already.
      for (size_t block = 0; block < blocks; ++block)
        for (uint32_t m = Present[block]; m != 0; m &= m - 1)
          Leaves[block].Empty(std::countr_zero(m));
    }
    Present.assign(blocks, 0);
    Exact.assign(blocks, 1);
    Summaries.assign(blocks, Dims{});
    DeadIn.assign(blocks, 0);
    Fitting.assign(blocks, 0);
    FittingIn.assign(blocks, 0);
    const size_t groups = (blocks + GroupSize - 1) / GroupSize;
    GroupSummaries.assign(groups, Dims{});
    GroupDeadIn.assign(groups, 0);
    Occupied.assign(groups, 0);
    Smallest = Dims{};
    FreeChanged = true;
  }
  void Set(int32_t pos, const Job::Row& row) {
    if (Listed) {
      Marks[size_t(pos) / 64] |= uint64_t(1) << (pos % 64);
      return;
    }
    const Dims d = DimsOf(row);
    const size_t block = size_t(pos / BlockSize);
    Leaves[block].Put(pos % BlockSize, d, Shift);
    Present[block] |= uint32_t(1) << (pos % BlockSize);
    Occupied[block / GroupSize] |= uint32_t(1) << (block % GroupSize);
    Fitting[block] |= uint32_t(1) << (pos % BlockSize);
    Summaries[block] = Min(Summaries[block], d);
    DeadIn[block] = 0;
    GroupSummaries[block / GroupSize] = Min(GroupSummaries[block / GroupSize], d);
    GroupDeadIn[block / GroupSize] = 0;
    Smallest = Min(Smallest, d);
  }
  // The first pieces of the rows at the start of a trial, in ascending
  // positions: as Set, with the smallest extents worked out at the end.
  void Fill(int32_t pos, const Job::Row& row) {
    if (Listed) {
      Marks[size_t(pos) / 64] |= uint64_t(1) << (pos % 64);
      return;
    }
    const size_t block = size_t(pos / BlockSize);
    Leaves[block].Put(pos % BlockSize, DimsOf(row), Shift);
    Present[block] |= uint32_t(1) << (pos % BlockSize);
    Occupied[block / GroupSize] |= uint32_t(1) << (block % GroupSize);
  }
  void Filled() {
    if (Listed)
      return;
    for (size_t block = 0; block < Leaves.size(); ++block) {
      Fitting[block] = Present[block];
      Summaries[block] = Leaves[block].Smallest(Present[block]);
      GroupSummaries[block / GroupSize] = Min(GroupSummaries[block / GroupSize], Summaries[block]);
    }
    for (const Dims& d : GroupSummaries)
      Smallest = Min(Smallest, d);
  }

  // A row that placed its piece at `pos` comes up at its next piece at
  // `next`. Within a block its extents are those of the rows it had.
  void Move(int32_t pos, int32_t next, const Job::Row& row) {
    if (Listed || pos / BlockSize != next / BlockSize) {
      Clear(pos);
      Set(next, row);
      return;
    }
    Block& leaves = Leaves[size_t(pos / BlockSize)];
    leaves.MoveRow(pos % BlockSize, next % BlockSize);
    const uint32_t left = uint32_t(1) << (pos % BlockSize);
    const uint32_t entered = uint32_t(1) << (next % BlockSize);
    Present[size_t(pos / BlockSize)] = (Present[size_t(pos / BlockSize)] & ~left) | entered;
    Fitting[size_t(pos / BlockSize)] = (Fitting[size_t(pos / BlockSize)] & ~left) | entered;
  }

  void Clear(int32_t pos) {
    if (Listed) {
      Marks[size_t(pos) / 64] &= ~(uint64_t(1) << (pos % 64));
      return;
    }
    const size_t block = size_t(pos / BlockSize);
    Leaves[block].Empty(pos % BlockSize);
    Present[block] &= ~(uint32_t(1) << (pos % BlockSize));
    Exact[block] = 0;
    Fitting[block] &= ~(uint32_t(1) << (pos % BlockSize));
    if (Present[block] == 0) {
      // An empty block leaves the search; the next row to enter it sets
      // exact extents, and so for the group.
      Summaries[block] = Dims{};
      Exact[block] = 1;
      Occupied[block / GroupSize] &= ~(uint32_t(1) << (block % GroupSize));
      if (Occupied[block / GroupSize] == 0)
        GroupSummaries[block / GroupSize] = Dims{};
    }
  }

  // A piece went into the free space.
  void Placed() { FreeChanged = true; }

  // The first position from `from` on whose row may fit some free
  // rectangle (with many rows: fits one by its extents); -1 when there is
  // none.
  int32_t Next(int32_t from, const FreeRectList& rects) {
    if (Listed) {
      if (from >= Count)
        return -1;
      size_t word = size_t(from) / 64;
      uint64_t bits = Marks[word] & (~uint64_t(0) << (from % 64));
      while (bits == 0) {
        if (++word == Marks.size())
          return -1;
        bits = Marks[word];
      }
      return int32_t(word * 64) + std::countr_zero(bits);
    }
    const uint64_t epoch = rects.Epoch();
    // Most often the next row sits in the block of the last one, whose
    // rows that may fit are known for this free space.
    const int32_t near = from / BlockSize;
    if (size_t(near) < Leaves.size() && FittingIn[size_t(near)] == epoch) {
      const uint32_t m = Fitting[size_t(near)] & (~uint32_t(0) << (from % BlockSize));
      if (m != 0)
        return near * BlockSize + std::countr_zero(m);
    }
    return Search(from, rects, epoch);
  }

 private:
  // Next beyond the block of `from`, kept out of line so that the passes
  // of small jobs carry only the quick cases.
  [[gnu::noinline]] int32_t Search(int32_t from, const FreeRectList& rects, uint64_t epoch) {
    // The free rectangles change only when a piece goes in or the epoch
    // changes; a search after a piece that did not fit takes them as they were.
    if (FreeChanged || FreeIn != epoch) {
      const std::vector<AutoFreeRect>& items = rects.Items();
      if (Free.size() < items.size()) {
        Free.resize(items.size());
        GroupFree.resize(items.size());
        BlockFree.resize(items.size());
      }
      size_t n = 0;
      for (const AutoFreeRect& r : items) {
        const int32_t w = r.x1 - r.x;
        const int32_t d = r.y1 - r.y;
        Free[n] = Dims{std::min(w, d), std::max(w, d), w, d, int64_t(w) * d};
        // A rectangle too small for every row of the trial takes no part,
        // and so does a cleared entry: every side of a row is at least 1.
        n += size_t(Fits(Smallest, Free[n]));
      }
      FreeCount = n;
      FreeIn = epoch;
      FreeChanged = false;
    }
    if (FreeCount == 0)
      return -1;
    const int32_t blocks = int32_t(Leaves.size());
    for (int32_t group = from / BlockSize / GroupSize; group * GroupSize < blocks; ++group) {
      if (GroupDeadIn[size_t(group)] == epoch || Occupied[size_t(group)] == 0)
        continue;
      // A group goes as a whole while no free rectangle takes its smallest
      // extents: late in a trial most of the list is placed or too large.
      GroupFreeCount = KeepFitting(GroupSummaries[size_t(group)], Free.data(), FreeCount, GroupFree.data());
      if (GroupFreeCount == 0) {
        GroupDeadIn[size_t(group)] = epoch;
        continue;
      }
      const int32_t firstBlock = group * GroupSize;
      const int32_t pos = NextInGroup(from, group, epoch);
      if (pos >= 0)
        return pos;
      // Searched whole, every block of the group is out for this free
      // space; the group keeps their smallest extents.
      if (from <= firstBlock * BlockSize) {
        Dims d;
        for (uint32_t m = Occupied[size_t(group)]; m != 0; m &= m - 1)
          d = Min(d, Summaries[size_t(firstBlock + std::countr_zero(m))]);
        GroupSummaries[size_t(group)] = d;
        GroupDeadIn[size_t(group)] = epoch;
      }
    }
    return -1;
  }

  static constexpr int32_t BlockSize = 32;
  static constexpr int32_t GroupSize = 16;  // blocks, at most 32
  static constexpr int32_t SparseLanes = 6;  // rows up to which a block's rows are looked at one by one
  struct Dims {
    int32_t ShortTurn = INT32_MAX;  // rows that may turn: shorter and longer side
    int32_t LongTurn = INT32_MAX;
    int32_t LenFixed = INT32_MAX;  // rows that may not: extent along x and y
    int32_t WidFixed = INT32_MAX;
    int64_t Area = INT64_MAX;
  };
  // A block's rows side by side; an empty place holds the largest extents.
  // The fit test of many rows at once compares short copies of the sides:
  // shifted right by the index's Shift, which takes every free rectangle's
  // sides below Unfit, and at most Unfit. A row that fits a rectangle
  // still does so by its copies; the sides a row does not have stay at
  // Unfit, which fits nothing. The copies of an empty place are left as
  // they were: the test keeps only the places with rows.
  struct Block {
    static constexpr int32_t Unfit = INT16_MAX;
    int32_t ShortTurn[BlockSize];
    int32_t LongTurn[BlockSize];
    int32_t LenFixed[BlockSize];
    int32_t WidFixed[BlockSize];
    int64_t Area[BlockSize];
    int16_t Short16[4][BlockSize];  // ShortTurn, LongTurn, LenFixed, WidFixed
    Block() {
      for (int32_t i = 0; i < BlockSize; ++i)
        Put(i, Dims{}, 0);
    }
    void Put(int32_t i, const Dims& d, int32_t shift) {
      ShortTurn[i] = d.ShortTurn;
      LongTurn[i] = d.LongTurn;
      LenFixed[i] = d.LenFixed;
      WidFixed[i] = d.WidFixed;
      Area[i] = d.Area;
      Short16[0][i] = Short(d.ShortTurn, shift);
      Short16[1][i] = Short(d.LongTurn, shift);
      Short16[2][i] = Short(d.LenFixed, shift);
      Short16[3][i] = Short(d.WidFixed, shift);
    }
    static int16_t Short(int32_t side, int32_t shift) { return int16_t(std::min(side >> shift, Unfit)); }
    void Empty(int32_t i) {
      ShortTurn[i] = LongTurn[i] = LenFixed[i] = WidFixed[i] = INT32_MAX;
      Area[i] = INT64_MAX;
    }
    // Moves the row at place i to place j, leaving i empty.
    void MoveRow(int32_t i, int32_t j) {
      ShortTurn[j] = ShortTurn[i];
      LongTurn[j] = LongTurn[i];
      LenFixed[j] = LenFixed[i];
      WidFixed[j] = WidFixed[i];
      Area[j] = Area[i];
      for (int16_t* copies : Short16)
        copies[j] = copies[i];
      Empty(i);
    }
    Dims At(int32_t i) const { return Dims{ShortTurn[i], LongTurn[i], LenFixed[i], WidFixed[i], Area[i]}; }
    bool Fits(int32_t i, const Dims& r) const {
      return ((ShortTurn[i] <= r.ShortTurn) & (LongTurn[i] <= r.LongTurn)) |
             ((LenFixed[i] <= r.LenFixed) & (WidFixed[i] <= r.WidFixed));
    }
    // The smallest extents and area of the rows in `lanes`. An empty place
    // takes no part: its sides are the largest, and so is its area either
    // way, so a full block goes through every place without looking.
    Dims Smallest(uint32_t lanes) const {
      Dims d;
      if (Few(lanes)) {
        for (; lanes != 0; lanes &= lanes - 1)
          d = Min(d, At(std::countr_zero(lanes)));
        return d;
      }
#if defined(__SSE2__)
      d.ShortTurn = SmallestOf(ShortTurn);
      d.LongTurn = SmallestOf(LongTurn);
      d.LenFixed = SmallestOf(LenFixed);
      d.WidFixed = SmallestOf(WidFixed);
      for (int32_t i = 0; i < BlockSize; ++i)
        d.Area = std::min(d.Area, Area[i]);
#else
      for (int32_t i = 0; i < BlockSize; ++i) {
        d.ShortTurn = std::min(d.ShortTurn, ShortTurn[i]);
        d.LongTurn = std::min(d.LongTurn, LongTurn[i]);
        d.LenFixed = std::min(d.LenFixed, LenFixed[i]);
        d.WidFixed = std::min(d.WidFixed, WidFixed[i]);
        d.Area = std::min(d.Area, Area[i]);
      }
#endif
      return d;
    }
#if defined(__SSE2__)
    // The smallest of a block's lanes, four at a time.
    static int32_t SmallestOf(const int32_t* lane) {
      const auto min = [](__m128i a, __m128i b) {
        const __m128i greater = _mm_cmpgt_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(greater, b), _mm_andnot_si128(greater, a));
      };
      __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lane));
      for (int32_t g = 1; g < BlockSize / 4; ++g)
        m = min(m, _mm_loadu_si128(reinterpret_cast<const __m128i*>(lane + g * 4)));
      m = min(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
      m = min(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
      return _mm_cvtsi128_si32(m);
    }
#endif
    // The rows in `lanes` that one of the n rectangles takes by extents.
    uint32_t FittingLanes(uint32_t lanes, const Dims* rects, size_t n, int32_t shift) const {
      // A block of a job with many pieces per row holds a row or two: those
      // alone are looked at.
      if (Few(lanes)) {
        uint32_t fitting = 0;
        for (uint32_t m = lanes; m != 0; m &= m - 1) {
          const int32_t i = std::countr_zero(m);
          for (size_t k = 0; k < n; ++k)
            if (Fits(i, rects[k])) {
              fitting |= uint32_t(1) << i;
              break;
            }
        }
        return fitting;
      }
#if defined(__SSE2__)
      // Eight places at a time by the short copies: a place misses a
      // rectangle when a side is longer either way round, and fits unless
      // it misses them all.
      __m128i missAll[BlockSize / 8];
      for (__m128i& v : missAll)
        v = _mm_set1_epi16(-1);
      for (size_t k = 0; k < n; ++k) {
        const __m128i st = _mm_set1_epi16(int16_t(rects[k].ShortTurn >> shift));
        const __m128i lt = _mm_set1_epi16(int16_t(rects[k].LongTurn >> shift));
        const __m128i lf = _mm_set1_epi16(int16_t(rects[k].LenFixed >> shift));
        const __m128i wf = _mm_set1_epi16(int16_t(rects[k].WidFixed >> shift));
        for (int32_t g = 0; g < BlockSize / 8; ++g) {
          const auto load = [this, g](int32_t side) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(Short16[side] + g * 8));
          };
          const __m128i turnMiss = _mm_or_si128(_mm_cmpgt_epi16(load(0), st), _mm_cmpgt_epi16(load(1), lt));
          const __m128i fixedMiss = _mm_or_si128(_mm_cmpgt_epi16(load(2), lf), _mm_cmpgt_epi16(load(3), wf));
          missAll[g] = _mm_and_si128(missAll[g], _mm_and_si128(turnMiss, fixedMiss));
        }
      }
      // Packing keeps each place's all-ones or zero in one byte, in order.
      uint32_t miss = 0;
      for (int32_t g = 0; g < BlockSize / 8; g += 2)
        miss |= uint32_t(_mm_movemask_epi8(_mm_packs_epi16(missAll[g], missAll[g + 1]))) << (g * 8);
      return ~miss & lanes;
#else
      uint32_t fitting = 0;
      for (int32_t i = 0; i < BlockSize; ++i) {
        bool any = false;
        for (size_t k = 0; k < n; ++k)
          any |= Fits(i, rects[k]);
        fitting |= uint32_t(any) << i;
      }
      return fitting & lanes;
#endif
    }
  };
  // Whether at most SparseLanes bits are set (a popcount instruction is not
  // there on every processor the build may run on).
  static bool Few(uint32_t lanes) {
    for (int32_t k = 0; k < SparseLanes; ++k)
      lanes &= lanes - 1;
    return lanes == 0;
  }
  static Dims DimsOf(const Job::Row& row) {
    Dims d;
    if (row.CanRotate) {
      d.ShortTurn = std::min(row.l, row.h);
      d.LongTurn = std::max(row.l, row.h);
    } else {
      d.LenFixed = row.l;
      d.WidFixed = row.h;
    }
    d.Area = int64_t(row.l) * row.h;
    return d;
  }
  static Dims Min(const Dims& a, const Dims& c) {
    return Dims{std::min(a.ShortTurn, c.ShortTurn), std::min(a.LongTurn, c.LongTurn),
                std::min(a.LenFixed, c.LenFixed), std::min(a.WidFixed, c.WidFixed), std::min(a.Area, c.Area)};
  }
  static int Fits(const Dims& d, const Dims& r) {
#if defined(__SSE2__)
    // The four sides at once: a bit for each that is longer than the
    // rectangle's; either pair of sides fits when both of its bits are clear.
    static_assert(offsetof(Dims, LongTurn) == 4 && offsetof(Dims, LenFixed) == 8 && offsetof(Dims, WidFixed) == 12);
    const int longer = _mm_movemask_ps(_mm_castsi128_ps(
        _mm_cmpgt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&d.ShortTurn)),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(&r.ShortTurn)))));
    return (((longer & 3) == 0) | ((longer & 12) == 0)) & (d.Area <= r.Area);
#else
    return (((d.ShortTurn <= r.ShortTurn) & (d.LongTurn <= r.LongTurn)) |
            ((d.LenFixed <= r.LenFixed) & (d.WidFixed <= r.WidFixed))) &
           (d.Area <= r.Area);
#endif
  }
  // Copies the rectangles of rects[0, n) that extents this small fit to
  // `kept`, which has room for n; returns how many.
  static size_t KeepFitting(const Dims& d, const Dims* rects, size_t n, Dims* kept) {
    size_t m = 0;
    // Without a branch: whether a rectangle stays is a coin toss to the
    // processor.
    for (size_t k = 0; k < n; ++k) {
      kept[m] = rects[k];
      m += size_t(Fits(d, rects[k]));
    }
    return m;
  }

  // The first position from `from` on in the group's blocks with rows
  // whose row fits one of GroupFree by its extents; -1 when there is none.
  int32_t NextInGroup(int32_t from, int32_t group, uint64_t epoch) {
    const int32_t firstBlock = group * GroupSize;
    uint32_t occupied = Occupied[size_t(group)];
    if (from / BlockSize > firstBlock)
      occupied &= ~uint32_t(0) << (from / BlockSize - firstBlock);
    for (; occupied != 0; occupied &= occupied - 1) {
      const int32_t block = firstBlock + std::countr_zero(occupied);
      if (DeadIn[size_t(block)] == epoch)
        continue;
      uint32_t fitting = Fitting[size_t(block)];
      // The rows found fitting earlier in this free space are all that
      // can fit now: placing only shrinks it. The caller's own test
      // weeds out the rest.
      if (FittingIn[size_t(block)] != epoch) {
        // Only the rectangles that the block's smallest extents fit can
        // take one of its rows.
        // Most often the group has one, which needs no copy.
        const Dims* blockRects = GroupFree.data();
        const size_t blockFree =
            GroupFreeCount == 1
                ? size_t(Fits(Summaries[size_t(block)], GroupFree[0]))
                : KeepFitting(Summaries[size_t(block)], GroupFree.data(), GroupFreeCount, BlockFree.data());
        if (blockFree == 0) {
          DeadIn[size_t(block)] = epoch;
          continue;
        }
        if (GroupFreeCount != 1)
          blockRects = BlockFree.data();
        const Block& leaves = Leaves[size_t(block)];
        fitting = leaves.FittingLanes(Present[size_t(block)], blockRects, blockFree, Shift);
        Fitting[size_t(block)] = fitting;
        FittingIn[size_t(block)] = epoch;
        if (fitting == 0) {
          if (!Exact[size_t(block)]) {
            Summaries[size_t(block)] = leaves.Smallest(Present[size_t(block)]);
            Exact[size_t(block)] = 1;
          }
          DeadIn[size_t(block)] = epoch;
          continue;
        }
      }
      const int32_t first = block * BlockSize;
      if (from > first)
        fitting &= ~uint32_t(0) << (from - first);
      if (fitting != 0)
        return first + std::countr_zero(fitting);
    }
    return -1;
  }

  bool Listed = true;
  std::vector<uint64_t> Marks;  // with few rows: a bit per position
  int32_t Count = 0;
  std::vector<Block> Leaves;          // by block of BlockSize positions
  std::vector<uint32_t> Present;      // by block: a bit for each of its rows in the index
  std::vector<uint8_t> Exact;         // by block: no row left since Summaries were worked out
  std::vector<Dims> Summaries;        // by block: the smallest extents and area of its rows
  std::vector<uint64_t> DeadIn;       // by block: the free space's epoch in which none of its rows fit
  std::vector<uint32_t> Fitting;      // by block: a bit for each of its rows that may fit
  std::vector<uint64_t> FittingIn;    // by block: the free space's epoch Fitting holds for
  std::vector<Dims> GroupSummaries;   // by group of GroupSize blocks: as Summaries
  std::vector<uint64_t> GroupDeadIn;  // by group: as DeadIn
  std::vector<uint32_t> Occupied;     // by group: a bit for each of its blocks with rows
  int32_t Shift = 0;                  // of the sides in a block's short copies
  std::vector<Dims> Free;             // the free rectangles' extents, for one search
  std::vector<Dims> GroupFree;        // those that may take a row of the group being searched
  std::vector<Dims> BlockFree;        // those that may take a row of the block being searched
  size_t FreeCount = 0;               // entries of Free in use
  size_t GroupFreeCount = 0;          // and of GroupFree
  uint64_t FreeIn = 0;                // the epoch Free was taken in
  bool FreeChanged = true;            // a piece went in since
  Dims Smallest;                      // of every row entered since Reset
};

// Scratch of one thread, reused for every trial it runs. A row's unplaced
// pieces are always the tail of its own list of positions (a pass places a
// row's pieces in order until one fails, and a pattern copy takes a row's
// first unplaced pieces), so one index per row replaces every search for
// "the first unplaced piece" and every count of unplaced pieces.
struct TrialWork {
  std::vector<int32_t> PosOfRow;  // positions of each row's pieces, ascending
  std::vector<int32_t> Head;      // per row: its first unplaced entry
  RowIndex Index;                 // the next piece of each row with pieces left and not parked
  // Rows whose next piece did not fit: they leave the index until the free
  // space can have grown (its epoch changes).
  std::vector<int32_t> Parked;
  uint64_t ParkedIn = 0;
  std::vector<int32_t> OnSheet;    // positions placed on the sheet being filled
  std::vector<int32_t> SheetRows;  // rows with pieces on it
  std::vector<int32_t> RowCount;   // per row: its pieces on it
  size_t LeftFirst = 0;            // the sheet's first leftover
  FreeRectList Rects;
};

class TrialRunner {
 public:
  TrialRunner(const Job& job, TrialState& st, TrialWork& w, int32_t trial)
      : J(job), S(st), W(w), Random(job.Seed, trial) {
    S.Key = AutoRankKey{};
    S.Key.Trial = trial;
  }

  void Run() {
    const int32_t pieces = int32_t(J.InputOrder.size());
    S.RowOfPos = J.InputOrder;
    if (J.MayShuffle && S.Key.Trial > J.TrialCount / 2)
      Random.Shuffle(S.RowOfPos.data(), pieces);
    S.Cells.assign(size_t(pieces), TrialState::Cell{});
    S.Leftovers.clear();
    W.Rects.SetMergeRule(J.Rule);
    IndexRows();
    for (int32_t s = 0; s < J.SheetCount; ++s) {
      if (S.Key.PlacedCount == pieces)
        break;
      const UsedSheetRecord& sheet = J.Sheets[s];
      uint64_t partArea = 0;
      const int32_t start = S.Key.PlacedCount;
      W.Rects.Reset(sheet.Length, sheet.Width);
      W.OnSheet.clear();
      for (;;) {
        const bool placed = Pass(sheet.Serial, partArea);
        W.Rects.Merge();
        if (!placed)
          break;
      }
      if (S.Key.PlacedCount > start) {
        W.LeftFirst = S.Leftovers.size();
        S.Key.cutLength += W.Rects.CollectLeftovers(sheet.Serial, S.Leftovers);
        S.Key.factor = AutoSheetFactor(partArea, sheet.Length, sheet.Width);
        S.Key.PanelCount += 1;
        s += RepeatSheetPattern(s);
      }
    }
  }

 private:
  void IndexRows() {
    const size_t rows = J.Rows.size();
    W.Head.assign(rows, 0);
    W.RowCount.assign(rows, 0);
    W.Parked.clear();
    W.PosOfRow.resize(S.RowOfPos.size());
    W.Index.Reset(int32_t(S.RowOfPos.size()), rows, J.LargestSide);
    // Head doubles as the fill counter here; positions go in ascending, and
    // a row's first piece enters the index.
    for (size_t k = 0; k < S.RowOfPos.size(); ++k) {
      const int32_t r = S.RowOfPos[k];
      if (W.Head[r] == 0)
        W.Index.Fill(int32_t(k), J.Rows[r]);
      W.PosOfRow[size_t(J.Rows[r].First + W.Head[r]++)] = int32_t(k);
    }
    W.Index.Filled();
    std::fill(W.Head.begin(), W.Head.end(), 0);
  }

  int32_t NextPos(int32_t r) const { return W.PosOfRow[size_t(J.Rows[r].First + W.Head[r])]; }

  // One pass over the unplaced pieces in the trial's order. A row whose
  // piece does not fit is done for the pass (placing only shrinks the free
  // space), so the pass visits each row at its next piece, by position;
  // the index skips the rows whose pieces fit no free rectangle by their
  // extents, and a row whose piece failed is parked outside it until the free space
  // can have grown. A row that places a piece comes up again at its next
  // piece.
  bool Pass(int32_t serial, uint64_t& partArea) {
    if (W.ParkedIn != W.Rects.Epoch()) {
      for (const int32_t r : W.Parked)
        if (W.Head[r] < J.Rows[r].Count)
          W.Index.Set(NextPos(r), J.Rows[r]);
      W.Parked.clear();
      W.ParkedIn = W.Rects.Epoch();
    }
    W.Index.Placed();  // a merge may have joined rectangles
    bool placed = false;
    for (int32_t pos = W.Index.Next(0, W.Rects); pos >= 0; pos = W.Index.Next(pos + 1, W.Rects)) {
      const int32_t r = S.RowOfPos[size_t(pos)];
      const Job::Row& row = J.Rows[r];
      // Scoring the rectangles tells whether the piece fits at all.
      if (!W.Rects.WithinBounds(row.l, row.h, row.CanRotate) || !W.Rects.Fit(row.l, row.h, row.CanRotate)) {
        W.Index.Clear(pos);
        W.Parked.push_back(r);
        continue;
      }
      const AutoCell c = W.Rects.Place(Random.SplitValue());
      W.Index.Placed();
      S.Cells[size_t(pos)] = TrialState::Cell{serial, c.x, c.y, c.x1, c.y1, c.rotated};
      const int64_t fx = c.x1 - c.x;
      const int64_t fy = c.y1 - c.y;
      partArea += uint64_t(fx * fy);
      S.Key.cutLength += fx + fy;
      S.Key.PlacedCount += 1;
      W.OnSheet.push_back(pos);
      placed = true;
      if (++W.Head[r] < row.Count)
        W.Index.Move(pos, NextPos(r), row);
      else
        W.Index.Clear(pos);
    }
    return placed;
  }

  // Copies the pattern of sheet s onto the following sheets of its stock
  // row while every part row on it has enough pieces left; returns the
  // number of sheets that received a copy.
  int32_t RepeatSheetPattern(int32_t s) {
    W.SheetRows.clear();
    for (const int32_t pos : W.OnSheet) {
      const int32_t r = S.RowOfPos[size_t(pos)];
      if (W.RowCount[r]++ == 0)
        W.SheetRows.push_back(r);
    }
    int32_t copies = INT32_MAX;
    for (const int32_t r : W.SheetRows) {
      const int32_t left = J.Rows[r].Count - W.Head[r];
      copies = std::min(copies, left / W.RowCount[r]);
    }
    for (const int32_t r : W.SheetRows)
      W.RowCount[r] = 0;
    if (copies <= 0)
      return 0;
    // The pattern goes in the trial's piece order.
    std::sort(W.OnSheet.begin(), W.OnSheet.end());
    const size_t leftFirst = W.LeftFirst;
    const size_t leftEnd = S.Leftovers.size();
    const int32_t serial = J.Sheets[s].Serial;
    // The copies take each row's next pieces: its place in the index moves.
    for (const int32_t r : W.SheetRows)
      if (W.Head[r] < J.Rows[r].Count)
        W.Index.Clear(NextPos(r));
    int32_t done = 0;
    for (int32_t k = 1; k <= copies; ++k) {
      if (s + k >= J.SheetCount || J.Sheets[s + k].SheetRow != J.Sheets[s].SheetRow)
        break;
      for (const int32_t pos : W.OnSheet) {
        const int32_t r = S.RowOfPos[size_t(pos)];
        const int32_t target = NextPos(r);
        W.Head[r] += 1;
        TrialState::Cell cell = S.Cells[size_t(pos)];
        cell.Panel = serial + k;
        S.Cells[size_t(target)] = cell;
        S.Key.cutLength += int64_t(J.Rows[r].l) + J.Rows[r].h;
      }
      S.Key.PanelCount += 1;
      S.Key.PlacedCount += int32_t(W.OnSheet.size());
      for (size_t i = leftFirst; i < leftEnd; ++i) {
        FreeSpace f = S.Leftovers[i];
        f.sheetId = serial + k;
        S.Leftovers.push_back(f);
        S.Key.cutLength += int64_t(f.x1 - f.x) + (f.y1 - f.y);
      }
      done = k;
    }
    for (const int32_t r : W.SheetRows)
      if (W.Head[r] < J.Rows[r].Count)
        W.Index.Set(NextPos(r), J.Rows[r]);
    return done;
  }

  const Job& J;
  TrialState& S;
  TrialWork& W;
  AutoTrialRandom Random;
};

// A thread's trials: the one running and the best so far.
struct Worker {
  TrialState Current;
  TrialState Best;
  TrialWork Work;
  bool HasBest = false;
  int32_t Failures = 0;

  void RunTrial(const Job& job, int32_t trial) {
    try {
      TrialRunner(job, Current, Work, trial).Run();
    } catch (...) {
      // The trial keeps what it reached and ranks after every whole one.
      Current.Key.Failed = true;
      ++Failures;
    }
    if (!HasBest || AutoRanksBefore(Current.Key, Best.Key)) {
      std::swap(Current, Best);
      HasBest = true;
    }
  }
};

int32_t ProgressPosition(int32_t trial, int32_t trials) {
  return int32_t(int64_t(trial) * 100 / trials);
}

int32_t CoreCount() {
  // Asking costs a file read each time.
  static const int32_t cores = int32_t(std::thread::hardware_concurrency());
  return cores;
}

// A trial thread with a small stack. The C library keeps the stacks of
// ended threads for the next ones, up to a limit that a few default stacks
// (often 8 MB each) already fill: with more threads every run would map
// fresh stacks and fault them in, which on a small job costs more than its
// trials. A trial keeps its data on the heap.
class TrialThread {
 public:
  static constexpr size_t StackSize = size_t(1) << 20;

  // Throws std::system_error when the thread cannot be started.
  explicit TrialThread(std::function<void()> body) : body(std::move(body)) {
    pthread_attr_t attr;
    int error = pthread_attr_init(&attr);
    if (error == 0) {
      error = pthread_attr_setstacksize(&attr, StackSize);
      if (error == 0)
        error = pthread_create(&id, &attr, &TrialThread::Enter, this);
      pthread_attr_destroy(&attr);
    }
    if (error != 0)
      throw std::system_error(error, std::generic_category(), "pthread_create");
  }
  ~TrialThread() { pthread_join(id, nullptr); }
  TrialThread(const TrialThread&) = delete;
  TrialThread& operator=(const TrialThread&) = delete;

 private:
  static void* Enter(void* self) {
    static_cast<TrialThread*>(self)->body();
    return nullptr;
  }

  std::function<void()> body;
  pthread_t id{};
};

}  // namespace

AutoOptimizer::AutoOptimizer() {
  std::random_device device;
  RunSeed = (uint64_t(device()) << 32) | uint64_t(device());
}

void AutoOptimizer::Init(const OptimizerPartRow* partRows, const UsedSheetRecord* sheets,
                         int32_t partRowCount, int32_t sheetCount, int32_t trialCount) {
  Ready = false;
  ValidateAutoInput(partRows, sheets, partRowCount, sheetCount, trialCount);
  PartRows.assign(partRows, partRows + partRowCount);
  Sheets.assign(sheets, sheets + sheetCount);
  this->partRowCount = partRowCount;
  this->sheetCount = sheetCount;
  this->trialCount = trialCount;
  Best = AutoResult{};
  Ready = true;
}

int AutoOptimizer::Run() {
  if (!Ready)
    throw Exception(QStringLiteral("The optimiser has no valid input."));
  Job job;
  job.Sheets = Sheets.data();
  job.SheetCount = sheetCount;
  job.TrialCount = trialCount;
  job.MayShuffle = partRowCount > 4;
  job.Seed = RunSeed;
  job.Rule = Rule;
  for (const UsedSheetRecord& sheet : Sheets)
    job.LargestSide = std::max({job.LargestSide, sheet.Length, sheet.Width});
  int32_t first = 0;
  for (int32_t i = 0; i < partRowCount; ++i) {
    const OptimizerPartRow& p = PartRows[size_t(i)];
    job.Rows.push_back(Job::Row{p.Length, p.Width, p.PartId, p.Quantity, first, p.NoRotate == 0});
    job.InputOrder.insert(job.InputOrder.end(), size_t(p.Quantity), i);
    first += p.Quantity;
  }

  int32_t threads = ThreadCount > 0 ? ThreadCount : CoreCount();
  threads = std::clamp(threads, 1, trialCount);
  std::vector<std::unique_ptr<Worker>> workers;
  for (int32_t i = 0; i < threads; ++i)
    workers.push_back(std::make_unique<Worker>());

  if (threads == 1) {
    for (int32_t t = 0; t < trialCount; ++t) {
      workers[0]->RunTrial(job, t);
      if (Progress)
        Progress(ProgressPosition(t, trialCount));
    }
  } else {
    // Workers take trials in turn; this thread reports them in trial order
    // as they complete, so the callback only ever runs here.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<char> done(size_t(trialCount), 0);
    int32_t next = 0;
    bool stop = false;
    std::vector<std::unique_ptr<TrialThread>> pool;
    auto work = [&](Worker* worker) {
      for (;;) {
        int32_t t;
        {
          std::lock_guard<std::mutex> g(lock);
          if (stop || next >= trialCount)
            return;
          t = next++;
        }
        worker->RunTrial(job, t);
        {
          std::lock_guard<std::mutex> g(lock);
          done[size_t(t)] = 1;
        }
        changed.notify_one();
      }
    };
    try {
      for (auto& w : workers)
        pool.push_back(std::make_unique<TrialThread>([&work, worker = w.get()] { work(worker); }));
    } catch (const std::system_error&) {
      // Fewer threads than asked for: the ones that started do the work.
    }
    if (pool.empty())
      work(workers[0].get());
    try {
      int32_t reported = 0;
      while (reported < trialCount) {
        {
          std::unique_lock<std::mutex> g(lock);
          changed.wait(g, [&] { return done[size_t(reported)] != 0; });
        }
        if (Progress)
          Progress(ProgressPosition(reported, trialCount));
        ++reported;
      }
    } catch (...) {
      {
        std::lock_guard<std::mutex> g(lock);
        stop = true;
      }
      pool.clear();  // joins
      throw;
    }
    pool.clear();  // joins
  }

  const Worker* winner = nullptr;
  int32_t failures = 0;
  for (const auto& w : workers) {
    failures += w->Failures;
    if (!w->HasBest)
      continue;
    if (winner == nullptr || AutoRanksBefore(w->Best.Key, winner->Best.Key))
      winner = w.get();
  }

  Best = AutoResult{};
  Best.PieceCount = int32_t(job.InputOrder.size());
  Best.FailedTrials = failures;
  if (winner == nullptr)
    return 0;
  const TrialState& st = winner->Best;
  Best.Trial = st.Key.Trial;
  Best.PanelCount = st.Key.PanelCount;
  Best.PlacedCount = st.Key.PlacedCount;
  Best.factor = st.Key.factor;
  Best.cutLength = st.Key.cutLength;
  Best.Failed = st.Key.Failed;
  Best.PlacedParts.reserve(size_t(st.Key.PlacedCount));
  for (size_t k = 0; k < st.Cells.size() && k < st.RowOfPos.size(); ++k) {
    const TrialState::Cell& c = st.Cells[k];
    if (c.Panel <= 0)
      continue;
    PlacedPartRecord rec;
    rec.SheetNo = c.Panel;
    rec.X = c.x;
    rec.Y = c.y;
    rec.X1 = c.x1;
    rec.Y1 = c.y1;
    rec.Rotated = c.rotated ? 1 : 0;
    rec.PartId = job.Rows[size_t(st.RowOfPos[k])].PartId;
    Best.PlacedParts.push_back(rec);
  }
  Best.Offcuts.reserve(st.Leftovers.size());
  for (const FreeSpace& f : st.Leftovers)
    Best.Offcuts.push_back(OffcutRecord{f.sheetId, f.x, f.y, f.x1, f.y1});
  return 0;
}
