/*
 * Pins down the gamma, Erlang, chi-square and exponential classes: moments, quantile ends,
 * parameter rounding, fits and names. Draws are checked by giving a class a fixed uniform and
 * calling the generator's own draw function with the parameters the class should have passed on.
 * The sum tests use the same idea to tell a closed form from a term-by-term loop or a normal
 * approximation. Data for a fit starts at index 1, so the leading 0 in the arrays is a filler.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/FitShapeTable.h"
#include "kelvomod/numeric/NonFinite.h"
#include "tests/kelvomod/distributions/families/GammaBetaFactory.h"

namespace kelvo {
namespace {

// The starting text shows up in the result if formulaText leaves the string alone, so an expected
// empty string proves that it was cleared.
std::wstring gammaFamilyFormula(const CDist& d) {
  std::wstring out = L"untouched";
  d.formulaText(&out);
  return out;
}

TEST(GammaFamily, MomentsAndModes) {
  // With alpha = 4 and beta = 1 the skewness is 2 / sqrt(4) = 1 and the mode (4 - 1) * 1 = 3.
  // Kurtosis is the full one, 3 + 6/4 = 4.5, not the excess.
  CGammaDist gamma;  // (4, 1)
  EXPECT_DOUBLE_EQ(gamma.mean(), 4.0);
  EXPECT_DOUBLE_EQ(gamma.variance(), 4.0);
  EXPECT_DOUBLE_EQ(gamma.skewness(), 1.0);
  EXPECT_DOUBLE_EQ(gamma.kurtosis(), 4.5);
  EXPECT_DOUBLE_EQ(gamma.mode(), 3.0);
  // Shape 1 is the exponential: every moment agrees.
  CGammaDist one(1.0, 2.0);
  CExpoDist expo(2.0);
  EXPECT_DOUBLE_EQ(one.mean(), expo.mean());
  EXPECT_DOUBLE_EQ(one.variance(), expo.variance());
  EXPECT_DOUBLE_EQ(one.skewness(), expo.skewness());
  EXPECT_DOUBLE_EQ(one.kurtosis(), 9.0);
  EXPECT_DOUBLE_EQ(expo.kurtosis(), 9.0);
}

TEST(GammaFamily, ChiSquareWithRealDf) {
  CChiSqDist chi(5.7);
  EXPECT_TRUE(chi.isValid());
  // The mode uses the whole part of df, 5 - 2 = 3, while the mean on the next line keeps 5.7.
  EXPECT_DOUBLE_EQ(chi.mode(), 3.0);
  EXPECT_DOUBLE_EQ(chi.mean(), 5.7);
  EXPECT_EQ(gammaFamilyFormula(chi), L"QorChiSquare(5.7)");
  EXPECT_FALSE(CChiSqDist(0.5).isValid());
  EXPECT_EQ(gammaFamilyFormula(CChiSqDist(0.5)), L"");
  EXPECT_EQ(chi.inverseCdf(0.0), 0.0);
  // The upper end is the largest double here, whereas the exponential class returns infinity at 1.
  EXPECT_EQ(chi.inverseCdf(1.0), std::numeric_limits<double>::max());
  // Draws use df 5: shape 2.5, scale 2.
  CVariateGenerator g;
  // An explicit u of 0.3 takes the place of a random uniform, so the two separate generators must
  // agree without a common seed.
  EXPECT_DOUBLE_EQ(chi.sample(0.3), g.drawGamma(2.5, 2.0, -kInf, kInf, 0.0, 0.3, false));
}

TEST(GammaFamily, ErlangRoundsForDensityAndFloorsForDraws) {
  CErlangDist erlang(2.6, 1.0);
  // 2.6 rounds to 3, and the shape 3 probability at 2 is 1 - e^-2 * (1 + 2 + 2) = 0.3233. The
  // quantile keeps 2.6, so cdf and inverseCdf are not inverses of each other for a fractional m.
  EXPECT_DOUBLE_EQ(erlang.cdf(2.0), 0.32332358381693654);  // shape 3
  EXPECT_NEAR(erlang.inverseCdf(0.5), 2.2753393369838704, 1e-13);  // shape 2.6
  EXPECT_DOUBLE_EQ(erlang.mean(), 2.6);
  CVariateGenerator g;
  EXPECT_DOUBLE_EQ(erlang.sample(0.4), g.drawGamma(2.0, 1.0, -kInf, kInf, 0.0, 0.4, false));
  EXPECT_FALSE(CErlangDist(0.9, 1.0).isValid());
}

TEST(GammaFamily, Exponential) {
  CExpoDist expo(2.0);
  EXPECT_DOUBLE_EQ(expo.pdf(0.0), 0.5);
  EXPECT_EQ(expo.cdf(0.0), 0.0);
  EXPECT_DOUBLE_EQ(expo.median(), 2.0 * std::log(2.0));
  // 1 is a legal probability with an infinite quantile; values outside 0 to 1 give NaN instead.
  EXPECT_EQ(expo.inverseCdf(1.0), kInf);
  EXPECT_TRUE(std::isnan(expo.inverseCdf(1.5)));
  EXPECT_TRUE(std::isnan(expo.inverseCdf(-0.1)));
  // 1 - e^-x keeps its digits for tiny x.
  EXPECT_DOUBLE_EQ(expo.cdf(1e-20), 5e-21);
  EXPECT_FALSE(CExpoDist(1e299).isValid());
}

TEST(GammaFamily, GammaTypeDensitiesAreZeroAtZero) {
  for (const char* family : {"gamma", "erlang", "chiSq"}) {
    // The shape of 3 matters: a gamma density is 0 at the origin only for shapes above 1. chiSq
    // reads the 3 as its df, which gives shape 1.5, and ignores the second value.
    const double p[] = {3.0, 1.0};
    auto d = test::makeGammaBetaFamily(family, p);
    EXPECT_EQ(d->pdf(0.0), 0.0) << family;
    EXPECT_EQ(d->cdf(0.0), 0.0) << family;
    EXPECT_EQ(d->cdf(kInf), 1.0) << family;
    EXPECT_EQ(d->inverseCdf(0.0), 0.0) << family;
  }
}

TEST(GammaFamily, ExtremeAndNaNParametersGiveNaNNotAHang) {
  EXPECT_TRUE(std::isnan(CGammaDist(kNaN, 1.0).cdf(1.0)));
  EXPECT_TRUE(std::isnan(CGammaDist(kNaN, 1.0).inverseCdf(0.5)));
  // Shapes near 0 and huge return a probability (or NaN), never hang.
  for (double shape : {1e-300, 1e300}) {
    const double f = CGammaDist(shape, 1.0).cdf(1.0);
    EXPECT_TRUE(std::isnan(f) || (f >= 0.0 && f <= 1.0)) << shape;
    (void)CGammaDist(shape, 1.0).inverseCdf(0.5);
  }
  // So small a shape puts practically the whole mass next to 0, and the probability below 1 rounds
  // to exactly 1.
  EXPECT_DOUBLE_EQ(CGammaDist(1e-300, 1.0).cdf(1.0), 1.0);
  CVariateGenerator g;
  EXPECT_TRUE(std::isnan(g.drawGamma(kNaN, 1.0, -kInf, kInf, 0.0, 0.5, false)));
  // A NaN u asks for a fresh uniform.
  EXPECT_TRUE(std::isfinite(g.drawGamma(2.0, 1.0, -kInf, kInf, 0.0, kNaN, false)));
  EXPECT_TRUE(std::isnan(g.drawGamma(2.0, 1.0, 3.0, 2.0, 0.0, 0.5, false)));  // crossed bounds
  // A scale of 0 is refused with NaN rather than drawn as a constant 0.
  EXPECT_TRUE(std::isnan(g.drawExponential(0.0, -kInf, kInf, 0.0, 0.5, false)));
}

TEST(GammaFamily, TruncatedGammaDrawsStayInside) {
  CVariateGenerator g;
  // The uniforms run from 0 to 1 with both ends included, where rounding in the inversion is most
  // likely to step over a bound.
  for (int i = 0; i <= 100; ++i) {
    const double x = g.drawGamma(4.0, 1.0, 2.0, 3.0, 0.0, i / 100.0, false);
    EXPECT_GE(x, 2.0);
    EXPECT_LE(x, 3.0);
  }
  // A lower bound at or below 0 cuts nothing off.
  EXPECT_DOUBLE_EQ(g.drawGamma(4.0, 1.0, -5.0, kInf, 0.0, 0.3, false),
                   g.drawGamma(4.0, 1.0, -kInf, kInf, 0.0, 0.3, false));
}

TEST(GammaFamily, SumsTakeTheClosedFormOnlyWithoutBoundsOrLimit) {
  // Equal scales let gamma shapes add up: ten terms of shape 2 make one draw of shape 20, and 10 *
  // (1.0 - 0.5) = 5 is added. That shortcut does not hold once single terms are cut or capped.
  CVariateGenerator g;
  // Closed form: one gamma draw of shape count * alpha, plus count * (shift - deductible).
  EXPECT_DOUBLE_EQ(g.sumGamma(2.0, 1.5, -kInf, kInf, 1.0, 0.3, true, 10, 0.5, kInf, false),
                   g.drawGamma(20.0, 1.5, -kInf, kInf, 0.0, 0.3, false) + 10 * 0.5);
  // An empty sum is 0 and not NaN.
  EXPECT_EQ(g.sumGamma(2.0, 1.5, -kInf, kInf, 0.0, 0.3, true, 0, 0.0, kInf, false), 0.0);
  // A limit of 0 caps every term of the loop.
  EXPECT_DOUBLE_EQ(g.sumGamma(2.0, 1.5, -kInf, kInf, 0.0, 0.3, true, 10, 0.0, 0.0, false), 0.0);
  // The Erlang closed form floors count * m.
  EXPECT_DOUBLE_EQ(g.sumErlang(2.5, 1.0, -kInf, kInf, 0.0, 0.3, true, 3, 0.0, kInf, false),
                   g.drawGamma(7.0, 1.0, -kInf, kInf, 0.0, 0.3, false));
  // Four exponentials of mean 2 add up to a gamma of shape 4 and scale 2.
  EXPECT_DOUBLE_EQ(g.sumExponential(2.0, -kInf, kInf, 0.0, 0.3, true, 4, 0.0, kInf, false),
                   g.drawGamma(4.0, 2.0, -kInf, kInf, 0.0, 0.3, false));
  // Above the threshold without the closed form: one normal draw.
  EXPECT_DOUBLE_EQ(g.sumGamma(2.0, 1.5, -kInf, kInf, 0.0, 0.5, false, 400, 0.0, kInf, false),
                   400 * 3.0);
}

TEST(GammaFamily, FitsToOneTwoThree) {
  const double data[] = {0.0, 1.0, 2.0, 3.0};
  CGammaDist gamma;
  ASSERT_TRUE(gamma.fitFromData(3, data));
  // The fitted pair keeps the sample mean: 5.37521 * 0.372079 = 2. The Erlang fit below comes out
  // slightly different, so the two need their own expected values.
  EXPECT_NEAR(gamma.alpha, 5.37521, 5e-5);
  EXPECT_NEAR(gamma.beta, 0.372079, 5e-6);
  CErlangDist erlang;
  ASSERT_TRUE(erlang.fitFromData(3, data));
  EXPECT_NEAR(erlang.m, 5.37509, 5e-5);
  EXPECT_NEAR(erlang.beta, 0.372087, 5e-6);
  CExpoDist expo;
  ASSERT_TRUE(expo.fitFromData(3, data));
  EXPECT_DOUBLE_EQ(expo.beta, 2.0);
  CChiSqDist chi;
  ASSERT_TRUE(chi.fitFromData(3, data));
  EXPECT_DOUBLE_EQ(chi.df, 2.0);
}

TEST(GammaFamily, FitWithoutSpreadTakesTheLastTableShape) {
  const double data[] = {0.0, 2.0, 2.0, 2.0};
  CGammaDist gamma;
  ASSERT_TRUE(gamma.fitFromData(3, data));
  // Equal values have no spread, which would call for an infinite shape; the last row of the shape
  // table bounds it at 25.166. beta is then mean / alpha, so the mean stays 2.
  EXPECT_DOUBLE_EQ(gamma.alpha, 25.166);
  EXPECT_DOUBLE_EQ(gamma.beta, 2.0 / 25.166);
}

TEST(GammaFamily, FitsRejectBadData) {
  const double negative[] = {0.0, 1.0, -2.0};
  const double infinite[] = {0.0, 1.0, kInf};
  const double notANumber[] = {0.0, 1.0, kNaN};
  for (const char* family : {"gamma", "erlang", "chiSq", "expo"}) {
    const double p[] = {3.0, 1.0};
    auto d = test::makeGammaBetaFamily(family, p);
    EXPECT_FALSE(d->fitFromData(2, negative)) << family;
    EXPECT_FALSE(d->fitFromData(2, infinite)) << family;
    EXPECT_FALSE(d->fitFromData(2, notANumber)) << family;
    // A count of 0 and a null array must be refused before an element is read.
    EXPECT_FALSE(d->fitFromData(0, negative)) << family;
    EXPECT_FALSE(d->fitFromData(3, nullptr)) << family;
  }
}

TEST(GammaFamily, ShapeTableRowsAndLookup) {
  const struct {
    double g;
    double shape;
  } quoted[] = {{0.01, 0.01}, {1.0, 0.616}, {2.0, 1.138}, {5.0, 2.655},
                {10.0, 5.161}, {20.0, 10.164}, {45.0, 22.665}, {50.0, 25.166}};
  for (const auto& q : quoted) {
    double s = kNaN;
    ASSERT_TRUE(lookupFitShape(q.g, s));
    EXPECT_DOUBLE_EQ(s, q.shape) << q.g;
  }
  // The 7 is a marker: a NaN argument returns false and must leave the output as it was.
  double s = 7.0;
  EXPECT_FALSE(lookupFitShape(kNaN, s));
  EXPECT_EQ(s, 7.0);
  // Arguments beyond the ends of the table succeed and take the first or last shape instead of
  // being extrapolated.
  ASSERT_TRUE(lookupFitShape(1e-9, s));
  EXPECT_EQ(s, 0.01);
  ASSERT_TRUE(lookupFitShape(1e9, s));
  EXPECT_EQ(s, 25.166);
}

TEST(GammaFamily, NamesAndDescriptions) {
  CGammaDist gamma;
  std::wstring name;
  gamma.displayName(&name);
  EXPECT_EQ(name, L"Gamma");
  gamma.functionName(&name);
  EXPECT_EQ(name, L"QorGamma");
  // The caller provides the array, with one element for each parameter of the class.
  ParamCode codes[2];
  CErlangDist().paramCodes(codes);
  EXPECT_EQ(codes[0], 21);
  EXPECT_EQ(codes[1], 10);
  std::wstring symbols[1];
  CChiSqDist().paramSymbols(symbols);
  EXPECT_EQ(symbols[0], L"nu");
  EXPECT_EQ(gamma.kind, 18);
  EXPECT_EQ(CExpoDist().kind, 17);
  EXPECT_EQ(gammaFamilyFormula(CGammaDist(2.0, 3.0)), L"QorGamma(2, 3)");
}

}  // namespace
}  // namespace kelvo
