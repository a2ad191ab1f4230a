/*
 * Checks that an interval matrix is laid out as row pointers into one contiguous block, and that
 * allocation and release keep the caller's pointer null whenever there is no matrix.
 */
#include "kelvomod/derivatives/interval/IntervalMatrix.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(IntervalMatrix, RowsPointIntoOneZeroedBlock) {
  Interval** m = nullptr;
  ASSERT_TRUE(allocIntervalMatrix(2, 3, m));
  ASSERT_NE(m, nullptr);
  for (int i = 0; i <= 2; ++i) {
    // Upper indices are inclusive: last column 3 makes rows of 4, so m[1] must equal m[0] + 4.
    EXPECT_EQ(m[i], m[0] + i * 4);
    for (int j = 0; j <= 3; ++j) {
      EXPECT_EQ(m[i][j].lo, 0);
      EXPECT_EQ(m[i][j].hi, 0);
    }
  }
  m[2][3] = Interval{1, 2};
  freeIntervalMatrix(m);
  EXPECT_EQ(m, nullptr);
  freeIntervalMatrix(m);  // freeing a freed matrix changes nothing
}

TEST(IntervalMatrix, NegativeOrOverlargeSizesAreRefused) {
  // Starting from a non-null pointer proves that the refused call itself clears m.
  Interval** m = reinterpret_cast<Interval**>(&m);
  EXPECT_FALSE(allocIntervalMatrix(-1, 3, m));
  EXPECT_EQ(m, nullptr);
  EXPECT_FALSE(allocIntervalMatrix(2147483647, 2147483647, m));
  EXPECT_EQ(m, nullptr);
}

}  // namespace
}  // namespace kelvo
