/*
 * Checks the double triangular, the Kumaraswamy and the reciprocal distributions, all of which
 * live on a finite interval. Moments, densities and quantiles are compared with closed forms, and
 * edge cases of the parameters, of u and of the bounds are tried both on the distribution objects
 * and directly on a CVariateGenerator. The sums show which family switches to a normal
 * approximation for many terms and which keeps drawing term by term.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/numeric/NonFinite.h"
#include "tests/kelvomod/distributions/families/GammaBetaFactory.h"

namespace kelvo {
namespace {

// The last parameter is the probability below the likely value, and each side is a triangle with
// its own mass. With 0.5 on each side of width 5, both sides peak at 2 * 0.5 / 5 = 0.2.
TEST(BoundedFamily, DoubleTriangular) {
  CDblTriangDist even(0.0, 5.0, 10.0, 0.5);
  EXPECT_DOUBLE_EQ(even.mean(), 5.0);
  EXPECT_DOUBLE_EQ(even.cdf(5.0), 0.5);
  EXPECT_DOUBLE_EQ(even.pdf(4.999999), 0.2 * 4.999999 / 5.0);
  EXPECT_DOUBLE_EQ(even.pdf(5.0), 0.2);
  EXPECT_DOUBLE_EQ(even.inverseCdf(0.5), 5.0);
  // The variance and the kurtosis are NaN even for a valid distribution, so callers must be ready
  // for that.
  EXPECT_TRUE(std::isnan(even.variance()));
  EXPECT_TRUE(std::isnan(even.kurtosis()));
  // Unequal masses make the density jump at the likely value: the left side climbs to 2 * 0.8 / 2
  // = 0.8 and the right side starts at 2 * 0.2 / 8 = 0.05. The value at 2 itself belongs to the
  // right side.
  CDblTriangDist skewed(0.0, 2.0, 10.0, 0.8);
  EXPECT_DOUBLE_EQ(skewed.mean(), 2.0);
  EXPECT_DOUBLE_EQ(skewed.cdf(2.0), 0.8);
  EXPECT_NEAR(skewed.pdf(2.0 - 1e-12), 0.8, 1e-11);
  EXPECT_DOUBLE_EQ(skewed.pdf(2.0), 0.05);
  // On the left side cdf(x) = 0.8 (x / 2)^2, which reaches 0.5 at x = sqrt(2.5).
  EXPECT_DOUBLE_EQ(skewed.median(), std::sqrt(2.5));
}

TEST(BoundedFamily, DoubleTriangularProbabilityAtTheEnds) {
  // The distribution object refuses probabilities of 0 and 1, while the generator's own function
  // accepts them and refuses only values outside [0, 1], such as 1.5 below.
  EXPECT_FALSE(CDblTriangDist(0.0, 2.0, 10.0, 0.0).isValid());
  EXPECT_FALSE(CDblTriangDist(0.0, 2.0, 10.0, 1.0).isValid());
  CVariateGenerator g;
  // prob 0: u = 0 gives likely, not 0/0.
  EXPECT_EQ(g.drawDblTriang(0.0, 2.0, 10.0, 0.0, -kInf, kInf, 0.0, 0.0, false), 2.0);
  // With all the mass on the left, u = 1 ends exactly at the likely value.
  EXPECT_EQ(g.drawDblTriang(0.0, 2.0, 10.0, 1.0, -kInf, kInf, 0.0, 1.0, false), 2.0);
  EXPECT_TRUE(std::isnan(g.drawDblTriang(0.0, 2.0, 10.0, 1.5, -kInf, kInf, 0.0, 0.5, false)));
}

// A negative lower bound has to count as a real bound. Without it u = 0 would give the minimum of
// -10, well below -5.
TEST(BoundedFamily, DrawsRespectALowerBoundBelowZero) {
  CVariateGenerator g;
  for (int i = 0; i <= 50; ++i) {
    const double u = i / 50.0;
    EXPECT_GE(g.drawDblTriang(-10.0, 0.0, 10.0, 0.5, -5.0, kInf, 0.0, u, false), -5.0);
    EXPECT_GE(g.drawKumaraswamy(2.0, 3.0, -10.0, 10.0, -5.0, kInf, 0.0, u, false), -5.0);
  }
}

TEST(BoundedFamily, KumaraswamyMoments) {
  // Shapes 1 and 1 reduce the distribution to the uniform: variance 1/12, kurtosis 1.8 and no
  // single mode.
  CKumaraswamyDist uniform(1.0, 1.0, 0.0, 1.0);
  EXPECT_DOUBLE_EQ(uniform.mean(), 0.5);
  EXPECT_NEAR(uniform.variance(), 1.0 / 12.0, 1e-15);
  EXPECT_NEAR(uniform.skewness(), 0.0, 1e-12);
  EXPECT_NEAR(uniform.kurtosis(), 1.8, 1e-12);
  EXPECT_TRUE(std::isnan(uniform.mode()));
  // On the unit interval the cdf is 1 - (1 - x^2)^3. The mode is sqrt(1/5) and the median sqrt(1 -
  // 0.5^(1/3)), both then scaled by the width of 10.
  CKumaraswamyDist k(2.0, 3.0, 0.0, 10.0);
  EXPECT_NEAR(k.mean(), 32.0 / 7.0, 1e-13);
  EXPECT_NEAR(k.variance(), 4.102040816326531, 1e-12);
  EXPECT_NEAR(k.skewness(), 0.0711194, 1e-7);
  EXPECT_NEAR(k.kurtosis(), 2.265752, 1e-6);
  EXPECT_DOUBLE_EQ(k.mode(), std::sqrt(20.0));
  EXPECT_NEAR(k.median(), 4.542020189474066, 1e-14);
}

TEST(BoundedFamily, Reciprocal) {
  // The upper end e makes the logarithm of the ratio of the ends 1, so the density is simply 1/x:
  // the mean is e - 1, cdf(2) is ln 2 and the median is the geometric mean of the ends.
  CReciprocalDist r(1.0, std::exp(1.0));
  EXPECT_NEAR(r.mean(), std::exp(1.0) - 1.0, 1e-15);
  EXPECT_NEAR(r.variance(), 0.24203560745276537, 1e-15);
  EXPECT_NEAR(r.skewness(), 0.3441153, 1e-7);
  EXPECT_NEAR(r.kurtosis(), 1.9297499, 1e-7);
  EXPECT_NEAR(r.median(), std::sqrt(std::exp(1.0)), 1e-15);
  EXPECT_EQ(r.mode(), 1.0);
  EXPECT_NEAR(r.cdf(2.0), std::log(2.0), 1e-15);
}

TEST(BoundedFamily, QuantilesOutsideTheUnitIntervalAreNaN) {
  const double dbl[] = {0.0, 2.0, 10.0, 0.8};
  const double kum[] = {2.0, 3.0, 1.0, 10.0};
  const double rec[] = {1.0, 10.0};
  const struct {
    const char* family;
    const double* params;
    double lo;
    double hi;
  } cases[] = {{"dblTriang", dbl, 0.0, 10.0}, {"kumaraswamy", kum, 1.0, 10.0},
               {"reciprocal", rec, 1.0, 10.0}};
  for (const auto& c : cases) {
    auto d = test::makeGammaBetaFamily(c.family, c.params);
    EXPECT_TRUE(std::isnan(d->inverseCdf(-0.1))) << c.family;
    EXPECT_TRUE(std::isnan(d->inverseCdf(1.1))) << c.family;
    EXPECT_DOUBLE_EQ(d->inverseCdf(0.0), c.lo) << c.family;
    EXPECT_DOUBLE_EQ(d->inverseCdf(1.0), c.hi) << c.family;
    // The density is 0 on the lower end itself, also for the reciprocal, whose density is highest
    // just above it and whose mode() returns that end.
    EXPECT_EQ(d->pdf(c.lo), 0.0) << c.family;
    EXPECT_EQ(d->cdf(c.hi), 1.0) << c.family;
  }
}

TEST(BoundedFamily, Sums) {
  CDblTriangDist d(0.0, 2.0, 10.0, 0.8);
  EXPECT_EQ(d.sampleSum(0, 0.0, kInf), 0.0);
  // A frequency that always draws 3, and a limit of 1 that caps every term.
  CDblTriangDist three(3.0, 3.0, 3.0, 0.5);
  CReciprocalDist r(1.0, 2.0);
  // The deductible comes off before the limit applies. A term lies in [1, 2], so at least 0.5 is
  // left after the deductible of 0.5, each term is capped at 0.25, and three of them make 0.75.
  EXPECT_DOUBLE_EQ(r.sampleCompound(&three, 0.5, 0.25), 0.75);
  EXPECT_TRUE(std::isnan(r.sampleCompound(nullptr, 0.0, kInf)));
  CVariateGenerator g;
  // The double triangular never approximates: with limit +inf and u = 0.5
  // far above the threshold its sum still varies with the fresh uniforms.
  const double a =
      g.sumDblTriang(0.0, 2.0, 10.0, 0.8, -kInf, kInf, 0.0, 0.5, 1000, 0.0, kInf, false);
  // The arguments are those of the first sum; only the generator has moved on, so a result that
  // depended on u alone would come out equal.
  const double b =
      g.sumDblTriang(0.0, 2.0, 10.0, 0.8, -kInf, kInf, 0.0, 0.5, 1000, 0.0, kInf, false);
  EXPECT_NE(a, b);
  // The reciprocal does: u = 0.5 gives count * mean.
  EXPECT_NEAR(g.sumReciprocal(1.0, 2.0, -kInf, kInf, 0.0, 0.5, 1000, 0.0, kInf, false),
              1000.0 / std::log(2.0), 1e-9);
}

TEST(BoundedFamily, NamesAndCodes) {
  std::wstring out;
  CDblTriangDist d(0.0, 2.0, 10.0, 0.8);
  d.formulaText(&out);
  EXPECT_EQ(out, L"QorDblTriang(0, 2, 10, 0.8)");
  // The string still holds the previous formula, so an empty result shows that the invalid
  // distribution cleared it.
  CDblTriangDist(0.0, 2.0, 10.0, 0.0).formulaText(&out);
  EXPECT_EQ(out, L"");
  ParamCode codes[4];
  d.paramCodes(codes);
  EXPECT_EQ(codes[0], 13);
  EXPECT_EQ(codes[3], 9);
  std::wstring symbols[4];
  d.paramSymbols(symbols);
  EXPECT_EQ(symbols[3], L"pr");
  CKumaraswamyDist(2.0, 3.0, 0.0, 10.0).helpText(&out);
  // Only the first 30 characters are pinned; the rest of the help text may change without touching
  // this test.
  EXPECT_EQ(out.substr(0, 30), L"QorKumaraswamy is a very flexi");
  EXPECT_EQ(CReciprocalDist(1.0, 2.0).kind, 72);
}

}  // namespace
}  // namespace kelvo
