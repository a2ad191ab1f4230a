/*
 * Steps a cursor through the combinations of a list of dimensions and compares indices, linear
 * positions and totals with worked values. The cursor moves the current index stored in each
 * dimension, so the tests read positions from the dimensions themselves. A cursor has to be
 * initialised with a list, a thread slot and the position of a fixed dimension, -1 for none,
 * before it can step. The last test covers the list's own counting and merging.
 */
#include "kelvomod/model/dimensions/DimIndexCursor.h"
#include "kelvomod/model/dimensions/Dimension.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace kelvo;

namespace {

class DimIndexCursorTest : public ::testing::Test {
 protected:
  // The cursor is left uninitialised, since each test chooses its own slot and fixed dimension.
  DimIndexCursorTest() { list.dimensions = {&first, &second}; }

  std::pair<std::int32_t, std::int32_t> at() const {
    return {first.currentIndex(-1), second.currentIndex(-1)};
  }

  Dimension first{11, dimensionkind::parametric, 2, L"First"};
  Dimension second{12, dimensionkind::parametric, 3, L"Second"};
  DimensionList list;
  DimIndexCursor cursor;
};

// The linear position is first + 2 * second, so (1, 2) is 5. The advance after that wraps both
// indices to 0 and returns false, which is how a loop learns that it has finished.
TEST_F(DimIndexCursorTest, VisitsEveryCombinationFirstDimensionFastest) {
  ASSERT_TRUE(cursor.init(list, -1, -1));
  EXPECT_EQ(cursor.total, 6);
  const std::vector<std::pair<std::int32_t, std::int32_t>> expected = {{0, 0}, {1, 0}, {0, 1},
                                                                       {1, 1}, {0, 2}, {1, 2}};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(at(), expected[k]);
    EXPECT_EQ(cursor.linearIndex(-1), static_cast<std::int32_t>(k));
    EXPECT_EQ(cursor.advance(-1), k + 1 < expected.size());
  }
  EXPECT_EQ(at(), std::make_pair(0, 0));
}

// The last argument of init fixes the dimension at position 1, which is second. Only first is
// stepped, so the walk has two stops, and it ends with second still at 2.
TEST_F(DimIndexCursorTest, AFixedDimensionKeepsItsIndex) {
  cursor.init(list, -1, 1);
  second.setCurrentIndex(2, -1);
  EXPECT_EQ(at(), std::make_pair(0, 2));
  EXPECT_TRUE(cursor.advance(-1));
  EXPECT_EQ(at(), std::make_pair(1, 2));
  EXPECT_FALSE(cursor.advance(-1));
  EXPECT_EQ(at(), std::make_pair(0, 2));
  // advanceOne steps it all the same.
  EXPECT_FALSE(cursor.advanceOne(1, -1));
  // Stepping on from the last index, 2, wraps to 0, hence the false.
  EXPECT_EQ(second.currentIndex(-1), 0);
  // The list has positions 0 and 1 only, so 2 names no dimension.
  EXPECT_FALSE(cursor.advanceOne(2, -1));
  cursor.clearFixed(-1);
  EXPECT_FALSE(second.isFixed(-1));
}

// Position 4 is 0 + 2 * 2, giving (0, 2), and 10 mod 6 is 4 again. A negative position leaves the
// indices as they were.
TEST_F(DimIndexCursorTest, SetFromLinearTakesThePositionModuloTheTotal) {
  cursor.init(list, -1, -1);
  for (std::int32_t position : {4, 10}) {
    cursor.setFromLinear(position, -1);
    EXPECT_EQ(at(), std::make_pair(0, 2)) << position;
  }
  cursor.setFromLinear(2147483647, -1);  // 2147483647 mod 6 = 1
  EXPECT_EQ(at(), std::make_pair(1, 0));
  cursor.setFromLinear(-1, -1);  // refused
  EXPECT_EQ(at(), std::make_pair(1, 0));

  // A dimension without elements gives a total of 0: nothing changes.
  Dimension empty(13, dimensionkind::parametric, 0);
  DimensionList withEmpty;
  withEmpty.dimensions = {&first, &empty};
  DimIndexCursor zero;
  zero.init(withEmpty, -1, -1);
  // Moved off 0 so that an unwanted reset of first would show.
  first.setCurrentIndex(1, -1);
  EXPECT_EQ(zero.total, 0);
  zero.setFromLinear(5, -1);
  EXPECT_EQ(first.currentIndex(-1), 1);
}

