#include "kelvomod/uncertainty/alt/PertSolvers.h"

#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

constexpr double kPertOmitted = kAltAbsent;

// The reference PERT (0, 3, 12): the beta distribution with shapes 2 and 4
// on [0, 12], mean 4, variance 32/7. Its 0.1, 0.2, 0.5 and 0.9 percentiles
// from SciPy's beta(2, 4, scale=12).ppf.
constexpr double kPertP10 = 1.3468195025503027;
constexpr double kPertP20 = 2.023306187507109;
constexpr double kPertP50 = 3.765722045468369;
constexpr double kPertP90 = 7.006684495434348;
const double kPertStdev = std::sqrt(32.0 / 7.0);

struct PertCase {
  const char* what;
  double p1, x1, p2, x2, p3, x3, mean, stdev, min, likely, max;
  double expectedMin, expectedLikely, expectedMax;
  double tolerance;
};

// Every row of the solver's table once, each from quantities of the
// reference triple, which it must give back.
TEST(PertSolversTest, EveryRowGivesBackTheReferenceTriple) {
  const double o = kPertOmitted;
  const double sd = kPertStdev;
  const PertCase cases[] = {
      {"three percentiles", 0.1, kPertP10, 0.5, kPertP50, 0.9, kPertP90, o, o, o, o, o, 0, 3, 12,
       1e-6},
      {"three percentiles, another order", 0.9, kPertP90, 0.1, kPertP10, 0.5, kPertP50, o, o, o, o,
       o, 0, 3, 12, 1e-6},
      {"percentile, min, max", 0.9, kPertP90, o, o, o, o, o, o, 0, o, 12, 0, 3, 12, 1e-7},
      {"percentile, min, likely", 0.9, kPertP90, o, o, o, o, o, o, 0, 3, o, 0, 3, 12, 1e-7},
      {"percentile, max, likely", 0.1, kPertP10, o, o, o, o, o, o, o, 3, 12, 0, 3, 12, 1e-7},
      {"two percentiles, min", 0.1, kPertP10, 0.9, kPertP90, o, o, o, o, 0, o, o, 0, 3, 12, 1e-6},
      {"two percentiles, max", 0.1, kPertP10, 0.9, kPertP90, o, o, o, o, o, o, 12, 0, 3, 12, 1e-6},
      {"two percentiles, likely", 0.1, kPertP10, 0.9, kPertP90, o, o, o, o, o, 3, o, 0, 3, 12,
       1e-6},
      {"mean, stdev, min", o, o, o, o, o, o, 4, sd, 0, o, o, 0, 3, 12, 1e-12},
      {"mean, stdev, max", o, o, o, o, o, o, 4, sd, o, o, 12, 0, 3, 12, 1e-12},
      {"mean, stdev, likely", o, o, o, o, o, o, 4, sd, o, 3, o, 0, 3, 12, 1e-12},
      {"mean, min, max", o, o, o, o, o, o, 4, o, 0, o, 12, 0, 3, 12, 1e-12},
      {"mean, min, likely", o, o, o, o, o, o, 4, o, 0, 3, o, 0, 3, 12, 1e-12},
      {"mean, max, likely", o, o, o, o, o, o, 4, o, o, 3, 12, 0, 3, 12, 1e-12},
      // Two likely values have the variance: 3 and its mirror 9; 9 is taken.
      {"stdev, min, max", o, o, o, o, o, o, o, sd, 0, o, 12, 0, 9, 12, 1e-12},
      {"stdev, min, likely", o, o, o, o, o, o, o, sd, 0, 3, o, 0, 3, 12, 1e-12},
      {"stdev, max, likely", o, o, o, o, o, o, o, sd, o, 3, 12, 0, 3, 12, 1e-12},
      {"two percentiles, mean", 0.2, kPertP20, 0.9, kPertP90, o, o, 4, o, o, o, o, 0, 3, 12, 1e-6},
      {"percentile, mean, min", 0.9, kPertP90, o, o, o, o, 4, o, 0, o, o, 0, 3, 12, 1e-7},
      {"percentile, mean, max", 0.1, kPertP10, o, o, o, o, 4, o, o, o, 12, 0, 3, 12, 1e-7},
      {"percentile, mean, likely", 0.9, kPertP90, o, o, o, o, 4, o, o, 3, o, 0, 3, 12, 1e-7},
      {"percentile, mean, stdev", 0.5, kPertP50, o, o, o, o, 4, sd, o, o, o, 0, 3, 12, 1e-7},
      {"percentile, stdev, min", 0.9, kPertP90, o, o, o, o, o, sd, 0, o, o, 0, 3, 12, 1e-7},
      {"percentile, stdev, max", 0.1, kPertP10, o, o, o, o, o, sd, o, o, 12, 0, 3, 12, 1e-7},
      {"percentile, stdev, likely", 0.9, kPertP90, o, o, o, o, o, sd, o, 3, o, 0, 3, 12, 1e-7},
      {"all three pass through", o, o, o, o, o, o, o, o, 0, 3, 12, 0, 3, 12, 0},
      // Not checked for order: every draw of such a triple is NaN.
      {"unordered triple passes", o, o, o, o, o, o, o, o, 0, 10, 5, 0, 10, 5, 0},
  };
  for (const PertCase& c : cases) {
    double min = c.min, likely = c.likely, max = c.max;
    ASSERT_EQ(solvePertAlt(c.p1, c.x1, c.p2, c.x2, c.p3, c.x3, c.mean, c.stdev, min, likely, max),
              AltSolverStatus::solved)
        << c.what;
    EXPECT_NEAR(min, c.expectedMin, c.tolerance) << c.what;
    EXPECT_NEAR(likely, c.expectedLikely, c.tolerance) << c.what;
    EXPECT_NEAR(max, c.expectedMax, c.tolerance) << c.what;
  }
}

