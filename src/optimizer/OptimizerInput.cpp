#include "optimizer/OptimizerInput.h"
#include "app/LanguageFile.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/Exception.h"
#include "settings/SettingsCore.h"

namespace {

// A count of marked places with a search for the k-th one.
class PlaceCounter {
 public:
  explicit PlaceCounter(size_t n) : Tree(n + 1, 0) {}
  void Mark(size_t i) {
    for (size_t k = i + 1; k < Tree.size(); k += k & (~k + 1))
      Tree[k] += 1;
  }
  // Marked places before i.
  int32_t Before(size_t i) const {
    int32_t sum = 0;
    for (size_t k = i; k > 0; k -= k & (~k + 1))
      sum += Tree[k];
    return sum;
  }
  // The place of the k-th unmarked one (from 0), when marks stand for
  // places taken.
  size_t NthFree(int32_t k) const {
    size_t at = 0;
    size_t step = 1;
    while (step * 2 < Tree.size())
      step *= 2;
    for (; step > 0; step /= 2) {
      const size_t next = at + step;
      if (next < Tree.size() && int32_t(step) - Tree[next] <= k) {
        k -= int32_t(step) - Tree[next];
        at = next;
      }
    }
    return at;
  }

 private:
  std::vector<int32_t> Tree;
};

// The exchange sort: place i in turn takes the best row after it, and on
// the way every row that beats the one the place holds is swapped in, so
// the rows beaten move on to later places. Done plainly it takes time
// growing with the square of the rows; its order is worked out here per
// rank instead, best rank first. Looking only at rows of rank v or better,
// each step takes out one better row, and when a run of k rows of rank v
// leads at that moment, its first row moves to the end of the run (it is
// swapped onto the better row's place, the others keep theirs). A rank's
// rows therefore go round in a queue: a row joins it when the better rows
// before it are gone, and every better row after it turns the queue by
// one. Where each row ends up follows from where it joined.
std::vector<int32_t> ExchangeOrderOfRanks(const std::vector<int32_t>& rank, int32_t ranks) {
  const size_t n = rank.size();
  std::vector<int32_t> first(size_t(ranks) + 1, 0);
  for (const int32_t r : rank)
    ++first[size_t(r) + 1];
  for (int32_t r = 0; r < ranks; ++r)
    first[size_t(r) + 1] += first[size_t(r)];
  std::vector<int32_t> rows(n);  // by rank, each rank's rows in list order
  {
    std::vector<int32_t> fill(first.begin(), first.end() - 1);
    for (size_t i = 0; i < n; ++i)
      rows[size_t(fill[size_t(rank[i])]++)] = int32_t(i);
  }
  std::vector<int32_t> order;
  order.reserve(n);
  PlaceCounter better(n);
  int32_t betterCount = 0;
  std::vector<int64_t> joinAt;
  std::vector<int32_t> ring;
  for (int32_t r = ranks - 1; r >= 0; --r) {
    const int32_t* run = rows.data() + first[size_t(r)];
    const size_t c = size_t(first[size_t(r) + 1] - first[size_t(r)]);
    if (c == 1) {  // a queue of one does not turn
      order.push_back(run[0]);
      better.Mark(size_t(run[0]));
      ++betterCount;
      continue;
    }
    // The queue as a ring read from `front`: a row joins just before the
    // front, then every better row up to the next row of this rank turns
    // it by one.
    joinAt.resize(c);
    int64_t front = 0;
    for (size_t t = 0; t < c; ++t) {
      joinAt[t] = front;
      const int32_t upTo = t + 1 < c ? better.Before(size_t(run[t + 1])) : betterCount;
      const int64_t turns = upTo - better.Before(size_t(run[t]) + 1);
      front = (front + 1 + turns) % int64_t(t + 1);
    }
    // Late joiners are placed first: each takes the free place of the ring
    // that had as many free places before it as its join position.
    ring.resize(c);
    PlaceCounter taken(c);
    for (size_t t = c; t-- > 0;) {
      const size_t place = taken.NthFree(int32_t(joinAt[t]));
      ring[place] = run[t];
      taken.Mark(place);
    }
    for (size_t m = 0; m < c; ++m)
      order.push_back(ring[(size_t(front) + m) % c]);
    for (size_t t = 0; t < c; ++t)
      better.Mark(size_t(run[t]));
    betterCount += int32_t(c);
  }
  return order;
}

std::vector<int32_t> ExchangeOrder(const std::vector<uint64_t>& areas, bool ascending) {
  std::vector<uint64_t> values = areas;
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::vector<int32_t> rank(areas.size());
  for (size_t i = 0; i < areas.size(); ++i) {
    const size_t r = size_t(std::lower_bound(values.begin(), values.end(), areas[i]) - values.begin());
    rank[i] = int32_t(ascending ? values.size() - 1 - r : r);
  }
  if (values.size() == areas.size()) {
    // Every area once: the order is that of any sort, best rank first.
    std::vector<int32_t> order(areas.size());
    for (size_t i = 0; i < areas.size(); ++i)
      order[areas.size() - 1 - size_t(rank[i])] = int32_t(i);
    return order;
  }
  return ExchangeOrderOfRanks(rank, int32_t(values.size()));
}

// A pair of band thicknesses: their sum, or 0 when either did not read.
int64_t BandPair(const int32_t (&bands)[2], bool& unreadable) {
  unreadable = bands[0] < 0 || bands[1] < 0;
  return unreadable ? 0 : int64_t(bands[0]) + bands[1];
}

}  // namespace

