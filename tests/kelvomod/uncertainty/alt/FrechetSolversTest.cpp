/*
 * Checks the three-parameter Frechet solver against a reference distribution, against input it
 * must refuse or leave unsolved, and with a negative location held fixed. Solved rows are tested
 * twice: the parameters must be near the reference, and the distribution's cdf at the fitted
 * parameters must return the given probabilities. Location, scale and shape go in as held values
 * or absent markers and come back through the same references.
 */
#include "kelvomod/uncertainty/alt/FrechetSolvers.h"

#include "kelvomod/distributions/families/CFrechetDist.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

constexpr double kFrechetOmitted = kAltAbsent;

// The reference Frechet (loc 0.5, scale 2, shape 3): its 0.1, 0.5 and 0.9
// percentiles from SciPy's invweibull(3, loc=0.5, scale=2).ppf.
constexpr double kFrechetP10 = 2.0145772626618155;
// A percentile is loc + scale * (-ln p)^(-1 / shape): for the median, 0.6931^(-1/3) = 1.12995 and
// 0.5 + 2 * 1.12995 = 2.7599.
constexpr double kFrechetP50 = 2.7598945526747802;
constexpr double kFrechetP90 = 4.734518486249393;

// Gives F(x) from the distribution class, independent of the solver under test.
double frechetTestCdf(double loc, double scale, double shape, double x) {
  double value = 0;
  FrechetMath{4, loc, scale, shape, 1}.cdf(x, &value);
  return value;
}

// Every row of the solver from quantities of the reference distribution:
// the fit reproduces the percentiles it was given (summed miss below 1e-5)
// and lands near the reference parameters.
TEST(FrechetSolversTest, EveryRowGivesBackTheReferenceDistribution) {
  const double o = kFrechetOmitted;
  // Each row gives exactly three quantities, counting percentiles and held parameters together, to
  // match the three unknowns.
  const struct {
    const char* what;
    double p1, x1, p2, x2, p3, x3, loc, scale, shape;
    double tolerance;
  } cases[] = {
      {"three percentiles", 0.1, kFrechetP10, 0.5, kFrechetP50, 0.9, kFrechetP90, o, o, o, 1e-4},
      {"percentile, scale, shape", 0.5, kFrechetP50, o, o, o, o, o, 2, 3, 1e-4},
      {"percentile, loc, shape", 0.9, kFrechetP90, o, o, o, o, 0.5, o, 3, 1e-4},
      {"percentile, loc, scale", 0.1, kFrechetP10, o, o, o, o, 0.5, 2, o, 1e-4},
      {"two percentiles, shape", 0.1, kFrechetP10, 0.9, kFrechetP90, o, o, o, o, 3, 1e-3},
      {"two percentiles, scale", 0.1, kFrechetP10, 0.9, kFrechetP90, o, o, o, 2, o, 1e-3},
      {"two percentiles, loc", 0.1, kFrechetP10, 0.9, kFrechetP90, o, o, 0.5, o, o, 1e-3},
      {"all three pass through", o, o, o, o, o, o, 0.5, 2, 3, 0},
  };
  for (const auto& c : cases) {
    double loc = c.loc, scale = c.scale, shape = c.shape;
    ASSERT_EQ(solveFrechetAlt(c.p1, c.x1, c.p2, c.x2, c.p3, c.x3, loc, scale, shape),
              AltSolverStatus::solved)
        << c.what;
    // The tolerances are absolute here. Rows that fit two parameters from two percentiles get 1e-3
    // and other fits 1e-4, while the bound on the summed miss is the same for both.
    EXPECT_NEAR(loc, 0.5, c.tolerance) << c.what;
    EXPECT_NEAR(scale, 2, c.tolerance) << c.what;
    EXPECT_NEAR(shape, 3, c.tolerance) << c.what;
    double miss = 0;
    const double pairs[3][2] = {{c.p1, c.x1}, {c.p2, c.x2}, {c.p3, c.x3}};
    // Slots without a pair hold the absent marker, which must be left out: including it would
    // spoil the sum.
    for (const auto& pair : pairs)
      if (isGiven(pair[1])) miss += std::fabs(frechetTestCdf(loc, scale, shape, pair[1]) - pair[0]);
    EXPECT_LT(miss, 1e-5) << c.what;
  }
}

