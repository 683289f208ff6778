#include "optimizer/Nova_struct.h"

#include <algorithm>

NovaSolution::NovaSolution() {
  Parts.reserve(10);
  WasteRects.reserve(10);
  TypeCounts.reserve(10);
}

int32_t NovaSolution::PartCount() const {
  int64_t sum = 0;
  for (const NovaTypeCount& t : TypeCounts)
    sum += t.Count;
  return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

uint32_t NovaSolution::TypeCountOf(uint32_t typeIndex) const {
  auto it = std::lower_bound(TypeCounts.begin(), TypeCounts.end(), typeIndex,
                             [](const NovaTypeCount& t, uint32_t index) { return t.TypeIndex < index; });
  return it != TypeCounts.end() && it->TypeIndex == typeIndex ? it->Count : 0;
}
