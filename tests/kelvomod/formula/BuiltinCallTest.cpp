/*
 * Checks how BuiltinCall hands out arguments by position: an index outside the count yields a
 * missing value tied to the call's context, and a numeric read is cut toward zero, or gives 0 when
 * no int can hold the number.
 */
#include "kelvomod/formula/BuiltinCall.h"

#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelvo {
namespace {

TEST(BuiltinCallTest, ArgumentsPastTheCountAreMissingArguments) {
  test::RuntimeValues values;
  Value args[2] = {Value(&values.context), Value(&values.context)};
  args[0].setNumber(4);
  // The count is 1 although the array holds two values, so index 1 is valid storage but was not
  // passed; arg(1) must not return &args[1].
  const BuiltinCall call(1, args, &values.context, 0, nullptr);
  EXPECT_EQ(call.arg(0), &args[0]);
  for (std::int32_t k : {1, 4, -1}) {
    Value* missing = call.arg(k);
    ASSERT_NE(missing, nullptr);
    EXPECT_NE(missing, &args[1]);
    EXPECT_EQ(missing->kind, kind::missing);
    EXPECT_EQ(missing->context, &values.context);
  }
}

TEST(BuiltinCallTest, TruncatedArgumentsStayInsideInt) {
  test::RuntimeValues values;
  Value arg(&values.context);
  const BuiltinCall call(1, &arg, &values.context, 0, nullptr);
  struct Case {
    double number;
    int truncated;
  };
  for (const Case& c :
       {Case{3.9, 3}, Case{-2.5, -2}, Case{std::numeric_limits<double>::quiet_NaN(), 0},
        Case{1e20, 0}, Case{-1e20, 0}, Case{2147483647.0, 2147483647}}) {
    arg.setNumber(c.number);
    EXPECT_EQ(call.truncatedArg(0), c.truncated) << c.number;
  }
  EXPECT_EQ(call.truncatedArg(3), 0);  // a missing argument
}

}  // namespace
}  // namespace kelvo
