#include "kelvomod/functions/statistics/LeastSquaresFunctions.h"

#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/MatrixResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace kelvo;
using test::expectMatrixResults;

namespace {

constexpr ErrorValueCode kFitNA = errorvalue::na;
constexpr ErrorValueCode kFitNum = errorvalue::num;
constexpr ErrorValueCode kFitValue = errorvalue::value;

// The normal equations lose some digits against R's QR decomposition.
constexpr double kAgainstR = 1e-10;

// Reference values from R (lm, summary.lm, anova, predict) on
// y = (3.1, 4.9, 7.2, 8.8, 11.3, 12.9, 15.2), x1 = 1..7 and
// x2 = (2, 1.5, 3.7, 2.2, 4.1, 3.3, 5).
TEST(LeastSquaresFunctions, MultipleRegressionAgreesWithR) {
  expectMatrixResults(
      {
          {L"LINEST({3.1;4.9;7.2;8.8;11.3;12.9;15.2},{1,2;2,1.5;3,3.7;4,2.2;5,"
           L"4.1;6,3.3;7,5},TRUE,TRUE)",
           5,
           3,
           {0.23039806996381137, 1.907315181802516, 0.71035671204549389,       //
            0.040081724303150809, 0.023455480529165657, 0.081338877856669975,  //
            0.99979940373141463, 0.075550139242416783, kFitNA,                 //
            9968.2751905803216, 4.0, kFitNA,                                   //
            113.7943115629847, 0.022831294158194262, kFitNA}},
          // The same observations as rows.
          {L"LINEST({3.1,4.9,7.2,8.8,11.3,12.9,15.2},{1,2,3,4,5,6,7;2,1.5,3.7,"
           L"2.2,4.1,3.3,5})",
           1,
           3,
           {0.23039806996381137, 1.907315181802516, 0.71035671204549389}},
          // Without the constant: coefficients, standard errors and the
          // standard error of y as R's y ~ x1 + x2 - 1; R^2, F and the sums
          // of squares about the mean of the fitted values, computed in R.
          {L"LINEST({3.1;4.9;7.2;8.8;11.3;12.9;15.2},{1,2;2,1.5;3,3.7;4,2.2;5,"
           L"4.1;6,3.3;7,5},FALSE,TRUE)",
           5,
           2,
           {0.44724713811388078, 1.8941845482927797,    //
            0.12607020740573169, 0.093787132025276068,  //
            0.99597640578949131, 0.30271104359695278,   //
            618.8350226696848, 5.0,                     //
            113.41262712603321, 0.45816987957778121}},
          {L"TREND({3.1;4.9;7.2;8.8;11.3;12.9;15.2},{1,2;2,1.5;3,3.7;4,2.2;5,4."
           L"1;6,3.3;7,5},{8,4.5;9,6})",
           2,
           1,
           {17.005669481302775, 19.258581768051005}},
          // log y on x1: e^b in row 1, the standard errors of b in row 2.
          {L"LOGEST({3.1;4.9;7.2;8.8;11.3;12.9;15.2},,,TRUE)",
           5,
           2,
           {1.2912170320706391, 2.8848909358935231, 0.02531087289465463, 0.11319366472460923,
            0.95325636023055738, 0.13393255029044343, 101.96642419507559, 5.0, 1.8290663784126309,
            0.08968964013651079}},
          {L"GROWTH({3.1,4.9,7.2,8.8,11.3,12.9,15.2},,{8,9.5})",
           1,
           2,
           {22.290682589317669, 32.705608731786221}},
          {L"TREND({3.1,4.9,7.2,8.8,11.3,12.9,15.2})",
           1,
           7,
           {3.0142857142857151, 5.0285714285714285, 7.0428571428571436, 9.0571428571428569,
            11.071428571428571, 13.085714285714285, 15.1}},
      },
      kAgainstR);
}

TEST(LeastSquaresFunctions, ShapesAndRefusals) {
  expectMatrixResults({
      {L"LINEST({1,2,3})", 1, 2, {1.0, 0.0}},
      {L"LINEST({2;4;6},{1;2;3},FALSE)", 1, 1, {2.0}},
      {L"LINEST({2;4;6},{1;2;3},FALSE,TRUE)",
       5,
       2,
       {2.0, kFitNA, 0.0, kFitNA, 1.0, 0.0, kFitNum, 2.0, 8.0, 0.0}},
      {L"LINEST({1,2,3},{0,0,0})", 0, 0, {kFitNum}},
      {L"LINEST({1,2,3},{1,2})", 0, 0, {kFitNum}},
      {L"LINEST({1,2},{1,2;3,4})", 0, 0, {kFitNum}},  // two parameters besides the constant
      {L"LINEST({1,2,\"a\"})", 0, 0, {kFitValue}},
      {L"LINEST({1,2,3},TRUE)", 0, 0, {kFitValue}},
      {L"LINEST({1,2,3},,\"yes\")", 0, 0, {kFitValue}},
      {L"LINEST({1,2,3},#N/A)", 0, 0, {kFitNA}},
      {L"LOGEST({1,0,3})", 0, 0, {kFitNum}},
      {L"TREND({1,2;3,4},{1,2;3,4},{5,6,7})", 3, 1, {5.0, 6.0, 7.0}},
      {L"TREND({1;2;3},{1;2;3},{4,5})", 0, 0, {kFitNum}},
      {L"TREND({1;2;3},,{4;5},FALSE)", 2, 1, {4.0, 5.0}},
      {L"GROWTH({1,2,4,8},,{5})", 1, 1, {16.0}},
  });
}

// As many observations as parameters: the fit is exact and no degree of
// freedom is left; the standard errors are 0 and F is #NUM!.
TEST(LeastSquaresFunctions, ExactFitWithoutDegreesOfFreedom) {
  expectMatrixResults(
      {
          {L"LINEST({1,3},{1,2},TRUE,TRUE)",
           5,
           2,
           {2.0, -1.0, 0.0, 0.0, 1.0, 0.0, kFitNum, 0.0, 2.0, 0.0}},
          {L"LOGEST({2,4},,,TRUE)",
           5,
           2,
           {2.0, 1.0, 0.0, 0.0, 1.0, 0.0, kFitNum, 0.0, 0.24022650695910069, 0.0}},
      },
      1e-14);
  FormulaEvaluation f(L"LINEST({1,3},{1,2},TRUE,TRUE)");
  EXPECT_EQ(f.value().array->at(3, 1).kind, kind::integer);
}

// Above 100 parameters the solver leaves the normal matrix as it was; the
// standard errors still come from its inverse. A fit of 101 indicator
// columns with a distinct y each (2 observations per column, no constant)
// has coefficients 2k + 0.5, residuals of 0.5 each and standard errors
// sqrt(SSresid / df / 2).
TEST(LeastSquaresFunctions, StandardErrorsOfManyParameters) {
  test::RuntimeValues rt;
  constexpr std::int32_t p = 101, n = 2 * p;
  std::vector<Value> args(4);
  for (Value& a : args) a.setContext(&rt.context);
  ASSERT_TRUE(args[0].makeArray(n, 1));
  ASSERT_TRUE(args[1].makeArray(n, p));
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t column = k / 2;
    args[0].array->at(k, 0).setNumber(2.0 * column + (k % 2 == 0 ? 0.0 : 1.0));
    for (std::int32_t j = 0; j < p; ++j) args[1].array->at(k, j).setInteger(j == column ? 1 : 0);
  }
  args[2].setBoolean(0);
  args[3].setBoolean(1);
  const Value* r = fnLINEST(nullptr, 4, args.data(), &rt.context);
  ASSERT_EQ(r->kind, kind::array);
  ASSERT_EQ(r->array->columns, p);
  const double ssResid = n * 0.25;
  const double se = std::sqrt(ssResid / (n - p) / 2);
  for (std::int32_t j : {0, 50, 100}) {
    EXPECT_NEAR(r->array->at(0, j).number, 2.0 * (p - 1 - j) + 0.5, 1e-12) << j;
    EXPECT_NEAR(r->array->at(1, j).number, se, 1e-12) << j;
  }
  EXPECT_NEAR(r->array->at(4, 1).number, ssResid, 1e-10);
}

// In the degree analysis the fit depends non-smoothly on every argument.
TEST(LeastSquaresFunctions, DegreeAnalysisOfTheArguments) {
  test::RuntimeValues rt;
  rt.context.evalMode = kind::degreeMap;
  rt.context.formulaTable = std::make_unique<FormulaTable>(&rt.context);
  std::vector<Value> args(2);
  for (Value& a : args) a.setContext(&rt.context);
  ASSERT_TRUE(args[0].setKindSized(kind::degreeMap, 2));
  static_cast<DegreeMapValue&>(*args[0].payload).setDegree(2, 1);
  args[1].setNumber(3);
  for (auto f : {fnLINEST, fnLOGEST, fnTREND, fnGROWTH}) {
    const Value* r = f(nullptr, 2, args.data(), &rt.context);
    ASSERT_EQ(r->kind, kind::degreeMap);
    EXPECT_EQ(static_cast<const DegreeMapValue&>(*r->payload).degreeOf(2), 5);
  }
}

}  // namespace
