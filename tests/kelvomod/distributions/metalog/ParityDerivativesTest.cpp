/*
 * Checks the derivatives of a quantile of the form P(u) + G(u) L, with u = y - 1/2 and L the logit
 * of y, from the coefficient table up to the assembled result. The lower tests pin decimal
 * truncation, table entries and falling-factorial quotients by hand arithmetic. The later ones
 * compare whole derivatives with reference numbers and fix what happens at the ends of the unit
 * interval, on null arrays and on orders or counts out of range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvomod/distributions/metalog/ParityDerivatives.h"
#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {
namespace {

TEST(ParityDerivatives, TruncateDecimalsKeepsShortValues) {
  std::vector<double> values = {0.1234567, -1.2345678, 2.01,       1.005,
                                2.7182818, 0,          -0.0000009, 12345.6789999};
  // Digits are dropped towards zero, so -1.2345678 becomes -1.234567. Values such as 1.005 must
  // come back unchanged even though scaling them by 10^6 in binary can land just under an integer.
  truncateDecimals(values.data(), static_cast<int>(values.size()), 6);
  const std::vector<double> expected = {0.123456, -1.234567, 2.01, 1.005,
                                        2.718281, 0,         -0.0, 12345.678999};
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], expected[i]) << i;
  std::vector<double> untouched = {0.1234567};
  truncateDecimals(untouched.data(), 0, 6);
  EXPECT_EQ(untouched[0], 0.1234567);
  truncateDecimals(untouched.data(), 1, -2);  // |digits|
  EXPECT_EQ(untouched[0], 0.12);
}

TEST(ParityDerivatives, TermLayoutTellingValues) {
  const int k = 16;
  const TermLayout layout = buildTermLayout(k, 8);
  double*** T = layout.table();
  ASSERT_NE(T, nullptr);
  EXPECT_EQ(layout.maxOrder(), 8);
  // N(i, 1) = u^i: T[i][r][1] = C(i, r) (-1/2)^(i - r).
  EXPECT_DOUBLE_EQ(T[3][0][1], -0.125);
  EXPECT_DOUBLE_EQ(T[3][1][1], 0.75);
  EXPECT_DOUBLE_EQ(T[3][2][1], -1.5);
  EXPECT_DOUBLE_EQ(T[3][3][1], 1);
  // Order 2 holds the numerator over y^2 (1 - y)^2. For i = 0 that is the second derivative of L,
  // 2y - 1, hence -1 and 2; for i = 1 the powers of y cancel and leave 1/2.
  EXPECT_DOUBLE_EQ(T[0][0][2], -1);
  EXPECT_DOUBLE_EQ(T[0][1][2], 2);
  EXPECT_DOUBLE_EQ(T[1][0][2], 0.5);
  EXPECT_NEAR(T[1][1][2], 0, 1e-15);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(T[i][0][0], 0);
  // A single logit coefficient still gets a table up to order 2.
  EXPECT_EQ(buildTermLayout(2, 1).maxOrder(), 2);
}

TEST(ParityDerivatives, FallingFactorialQuotient) {
  // (a)_n - (b)_n over a - b: (0)_3 = 0, (5)_3 = 60.
  EXPECT_DOUBLE_EQ(fallingFactorialQuotient(3, 0, 5), 12);
  // (2 - 7) / (2 - 7) = 1.
  EXPECT_DOUBLE_EQ(fallingFactorialQuotient(1, 2, 7), 1);
}

// Derivatives at y = 0.3 by mpmath's numerical differentiation of the
// parity-order quantile.
TEST(ParityDerivatives, DerivativesAgreeWithMpmath) {
  // derivatives[d] is the derivative of order d, with the quantile itself at d = 0.
  struct Case {
    std::vector<double> a;
    std::vector<double> derivatives;
  } cases[] = {
      {{1.5, 0.8, 0.3, -0.2, 0.15, 0.05, 0.04},
       {0.91757612290801879, 3.0304990931712484, -3.7589347721868472, 52.053769774709969,
        -438.08906782667719}},
      {{0.5, 1.0, 0.2, 0.3, -0.1, 0.05, 0.04, -0.03, 0.02, 0.01, -0.02, 0.015, 0.01, -0.01, 0.005,
        0.004},
       {-0.37858000055154493, 4.7592023700215896, -7.1740331058802867, 72.29816042788922,
        -629.92016969413396, 9023.3893471050154, -146705.44187325753, 2973224.1389793119,
        -69133866.664803793}},
  };
  for (Case& c : cases) {
    const int k = static_cast<int>(c.a.size());
    for (int d = 0; d < static_cast<int>(c.derivatives.size()); ++d)
      EXPECT_NEAR(parityQuantileDerivative(d, k, c.a.data(), 0.3), c.derivatives[d],
                  1e-12 * std::fabs(c.derivatives[d]))
          << k << " " << d;
    // The first order past the listed ones lies beyond what the table for this k covers, so NaN
    // comes back: order 5 for k = 7, order 9 for k = 16.
    EXPECT_TRUE(std::isnan(
        parityQuantileDerivative(static_cast<int>(c.derivatives.size()), k, c.a.data(), 0.3)));
  }
}

TEST(ParityDerivatives, ParityQuantileDerivativeCutsItsCoefficients) {
  double a[] = {0.1234567, 1};
  // At y = 0.5 both u and L are 0, so only a[0] remains, and it is cut to six decimals in the
  // caller's own array.
  EXPECT_EQ(parityQuantileDerivative(0, 2, a, 0.5), 0.123456);
  EXPECT_EQ(a[0], 0.123456);
  EXPECT_EQ(a[1], 1);
  // The derivative of L is 1 / (y (1 - y)), which is 4 at the median.
  EXPECT_EQ(parityQuantileDerivative(1, 2, a, 0.5), 4);
  double b[] = {0.5, 0.25, 0.1, 0.7};
  EXPECT_NEAR(parityQuantileDerivative(1, 4, b, 0.5), 4 * 0.25 + 0.7, 1e-15);
  double c[] = {1.0000004, 2};
  EXPECT_TRUE(std::isnan(parityQuantileDerivative(0, 2, c, 1)));
  EXPECT_EQ(c[0], 1);  // cut whatever the outcome
  EXPECT_TRUE(std::isnan(parityQuantileDerivative(0, 2, nullptr, 0.5)));
  // c has two elements, so a count of 17 has to be refused before any coefficient is read.
  EXPECT_TRUE(std::isnan(parityQuantileDerivative(0, 17, c, 0.5)));
  EXPECT_TRUE(std::isnan(parityQuantileDerivative(-1, 2, c, 0.5)));
}

TEST(ParityDerivatives, PartsAcceptTheEnds) {
  const std::vector<double> P = {1, 2, 3};    // 1 + 2u + 3u^2
  const std::vector<double> G = {0.5, 0.25};  // (0.5 + 0.25u) L
  for (double y : {0.0, 1.0}) {
    const double u = y - 0.5;
    EXPECT_DOUBLE_EQ(polynomialPartDerivative(1, 3, P.data(), 2, G.data(), y), 2 + 6 * u);
    EXPECT_DOUBLE_EQ(logitFactorDerivative(1, 3, P.data(), 2, G.data(), y), 0.25);
  }
  // Order 3 exceeds the degree of both parts, which gives an exact 0.
  EXPECT_EQ(polynomialPartDerivative(3, 3, P.data(), 2, G.data(), 0.3), 0);
  EXPECT_EQ(logitFactorDerivative(3, 3, P.data(), 2, G.data(), 0.3), 0);
  const std::vector<double> zeros = {0, 0};
  EXPECT_EQ(logitFactorDerivative(0, 3, P.data(), 2, zeros.data(), 0.3), 0);
  EXPECT_TRUE(std::isnan(polynomialPartDerivative(0, 3, nullptr, 2, G.data(), 0.3)));
  EXPECT_TRUE(std::isnan(logitFactorDerivative(0, 3, P.data(), 2, nullptr, 0.3)));
  const TermLayout layout = buildTermLayout(5, 2);
  // Unlike the separate parts, the full quantile contains L, which is infinite at 0 and 1.
  EXPECT_TRUE(std::isnan(quantileDerivative(0, 3, P.data(), 2, G.data(), layout.table(), 0)));
  EXPECT_TRUE(std::isnan(quantileDerivative(0, 3, P.data(), 2, G.data(), layout.table(), 1)));
  EXPECT_TRUE(std::isnan(quantileDerivative(0, 3, P.data(), 2, G.data(), nullptr, 0.5)));
}

}  // namespace
}  // namespace kelvo
