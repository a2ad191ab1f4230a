#include "kelvomod/functions/statistics/HypothesisTests.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

using namespace kelvo;
using test::err;
using test::num;

namespace {

std::string narrowTestFormula(const wchar_t* s) { return std::string(s, s + std::wcslen(s)); }

struct HypothesisCase {
  const wchar_t* formula;
  test::Outcome expected;
};

void expectHypothesisCases(std::initializer_list<HypothesisCase> cases, double tolerance) {
  for (const HypothesisCase& c : cases) {
    FormulaEvaluation f(c.formula);
    EXPECT_TRUE(test::matches(&f.value(), c.expected, tolerance))
        << narrowTestFormula(c.formula);
  }
}

}  // namespace

// scipy.stats: chi2.sf, f.sf doubled, ttest_rel, ttest_ind (equal and
// unequal variances), norm.sf and norm.ppf for the normal half-width; R's
// qt for the Student half-width (Gnumeric agrees with both). The incomplete
// beta and gamma series of the tests settle to about 1e-10.
TEST(HypothesisTests, StatisticsAgreeWithSciPy) {
  expectHypothesisCases(
      {
          {L"=CHITEST({58,35,11;20,24,12},{45.35,47.65,11;32.65,11.35,12})",
           num(2.3917773194211745e-06)},
          {L"=FTEST({3,5,8,2,7},{6,1,9,4,12,15})", num(0.19284668721280177)},
          {L"=TTEST({3,4,5,8,9,1,2,4,5},{6,19,3,2,14,4,5,17,1},2,1)", num(0.19601578492528215)},
          {L"=TTEST({3,4,5,8,9,1,2,4,5},{6,19,3,2,14,4,5,17,1},2,2)", num(0.19199588676039628)},
          {L"=TTEST({3,4,5,8,9,1,2,4,5},{6,19,3,2,14,4,5,17,1},2,3)", num(0.2022939233686779)},
          {L"=TTEST({3,4,5,8,9,1,2,4,5},{6,19,3,2,14,4,5,17,1},1,3)", num(0.2022939233686779 / 2)},
          {L"=ZTEST({3,6,7,8,6,5,4,2,1,9},4)", num(0.09057419685136386)},
          {L"=ZTEST({3,6,7,8,6,5,4,2,1,9},4,1)", num(0.0002521091147245039)},
          {L"=CONFIDENCE(0.05,2.5,50)", num(0.6929519121748389)},
          {L"=CONFIDENCE.T(0.05,2.5,50)", num(0.71049213873932482)},
          {L"=PROB({1,2,3},{0.2,0.5,0.3},2,3)", num(0.8)},
          {L"=PROB({1,2},{0.5,0.5},1)", num(0.5)},
      },
      1e-8);
}

TEST(HypothesisTests, EdgesAndRefusals) {
  expectHypothesisCases(
      {
          // No degrees of freedom between two single cells.
          {L"=CHITEST(1,2)", err(errorvalue::num)},
          {L"=CHITEST({1,2},{1,2,3})", err(errorvalue::na)},
          // The 0.975 normal quantile; n cut to 2.
          {L"=CONFIDENCE(0.05,1,1)", num(1.959963984540054)},
          {L"=CONFIDENCE(0.05,1,2.9)", num(1.959963984540054 / 1.4142135623730951)},
          {L"=CONFIDENCE(0,1,1)", err(errorvalue::num)},
          {L"=CONFIDENCE.T(0.05,1,1)", err(errorvalue::div0)},
          {L"=CONFIDENCE(\"0.05\",1,1)", err(errorvalue::value)},
          {L"=FTEST({1,2,3},{3,2,1})", num(1)},
          {L"=FTEST({5,5,5},{1,2,3})", num(0)},
          {L"=FTEST({1},{1,2})", err(errorvalue::div0)},
          // Tails are cut; a fourth type does not exist.
          {L"=TTEST({1,2},{3,4},1,4)", err(errorvalue::num)},
          {L"=TTEST({1,2},{3,4,5},2,1)", err(errorvalue::na)},
          {L"=ZTEST({5},2,1)", err(errorvalue::div0)},
          {L"=ZTEST({1,2,3},2,0)", err(errorvalue::num)},
      },
      1e-14);
  FormulaEvaluation cut(L"=TTEST({1,2,4},{3,4,7},1.7,2)");
  FormulaEvaluation whole(L"=TTEST({1,2,4},{3,4,7},1,2)");
  EXPECT_TRUE(
      test::holdsNumber(&cut.value(), whole.value().number));
}

// Every probability lies in [0, 1] and they add up to 1.
TEST(HypothesisTests, ProbRefusesProbabilitiesOutsideTheUnitInterval) {
  expectHypothesisCases(
      {
          {L"=PROB({1,2},{-0.5,1.5},1)", err(errorvalue::num)},
          {L"=PROB({1,2},{1.2,-0.2},1)", err(errorvalue::num)},
          {L"=PROB({1,2,3},{-0.5,0.5,1},3)", err(errorvalue::num)},
          {L"=PROB({1,2},{0.5,0.4},1)", err(errorvalue::num)},
          {L"=PROB({1,\"a\"},{0.5,0.5},1)", err(errorvalue::num)},
      },
      0);
}
