/*
 * Checks the distribution functions along two paths. Formula texts run through FormulaEvaluation
 * and their values are matched with an expected number or error, which covers argument conversion
 * as well as the arithmetic. The fixture tests call the functions directly with trial vectors and
 * look at the samples of the result and at the error recorded in the context. Calls within one
 * fixture test share the result slot and that error record, so an expected error has to be taken
 * before the next call is checked.
 */
#include "kelvomod/functions/statistics/AnalysisDistributionFunctions.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

using namespace kelvo;
using test::err;
using test::num;

namespace {

// Narrows character by character, which is enough for the ASCII formulas here; the text serves
// only as the failure message.
std::string narrowAnalysisFormula(const wchar_t* s) { return std::string(s, s + std::wcslen(s)); }

struct AnalysisCase {
  const wchar_t* formula;
  test::Outcome expected;
};

// The evaluation is a named local, so the value whose address goes to the matcher outlives the
// check. One tolerance holds for the whole table.
void expectAnalysisCases(std::initializer_list<AnalysisCase> cases, double tolerance) {
  for (const AnalysisCase& c : cases) {
    FormulaEvaluation f(c.formula);
    EXPECT_TRUE(test::matches(&f.value(), c.expected, tolerance))
        << narrowAnalysisFormula(c.formula);
  }
}

// The trials of a trial-vector result.
std::vector<double> trialsOf(const Value* v) {
  // A null result, another kind or a missing payload gives an empty list, so the cast below is
  // reached only for a trial vector and a wrong result shows up as a size or content mismatch.
  std::vector<double> trials;
  if (!v || v->kind != kind::trialVector || !v->payload) return trials;
  const auto& vector = static_cast<const VectorValue&>(*v->payload);
  // Elements are numbered from 1, so the loop includes count itself.
  for (std::int32_t i = 1; i <= vector.count; ++i) trials.push_back(vector.element(i));
  return trials;
}

}  // namespace

// Values from scipy.stats (expon, weibull_min, poisson, nbinom) and math.
TEST(AnalysisDistributionFunctions, NumbersAgreeWithReferences) {
  // Fractional counts are cut to whole numbers: NEGBINOMDIST(2.7,3.2,0.5) is that of 2 and 3, 6 *
  // 0.5^5 = 0.1875, and POISSON(2.9,1,FALSE) is that of 2, e^-1 / 2!.
  expectAnalysisCases(
      {
          {L"=EXPONDIST(0.5,2,TRUE)", num(0.6321205588285577)},
          {L"=EXPONDIST(0,2,TRUE)", num(0)},
          {L"=EXPONDIST(0,2,FALSE)", num(2)},
          {L"=FISHER(0.5)", num(0.5493061443340548)},
          {L"=FISHERINV(0.5)", num(0.46211715726000974)},
          {L"=GAMMA(5)", num(24)},
          {L"=GAMMALN(10.5)", num(13.940625219403763)},
          {L"=LOGINV(0.0000001,0,1)", num(0.005520219901861779)},
          {L"=NEGBINOMDIST(2.7,3.2,0.5)", num(0.1875)},
          {L"=NEGBINOM.DIST(2,3,0.5,TRUE)", num(0.5)},
          {L"=POISSON(2.9,1,FALSE)", num(std::exp(-1.0) / 2)},
          {L"=POISSON(3,2.5,TRUE)", num(0.7575761331330662)},
          {L"=STANDARDIZE(5,3,4)", num(0.5)},
          {L"=WEIBULL(2,1.5,3,TRUE)", num(0.41977020402532716)},
          {L"=WEIBULL(2,1.5,3,FALSE)", num(0.23687782228285617)},
      },
      1e-12);
}

