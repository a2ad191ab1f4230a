/*
 * Checks that the maximum and minimum extreme-value solvers recover mode and scale from pairs of
 * quantities, and that they refuse unusable input with the right status. One table drives both
 * solvers through a shared function-pointer type, so a row picks its solver and lists what it
 * gives. Mode and scale travel by reference: the row's value goes in, possibly as the absent
 * marker, and the result comes out of the same variable. The status is compared before the
 * numbers, because they mean something only in a solved row.
 */
#include "kelvomod/uncertainty/alt/ExtremeValueSolvers.h"

#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

// Marks a quantity the row does not give; in the mode or scale slot it leaves that parameter for
// the solver to find.
constexpr double kOmitted = kAltAbsent;

// Expected values from SciPy: gumbel_r (maximum) and gumbel_l (minimum)
// with loc 3 and scale 2 give the percentiles, means 4.1544313298030655
// and 1.8455686701969343 and the standard deviation 2.565099660323728;
// for mean 10 and stdev 2 the scale is sqrt(24) / pi.
TEST(ExtremeValueSolversTest, BothFormsFromEveryPairOfQuantities) {
  using Solver =
      AltSolverStatus (*)(double, double, double, double, double, double, double&, double&);
  struct Case {
    const char* what;
    Solver solve;
    double p1, x1, p2, x2, mean, stdev, mode, scale;
    AltSolverStatus status;
    double expectedMode, expectedScale;
  };
  const Solver max = solveMaxExtremeAlt;
  const Solver min = solveMinExtremeAlt;
  // The two means mirror each other around the mode: 3 + 2 * 0.5772 = 4.1544 for the maximum form
  // and 3 - 2 * 0.5772 = 1.8456 for the minimum form.
  const double maxMean = 4.1544313298030655;
  const double minMean = 1.8455686701969343;
  // Scale times pi / sqrt(6), here 2 * 1.28255. The mirrored forms spread equally, so one constant
  // serves both.
  const double sd = 2.565099660323728;
  // The scale for stdev 2. The expected modes follow from it: 10 - 0.5772 * 1.5594 = 9.0999 for
  // the maximum form, and 10.9001 with a plus sign for the minimum form.
  const double mScale = 1.559393602467352;
  const Case cases[] = {
      {"max two percentiles", max, 0.2, 2.048230009345779, 0.7, 5.061860866317446, kOmitted,
       kOmitted, kOmitted, kOmitted, AltSolverStatus::solved, 3, 2},
      {"min two percentiles", min, 0.2, 0.00012002648096887114, 0.7, 3.371253517724731, kOmitted,
       kOmitted, kOmitted, kOmitted, AltSolverStatus::solved, 3, 2},
      {"max percentile and mode", max, 0.7, 5.061860866317446, kOmitted, kOmitted, kOmitted,
       kOmitted, 3, kOmitted, AltSolverStatus::solved, 3, 2},
      {"min percentile and scale", min, 0.7, 3.371253517724731, kOmitted, kOmitted, kOmitted,
       kOmitted, kOmitted, 2, AltSolverStatus::solved, 3, 2},
      {"max percentile and mean", max, 0.2, 2.048230009345779, kOmitted, kOmitted, maxMean,
       kOmitted, kOmitted, kOmitted, AltSolverStatus::solved, 3, 2},
      {"min percentile and mean", min, 0.7, 3.371253517724731, kOmitted, kOmitted, minMean,
       kOmitted, kOmitted, kOmitted, AltSolverStatus::solved, 3, 2},
      {"min percentile and stdev", min, 0.2, 0.00012002648096887114, kOmitted, kOmitted, kOmitted,
       sd, kOmitted, kOmitted, AltSolverStatus::solved, 3, 2},
      {"max mean and scale", max, kOmitted, kOmitted, kOmitted, kOmitted, maxMean, kOmitted,
       kOmitted, 2, AltSolverStatus::solved, 3, 2},
      {"min mean and mode", min, kOmitted, kOmitted, kOmitted, kOmitted, minMean, kOmitted, 3,
       kOmitted, AltSolverStatus::solved, 3, 2},
      {"max stdev and mode", max, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted, sd, 3, kOmitted,
       AltSolverStatus::solved, 3, 2},
      {"max mean and stdev", max, kOmitted, kOmitted, kOmitted, kOmitted, 10, 2, kOmitted, kOmitted,
       AltSolverStatus::solved, 9.09989358490861, mScale},
      {"min mean and stdev", min, kOmitted, kOmitted, kOmitted, kOmitted, 10, 2, kOmitted, kOmitted,
       AltSolverStatus::solved, 10.90010641509139, mScale},
      {"mode and scale pass through", min, kOmitted, kOmitted, kOmitted, kOmitted, kOmitted,
       kOmitted, -1, 0.5, AltSolverStatus::solved, -1, 0.5},
      {"scale 0", max, kOmitted, kOmitted, kOmitted, kOmitted, 1, kOmitted, kOmitted, 0,
       AltSolverStatus::notPositive, 0, 0},
      {"stdev -2", min, kOmitted, kOmitted, kOmitted, kOmitted, 1, -2, kOmitted, kOmitted,
       AltSolverStatus::notPositive, 0, 0},
      {"mean alone", max, kOmitted, kOmitted, kOmitted, kOmitted, 1, kOmitted, kOmitted, kOmitted,
       AltSolverStatus::underdetermined, 0, 0},
      {"falling pairs", min, 0.2, 5, 0.7, 1, kOmitted, kOmitted, kOmitted, kOmitted,
       AltSolverStatus::pairsRejected, 0, 0},
      // W(p) = 0 at p = 1/e for the maximum form: x / 0.
      {"max W = 0 with a mode", max, 0.36787944117144233, 4, kOmitted, kOmitted, kOmitted, kOmitted,
       3, kOmitted, AltSolverStatus::unusableSolution, 0, 0},
      {"max W = 0 at the mode", max, 0.36787944117144233, 3, kOmitted, kOmitted, kOmitted, kOmitted,
       3, kOmitted, AltSolverStatus::unusableSolution, 0, 0},
      // A mean below the mode of the maximum form: a negative scale is
      // left to the distribution.
      {"max mean below the mode", max, kOmitted, kOmitted, kOmitted, kOmitted, 2, kOmitted, 3,
       kOmitted, AltSolverStatus::solved, 3, -1 / 0.5772156649015329},
  };
  for (const Case& c : cases) {
    // The solver overwrites its last two arguments, so it works on copies and the const row keeps
    // what was given.
    double mode = c.mode;
    double scale = c.scale;
    // A wrong status ends the whole test here, since the mode and scale would then have no
    // meaning; the rows after it do not run.
    ASSERT_EQ(c.solve(c.p1, c.x1, c.p2, c.x2, c.mean, c.stdev, mode, scale), c.status) << c.what;
    if (c.status != AltSolverStatus::solved) continue;
    // The tolerance is absolute, which suits expected values no larger than about 11.
    EXPECT_NEAR(mode, c.expectedMode, 1e-12) << c.what;
    EXPECT_NEAR(scale, c.expectedScale, 1e-12) << c.what;
  }
}

}  // namespace
}  // namespace kelvo
