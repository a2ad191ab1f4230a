/*
 * Checks the count families at three levels: the distribution classes, the generator's single
 * draws and sums, and the fits from data. Expected values come from closed forms worked by hand,
 * from a related class, or from a plain stepping search that serves as a second implementation of
 * the maximum-likelihood fits. Fixed uniforms passed as u make draws repeatable; where a fresh
 * uniform is taken, mostly range and wholeness are checked. The fits read arrays whose data start
 * at index 1, which the small helper below prepares.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/numeric/NonFinite.h"
#include "tests/kelvomod/distributions/families/DiscreteCountFactory.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"

namespace kelvo {
namespace {

// Runs one of the text getters through a member pointer. The prefilled text tells a getter that
// writes an empty string from one that leaves its output alone.
std::wstring countText(const CDist& d, void (CDist::*op)(std::wstring*) const) {
  std::wstring out = L"untouched";
  (d.*op)(&out);
  return out;
}

// values[1..n] from a list.
std::vector<double> oneBased(std::initializer_list<double> values) {
  // Element 0 is only a filler, so the count handed to a fit is one less than the size of this
  // vector.
  std::vector<double> v{0.0};
  v.insert(v.end(), values);
  return v;
}

// Only the first name and the last symbol, code and upper bound are listed, which is enough to
// catch a parameter array filled in the wrong order or to the wrong length.
TEST(DiscreteCountFamilies, KindsNamesAndDescriptions) {
  struct Expect {
    const char* family;
    double params[3];
    DistKind kind;
    std::int32_t count;
    const wchar_t* function;
    const wchar_t* display;
    const wchar_t* formula;
    const wchar_t* firstName;
    const wchar_t* lastSymbol;
    ParamCode lastCode;
    double lastUpper;
    double supportLower;
    double supportUpper;
  };
  const Expect cases[] = {
      {"bernoulli", {0.3}, 1, 1, L"QorBernoulli", L"Bernoulli", L"QorBernoulli(0.3)", L"prob",
       L"p", 42, 1.0, 0.0, 1.0},
      {"binomial", {10, 0.5}, 6, 2, L"QorBinomial", L"Binomial", L"QorBinomial(10, 0.5)",
       L"trials", L"p", 42, 1.0, 0.0, 10.0},
      {"geometric", {0.2}, 20, 1, L"QorGeometric", L"Geometric", L"QorGeometric(0.2)", L"prob",
       L"p", 42, 1.0, 0.0, kInf},
      {"negBinomial", {5, 0.5}, 35, 2, L"QorNegBinomial", L"Negative Binomial",
       L"QorNegBinomial(5, 0.5)", L"suc", L"p", 42, 1.0, 0.0, kInf},
      {"hyperGeo", {5, 10, 50}, 22, 3, L"QorHyperGeo", L"Hyper Geometric",
       L"QorHyperGeo(5, 10, 50)", L"trials", L"M", 45, kInf, 0.0, 5.0},
      {"logarithmic", {0.5}, 27, 1, L"QorLogarithmic", L"Logarithmic", L"QorLogarithmic(0.5)",
       L"shape", L"theta", 16, 1.0, 1.0, kInf},
      {"poisson", {1}, 42, 1, L"QorPoisson", L"Poisson", L"QorPoisson(1)", L"mean", L"lambda",
       12, kInf, 0.0, kInf},
  };
  for (const Expect& e : cases) {
    SCOPED_TRACE(e.family);
    const auto d = test::makeCountFamily(e.family, e.params);
    EXPECT_EQ(d->kind, e.kind);
    EXPECT_FALSE(d->isContinuous);
    EXPECT_EQ(d->paramCount, e.count);
    EXPECT_EQ(d->minParamCount, e.count);
    EXPECT_EQ(countText(*d, &CDist::functionName), e.function);
    EXPECT_EQ(countText(*d, &CDist::displayName), e.display);
    EXPECT_EQ(countText(*d, &CDist::formulaText), e.formula);
    // rfind with position 0 can match only at the start, so this asks whether the help text begins
    // with the function name.
    EXPECT_EQ(countText(*d, &CDist::helpText).rfind(e.function, 0), 0u);
    // The getters fill arrays from index 0, unlike the data arrays of the fits, and the table's
    // count sets the buffer sizes.
    std::vector<std::wstring> names(e.count), symbols(e.count);
    std::vector<ParamCode> codes(e.count);
    std::vector<double> upper(e.count), params(e.count);
    d->paramNames(names.data());
    d->paramSymbols(symbols.data());
    d->paramCodes(codes.data());
    d->paramUpperBounds(upper.data());
    d->getParams(params.data());
    EXPECT_EQ(names.front(), e.firstName);
    EXPECT_EQ(symbols.back(), e.lastSymbol);
    EXPECT_EQ(codes.back(), e.lastCode);
    EXPECT_EQ(upper.back(), e.lastUpper);
    for (std::int32_t i = 0; i < e.count; ++i) EXPECT_EQ(params[i], e.params[i]);
    EXPECT_EQ(d->supportLower, e.supportLower);
    EXPECT_EQ(d->supportUpper, e.supportUpper);
    // NaN differs from itself, so it has to be tested with isnan rather than by equality.
    EXPECT_TRUE(std::isnan(d->median()));
  }
  // Only the Bernoulli class keeps the fitter from searching a shift.
  EXPECT_FALSE(CBernoulliDist().allowsShiftFit);
  EXPECT_TRUE(CPoissonDist().allowsShiftFit);
  CPoissonDist shifted(2.5);
  // A nonzero shift appears in the formula as an additional last argument.
  shifted.shift = 1.5;
  EXPECT_EQ(countText(shifted, &CDist::formulaText), L"QorPoisson(2.5, QorShift(1.5))");
  // A probability of 1 is invalid for the geometric family, and an invalid distribution overwrites
  // the prefilled text with an empty string.
  EXPECT_EQ(countText(CGeomDist(1.0), &CDist::formulaText), L"");
}

// The cases sit on the edges of the ranges. The binomial takes zero trials, a fractional count and
// a closed range for p, while the geometric refuses both 0 and 1. The hypergeometric refuses zero
// trials and a second parameter above the third, but allows all three to be equal. Negative
// binomial values of 1e6 and 1e-300 imply a variance near 1e606, more than a double can hold.
TEST(DiscreteCountFamilies, Validity) {
  struct Case {
    const char* family;
    double params[3];
    bool valid;
  };
  const Case cases[] = {
      {"bernoulli", {0.0}, true},          {"bernoulli", {1.0}, true},
      {"bernoulli", {1.01}, false},        {"binomial", {0.0, 0.5}, true},
      {"binomial", {10.5, 1.0}, true},     {"binomial", {-1, 0.5}, false},
      {"binomial", {kInf, 0.5}, false},    {"geometric", {1.0}, false},
      {"geometric", {0.0}, false},         {"negBinomial", {0.5, 0.5}, false},
      {"negBinomial", {1.0, 1.0}, false},  {"negBinomial", {1e6, 1e-300}, false},
      {"hyperGeo", {5, 10, 9}, false},     {"hyperGeo", {0, 10, 50}, false},
      {"hyperGeo", {50, 50, 50}, true},    {"logarithmic", {1.0}, false},
      {"poisson", {0.0}, false},           {"poisson", {1e250}, false},
      {"poisson", {kNaN}, false},          {"poisson", {1e6}, true},
  };
  for (const Case& c : cases) {
    // Array elements not given in the table are zero, so one-parameter families show 0 as their
    // second value.
    SCOPED_TRACE(testing::Message() << c.family << " " << c.params[0] << " " << c.params[1]);
    EXPECT_EQ(test::makeCountFamily(c.family, c.params)->isValid(), c.valid);
  }
}

// Fractional arguments are not treated alike. The binomial and hypergeometric masses and the
// geometric cumulative round to the nearest count, whereas the negative binomial and Poisson round
// down. A common rounding helper would therefore change results.
TEST(DiscreteCountFamilies, WholeNumberArgumentsAndTails) {
  // With n = 10 and p = 0.5 the masses are multiples of 1/1024: 120/1024 = 0.1171875 at 3, and (1
  // + 10 + 45)/1024 = 0.0546875 up to 2.
  const CBinomialDist binomial(10, 0.5);
  EXPECT_REL_NEAR(binomial.pdf(2.6), 0.1171875, 1e-14);  // the mass of 3
  EXPECT_EQ(binomial.cdf(2.4), 0.0546875);  // the cumulative probability of 2
  EXPECT_EQ(binomial.cdf(-0.1), 0.0);
  EXPECT_EQ(binomial.cdf(10.5), 1.0);
  EXPECT_EQ(binomial.inverseCdf(0.0), 0.0);
  EXPECT_EQ(binomial.inverseCdf(1.0), 10.0);
  EXPECT_TRUE(std::isnan(binomial.inverseCdf(1.5)));
  // With p = 0 the whole mass lies at 0, an edge where a formula using log(p) would break down.
  EXPECT_EQ(CBinomialDist(10, 0.0).cdf(0.0), 1.0);
  // A non-integer n: the mass stops at floor(n), the support at n.
  const CBinomialDist broken(10.7, 0.5);
  // 10.6 rounds to 11, which is past floor(10.7) = 10, so the mass is zero even though 10.6 is
  // below the support's upper end.
  EXPECT_EQ(broken.pdf(10.6), 0.0);
  EXPECT_EQ(broken.supportUpper, 10.7);
  EXPECT_EQ(broken.inverseCdf(1.0), 10.0);

  const CGeomDist geometric(0.2);
  // The count starts at 0, whose mass is p. 0.4 rounds to 0 and gives 0.2; 0.6 rounds to 1 and
  // gives 1 - 0.8 * 0.8 = 0.36.
  EXPECT_EQ(geometric.cdf(0.4), 0.2);
  EXPECT_REL_NEAR(geometric.cdf(0.6), 0.36, 1e-15);
  EXPECT_EQ(geometric.inverseCdf(1.0), kInf);
  // The quantile is the least count whose cumulative probability reaches the argument, so hitting
  // 0.2 exactly stays at 0.
  EXPECT_EQ(geometric.inverseCdf(0.2), 0.0);
  EXPECT_EQ(geometric.pdf(-0.5), 0.0);

  const CNegBinomialDist negBinomial(5, 0.5);
  // The masses at 0, 1 and 2 are 1/32, 2.5/32 and 3.75/32, together 7.25/32 = 0.2265625.
  EXPECT_EQ(negBinomial.cdf(2.6), 0.2265625);  // rounded down: the value at 2
  EXPECT_EQ(negBinomial.pdf(2.6), negBinomial.pdf(2.0));
  // 0.5 to the fifth power is exactly the mass at 0, so equality must not push the quantile on to
  // 1.
  EXPECT_EQ(negBinomial.inverseCdf(std::pow(0.5, 5)), 0.0);
  EXPECT_EQ(negBinomial.inverseCdf(1.0), kInf);

  const CHyperGeoDist hyper(5, 10, 50);
  EXPECT_EQ(hyper.cdf(-1.0), 0.0);
  EXPECT_EQ(hyper.cdf(5.5), 1.0);
  EXPECT_EQ(hyper.pdf(2.6), hyper.pdf(3.0));
  EXPECT_EQ(hyper.inverseCdf(0.0), 0.0);
  EXPECT_EQ(hyper.inverseCdf(1.0), 5.0);
  // Two draws from a population of two: the variance exists, the higher
  // moments do not.
  const CHyperGeoDist tiny(1, 1, 2);
  // The variance is 1 * 1/2 * 1/2 * (2 - 1)/(2 - 1) = 0.25. The usual skewness and kurtosis
  // formulas divide by the population minus 2, which is zero here, hence the NaN results.
  EXPECT_EQ(tiny.variance(), 0.25);
  EXPECT_TRUE(std::isnan(tiny.skewness()));
  EXPECT_TRUE(std::isnan(tiny.kurtosis()));

  const CPoissonDist poisson(1.0);
  EXPECT_EQ(poisson.cdf(2.9), 0.9196986029286058);  // 5 / (2e)
  EXPECT_EQ(poisson.pdf(2.9), poisson.pdf(2.0));
  EXPECT_EQ(poisson.pdf(-0.5), 0.0);
  // The excess kurtosis of a Poisson distribution is 1 / lambda.
  EXPECT_EQ(poisson.kurtosis(), 1.0);  // the excess
  EXPECT_EQ(poisson.inverseCdf(1.0), kInf);

  const CLogarithmicDist logarithmic(0.5);
  EXPECT_EQ(logarithmic.inverseCdf(0.0), 1.0);
  EXPECT_EQ(logarithmic.inverseCdf(1.0), kInf);
  EXPECT_EQ(logarithmic.pdf(1.4), 0.7213475204444817);  // 0.5 / ln 2
  EXPECT_EQ(logarithmic.cdf(0.5), 0.0);
}

// Ties and near-integers matter here. A fair Bernoulli resolves its tie to 0, and the binomial
// case gives floor(11 * 0.35) = floor(3.85) = 3.
TEST(DiscreteCountFamilies, Modes) {
  EXPECT_EQ(CBernoulliDist(0.5).mode(), 0.0);
  EXPECT_EQ(CBernoulliDist(0.51).mode(), 1.0);
  EXPECT_EQ(CBinomialDist(10, 0.35).mode(), 3.0);
  // (2, 0.7): mass 0.49 at 0 and 0.294 at 1.
  EXPECT_EQ(CNegBinomialDist(2, 0.7).mode(), 0.0);
  // (5 - 1) * 0.5 / 0.5 = 4 is already whole, which is where the two equal masses come from.
  EXPECT_EQ(CNegBinomialDist(5, 0.5).mode(), 4.0);  // 3 and 4 tie; floor gives 4
  // floor((5 + 1) * (10 + 1) / (50 + 2)) = floor(1.27) = 1.
  EXPECT_EQ(CHyperGeoDist(5, 10, 50).mode(), 1.0);
  EXPECT_EQ(CPoissonDist(3.7).mode(), 3.0);
  // Past 32 bits the modes stay whole numbers without a conversion.
  EXPECT_EQ(CPoissonDist(1e12 + 0.5).mode(), 1e12);
  // (1e12 + 1) * 0.5 = 5e11 + 0.5 is still exact in a double, and floor drops the half.
  EXPECT_EQ(CBinomialDist(1e12, 0.5).mode(), 5e11);
}

TEST(DiscreteCountFamilies, Bernoulli) {
  CBernoulliDist d(0.3);
  // Unlike the binomial mass, this one does not round its argument: anything between 0 and 1 has
  // mass zero, while the cumulative stays at 1 - p = 0.7.
  EXPECT_EQ(d.pdf(0.5), 0.0);
  EXPECT_EQ(d.pdf(0.0), 0.7);
  EXPECT_EQ(d.cdf(0.5), 0.7);
  EXPECT_EQ(d.inverseCdf(0.7), 0.0);
  EXPECT_EQ(d.inverseCdf(0.7000001), 1.0);
  d.shift = 2.0;
  // The shift is added after the draw: u = 0.7 still gives 0, returned as 2, and u = 0.71 gives 1,
  // returned as 3.
  EXPECT_EQ(d.sample(0.7), 2.0);
  EXPECT_EQ(d.sample(0.71), 3.0);
  // A single trial ignores truncation.
  d.truncLower = 2.5;
  EXPECT_EQ(d.sample(0.1), 2.0);
  d.censorLower = 2.5;
  d.censorUpper = 10.0;
  // Censoring still applies and acts on the shifted value: the draw 0 becomes 2 and is then raised
  // to 2.5.
  EXPECT_EQ(d.sample(0.1), 2.5);
}

TEST(DiscreteCountFamilies, TruncatedDrawsKeepWholeNumbersInside) {
  // The draw arguments run: parameters, lower bound, upper bound, shift, u, bound-shift flag. For
  // the binomial and negative binomial the probability comes first, the reverse of the class
  // constructors.
  CVariateGenerator g;
  // Rule: the lower bound is inclusive; u = 0 gives the least value inside.
  EXPECT_EQ(g.drawBinomial(0.5, 10, 1.5, 1e30, 0.0, 0.0, false), 2.0);
  EXPECT_EQ(g.drawBinomial(0.5, 10, 2.0, 1e30, 0.0, 0.0, false), 2.0);
  EXPECT_EQ(g.drawPoisson(4.0, 3.0, 1e30, 0.0, 0.0, false), 3.0);
  EXPECT_EQ(g.drawLogarithmic(0.5, 1.0, 1e30, 0.0, 0.0, false), 1.0);
  EXPECT_EQ(g.drawLogarithmic(0.5, 0.5, 1e30, 0.0, 0.0, false), 1.0);
  // A fractional lower bound is rounded up to the next count, here 2.5 to 3.
  EXPECT_EQ(g.drawLogarithmic(0.5, 2.5, 1e30, 0.0, 0.0, false), 3.0);
  // u = 1 gives the greatest value inside.
  EXPECT_EQ(g.drawBinomial(0.5, 10, -1e30, 6.5, 0.0, 1.0, false), 6.0);
  // The upper bound is inclusive too, so u = 1 returns 4 itself.
  EXPECT_EQ(g.drawGeometric(0.2, 2.0, 4.0, 0.0, 1.0, false), 4.0);
  // A lower bound at 0 or below cuts nothing.
  EXPECT_EQ(g.drawPoisson(4.0, -3.0, 1e30, 0.0, 0.3, false),
            g.drawPoisson(4.0, -1e30, 1e30, 0.0, 0.3, false));
  // An upper bound above the trials cuts nothing, as beyond the
  // hypergeometric support.
  EXPECT_EQ(g.drawBinomial(0.5, 10, -1e30, 12.0, 0.0, 0.6, false),
            CBinomialDist(10, 0.5).inverseCdf(0.6));
  EXPECT_EQ(g.drawHyperGeometric(5, 10, 50, -1e30, 9.0, 0.0, 0.6, false),
            CHyperGeoDist(5, 10, 50).inverseCdf(0.6));
  // Every draw inside the window, both bounds taking part.
  for (double u = 0.0; u <= 1.0; u += 0.01) {
    // The whole numbers between 2.2 and 7.9 are 3 to 7, so neither end of the window falls on a
    // count.
    const double x = g.drawNegBinomial(0.5, 5, 2.2, 7.9, 0.0, u, false);
    EXPECT_TRUE(x >= 3.0 && x <= 7.0) << u;
  }
  // With the bound-shift flag the bounds limit the shifted value.
  EXPECT_EQ(g.drawPoisson(4.0, 12.0, 1e30, 10.0, 0.0, true), 12.0);
  // Without the flag the bound 12 applies to the raw draw, and adding the shift of 10 gives 22.
  // With it, the raw draw need only reach 12 - 10 = 2, and the result is 12.
  EXPECT_EQ(g.drawPoisson(4.0, 12.0, 1e30, 10.0, 0.0, false), 22.0);
  // No whole number inside, crossed bounds, or a window beyond the mass.
  EXPECT_TRUE(std::isnan(g.drawPoisson(4.0, 2.2, 2.8, 0.0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawPoisson(4.0, 5.0, 3.0, 0.0, 0.5, false)));
  // The window ends below 0, where the Poisson support begins.
  EXPECT_TRUE(std::isnan(g.drawPoisson(4.0, -1e30, -1.0, 0.0, 0.5, false)));
  // Five trials can give 5 at most, so a window starting at 7 holds no mass.
  EXPECT_TRUE(std::isnan(g.drawHyperGeometric(5, 10, 50, 7.0, 1e30, 0.0, 0.5, false)));
  // With p = 0 only the count 0 can occur, and the lower bound of 1 excludes it.
  EXPECT_TRUE(std::isnan(g.drawBinomial(0.0, 10, 1.0, 1e30, 0.0, 0.5, false)));
  // A window whose mass is below the resolution of the probabilities.
  EXPECT_EQ(g.drawPoisson(1.0, 40.0, 1e30, 0.0, 0.5, false), 40.0);
  // Bad parameters.
  EXPECT_TRUE(std::isnan(g.drawBinomial(1.5, 10, -1e30, 1e30, 0.0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawGeometric(1.0, -1e30, 1e30, 0.0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawNegBinomial(0.5, 0, -1e30, 1e30, 0.0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawHyperGeometric(5, 10, 4, -1e30, 1e30, 0.0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawLogarithmic(1.0, -1e30, 1e30, 0.0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawPoisson(-1.0, -1e30, 1e30, 0.0, 0.5, false)));
  // A zero mean is accepted by the draw although the class calls it invalid: the count is then 0,
  // and the shift of 3 is the whole result.
  EXPECT_EQ(g.drawPoisson(0.0, -1e30, 1e30, 3.0, 0.5, false), 3.0);
}

TEST(DiscreteCountFamilies, SampleUsesTheParametersBoundsAndCensoring) {
  CBinomialDist d(10, 0.5);
  // Without bounds, shift or censoring, a draw is the quantile at u.
  EXPECT_EQ(d.sample(0.6), d.inverseCdf(0.6));
  d.truncLower = 1.5;
  EXPECT_EQ(d.sample(0.0), 2.0);
  d.censorLower = 3.0;
  d.censorUpper = 4.0;
  // Truncation comes first and yields 2; the censor limits then clamp that to 3 without redrawing.
  EXPECT_EQ(d.sample(0.0), 3.0);
  // Counts past 32 bits draw nothing rather than a wrapped count.
  EXPECT_TRUE(std::isnan(CNegBinomialDist(3e9, 0.5).sample(0.5)));
  EXPECT_TRUE(std::isnan(CHyperGeoDist(3e9, 3e9, 4e9).sample(0.5)));
  // A fresh uniform for u outside [0, 1].
  CGeomDist g(0.3);
  // The uniform behind each draw is unknown here, so only the sign and wholeness of the result can
  // be checked.
  for (int i = 0; i < 100; ++i) {
    const double x = g.sample(-1.0);
    EXPECT_TRUE(x >= 0.0 && x == std::floor(x));
  }
}

// The sum arguments continue after u with a flag allowing the exact form, the number of terms, an
// amount deducted from each term, a cap on each term and the bound-shift flag. The logarithmic sum
// has no exact-form flag.
TEST(DiscreteCountFamilies, Sums) {
  CVariateGenerator g;
  EXPECT_EQ(g.sumPoisson(2.0, -kInf, kInf, 0.0, 0.5, true, 0, 0.0, kInf, false), 0.0);
  // The exact sum is one draw of the family of the whole sum, with u.
  EXPECT_EQ(g.sumPoisson(2.0, -kInf, kInf, 1.0, 0.3, true, 5, 0.5, kInf, false),
            CPoissonDist(10.0).inverseCdf(0.3) + 5 * (1.0 - 0.5));
  // Adding independent counts with the same p adds their trials, so three terms of 4 trials make
  // one binomial of 12.
  EXPECT_EQ(g.sumBinomial(0.3, 4, -kInf, kInf, 0.0, 0.7, true, 3, 0.0, kInf, false),
            CBinomialDist(12, 0.3).inverseCdf(0.7));
  // A geometric count is a negative binomial with one success, so three of them need 3 successes.
  EXPECT_EQ(g.sumGeometric(0.3, -kInf, kInf, 0.0, 0.7, true, 3, 0.0, kInf, false),
            CNegBinomialDist(3, 0.3).inverseCdf(0.7));
  // Successes add in the same way: 3 * 2 = 6.
  EXPECT_EQ(g.sumNegBinomial(0.3, 2, -kInf, kInf, 0.0, 0.7, true, 3, 0.0, kInf, false),
            CNegBinomialDist(6, 0.3).inverseCdf(0.7));
  // Without the exact form above the threshold: one normal draw, not a
  // whole number in general; at u = 0.5 its mean.
  EXPECT_REL_NEAR(g.sumPoisson(2.0, -kInf, kInf, 0.0, 0.5, false, 1000, 0.25, kInf, false),
                  1000 * (2.0 - 0.25), 1e-12);
  EXPECT_REL_NEAR(
      g.sumLogarithmic(0.5, -kInf, kInf, 0.0, 0.5, 200, 0.0, kInf, false),
      200 * CLogarithmicDist(0.5).mean(), 1e-12);
  // Successes of the whole sum past 32 bits: no exact form, the normal
  // approximation instead.
  EXPECT_REL_NEAR(
      g.sumNegBinomial(0.5, 100000000, -kInf, kInf, 0.0, 0.5, true, 1000, 0.0, kInf, false),
      1000 * 1e8, 1e-12);
  // A limit makes every term a draw of its own, capped.
  EXPECT_EQ(g.sumPoisson(50.0, -kInf, kInf, 0.0, -1.0, true, 300, 0.0, 10.0, false), 3000.0);
  // Truncated terms stay inside their window.
  const double bounded = g.sumHyperGeometric(5, 10, 50, 2.0, 2.0, 0.0, -1.0, 50, 0.0, kInf, false);
  // Equal bounds force each term to 2, so 50 terms give 100 whatever uniforms are drawn.
  EXPECT_EQ(bounded, 100.0);
  // The classes: sampleSum allows the exact form, sampleCompound does not.
  CPoissonDist frequency(3.0);
  CPoissonDist d(2.0);
  // The frequency distribution supplies the number of terms; without one there is nothing to sum
  // and the result is NaN.
  EXPECT_TRUE(std::isnan(d.sampleCompound(nullptr, 0.0, kInf)));
  // A frequency with mean 3 gives few terms, far from the counts at which the normal approximation
  // appears above, so the sum stays whole.
  const double compound = d.sampleCompound(&frequency, 0.0, kInf);
  EXPECT_TRUE(compound >= 0.0 && compound == std::floor(compound));
  CBernoulliDist bernoulli(0.4);
  EXPECT_EQ(bernoulli.sampleSum(0, 0.0, kInf), 0.0);
  const double trials = bernoulli.sampleSum(20, 0.0, kInf);
  EXPECT_TRUE(trials >= 0.0 && trials <= 20.0 && trials == std::floor(trials));
}

TEST(DiscreteCountFamilies, SimpleFits) {
  // All-zero data have mean 0, which would need a Poisson mean of 0 or a geometric probability of
  // 1, both invalid, so those fits return false.
  const std::vector<double> zeros = oneBased({0, 0, 0});
  const std::vector<double> counts = oneBased({0, 1, 1, 2, 3, 5});
  CPoissonDist poisson;
  EXPECT_FALSE(poisson.fitFromData(3, zeros.data()));
  EXPECT_TRUE(poisson.fitFromData(6, counts.data()));
  // The data sum to 12 over 6 items, so the mean is 2.
  EXPECT_EQ(poisson.lambda, 2.0);
  CGeomDist geometric;
  EXPECT_FALSE(geometric.fitFromData(3, zeros.data()));
  EXPECT_TRUE(geometric.fitFromData(6, counts.data()));
  // The fitted probability is 1 / (1 + mean) = 1 / 3.
  EXPECT_REL_NEAR(geometric.prob, 1.0 / 3.0, 1e-15);
  CBernoulliDist bernoulli;
  const std::vector<double> trials = oneBased({0, 1, 1, 0});
  EXPECT_TRUE(bernoulli.fitFromData(4, trials.data()));
  EXPECT_EQ(bernoulli.prob, 0.5);
  EXPECT_FALSE(bernoulli.fitFromData(6, counts.data()));  // 2 lies outside [0, 1]
  EXPECT_EQ(bernoulli.prob, 0.5);
  // Absent, empty, negative or non-finite data change nothing.
  const std::vector<double> negative = oneBased({1, -1});
  const std::vector<double> infinite = oneBased({1, kInf});
  for (CDist* d : std::initializer_list<CDist*>{&poisson, &geometric}) {
    // The mean stands in for the parameters because it can be read through the base pointer
    // whichever family is being checked.
    const double before = d->mean();
    EXPECT_FALSE(d->fitFromData(3, nullptr));
    EXPECT_FALSE(d->fitFromData(0, counts.data()));
    EXPECT_FALSE(d->fitFromData(2, negative.data()));
    EXPECT_FALSE(d->fitFromData(2, infinite.data()));
    EXPECT_EQ(d->mean(), before);
  }
}

TEST(DiscreteCountFamilies, LogarithmicFitMatchesTheMean) {
  CLogarithmicDist d;
  // A mean of 1 is only approached as theta goes to 0, outside the valid range, so the fit fails
  // and theta reads NaN.
  const std::vector<double> ones = oneBased({1, 1, 1});
  EXPECT_FALSE(d.fitFromData(3, ones.data()));
  EXPECT_TRUE(std::isnan(d.theta));
  // Data whose mean is that of theta 0.9.
  const double mean = CLogarithmicDist(0.9).mean();
  // The average of 1 and 2m - 1 is m. For theta 0.9 the mean is about 3.909, so the second datum
  // is about 6.817; this fit accepts fractional data.
  const std::vector<double> data = oneBased({1.0, 2 * mean - 1.0});
  EXPECT_TRUE(d.fitFromData(2, data.data()));
  EXPECT_NEAR(d.theta, 0.9, 1e-7);
}

// The fits as the stepping search of their definition: n (or s) up by one
// from its start until the log-likelihood decreases or n passes the bound.
struct SteppedFit {
  // Holds n for the binomial search and s for the negative binomial one.
  double parameter;
  double prob;
};

// Needs data whose variance is below the mean, since the search bound divides by 1 - v / mean. It
// works on a zero-based vector, unlike the fits it checks.
SteppedFit steppedBinomialFit(const std::vector<double>& x) {
  const double count = static_cast<double>(x.size());
  double mean = 0.0, largest = 0.0;
  // The comma operator keeps both updates inside the loop body.
  for (double v : x) mean += v / count, largest = std::max(largest, v);
  double ss = 0.0;
  for (double v : x) ss += (v - mean) * (v - mean);
  const double v = ss / count;
  const double k = std::trunc(largest);
  // For the first data set below, mean 4.8, variance 1.56 and largest value 7 give 4.8 * 6 / (1 -
  // 0.325) = 42.67, cut to 42.
  const double bound = std::trunc(mean * (k - 1.0) / (1.0 - v / mean));
  // For each n the best p is mean / n, which leaves a search over n alone. Adding log(n - i + 1)
  // for each datum that reaches i builds log(n! / (n - x)!): x = 3 and n = 10 give log 10 + log 9
  // + log 8. The log(x!) terms do not depend on n and are left out.
  auto likelihood = [&](double n) {
    const double p = mean / n;
    double sum = 0.0;
    for (double i = 1; i <= k; ++i) {
      double c = 0;
      for (double xi : x) c += xi >= i;
      sum += c * std::log(n - i + 1.0);
    }
    return sum + count * n * std::log(1.0 - p) + count * mean * std::log(p / (1.0 - p));
  };
  // No n below the largest datum could have produced it, so the search starts there; minus
  // infinity lets the first comparison pass.
  double n = k, previous = -kInf;
  for (;;) {
    const double l = likelihood(n);
    if (previous > l) break;
    n += 1.0;
    previous = l;
    if (n > bound) break;
  }
  // Both exits leave n one past the wanted value: either this n was worse than the one before, or
  // it has just stepped over the bound unevaluated.
  n -= 1.0;
  return {n, mean / n};
}

// The same search for s, with p = s / (mean + s). It has no upper bound and ends only when the
// likelihood falls, so it is meant for data whose variance exceeds the mean.
SteppedFit steppedNegBinomialFit(const std::vector<double>& x) {
  const double count = static_cast<double>(x.size());
  double mean = 0.0, largest = 0.0;
  for (double v : x) mean += v / count, largest = std::max(largest, v);
  const double k = std::trunc(largest);
  auto likelihood = [&](double s) {
    const double p = s / (mean + s);
    double sum = 0.0;
    for (double i = 1; i <= k; ++i) {
      double c = 0;
      for (double xi : x) c += xi >= i;
      // These terms build log((s + x - 1)! / (s - 1)!): x = 3 and s = 5 give log 5 + log 6 + log
      // 7.
      sum += c * std::log(s + i - 1.0);
    }
    return sum + count * s * std::log(p) + count * mean * std::log(1.0 - p);
  };
  double s = 1.0, previous = -kInf;
  for (;;) {
    const double l = likelihood(s);
    if (previous > l) break;
    s += 1.0;
    previous = l;
  }
  s -= 1.0;
  return {s, s / (mean + s)};
}

TEST(DiscreteCountFamilies, MaximumLikelihoodFitsMatchStepping) {
  // Each list has a variance below its mean, as a binomial fit requires.
  const std::vector<std::vector<double>> underDispersed = {
      {3, 4, 5, 5, 6, 4, 5, 7, 3, 6},
      {8, 9, 7, 9, 10, 8, 9, 8},
      {1, 2, 2, 1, 2, 3, 2, 1, 2, 2, 2, 3},
      {40, 41, 39, 42, 40, 38, 41, 40, 43, 39},
  };
  for (const auto& data : underDispersed) {
    std::vector<double> values{0.0};
    values.insert(values.end(), data.begin(), data.end());
    CBinomialDist d;
    // ASSERT ends the test on a failed fit, before parameters that may be NaN are compared.
    ASSERT_TRUE(d.fitFromData(static_cast<std::int32_t>(data.size()), values.data()));
    const SteppedFit expected = steppedBinomialFit(data);
    EXPECT_EQ(d.trials, expected.parameter);
    EXPECT_REL_NEAR(d.prob, expected.prob, 1e-14);
    // The fit must move the support along with the trials, or the upper end would still describe
    // the old n.
    EXPECT_EQ(d.supportUpper, d.trials);
  }
  // Here the variance exceeds the mean; the first list has mean 3 and variance 13.4.
  const std::vector<std::vector<double>> overDispersed = {
      {0, 1, 0, 3, 7, 2, 0, 1, 12, 4},
      {5, 9, 2, 14, 0, 7, 3, 11, 6, 21, 1, 8},
      {2, 3, 1, 4, 2, 6, 3, 2, 5, 1, 3, 7, 0, 2},
  };
  for (const auto& data : overDispersed) {
    std::vector<double> values{0.0};
    values.insert(values.end(), data.begin(), data.end());
    CNegBinomialDist d;
    ASSERT_TRUE(d.fitFromData(static_cast<std::int32_t>(data.size()), values.data()));
    const SteppedFit expected = steppedNegBinomialFit(data);
    EXPECT_EQ(d.successes, expected.parameter);
    EXPECT_REL_NEAR(d.prob, expected.prob, 1e-14);
  }
}

TEST(DiscreteCountFamilies, MaximumLikelihoodFitsRefuseBadData) {
  const std::vector<double> one = oneBased({4});
  const std::vector<double> hugeUnder = oneBased({214748364, 214748364, 214748365});
  const std::vector<double> hugeOver = oneBased({0, 1, 214748364});
  const std::vector<double> overDispersed = oneBased({0, 1, 0, 3, 7, 2});
  const std::vector<double> underDispersed = oneBased({3, 4, 5, 5, 6});
  CBinomialDist binomial(10, 0.5);
  CNegBinomialDist negBinomial(5, 0.5);
  // Fewer than two data or a datum past the limit: false, unchanged, and
  // nothing sized by the datum.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(binomial.fitFromData(1, one.data()));
  EXPECT_FALSE(negBinomial.fitFromData(1, one.data()));
  EXPECT_FALSE(binomial.fitFromData(3, hugeUnder.data()));
  EXPECT_FALSE(negBinomial.fitFromData(3, hugeOver.data()));
  // The time limit would expose a loop or table whose size follows the largest datum, here above
  // two hundred million.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(binomial.trials, 10.0);
  EXPECT_EQ(negBinomial.successes, 5.0);
  // Dispersion on the wrong side of the mean: both parameters NaN.
  EXPECT_FALSE(binomial.fitFromData(6, overDispersed.data()));
  // This failure differs from the refusals above: the old parameters are overwritten with NaN
  // instead of being kept, so callers cannot rely on them after a false result.
  EXPECT_TRUE(std::isnan(binomial.trials) && std::isnan(binomial.prob));
  EXPECT_FALSE(negBinomial.fitFromData(5, underDispersed.data()));
  EXPECT_TRUE(std::isnan(negBinomial.successes) && std::isnan(negBinomial.prob));
  EXPECT_EQ(countText(binomial, &CDist::formulaText), L"");
  // Barely over-dispersed data put s far out; the search stays bounded.
  std::vector<double> nearlyPoisson{0.0};
  // Equal numbers of 2 and 0 give mean 1 and variance 1. Changing one 2 to 3 moves them to 1.001
  // and 1.002999, so the variance is only just the larger.
  for (int i = 0; i < 1000; ++i) nearlyPoisson.push_back(i % 2 ? 0.0 : 2.0);
  nearlyPoisson[1] = 3.0;
  CNegBinomialDist far;
  const bool fitted = far.fitFromData(1000, nearlyPoisson.data());
  // Either outcome passes: a fit with s below 2 to the power 31, or a refusal that keeps the
  // default of 5 successes.
  if (fitted) EXPECT_LT(far.successes, 2147483648.0);
  else EXPECT_EQ(far.successes, 5.0);
}

}  // namespace
}  // namespace kelvo
