/*
 * Checks when a CellLocation counts as valid and how its mask fares when the location is copied,
 * compared or cleared. The mask belongs to one location: assign does not hand it on, equals
 * ignores it, and dropMask removes it without touching the range.
 */
#include "kelvomod/runtime/CellLocation.h"

#include "support/CellRange.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvo;
using kelvo::test::setRange;

TEST(CellLocation, ValidNeedsASheetAndPositiveOrderedRowsAndColumns) {
  // Sheet, row and column must be above 0, and a last row or column may equal the first but not
  // precede it: columns 4 to 4 pass, 5 to 4 fail.
  const struct {
    kelvo::test::RangeSpec range;
    bool valid;
  } cases[] = {
      {{1, 1, 1, 1, 1}, true},     {{2, 3, 4, 9, 4}, true},      {{0, 1, 1, 1, 1}, false},
      {{0, 1, 1, 3, 2, 1}, false},  // array positions carry sheet 0
      {{1, 0, 1, 1, 1}, false},    {{1, 1, 0, 1, 1}, false},     {{1, 5, 1, 4, 1}, false},
      {{1, 1, 5, 1, 4}, false},    {{1, 1, 1, 1, 1, 1}, true},
  };
  for (const auto& c : cases) {
    CellLocation l;
    setRange(l, c.range);
    EXPECT_EQ(l.isValid(), c.valid)
        << int(c.range.sheet) << " " << c.range.row << " " << c.range.column;
  }
}

TEST(CellLocation, AssignCopiesTheRangeButNeverTheMask) {
  CellLocation src;
  setRange(src, {2, 3, 4, 5, 6, 1});
  src.book = 7;
  src.mask = std::make_unique<CellMask>(&src);
  CellLocation dst;
  dst.mask = std::make_unique<CellMask>(&dst);
  // The target starts with a filled mask, so the null mask expected below shows that assign drops
  // the old one, whose flags described another range.
  dst.mask->rowFlags.assign(3, 1);
  dst.assign(src);
  EXPECT_TRUE(dst.equals(src));
  EXPECT_EQ(dst.book, 7);
  EXPECT_EQ(dst.mask, nullptr);
  EXPECT_NE(src.mask, nullptr);
}

TEST(CellLocation, EqualsComparesEveryFieldButTheMask) {
  CellLocation a, b;
  setRange(a, {1, 2, 3, 4, 5});
  setRange(b, {1, 2, 3, 4, 5});
  b.mask = std::make_unique<CellMask>(&b);
  EXPECT_TRUE(a.equals(b));
  b.flags = 1;
  EXPECT_FALSE(a.equals(b));
  // Put back so that the last column alone makes the next difference.
  b.flags = 0;
  b.lastColumn = 6;
  EXPECT_FALSE(a.equals(b));
}

TEST(CellLocation, ClearZeroesEverythingAndDropMaskKeepsTheRange) {
  CellLocation l;
  setRange(l, {1, 2, 3, 4, 5});
  l.mask = std::make_unique<CellMask>(&l);
  l.mask->cellFlags.assign(12, 0);
  l.dropMask();
  EXPECT_EQ(l.mask, nullptr);
  EXPECT_EQ(l.lastRow, 4);
  l.mask = std::make_unique<CellMask>(&l);
  l.clear();
  CellLocation zero;
  EXPECT_TRUE(l.equals(zero));
  EXPECT_EQ(l.mask, nullptr);
}

TEST(CellMask, ReleaseFreesTheArraysOnlyWhileOwned) {
  CellLocation owner;
  CellMask owned(&owner);
  owned.rowFlags.assign(4, 1);
  owned.cellFlags.assign(9, 1);
  owned.release();
  EXPECT_TRUE(owned.rowFlags.empty());
  EXPECT_TRUE(owned.cellFlags.empty());
  EXPECT_EQ(owned.formulaEntry, -1);
}
