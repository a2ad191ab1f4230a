#include "kelvomod/runtime/ErrorDetail.h"

#include "kelvomod/runtime/Context.h"

#include <gtest/gtest.h>

using namespace kelvo;

TEST(ErrorDetail, CircularChainCompletesWhenItReturnsToItsStart) {
  Context ctx;
  ErrorDetail& d = *ctx.errorDetail;
  CellLocation a, b;
  a.sheet = b.sheet = 1;
  a.row = a.lastRow = 1;
  b.row = b.lastRow = 2;
  a.column = a.lastColumn = b.column = b.lastColumn = 1;

  d.addCircularCell(&ctx, nullptr, true);  // no cell: nothing
  EXPECT_FALSE(d.start.isValid());
  d.addCircularCell(&ctx, &a, true);
  EXPECT_TRUE(d.start.equals(a));
  d.addCircularCell(&ctx, &b, false);
  EXPECT_FALSE(d.complete);
  d.addCircularCell(&ctx, &a, false);
  EXPECT_TRUE(d.complete);
  d.addCircularCell(&ctx, &b, true);  // complete: later cells are ignored
  EXPECT_TRUE(d.start.equals(a));
}
