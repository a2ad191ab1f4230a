#include "kelvomod/numeric/solvers/EnclosingRoot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

// Net present value of flows p[0..n-1] at rate x, as the cash-flow functions pass them.
double presentValue(double x, std::int32_t n, const double* p, const double*, std::int32_t) {
  double v = 0.0;
  for (int i = 0; i < n; ++i) v += p[i] / std::pow(1.0 + x, i);
  return v;
}
double shifted(double x, std::int32_t, const double*, const double* q, std::int32_t) {
  return x - q[0];
}

TEST(EnclosingRootTest, FindsTheInternalRateOfReturn) {
  const double flows[] = {-100.0, 60.0, 60.0};
  // 100 y^2 - 60 y - 60 = 0 with y = 1 + r.
  const double expected = (60.0 + std::sqrt(27600.0)) / 200.0 - 1.0;
  double lo = 0.0, hi = 0.05;
  ASSERT_EQ(expandRootBracket(lo, hi, presentValue, 3, flows, nullptr, 0), 1);
  EXPECT_NEAR(solveEnclosingRoot(lo, hi, presentValue, 3, flows, nullptr, 0), expected, 1e-15);
}

TEST(EnclosingRootTest, EdgeCases) {
  const double zero[] = {2.0};
  double lo = 2.0, hi = 5.0;  // f(lo) = 0: bracketed at once
  EXPECT_EQ(expandRootBracket(lo, hi, shifted, 0, nullptr, zero, 0), 1);
  EXPECT_EQ(lo, 2.0);
  EXPECT_EQ(solveEnclosingRoot(2.0, 5.0, shifted, 0, nullptr, zero, 0), 2.0);
  EXPECT_EQ(solveEnclosingRoot(-1.0, 2.0, shifted, 0, nullptr, zero, 0), 2.0);

  lo = hi = 1.0;
  EXPECT_EQ(expandRootBracket(lo, hi, shifted, 0, nullptr, zero, 0), 0);

  const double flows[] = {1.0, 1.0};  // never 0 for rates above -1
  lo = 0.0, hi = 0.1;
  EXPECT_EQ(expandRootBracket(lo, hi, presentValue, 2, flows, nullptr, 0), 0);

  // Ends given in reverse order are taken as the same bracket.
  const double three[] = {3.0};
  EXPECT_DOUBLE_EQ(solveEnclosingRoot(10.0, 0.0, shifted, 0, nullptr, three, 0), 3.0);
  // A bracket without a sign change still ends with a number.
  EXPECT_FALSE(std::isnan(solveEnclosingRoot(5.0, 6.0, shifted, 0, nullptr, three, 0)));
}

}  // namespace
}  // namespace kelvo
