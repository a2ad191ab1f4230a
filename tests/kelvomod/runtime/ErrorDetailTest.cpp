/*
 * Drives one circular-reference chain from its first cell back to that cell, checking which calls
 * set the start, extend the named chain or change nothing.
 */
#include "kelvomod/runtime/ErrorDetail.h"

#include "kelvomod/runtime/Context.h"
#include "support/CellRange.h"

#include <gtest/gtest.h>

using namespace kelvo;

TEST(ErrorDetail, CircularChainCompletesWhenItReturnsToItsStart) {
  Context ctx;
  ErrorDetail& d = *ctx.errorDetail;
  CellLocation a, b;
  // The numbers are sheet, row, column, last row and last column, so b is the cell below a.
  kelvo::test::setRange(a, {1, 1, 1, 1, 1});
  kelvo::test::setRange(b, {1, 2, 1, 2, 1});

  d.addCircularCell(&ctx, nullptr, true, L"'S'!C1");  // no cell: nothing
  EXPECT_FALSE(d.start.isValid());
  d.addCircularCell(&ctx, &a, true, L"'S'!A1");
  EXPECT_TRUE(d.start.equals(a));
  d.addCircularCell(&ctx, &b, false);  // a cell without a name: tracked, not named
  EXPECT_FALSE(d.complete);
  d.addCircularCell(&ctx, &a, false, L"'S'!A1");
  EXPECT_TRUE(d.complete);
  d.addCircularCell(&ctx, &b, true, L"'S'!A2");  // complete: later cells are ignored
  EXPECT_TRUE(d.start.equals(a));
  // The start is named twice, on opening and on closing.
  EXPECT_EQ(d.chain, (std::vector<std::wstring>{L"'S'!A1", L"'S'!A1"}));
}