TEST(FrechetSolversTest, RefusedAndUnsolvedQuantities) {
  const double o = kFrechetOmitted;
  // The percentiles of (-10, 3, 4) from SciPy: far below the start loc 0,
  // where the misfit is flat; the fit starts there without retry.
  const double far[3] = {-7.5646166501266485, -6.712128092659623, -4.7343524972848865};
  // With scale 2 and shape 3 the median lies 2.26 above loc. In the tiny value row, doubles near
  // -1e308 are about 2e292 apart, so no loc can sit 2.26 below the value. One percentile with the
  // shape gives only two quantities for three unknowns.
  const struct {
    const char* what;
    double p1, x1, p2, x2, p3, x3, loc, scale, shape;
    AltSolverStatus status;
  } cases[] = {
      {"shape 0", 0.5, 3, o, o, o, o, 0, 1, 0, AltSolverStatus::notPositive},
      {"negative scale", 0.5, 3, o, o, o, o, 0, -1, 2, AltSolverStatus::notPositive},
      {"two percentiles alone", 0.1, 2, 0.9, 5, o, o, o, o, o, AltSolverStatus::underdetermined},
      {"one percentile and the shape", 0.1, 2, o, o, o, o, o, o, 2,
       AltSolverStatus::underdetermined},
      {"falling pairs", 0.1, 5, 0.9, 2, o, o, o, o, 2, AltSolverStatus::pairsRejected},
      // F is 0 at and below a held loc.
      {"percentile at the held loc", 0.5, 0, o, o, o, o, 0, o, 2,
       AltSolverStatus::unusableSolution},
      {"percentile below the held loc", 0.5, -3, o, o, o, o, 0, 1, o,
       AltSolverStatus::unusableSolution},
      {"percentiles far below the start", 0.1, far[0], 0.5, far[1], 0.9, far[2], o, o, o,
       AltSolverStatus::unusableSolution},
      {"huge percentile values", 0.1, 1e308, 0.5, 1.5e308, 0.9, 1.7e308, o, o, o,
       AltSolverStatus::unusableSolution},
      {"tiny percentile value", 0.5, -1e308, o, o, o, o, o, 2, 3,
       AltSolverStatus::unusableSolution},
  };
  for (const auto& c : cases) {
    double loc = c.loc, scale = c.scale, shape = c.shape;
    // Only the status is compared, and a mismatch still lets the later rows run.
    EXPECT_EQ(solveFrechetAlt(c.p1, c.x1, c.p2, c.x2, c.p3, c.x3, loc, scale, shape), c.status)
        << c.what;
  }
}

// A given negative loc is accepted and held.
TEST(FrechetSolversTest, NegativeLocIsHeld) {
  // Moving the reference by -4.5 takes its loc from 0.5 to -4 and leaves scale 2 and shape 3 as
  // they were, so those are the values to expect.
  double loc = -4, scale = kFrechetOmitted, shape = kFrechetOmitted;
  ASSERT_EQ(solveFrechetAlt(0.1, kFrechetP10 - 4.5, 0.9, kFrechetP90 - 4.5, kFrechetOmitted,
                            kFrechetOmitted, loc, scale, shape),
            AltSolverStatus::solved);
  // Compared exactly: a held loc is not a fitted value and must come back without any rounding.
  EXPECT_EQ(loc, -4);
  EXPECT_NEAR(scale, 2, 1e-3);
  EXPECT_NEAR(shape, 3, 1e-3);
}

}  // namespace
}  // namespace kelvo
