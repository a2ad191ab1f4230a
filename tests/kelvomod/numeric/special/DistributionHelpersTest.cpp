/*
 * Checks distribution functions, densities and quantiles against reference tables, at the ends of
 * their domains and by inverting one through the other. Adapters give helpers of two to five
 * arguments one common signature, so that a table keyed by name can drive the golden cases. The
 * remaining tests call the helpers directly and cover limits, NaN probabilities, large
 * hypergeometric populations and the defining property of a discrete quantile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "kelvomod/numeric/special/BetaFamilyHelpers.h"
#include "kelvomod/numeric/special/DiscreteHelpers.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"
#include "kelvomod/numeric/special/InverseGaussianHelpers.h"
#include "kelvomod/numeric/special/NormalHelpers.h"
#include "kelvomod/numeric/special/StudentHelpers.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"
#include "tests/kelvomod/numeric/special/HelperGolden.h"

namespace kelvo {
namespace {

using Helper = std::function<double(const double*)>;

// Adapts a two-argument helper to the common signature by reading its arguments from the front of
// an array. The lambda keeps its own copy of f, so it stays valid after this returns. The array
// must hold at least as many values as the adapter reads; three, four and five work the same way.
template <typename F>
Helper two(F f) {
  return [f](const double* a) { return f(a[0], a[1]); };
}
template <typename F>
Helper three(F f) {
  return [f](const double* a) { return f(a[0], a[1], a[2]); };
}
template <typename F>
Helper four(F f) {
  return [f](const double* a) { return f(a[0], a[1], a[2], a[3]); };
}
template <typename F>
Helper five(F f) {
  return [f](const double* a) { return f(a[0], a[1], a[2], a[3], a[4]); };
}

// Maps the names used in the golden cases to the adapted helpers. The table is built on the first
// call and the same object is returned afterwards, so iterators from separate calls can be
// compared. A new golden function needs an entry here, with the adapter that matches its number of
// arguments.
const std::map<std::string, Helper>& helpers() {
  static const std::map<std::string, Helper> table = {
      {"normalCdf", three(normalCdf)},
      {"normalPdf", three(normalPdf)},
      {"normalInv", three(normalInv)},
      {"normalInvUpper", three(normalInvUpper)},
      {"lognormalCdf", three(lognormalCdf)},
      {"lognormalPdf", three(lognormalPdf)},
      {"studentCdf", two(studentCdf)},
      {"studentCdfUpper", two(studentCdfUpper)},
      {"studentInv", two(studentInv)},
      {"studentInvUpper", two(studentInvUpper)},
      {"studentPdf", two(studentPdf)},
      {"confidenceHalfWidthT", three(confidenceHalfWidthT)},
      {"chiSquareCdf", two(chiSquareCdf)},
      {"chiSquareCdfUpper", two(chiSquareCdfUpper)},
      {"chiSquarePdf", two(chiSquarePdf)},
      {"chiSquareInv", two(chiSquareInv)},
      {"chiSquareInvUpper", two(chiSquareInvUpper)},
      {"gammaCdfScaled", three(gammaCdfScaled)},
      {"gammaPdfScaled", three(gammaPdfScaled)},
      {"gammaInvScaled", three(gammaInvScaled)},
      {"erlangCdf", three(erlangCdf)},
      {"erlangPdf", three(erlangPdf)},
      {"pearson5Cdf", three(pearson5Cdf)},
      {"pearson5Pdf", three(pearson5Pdf)},
      {"gammaInvRate", three(gammaInvRate)},
      {"betaCdfScaled", five(betaCdfScaled)},
      {"betaPdfScaled", five(betaPdfScaled)},
      {"betaInvScaled", five(betaInvScaled)},
      {"fDistCdf", three(fDistCdf)},
      {"fDistCdfUpper", three(fDistCdfUpper)},
      {"fDistPdf", three(fDistPdf)},
      {"fDistInv", three(fDistInv)},
      {"fDistInvUpper", three(fDistInvUpper)},
      {"fDistCdfScaled", four(fDistCdfScaled)},
      {"pearson6Pdf", four(pearson6Pdf)},
      {"fDistInvScaled", four(fDistInvScaled)},
      {"invGaussCdf", three(invGaussCdf)},
      {"invGaussPdf", three(invGaussPdf)},
      {"invGaussInv", three(invGaussInv)},
      {"binomialCdf", three(binomialCdf)},
      {"binomialPmf", three(binomialPmf)},
      {"binomialInv", three(binomialInv)},
      {"negBinomialCdf", three(negBinomialCdf)},
      {"negBinomialPmf", three(negBinomialPmf)},
      {"negBinomialInv", three(negBinomialInv)},
      {"geometricCdf", two(geometricCdf)},
      {"geometricPmf", two(geometricPmf)},
      {"geometricInv", two(geometricInv)},
      {"hypergeometricCdf", four(hypergeometricCdf)},
      {"hypergeometricPmf", four(hypergeometricPmf)},
      {"hypergeometricInv", four(hypergeometricInv)},
      {"logSeriesCdf", two(logSeriesCdf)},
      {"logSeriesPmf", two(logSeriesPmf)},
      {"logSeriesInv", two(logSeriesInv)},
      {"poissonCdf", two(poissonCdf)},
      {"poissonPmf", two(poissonPmf)},
      {"poissonInv", two(poissonInv)},
  };
  return table;
}

// SciPy's own values are good to a few units in the 15th digit; the discrete
// quantiles are whole numbers and must agree exactly.
TEST(DistributionHelpersTest, MatchSciPyGoldenValues) {
  for (const auto& c : golden::kHelperCases) {
    const auto it = helpers().find(c.function);
    // A name without an entry ends the test here, since dereferencing the end iterator below would
    // be undefined.
    ASSERT_NE(it, helpers().end()) << c.function;
    const double value = it->second(c.args);
    const std::string name = c.function;
    // A quantile is recognised by "Inv" and a discrete family by its name. The search is
    // case-sensitive, so both spellings of binomial are needed: "negBinomialInv" has a capital B.
    // "invGaussInv" contains "Inv" but no discrete family, and so gets the relative tolerance.
    const bool discreteQuantile =
        name.find("Inv") != std::string::npos &&
        (name.find("binomial") != std::string::npos || name.find("Binomial") != std::string::npos ||
         name.find("geometric") != std::string::npos ||
         name.find("hypergeometric") != std::string::npos ||
         name.find("logSeries") != std::string::npos || name.find("poisson") != std::string::npos);
    if (discreteQuantile) {
      EXPECT_EQ(value, c.expected)
          << name << "(" << c.args[0] << ", " << c.args[1] << ", " << c.args[2] << ")";
    } else {
      EXPECT_REL_NEAR(value, c.expected, 1e-12) << name << "(" << c.args[0] << ", " << c.args[1]
                                                << ", " << c.args[2] << ", " << c.args[3] << ")";
    }
  }
}

TEST(DistributionHelpersTest, EdgeValues) {
  // The upper end of the support comes before the lower one: 10, 5 means [5, 10], so probability 0
  // gives 5 and probability 1 gives 10.
  EXPECT_EQ(betaInvScaled(2, 3, 0, 10, 5), 5.0);
  EXPECT_EQ(betaInvScaled(2, 3, 1, 10, 5), 10.0);
  EXPECT_EQ(betaCdfScaled(2, 3, 5, 10, 5), 0.0);
  EXPECT_EQ(betaPdfScaled(2, 3, 11, 10, 5), 0.0);
  // At the ends of the support: the limit of the density (SciPy's
  // beta.pdf(0, 1, 2) = 2, beta.pdf(1, 2, 1) = 2), infinite for a shape
  // below 1 at its end.
  EXPECT_EQ(betaPdfScaled(1, 2, 0, 1, 0), 2.0);
  EXPECT_EQ(betaPdfScaled(2, 1, 1, 1, 0), 2.0);
  // Scaling to [2, 4] divides the density by the width: 2 / 2 = 1.
  EXPECT_EQ(betaPdfScaled(1, 2, 2, 4, 2), 1.0);
  EXPECT_EQ(betaPdfScaled(1, 1, 4, 4, 2), 0.5);
  EXPECT_EQ(betaPdfScaled(2, 3, 5, 10, 5), 0.0);
  // Only the shape that belongs to the end counts. At the lower end the first shape, 2, makes the
  // density 0, although the second is below 1.
  EXPECT_EQ(betaPdfScaled(2, 0.5, 5, 10, 5), 0.0);
  EXPECT_EQ(betaPdfScaled(0.5, 2, 5, 10, 5), std::numeric_limits<double>::infinity());
  EXPECT_EQ(betaPdfScaled(2, 0.5, 10, 10, 5), std::numeric_limits<double>::infinity());
  EXPECT_EQ(geometricCdf(1, 3), 1.0);
  // The count starts at 0, the failures before the first success, so the cumulative at 0 is
  // already p.
  EXPECT_EQ(geometricCdf(0.3, 0), 0.3);
  EXPECT_EQ(geometricPmf(1, 2), 0.0);
  // The cumulative at 0 is 0.4, which already reaches 0.3.
  EXPECT_EQ(geometricInv(0.4, 0.3), 0.0);
  // The Erlang shape is a whole number, so 2.4 is taken as 2.
  EXPECT_EQ(erlangCdf(2.4, 1, 1.7), gammaCdfScaled(2, 1, 1.7));
  // The count 2.6 is rounded to 3, and the mass there is 0.5^3 / (3 ln 2).
  EXPECT_REL_NEAR(logSeriesPmf(0.5, 2.6), 0.125 / (3.0 * std::log(2.0)), 1e-15);
  // With one degree of freedom this is the Cauchy distribution, whose quantile is tan(pi (0.75 -
  // 0.5)) = 1.
  EXPECT_DOUBLE_EQ(studentInv(1, 0.75), 1.0);
  EXPECT_EQ(studentInv(5, 0.5), 0.0);
  EXPECT_EQ(studentInvUpper(5, 0.5), 0.0);
  EXPECT_EQ(studentCdf(7, 0.0), 0.5);
  // An unbounded quantile is reported as the largest double, not as infinity.
  EXPECT_EQ(chiSquareInv(4, 1), kDoubleMax);
  EXPECT_EQ(chiSquareInvUpper(4, 0), kDoubleMax);
  EXPECT_EQ(chiSquareCdf(4, -1), 0.0);
  EXPECT_EQ(chiSquareCdfUpper(4, 0), 1.0);
  // The first parameter decides the density at 0: it diverges for 1, is 1 for 2 and vanishes for
  // 3. The divergence is returned as kDoubleMax, whereas betaPdfScaled returns infinity.
  EXPECT_EQ(fDistPdf(1, 5, 0), kDoubleMax);
  EXPECT_EQ(fDistPdf(2, 5, 0), 1.0);
  EXPECT_EQ(fDistPdf(3, 5, 0), 0.0);
  EXPECT_EQ(fDistInv(3, 5, 1), kDoubleMax);
  EXPECT_EQ(fDistInvUpper(3, 5, 0), kDoubleMax);
  EXPECT_EQ(fDistCdfUpper(3, 5, 0), 1.0);
  EXPECT_EQ(binomialCdf(10, 0.3, 12), 1.0);
  EXPECT_EQ(binomialCdf(10, 0, 4), 1.0);
  // With p = 1 all ten trials succeed, so a count of at most 4 is impossible.
  EXPECT_EQ(binomialCdf(10, 1, 4), 0.0);
  EXPECT_EQ(binomialCdf(10, 0.3, -1), 0.0);
  // All 20 items are marked, so five draws give five marked ones with certainty.
  EXPECT_EQ(hypergeometricPmf(5, 20, 20, 5), 1.0);
  EXPECT_EQ(hypergeometricCdf(5, 20, 20, 4), 0.0);
  EXPECT_EQ(poissonPmf(3, 0), std::exp(-3.0));
  // The mass at 0 is exp(-2), about 0.135, which already reaches 0.1.
  EXPECT_EQ(poissonInv(2, 0.1), 0.0);
  EXPECT_EQ(lognormalCdf(0, 0, 1), 0.0);
  EXPECT_EQ(pearson5Cdf(2, 1, 0), 0.0);
  EXPECT_EQ(gammaInvRate(2, 1, 0), 0.0);
  EXPECT_EQ(fDistInvScaled(2, 3, 1, 0), 0.0);
  EXPECT_EQ(invGaussCdf(1, 2, 0), 0.0);
  EXPECT_EQ(invGaussInv(1, 2, 0), 0.0);
}

// Quantiles whose search has no natural end get one: the unbounded families at
// u = 1, the inverse Gaussian at p = 1, the logarithmic series at u = 1.
TEST(DistributionHelpersTest, QuantileSearchesEndAtTheirLimits) {
  EXPECT_EQ(invGaussInv(1, 2, 1), kDoubleMax);
  EXPECT_TRUE(std::isnan(invGaussInv(1, 2, 1.5)));
  EXPECT_EQ(poissonInv(4, 1), kDoubleMax);
  EXPECT_EQ(negBinomialInv(3, 0.4, 1), kDoubleMax);
  // Unlike the Poisson and negative binomial quantiles above, this search ends at a moderate count
  // for u = 1, and the test asserts a range for it.
  const double k = logSeriesInv(0.5, 1.0);
  EXPECT_GT(k, 10.0);
  EXPECT_LT(k, 100.0);
  EXPECT_EQ(logSeriesInv(0.5, 0), 0.0);
  EXPECT_EQ(binomialInv(10, 0.3, 1), 10.0);
  // Five draws from a population with 8 marked items can yield at most min(5, 8) = 5.
  EXPECT_EQ(hypergeometricInv(5, 8, 20, 1), 5.0);
  EXPECT_EQ(hypergeometricInv(5, 8, 20, 0), 0.0);
  // NaN probabilities end too.
  binomialInv(20, 0.5, std::nan(""));
  // The results are ignored; returning at all is the test. Comparisons with NaN are false, so a
  // loop that ran until the cumulative reached u would not end.
  poissonInv(5, std::nan(""));
  negBinomialInv(3, 0.4, std::nan(""));
  hypergeometricInv(10, 30, 60, std::nan(""));
}

// Large populations, where the binomial factors of the mass fall below the
// smallest double: masses and cumulatives exact to 40 digits (mpmath), and
// quantiles from scipy.stats.hypergeom.ppf.
TEST(DistributionHelpersTest, HypergeometricHoldsForLargePopulations) {
  struct MassCase {
    // Draws, marked items, population and count, in the order the helpers take them, then the
    // expected mass and cumulative.
    double n, K, N, k, pmf, cdf;
  };
  // The counts cover both tails and the centre. The first population has mean 25386 * 47723 /
  // 230143, about 5264, where the cumulative is close to one half; the second has mean 50000.
  const MassCase massCases[] = {
      {25386, 47723, 230143, 4700, 5.7760432200471045e-22, 3.9198442422715811e-21},
      {25386, 47723, 230143, 5100, 0.00017162960944959008, 0.0035404203252082985},
      {25386, 47723, 230143, 5264, 0.0065476411004022235, 0.50310796771443697},
      {25386, 47723, 230143, 5370, 0.0014458767556741016, 0.95939965046611176},
      {25386, 47723, 230143, 5376, 0.0012135031714674216, 0.96724799230520182},
      {25386, 47723, 230143, 5388, 0.00083061342565298796, 0.9792157789721323},
      {25386, 47723, 230143, 5394, 0.00067741256396198712, 0.98365157062324809},
      {25386, 47723, 230143, 5500, 3.8512338181145973e-6, 0.99994395226950926},
      {25386, 47723, 230143, 5800, 2.2548150803512114e-19, 1.0},
      {100000, 500000, 1000000, 49000, 5.9338590208981753e-13, 1.3366478603220005e-11},
      {100000, 500000, 1000000, 50000, 0.0026596084797685082, 0.50132980423988425},
      {100000, 500000, 1000000, 50500, 1.0281496422270021e-5, 0.99957608698981532},
  };
  for (const auto& c : massCases) {
    // The tolerance is relative, so a mass near 1e-22 must be right to as many digits as one near
    // the mean.
    EXPECT_REL_NEAR(hypergeometricPmf(c.n, c.K, c.N, c.k), c.pmf, 1e-12) << c.N << " " << c.k;
    EXPECT_REL_NEAR(hypergeometricCdf(c.n, c.K, c.N, c.k), c.cdf, 1e-12) << c.N << " " << c.k;
  }
  // The cumulative must neither fall nor exceed 1 as the count grows, which single reference
  // points could miss. Starting from 0 also rules out a negative first value.
  double previous = 0.0;
  for (double k = 4600; k <= 6000; ++k) {
    const double f = hypergeometricCdf(25386, 47723, 230143, k);
    ASSERT_GE(f, previous) << k;
    ASSERT_LE(f, 1.0) << k;
    previous = f;
  }
  struct QuantileCase {
    double n, K, N, u, k;
  };
  // The probabilities run from 1e-9 to 0.999999, so the search is tried far out in both tails as
  // well as at the median.
  const QuantileCase quantileCases[] = {
      {25386, 47723, 230143, 1e-9, 4901},     {25386, 47723, 230143, 0.05, 5164},
      {25386, 47723, 230143, 0.5, 5264},      {25386, 47723, 230143, 0.95, 5364},
      {25386, 47723, 230143, 0.999999, 5555}, {100000, 500000, 1000000, 0.001, 49536},
      {100000, 500000, 1000000, 0.5, 50000},  {100000, 500000, 1000000, 0.99, 50349},
  };
  for (const auto& c : quantileCases)
    EXPECT_EQ(hypergeometricInv(c.n, c.K, c.N, c.u), c.k) << c.N << " " << c.u;
}

// Each discrete quantile is the least count whose cumulative probability reaches u.
TEST(DistributionHelpersTest, DiscreteQuantilesInvertTheirCumulatives) {
  // Two checks pin down each quantile: the cumulative at the count reaches u, and the cumulative
  // one below does not.
  for (double u : {0.01, 0.2, 0.5, 0.77, 0.999}) {
    const double b = binomialInv(30, 0.35, u);
    EXPECT_GE(binomialCdf(30, 0.35, b), u);
    // A count of 0 has no smaller neighbour, so the second check is skipped there.
    if (b > 0) {
      EXPECT_LT(binomialCdf(30, 0.35, b - 1), u);
    }
    const double nb = negBinomialInv(4, 0.3, u);
    EXPECT_GE(negBinomialCdf(4, 0.3, nb), u);
    if (nb > 0) {
      EXPECT_LT(negBinomialCdf(4, 0.3, nb - 1), u);
    }
    const double po = poissonInv(12.5, u);
    EXPECT_GE(poissonCdf(12.5, po), u);
    if (po > 0) {
      EXPECT_LT(poissonCdf(12.5, po - 1), u);
    }
    const double hy = hypergeometricInv(15, 40, 100, u);
    EXPECT_GE(hypergeometricCdf(15, 40, 100, hy), u);
    if (hy > 0) {
      EXPECT_LT(hypergeometricCdf(15, 40, 100, hy - 1), u);
    }
  }
}

}  // namespace
}  // namespace kelvo
