/*
 * Checks Gauss-Legendre quadrature at two levels: the nodes and weights of a five-point rule, then
 * the 200-point integrator on integrands whose integrals are known in closed form. The integrands
 * take an abscissa and a parameter vector, which the integrator's first argument supplies.
 */
#include "kelvomod/numeric/solvers/GaussLegendre.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kelvomod/numeric/special/Elementary.h"

namespace kelvo {
namespace {

double square(double x, std::vector<double>) { return x * x; }
// p[0] sin(p[1] x); the copy it receives may be changed freely.
double scaledSine(double x, std::vector<double> p) {
  const double value = p[0] * std::sin(p[1] * x);
  p[0] = 1e300;
  return value;
}
double cube(double x, std::vector<double>) { return x * x * x; }

TEST(GaussLegendreTest, FivePointRuleMatchesTheTabulatedNodes) {
  // Abramowitz and Stegun, Table 25.4.
  double x[6], w[6];
  // Results are read from index 1 to 5, so five points need arrays of six elements.
  gaussLegendreNodes(-1.0, 1.0, x, w, 5);
  EXPECT_NEAR(x[1], -0.906179845938664, 1e-15);
  EXPECT_NEAR(x[2], -0.538469310105683, 1e-15);
  EXPECT_NEAR(x[3], 0.0, 1e-16);
  EXPECT_NEAR(x[5], 0.906179845938664, 1e-15);
  EXPECT_NEAR(w[1], 0.236926885056189, 1e-15);
  EXPECT_NEAR(w[2], 0.478628670499366, 1e-15);
  EXPECT_NEAR(w[3], 0.568888888888889, 1e-15);
}

TEST(GaussLegendreTest, TwoHundredPointRuleIntegrates) {
  EXPECT_NEAR(integrateGaussLegendre200({}, square, 0.0, 1.0), 1.0 / 3.0, 4 * kEpsilon / 3.0);
  // 3 sin x over [0, pi] gives 3 * 2 = 6; a write to p[0] that carried over to the next evaluation
  // would ruin this.
  EXPECT_NEAR(integrateGaussLegendre200({3.0, 1.0}, scaledSine, 0.0, kPi), 6.0, 1e-14);
  // Any interval, not only [0, 1]: (5^4 - 2^4)/4.
  EXPECT_NEAR(integrateGaussLegendre200({}, cube, 2.0, 5.0), 152.25, 1e-12);
}

}  // namespace
}  // namespace kelvo
