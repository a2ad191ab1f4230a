/*
 * Checks that a function code and its argument count survive being packed into one double and
 * unpacked again. The sign of the code becomes the sign of the whole number: code -2 with 3
 * arguments gives -(3 x 65536 + 2) = -196610.
 */
#include "kelvomod/formula/CallDescriptor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelvo;

TEST(CallDescriptor, PacksCodeAndArgumentCountAndUnpacksThem) {
  struct Case {
    BuiltinCode code;
    std::int32_t argc;
    double number;  // argc x 65536 + |code|, negative for a user-defined code
  };
  for (Case c :
       {Case{1, 1, 65537.0}, Case{603, 2, 131675.0}, Case{9921, 256, 16787137.0}, Case{0, 0, 0.0},
        Case{-1, 0, -1.0}, Case{-2, 3, -196610.0}, Case{-32768, 256, -16809984.0}}) {
    std::optional<double> number = encodeCallDescriptor(c.code, c.argc);
    ASSERT_TRUE(number) << c.code;
    EXPECT_EQ(*number, c.number) << c.code;

    std::optional<CallDescriptor> call = decodeCallDescriptor(*number);
    ASSERT_TRUE(call) << c.code;
    EXPECT_EQ(call->code, c.code);
    EXPECT_EQ(call->argumentCount, c.argc);
  }
}

// The fraction is dropped first, and 131077 is 2 x 65536 + 5.
TEST(CallDescriptor, DecodingTruncatesTheNumber) {
  std::optional<CallDescriptor> call = decodeCallDescriptor(131077.75);
  ASSERT_TRUE(call);
  EXPECT_EQ(call->code, 5);
  EXPECT_EQ(call->argumentCount, 2);
}

// Counts run from 0 to 256. 257.0 * 65536 would decode to 257 arguments, one too many.
TEST(CallDescriptor, RefusesWhatNoCallCanBe) {
  EXPECT_FALSE(encodeCallDescriptor(1, 257));
  EXPECT_FALSE(encodeCallDescriptor(1, -1));
  for (double number : {std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(), 257.0 * 65536, -1e300})
    EXPECT_FALSE(decodeCallDescriptor(number)) << number;
}
