#include "app/PartListLayout.h"

#include <algorithm>

std::array<int, 10> PartColumnShares(int g, bool banding) {
  g = std::max(g, 0);
  auto part = [g](int perMille) { return g * perMille / 1000; };
  std::array<int, 10> w{};
  int total = 0;
  if (banding) {
    w[1] = w[2] = part(180);
    w[3] = w[4] = w[5] = part(60);
    w[6] = w[7] = w[8] = part(115);
    w[9] = part(114);
    // The fourth band column counts with its neighbours' share here.
    total = 2 * part(180) + 3 * part(60) + 4 * part(115) + 1;
  } else {
    w[1] = w[2] = part(300);
    w[3] = part(100);
    w[4] = part(200);
    w[5] = part(150);
    // The grain column counts with a tenth here.
    total = 2 * part(300) + part(100) + part(200) + part(100) + 1;
  }
  if (total < g)
    w[5] += g - total;
  return w;
}

void FitColumns(std::vector<int>& widths, const std::vector<int>& minimums, const std::vector<int>& donors,
                int total) {
  int sum = 0;
  for (size_t c = 0; c < widths.size(); ++c) {
    if (c < minimums.size())
      widths[c] = std::max(widths[c], minimums[c]);
    sum += widths[c];
  }
  while (sum > total) {
    int best = -1;
    int bestSpare = 0;
    for (int c : donors) {
      if (c < 0 || size_t(c) >= widths.size())
        continue;
      const int spare = widths[size_t(c)] - (size_t(c) < minimums.size() ? minimums[size_t(c)] : 0);
      if (spare > bestSpare) {
        best = c;
        bestSpare = spare;
      }
    }
    if (best < 0)
      break;
    --widths[size_t(best)];
    --sum;
  }
}
