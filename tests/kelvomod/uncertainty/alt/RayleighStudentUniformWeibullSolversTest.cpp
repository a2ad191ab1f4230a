/*
 * Checks the solvers that find the parameters of Rayleigh, Student t, uniform and Weibull
 * distributions from percentiles, moments or parameters already given. Inputs that are not given
 * hold a marker, and the solver writes its answer over the parameter arguments, so these are set
 * again from the table row before a solve. The status is compared first and the parameters only
 * when it is solved. Student t is checked by single calls that share one variable, the other three
 * by tables. Reference values come from closed forms or from SciPy and mpmath.
 */
#include "kelvomod/uncertainty/alt/RayleighStudentUniformWeibullSolvers.h"

#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

// Stands for a quantity that is not given. 0 could not serve, since it is a real input here, such
// as the lower end of a uniform distribution.
constexpr double kRsuwOpen = kAltAbsent;
// SciPy: weibull_min(1.5, scale=2): ppf(0.3), ppf(0.8), mean and std.
constexpr double kWeibull15By2At03 = 1.005877429831437;
// Follows from (x / scale)^shape = -ln(1 - p): (2.74671 / 2)^1.5 = 1.609 = -ln(0.2).
constexpr double kWeibull15By2At08 = 2.746710033739222;
// The mean is scale * Gamma(1 + 1 / shape), here 2 * Gamma(5/3) = 1.8055.
constexpr double kWeibull15By2Mean = 1.805490585901867;
// The variance is scale^2 * (Gamma(1 + 2 / shape) - Gamma(1 + 1 / shape)^2), here 4 * (1.1906 -
// 0.8149) = 1.503, whose root is this value.
constexpr double kWeibull15By2Stdev = 1.2258715835093528;

TEST(RayleighStudentUniformWeibullSolversTest, RayleighScale) {
  constexpr double o = kRsuwOpen;
  struct Case {
    const char* what;
    double p1, x1, mean, stdev, scale;
    AltSolverStatus status;
    double expected;
  };
  // One unknown, so one quantity settles it. At x = scale the probability is 1 - exp(-1/2) =
  // 0.39347. The mean is scale * sqrt(pi / 2), so 2 * 1.25331 must give 2 even though the row also
  // passes a scale of 5. A probability of 0.999 is refused although it lies between 0 and 1.
  const Case cases[] = {
      // SciPy: rayleigh.ppf(0.3), rayleigh.mean(), rayleigh.std().
      {"percentile", 0.3, 0.8446004309005916, o, o, o, AltSolverStatus::solved, 1},
      {"percentile at the scale", 0.3934693402873666, 1, o, o, o, AltSolverStatus::solved, 1},
      {"mean", o, o, 1.2533141373155001, o, o, AltSolverStatus::solved, 1},
      {"stdev", o, o, o, 0.6551363775620336, o, AltSolverStatus::solved, 1},
      {"scale passes through", o, o, o, o, 2, AltSolverStatus::solved, 2},
      {"mean overrides the scale", o, o, 2 * 1.2533141373155001, o, 5, AltSolverStatus::solved, 2},
      {"stdev 0", o, o, o, 0, o, AltSolverStatus::notPositive, 0},
      {"stdev negative", o, o, o, -1, o, AltSolverStatus::notPositive, 0},
      {"probability out of range", 0.999, 3, o, o, o, AltSolverStatus::pairsRejected, 0},
      {"nothing", o, o, o, o, o, AltSolverStatus::underdetermined, 0},
  };
  for (const Case& c : cases) {
    double scale = c.scale;
    ASSERT_EQ(solveRayleighAlt(c.p1, c.x1, c.mean, c.stdev, scale), c.status) << c.what;
    if (c.status != AltSolverStatus::solved) continue;
    // An absolute bound is enough here, as the solved rows expect 1 or 2.
    EXPECT_NEAR(scale, c.expected, 1e-14) << c.what;
  }
}

