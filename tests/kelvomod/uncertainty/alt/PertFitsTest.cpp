#include "kelvomod/uncertainty/alt/PertFits.h"

#include "kelvomod/numeric/special/IncompleteBeta.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"
#include "kelvomod/uncertainty/alt/PertSolvers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

// Percentiles of the reference PERT (0, 3, 12) = beta(2, 4) on [0, 12],
// from SciPy.
constexpr double kFitP10 = 1.3468195025503027;
constexpr double kFitP20 = 2.023306187507109;
constexpr double kFitP50 = 3.765722045468369;
constexpr double kFitP90 = 7.006684495434348;

struct PertTestTriple {
  double min, likely, max;
};

// The p-percentile of a triple through the beta quantile.
double pertTestPercentile(const PertTestTriple& t, double p) {
  const double a1 = pertShape1(t.min, t.likely, t.max);
  const double a2 = pertShape2(t.min, t.likely, t.max);
  return t.min + (t.max - t.min) * betaIncInv(a1, a2, p);
}

TEST(PertFitsTest, ThreePercentilesInAnyOrderGiveTheTriple) {
  const double p[3] = {0.1, 0.5, 0.9};
  const double x[3] = {kFitP10, kFitP50, kFitP90};
  const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto& o : orders) {
    double min, likely, max;
    pertFitThreePercentiles(p[o[0]], p[o[1]], p[o[2]], x[o[0]], x[o[1]], x[o[2]], min, likely, max);
    EXPECT_NEAR(min, 0, 1e-6) << o[0] << o[1] << o[2];
    EXPECT_NEAR(likely, 3, 1e-6) << o[0] << o[1] << o[2];
    EXPECT_NEAR(max, 12, 1e-6) << o[0] << o[1] << o[2];
  }
  // No PERT has its median this close to the 0.1 percentile and its 0.9
  // percentile this far out: its shapes are at most 5.
  double min, likely, max;
  pertFitThreePercentiles(0.1, 0.5, 0.9, 1, 1.1, 100, min, likely, max);
  EXPECT_EQ(min, kAltUnsolved);
  EXPECT_EQ(likely, kAltUnsolved);
  EXPECT_EQ(max, kAltUnsolved);
}

TEST(PertFitsTest, TwoPercentilesWithAMoment) {
  double min, likely, max;
  pertFitTwoPercentilesAndMean(0.2, 0.9, kFitP20, kFitP90, 4, min, likely, max);
  EXPECT_NEAR(min, 0, 1e-6);
  EXPECT_NEAR(likely, 3, 1e-6);
  EXPECT_NEAR(max, 12, 1e-6);
  // Several triples have the two percentiles and the variance 32/7; the
  // one found meets all three.
  const double variance = 32.0 / 7.0;
  pertFitTwoPercentilesAndVariance(0.1, 0.9, kFitP10, kFitP90, variance, min, likely, max);
  ASSERT_NE(min, kAltUnsolved);
  EXPECT_LE(min, likely);
  EXPECT_LE(likely, max);
  EXPECT_NEAR(pertCdf(kFitP10, min, likely, max), 0.1, 1e-5);
  EXPECT_NEAR(pertCdf(kFitP90, min, likely, max), 0.9, 1e-5);
  EXPECT_NEAR(pertVariance(min, likely, max), variance, 1e-5 * variance);
  // The mean 0 makes the relative mean error infinite.
  pertFitTwoPercentilesAndMean(0.2, 0.9, kFitP20, kFitP90, 0, min, likely, max);
  EXPECT_EQ(min, kAltUnsolved);
  EXPECT_EQ(likely, kAltUnsolved);
  EXPECT_EQ(max, kAltUnsolved);
}

// Triples of either sign and skew back from two of their percentiles and
// one natural parameter.
TEST(PertFitsTest, TwoPercentilesAndOneParameterGiveTheTriple) {
  const struct {
    PertTestTriple t;
    double pLo, pHi;
  } cases[] = {
      {{0, 3, 12}, 0.1, 0.9},       {{0, 3, 12}, 0.25, 0.75},    {{0, 3, 12}, 0.05, 0.5},
      {{2, 9, 10}, 0.1, 0.9},       {{2, 9, 10}, 0.25, 0.75},    {{-5, -4, 20}, 0.1, 0.9},
      {{-5, -4, 20}, 0.05, 0.5},    {{100, 150, 400}, 0.1, 0.9}, {{100, 150, 400}, 0.05, 0.5},
      {{-30, -10, -1}, 0.25, 0.75}, {{-30, -10, -1}, 0.05, 0.5},
  };
  for (const auto& c : cases) {
    const double xLo = pertTestPercentile(c.t, c.pLo);
    const double xHi = pertTestPercentile(c.t, c.pHi);
    const double near = 1e-6 * (c.t.max - c.t.min);
    double min, likely, max;
    // Given in either order.
    pertFromTwoPercentilesAndMin(c.pHi, c.pLo, xHi, xLo, c.t.min, likely, max);
    EXPECT_NEAR(likely, c.t.likely, near) << c.t.min << " min given " << c.pLo;
    EXPECT_NEAR(max, c.t.max, near) << c.t.min << " min given " << c.pLo;
    pertFromTwoPercentilesAndMax(c.pLo, c.pHi, xLo, xHi, c.t.max, min, likely);
    EXPECT_NEAR(min, c.t.min, near) << c.t.max << " max given " << c.pLo;
    EXPECT_NEAR(likely, c.t.likely, near) << c.t.max << " max given " << c.pLo;
    pertFromTwoPercentilesAndLikely(c.pLo, c.pHi, xLo, xHi, c.t.likely, min, max);
    EXPECT_NEAR(min, c.t.min, near) << c.t.likely << " likely given " << c.pLo;
    EXPECT_NEAR(max, c.t.max, near) << c.t.likely << " likely given " << c.pLo;
  }
}

// A min above the lower percentile value: every trial is refused.
TEST(PertFitsTest, GivenMinAboveALowerPercentileFindsNothing) {
  double likely, max;
  pertFromTwoPercentilesAndMin(0.1, 0.9, kFitP10, kFitP90, 2, likely, max);
  EXPECT_EQ(likely, kAltUnsolved);
  EXPECT_EQ(max, kAltUnsolved);
}

}  // namespace
}  // namespace kelvo
