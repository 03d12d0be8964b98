// The draw-type table against the colour page's "in use" columns and the head reversal rule.
#include "common/draw_type.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(DrawType, HeadsInUseAsThePageShowsThem) {
  const bool head1[kDrawTypeCount] = {1, 0, 1, 0, 1, 1, 1, 1, 1, 1};
  const bool head2[kDrawTypeCount] = {0, 1, 0, 1, 1, 1, 1, 1, 1, 1};
  const bool grey[kDrawTypeCount] = {0, 0, 1, 1, 0, 0, 1, 1, 0, 0};
  for (int d = 0; d < kDrawTypeCount; ++d) {
    const DrawType* t = FindDrawType(d);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->usesHead1(), head1[d]) << d;
    EXPECT_EQ(t->usesHead2(), head2[d]) << d;
    EXPECT_EQ(t->printsGreyscale(), grey[d]) << d;
  }
  for (long d : {-1L, 10L, 0x7FFFFFFFL}) EXPECT_EQ(FindDrawType(d), nullptr) << d;
}

// Head reversal (bit 0) swaps what the two heads print.
TEST(DrawType, OddTypesSwapTheHeadsOfTheEvenOnes) {
  for (int d = 0; d < kDrawTypeCount; d += 2) {
    EXPECT_EQ(kDrawTypes[d].head1, kDrawTypes[d + 1].head2) << d;
    EXPECT_EQ(kDrawTypes[d].head2, kDrawTypes[d + 1].head1) << d;
  }
}

}  // namespace
}  // namespace qv