TEST(RayleighStudentUniformWeibullSolversTest, StudentDegreesOfFreedom) {
  // Input and output in one: the marker asks for the degrees of freedom, a number gives them. It
  // must be put back to the marker after a solve, or the old answer would count as given.
  double df = kRsuwOpen;
  // mpmath: the 0.95 quantile of Student t with 5 degrees of freedom.
  ASSERT_EQ(solveStudentAlt(0.95, 2.0150483733330242, df), AltSolverStatus::solved);
  EXPECT_NEAR(df, 5, 1e-8);
  df = 5;
  ASSERT_EQ(solveStudentAlt(kRsuwOpen, kRsuwOpen, df), AltSolverStatus::solved);
  // Compared exactly, unlike the value found from a percentile: a given number has to come back
  // unchanged.
  EXPECT_EQ(df, 5);
  // At 0 every Student t has probability 0.5.
  df = kRsuwOpen;
  EXPECT_EQ(solveStudentAlt(0.6, 0, df), AltSolverStatus::unusableSolution);
  df = kRsuwOpen;
  // With neither a percentile nor the degrees of freedom there is nothing to solve from.
  EXPECT_EQ(solveStudentAlt(kRsuwOpen, kRsuwOpen, df), AltSolverStatus::underdetermined);
  EXPECT_EQ(solveStudentAlt(0.001, 2, df), AltSolverStatus::pairsRejected);
}

TEST(RayleighStudentUniformWeibullSolversTest, UniformEnds) {
  constexpr double o = kRsuwOpen;
  struct Case {
    const char* what;
    double p1, x1, p2, x2, lower, upper;
    AltSolverStatus status;
    double expectedLower, expectedUpper;
  };
  // Percentiles lie on a straight line, so two of them fix both ends: the width is (7.5 - 2.5) /
  // (0.75 - 0.25) = 10 and the lower end 2.5 - 0.25 * 10 = 0. Equal ends are refused like reversed
  // ones, because the width must be above 0. In the last row the difference of the values, 2e308,
  // overflows a double.
  const Case cases[] = {
      {"two percentiles", 0.25, 2.5, 0.75, 7.5, o, o, AltSolverStatus::solved, 0, 10},
      {"two percentiles descending", 0.75, 7.5, 0.25, 2.5, o, o, AltSolverStatus::solved, 0, 10},
      {"median and lower", 0.5, 5, o, o, 0, o, AltSolverStatus::solved, 0, 10},
      {"median and upper", 0.5, 5, o, o, o, 10, AltSolverStatus::solved, 0, 10},
      {"ends pass through", o, o, o, o, -3, 4, AltSolverStatus::solved, -3, 4},
      {"equal ends", o, o, o, o, 5, 5, AltSolverStatus::notPositive, 0, 0},
      {"reversed ends", o, o, o, o, 6, 5, AltSolverStatus::notPositive, 0, 0},
      {"falling pairs", 0.25, 7.5, 0.75, 2.5, o, o, AltSolverStatus::pairsRejected, 0, 0},
      {"lower alone", o, o, o, o, 0, o, AltSolverStatus::underdetermined, 0, 0},
      {"extreme values", 0.25, -1e308, 0.75, 1e308, o, o, AltSolverStatus::unusableSolution, 0, 0},
  };
  for (const Case& c : cases) {
    double lower = c.lower;
    double upper = c.upper;
    ASSERT_EQ(solveUniformAlt(c.p1, c.x1, c.p2, c.x2, lower, upper), c.status) << c.what;
    if (c.status != AltSolverStatus::solved) continue;
    // The bound is absolute because several rows expect a lower end of 0, where a relative one
    // would shrink to nothing.
    EXPECT_NEAR(lower, c.expectedLower, 1e-14) << c.what;
    EXPECT_NEAR(upper, c.expectedUpper, 1e-14) << c.what;
  }
}