TEST(PertSolversTest, RefusedAndUnsolvedQuantities) {
  const double o = kPertOmitted;
  const struct {
    const char* what;
    double p1, x1, p2, x2, mean, stdev, min, likely, max;
    AltSolverStatus status;
  } cases[] = {
      {"stdev 0", o, o, o, o, 4, 0, 0, o, o, AltSolverStatus::notPositive},
      {"negative stdev", o, o, o, o, 4, -1, 0, o, o, AltSolverStatus::notPositive},
      {"mean and stdev alone", o, o, o, o, 4, 1, o, o, o, AltSolverStatus::underdetermined},
      {"two percentiles alone", 0.1, 1, 0.9, 7, o, o, o, o, o, AltSolverStatus::underdetermined},
      {"falling percentiles", 0.1, 7, 0.9, 1, o, o, 0, o, o, AltSolverStatus::pairsRejected},
      {"probability beyond 0.99", 0.995, 7, o, o, o, o, 0, o, 12, AltSolverStatus::pairsRejected},
      // Two percentiles with the mean 0: the relative mean error is not
      // finite, so no fit is accepted.
      {"two percentiles, mean 0", 0.2, kPertP20, 0.9, kPertP90, 0, o, o, o, o,
       AltSolverStatus::unusableSolution},
      // A min above the lower percentile value refuses every trial.
      {"two percentiles, min above them", 0.1, kPertP10, 0.9, kPertP90, o, o, 2, o, o,
       AltSolverStatus::unusableSolution},
      // No likely value in [0, 12] has a variance beyond that of (0, 0, 12).
      {"stdev too large for min and max", o, o, o, o, o, 10, 0, o, 12,
       AltSolverStatus::unusableSolution},
      // likely above both roots of the mean-variance quadratic.
      {"likely above mean and stdev", o, o, o, o, 4, 1, o, 9, o, AltSolverStatus::unusableSolution},
      {"percentile at the given min", 0.5, 0, o, o, o, o, 0, o, 12,
       AltSolverStatus::unusableSolution},
      {"huge percentile value", 0.5, 1e308, o, o, o, o, 0, 3, o, AltSolverStatus::unusableSolution},
  };
  for (const auto& c : cases) {
    double min = c.min, likely = c.likely, max = c.max;
    EXPECT_EQ(solvePertAlt(c.p1, c.x1, c.p2, c.x2, o, o, c.mean, c.stdev, min, likely, max),
              c.status)
        << c.what;
  }
}

// The moments of a PERT against the beta distribution's closed forms:
// shapes 2 and 4 on [0, 12] give variance 2 * 4 / (6^2 * 7) * 144.
TEST(PertSolversTest, RelationsOfTheReferenceTriple) {
  EXPECT_DOUBLE_EQ(pertShape1(0, 3, 12), 2);
  EXPECT_DOUBLE_EQ(pertShape2(0, 3, 12), 4);
  EXPECT_DOUBLE_EQ(pertVariance(0, 3, 12), 32.0 / 7.0);
  EXPECT_NEAR(pertCdf(kPertP90, 0, 3, 12), 0.9, 1e-14);
  EXPECT_EQ(pertCdf(-1, 0, 3, 12), 0);
  EXPECT_EQ(pertCdf(12, 0, 3, 12), 1);
}

}  // namespace
}  // namespace kelvo
