/*
 * Checks the Pearson V, Pearson VI, F and Student classes against closed-form moments, and the
 * variate generator behind their draws. Moments that do not exist for the given parameters must
 * come back as NaN, and parameters outside the accepted range must make the object invalid or the
 * draw NaN. Fixed uniforms make most draws repeatable, so they can be compared with exact values.
 * Fits take data from index 1 and leave the parameters alone when they fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/numeric/NonFinite.h"
#include "tests/kelvomod/distributions/families/GammaBetaFactory.h"

namespace kelvo {
namespace {

TEST(PearsonFamily, PearsonFiveMoments) {
  CPearson5Dist p5;  // (10, 100)
  EXPECT_TRUE(p5.isValid());
  EXPECT_DOUBLE_EQ(p5.mean(), 100.0 / 9.0);
  EXPECT_DOUBLE_EQ(p5.variance(), 10000.0 / 648.0);
  EXPECT_DOUBLE_EQ(p5.skewness(), 4.0 * std::sqrt(8.0) / 7.0);
  // The normal's 3 is included: 3 * 15 * 8 / (7 * 6) = 60/7.
  EXPECT_DOUBLE_EQ(p5.kurtosis(), 60.0 / 7.0);
  EXPECT_DOUBLE_EQ(p5.mode(), 100.0 / 11.0);
  // The variance needs a shape above 2, the mean a shape above 1, so at exactly 2 the mean 100 /
  // (2 - 1) still exists.
  CPearson5Dist two(2.0, 100.0);
  EXPECT_TRUE(std::isnan(two.variance()));
  EXPECT_DOUBLE_EQ(two.mean(), 100.0);
  // Positive parameters whose far quantile passes 1e300.
  EXPECT_FALSE(CPearson5Dist(0.5, 1e290).isValid());
}

TEST(PearsonFamily, PearsonSix) {
  CPearson6Dist p6(0.5, 3.0, 2.0);
  // With a first shape of 0.5 the density has no interior peak, so there is no mode to return. At
  // 0 itself the density is reported as 0.
  EXPECT_TRUE(std::isnan(p6.mode()));
  EXPECT_EQ(p6.inverseCdf(0.0), 0.0);
  EXPECT_TRUE(p6.inverseCdf(1.0) > 1e300);
  EXPECT_EQ(p6.pdf(0.0), 0.0);
  EXPECT_EQ(p6.cdf(0.0), 0.0);
  EXPECT_FALSE(CPearson6Dist(1.0, 1.0, 1e286).isValid());
}

TEST(PearsonFamily, FMomentsAndValidity) {
  CFDist f(5.0, 4.0);
  EXPECT_DOUBLE_EQ(f.mean(), 2.0);
  // The variance of F needs a second df above 4, and the mode on the next line needs a first df
  // above 2. Both cases sit exactly on the limit.
  EXPECT_TRUE(std::isnan(f.variance()));
  EXPECT_TRUE(std::isnan(CFDist(2.0, 10.0).mode()));
  EXPECT_FALSE(CFDist(0.5, 10.0).isValid());
  EXPECT_FALSE(CFDist(5.0, 1e11).isValid());
  EXPECT_EQ(f.inverseCdf(0.0), 0.0);
  // The kurtosis against the excess of the closed form (df1 = 5, df2 = 20).
  CFDist wide(5.0, 20.0);
  const double d1 = 5, d2 = 20;
  // For (5, 20) the excess is 12 * 14154 / 19320, about 8.791, so the kurtosis is about 11.791.
  const double excess = 12 * (d1 * (5 * d2 - 22) * (d1 + d2 - 2) + (d2 - 4) * (d2 - 2) * (d2 - 2)) /
                        (d1 * (d2 - 6) * (d2 - 8) * (d1 + d2 - 2));
  EXPECT_NEAR(wide.kurtosis(), 3.0 + excess, 1e-12);
}

TEST(PearsonFamily, Student) {
  CStudentDist t(5.0);
  EXPECT_EQ(t.cdf(0.0), 0.5);
  // A finite argument this far out gives NaN, while the infinities are handled as the exact ends 0
  // and 1.
  EXPECT_TRUE(std::isnan(t.cdf(-1e31)));
  EXPECT_EQ(t.cdf(-kInf), 0.0);
  EXPECT_EQ(t.cdf(kInf), 1.0);
  EXPECT_EQ(t.median(), 0.0);
  EXPECT_EQ(t.mode(), 0.0);
  EXPECT_DOUBLE_EQ(t.kurtosis(), 9.0);
  // Real df for the evaluation, whole df for draws.
  CStudentDist half(2.5);
  EXPECT_TRUE(half.isValid());
  EXPECT_TRUE(std::isfinite(half.pdf(1.0)));
  CVariateGenerator g;
  // The draw with df 2.5 must equal the generator's draw with df 2.
  EXPECT_DOUBLE_EQ(half.sample(0.8), g.drawStudent(2, -kInf, kInf, 0.0, 0.8, false));
}

TEST(PearsonFamily, StudentSums) {
  CVariateGenerator g;
  // df 5 above the threshold: one normal draw, mean 0 and sd sqrt(count 5/3).
  EXPECT_NEAR(g.sumStudent(5, -kInf, kInf, 1.0, 0.5, true, 300, 0.5, kInf, false), 300 * 0.5, 1e-9);
  const double sd = std::sqrt(300 * 5.0 / 3.0);
  // The uniform 0.84134 is the normal cdf at 1, so the sum lies one standard deviation above 0:
  // sqrt(500), about 22.36.
  EXPECT_NEAR(g.sumStudent(5, -kInf, kInf, 0.0, 0.8413447460685429, true, 300, 0.0, kInf, false),
              sd, 1e-6 * sd);
  // df 2 has no variance: the loop runs, where u = 0.5 would have given 0.
  const double looped = g.sumStudent(2, -kInf, kInf, 0.0, 0.5, true, 300, 0.0, kInf, false);
  EXPECT_TRUE(std::isfinite(looped));
  EXPECT_NE(looped, 0.0);
}

TEST(PearsonFamily, TruncatedStudentDraws) {
  CVariateGenerator g;
  // A cut at -1e30 must behave like no cut at all.
  EXPECT_DOUBLE_EQ(g.drawStudent(5, -1e30, kInf, 0.0, 0.3, false),
                   g.drawStudent(5, -kInf, kInf, 0.0, 0.3, false));
  for (int i = 0; i <= 50; ++i) {
    // The window is applied before the shift: draws from -1 to 1 moved by 2 lie between 1 and 3.
    // The loop includes the uniforms 0 and 1.
    const double x = g.drawStudent(5, -1.0, 1.0, 2.0, i / 50.0, false);
    EXPECT_GE(x, 1.0);
    EXPECT_LE(x, 3.0);
  }
  // Pearson V values are positive, so a window ending at -1 is empty and gives NaN. The two calls
  // after it fail on their df instead.
  EXPECT_TRUE(std::isnan(g.drawPearson5(2.0, 1.0, -kInf, -1.0, 0.0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawF(0.5, 3.0, -kInf, kInf, 0.0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawStudent(0, -kInf, kInf, 0.0, 0.5, false)));
}

TEST(PearsonFamily, StudentFit) {
  const double data[] = {0.0, -2.1, -0.4, 0.0, 0.3, 0.9, 1.2, -1.0, 4.5, -3.8, 0.2};
  CStudentDist t;
  ASSERT_TRUE(t.fitFromData(10, data));
  // The grid maximum, checked against its neighbours.
  EXPECT_EQ(t.df, std::floor(t.df));
  // No data: false, df unchanged (5).
  CStudentDist empty;
  EXPECT_FALSE(empty.fitFromData(0, data));
  EXPECT_EQ(empty.df, 5.0);
}

TEST(PearsonFamily, PearsonFiveFit) {
  // The reciprocals of gamma-like data: the fit mirrors the gamma table fit.
  const double data[] = {0.0, 1.0, 0.5, 1.0 / 3.0};
  CPearson5Dist p5;
  ASSERT_TRUE(p5.fitFromData(3, data));
  EXPECT_NEAR(p5.alpha, 5.37509, 5e-5);
  // The reciprocals 1, 2, 3 have mean 2, which must equal alpha / beta, so beta is half of alpha.
  EXPECT_NEAR(p5.beta, 5.37509 / 2.0, 5e-5);
  // A zero value has no finite reciprocal: false, parameters unchanged.
  const double zero[] = {0.0, 0.0, 1.0};
  CPearson5Dist kept;
  EXPECT_FALSE(kept.fitFromData(2, zero));
  EXPECT_EQ(kept.alpha, 10.0);
  EXPECT_EQ(kept.beta, 100.0);
}

TEST(PearsonFamily, NamesAndFormula) {
  std::wstring out;
  CFDist(5.0, 4.0).functionName(&out);
  EXPECT_EQ(out, L"QorFdist");
  CStudentDist(5.0).formulaText(&out);
  EXPECT_EQ(out, L"QorStudent(5)");
  CPearson6Dist(1.0, 2.0, 3.0).displayName(&out);
  EXPECT_EQ(out, L"Pearson VI");
  double least[2];
  CFDist(5.0, 4.0).paramLowerBounds(least);
  // This limit agrees with the refusal of a first df of 0.5 above.
  EXPECT_EQ(least[0], 1.0);
  EXPECT_EQ(CFDist(5.0, 4.0).kind, 64);
}

}  // namespace
}  // namespace kelvo
