/*
 * Runs the Cauchy, chi-square, error-function and exponential solvers over tables of given
 * quantities, checking the status first and the solved parameters only on success. Cauchy has two
 * parameters and a table of its own. The other three share one signature, so a single table holds
 * their function pointers. Expected values come from SciPy or from closed formulas.
 */
#include "kelvomod/uncertainty/alt/CauchyChiSquareErfExponentialSolvers.h"

#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

// Stands for a quantity the caller leaves out. In the expected column of the one-parameter table
// it has another meaning: any finite result will do.
constexpr double kGivenNot = kAltAbsent;

TEST(CauchyChiSquareErfExponentialSolversTest, CauchyFromPercentilesAndParameters) {
  // The rows follow x = mu + lambda * tan(pi * (p - 0.5)). At the quartiles the tangent is -1 and
  // 1, so values of -1 and 1 give mu 0 and lambda 1. At p = 0.9 it is 3.0777, so x = 5 with mu = 2
  // gives lambda = 3 / 3.0777 = 0.97476.
  struct Case {
    const char* what;
    double p1, x1, p2, x2, mu, lambda;
    AltSolverStatus status;
    double expectedMu, expectedLambda;
  };
  // Expected values: SciPy's cauchy.ppf reproduces the pairs.
  const Case cases[] = {
      {"two quartiles", 0.25, -1, 0.75, 1, kGivenNot, kGivenNot, AltSolverStatus::solved, 0, 1},
      {"percentile and mu", 0.9, 5, kGivenNot, kGivenNot, 2, kGivenNot, AltSolverStatus::solved, 2,
       0.9747590886987192},
      {"percentile and lambda", 0.1, -3, kGivenNot, kGivenNot, kGivenNot, 2,
       AltSolverStatus::solved, 3.1553670743505053, 2},
      {"lambda 0", kGivenNot, kGivenNot, kGivenNot, kGivenNot, 1, 0, AltSolverStatus::notPositive,
       0, 0},
      {"mu alone", kGivenNot, kGivenNot, kGivenNot, kGivenNot, 1, kGivenNot,
       AltSolverStatus::underdetermined, 0, 0},
      // tan 0 at the median: x / 0.
      {"median with mu", 0.5, 3, kGivenNot, kGivenNot, 1, kGivenNot,
       AltSolverStatus::unusableSolution, 0, 0},
      {"outside the range", 0.995, 3, kGivenNot, kGivenNot, 1, kGivenNot,
       AltSolverStatus::pairsRejected, 0, 0},
  };
  for (const Case& c : cases) {
    // Both parameters are inputs and outputs, so the row's values are copied first. A given one
    // must come back unchanged within the tolerance, and an open one must be filled in.
    double mu = c.mu;
    double lambda = c.lambda;
    ASSERT_EQ(solveCauchyAlt(c.p1, c.x1, c.p2, c.x2, mu, lambda), c.status) << c.what;
    if (c.status != AltSolverStatus::solved) continue;
    // The bound is absolute, which suits expected values no larger than about 3.2. Rows with much
    // larger parameters would need a relative one, since rounding error grows with the value.
    EXPECT_NEAR(mu, c.expectedMu, 1e-14) << c.what;
    EXPECT_NEAR(lambda, c.expectedLambda, 1e-14) << c.what;
  }
}

