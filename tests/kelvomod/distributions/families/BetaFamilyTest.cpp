/*
 * Checks the beta distribution and its relatives: the beta on given ends, the Pert and the
 * subjective beta, the last two of which derive their shapes from more intuitive parameters.
 * Moments and derived shapes are compared with values worked out by hand, and draws and sums are
 * also requested straight from a CVariateGenerator with a fixed u. The fitting tests lean on a
 * table of precomputed rows, a few of which are pinned here. A fit that fails must return false
 * and leave the parameters alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/BetaFitTable.h"
#include "kelvomod/distributions/families/BetaMath.h"
#include "kelvomod/numeric/NonFinite.h"
#include "tests/kelvomod/distributions/families/GammaBetaFactory.h"

namespace kelvo {
namespace {

TEST(BetaFamily, DefaultMoments) {
  CBetaDist beta;  // (1.5, 3)
  EXPECT_DOUBLE_EQ(beta.mean(), 1.0 / 3.0);
  EXPECT_NEAR(beta.variance(), 0.0404040404040404, 1e-15);
  EXPECT_NEAR(beta.skewness(), 0.5102499677, 1e-10);
  EXPECT_NEAR(beta.kurtosis(), 2.538461538461538, 1e-14);
  EXPECT_DOUBLE_EQ(beta.mode(), 0.2);
  CBetaGeneralDist general;  // (1.5, 3, 0, 10)
  EXPECT_DOUBLE_EQ(general.mean(), 10.0 / 3.0);
  EXPECT_NEAR(general.variance(), 4.040404040404040, 1e-13);
  EXPECT_DOUBLE_EQ(general.mode(), 2.0);
}

TEST(BetaFamily, Modes) {
  EXPECT_DOUBLE_EQ(CBetaDist(1.0, 1.0).kurtosis(), 1.8);
  // Shapes 1 and 1 give a flat density, so there is no single mode.
  EXPECT_TRUE(std::isnan(CBetaDist(1.0, 1.0).mode()));
  // With both shapes below 1 the density rises towards both ends. CBetaDist then reports 0, while
  // CBetaGeneralDist reports NaN for the same shapes; callers cannot treat the two alike.
  EXPECT_EQ(CBetaDist(0.5, 0.5).mode(), 0.0);
  EXPECT_TRUE(std::isnan(CBetaGeneralDist(0.5, 0.5, 0.0, 1.0).mode()));
  EXPECT_EQ(CBetaDist(2.0, 0.5).mode(), 1.0);
  // When one shape is 1 and the other 2 the density is a straight line, and the mode is the end
  // where it is highest.
  EXPECT_EQ(CBetaGeneralDist(2.0, 1.0, 3.0, 7.0).mode(), 7.0);
  EXPECT_EQ(CBetaGeneralDist(1.0, 2.0, 3.0, 7.0).mode(), 3.0);
}

// The mean weights the likely value four times: (0 + 4 * 1 + 10) / 6 = 7/3. The shapes follow from
// its position: 6 * (7/3) / 10 = 1.4 and 6 - 1.4 = 4.6.
TEST(BetaFamily, Pert) {
  CPertDist pert(0.0, 1.0, 10.0);
  EXPECT_NEAR(pert.mean(), 7.0 / 3.0, 1e-15);
  EXPECT_NEAR(pert.a1, 1.4, 1e-15);
  EXPECT_NEAR(pert.a2, 4.6, 1e-15);
  EXPECT_NEAR(pert.variance(), 2.5555555555555556, 1e-14);
  EXPECT_EQ(pert.mode(), 1.0);
  // The variance formula equals the beta variance of the derived shapes.
  EXPECT_NEAR(pert.variance(), 100.0 * betaVariance(pert.a1, pert.a2), 1e-13);
}

// Equal ends leave no width to divide by when the shapes are derived, yet the distribution is
// valid and each quantile is the point itself. The shift is added by sample() and not by
// inverseCdf().
TEST(BetaFamily, PertWithoutWidth) {
  CPertDist point(5.0, 5.0, 5.0);
  EXPECT_TRUE(point.isValid());
  EXPECT_EQ(point.inverseCdf(0.3), 5.0);
  point.shift = 2.0;
  EXPECT_EQ(point.sample(0.7), 7.0);
}

TEST(BetaFamily, Subjective) {
  // The arguments are minimum, likely value, mean and maximum. The first shape is 2 (3 - 0)(5 - 2)
  // / ((3 - 2)(10 - 0)) = 1.8, with 5 the middle of the range; the second is 1.8 * (10 - 3) / (3 -
  // 0) = 4.2.
  CBetaSubjDist subj(0.0, 2.0, 3.0, 10.0);
  EXPECT_TRUE(subj.isValid());
  EXPECT_DOUBLE_EQ(subj.mid, 5.0);
  EXPECT_NEAR(subj.a1, 1.8, 1e-15);
  EXPECT_NEAR(subj.a2, 4.2, 1e-14);
  EXPECT_NEAR(subj.variance(), 3.0, 1e-14);
  // The likely value 2 lies below the middle 5 but the mean 6 above it, and such a pair is
  // refused.
  EXPECT_FALSE(CBetaSubjDist(0.0, 2.0, 6.0, 10.0).isValid());
  // Likely value, mean and middle coincide, so the shape formula would be 0/0. Shapes of 1 and 1
  // are used instead, which is the uniform with variance 100/12.
  CBetaSubjDist symmetric(0.0, 5.0, 5.0, 10.0);
  EXPECT_TRUE(symmetric.isValid());
  EXPECT_EQ(symmetric.a1, 1.0);
  EXPECT_EQ(symmetric.a2, 1.0);
  EXPECT_NEAR(symmetric.variance(), 100.0 / 12.0, 1e-13);
  EXPECT_EQ(symmetric.skewness(), 0.0);
}

TEST(BetaFamily, DensityIsZeroAtTheEndsEvenWhereUnbounded) {
  // The trailing 0 and 1 are the ends for betaGeneral, chosen so that both families describe the
  // same distribution and share one set of expectations.
  const double shapes[][4] = {{0.5, 0.5, 0, 1}, {2, 3, 0, 1}};
  for (const auto& p : shapes) {
    for (const char* family : {"beta", "betaGeneral"}) {
      auto d = test::makeGammaBetaFamily(family, p);
      EXPECT_EQ(d->pdf(0.0), 0.0) << family;
      EXPECT_EQ(d->pdf(1.0), 0.0) << family;
      EXPECT_EQ(d->cdf(0.0), 0.0) << family;
      EXPECT_EQ(d->cdf(1.0), 1.0) << family;
    }
  }
  CBetaGeneralDist general(2.0, 3.0, -1.0, 4.0);
  EXPECT_DOUBLE_EQ(general.inverseCdf(0.0), -1.0);
  EXPECT_DOUBLE_EQ(general.inverseCdf(1.0), 4.0);
}

TEST(BetaFamily, TruncatedDraws) {
  CVariateGenerator g;
  // The integer counter makes u hit 0 and 1 exactly, the two values most likely to land on or past
  // a bound.
  for (int i = 0; i <= 50; ++i) {
    const double x = g.drawBeta(2.0, 3.0, 0.2, 0.5, 0.0, i / 50.0, false);
    EXPECT_GE(x, 0.2);
    EXPECT_LE(x, 0.5);
  }
  // Crossed bounds, a shape of 0 and a truncation range that misses the support each give NaN.
  EXPECT_TRUE(std::isnan(g.drawBeta(2.0, 3.0, 0.7, 0.6, 0.0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawBeta(0.0, 3.0, -kInf, kInf, 0.0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawBetaGeneral(2.0, 3.0, 0.0, 1.0, 1.5, 2.0, 0.0, 0.5, false)));
  // Equal ends are settled before the shapes are looked at, so the NaN shape does not matter: 4
  // plus the shift of 1 is 5.
  EXPECT_EQ(g.drawBetaGeneral(kNaN, 3.0, 4.0, 4.0, -kInf, kInf, 1.0, 0.5, false), 5.0);
}

TEST(BetaFamily, SumAboveTheThresholdIsOneNormalDraw) {
  CVariateGenerator g;
  // u = 0.5 gives the normal mean: count * m + count * (shift - deductible).
  EXPECT_NEAR(g.sumBeta(1.5, 3.0, -kInf, kInf, 1.0, 0.5, 200, 0.25, kInf, false),
              200.0 / 3.0 + 200 * 0.75, 1e-9);
  // The mean of one term is 10/3, so 200 terms give 2000/3.
  EXPECT_NEAR(g.sumBetaGeneral(1.5, 3.0, 0.0, 10.0, -kInf, kInf, 0.0, 0.5, 200, 0.0, kInf, false),
              2000.0 / 3.0, 1e-9);
  // A sum of no terms is 0, whatever u is.
  EXPECT_EQ(g.sumBeta(1.5, 3.0, -kInf, kInf, 0.0, 0.5, 0, 0.0, kInf, false), 0.0);
}

// Feeds the fit two values whose geometric mean, and that of their complements, is 0.25.
// FitTableRowsQuoted expects shapes 0.5 and 0.5 in the row for that pair, and the fit must arrive
// there.
TEST(BetaFamily, GeometricMeanFit) {
  // Both geometric means 0.25: x (1 - x) = 1/16 at x = (2 -+ sqrt 3)/4,
  // nudged just below so that rounding cannot carry them past the row.
  const double lo = (2.0 - std::sqrt(3.0)) / 4.0 * (1.0 - 1e-9);
  const double data[] = {0.0, lo, 1.0 - lo};
  CBetaDist beta;
  ASSERT_TRUE(beta.fitFromData(2, data));
  EXPECT_NEAR(beta.alpha1, 0.5, 1e-6);
  EXPECT_NEAR(beta.alpha2, 0.5, 1e-6);
  // 1.2 lies outside the unit interval, where a beta has no mass, so the fit is refused.
  const double outside[] = {0.0, 0.5, 1.2};
  EXPECT_FALSE(beta.fitFromData(2, outside));
}

// The geometric means of the data and of their complements are about 0.410 and 0.590. Their sum of
// 0.9999 is closer to 1 than that of any row quoted in FitTableRowsQuoted, where it reaches 0.99.
TEST(BetaFamily, ConcentratedDataFitNoRowAndKeepTheShapes) {
  const double data[] = {0.0, 0.40, 0.41, 0.42};
  CBetaDist beta(2.0, 7.0);
  EXPECT_FALSE(beta.fitFromData(3, data));
  EXPECT_EQ(beta.alpha1, 2.0);
  EXPECT_EQ(beta.alpha2, 7.0);
}

TEST(BetaFamily, GeneralFit) {
  const double data[] = {0.0, 1.0, 2.0, 3.0, 4.0, 6.0};
  CBetaGeneralDist general;
  // The ends are placed beyond the extreme values by the gap to their neighbours: 1 - (2 - 1) = 0
  // and 6 + (6 - 4) = 8. The support must follow the fitted ends.
  ASSERT_TRUE(general.fitFromData(5, data));
  EXPECT_DOUBLE_EQ(general.min, 0.0);  // 2 * 1 - 2
  EXPECT_DOUBLE_EQ(general.max, 8.0);  // 2 * 6 - 4
  EXPECT_EQ(general.supportLower, 0.0);
  EXPECT_EQ(general.supportUpper, 8.0);
  // Too few values or no spread: false, parameters unchanged.
  CBetaGeneralDist kept;
  const double one[] = {0.0, 3.0};
  const double same[] = {0.0, 3.0, 3.0, 3.0};
  EXPECT_FALSE(kept.fitFromData(1, one));
  EXPECT_FALSE(kept.fitFromData(3, same));
  // These are the default parameters, untouched by both failed fits.
  EXPECT_EQ(kept.alpha1, 1.5);
  EXPECT_EQ(kept.max, 10.0);
}

TEST(BetaFamily, FitTableRowsQuoted) {
  const BetaFitRow quoted[] = {{0.01, 0.01, 0.112, 0.112}, {0.01, 0.98, 0.85, 42.126},
                               {0.05, 0.05, 0.18, 0.18},   {0.20, 0.65, 1.016, 2.359},
                               {0.25, 0.25, 0.5, 0.5},     {0.30, 0.50, 1.086, 1.532},
                               {0.45, 0.45, 2.597, 2.597}, {0.49, 0.49, 12.62, 12.62},
                               {0.49, 0.50, 24.873, 25.371}};
  for (const auto& q : quoted) {
    // Without this flag a quoted row missing from the table would pass, since no comparison would
    // run for it.
    bool found = false;
    for (const auto& row : kBetaFitTable) {
      // Exact comparison is intended: the quoted keys have to match the table's doubles bit for
      // bit, not just come near them.
      if (row.g != q.g || row.h != q.h) continue;
      found = true;
      EXPECT_EQ(row.c, q.c) << q.g << ", " << q.h;
      EXPECT_EQ(row.d, q.d) << q.g << ", " << q.h;
    }
    EXPECT_TRUE(found) << q.g << ", " << q.h;
  }
}

TEST(BetaFamily, NamesAndFormula) {
  // One string serves all calls, so each member has to replace the old text and not append to it.
  std::wstring out;
  CPertDist(0.0, 1.0, 10.0).displayName(&out);
  EXPECT_EQ(out, L"Pert (Beta)");
  CBetaSubjDist(0.0, 2.0, 3.0, 10.0).formulaText(&out);
  EXPECT_EQ(out, L"QorBetaSubj(0, 2, 3, 10)");
  CBetaGeneralDist general;
  general.shift = 2.5;
  general.formulaText(&out);
  EXPECT_EQ(out, L"QorBetaGen(1.5, 3, 0, 10, QorShift(2.5))");
  EXPECT_FALSE(general.allowsShiftFit);
  EXPECT_EQ(CBetaSubjDist(0.0, 2.0, 3.0, 10.0).kind, 5);
}

}  // namespace
}  // namespace kelvo