TEST(AnalysisDistributionFunctions, DomainEdges) {
  // tanh(25) differs from 1 by about 4e-22, far less than a double can show, so FISHERINV gives
  // exactly 1. GAMMA(172) would be 171!, about 1.2e309 and beyond the largest double. 2147483647
  // is the largest signed 32-bit integer and is refused as a count.
  expectAnalysisCases(
      {
          {L"=EXPONDIST(1,0,TRUE)", err(errorvalue::num)},
          {L"=FISHER(1)", err(errorvalue::num)},
          {L"=FISHER(-1)", err(errorvalue::num)},
          {L"=FISHERINV(25)", num(1)},
          {L"=FISHERINV(-25)", num(-1)},
          {L"=GAMMA(0)", err(errorvalue::num)},
          {L"=GAMMA(-1.5)", err(errorvalue::num)},
          {L"=GAMMA(172)", err(errorvalue::num)},
          {L"=LOGINV(1,0,1)", err(errorvalue::num)},
          {L"=NEGBINOMDIST(2,0.5,0.5)", err(errorvalue::num)},
          {L"=NEGBINOMDIST(2147483647,3,0.5)", err(errorvalue::num)},
          {L"=NEGBINOMDIST(2,2147483647,0.5)", err(errorvalue::num)},
          {L"=POISSON(2147483647,1,TRUE)", err(errorvalue::num)},
          {L"=POISSON(1,-1,TRUE)", err(errorvalue::num)},
          {L"=STANDARDIZE(5,3,0)", err(errorvalue::num)},
      },
      0);
}

// WEIBULL's density at 0 is the formula's limit: 1 / beta for shape 1
// (as the exponential density), 0 above shape 1, none below it; the
// cumulative value there is 0 for every shape.
TEST(AnalysisDistributionFunctions, WeibullAtZero) {
  expectAnalysisCases(
      {
          {L"=WEIBULL(0,1,2,FALSE)", num(0.5)},
          {L"=EXPONDIST(0,0.5,FALSE)", num(0.5)},
          {L"=WEIBULL(0,0.5,2,FALSE)", err(errorvalue::num)},
          {L"=WEIBULL(0,2,2,FALSE)", num(0)},
          {L"=WEIBULL(0,0.5,2,TRUE)", num(0)},
      },
      0);
}

TEST(AnalysisDistributionFunctions, ArgumentErrorsComeFirst) {
  // An error value wins over a text that stands before it: LOGINV("a",0,#DIV/0!) gives #DIV/0!,
  // not #VALUE!. A quoted number such as "1" is still a text and is not converted.
  expectAnalysisCases(
      {
          {L"=EXPONDIST(1,2,\"a\")", err(errorvalue::value)},
          {L"=EXPONDIST(1,2,#N/A)", err(errorvalue::na)},
          {L"=LOGINV(\"a\",0,#DIV/0!)", err(errorvalue::div0)},
          {L"=LOGINV(\"a\",0,1)", err(errorvalue::value)},
          {L"=POISSON(\"1\",1,TRUE)", err(errorvalue::value)},
          {L"=NEGBINOMDIST(\"2\",3,0.5)", err(errorvalue::value)},
          {L"=WEIBULL(1,2,3,#NUM!)", err(errorvalue::num)},
      },
      0);
}

// Calls the functions without the evaluator, on arguments built in one runtime context per test.
class AnalysisDistributionTrials : public ::testing::Test {
 protected:
  // The recorded error of the run, cleared for the next call.
  ErrorCode takeError() {
    const ErrorCode e = values.firstError();
    values.context.clearError(-1);
    return e;
  }

  // Must stay declared before out, which is constructed with the address of its context.
  test::RuntimeValues values;
  Value out{&values.context};
};

// A trial vector with a sample out of the domain: error 42 and #NUM!.
TEST_F(AnalysisDistributionTrials, SampleOutOfTheDomainRecordsVectorError) {
  // One bad sample among good ones turns the whole result into the error. The 0 is out of the
  // domain both as EXPONDIST's rate and as STANDARDIZE's deviation.
  Value& lambda = test::makeTrialVector(values.make(), {1, 0, 2});
  Value& x = test::makeTrialVector(values.make(), {1, -1, 2});
  Value& one = values.number(1);
  Value& flag = values.boolean(true);
  EXPECT_TRUE(
      test::holdsError(fnEXPONDIST(&out, &one, &lambda, &flag, &values.context), errorvalue::num));
  EXPECT_EQ(takeError(), kErrorVectorEvaluation);
  EXPECT_TRUE(
      test::holdsError(fnSTANDARDIZE(&out, &one, &one, &lambda, &values.context), errorvalue::num));
  EXPECT_EQ(takeError(), kErrorVectorEvaluation);
  EXPECT_TRUE(
      test::holdsError(fnWEIBULL(&out, &x, &one, &one, &flag, &values.context), errorvalue::num));
  EXPECT_EQ(takeError(), kErrorVectorEvaluation);
  // None of the samples 1, -1 and 2 lies strictly between -1 and 1.
  EXPECT_TRUE(test::holdsError(fnFISHER(&out, &x, &values.context), errorvalue::num));
  EXPECT_EQ(takeError(), kErrorVectorEvaluation);
}

