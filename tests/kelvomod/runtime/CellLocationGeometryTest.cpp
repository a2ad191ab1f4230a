/*
 * Checks the cell arithmetic of CellLocation and the sizing of CellMask on small ranges. A spec
 * lists sheet, first row, first column, last row and last column, with optional flags after them.
 * Intersecting and extending work on two ranges of the same book, sheet and flags, while a mask
 * takes its size from the range of the location that owns it.
 */
#include "kelvomod/runtime/CellLocation.h"

#include "support/CellRange.h"

#include <gtest/gtest.h>

using namespace kelvo;
using kelvo::test::RangeSpec;
using kelvo::test::setRange;

namespace {

// A location made from a range spec in one step.
struct Range : CellLocation {
  explicit Range(const RangeSpec& spec) { setRange(*this, spec); }
};

}  // namespace

TEST(CellLocationGeometry, IntersectGivesTheCommonCells) {
  // A1:C3 and B2:D4 on sheet 1 share B2:C3.
  const Range a({1, 1, 1, 3, 3});
  const Range b({1, 2, 2, 4, 4});
  CellLocation out;
  ASSERT_TRUE(a.intersect(b, out));
  EXPECT_TRUE(out.equals(Range({1, 2, 2, 3, 3})));
  EXPECT_TRUE(a.intersects(b));
  EXPECT_TRUE(b.intersects(a));
}

TEST(CellLocationGeometry, DisjointRowsLeaveTheColumnsOfOutAlone) {
  // A1:B2 and C3:D4: the rows do not overlap, so out's columns are untouched.
  const Range a({1, 1, 1, 2, 2});
  const Range b({1, 3, 3, 4, 4});
  // The start values differ from both inputs, so a 7 still in a column proves that it was not
  // written. The sheet does change from 9 to 1 although the result is false.
  Range out({9, 7, 7, 7, 7});
  EXPECT_FALSE(a.intersect(b, out));
  EXPECT_EQ(out.sheet, 1);
  EXPECT_EQ(out.column, 7);
  EXPECT_EQ(out.lastColumn, 7);
  EXPECT_FALSE(a.intersects(b));

  // Overlapping rows but disjoint columns: the columns are written, the
  // result is still false.
  const Range c({1, 1, 5, 2, 6});
  // The larger first column is 5 and the smaller last column is 2, so out now holds a reversed
  // range. Its contents mean something only after a true result.
  EXPECT_FALSE(a.intersect(c, out));
  EXPECT_EQ(out.column, 5);
  EXPECT_EQ(out.lastColumn, 2);
}

TEST(CellLocationGeometry, DifferentBookSheetOrFlagsNeverCombine) {
  const Range sheetRange({1, 1, 1, 3, 3});
  CellLocation others[3];
  setRange(others[0], {2, 1, 1, 3, 3});     // another sheet
  setRange(others[1], {1, 1, 1, 3, 3, 1});  // array positions
  setRange(others[2], {1, 1, 1, 3, 3});
  others[2].book = 1;                       // another workbook
  for (const CellLocation& other : others) {
    // Made anew for each partner: a mismatch of book, sheet or flags must leave out wholly
    // untouched, unlike disjoint rows, which already change its sheet.
    Range out({5, 5, 5, 5, 5});
    EXPECT_FALSE(sheetRange.intersect(other, out));
    EXPECT_TRUE(out.equals(Range({5, 5, 5, 5, 5})));
    EXPECT_FALSE(sheetRange.intersects(other));
    Range grown({1, 1, 1, 3, 3});
    EXPECT_FALSE(grown.extend(other));
    EXPECT_TRUE(grown.equals(sheetRange));
  }
}

TEST(CellLocationGeometry, ExtendGrowsToTheBoundingBoxAndKeepsTheMask) {
  Range l({1, 4, 2, 5, 3});
  l.mask = std::make_unique<CellMask>(&l);
  // Rows 4 to 5 and 1 to 2 become 1 to 5, and columns 2 to 3 and 6 to 8 become 2 to 8. The box
  // also takes in cells of neither range, such as those of row 3.
  ASSERT_TRUE(l.extend(Range({1, 1, 6, 2, 8})));
  EXPECT_TRUE(l.equals(Range({1, 1, 2, 5, 8})));
  EXPECT_NE(l.mask, nullptr);
}

TEST(CellLocationGeometry, AssignCellCopiesTheFirstCellOnly) {
  Range src({3, 7, 8, 9, 10, 1});
  src.book = 2;
  Range dst({1, 1, 1, 20, 20});
  dst.assignCell(src);
  // The cast picks the comparison of CellRef, which looks at the first cell; comparing as
  // locations would fail on the last row and column that dst keeps.
  EXPECT_TRUE(static_cast<const CellRef&>(dst).equals(src));
  EXPECT_EQ(dst.lastRow, 20);
  EXPECT_EQ(dst.lastColumn, 20);
}

TEST(CellLocationGeometry, CellRefEqualsComparesTheFirstCell) {
  const Range a({1, 2, 3, 9, 9});
  const Range b({1, 2, 3, 2, 3});
  EXPECT_TRUE(static_cast<const CellRef&>(a).equals(b));
  EXPECT_FALSE(a.equals(b));
  CellRef other = b;
  other.flags = 1;
  EXPECT_FALSE(static_cast<const CellRef&>(a).equals(other));
}

TEST(CellMask, AllocateSizesBothArraysForTheOwnersRange) {
  Range owner({1, 3, 2, 5, 5});  // 3 rows, 4 columns
  CellMask mask(&owner);
  ASSERT_TRUE(mask.allocate());
  EXPECT_EQ(mask.rowFlags, std::vector<std::uint8_t>(3, 0));
  // There is one row and one column more than the range has: (3 + 1) * (4 + 1) = 20 flags. The
  // stride is therefore 5, and zero-based row 2, column 3 lies at 2 * 5 + 3 = 13.
  EXPECT_EQ(mask.cellFlags, std::vector<std::uint8_t>(4 * 5, 0));
  mask.cellFlag(2, 3) = 1;  // the last cell, E5
  EXPECT_EQ(mask.cellFlags[2 * 5 + 3], 1);

  // A second allocation starts from zeroed arrays again.
  ASSERT_TRUE(mask.allocate());
  EXPECT_EQ(mask.cellFlag(2, 3), 0);
}

TEST(CellMask, AllocateRefusesWithoutAnOrderedOwner) {
  CellMask orphan(nullptr);
  EXPECT_FALSE(orphan.allocate());
  Range reversed({1, 5, 1, 4, 1});
  CellMask mask(&reversed);
  EXPECT_FALSE(mask.allocate());
  EXPECT_TRUE(mask.rowFlags.empty());
  EXPECT_TRUE(mask.cellFlags.empty());
}
