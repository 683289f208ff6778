#pragma once
// Column widths of the part grid as shares of its width.
#include <array>
#include <vector>

// Widths of columns 1 to 9 (index = column; 0 unused) for a grid whose
// usable width is g pixels: each share is taken downward on its own, and
// column 5 (the grain column) takes what the truncation leaves. With edge
// banding off, columns 6 to 9 are 0 (they are not shown).
std::array<int, 10> PartColumnShares(int g, bool banding);

// Widens every column below its minimum, then takes pixels from the donor
// columns, always from the one with the most to spare and never below its
// own minimum, until the columns together are no wider than `total`. What
// the donors cannot give stays wider.
void FitColumns(std::vector<int>& widths, const std::vector<int>& minimums, const std::vector<int>& donors,
                int total);
