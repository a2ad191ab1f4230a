/*
 * Checks the inverse Gaussian solver, which finds mean and lambda from two quantities out of
 * percentiles, stdev, mean and lambda. The solved rows come from one distribution with mean 2 and
 * lambda 8, except for the row that passes both parameters through. Other rows fix the status for
 * refused, insufficient or unsolvable input. The mean and lambda arguments serve as input and
 * output, while stdev is input only.
 */
#include "kelvomod/uncertainty/alt/InverseGaussianSolvers.h"

#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

constexpr double kInvGaussOpen = kAltAbsent;
// Percentiles of the inverse Gaussian with mean 2 and lambda 8 (variance
// 1): mpmath for 0.1 and 0.9, SciPy's invgauss(0.25, scale=8).ppf(0.3).
constexpr double kInvGauss2And8At01 = 0.9714897003097609;
constexpr double kInvGauss2And8At03 = 1.383651852798226;
// The 0.1 and 0.9 values lie 1.03 below and 1.31 above the mean of 2: the distribution leans to
// the right, so its median is below its mean.
constexpr double kInvGauss2And8At09 = 3.3066769919419294;

// Each case gives (p1, x1, p2, x2, stdev, mean, lambda) and expects a
// status and, when solved, the mean and lambda.
TEST(InverseGaussianSolversTest, EveryRowOfGivenQuantities) {
  constexpr double o = kInvGaussOpen;
  struct Case {
    const char* what;
    // The stdev comes before the mean, in the order of the solver's arguments.
    double p1, x1, p2, x2, stdev, mean, lambda;
    AltSolverStatus status;
    double expectedMean, expectedLambda, tolerance;
  };
  // Variance is mean^3 / lambda, so stdev 1 with mean 2 gives lambda 8 / 1 = 8, and stdev 1 with
  // lambda 8 gives mean cbrt(8) = 2. Pairs listed from high to low probability are accepted as
  // long as the values fall with them. For the median at the mean no finite lambda fits, since F
  // at the mean is above 0.5.
  const Case cases[] = {
      {"two percentiles", 0.1, kInvGauss2And8At01, 0.9, kInvGauss2And8At09, o, o, o,
       AltSolverStatus::solved, 2, 8, 1e-7},
      {"two percentiles descending", 0.9, kInvGauss2And8At09, 0.1, kInvGauss2And8At01, o, o, o,
       AltSolverStatus::solved, 2, 8, 1e-7},
      {"stdev and mean", o, o, o, o, 1, 2, o, AltSolverStatus::solved, 2, 8, 1e-15},
      {"stdev and lambda", o, o, o, o, 1, o, 8, AltSolverStatus::solved, 2, 8, 1e-15},
      {"percentile and mean", 0.3, kInvGauss2And8At03, o, o, o, 2, o, AltSolverStatus::solved, 2, 8,
       1e-8},
      {"percentile and lambda", 0.3, kInvGauss2And8At03, o, o, o, o, 8, AltSolverStatus::solved, 2,
       8, 1e-8},
      {"percentile and stdev", 0.3, kInvGauss2And8At03, o, o, 1, o, o, AltSolverStatus::solved, 2,
       8, 1e-8},
      {"mean and lambda pass through", o, o, o, o, o, 3, 5, AltSolverStatus::solved, 3, 5, 0},
      {"mean 0", o, o, o, o, 1, 0, o, AltSolverStatus::notPositive, 0, 0, 0},
      {"lambda 0", o, o, o, o, 1, o, 0, AltSolverStatus::notPositive, 0, 0, 0},
      {"stdev -1", o, o, o, o, -1, 2, o, AltSolverStatus::notPositive, 0, 0, 0},
      {"falling pairs", 0.1, 3, 0.9, 1, o, o, o, AltSolverStatus::pairsRejected, 0, 0, 0},
      {"stdev alone", o, o, o, o, 1, o, o, AltSolverStatus::underdetermined, 0, 0, 0},
      // The percentile value equals the mean: the search interval is
      // infinite and brackets nothing.
      {"median at the mean", 0.5, 2, o, o, o, 2, o, AltSolverStatus::unusableSolution, 0, 0, 0},
      {"values of both signs", 0.1, -1, 0.9, 3, o, o, o, AltSolverStatus::unusableSolution, 0, 0,
       0},
      {"extreme values", 0.1, 1e-308, 0.9, 1e308, o, o, o, AltSolverStatus::unusableSolution, 0, 0,
       0},
  };
  for (const Case& c : cases) {
    double mean = c.mean;
    double lambda = c.lambda;
    ASSERT_EQ(solveInvNormalAlt(c.p1, c.x1, c.p2, c.x2, c.stdev, mean, lambda), c.status) << c.what;
    if (c.status != AltSolverStatus::solved) continue;
    // A plain product works as a relative tolerance because the expected mean and lambda are
    // positive in the solved rows.
    EXPECT_NEAR(mean, c.expectedMean, c.tolerance * c.expectedMean) << c.what;
    EXPECT_NEAR(lambda, c.expectedLambda, c.tolerance * c.expectedLambda) << c.what;
  }
}

}  // namespace
}  // namespace kelvo