uint64_t RowArea(int32_t length, int32_t width) {
  return uint64_t(uint32_t(length)) * uint64_t(uint32_t(width));
}

std::vector<int32_t> SheetAreaOrder(const std::vector<uint64_t>& areas) {
  return ExchangeOrder(areas, true);
}

std::vector<int32_t> PartAreaOrder(const std::vector<uint64_t>& areas) {
  return ExchangeOrder(areas, false);
}

int32_t AutoTrialCount(int32_t autoparam) {
  static const int32_t trials[] = {100, 300, 500};
  return trials[EffectiveAutoParam(autoparam)];
}

QString BandDataWarningText(const QString& bandText, const QString& lengthText, const QString& widthText) {
  return QStringLiteral("Banding data (") + bandText + QStringLiteral(") for part (") + lengthText +
         QStringLiteral("x") + widthText + QStringLiteral(")  is wrong. It will be disregarded");
}

OptimizerInput MakeOptimizerInput(const std::vector<SheetRowValues>& sheets,
                                  const std::vector<PartRowValues>& parts, uint16_t bladeWith) {
  if (sheets.empty() || parts.empty())
    throw Exception(LanguageText(173, QStringLiteral("The sheet list or the part list is empty.")));
  if (sheets.size() > size_t(MaxSheetRows))
    throw Exception(LanguageText(158, QStringLiteral("Too many stock sheet rows: %1 (at most %2)."))
                        .arg(sheets.size())
                        .arg(MaxSheetRows));
  if (parts.size() > size_t(MaxPartRows))
    throw Exception(LanguageText(159, QStringLiteral("Too many part rows: %1 (at most %2)."))
                        .arg(parts.size())
                        .arg(MaxPartRows));

  // Everything is checked before anything is built or re-ordered.
  int64_t sheetTotal = 0;
  for (size_t i = 0; i < sheets.size(); ++i) {
    const SheetRowValues& row = sheets[i];
    if (row.Length <= 0 || row.Width <= 0)
      throw Exception(
          LanguageText(162, QStringLiteral("Stock sheet row %1: the length or the width is not valid."))
              .arg(i + 1));
    if (row.Quantity < 0)
      throw Exception(
          LanguageText(169, QStringLiteral("Stock sheet row %1: the quantity is not valid.")).arg(i + 1));
    sheetTotal += row.Quantity;
  }
  if (sheetTotal > MaxUsedSheets)
    throw Exception(LanguageText(160, QStringLiteral("Too many stock sheets: %1 (at most %2)."))
                        .arg(sheetTotal)
                        .arg(MaxUsedSheets));

  struct Adjusted {
    int32_t Length;
    int32_t Width;
    bool LengthEdgesUnreadable;
    bool WidthEdgesUnreadable;
  };
  std::vector<Adjusted> adjusted(parts.size());
  int64_t pieceTotal = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const PartRowValues& row = parts[i];
    if (row.Length <= 0 || row.Width <= 0)
      throw Exception(
          LanguageText(170, QStringLiteral("Part row %1: the length or the width is not valid.")).arg(i + 1));
    if (row.Quantity < 0)
      throw Exception(
          LanguageText(171, QStringLiteral("Part row %1: the quantity is not valid.")).arg(i + 1));
    Adjusted& a = adjusted[i];
    // The kerf is added once to each extent; the bands of the two width
    // edges shorten the length and those of the two length edges the width.
    const int64_t length =
        int64_t(bladeWith) + row.Length - BandPair(row.WidthEdgeBands, a.WidthEdgesUnreadable);
    const int64_t width =
        int64_t(bladeWith) + row.Width - BandPair(row.LengthEdgeBands, a.LengthEdgesUnreadable);
    if (length <= 0 || width <= 0 || length > INT32_MAX || width > INT32_MAX)
      throw Exception(
          LanguageText(172, QStringLiteral(
                                "Part row %1: the size with saw kerf and less the edge bands is not valid."))
              .arg(i + 1));
    a.Length = int32_t(length);
    a.Width = int32_t(width);
    pieceTotal += row.Quantity;
  }
  if (pieceTotal > MaxPlacedParts)
    throw Exception(LanguageText(161, QStringLiteral("Too many pieces: %1 (at most %2)."))
                        .arg(pieceTotal)
                        .arg(MaxPlacedParts));

  OptimizerInput in;
  std::vector<uint64_t> areas(sheets.size());
  for (size_t i = 0; i < sheets.size(); ++i)
    areas[i] = RowArea(sheets[i].Length, sheets[i].Width);
  in.SheetOrder = SheetAreaOrder(areas);
  areas.resize(parts.size());
  for (size_t i = 0; i < parts.size(); ++i)
    areas[i] = RowArea(parts[i].Length, parts[i].Width);
  in.PartOrder = PartAreaOrder(areas);

  in.UsedSheets.reserve(size_t(sheetTotal));
  for (size_t k = 0; k < in.SheetOrder.size(); ++k) {
    const SheetRowValues& row = sheets[size_t(in.SheetOrder[k])];
    for (int32_t q = 0; q < row.Quantity; ++q) {
      UsedSheetRecord rec;
      rec.Length = row.Length;
      rec.Width = row.Width;
      rec.RowQuantity = row.Quantity;
      rec.Serial = int32_t(in.UsedSheets.size()) + 1;
      rec.SheetRow = int32_t(k) + 1;
      in.UsedSheets.push_back(rec);
    }
  }

  in.PartRows.reserve(parts.size());
  in.PartTypes.reserve(parts.size());
  for (size_t k = 0; k < in.PartOrder.size(); ++k) {
    const size_t i = size_t(in.PartOrder[k]);
    const Adjusted& a = adjusted[i];
    const int32_t row = int32_t(k) + 1;
    if (a.LengthEdgesUnreadable)
      in.BandWarnings.push_back(BandWarning{row, false});
    if (a.WidthEdgesUnreadable)
      in.BandWarnings.push_back(BandWarning{row, true});
    OptimizerPartRow p;
    p.Length = a.Length;
    p.Width = a.Width;
    p.Quantity = parts[i].Quantity;
    p.PartId = row;
    p.NoRotate = parts[i].NoRotate;
    in.PartRows.push_back(p);
    in.PartTypes.push_back(PartTypeRecord{p.Length, p.Width, p.Quantity, p.PartId, p.NoRotate});
    in.PartsToPlace += p.Quantity;
  }
  return in;
}
