#include "diagram/LayoutGroupingCore.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

int32_t GroupLayoutsCore(const LayoutGroupingInput& in, LayoutGroupRecord* groups,
                         int32_t* sheetRowUseCount) {
  const int32_t rows = std::clamp(in.sheetRowCount, 0, MaxSheetRows);
  for (int32_t r = 1; r <= rows; ++r)
    sheetRowUseCount[r] = 0;
  const int32_t sheets = std::clamp(in.usedSheetCount, 0, MaxUsedSheets);
  const int32_t placed = std::clamp(in.placedPartCount, 0, MaxPlacedParts);

  // The part ids on each sheet, sorted: two sheets of one size carry the
  // same layout when these lists are equal.
  std::vector<std::vector<int32_t>> partsOnSheet(sheets);
  for (int32_t i = 0; i < placed; ++i) {
    const int32_t s = in.placedParts[i].SheetNo;
    if (s >= 1 && s <= sheets)
      partsOnSheet[s - 1].push_back(in.placedParts[i].PartId);
  }

  using Key = std::tuple<int32_t, int32_t, std::vector<int32_t>>;
  std::map<Key, int32_t> groupOfLayout;  // layout -> index in groups
  int32_t count = 0;
  for (int32_t j = 0; j < sheets; ++j) {
    std::vector<int32_t>& ids = partsOnSheet[j];
    if (ids.empty())
      continue;
    const UsedSheetRecord& sheet = in.usedSheets[j];
    if (sheet.SheetRow >= 1 && sheet.SheetRow <= MaxSheetRows)
      ++sheetRowUseCount[sheet.SheetRow];
    if (in.printDuplicate) {
      std::sort(ids.begin(), ids.end());
      Key key{sheet.Length, sheet.Width, std::move(ids)};
      auto found = groupOfLayout.find(key);
      if (found != groupOfLayout.end()) {
        ++groups[found->second].RepeatCount;
        continue;
      }
      groupOfLayout.emplace(std::move(key), count);
    }
    if (count >= MaxLayoutGroups)
      break;  // cannot happen: groups never outnumber the used sheets
    groups[count].SheetNo = j + 1;
    groups[count].RepeatCount = 1;
    ++count;
  }
  return count;
}
