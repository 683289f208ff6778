#include "optimizer/OptimizerInput.h"
#include "app/LanguageFile.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Exception.h"
#include "settings/SettingsCore.h"

namespace {

// The first index from `from` on whose key is above `top`; `n` when none.
template <typename Key>
size_t NextAbove(const Key* key, size_t from, size_t n, Key top) {
  size_t j = from;
#if defined(__SSE2__)
  if constexpr (sizeof(Key) == 2) {
    const __m128i limit = _mm_set1_epi16(top);
    for (; j + 8 <= n; j += 8) {
      const int mask = _mm_movemask_epi8(
          _mm_cmpgt_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(key + j)), limit));
      if (mask)
        return j + size_t(__builtin_ctz(unsigned(mask))) / 2;
    }
  } else {
    const __m128i limit = _mm_set1_epi32(top);
    for (; j + 4 <= n; j += 4) {
      const int mask = _mm_movemask_epi8(
          _mm_cmpgt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(key + j)), limit));
      if (mask)
        return j + size_t(__builtin_ctz(unsigned(mask))) / 4;
    }
  }
#endif
  for (; j < n; ++j)
    if (key[j] > top)
      return j;
  return n;
}

// The exchange sort: each place in turn takes the best of the rows after
// it, swapping with every row on the way that beats the one it holds. Its
// order of rows with equal areas is its own, so it is kept as it is; the
// areas become ranks (the best the highest) that fit a small integer, and
// the search for the next row that beats the holder looks at several at
// once.
template <typename Key>
std::vector<int32_t> ExchangeOrderOfRanks(std::vector<Key> key) {
  const size_t n = key.size();
  std::vector<int32_t> order(n);
  for (size_t i = 0; i < n; ++i)
    order[i] = int32_t(i);
  for (size_t i = 0; i + 1 < n; ++i) {
    for (size_t j = NextAbove(key.data(), i + 1, n, key[i]); j < n; j = NextAbove(key.data(), j + 1, n, key[i])) {
      std::swap(key[i], key[j]);
      std::swap(order[i], order[j]);
    }
  }
  return order;
}

std::vector<int32_t> ExchangeOrder(const std::vector<uint64_t>& areas, bool ascending) {
  std::vector<uint64_t> values = areas;
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  auto rank = [&](uint64_t area) {
    const size_t r = size_t(std::lower_bound(values.begin(), values.end(), area) - values.begin());
    return ascending ? values.size() - 1 - r : r;
  };
  if (values.size() <= size_t(INT16_MAX)) {
    std::vector<int16_t> key(areas.size());
    for (size_t i = 0; i < areas.size(); ++i)
      key[i] = int16_t(rank(areas[i]));
    return ExchangeOrderOfRanks(std::move(key));
  }
  std::vector<int32_t> key(areas.size());
  for (size_t i = 0; i < areas.size(); ++i)
    key[i] = int32_t(rank(areas[i]));
  return ExchangeOrderOfRanks(std::move(key));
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