// With a total of 0 there is nothing to take a remainder by, so the last call only has to return.
// The list's elementCount differs: it gives 1 for an empty list.
TEST_F(DimIndexCursorTest, AnEmptyListHasNoCombinations) {
  DimIndexCursor none;
  none.init(DimensionList(), -1, -1);
  EXPECT_EQ(none.total, 0);
  EXPECT_EQ(none.dimensionCount, 0);
  EXPECT_EQ(none.linearIndex(-1), 0);
  EXPECT_FALSE(none.advance(-1));
  none.setFromLinear(3, -1);
}

// 70000 x 70000 is 4,900,000,000, above the 32-bit limit of 2,147,483,647. Both the cursor and the
// list then report 0 and not a wrapped product.
TEST_F(DimIndexCursorTest, ATotalBeyond32BitsIsRefused) {
  Dimension wide(14, dimensionkind::parametric, 70000);
  Dimension wider(15, dimensionkind::parametric, 70000);
  DimensionList big;
  big.dimensions = {&wide, &wider};
  EXPECT_FALSE(cursor.init(big, -1, -1));
  EXPECT_EQ(cursor.total, 0);
  EXPECT_EQ(big.elementCount(-1), 0);
}

TEST_F(DimIndexCursorTest, ThreadSlotsStepTheirOwnIndices) {
  first.prepareThreads(2);
  second.prepareThreads(2);
  // The array exists only after prepareThreads. On slot 1 the total becomes 1 x 3, and since first
  // has a single element in use, each advance moves second.
  first.activeCountPerThread[1] = 1;  // one element in use on slot 1
  cursor.init(list, 1, -1);
  EXPECT_EQ(cursor.total, 3);
  EXPECT_TRUE(cursor.advance(1));
  EXPECT_EQ(first.currentIndex(1), 0);
  EXPECT_EQ(second.currentIndex(1), 1);
  EXPECT_EQ(at(), std::make_pair(0, 0));  // the single-threaded state is untouched
  cursor.setFromLinear(2, 1);
  EXPECT_EQ(second.currentIndex(1), 2);
}

TEST(DimensionList, CountsLinearPositionsAndMerges) {
  Dimension a(1, dimensionkind::parametric, 2);
  Dimension b(2, dimensionkind::structural, 3);
  Dimension c(3, dimensionkind::parametric, 4);
  c.excludedB = 1;
  DimensionList list;
  list.dimensions = {&a, &b, &c};
  EXPECT_EQ(list.elementCount(-1), 24);
  b.fixed = 1;
  EXPECT_EQ(list.freeElementCount(-1), 8);
  a.setCurrentIndex(1, -1);
  b.setCurrentIndex(2, -1);
  c.setCurrentIndex(3, -1);
  // Each index is multiplied by the product of the counts before it: 1, 2 and 2 * 3 = 6.
  EXPECT_EQ(list.linearIndex(-1), 1 + 2 * 2 + 3 * 6);  // 23
  std::int32_t row = 0, column = 0;
  // The linear position is laid out in rows of 5: 23 = 4 * 5 + 3, so row 4, column 3.
  EXPECT_EQ(list.cellOf(5, row, column, -1), 23);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(column, 3);
  std::int32_t parametric = 0, structural = 0;
  // For solve kind 6 the excludedB mark leaves c out, so only a counts as parametric. For kind 0
  // below, c counts again.
  list.countByKind(6, parametric, structural);
  EXPECT_EQ(parametric, 1);
  EXPECT_EQ(structural, 1);
  list.countByKind(0, parametric, structural);
  EXPECT_EQ(parametric, 2);

  Dimension sameIdAsA(1, dimensionkind::parametric, 9);
  Dimension fresh(4, dimensionkind::parametric, 1);
  DimensionList other;
  other.dimensions = {&sameIdAsA, &fresh};
  // Entries are compared by id, not by address or count: the nine-element dimension shares id 1
  // with a and is skipped, while fresh is appended.
  list.mergeById(other);
  EXPECT_EQ(list.dimensions, (std::vector<Dimension*>{&a, &b, &c, &fresh}));
  EXPECT_EQ(DimensionList().elementCount(-1), 1);
}

}  // namespace
