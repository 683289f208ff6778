#include "app/StockUpdate.h"

#include <algorithm>
#include <limits>

std::vector<OffcutSize> UsableOffcuts(const OffcutRecord* offcuts, int32_t offcutCount,
                                      const UsedSheetRecord* sheets, int32_t sheetCount, uint16_t bladeWidth,
                                      int32_t minLength, int32_t minWidth) {
  std::vector<OffcutSize> out;
  for (int32_t i = 0; i < offcutCount; ++i) {
    const OffcutRecord& o = offcuts[i];
    if (o.SheetNo < 1 || o.SheetNo > sheetCount)
      continue;
    const UsedSheetRecord& s = sheets[o.SheetNo - 1];
    // 64-bit: the corners come from files too.
    int64_t l = int64_t(o.X1) - o.X - bladeWidth;
    if (o.X1 == s.Length)
      l += bladeWidth;
    int64_t w = int64_t(o.Y1) - o.Y - bladeWidth;
    if (o.Y1 == s.Width)
      w += bladeWidth;
    if (l < 0 || w < 0 || l < minLength || w < minWidth)
      continue;
    if (l > std::numeric_limits<int32_t>::max() || w > std::numeric_limits<int32_t>::max())
      continue;
    out.push_back({int32_t(l), int32_t(w)});
  }
  return out;
}

StockSubtraction SubtractUsedSheets(const std::vector<StockRow>& rows, const UsedSheetRecord* sheets,
                                    int32_t sheetCount, const PlacedPartRecord* placed, int32_t placedCount) {
  StockSubtraction r;
  r.Quantities.reserve(rows.size());
  for (const StockRow& row : rows)
    r.Quantities.push_back(row.Quantity);
  r.Changed.assign(rows.size(), false);

  std::vector<bool> carriesPart(size_t(std::max(sheetCount, 0)) + 1, false);
  for (int32_t i = 0; i < placedCount; ++i)
    if (placed[i].SheetNo >= 1 && placed[i].SheetNo <= sheetCount)
      carriesPart[size_t(placed[i].SheetNo)] = true;

  for (int32_t i = 0; i < sheetCount; ++i) {
    if (!carriesPart[size_t(i) + 1])
      continue;
    const UsedSheetRecord& s = sheets[i];
    for (size_t k = 0; k < rows.size(); ++k) {
      // An unreadable size (-1) matches no sheet.
      if (rows[k].Length >= 0 && rows[k].Length == s.Length && rows[k].Width == s.Width &&
          r.Quantities[k] > 0) {
        --r.Quantities[k];
        r.Changed[k] = true;
        break;
      }
    }
  }
  for (size_t k = 0; k < rows.size(); ++k)
    if (r.Quantities[k] != 0)
      r.Kept.push_back(int(k));
  return r;
}

namespace {
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Add(int32_t v) {
    for (int b = 0; b < 4; ++b) {
      h ^= uint8_t(uint32_t(v) >> (8 * b));
      h *= 1099511628211ull;
    }
  }
};
}  // namespace

uint64_t ResultFingerprint(const PlacedPartRecord* placed, int32_t placedCount, const OffcutRecord* offcuts,
                           int32_t offcutCount, const UsedSheetRecord* sheets, int32_t sheetCount) {
  Fnv f;
  f.Add(placedCount);
  for (int32_t i = 0; i < placedCount; ++i) {
    const PlacedPartRecord& p = placed[i];
    for (int32_t v : {p.SheetNo, p.X, p.Y, p.X1, p.Y1, p.Rotated, p.PartId})
      f.Add(v);
  }
  f.Add(offcutCount);
  for (int32_t i = 0; i < offcutCount; ++i) {
    const OffcutRecord& o = offcuts[i];
    for (int32_t v : {o.SheetNo, o.X, o.Y, o.X1, o.Y1})
      f.Add(v);
  }
  f.Add(sheetCount);
  for (int32_t i = 0; i < sheetCount; ++i) {
    const UsedSheetRecord& s = sheets[i];
    for (int32_t v : {s.Length, s.Width, s.RowQuantity, s.Serial, s.SheetRow})
      f.Add(v);
  }
  return f.h == 0 ? 1 : f.h;
}
