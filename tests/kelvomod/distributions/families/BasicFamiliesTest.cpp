/*
 * Checks the normal, uniform, integer uniform, triangular and generalized triangular distributions
 * against stored reference values and hand-worked cases. Tests build a distribution directly or
 * from a family name and a parameter array, then query it for densities, quantiles, moments,
 * texts, fits, draws and sums. A draw given u in [0, 1] is a fixed function of u, which allows
 * exact expectations; sample(-1.0) takes its uniform from the distribution's generator instead.
 * Tests that judge random results by a tolerance reset that generator to a fixed seed first, so
 * they repeat from run to run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/numeric/NonFinite.h"
#include "support/SamplingDraws.h"
#include "tests/kelvomod/distributions/families/FamilyFactory.h"
#include "tests/kelvomod/distributions/families/FamilyGolden.h"
#include "tests/kelvomod/distributions/families/UniformsDrawn.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"

namespace kelvo {
namespace {

// Calls one of the text members through a member pointer. The string starts as "untouched", so a
// member that writes an empty text can be told from one that writes nothing; FormulaText depends
// on this when it expects "" for an invalid normal.
std::wstring text(const CDist& d, void (CDist::*op)(std::wstring*) const) {
  std::wstring out = L"untouched";
  (d.*op)(&out);
  return out;
}

// Turns the function name of a reference row into a call on the distribution. The moments, the
// median and the mode take no argument, so their entries ignore x.
double evaluate(const CDist& d, const std::string& function, double x) {
  // Static, so the table is built on the first call and reused for each later row.
  static const std::map<std::string, std::function<double(const CDist&, double)>> ops = {
      {"pdf", [](const CDist& c, double v) { return c.pdf(v); }},
      {"cdf", [](const CDist& c, double v) { return c.cdf(v); }},
      {"inverseCdf", [](const CDist& c, double v) { return c.inverseCdf(v); }},
      {"mean", [](const CDist& c, double) { return c.mean(); }},
      {"variance", [](const CDist& c, double) { return c.variance(); }},
      {"skewness", [](const CDist& c, double) { return c.skewness(); }},
      {"kurtosis", [](const CDist& c, double) { return c.kurtosis(); }},
      {"median", [](const CDist& c, double) { return c.median(); }},
      {"mode", [](const CDist& c, double) { return c.mode(); }},
  };
  // at() throws for a name that is not in the table, so a misspelt reference row fails the test
  // instead of being skipped.
  return ops.at(function)(d, x);
}

// Walks the reference rows and compares each one with a relative tolerance of 1e-12, except the
// skewness, which gets an absolute one.
TEST(BasicFamilies, AgreeWithReferenceValues) {
  for (const golden::FamilyCase& c : golden::kFamilyCases) {
    SCOPED_TRACE(testing::Message() << c.family << " (" << c.params[0] << ", " << c.params[1]
                                    << ", " << c.params[2] << ", " << c.params[3] << ", "
                                    << c.params[4] << ") " << c.function << " at " << c.x);
    const auto d = test::makeFamily(c.family, c.params);
    // ASSERT leaves the whole test at the first invalid row, because an invalid distribution would
    // only yield NaN for the comparison below.
    ASSERT_TRUE(d->isValid());
    const double actual = evaluate(*d, c.function, c.x);
    // The skewness of a nearly symmetric triangle is a small difference of
    // large products: it is compared on its natural scale of 1.
    if (std::string(c.function) == "skewness") EXPECT_NEAR(actual, c.expected, 1e-12);
    else EXPECT_REL_NEAR(actual, c.expected, 1e-12);
  }
}

TEST(BasicFamilies, KindsCountsAndNames) {
  // Parameters missing from a row's braces are filled with zeros, so a two-parameter family still
  // hands makeFamily five readable values.
  struct Expect {
    const char* family;
    double params[5];
    DistKind kind;
    bool continuous;
    bool shiftFit;
    std::int32_t count;
    const wchar_t* function;
    const wchar_t* display;
  } cases[] = {
      {"normal", {0, 1}, 36, true, false, 2, L"QorNormal", L"Normal"},
      {"uniform", {0, 1}, 50, true, false, 2, L"QorUniform", L"Uniform"},
      {"intUniform", {0, 10}, 24, false, false, 2, L"QorIntUniform", L"Integer Uniform"},
      {"triang", {0, 1, 2}, 48, true, true, 3, L"QorTriangular", L"Triangular"},
      {"triGen",
       {0, 1, 2, 0.1, 0.9},
       49,
       true,
       true,
       5,
       L"QorTriangGen",
       L"Triangular Generalized"},
  };
  for (const Expect& e : cases) {
    SCOPED_TRACE(e.family);
    const auto d = test::makeFamily(e.family, e.params);
    EXPECT_EQ(d->kind, e.kind);
    EXPECT_EQ(d->isContinuous, e.continuous);
    EXPECT_EQ(d->allowsShiftFit, e.shiftFit);
    EXPECT_EQ(d->paramCount, e.count);
    // Equal counts mean that none of these families has an optional parameter.
    EXPECT_EQ(d->minParamCount, e.count);
    // The domain is infinite for all five families, also for the bounded ones. The ends of one
    // particular distribution are in supportLower and supportUpper.
    EXPECT_EQ(d->domainLower, -kInf);
    EXPECT_EQ(d->domainUpper, kInf);
    EXPECT_EQ(text(*d, &CDist::functionName), e.function);
    EXPECT_EQ(text(*d, &CDist::displayName), e.display);
    const std::wstring help = text(*d, &CDist::helpText);
    // Searching backwards from position 0 can match only at position 0, so this is a prefix test
    // that does not scan the whole text.
    EXPECT_EQ(help.rfind(e.function, 0), 0u) << "the help text starts with the function name";
    EXPECT_EQ(help.back(), L' ');
  }
  // Default construction has to set the kind and the parameters too, not only the constructors
  // that take arguments.
  const CNormalDist normal;
  EXPECT_EQ(normal.kind, 36);
  EXPECT_EQ(normal.paramCount, 2);
  const CIntUniformDist intUniform;
  EXPECT_EQ(intUniform.b, 10.0);
}

// The caller provides the output arrays, with room for one entry per parameter; five is the
// largest count among these families.
TEST(BasicFamilies, ParameterDescriptions) {
  const CTriGenDist triGen(0, 1, 2, 0.1, 0.9);
  std::wstring names[5], symbols[5];
  ParamCode codes[5];
  double least[5], greatest[5];
  triGen.paramNames(names);
  triGen.paramSymbols(symbols);
  triGen.paramCodes(codes);
  triGen.paramLowerBounds(least);
  triGen.paramUpperBounds(greatest);
  const wchar_t* expectedNames[] = {L"bottom", L"likely", L"top", L"botperc", L"topperc"};
  const wchar_t* expectedSymbols[] = {L"b", L"m", L"t", L"bp", L"tp"};
  const ParamCode expectedCodes[] = {28, 34, 29, 30, 31};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(names[i], expectedNames[i]);
    EXPECT_EQ(symbols[i], expectedSymbols[i]);
    EXPECT_EQ(codes[i], expectedCodes[i]);
    EXPECT_EQ(least[i], -kInf);
    EXPECT_EQ(greatest[i], kInf);
  }
  // The arrays still hold the values of the generalized triangle, such as -inf in least[1] and "m"
  // in symbols[1], so the checks below can pass only if the normal overwrites them.
  const CNormalDist normal;
  normal.paramLowerBounds(least);
  normal.paramSymbols(symbols);
  normal.paramCodes(codes);
  EXPECT_EQ(least[1], 0.0);  // a standard deviation is at least 0
  EXPECT_EQ(symbols[1], L"sigma");
  EXPECT_EQ(codes[0], 13);
  normal.paramNames(nullptr);  // no output, nothing written
}

// The formula lists the stored parameters and appends a QorShift argument only when the shift
// differs from 0. An invalid distribution gives an empty text.
TEST(BasicFamilies, FormulaText) {
  CNormalDist normal(0, 1);
  normal.shift = 2.5;
  EXPECT_EQ(text(normal, &CDist::formulaText), L"QorNormal(0, 1, QorShift(2.5))");
  normal.shift = 0.0;
  EXPECT_EQ(text(normal, &CDist::formulaText), L"QorNormal(0, 1)");
  normal.shift = kNaN;  // a NaN shift is not 0
  EXPECT_EQ(text(normal, &CDist::formulaText), L"QorNormal(0, 1, QorShift(nan))");
  // The shift is still NaN here, but the negative deviation makes the normal invalid, and that
  // decides the result.
  normal.sigma = -1.0;
  EXPECT_EQ(text(normal, &CDist::formulaText), L"");
  // A null output is accepted and ignored, as with paramNames.
  normal.formulaText(nullptr);

  // Percentages become fractions in the stored parameters.
  EXPECT_EQ(text(CTriGenDist(10, 20, 30, 10, 90), &CDist::formulaText),
            L"QorTriangGen(10, 20, 30, 0.1, 0.9)");
  // Large values switch to exponent form: 1e7 is written as 1e+07, while -1.5 and 2 stay as they
  // are.
  EXPECT_EQ(text(CTriangDist(-1.5, 2, 1e7), &CDist::formulaText), L"QorTriangular(-1.5, 2, 1e+07)");
  EXPECT_EQ(text(CIntUniformDist(1, 6), &CDist::formulaText), L"QorIntUniform(1, 6)");
  EXPECT_EQ(text(CUniformDist(0.25, 3), &CDist::formulaText), L"QorUniform(0.25, 3)");
}

// The families differ on equal ends: a uniform or a triangle may shrink to a point, while an
// integer uniform needs a < b and a normal needs a positive deviation. A finite value can still be
// too large, as the mean 2e300 shows. The percentiles of the generalized triangle must ascend
// within [0, 1], with 0 and 1 themselves allowed.
TEST(BasicFamilies, Validity) {
  struct Case {
    const char* family;
    double params[5];
    bool valid;
  } cases[] = {
      {"normal", {0, 1}, true},         {"normal", {0, 0}, false},
      {"normal", {kNaN, 1}, false},     {"normal", {2e300, 1}, false},
      {"uniform", {2, 2}, true},        {"uniform", {3, 2}, false},
      {"uniform", {0, kInf}, false},    {"intUniform", {3, 3}, false},
      {"intUniform", {3, 4}, true},     {"triang", {2, 2, 2}, true},
      {"triang", {0, 3, 2}, false},     {"triGen", {10, 20, 30, 0.1, 0.9}, true},
      {"triGen", {10, 20, 30, 0.9, 0.1}, false}, {"triGen", {10, 20, 30, 0, 1}, true},
      {"triGen", {10, 20, 30, -0.1, 0.9}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(test::makeFamily(c.family, c.params)->isValid(), c.valid)
        << c.family << " " << c.params[0] << " " << c.params[1] << " " << c.params[2];
}

TEST(BasicFamilies, IntegerUniformOneToSix) {
  const CIntUniformDist die(1, 6);
  // The density is not limited to whole numbers: 3.5 lies between the ends and gets the same 1/6
  // as a face of the die.
  EXPECT_DOUBLE_EQ(die.pdf(3.5), 1.0 / 6.0);
  // The cdf counts the whole numbers up to x: 1, 2 and 3 out of six give 0.5.
  EXPECT_DOUBLE_EQ(die.cdf(3.7), 0.5);
  EXPECT_EQ(die.inverseCdf(0.0), 1.0);
  // The quantile is the smallest whole number whose cdf reaches p; cdf(3) is exactly 3/6, so 0.5
  // gives 3 and not 4.
  EXPECT_EQ(die.inverseCdf(0.5), 3.0);
  EXPECT_EQ(die.inverseCdf(1.0), 6.0);
  EXPECT_TRUE(std::isnan(die.inverseCdf(1.5)));
  // With n = 6 values the kurtosis is 1.8 (n^2 - 7/3) / (n^2 - 1), about 1.73. It is the plain
  // kurtosis, not the excess over 3.
  EXPECT_DOUBLE_EQ(die.kurtosis(), 1.8 * (36.0 - 7.0 / 3.0) / 35.0);
  EXPECT_EQ(die.pdf(0.5), 0.0);
  EXPECT_EQ(die.cdf(7.0), 1.0);
  // The median is reported as NaN although inverseCdf(0.5) returns 3; the two are not
  // interchangeable for this family.
  EXPECT_TRUE(std::isnan(die.median()));
  EXPECT_FALSE(CIntUniformDist(3, 3).isValid());
  // A negative x between two whole numbers counts only those below it.
  EXPECT_DOUBLE_EQ(CIntUniformDist(-3, 4).cdf(-1.3), 2.0 / 8.0);
}

// Covers shapes whose general formulas would divide by a zero width or deviation, and invalid
// parameters, which must show up as NaN and not as a plausible number.
TEST(BasicFamilies, DegenerateAndEdgeShapes) {
  const CUniformDist point(2, 2);
  EXPECT_TRUE(point.isValid());
  // For a point the cdf is still 0 at the point itself and becomes 1 just above it. The density is
  // 0 everywhere, also at the point.
  EXPECT_EQ(point.cdf(2.0), 0.0);
  EXPECT_EQ(point.cdf(2.0000001), 1.0);
  for (double x : {1.0, 2.0, 3.0}) EXPECT_EQ(point.pdf(x), 0.0);
  EXPECT_TRUE(std::isnan(CUniformDist(0, 1).mode()));

  // With the mode on the lower end only the falling side is left: cdf(x) = 1 - (1 - x)^2, so
  // cdf(0.5) = 0.75, and the median solves (1 - x)^2 = 0.5.
  const CTriangDist leftRight(0, 0, 1);
  EXPECT_DOUBLE_EQ(leftRight.cdf(0.5), 0.75);
  EXPECT_DOUBLE_EQ(leftRight.median(), 1.0 - std::sqrt(0.5));
  // A triangle without width returns its point for each p in [0, 1], but the range of p is still
  // checked.
  const CTriangDist flat(2, 2, 2);
  for (double p : {0.0, 0.3, 1.0}) EXPECT_EQ(flat.inverseCdf(p), 2.0);
  EXPECT_TRUE(std::isnan(flat.inverseCdf(1.01)));
  EXPECT_TRUE(std::isnan(CTriangDist(0, 3, 2).pdf(1.0)));  // invalid: NaN

  CNormalDist negative(0, -1);
  EXPECT_TRUE(std::isnan(negative.pdf(0.0)));
  EXPECT_TRUE(std::isnan(negative.cdf(0.0)));
  EXPECT_TRUE(std::isnan(negative.inverseCdf(0.5)));
  EXPECT_TRUE(std::isnan(negative.sample(0.5)));
  CNormalDist zero(0, 0);
  EXPECT_TRUE(std::isnan(zero.pdf(0.0)));  // the evaluator rejects a zero deviation
  EXPECT_TRUE(std::isnan(zero.sample(0.5)));
  // The same NaN must come back when the uniform is left to the generator.
  EXPECT_TRUE(std::isnan(zero.sample(-1.0)));
}

// The generalized triangle is given by a bottom and a top value with their percentiles, so its
// real ends have to be solved for. Each row holds two references: lo and hi pin the result of the
// iteration to 1e-13, while exactLo and exactHi are the true ends and allow for its stopping
// error.
TEST(BasicFamilies, GeneralTriangularEnds) {
  for (const golden::TriGenEnds& e : golden::kTriGenEnds) {
    const CTriGenDist d(e.params[0], e.params[1], e.params[2], e.params[3], e.params[4]);
    EXPECT_REL_NEAR(d.supportLower, e.lo, 1e-13);
    EXPECT_REL_NEAR(d.supportUpper, e.hi, 1e-13);
    // The bisection stops within 1e-6 of the mode's probability.
    EXPECT_REL_NEAR(d.supportLower, e.exactLo, 1e-5);
    EXPECT_REL_NEAR(d.supportUpper, e.exactHi, 1e-5);
  }
  // Percentiles may be given as fractions or as percentages. 10 and 90 are stored as 0.1 and 0.9,
  // so both objects must agree exactly in parameters and support.
  const CTriGenDist fractions(10, 20, 30, 0.1, 0.9);
  const CTriGenDist percents(10, 20, 30, 10, 90);
  double a[5], b[5];
  fractions.getParams(a);
  percents.getParams(b);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a[i], b[i]);
  EXPECT_EQ(fractions.supportLower, percents.supportLower);
  EXPECT_LT(fractions.supportLower, 10.0);
  EXPECT_GT(fractions.supportUpper, 30.0);
  // The shape is symmetric about 20, so the two ends add up to 40. The tolerance covers the early
  // stop of the bisection.
  EXPECT_NEAR(fractions.supportLower + fractions.supportUpper, 40.0, 1e-4);
  EXPECT_NEAR(fractions.mean(), 20.0, 1e-4);

  // A mode on the bottom with a nonzero bottom percentile has no triangle.
  CTriGenDist onBottom(10, 10, 30, 0.1, 0.9);
  EXPECT_TRUE(std::isnan(onBottom.sample(0.5)));
  // With a bottom percentile of 0 nothing lies below the bottom value, so the bottom is itself the
  // lower end and a mode on it is allowed.
  CTriGenDist bottomIsEnd(10, 10, 30, 0, 0.9);
  EXPECT_EQ(bottomIsEnd.supportLower, 10.0);
  EXPECT_EQ(bottomIsEnd.sample(0.0), 10.0);
}

// setParams has to derive the support again along with the parameters; stale ends would be wrong
// for every later draw.
TEST(BasicFamilies, ParametersRoundTripAndDeriveTheSupport) {
  CUniformDist uniform;
  const double in[] = {-4, 9};
  uniform.setParams(in);
  double out[2];
  uniform.getParams(out);
  EXPECT_EQ(out[0], -4.0);
  EXPECT_EQ(out[1], 9.0);
  EXPECT_EQ(uniform.supportLower, -4.0);
  EXPECT_EQ(uniform.supportUpper, 9.0);

  CTriGenDist triGen(0, 1, 2, 0.1, 0.9);
  const double percents[] = {10, 20, 30, 5, 95};
  // setParams converts percentages just as the constructor does: 5 and 95 are stored as 0.05 and
  // 0.95.
  triGen.setParams(percents);
  double stored[5];
  triGen.getParams(stored);
  EXPECT_DOUBLE_EQ(stored[3], 0.05);
  EXPECT_DOUBLE_EQ(stored[4], 0.95);
  EXPECT_LT(triGen.supportLower, 10.0);

  CNormalDist normal;
  const double moments[] = {3, 0.5};
  normal.setParams(moments);
  EXPECT_EQ(normal.mean(), 3.0);
  EXPECT_EQ(normal.variance(), 0.25);
  // A null array leaves the parameters as they were.
  normal.setParams(nullptr);
  EXPECT_EQ(normal.mean(), 3.0);
}

TEST(BasicFamilies, FitFromData) {
  // values[1..8]; NumPy: mean 5, population deviation 2.
  const double data[] = {0, 2, 4, 4, 4, 5, 5, 7, 9};
  // The data arrays are 1-based: element 0 is a filler, and the count passed to the fit does not
  // include it. Here the eight squared deviations from 5 add up to 32, and 32/8 = 4 gives sigma 2.
  CNormalDist normal;
  EXPECT_TRUE(normal.fitFromData(8, data));
  EXPECT_DOUBLE_EQ(normal.mu, 5.0);
  EXPECT_DOUBLE_EQ(normal.sigma, 2.0);
  CUniformDist uniform;
  // The uniform takes the smallest and the largest value as its ends.
  EXPECT_TRUE(uniform.fitFromData(8, data));
  EXPECT_EQ(uniform.a, 2.0);
  EXPECT_EQ(uniform.b, 9.0);
  EXPECT_EQ(uniform.supportUpper, 9.0);

  // Values are cut to whole numbers first: 1.9 becomes 1 and 6.7 becomes 6.
  const double reals[] = {0, 1.9, 3.5, 6.7};
  CIntUniformDist intUniform;
  EXPECT_TRUE(intUniform.fitFromData(3, reals));
  EXPECT_EQ(intUniform.a, 1.0);
  EXPECT_EQ(intUniform.b, 6.0);
  // 4.2 and 4.7 both become 4, which would leave a == b, a pair the integer uniform does not
  // accept.
  const double same[] = {0, 4.2, 4.7};
  EXPECT_FALSE(intUniform.fitFromData(2, same));  // one distinct whole number

  const double withNan[] = {0, 1, kNaN, 3};
  EXPECT_FALSE(normal.fitFromData(3, withNan));
  EXPECT_FALSE(normal.fitFromData(3, nullptr));
  EXPECT_FALSE(normal.fitFromData(1, data));  // no deviation from one value
  // The triangle reports failure on the same data that the normal and the uniform accept.
  CTriangDist triang(0, 1, 2);
  EXPECT_FALSE(triang.fitFromData(8, data));
}

// Sample mean and variance of 10^6 draws (fewer under AddressSanitizer)
// within five standard errors of the moments: the error of the mean is
// sigma/sqrt(n), that of the variance sigma^2 sqrt((kurtosis - 1)/n).
TEST(BasicFamilies, DrawsMatchTheMoments) {
  const struct {
    const char* family;
    double params[5];
  } cases[] = {{"normal", {10, 3}},       {"uniform", {-1.5, 0.25}},
               {"intUniform", {-3, 4}},  {"triang", {2, 3, 7}},
               {"triGen", {5, 8, 20, 0.05, 0.95}}};
  constexpr int n = test::samplingDraws(1000000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    auto d = test::makeFamily(c.family, c.params);
    // The fixed seed makes the draws repeatable, so the five-error bands below either hold on each
    // run or on none.
    d->generator->reset(20240601, generator::mrg32k3a, 0, 100);
    double sum = 0.0, sumSquares = 0.0;
    // The draws are kept because the variance needs a second pass, after the sample mean is known.
    std::vector<double> draws(n);
    for (double& x : draws) {
      x = d->sample(-1.0);
      ASSERT_GE(x, d->supportLower);
      ASSERT_LE(x, d->supportUpper);
      sum += x;
    }
    const double mean = sum / n;
    for (double x : draws) sumSquares += (x - mean) * (x - mean);
    const double variance = sumSquares / (n - 1);
    const double sigma2 = d->variance();
    // For the normal with sigma 3 and n = 10^6 the band is 5 * 3 / 1000 = 0.015 for the mean and 5
    // * 9 * sqrt(2 / 10^6), about 0.064, for the variance.
    EXPECT_NEAR(mean, d->mean(), 5.0 * std::sqrt(sigma2 / n));
    EXPECT_NEAR(variance, sigma2, 5.0 * sigma2 * std::sqrt((d->kurtosis() - 1.0) / n));
  }
}

// Fixes the order of the steps: truncation works on the unshifted scale, then the shift is added,
// then censoring clamps the shifted value. Bounds of -0.5 and 0.5 with a shift of 100 therefore
// give draws in [99.5, 100.5].
TEST(BasicFamilies, SamplesApplyShiftTruncationAndCensoring) {
  CNormalDist normal(0, 1);
  normal.shift = 100.0;
  normal.truncLower = -0.5;
  normal.truncUpper = 0.5;
  for (double u : {0.0, 0.3, 1.0}) {
    const double x = normal.sample(u);
    EXPECT_GE(x, 99.5);
    EXPECT_LE(x, 100.5);
  }
  // The censoring bounds are on the shifted scale. At u = 0 the truncated draw is about 99.5 and
  // is raised to 99.8; at u = 1 it is about 100.5 and is lowered to 100.1.
  normal.censorLower = 99.8;
  normal.censorUpper = 100.1;
  EXPECT_EQ(normal.sample(0.0), 99.8);
  EXPECT_EQ(normal.sample(1.0), 100.1);

  // The uniform's ends meet the truncation bounds before the shift.
  CUniformDist uniform(0, 10);
  uniform.truncLower = 4.0;
  uniform.shift = 1.0;
  EXPECT_EQ(uniform.sample(0.0), 5.0);
  EXPECT_EQ(uniform.sample(1.0), 11.0);
  CIntUniformDist die(1, 6);
  // Truncation keeps the bound itself, so u = 1 yields 3 and the draws run over 1, 2 and 3.
  die.truncUpper = 3.0;
  EXPECT_EQ(die.sample(1.0), 3.0);
  EXPECT_EQ(die.sample(0.0), 1.0);

  CTriangDist triang(0, 1, 4);
  triang.truncLower = 1.0;
  EXPECT_EQ(triang.sample(0.0), 1.0);
  EXPECT_EQ(triang.sample(1.0), 4.0);
}

// A formula such as a + u (b - a) can round past b when b - a is inexact. Near 1e15 neighbouring
// doubles are 0.125 apart, so the ends themselves are already rounded there.
TEST(BasicFamilies, DrawsStayInsideTheirBoundsAtTheEndsOfTheUnitInterval) {
  // Ends whose difference does not round-trip exactly.
  const double ends[][2] = {{0.1, 0.3}, {-1e-17, 0.7}, {1e15, 1e15 + 3.3}, {-0.3, -0.1}};
  for (const auto& e : ends) {
    CUniformDist uniform(e[0], e[1]);
    CTriangDist triang(e[0], (e[0] + e[1]) / 2, e[1]);
    // The middle value is the largest double below 1, where rounding is most likely to carry a
    // draw over the upper end.
    for (double u : {0.0, 0.9999999999999999, 1.0}) {
      // The casts give both pointers one type, without which the braced list would not compile.
      for (CDist* d : {static_cast<CDist*>(&uniform), static_cast<CDist*>(&triang)}) {
        const double x = d->sample(u);
        EXPECT_GE(x, e[0]);
        EXPECT_LE(x, e[1]);
      }
    }
  }
  CNormalDist normal(0.1, 0.7);
  normal.truncLower = -0.3;
  normal.truncUpper = 0.7;
  for (double u : {0.0, 1e-17, 1.0 - 1e-16, 1.0}) {
    const double x = normal.sample(u);
    EXPECT_GE(x, -0.3);
    EXPECT_LE(x, 0.7);
  }
}

// Counts the uniforms taken from the generator to tell which way a sum is computed. A sum of
// normals is itself normal, so without a limit ten terms need one draw; a compound sum and a sum
// with a limit take one draw per term.
TEST(BasicFamilies, NormalSumsAndCompoundSums) {
  CNormalDist normal(1, 2);
  EXPECT_EQ(test::uniformsDrawnBy(normal, [&] { normal.sampleSum(10, 0, kInf); }), 1);
  CUniformDist ten(10, 10);
  EXPECT_EQ(test::uniformsDrawnBy(normal, [&] { normal.sampleCompound(&ten, 0, kInf); }), 10);
  // With a limit, the sum loops over its draws.
  EXPECT_EQ(test::uniformsDrawnBy(normal, [&] { normal.sampleSum(10, 0, 5.0); }), 10);

  // A frequency draw of 2.9 counts 2 draws.
  CUniformDist twoPointNine(2.9, 2.9);
  CTriangDist triang(0, 1, 2);
  EXPECT_EQ(
      test::uniformsDrawnBy(triang, [&] { triang.sampleCompound(&twoPointNine, 0, kInf); }), 2);
  EXPECT_TRUE(std::isnan(triang.sampleCompound(nullptr, 0, kInf)));
  CNormalDist invalidFrequency(0, -1);
  EXPECT_TRUE(std::isnan(triang.sampleCompound(&invalidFrequency, 0, kInf)));
  // A count of 1e12 is refused with NaN instead of being looped over.
  CUniformDist huge(1e12, 1e12);
  EXPECT_TRUE(std::isnan(triang.sampleCompound(&huge, 0, kInf)));

  // A sum of a point is exact, also above the approximation threshold.
  CUniformDist two(2, 2);
  // The deductible comes off each term: 1000 * (2 - 0.5) = 1500.
  EXPECT_EQ(two.sampleSum(1000, 0.5, kInf), 1500.0);
  CTriangDist flat(3, 3, 3);
  EXPECT_EQ(flat.sampleSum(500, 0, kInf), 1500.0);
  EXPECT_EQ(two.sampleSum(0, 0, kInf), 0.0);

  // Each term is 2 and so never meets the bound of 100; only the total of 2000 does. Clamping the
  // terms would leave 2000.
  two.censorUpper = 100.0;
  EXPECT_EQ(two.sampleSum(1000, 0, kInf), 100.0);  // the sum is censored
}

TEST(BasicFamilies, GeneralTriangularSumUsesItsOwnMoments) {
  CTriGenDist triGen(10, 20, 30, 0.1, 0.9);
  triGen.generator->reset(5, generator::mrg32k3a, 0, 100);
  const double total = triGen.sampleSum(10000, 0, kInf);  // one normal draw
  // The band is five standard deviations of the total, whose variance is 10000 times that of one
  // draw.
  EXPECT_NEAR(total, 10000 * triGen.mean(), 5.0 * std::sqrt(10000 * triGen.variance()));
  EXPECT_EQ(test::uniformsDrawnBy(triGen, [&] { triGen.sampleSum(10000, 0, kInf); }), 1);
  // Fifty terms are too few for the normal approximation, so each is drawn on its own.
  EXPECT_EQ(test::uniformsDrawnBy(triGen, [&] { triGen.sampleSum(50, 0, kInf); }), 50);
}

}  // namespace
}  // namespace kelvo
