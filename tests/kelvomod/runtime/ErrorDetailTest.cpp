#include "kelvomod/runtime/ErrorDetail.h"

#include "kelvomod/runtime/Context.h"
#include "support/CellRange.h"

#include <gtest/gtest.h>

using namespace kelvo;

TEST(ErrorDetail, CircularChainCompletesWhenItReturnsToItsStart) {
  Context ctx;
  ErrorDetail& d = *ctx.errorDetail;
  CellLocation a, b;
  kelvo::test::setRange(a, {1, 1, 1, 1, 1});
  kelvo::test::setRange(b, {1, 2, 1, 2, 1});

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
