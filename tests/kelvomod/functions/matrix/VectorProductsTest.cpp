/*
 * Checks DOTPRODUCT, QUADPRODUCT and QUADTERM, mostly through tables of formulas with their
 * expected number or error. The cyclic form of DOTPRODUCT is called directly instead, because its
 * result depends on whether the context's current symbol is an array formula, which the test has
 * to switch between two calls.
 */
#include "kelvomod/functions/matrix/VectorProducts.h"

#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"
#include "support/MatrixResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvo;
using test::expectMatrixResults;

namespace {

constexpr ErrorValueCode kProductValueError = errorvalue::value;

TEST(VectorProducts, DotProductsOfShapes) {
  // Equal shapes pair in place: {1,2;3,4} with {5,7;6,8} is 5 + 14 + 18 + 32 = 69, where the
  // transposed pairing would give 70. A shorter second vector is accepted if it divides the first
  // evenly, so {1,2,3,4} with {1,2} gives its first sum, 5, while three elements against two are
  // refused.
  expectMatrixResults({
      {L"DOTPRODUCT({1,2,3},{4,5,6})", 0, 0, {32.0}},
      {L"DOTPRODUCT({1,2,3},{4;5;6})", 0, 0, {32.0}},
      {L"DOTPRODUCT({1,2;3,4},{5,7;6,8})", 0, 0, {69.0}},  // same shape before transposed
      {L"DOTPRODUCT({1,2,3;4,5,6},{1,4;2,5;3,6})", 0, 0, {91.0}},
      {L"DOTPRODUCT({1,2,3,4},{1,2})", 0, 0, {5.0}},
      {L"DOTPRODUCT({1;2;3;4},{1;2})", 0, 0, {5.0}},
      {L"DOTPRODUCT({1,2;3,4;5,6},{1,1})", 0, 0, {3.0}},
      {L"DOTPRODUCT({1,2},{1,2,3,4})", 0, 0, {kProductValueError}},
      {L"DOTPRODUCT({1,2,3},{1,2})", 0, 0, {kProductValueError}},
      {L"DOTPRODUCT({1,2;3,4},{1,2,3;4,5,6})", 0, 0, {kProductValueError}},
      {L"DOTPRODUCT({1,\"a\"},{1,2})", 0, 0, {kProductValueError}},
      {L"DOTPRODUCT({1,#N/A},{1,2})", 0, 0, {errorvalue::na}},
      {L"DOTPRODUCT(2,3)", 0, 0, {6.0}},
      {L"DOTPRODUCT(2,{1,2})", 0, 0, {kProductValueError}},
      {L"DOTPRODUCT(2,3,4)", 0, 0, {kProductValueError}},
      {L"DOTPRODUCT(1E200,1E200)", 0, 0, {errorvalue::num}},
  });
}

TEST(VectorProducts, QuadraticAndBilinearForms) {
  // QUADPRODUCT(x,y,M) is x.y + xMx, so (2,3,4) gives 6 + 16 = 22; QUADTERM(x,y,M) is xMy, so the
  // same arguments give 24. An argument left blank drops its term, but leaving out the third
  // argument altogether is an error.
  expectMatrixResults({
      {L"QUADPRODUCT({1,2},{1,1},{1,0;0,1})", 0, 0, {8.0}},
      {L"QUADPRODUCT({1,2},,{1,2;3,4})", 0, 0, {27.0}},
      {L"QUADPRODUCT({1;2},{3,4},)", 0, 0, {11.0}},
      {L"QUADPRODUCT({1,2},{1,1},{1,0,0})", 0, 0, {kProductValueError}},
      {L"QUADPRODUCT({1,2},{1,1,1},)", 0, 0, {kProductValueError}},
      {L"QUADPRODUCT({1,2},{1,1})", 0, 0, {kProductValueError}},
      {L"QUADPRODUCT(2,3,4)", 0, 0, {22.0}},
      {L"QUADPRODUCT(2,,4)", 0, 0, {16.0}},
      {L"QUADPRODUCT(2,{1,2},4)", 0, 0, {kProductValueError}},
      {L"QUADTERM({1,2},{3,4},{1,0;0,1})", 0, 0, {11.0}},
      {L"QUADTERM({1,2},{3;4},{1,2;3,4})", 0, 0, {61.0}},
      {L"QUADTERM({1,2},{3,4},)", 0, 0, {0.0}},
      {L"QUADTERM(2,3,4)", 0, 0, {24.0}},
      {L"QUADTERM({1,2},{3,4,5},{1})", 0, 0, {kProductValueError}},
      {L"QUADTERM({1,2},{3,\"x\"},{1,0;0,1})", 0, 0, {kProductValueError}},
  });
}

// A row of numbers as an argument Value.
void setProductRow(Value& v, const std::vector<double>& numbers) {
  // A failed assertion here leaves just this helper, not the test that called it.
  ASSERT_TRUE(v.makeArray(1, static_cast<std::int32_t>(numbers.size())));
  for (std::size_t j = 0; j < numbers.size(); ++j)
    v.array->at(0, static_cast<std::int32_t>(j)).setNumber(numbers[j]);
}

// The cyclic walk gives its first sum in an ordinary formula and every sum,
// as a column, in an array formula.
TEST(VectorProducts, CyclicDotProductInAnArrayFormula) {
  test::RuntimeValues rt;
  Symbol cell(L"cell");
  rt.context.setCurrentSymbol(&cell);
  std::vector<Value> args(2);
  for (Value& a : args) a.setContext(&rt.context);
  setProductRow(args[0], {1, 2, 3, 4});
  setProductRow(args[1], {1, 2});

  EXPECT_TRUE(test::holdsNumber(fnDOTPRODUCT(nullptr, 2, args.data(), &rt.context), 5));
  // From here the same call gives both sums: 1x1 + 2x2 = 5 and 3x1 + 4x2 = 11.
  cell.setArrayFormula(1);
  const Value* r = fnDOTPRODUCT(nullptr, 2, args.data(), &rt.context);
  ASSERT_EQ(r->kind, kind::array);
  ASSERT_EQ(r->array->rows, 2);
  ASSERT_EQ(r->array->columns, 1);
  EXPECT_TRUE(test::holdsNumber(&r->array->at(0, 0), 5));
  EXPECT_TRUE(test::holdsNumber(&r->array->at(1, 0), 11));
  // cell is declared after rt and so destroyed before it; the context must not keep pointing at
  // it.
  rt.context.setCurrentSymbol(nullptr);
}

}  // namespace
