#include "kelvomod/uncertainty/alt/StudentAltMember.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

TEST(StudentAltMemberTest, SolvedDfCloseToAWholeNumberIsThatNumber) {
  struct Case {
    double df, expected;
  };
  const Case cases[] = {
      {5, 5},
      {4.9999999999, 5},
      {5.0000000001, 5},
      {4.9999991, 5},
      {1e6 + 1e-7, 1e6},
      {1e6 - 0.5, 1e6 - 0.5},
      // Away from a whole number the df is left for the draws to truncate.
      {4.99999, 4.99999},
      {4.9999985, 4.9999985},
      {4.5, 4.5},
      {0.3, 0.3},
      {-2.0000000001, -2},
  };
  for (const Case& c : cases) EXPECT_EQ(studentAltWholeDf(c.df), c.expected) << c.df;
  EXPECT_TRUE(std::isnan(studentAltWholeDf(std::nan(""))));
}

}  // namespace
}  // namespace kelvo
