// Behaviour shared by the lognormal, error-function, Johnson, inverse
// Gaussian, fatigue-life, Levy, location-scale, extreme-value and power-law
// classes: descriptions, formula texts, bad parameters and data, and the
// distribution of their draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kelvomod/numeric/NonFinite.h"
#include "support/SamplingDraws.h"
#include "tests/kelvomod/distributions/families/TransformFamilyFactory.h"

namespace kelvo {
namespace {

// One row per family. Entries of params beyond count are zero-filled and unused, and formula is
// the exact text expected while the shift is 0, closing parenthesis included, because the shifted
// text is derived from it.
struct TransformFamily {
  const char* family;
  double params[4];
  DistKind kind;
  std::int32_t count;
  const wchar_t* function;
  const wchar_t* display;
  const wchar_t* formula;
};

// Parameters chosen so that the fourth moment exists where the family has one.
constexpr TransformFamily kTransformFamilies[] = {
    {"logNormal", {10, 5}, 30, 2, L"QorLogNormal", L"LogNormal", L"QorLogNormal(10, 5)"},
    {"logNorm2", {0.5, 0.25}, 31, 2, L"QorLogNorm2", L"LogNorm2", L"QorLogNorm2(0.5, 0.25)"},
    {"erf", {1.5}, 15, 1, L"QorErf", L"Error Function", L"QorErf(1.5)"},
    {"johnsonSU",
     {0.5, 1.5, 2, 3},
     69,
     4,
     L"QorJohnsonSU",
     L"JohnsonSU",
     L"QorJohnsonSU(0.5, 1.5, 2, 3)"},
    {"johnsonSB",
     {1, 2, -1, 4},
     68,
     4,
     L"QorJohnsonSB",
     L"JohnsonSB",
     L"QorJohnsonSB(1, 2, -1, 4)"},
    {"invGauss", {2, 5}, 25, 2, L"QorInvNormal", L"Inverse Gaussian", L"QorInvNormal(2, 5)"},
    {"fatigue",
     {1, 2, 0.5},
     65,
     3,
     L"QorFatigueLife",
     L"FatigueLife",
     L"QorFatigueLife(1, 2, 0.5)"},
    {"levy", {1, 2}, 71, 2, L"QorLevy", L"Levy", L"QorLevy(1, 2)"},
    {"logistic", {1, 2}, 28, 2, L"QorLogistic", L"Logistic", L"QorLogistic(1, 2)"},
    {"laplace",
     {-1, 0.5},
     26,
     2,
     L"QorLaplace",
     L"Laplace (bi-exponential)",
     L"QorLaplace(-1, 0.5)"},
    {"cauchy", {2, 3}, 7, 2, L"QorCauchy", L"Cauchy (Lorentz)", L"QorCauchy(2, 3)"},
    {"hypSecant", {0.5, 2}, 67, 2, L"QorHypSecant", L"HypSecant", L"QorHypSecant(0.5, 2)"},
    {"maxExtreme",
     {1, 2},
     32,
     2,
     L"QorMaxExtreme",
     L"Max Extreme (Gumbel)",
     L"QorMaxExtreme(1, 2)"},
    {"minExtreme", {1, 2}, 33, 2, L"QorMinExtreme", L"Min Extreme", L"QorMinExtreme(1, 2)"},
    {"weibull", {1.7, 3}, 52, 2, L"QorWeibull", L"Weibull", L"QorWeibull(1.7, 3)"},
    {"rayleigh", {2}, 43, 1, L"QorRayleigh", L"Rayleigh", L"QorRayleigh(2)"},
    {"logLogistic",
     {1, 2, 5},
     29,
     3,
     L"QorLogLogistic",
     L"Log Logistic",
     L"QorLogLogistic(1, 2, 5)"},
    {"frechet", {-1, 2, 5}, 66, 3, L"QorFrechet", L"Frechet", L"QorFrechet(-1, 2, 5)"},
    {"dagum", {1, 2, 6, 0.7}, 62, 4, L"QorDagum", L"Dagum", L"QorDagum(1, 2, 6, 0.7)"},
    {"burr", {1, 2, 3, 2}, 61, 4, L"QorBurr12", L"Burr12", L"QorBurr12(1, 2, 3, 2)"},
    {"pareto", {6, 2}, 37, 2, L"QorPareto", L"Pareto (First Kind)", L"QorPareto(6, 2)"},
    {"pareto2", {2, 6}, 38, 2, L"QorPareto2", L"Pareto (Second Kind)", L"QorPareto2(2, 6)"},
    {"myerson",
     {10, 20, 40, 0.1},
     34,
     4,
     L"QorMyerson",
     L"Myerson",
     L"QorMyerson(10, 20, 40, 0.1)"},
};

// Runs one text method and returns what it wrote. The preset word survives if the method writes
// nothing, so an empty result means the text was set to empty.
std::wstring textOf(const CDist& d, void (CDist::*op)(std::wstring*) const) {
  std::wstring out = L"untouched";
  (d.*op)(&out);
  return out;
}

TEST(TransformFamilies, KindsNamesTextsAndCounts) {
  for (const TransformFamily& f : kTransformFamilies) {
    SCOPED_TRACE(f.family);
    auto d = test::makeTransformFamily(f.family, f.params);
    EXPECT_TRUE(d->isValid());
    EXPECT_EQ(d->kind, f.kind);
    EXPECT_TRUE(d->isContinuous);
    EXPECT_TRUE(d->allowsShiftFit);
    EXPECT_EQ(d->paramCount, f.count);
    EXPECT_EQ(d->minParamCount, f.count);
    EXPECT_EQ(textOf(*d, &CDist::functionName), f.function);
    EXPECT_EQ(textOf(*d, &CDist::displayName), f.display);
    // rfind with position 0 can match only at the very start, so this checks that the help text
    // begins with the function name.
    EXPECT_EQ(textOf(*d, &CDist::helpText).rfind(f.function, 0), 0u);
    EXPECT_EQ(textOf(*d, &CDist::formulaText), f.formula);
    d->shift = 2.5;
    // The shift goes in as a last argument before the closing parenthesis, so that is cut off
    // first: QorErf(1.5) becomes QorErf(1.5, QorShift(2.5)).
    EXPECT_EQ(textOf(*d, &CDist::formulaText),
              std::wstring(f.formula, std::wcslen(f.formula) - 1) + L", QorShift(2.5))");

    // Parameters travel in formula order; setParams derives the support.
    std::vector<double> params(static_cast<std::size_t>(f.count), kNaN);
    // The buffer was filled with NaN, which equals nothing, so an entry that getParams failed to
    // write makes the comparison below fail.
    d->getParams(params.data());
    EXPECT_TRUE(std::equal(params.begin(), params.end(), f.params));
    auto other = test::makeTransformFamily(f.family, f.params);
    other->setParams(params.data());
    EXPECT_EQ(other->supportLower, d->supportLower);
    EXPECT_EQ(other->supportUpper, d->supportUpper);
  }
}

// The final blank belongs to the expected text of the first and last family here, while the Levy
// text ends without one; trimming these strings would break the comparison.
TEST(TransformFamilies, HelpTextsKeepTheirTrailingBlanks) {
  const double logNormal[] = {10, 5};
  EXPECT_EQ(textOf(*test::makeTransformFamily("logNormal", logNormal), &CDist::helpText),
            L"QorLogNormal is a distribution with a finite lower bound, where it is zero. The "
            L"natural log of QorLogNormal is a Normal random variable. ");
  const double levy[] = {0, 1};
  EXPECT_EQ(
      textOf(*test::makeTransformFamily("levy", levy), &CDist::helpText),
      L"QorLevy is a continuous probability distribution for a non-negative random variable.");
  const double myerson[] = {10, 20, 30, 0.1};
  EXPECT_EQ(textOf(*test::makeTransformFamily("myerson", myerson), &CDist::helpText),
            L"QorMyerson is a generalized normal distribution defined by 3 percentiles. ");
}

TEST(TransformFamilies, ParameterDescriptions) {
  const double p[] = {10, 20, 40, 0.1};
  const CMyersonDist myerson(p[0], p[1], p[2], p[3]);
  // The preset -7 shows which entries paramCodes leaves alone: a caller with four slots must not
  // rely on the last one.
  ParamCode codes[4] = {-7, -7, -7, -7};
  myerson.paramCodes(codes);
  EXPECT_EQ(codes[0], 30);
  EXPECT_EQ(codes[1], 21);
  EXPECT_EQ(codes[2], 31);
  EXPECT_EQ(codes[3], -7);  // three codes only
  double greatest[4];
  myerson.paramUpperBounds(greatest);
  EXPECT_EQ(greatest[3], 1.0);
  std::wstring names[4];
  myerson.paramNames(names);
  EXPECT_EQ(names[3], L"TotalTail");

  const CJohnsonSUDist su(0, 1, 0, 1);
  std::wstring symbols[4];
  su.paramSymbols(symbols);
  EXPECT_EQ(symbols[0], L"alpha1");
  EXPECT_EQ(symbols[3], L"beta");
  double least[4];
  su.paramLowerBounds(least);
  EXPECT_EQ(least[0], -kInf);
  EXPECT_EQ(least[1], 0.0);
  const CLogNormalDist logNormal;
  // The array still holds the Myerson codes, so only the two entries a two-parameter family fills
  // are read.
  logNormal.paramCodes(codes);
  EXPECT_EQ(codes[0], 13);
  EXPECT_EQ(codes[1], 15);
}

TEST(TransformFamilies, NaNParametersAreInvalidAndDrawNaN) {
  for (const TransformFamily& f : kTransformFamilies) {
    // Spoils one parameter at a time, so validation that overlooks a single parameter is caught
    // and named in the trace.
    for (std::int32_t i = 0; i < f.count; ++i) {
      SCOPED_TRACE(testing::Message() << f.family << " parameter " << i);
      double params[4];
      std::copy(std::begin(f.params), std::end(f.params), params);
      params[i] = kNaN;
      auto d = test::makeTransformFamily(f.family, params);
      EXPECT_FALSE(d->isValid());
      // An invalid distribution writes an empty formula; merely leaving the string alone would
      // return "untouched" and fail.
      EXPECT_EQ(textOf(*d, &CDist::formulaText), L"");
      EXPECT_TRUE(std::isnan(d->sample(0.5)));
      EXPECT_TRUE(std::isnan(d->sampleSum(3, 0.0, kInf)));
    }
  }
}

TEST(TransformFamilies, ProbabilitiesOutsideTheUnitIntervalGiveNaN) {
  for (const TransformFamily& f : kTransformFamilies) {
    SCOPED_TRACE(f.family);
    const auto d = test::makeTransformFamily(f.family, f.params);
    // inverseCdf answers NaN outside [0, 1], unlike sample below, which replaces such a value by a
    // uniform of its own.
    EXPECT_TRUE(std::isnan(d->inverseCdf(1.5)));
    EXPECT_TRUE(std::isnan(d->inverseCdf(kNaN)));
    EXPECT_TRUE(std::isnan(d->cdf(kNaN)));
    // The limits must be exact even for families that reach infinity through logs, powers or
    // exponentials, where a careless formula yields NaN.
    EXPECT_EQ(d->cdf(-kInf), 0.0);
    EXPECT_EQ(d->cdf(kInf), 1.0);
    // u outside [0, 1] (NaN included) takes a fresh uniform.
    EXPECT_TRUE(std::isfinite(d->sample(kNaN)));
    EXPECT_TRUE(std::isfinite(d->sample(2.0)));
    // Crossed truncation bounds inside the support draw nothing.
    d->truncLower = d->inverseCdf(0.9);
    d->truncUpper = d->inverseCdf(0.1);
    EXPECT_TRUE(std::isnan(d->sample(0.5)));
    EXPECT_TRUE(std::isnan(d->sampleSum(3, 0.0, kInf)));
  }
}

TEST(TransformFamilies, FitsRejectDataTheyCannotUse) {
  // Element 0 is a placeholder and the data start at element 1, so a count of 3 fits 1, 2 and 4.
  // These are positive, as the log-based and one-sided families need.
  const double some[] = {0, 1, 2, 4};
  const double withNaN[] = {0, 1, kNaN, 3};
  const double withInf[] = {0, 1, kInf, 3};
  const double equal[] = {0, 2, 2, 2};
  for (const char* family :
       {"logNormal", "erf", "invGauss", "logistic", "laplace", "cauchy", "maxExtreme", "minExtreme",
        "weibull", "rayleigh", "logLogistic", "pareto"}) {
    SCOPED_TRACE(family);
    // One set of starting values serves all the listed families; the factory reads only as many
    // entries as the family has.
    const double params[] = {2, 5, 3, 0};
    auto d = test::makeTransformFamily(family, params);
    std::vector<double> before(static_cast<std::size_t>(d->paramCount));
    d->getParams(before.data());
    std::vector<double> after(before.size());
    // Null data, a zero count, a negative count, a NaN and an infinity.
    for (auto [count, values] : {std::pair<std::int32_t, const double*>{3, nullptr},
                                 {0, some},
                                 {-2, some},
                                 {3, withNaN},
                                 {3, withInf}}) {
      EXPECT_FALSE(d->fitFromData(count, values));
      // A refused fit must leave the parameters exactly as they were, so a caller can go on using
      // the old distribution.
      d->getParams(after.data());
      EXPECT_EQ(after, before);
    }
    // A fit of all-equal values fails wherever a spread is estimated (the
    // Laplace, Cauchy and Rayleigh fits are centred at 0 and estimate none).
    const std::string name = family;
    if (name != "laplace" && name != "rayleigh" && name != "cauchy") {
      EXPECT_FALSE(d->fitFromData(3, equal));
    }
    // The fit that succeeds comes last because it replaces the parameters the earlier checks
    // compare with.
    EXPECT_TRUE(d->fitFromData(3, some)) << "three distinct values fit";
  }
}

// 10^6 draws (fewer under AddressSanitizer): mean and variance within 5
// standard errors where the fourth moment exists, else the quartiles within
// 5 standard errors of inverseCdf.
TEST(TransformFamilies, DrawsFollowTheDistribution) {
  constexpr std::int32_t n = test::samplingDraws(1000000);
  for (const TransformFamily& f : kTransformFamilies) {
    SCOPED_TRACE(f.family);
    auto d = test::makeTransformFamily(f.family, f.params);
    // Each family restarts the generator with the same arguments, so its sample does not depend on
    // the families tested before it.
    d->generator->reset(2024, generator::mrg32k3a, 0, 100);
    std::vector<double> x(n);
    // -1 lies outside [0, 1], so every call draws a fresh uniform.
    for (double& v : x) v = d->sample(-1.0);
    EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](double v) { return std::isfinite(v); }));
    // The variance check below needs the full kurtosis, which is 3 for a normal distribution. The
    // inverse Gaussian class reports the excess over 3, so 3 is added back.
    const double kurtosis =
        std::string(f.family) == "invGauss" ? d->kurtosis() + 3.0 : d->kurtosis();
    // An infinite or NaN kurtosis means the sample variance has no usable standard error, so those
    // families are judged by their quartiles instead.
    if (std::isfinite(kurtosis)) {
      double sum = 0.0;
      for (double v : x) sum += v;
      const double mean = sum / n;
      double squares = 0.0;
      for (double v : x) squares += (v - mean) * (v - mean);
      const double variance = squares / (n - 1);
      EXPECT_NEAR(mean, d->mean(), 5.0 * std::sqrt(d->variance() / n));
      // The sample variance has standard error variance * sqrt((kurtosis - 1) / n) for large n;
      // for a normal distribution that is variance * sqrt(2 / n).
      EXPECT_NEAR(variance, d->variance(), 5.0 * d->variance() * std::sqrt((kurtosis - 1.0) / n));
    } else {
      std::sort(x.begin(), x.end());
      for (double q : {0.25, 0.5, 0.75}) {
        const double expected = d->inverseCdf(q);
        // Large-sample error of a quantile: the error in probability divided by the density there.
        // With n = 1000000 and q = 0.5 the numerator is 0.0005, so a flat density widens the
        // tolerance.
        const double error = std::sqrt(q * (1.0 - q) / n) / d->pdf(expected);
        // Sorting makes the element at q * n the sample quantile, for instance index 250000 of
        // 1000000 for q = 0.25.
        EXPECT_NEAR(x[static_cast<std::size_t>(q * n)], expected, 5.0 * error) << q;
      }
    }
  }
}

}  // namespace
}  // namespace kelvo
