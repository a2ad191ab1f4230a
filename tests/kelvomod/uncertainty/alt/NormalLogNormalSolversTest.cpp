#include "kelvomod/uncertainty/alt/NormalLogNormalSolvers.h"

#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

constexpr double kNone = kAltAbsent;

// Quantities (NaN: not given), the expected status and, when solved, the
// expected mean and standard deviation.
struct MeanStdevCase {
  const char* what;
  double p1, x1, p2, x2, mean, stdev;
  AltSolverStatus status;
  double expectedMean, expectedStdev;
};

void expectMeanStdev(AltSolverStatus (*solve)(double, double, double, double, double&, double&),
                     const MeanStdevCase& c) {
  double mean = c.mean;
  double stdev = c.stdev;
  ASSERT_EQ(solve(c.p1, c.x1, c.p2, c.x2, mean, stdev), c.status) << c.what;
  if (c.status != AltSolverStatus::solved) return;
  EXPECT_NEAR(mean, c.expectedMean, 1e-12 * std::fabs(c.expectedMean) + 1e-13) << c.what;
  EXPECT_NEAR(stdev, c.expectedStdev, 1e-12 * c.expectedStdev) << c.what;
}

// Expected values from SciPy: norm.ppf reproduces the pairs.
TEST(NormalLogNormalSolversTest, NormalFromPercentilesAndMoments) {
  const MeanStdevCase cases[] = {
      {"two percentiles", 0.1, 10, 0.9, 30, kNone, kNone, AltSolverStatus::solved, 20,
       7.803041460723791},
      {"percentile and mean", 0.9, 30, kNone, kNone, 20, kNone, AltSolverStatus::solved, 20,
       7.803041460723791},
      {"percentile and stdev", 0.25, 5, kNone, kNone, kNone, 2, AltSolverStatus::solved,
       6.348979500392163, 2},
      {"both given pass through", kNone, kNone, kNone, kNone, -5, 2, AltSolverStatus::solved, -5,
       2},
      {"stdev 0", kNone, kNone, kNone, kNone, 10, 0, AltSolverStatus::notPositive, 0, 0},
      {"falling pairs", 0.1, 30, 0.9, 10, kNone, kNone, AltSolverStatus::pairsRejected, 0, 0},
      {"mean alone", kNone, kNone, kNone, kNone, 12, kNone, AltSolverStatus::underdetermined, 0, 0},
      // 0 / 0 at the median: no usable standard deviation.
      {"median at the mean", 0.5, 100, kNone, kNone, 100, kNone, AltSolverStatus::unusableSolution,
       0, 0},
      {"median away from the mean", 0.5, 101, kNone, kNone, 100, kNone,
       AltSolverStatus::unusableSolution, 0, 0},
      {"overflowing spread", 0.1, -1e308, 0.9, 1e308, kNone, kNone,
       AltSolverStatus::unusableSolution, 0, 0},
      {"large finite pairs", 0.1, 1e307, 0.9, 3e307, kNone, kNone, AltSolverStatus::solved, 2e307,
       7.803041460723791e306},
  };
  for (const MeanStdevCase& c : cases) expectMeanStdev(solveNormalAlt, c);
}

// Expected values from mpmath: the log-scale deviation ln 4 / (2 z(0.95))
// around ln 10, and SciPy's lognorm for the percentile and moment forms.
TEST(NormalLogNormalSolversTest, LogNormalFromPercentilesAndMoments) {
  const double mean = 10.928516600812459;
  const double stdev = 4.8175394110597138;
  const MeanStdevCase cases[] = {
      {"two percentiles", 0.05, 5, 0.95, 20, kNone, kNone, AltSolverStatus::solved, mean, stdev},
      // Both log-scale roots (0.4214 and 2.8683) are positive: the smaller.
      {"percentile and mean", 0.95, 20, kNone, kNone, mean, kNone, AltSolverStatus::solved, mean,
       stdev},
      {"percentile and stdev", 0.05, 5, kNone, kNone, kNone, stdev, AltSolverStatus::solved, mean,
       stdev},
      {"percentile and stdev, searched", 0.3, 8, kNone, kNone, kNone, 3, AltSolverStatus::solved,
       9.790465304632791, 3},
      {"mean 0", kNone, kNone, kNone, kNone, 0, 1, AltSolverStatus::notPositive, 0, 0},
      {"stdev -1", kNone, kNone, kNone, kNone, 5, -1, AltSolverStatus::notPositive, 0, 0},
      {"equal values", 0.2, 5, 0.7, 5, kNone, kNone, AltSolverStatus::pairsRejected, 0, 0},
      {"stdev alone", kNone, kNone, kNone, kNone, kNone, 2, AltSolverStatus::underdetermined, 0, 0},
      {"values of both signs", 0.2, -1, 0.7, 5, kNone, kNone, AltSolverStatus::unusableSolution, 0,
       0},
      {"negative value with a mean", 0.2, -1, kNone, kNone, 4, kNone,
       AltSolverStatus::unusableSolution, 0, 0},
      {"negative value with a stdev", 0.2, -1, kNone, kNone, kNone, 4,
       AltSolverStatus::unusableSolution, 0, 0},
      {"huge value with a stdev", 0.2, 1e308, kNone, kNone, kNone, 1e-308,
       AltSolverStatus::unusableSolution, 0, 0},
  };
  for (const MeanStdevCase& c : cases) expectMeanStdev(solveLogNormalAlt, c);
}

// (0.3, 8) with mean 10: the log-scale roots are -1.3737 and 0.3249
// (mpmath), so the positive one is taken; SciPy's lognorm(0.3249,
// scale=exp(ln 10 - 0.3249^2 / 2)) puts 8 at its 30th percentile.
TEST(NormalLogNormalSolversTest, LogNormalStdevTakesThePositiveRootOfTwoOfEitherSign) {
  EXPECT_NEAR(logNormalStdevFromPercentile(0.3, 8, 10), 3.3364762347504127, 1e-13);
  // Far above the mean for its probability: no real root; below the mean
  // for a probability below one half: two negative roots.
  EXPECT_EQ(logNormalStdevFromPercentile(0.9, 100, 10), kAltUnsolved);
  EXPECT_EQ(logNormalStdevFromPercentile(0.1, 11, 10), kAltUnsolved);
}

}  // namespace
}  // namespace kelvo
