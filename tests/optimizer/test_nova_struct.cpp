/*
 * Pins down the value types the optimiser builds on: how candidates compare, copy and count their
 * pieces, and how gap corners are stored. Candidates are filled by hand, so no optimiser run is
 * involved.
 */
#include <gtest/gtest.h>

#include "optimizer/Nova_struct.h"

namespace {

NovaSolution WithAreas(uint64_t totalArea, uint64_t internalWaste) {
  NovaSolution c;
  c.TotalArea = totalArea;
  c.InternalWaste = internalWaste;
  return c;
}

TEST(NovaSolution, FreshCandidateIsEmptyWithKeyZero) {
  NovaSolution c;
  EXPECT_EQ(c.PartCount(), 0);
  EXPECT_TRUE(c.Parts.empty());
  EXPECT_TRUE(c.WasteRects.empty());
  EXPECT_TRUE(c.SpareList.empty());
  EXPECT_TRUE(c.TypeCounts.empty());
  EXPECT_EQ(c.Key(), 0u);
  EXPECT_EQ(c.TW, 0u);
}

// The expected keys fit twice the total area XORed with the waste: 22 ^ 2 = 20 and 20 ^ 1 = 21.
// Doubling 2^62 sets the top bit, which a signed comparison would sort first.
TEST(NovaSolution, KeyMixesBothAreas) {
  // (10, 0) and (11, 2) share the key 20; (10, 1) gives 21.
  const NovaSolution a = WithAreas(10, 0), b = WithAreas(11, 2), c = WithAreas(10, 1);
  EXPECT_EQ(a.Key(), 20u);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);
  EXPECT_TRUE(a < c);
  EXPECT_TRUE(b < c);
  EXPECT_FALSE(c == a);
  // The order is that of unsigned 64-bit numbers.
  EXPECT_TRUE(WithAreas(1, 0) < WithAreas(uint64_t{1} << 62, 0));
}

// Equality says nothing about layout: both pieces cover 480 = 500 - 20, yet differ in part and
// rotation.
TEST(NovaSolution, EqualAreasAreEqualWhateverThePieces) {
  NovaSolution a = WithAreas(500, 20), b = WithAreas(500, 20);
  a.Parts.push_back({1, 0, 0, 0, 10, 48, false});
  b.Parts.push_back({2, 1, 0, 0, 48, 10, true});
  EXPECT_TRUE(a == b);
}

TEST(NovaSolution, CopyIsIndependent) {
  NovaSolution a;
  a.Parts.push_back({3, 0, 0, 0, 100, 50, false});
  a.WasteRects.emplace_back(0, 0, 5, 5);
  a.TypeCounts.push_back({0, 1});
  NovaSolution b = a;
  b.Parts[0].X = 7;
  b.Parts.push_back({4, 1, 100, 0, 20, 20, true});
  b.WasteRects.clear();
  b.TypeCounts[0].Count = 2;
  ASSERT_EQ(a.Parts.size(), 1u);
  EXPECT_EQ(a.Parts[0].X, 0);
  EXPECT_EQ(a.WasteRects.size(), 1u);
  EXPECT_EQ(a.PartCount(), 1);
}

// Parts stays empty here, so PartCount must add up the counts, 3 + 2 + 5. The absent rows 0, 5 and
// 10 probe before, between and after the entries.
TEST(NovaSolution, TypeCountsAndPartCount) {
  NovaSolution c;
  c.TypeCounts = {{1, 3}, {4, 2}, {9, 5}};
  EXPECT_EQ(c.PartCount(), 10);
  EXPECT_EQ(c.TypeCountOf(1), 3u);
  EXPECT_EQ(c.TypeCountOf(4), 2u);
  EXPECT_EQ(c.TypeCountOf(9), 5u);
  EXPECT_EQ(c.TypeCountOf(0), 0u);
  EXPECT_EQ(c.TypeCountOf(5), 0u);
  EXPECT_EQ(c.TypeCountOf(10), 0u);
}

// Corners wrap modulo 65536: 65539 becomes 3 and -1 becomes 65535. Larger sheets would therefore
// corrupt gaps silently, and Init refuses them.
TEST(WasteRect, KeepsLowSixteenBits) {
  const WasteRect r(65536 + 3, 70000, -1, 65535);
  EXPECT_EQ(r.X, 3);
  EXPECT_EQ(r.Y, 70000 - 65536);
  EXPECT_EQ(r.X1, 65535);
  EXPECT_EQ(r.Y1, 65535);
}

}  // namespace
