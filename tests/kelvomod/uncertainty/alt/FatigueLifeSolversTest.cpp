/*
 * Checks the three-parameter fatigue life solver in two ways: rows built from one reference
 * distribution must lead back to its parameters, and rows with bad or insufficient quantities must
 * end in a given status. A solved row is also judged by feeding the fitted parameters to the
 * distribution's own cdf and comparing the probabilities at the percentiles it was given.
 * Location, scale and shape are passed by reference, so they carry the held values in and the
 * fitted ones out.
 */
#include "kelvomod/uncertainty/alt/FatigueLifeSolvers.h"

#include "kelvomod/distributions/families/CFatigueDist.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

constexpr double kFatigueOmitted = kAltAbsent;

// The reference fatigue life (loc 2, scale 3, shape 0.8): percentiles from
// SciPy's fatiguelife(0.8, loc=2, scale=3).ppf.
constexpr double kFatigueP10 = 3.1203816094802157;
constexpr double kFatigueP20 = 3.548714217064169;
constexpr double kFatigueP60 = 5.672764553371464;
// With z(0.9) = 1.2816 and shape 0.8, the product is 1.0252; (1.0252 + sqrt(1.0252^2 + 4))^2 / 4 =
// 2.6777, and 2 + 3 * 2.6777 = 10.033.
constexpr double kFatigueP90 = 10.03297726760743;
constexpr double kFatigueP95 = 12.322785755752388;

// Evaluates F(x) through the distribution class instead of the solver, so the fit is checked by a
// separate route.
double fatigueTestCdf(double loc, double scale, double shape, double x) {
  double value = 0;
  FatigueMath{4, loc, scale, shape, 1}.cdf(x, &value);
  return value;
}

TEST(FatigueLifeSolversTest, EveryRowGivesBackTheReferenceDistribution) {
  const double o = kFatigueOmitted;
  const struct {
    const char* what;
    double p1, x1, p2, x2, p3, x3, loc, scale, shape;
    // Relative for loc and scale, which are multiplied by 2 and 3 below, and absolute for shape. A
    // tolerance of 0 demands the exact value, as held parameters must come back unchanged.
    double tolerance;
  } cases[] = {
      {"three percentiles", 0.2, kFatigueP20, 0.6, kFatigueP60, 0.95, kFatigueP95, o, o, o, 1e-4},
      {"percentile, scale, shape", 0.6, kFatigueP60, o, o, o, o, o, 3, 0.8, 1e-4},
      {"percentile, loc, shape", 0.9, kFatigueP90, o, o, o, o, 2, o, 0.8, 1e-4},
      {"percentile, loc, scale", 0.1, kFatigueP10, o, o, o, o, 2, 3, o, 1e-4},
      {"two percentiles, shape", 0.1, kFatigueP10, 0.9, kFatigueP90, o, o, o, o, 0.8, 1e-3},
      {"two percentiles, scale", 0.1, kFatigueP10, 0.9, kFatigueP90, o, o, o, 3, o, 1e-3},
      {"two percentiles, loc", 0.1, kFatigueP10, 0.9, kFatigueP90, o, o, 2, o, o, 1e-3},
      {"all three pass through", o, o, o, o, o, o, 2, 3, 0.8, 0},
  };
  for (const auto& c : cases) {
    double loc = c.loc, scale = c.scale, shape = c.shape;
    ASSERT_EQ(solveFatigueLifeAlt(c.p1, c.x1, c.p2, c.x2, c.p3, c.x3, loc, scale, shape),
              AltSolverStatus::solved)
        << c.what;
    EXPECT_NEAR(loc, 2, c.tolerance * 2) << c.what;
    EXPECT_NEAR(scale, 3, c.tolerance * 3) << c.what;
    EXPECT_NEAR(shape, 0.8, c.tolerance) << c.what;
    // Sums |F(x) - p| over the given percentiles. The pass-through row gives none, so its sum
    // stays 0.
    double miss = 0;
    const double pairs[3][2] = {{c.p1, c.x1}, {c.p2, c.x2}, {c.p3, c.x3}};
    for (const auto& pair : pairs)
      if (isGiven(pair[1])) miss += std::fabs(fatigueTestCdf(loc, scale, shape, pair[1]) - pair[0]);
    EXPECT_LT(miss, 1e-5) << c.what;
  }
}

TEST(FatigueLifeSolversTest, RefusedAndUnsolvedQuantities) {
  const double o = kFatigueOmitted;
  // The falling pairs row also holds the shape, so it has enough quantities and only the order of
  // its values can refuse it. Two percentiles alone leave three unknowns with two conditions.
  const struct {
    const char* what;
    double p1, x1, p2, x2, p3, x3, loc, scale, shape;
    AltSolverStatus status;
  } cases[] = {
      // Refused before any fit, also where no fit could run.
      {"negative scale", 0.2, kFatigueP20, 0.6, kFatigueP60, 0.95, kFatigueP95, o, -1, o,
       AltSolverStatus::notPositive},
      {"shape 0", o, o, o, o, o, o, 2, 3, 0, AltSolverStatus::notPositive},
      {"two percentiles alone", 0.1, 2, 0.9, 5, o, o, o, o, o, AltSolverStatus::underdetermined},
      {"falling pairs", 0.1, 5, 0.9, 2, o, o, o, o, 2, AltSolverStatus::pairsRejected},
      {"percentile below the held loc", 0.5, 1, o, o, o, o, 2, 3, o,
       AltSolverStatus::unusableSolution},
      {"huge percentile values", 0.1, 1e308, 0.5, 1.5e308, 0.9, 1.7e308, o, o, o,
       AltSolverStatus::unusableSolution},
      {"tiny percentile values", 0.1, -1.7e308, 0.5, -1.5e308, o, o, o, o, 0.8,
       AltSolverStatus::unusableSolution},
  };
  for (const auto& c : cases) {
    double loc = c.loc, scale = c.scale, shape = c.shape;
    // A mismatch does not stop the loop, so the remaining rows still run. The parameters are not
    // examined after a refusal.
    EXPECT_EQ(solveFatigueLifeAlt(c.p1, c.x1, c.p2, c.x2, c.p3, c.x3, loc, scale, shape), c.status)
        << c.what;
  }
}

}  // namespace
}  // namespace kelvo
