/*
 * Checks four solvers for families with a location and a scale, in two tables split by signature.
 * The hyperbolic secant and Levy solvers take percentiles and the two parameters; the Laplace and
 * logistic solvers also take a standard deviation. In both tables a row names its solver by
 * function pointer, the two parameters are passed by reference and overwritten, and the numbers
 * are compared only after the status matches. The rows also record where the families differ in
 * what they refuse, such as a negative scale.
 */
#include "kelvomod/uncertainty/alt/LocationScaleSolvers.h"

#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

// Stands for a quantity the row leaves open, either an unused input or a parameter to be solved.
constexpr double kUnset = kAltAbsent;

// Expected values from SciPy, whose quantile functions reproduce the pairs:
// hypsecant(1, 4 / pi) (its scale is the family's times 2 / pi), laplace,
// levy and logistic in their own parameters.
TEST(LocationScaleSolversTest, LocationAndScaleWithoutMoments) {
  using Solver = AltSolverStatus (*)(double, double, double, double, double&, double&);
  struct Case {
    const char* what;
    Solver solve;
    double p1, x1, p2, x2, loc, scale;
    AltSolverStatus status;
    double expectedLoc, expectedScale;
  };
  const Solver hyp = solveHypSecantAlt;
  const Solver levy = solveLevyAlt;
  // The 0.9 percentile of the first family is loc + scale * (2 / pi) * ln(tan(0.45 * pi)): 1 + 2 *
  // 0.6366 * 1.8427 = 3.3462. Its median equals loc, so median 3 with scale 2 gives loc 3 whatever
  // the scale. For Levy, scale = 2 * (x - loc) * erfcinv(p)^2, so x = 0 below loc 1 at p = 0.5
  // gives -2 * 0.4769^2.
  const Case cases[] = {
      {"hyp two percentiles", hyp, 0.2, -0.43134688631687546, 0.9, 3.3462367504526553, kUnset,
       kUnset, AltSolverStatus::solved, 1, 2},
      {"hyp percentile and loc", hyp, 0.9, 3.3462367504526553, kUnset, kUnset, 1, kUnset,
       AltSolverStatus::solved, 1, 2},
      {"hyp median and scale", hyp, 0.5, 3, kUnset, kUnset, kUnset, 2, AltSolverStatus::solved, 3,
       2},
      {"hyp scale 0", hyp, kUnset, kUnset, kUnset, kUnset, 1, 0, AltSolverStatus::notPositive, 0,
       0},
      {"levy two percentiles", levy, 0.2, 2.2177491207554896, 0.7, 14.47056590598767, kUnset,
       kUnset, AltSolverStatus::solved, 1, 2},
      {"levy percentile and loc", levy, 0.7, 14.47056590598767, kUnset, kUnset, 1, kUnset,
       AltSolverStatus::solved, 1, 2},
      {"levy percentile and scale", levy, 0.2, 2.2177491207554896, kUnset, kUnset, kUnset, 2,
       AltSolverStatus::solved, 1, 2},
      {"levy both given", levy, kUnset, kUnset, kUnset, kUnset, -4, 3, AltSolverStatus::solved, -4,
       3},
      {"levy loc alone", levy, kUnset, kUnset, kUnset, kUnset, -4, kUnset,
       AltSolverStatus::underdetermined, 0, 0},
      // Below the location: a negative scale, left to the distribution.
      {"levy value below loc", levy, 0.5, 0, kUnset, kUnset, 1, kUnset, AltSolverStatus::solved, 1,
       -2 * std::pow(0.4769362762044699, 2)},
  };
  for (const Case& c : cases) {
    double loc = c.loc;
    double scale = c.scale;
    // Stops the test at the first wrong status, and the message names the row.
    ASSERT_EQ(c.solve(c.p1, c.x1, c.p2, c.x2, loc, scale), c.status) << c.what;
    // The expected numbers of a refused row are only zeros, so they are not compared.
    if (c.status != AltSolverStatus::solved) continue;
    EXPECT_NEAR(loc, c.expectedLoc, 1e-12) << c.what;
    EXPECT_NEAR(scale, c.expectedScale, 1e-12) << c.what;
  }
}

