/*
 * Runs the two-sample functions (correlation, covariance and regression) as whole formulas, from
 * text to result. A test hands a table of cases to one helper, which compiles each formula, reads
 * its value and compares it with the expected number or error. Both samples are array constants,
 * and the regression functions take y first and x second.
 */
#include "kelvomod/functions/statistics/CorrelationFunctions.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "support/FunctionResults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>

using namespace kelvo;
using test::err;
using test::num;

namespace {

struct CorrelationCase {
  const wchar_t* formula;
  test::Outcome expected;
};

// Narrows character by character for the failure message, so it suits only plain ASCII formulas
// like those below.
std::string correlationFormulaText(const wchar_t* s) { return std::string(s, s + std::wcslen(s)); }

// A formula that does not compile ends the helper through ASSERT_TRUE, so the later cases of that
// table do not run. A wrong value is only reported, and the loop goes on.
void expectCorrelationResults(std::initializer_list<CorrelationCase> cases) {
  for (const CorrelationCase& c : cases) {
    FormulaEvaluation f(c.formula);
    ASSERT_TRUE(f.compiled()) << correlationFormulaText(c.formula);
    EXPECT_TRUE(test::matches(&f.value(), c.expected, 1e-14)) << correlationFormulaText(c.formula);
  }
}

// Reference values from R: cor, cov, lm (coefficients, sigma, predict) on
// x = (1, 2, 3, 5, 8) and y = (2, 3, 7, 9, 10).
TEST(CorrelationFunctions, AgreeWithReferenceOnOneSample) {
  // The deviation products sum to 36.2. Divided by 4 they give COVARIANCE.S 9.05, by 5 COVAR 7.24,
  // and by the x sum of squares 30.8 the slope 1.1753. CORREL.RHO gives ties their mean rank (1,
  // 2.5, 2.5, 4). CORREL.TAU has two concordant pairs and one tie in the first sample, hence 2 /
  // sqrt(2 * 3).
  expectCorrelationResults({
      {L"CORREL({2,3,7,9,10},{1,2,3,5,8})", num(0.91516911701136594)},
      {L"CORRELATION.S({2,3,7,9,10},{1,2,3,5,8})", num(0.91516911701136594)},
      {L"PEARSON({2,3,7,9,10},{1,2,3,5,8})", num(0.91516911701136594)},
      {L"RSQ({2,3,7,9,10},{1,2,3,5,8})", num(0.83753451273136326)},
      {L"COVARIANCE.S({2,3,7,9,10},{1,2,3,5,8})", num(9.05)},
      {L"COVAR({2,3,7,9,10},{1,2,3,5,8})", num(7.24)},
      {L"SLOPE({2,3,7,9,10},{1,2,3,5,8})", num(1.17532467532467511)},
      {L"INTERCEPT({2,3,7,9,10},{1,2,3,5,8})", num(1.73376623376623451)},
      {L"STEYX({2,3,7,9,10},{1,2,3,5,8})", num(1.65863867405841336)},
      {L"FORECAST(4,{2,3,7,9,10},{1,2,3,5,8})", num(6.43506493506493449)},
      {L"CORREL.RHO({1,2,2,3},{1,2,3,4})", num(0.94868329805051388)},
      {L"CORREL.TAU({1,1,2},{1,2,3})", num(2 / std::sqrt(6.0))},
  });
}

TEST(CorrelationFunctions, SmallAndDegenerateSamples) {
  constexpr ErrorValueCode kDiv0 = errorvalue::div0;
  // Constant samples such as 0.3 or 0.1 are inexact in binary, so rounding in the mean must not
  // pass for a real spread. STEYX divides by n - 2, which is 0 for two pairs. Samples pair by
  // element count, row by row: 2x2 against four values works, against three it is #N/A.
  expectCorrelationResults({
      {L"COVARIANCE.S({1,2,3},{1,2,4})", num(1.5)},
      {L"COVAR({1,2,3},{1,2,4})", num(1)},
      {L"CORREL({0.3,0.3,0.3},{1,2,3})", err(kDiv0)},
      {L"PEARSON({1,2,3},{0.1,0.1,0.1})", err(kDiv0)},
      {L"RSQ({0.7,0.7,0.7},{1,2,3})", err(kDiv0)},
      {L"SLOPE({1,2,3},{0.3,0.3,0.3})", err(kDiv0)},
      {L"INTERCEPT({1,2,3},{2,2,2})", err(kDiv0)},
      {L"FORECAST(1,{1,2,3},{0.1,0.1,0.1})", err(kDiv0)},
      {L"FORECAST(1,{1},{2})", err(kDiv0)},
      {L"CORREL({1},{2})", err(kDiv0)},
      {L"CORRELATION.S({1},{2})", err(kDiv0)},
      {L"STEYX({1,2},{3,4})", err(kDiv0)},
      {L"STEYX({0.1,0.2,0.3,0.4},{1,2,3,4})", num(0)},
      {L"CORREL({1,2;3,4},{1,2,3})", err(errorvalue::na)},
      {L"CORREL({1,2;3,4},{1,2,3,5})", num(0.98270762982399074)},
      {L"CORREL.TAU({1,1,1},{1,2,3})", err(kDiv0)},
  });
}

}  // namespace