TEST(RayleighStudentUniformWeibullSolversTest, WeibullEveryRow) {
  constexpr double o = kRsuwOpen;
  struct Case {
    const char* what;
    double p1, x1, p2, x2, mean, stdev, shape, scale;
    AltSolverStatus status;
    // Relative to the expected value. The row that passes shape and scale through has 0 and so
    // demands exact equality.
    double expectedShape, expectedScale, tolerance;
  };
  // With shape 1 and scale 1 the p-percentile is -ln(1 - p), which is ln 2 at 0.5 and ln 10 at
  // 0.9.
  const double lnTwo = std::log(2.0);
  const double lnTen = std::log(10.0);
  // Two unknowns, so two quantities are needed and the mean alone is underdetermined. With scale 1
  // the mean is Gamma(1 + 1 / shape), which falls from 1 to about 0.8856 and then rises as 1 /
  // shape grows. A mean of 0.9 therefore fits two shapes, of which the smaller is expected, and
  // 0.5 fits none.
  const Case cases[] = {
      {"two percentiles", 0.5, lnTwo, 0.9, lnTen, o, o, o, o, AltSolverStatus::solved, 1, 1, 1e-14},
      {"two percentiles of 1.5, 2", 0.3, kWeibull15By2At03, 0.8, kWeibull15By2At08, o, o, o, o,
       AltSolverStatus::solved, 1.5, 2, 1e-13},
      {"percentile and shape", 0.3, kWeibull15By2At03, o, o, o, o, 1.5, o, AltSolverStatus::solved,
       1.5, 2, 1e-14},
      {"percentile and scale", 0.3, kWeibull15By2At03, o, o, o, o, o, 2, AltSolverStatus::solved,
       1.5, 2, 1e-13},
      {"stdev and shape", o, o, o, o, o, kWeibull15By2Stdev, 1.5, o, AltSolverStatus::solved, 1.5,
       2, 1e-13},
      {"stdev and scale", o, o, o, o, o, kWeibull15By2Stdev, o, 2, AltSolverStatus::solved, 1.5, 2,
       1e-9},
      // Only the rising branch of Gamma is searched (mpmath root of
      // Gamma(1 + 1/k) = 0.9).
      {"mean and scale", o, o, o, o, 0.9, o, o, 1, AltSolverStatus::solved, 1.5402944821128992, 1,
       1e-9},
      {"mean and shape", o, o, o, o, kWeibull15By2Mean, o, 1.5, o, AltSolverStatus::solved, 1.5, 2,
       1e-13},
      {"percentile and mean", 0.3, kWeibull15By2At03, o, o, kWeibull15By2Mean, o, o, o,
       AltSolverStatus::solved, 1.5, 2, 1e-9},
      {"mean and stdev, exponential", o, o, o, o, 1, 1, o, o, AltSolverStatus::solved, 1, 1, 1e-9},
      {"mean and stdev", o, o, o, o, kWeibull15By2Mean, kWeibull15By2Stdev, o, o,
       AltSolverStatus::solved, 1.5, 2, 1e-9},
      {"upper percentile and stdev", 0.8, kWeibull15By2At08, o, o, o, kWeibull15By2Stdev, o, o,
       AltSolverStatus::solved, 1.5, 2, 1e-9},
      {"lower percentile and stdev", 0.3, kWeibull15By2At03, o, o, o, kWeibull15By2Stdev, o, o,
       AltSolverStatus::solved, 1.5, 2, 1e-9},
      {"shape and scale pass through", o, o, o, o, o, o, 2, 3, AltSolverStatus::solved, 2, 3, 0},
      {"shape 0", o, o, o, o, o, o, 0, 3, AltSolverStatus::notPositive, 0, 0, 0},
      {"scale -3", o, o, o, o, o, o, 2, -3, AltSolverStatus::notPositive, 0, 0, 0},
      {"stdev 0", o, o, o, o, 1, 0, o, o, AltSolverStatus::notPositive, 0, 0, 0},
      {"falling pairs", 0.5, 2, 0.9, 1, o, o, o, o, AltSolverStatus::pairsRejected, 0, 0, 0},
      {"mean alone", o, o, o, o, 1, o, o, o, AltSolverStatus::underdetermined, 0, 0, 0},
      {"values of both signs", 0.5, -1, 0.9, 2, o, o, o, o, AltSolverStatus::unusableSolution, 0, 0,
       0},
      {"mean below the Gamma minimum", o, o, o, o, 0.5, o, o, 1, AltSolverStatus::unusableSolution,
       0, 0, 0},
  };
  for (const Case& c : cases) {
    // The solver overwrites both, so each row starts from its own given values or markers.
    double shape = c.shape;
    double scale = c.scale;
    ASSERT_EQ(solveWeibullAlt(c.p1, c.x1, c.p2, c.x2, c.mean, c.stdev, shape, scale), c.status)
        << c.what;
    if (c.status != AltSolverStatus::solved) continue;
    EXPECT_NEAR(shape, c.expectedShape, c.tolerance * c.expectedShape) << c.what;
    EXPECT_NEAR(scale, c.expectedScale, c.tolerance * c.expectedScale) << c.what;
  }
}

}  // namespace
}  // namespace kelvo