TEST(LocationScaleSolversTest, MeanAndScaleWithTheStandardDeviation) {
  using Solver = AltSolverStatus (*)(double, double, double, double, double, double&, double&);
  struct Case {
    const char* what;
    Solver solve;
    // The stdev is passed by value and precedes the mean; only mean and scale can be written by
    // the solver.
    double p1, x1, p2, x2, stdev, mean, scale;
    AltSolverStatus status;
    double expectedMean, expectedScale;
  };
  const Solver laplace = solveLaplaceAlt;
  const Solver logistic = solveLogisticAlt;
  // Needed for the logistic rows, where stdev = scale * pi / sqrt(3): stdev 2 gives scale sqrt(12)
  // / pi.
  const double pi = 3.141592653589793;
  // Laplace quartiles lie scale * ln 2 from the mean, so 9 and 11 give scale 1 / ln 2 = 1.4427;
  // its stdev is scale * sqrt(2). Logistic quartiles lie scale * ln 3 away, so 8 and 12 give 2 /
  // ln 3 = 1.8205. At the logistic median the factor ln(p / (1 - p)) is 0, so a median of 4 with
  // mean 3 would need 1 / 0 and no scale fits.
  const Case cases[] = {
      {"laplace quartiles", laplace, 0.25, 9, 0.75, 11, kUnset, kUnset, kUnset,
       AltSolverStatus::solved, 10, 1.4426950408889634},
      {"laplace two percentiles", laplace, 0.1, -2.8283137373023006, 0.8, 4.748872195622466, kUnset,
       kUnset, kUnset, AltSolverStatus::solved, 2, 3},
      {"laplace percentile and stdev", laplace, 0.8, 4.748872195622466, kUnset, kUnset,
       3 * std::sqrt(2.0), kUnset, kUnset, AltSolverStatus::solved, 2, 3},
      {"laplace percentile and mean", laplace, 0.1, -2.8283137373023006, kUnset, kUnset, kUnset, 2,
       kUnset, AltSolverStatus::solved, 2, 3},
      {"laplace percentile and scale", laplace, 0.8, 4.748872195622466, kUnset, kUnset, kUnset,
       kUnset, 3, AltSolverStatus::solved, 2, 3},
      {"laplace stdev and mean", laplace, kUnset, kUnset, kUnset, kUnset, 1, 5, kUnset,
       AltSolverStatus::solved, 5, std::sqrt(0.5)},
      // A given Laplace scale is not tested for its sign.
      {"laplace scale -1", laplace, 0.75, 1, kUnset, kUnset, kUnset, kUnset, -1,
       AltSolverStatus::solved, 1 + 0.6931471805599453, -1},
      {"laplace stdev 0", laplace, kUnset, kUnset, kUnset, kUnset, 0, 5, kUnset,
       AltSolverStatus::notPositive, 0, 0},
      {"logistic quartiles", logistic, 0.25, 8, 0.75, 12, kUnset, kUnset, kUnset,
       AltSolverStatus::solved, 10, 1.820478453253675},
      {"logistic two percentiles", logistic, 0.1, -2.0986122886681096, 0.95, 0.4722194895832197,
       kUnset, kUnset, kUnset, AltSolverStatus::solved, -1, 0.5},
      {"logistic percentile and mean", logistic, 0.95, 0.4722194895832197, kUnset, kUnset, kUnset,
       -1, kUnset, AltSolverStatus::solved, -1, 0.5},
      {"logistic percentile and stdev", logistic, 0.1, -2.0986122886681096, kUnset, kUnset,
       0.5 * pi / std::sqrt(3), kUnset, kUnset, AltSolverStatus::solved, -1, 0.5},
      {"logistic mean and stdev", logistic, kUnset, kUnset, kUnset, kUnset, 2, 5, kUnset,
       AltSolverStatus::solved, 5, std::sqrt(12.0) / pi},
      {"logistic stdev 0", logistic, kUnset, kUnset, kUnset, kUnset, 0, 5, kUnset,
       AltSolverStatus::notPositive, 0, 0},
      {"logistic scale -1", logistic, kUnset, kUnset, kUnset, kUnset, kUnset, 5, -1,
       AltSolverStatus::notPositive, 0, 0},
      {"logistic median and mean", logistic, 0.5, 4, kUnset, kUnset, kUnset, 3, kUnset,
       AltSolverStatus::unusableSolution, 0, 0},
      {"logistic falling pairs", logistic, 0.25, 12, 0.75, 8, kUnset, kUnset, kUnset,
       AltSolverStatus::pairsRejected, 0, 0},
  };
  for (const Case& c : cases) {
    // Fresh copies for every row, so a result from one solver call cannot become the input of the
    // next.
    double mean = c.mean;
    double scale = c.scale;
    ASSERT_EQ(c.solve(c.p1, c.x1, c.p2, c.x2, c.stdev, mean, scale), c.status) << c.what;
    if (c.status != AltSolverStatus::solved) continue;
    // An absolute bound of 1e-12 is enough, as the expected means and scales do not exceed 10.
    EXPECT_NEAR(mean, c.expectedMean, 1e-12) << c.what;
    EXPECT_NEAR(scale, c.expectedScale, 1e-12) << c.what;
  }
}

}  // namespace
}  // namespace kelvo
