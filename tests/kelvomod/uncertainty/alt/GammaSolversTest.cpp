/*
 * Checks the gamma solver, which finds shape and scale from two given quantities, and then its
 * percentile search on its own. Most solved rows describe the same distribution, shape 4 and scale
 * 2.5, reached from different pairs, so they confirm each other. The table also fixes which root
 * is chosen when two shapes fit, and which status is returned for refused or unsolvable input.
 * Shape and scale are both input and output of the solver.
 */
#include "kelvomod/uncertainty/alt/GammaSolvers.h"

#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

constexpr double kGammaOpen = kAltAbsent;
// SciPy: gamma(4, scale=2.5).ppf(0.3) and .ppf(0.9).
constexpr double kGamma4By25At03 = 6.909277606531621;
constexpr double kGamma4By25At09 = 16.70195767063966;

// Each case gives (p1, x1, p2, x2, mean, stdev, shape, scale) and expects a
// status and, when solved, the shape and scale.
TEST(GammaSolversTest, EveryRowOfGivenQuantities) {
  // A one-letter name keeps the long rows of absent quantities readable.
  constexpr double o = kGammaOpen;
  struct Case {
    const char* what;
    double p1, x1, p2, x2, mean, stdev, shape, scale;
    AltSolverStatus status;
    // The tolerance is relative to the expected value. Rows with 1e-15 allow a few units in the
    // last place, searched rows are looser, and 0 asks for exact equality.
    double expectedShape, expectedScale, tolerance;
  };
  // Mean is shape * scale and variance shape * scale^2. Mean 10 and stdev 5 thus give scale 25 /
  // 10 = 2.5 and shape 100 / 25 = 4. A negative mean with shape 4 is solved as scale -10 / 4 =
  // -2.5, while a given scale of -1 is refused.
  const Case cases[] = {
      // mpmath: the regularised lower incomplete gamma at 2 and 10.
      {"two percentiles", 0.1, 2, 0.9, 10, o, o, o, o, AltSolverStatus::solved, 2.8861750501851975,
       1.936565576957694, 1e-9},
      {"two percentiles of gamma(4, 2.5)", 0.3, kGamma4By25At03, 0.9, kGamma4By25At09, o, o, o, o,
       AltSolverStatus::solved, 4, 2.5, 1e-9},
      {"percentile and mean", 0.3, kGamma4By25At03, o, o, 10, o, o, o, AltSolverStatus::solved, 4,
       2.5, 1e-9},
      // Two shapes put the 0.9 percentile there with mean 10; the start
      // of the search picks the small one (mpmath root).
      {"percentile and mean, small root", 0.9, kGamma4By25At09, o, o, 10, o, o, o,
       AltSolverStatus::solved, 0.053769554768635717, 185.97885072749558, 1e-8},
      {"percentile and stdev", 0.3, kGamma4By25At03, o, o, o, 5, o, o, AltSolverStatus::solved, 4,
       2.5, 1e-9},
      {"percentile and shape", 0.9, kGamma4By25At09, o, o, o, o, 4, o, AltSolverStatus::solved, 4,
       2.5, 1e-12},
      {"percentile and scale", 0.3, kGamma4By25At03, o, o, o, o, o, 2.5, AltSolverStatus::solved, 4,
       2.5, 1e-9},
      {"mean and shape", o, o, o, o, 10, o, 4, o, AltSolverStatus::solved, 4, 2.5, 1e-15},
      {"mean and scale", o, o, o, o, 10, o, o, 2.5, AltSolverStatus::solved, 4, 2.5, 1e-15},
      {"stdev and shape", o, o, o, o, o, 5, 4, o, AltSolverStatus::solved, 4, 2.5, 1e-15},
      {"stdev and scale", o, o, o, o, o, 5, o, 2.5, AltSolverStatus::solved, 4, 2.5, 1e-15},
      {"mean and stdev", o, o, o, o, 10, 5, o, o, AltSolverStatus::solved, 4, 2.5, 1e-15},
      {"negative mean and shape", o, o, o, o, -10, o, 4, o, AltSolverStatus::solved, 4, -2.5,
       1e-15},
      {"shape and scale pass through", o, o, o, o, o, o, 3, 7, AltSolverStatus::solved, 3, 7, 0},
      {"stdev 0", o, o, o, o, 10, 0, o, o, AltSolverStatus::notPositive, 0, 0, 0},
      {"shape 0", o, o, o, o, 10, o, 0, o, AltSolverStatus::notPositive, 0, 0, 0},
      {"scale -1", o, o, o, o, 10, o, o, -1, AltSolverStatus::notPositive, 0, 0, 0},
      {"falling pairs", 0.1, 10, 0.9, 2, o, o, o, o, AltSolverStatus::pairsRejected, 0, 0, 0},
      {"mean alone", o, o, o, o, 10, o, o, o, AltSolverStatus::underdetermined, 0, 0, 0},
      // A gamma value is positive: zero or negative percentile values
      // leave the shape unsolved.
      {"median 0 and scale", 0.5, 0, o, o, o, o, o, 2, AltSolverStatus::unusableSolution, 0, 0, 0},
      {"negative percentile and scale", 0.5, -3, o, o, o, o, o, 2,
       AltSolverStatus::unusableSolution, 0, 0, 0},
      {"values of both signs", 0.1, -2, 0.9, 10, o, o, o, o, AltSolverStatus::unusableSolution, 0,
       0, 0},
      {"extreme values", 0.1, 1e-308, 0.9, 1e308, o, o, o, o, AltSolverStatus::unusableSolution, 0,
       0, 0},
  };
  for (const Case& c : cases) {
    // Copies, because the solver writes its results into these arguments and the row is const.
    double shape = c.shape;
    double scale = c.scale;
    ASSERT_EQ(solveGammaAlt(c.p1, c.x1, c.p2, c.x2, c.mean, c.stdev, shape, scale), c.status)
        << c.what;
    if (c.status != AltSolverStatus::solved) continue;
    EXPECT_NEAR(shape, c.expectedShape, c.tolerance * std::fabs(c.expectedShape)) << c.what;
    // The fabs matters for the expected scale of -2.5: a negative tolerance would be one that no
    // difference can meet.
    EXPECT_NEAR(scale, c.expectedScale, c.tolerance * std::fabs(c.expectedScale)) << c.what;
  }
}

TEST(GammaSolversTest, ShapeFromPercentileEndsOnEveryInput) {
  // The plain case: with scale 2.5 held, the 0.9 percentile must lead back to shape 4.
  EXPECT_NEAR(gammaShapeFromPercentile(0.9, kGamma4By25At09, 2.5), 4, 1e-9);
  // A NaN value must still end the search and return the unsolved marker. EXPECT_EQ compares with
  // ==, so the marker itself cannot be a NaN.
  EXPECT_EQ(gammaShapeFromPercentile(0.9, std::nan(""), 2), kAltUnsolved);
  // F is 0 at x = 0 for any shape, so none can reach 0.9 there.
  EXPECT_EQ(gammaShapeFromPercentile(0.9, 0, 2), kAltUnsolved);
}

}  // namespace
}  // namespace kelvo