TEST_F(AnalysisDistributionTrials, SampleMapsOfFisherInvAndGamma) {
  Value& y = test::makeTrialVector(values.make(), {25, 0.5, -25});
  EXPECT_EQ(trialsOf(fnFISHERINV(&out, &y, &values.context)),
            (std::vector<double>{1, std::tanh(0.5), -1}));
  Value& x = test::makeTrialVector(values.make(), {5, -1, 0.5});
  // GAMMA takes no context and treats a bad sample differently: -1 becomes NaN in its own place,
  // the other samples keep their values, and no error is recorded.
  const std::vector<double> gamma = trialsOf(fnGAMMA(&out, &x));
  ASSERT_EQ(gamma.size(), 3u);
  EXPECT_EQ(gamma[0], 24);
  EXPECT_TRUE(std::isnan(gamma[1]));
  // Gamma of 1/2 is the square root of pi, with acos(-1) as pi.
  EXPECT_NEAR(gamma[2], std::sqrt(std::acos(-1.0)), 1e-15);
  EXPECT_EQ(takeError(), kNoError);
}

// A trial-vector mean gives one probability per sample; the series neither
// overflows nor runs past the point where its terms stop counting (SciPy's
// poisson.pmf and cdf).
TEST_F(AnalysisDistributionTrials, PoissonOverSampleMeans) {
  // Both 200^300 and 300! exceed the range of a double, so the mass cannot be had from the plain
  // power and factorial.
  Value& mean = test::makeTrialVector(values.make(), {200, 2.5, 0});
  Value& k = values.number(300);
  Value& mass = values.boolean(false);
  Value& cumulative = values.boolean(true);
  const std::vector<double> p = trialsOf(fnPOISSON(&out, &k, &mean, &mass, &values.context));
  ASSERT_EQ(p.size(), 3u);
  // The tolerance is relative to the tiny expected value; a plain 1e-12 would let an error of a
  // tenth pass.
  EXPECT_NEAR(p[0], 9.210840773265012e-12, 1e-12 * 9.2e-12);
  // The true mass, near 1e-496, is below the smallest double, so 0 is accepted too.
  EXPECT_LT(p[1], 1e-300);
  // With mean 0 all probability lies at 0, hence no mass at 300 and a cumulative value of 1.
  EXPECT_EQ(p[2], 0);
  const std::vector<double> c = trialsOf(fnPOISSON(&out, &k, &mean, &cumulative, &values.context));
  ASSERT_EQ(c.size(), 3u);
  EXPECT_NEAR(c[0], 0.9999999999820962, 1e-13);
  EXPECT_NEAR(c[1], 1, 1e-15);
  EXPECT_EQ(c[2], 1);
  Value& three = values.number(3);
  // The same value as POISSON(3,2.5,TRUE) gives for plain numbers.
  EXPECT_NEAR(trialsOf(fnPOISSON(&out, &three, &mean, &cumulative, &values.context))[1],
              0.7575761331330662, 1e-15);
  Value& negative = test::makeTrialVector(values.make(), {1, -0.5});
  EXPECT_TRUE(
      test::holdsError(fnPOISSON(&out, &k, &negative, &mass, &values.context), errorvalue::num));
  EXPECT_EQ(takeError(), kErrorVectorEvaluation);
}

// A trial-vector p of the cumulative negative binomial is refused.
TEST_F(AnalysisDistributionTrials, CumulativeNegBinomialTakesNumbersOnly) {
  // This function takes a count and an array of arguments. Both samples of p are valid
  // probabilities, so #VALUE! comes from the argument's kind, not from its domain.
  std::vector<Value> args(4);
  for (Value& a : args) a.setContext(&values.context);
  args[0].setNumber(2);
  args[1].setNumber(3);
  test::makeTrialVector(args[2], {0.5, 0.4});
  args[3].setBoolean(1);
  EXPECT_TRUE(
      test::holdsError(fnNEGBINOMDIST(&out, 4, args.data(), &values.context), errorvalue::value));
}