// The one-parameter solvers: from the percentile pair, the standard
// deviation or the parameter itself.
TEST(CauchyChiSquareErfExponentialSolversTest, OneParameterFamilies) {
  using Solver = AltSolverStatus (*)(double, double, double, double&);
  // Each row fills in at most one route to the parameter: the pair, the standard deviation or the
  // parameter itself. The deviation routes invert known formulas. Chi-square has variance 2 * df,
  // so 4 gives 16 / 2 = 8. The error function has deviation 1 / (h * sqrt 2), so 2 gives h =
  // 0.35355. For the exponential the deviation is the scale itself.
  struct Case {
    const char* what;
    Solver solve;
    double p, x, stdev, parameter;
    AltSolverStatus status;
    double expected;
  };
  // Percentile values from SciPy: chi2.ppf(0.95, 7), chi2.ppf(0.5, 3.7),
  // chi2.ppf(0.05, 0.8), chi2.ppf(0.99, 250), norm.ppf(0.8, 0,
  // 1 / (1.5 sqrt 2)), expon.ppf(0.9, scale=2.5).
  const Case cases[] = {
      {"chi-square percentile", solveChiSquareAlt, 0.95, 14.067140449340169, kGivenNot, kGivenNot,
       AltSolverStatus::solved, 7},
      {"chi-square median", solveChiSquareAlt, 0.5, 3.058889359041863, kGivenNot, kGivenNot,
       AltSolverStatus::solved, 3.7},
      {"chi-square below 4", solveChiSquareAlt, 0.05, 0.0008293074311430569, kGivenNot, kGivenNot,
       AltSolverStatus::solved, 0.8},
      {"chi-square far up", solveChiSquareAlt, 0.99, 304.9395557339572, kGivenNot, kGivenNot,
       AltSolverStatus::solved, 250},
      {"chi-square stdev", solveChiSquareAlt, kGivenNot, kGivenNot, 4, kGivenNot,
       AltSolverStatus::solved, 8},
      {"chi-square df", solveChiSquareAlt, kGivenNot, kGivenNot, kGivenNot, 5,
       AltSolverStatus::solved, 5},
      {"chi-square value 0", solveChiSquareAlt, 0.5, 0, kGivenNot, kGivenNot,
       AltSolverStatus::unusableSolution, 0},
      {"chi-square negative value", solveChiSquareAlt, 0.5, -1, kGivenNot, kGivenNot,
       AltSolverStatus::unusableSolution, 0},
      {"chi-square tiny value", solveChiSquareAlt, 0.99, 1e-308, kGivenNot, kGivenNot,
       AltSolverStatus::solved, kGivenNot},
      {"chi-square huge value", solveChiSquareAlt, 0.01, 1e308, kGivenNot, kGivenNot,
       AltSolverStatus::unusableSolution, 0},
      {"chi-square nothing", solveChiSquareAlt, kGivenNot, kGivenNot, kGivenNot, kGivenNot,
       AltSolverStatus::underdetermined, 0},
      {"erf stdev", solveErfAlt, kGivenNot, kGivenNot, 2, kGivenNot, AltSolverStatus::solved,
       0.7071067811865476 / 2},
      {"erf percentile", solveErfAlt, 0.8, 0.39674405429999654, kGivenNot, kGivenNot,
       AltSolverStatus::solved, 1.5},
      {"erf median", solveErfAlt, 0.5, 1, kGivenNot, kGivenNot, AltSolverStatus::solved, 0},
      {"exponential stdev", solveExponentialAlt, kGivenNot, kGivenNot, 3, kGivenNot,
       AltSolverStatus::solved, 3},
      {"exponential median", solveExponentialAlt, 0.5, 4 * 0.6931471805599453, kGivenNot, kGivenNot,
       AltSolverStatus::solved, 4},
      {"exponential percentile", solveExponentialAlt, 0.9, 5.756462732485115, kGivenNot, kGivenNot,
       AltSolverStatus::solved, 2.5},
      {"stdev 0", solveExponentialAlt, kGivenNot, kGivenNot, 0, kGivenNot,
       AltSolverStatus::notPositive, 0},
      {"stdev -1", solveErfAlt, kGivenNot, kGivenNot, -1, kGivenNot, AltSolverStatus::notPositive,
       0},
      {"probability above the range", solveChiSquareAlt, 0.995, 3, kGivenNot, kGivenNot,
       AltSolverStatus::pairsRejected, 0},
  };
  // Percentile rows can be checked by hand as well: the exponential value 5.75646 at 0.9 divided
  // by -ln(0.1) = 2.302585 gives 2.5. In "erf median" the normal quantile at 0.5 is 0, so the
  // parameter becomes 0, and a finite 0 still counts as solved.
  for (const Case& c : cases) {
    double parameter = c.parameter;
    ASSERT_EQ(c.solve(c.p, c.x, c.stdev, parameter), c.status) << c.what;
    if (c.status != AltSolverStatus::solved) continue;
    // NaN compares unequal to everything, so the row without a known answer needs its own branch.
    // It only asks that a tiny chi-square value leads to a finite parameter.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isfinite(parameter)) << c.what;
    } else {
      // The bound is relative, so df = 250 may be off by 2.5e-7. The added 1e-15 keeps it above
      // zero for the row that expects 0. A negative expected value would make the bound negative,
      // so this formula suits only values of zero or more.
      EXPECT_NEAR(parameter, c.expected, 1e-9 * c.expected + 1e-15) << c.what;
    }
  }
}

}  // namespace
}  // namespace kelvo
