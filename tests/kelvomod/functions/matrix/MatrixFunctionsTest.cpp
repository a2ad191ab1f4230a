#include "kelvomod/functions/matrix/MatrixFunctions.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FormulaHarness.h"
#include "support/FunctionResults.h"
#include "support/MatrixResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace kelvo;
using test::expectMatrixResults;
using test::holdsError;

namespace {

constexpr ErrorValueCode kValue = errorvalue::value;
constexpr ErrorValueCode kNum = errorvalue::num;

TEST(MatrixFunctions, ProductsOfShapes) {
  expectMatrixResults({
      {L"MMULT({1,2},{3;4})", 0, 0, {11.0}},
      {L"MMULT(2,{1,2,3})", 1, 3, {2.0, 4.0, 6.0}},
      {L"MMULT({1;2},3)", 2, 1, {3.0, 6.0}},
      {L"MMULT(2,{1;2})", 0, 0, {kValue}},
      {L"MMULT({1,2},{3,4})", 0, 0, {kValue}},
      {L"MMULT({1,2;3,4},{5,6;7,8})", 2, 2, {19.0, 22.0, 43.0, 50.0}},
      {L"MMULT(2,3)", 0, 0, {6.0}},
  });
}

TEST(MatrixFunctions, InverseDeterminantAndSolve) {
  expectMatrixResults({
      {L"MINVERSE(0)", 0, 0, {kNum}},
      {L"MINVERSE(4)", 0, 0, {0.25}},
      {L"MINVERSE({1,2;2,4})", 0, 0, {kNum}},
      {L"MINVERSE({1,2;3,\"x\"})", 0, 0, {kValue}},
      {L"MINVERSE({4,7;2,6})", 2, 2, {0.6, -0.7, -0.2, 0.4}},
      {L"MINVERSE({1,2,3})", 0, 0, {kValue}},
      {L"MDETERM({1,2;2,4})", 0, 0, {0.0}},
      {L"MDETERM({1,2;3,4})", 0, 0, {-2.0}},
      {L"MDETERM({1,2,3})", 0, 0, {kValue}},
      {L"MSOLVE({1,2;2,4},{1,2})", 0, 0, {kValue}},
      {L"MSOLVE({2,0;0,4},{2,8})", 2, 1, {1.0, 2.0}},
      {L"MSOLVE({2,0;0,4},{2;8})", 2, 1, {1.0, 2.0}},
      {L"MSOLVE({2,0;0,4},{2,8,1})", 0, 0, {kValue}},
      {L"MSOLVE(4,2)", 0, 0, {0.5}},
      {L"MSOLVE({1,2;3,4},2)", 0, 0, {kValue}},
  });
}

TEST(MatrixFunctions, UnitTraceAndNorms) {
  expectMatrixResults({
      {L"MUNIT(3)", 3, 3, {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0}},
      {L"MUNIT(0)", 0, 0, {kValue}},
      {L"MTRACE({1,2,3;4,5,6})", 0, 0, {6.0}},
      {L"MTRACE(7)", 0, 0, {7.0}},
      {L"MNORM({1,-2;3,4})", 0, 0, {std::sqrt(30.0)}},
      {L"MNORM({1,-2;3,4},1)", 0, 0, {6.0}},
      {L"MNORM({1,-2;3,4},3)", 0, 0, {7.0}},
      {L"MNORM({1,-2;3,4},4)", 0, 0, {kNum}},
      {L"MNORM(-3)", 0, 0, {3.0}},
  });
  FormulaEvaluation unit(L"MUNIT(3)");
  EXPECT_EQ(unit.value().array->at(1, 1).kind, kind::integer);
}

TEST(MatrixFunctions, HugeUnitIsRefusedBeforeAllocation) {
  FormulaEvaluation f(L"MUNIT(30000)");
  EXPECT_TRUE(holdsError(&f.value(), kValue));
  EXPECT_EQ(f.error(), kErrorNotEnoughMemory);
}

TEST(MatrixFunctions, Eigenvalues) {
  expectMatrixResults({
      {L"MEIGENVAL({0,-1;1,0})", 1, 2, {L"1i", L"-1i"}},
      {L"MEIGENVAL({1,-2;2,1})", 1, 2, {L"1+2i", L"1-2i"}},
      {L"MEIGENVAL({2,0;0,3})", 1, 2, {2.0, 3.0}},
      {L"MEIGENVAL({1,2,3})", 0, 0, {kValue}},
      {L"MEIGENVEC(5)", 0, 0, {0.0}},
      {L"MEIGENVEC({2,0;0,3})", 2, 2, {1.0, 0.0, 0.0, 1.0}},
  });
}

}  // namespace

namespace {

// A 1000 x 1000 by 1000 x 2 product (two million multiply-adds): all numbers
// go through the library; one text element makes the element-wise path
// carry the operators' result into the elements that use it.
TEST(MatrixFunctions, LargeProductWithAndWithoutText) {
  test::FormulaHarness h;
  constexpr std::int32_t n = 1000;
  Value& a = h.symbol().value;
  Value& b = h.symbol().value;
  ASSERT_TRUE(a.makeArray(n, n));
  ASSERT_TRUE(b.makeArray(n, 2));
  for (std::int32_t i = 0; i < n; ++i) {
    for (std::int32_t k = 0; k < n; ++k) a.array->at(i, k).setNumber((i + k) % 7);
    b.array->at(i, 0).setNumber(1);
    b.array->at(i, 1).setNumber(i % 3);
  }
  auto expected = [&](std::int32_t i, std::int32_t j) {
    double s = 0;
    for (std::int32_t k = 0; k < n; ++k) s += ((i + k) % 7) * (j == 0 ? 1.0 : k % 3);
    return s;
  };
  {
    const Value* r = fnMMULT(nullptr, &a, &b);
    ASSERT_EQ(r->kind, kind::array);
    for (std::int32_t i : {0, 1, 517, 999})
      for (std::int32_t j : {0, 1}) EXPECT_EQ(r->array->at(i, j).number, expected(i, j));
  }
  a.array->at(3, 4).setString(L"x");
  const Value* r = fnMMULT(nullptr, &a, &b);
  ASSERT_EQ(r->kind, kind::array);
  EXPECT_EQ(r->array->at(3, 0).kind, kind::error);
  EXPECT_EQ(r->array->at(2, 1).number, expected(2, 1));
}

// The library product of packed operands: a has rows further apart than
// they are long (its storage, 220 columns wide, reused at 200), a sum that
// overflows is #NUM! and the others are exact. The result is packed unless
// it holds such an error, also when the scratch result held element Values
// before.
TEST(MatrixFunctions, LargeProductOfPackedNumbers) {
  test::RuntimeValues rt;
  constexpr std::int32_t n = 200, p = 30;  // 200 x 200 by 200 x 30: 1.2 million multiply-adds
  Value& a = rt.make();
  Value& b = rt.make();
  ASSERT_TRUE(a.makeNumberArray(n, 220));
  ASSERT_TRUE(a.makeNumberArray(n, n));
  ASSERT_TRUE(b.makeNumberArray(n, p));
  ASSERT_EQ(a.array->columnCapacity, 220);
  auto x = [](std::int32_t i, std::int32_t k) { return double((i * 3 + k) % 5); };
  auto y = [](std::int32_t k, std::int32_t j) { return double((k + 2 * j) % 7) - 3; };
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t k = 0; k < n; ++k) a.array->setNumberAt(i, k, x(i, k));
  for (std::int32_t k = 0; k < n; ++k)
    for (std::int32_t j = 0; j < p; ++j) b.array->setNumberAt(k, j, y(k, j));
  auto expected = [&](std::int32_t i, std::int32_t j) {
    double s = 0;
    for (std::int32_t k = 0; k < n; ++k) s += x(i, k) * y(k, j);
    return s;
  };
  for (bool elementScratch : {false, true}) {
    if (elementScratch) {
      ASSERT_TRUE(rt.scratch.makeArray(n + 5, p + 5));
    }
    const Value* r = fnMMULT(nullptr, &a, &b);
    ASSERT_EQ(r->kind, kind::array);
    ASSERT_EQ(r->array->rows, n);
    ASSERT_EQ(r->array->columns, p);
    EXPECT_EQ(r->array->isPacked(), !elementScratch);
    for (std::int32_t i : {0, 1, 117, n - 1})
      for (std::int32_t j : {0, 13, p - 1})
        EXPECT_EQ(r->array->at(i, j).number, expected(i, j))
            << elementScratch << " " << i << "," << j;
  }
  a.array->setNumberAt(5, 0, 1e308);  // row 5 times column j overflows where y(0, j) is not 0
  const Value* r = fnMMULT(nullptr, &a, &b);
  ASSERT_EQ(r->kind, kind::array);
  EXPECT_FALSE(r->array->isPacked());
  EXPECT_TRUE(holdsError(&r->array->at(5, 0), kNum));  // y(0, 0) = -3: -3e308 overflows
  EXPECT_EQ(r->array->at(5, 5).kind, kind::number);    // y(0, 5) = 0: the term is 0
  EXPECT_EQ(r->array->at(5, 5).number, expected(5, 5));
  EXPECT_EQ(r->array->at(4, 0).number, expected(4, 0));
}

}  // namespace

namespace {

// The degree classes of a degree map, variable 1 first.
std::vector<std::int32_t> matrixDegreeClasses(const Value& v) {
  if (v.kind != kind::degreeMap) return {};
  const auto& map = static_cast<const DegreeMapValue&>(*v.payload);
  std::vector<std::int32_t> out;
  for (std::int32_t i = 1; i <= map.count; ++i) out.push_back(map.degreeOf(i));
  return out;
}

// In the degree analysis an inverse or unit matrix of a dependent array is
// an array of its shape whose every element depends non-smoothly on all
// the array's variables; a determinant is one such dependence. In the
// dimension analysis they vary over no dimension.
TEST(MatrixFunctions, AnalysisOpeningsOfInverseDeterminantAndUnit) {
  test::RuntimeValues rt;
  rt.context.evalMode = kind::degreeMap;
  rt.context.formulaTable = std::make_unique<FormulaTable>(&rt.context);
  Value& a = rt.make();
  ASSERT_TRUE(a.makeArray(2, 2));
  for (std::int32_t i = 0; i < 4; ++i) a.array->at(i / 2, i % 2).setNumber(i + 1);
  Value& dependent = a.array->at(0, 1);
  ASSERT_TRUE(dependent.setKindSized(kind::degreeMap, 2));
  static_cast<DegreeMapValue&>(*dependent.payload).setDegree(1, 1);

  for (Value* (*f)(Value*, Value*) : {fnMINVERSE, fnMUNIT}) {
    const Value* r = f(nullptr, &a);
    ASSERT_EQ(r->kind, kind::array) << test::describe(*r);
    ASSERT_EQ(r->array->rows, 2);
    ASSERT_EQ(r->array->columns, 2);
    for (std::int32_t i = 0; i < 4; ++i)
      EXPECT_EQ(matrixDegreeClasses(r->array->at(i / 2, i % 2)), (std::vector<std::int32_t>{5, 0}))
          << i;
  }
  EXPECT_EQ(matrixDegreeClasses(*fnMDETERM(nullptr, &a)), (std::vector<std::int32_t>{5, 0}));
  // Without a dependent part the matrix is worked on as usual.
  dependent.setNumber(2);
  EXPECT_EQ(fnMDETERM(nullptr, &a)->number, -2);

  rt.context.evalMode = kind::dimensionList;
  for (Value* (*f)(Value*, Value*) : {fnMINVERSE, fnMDETERM, fnMUNIT}) {
    const Value* r = f(nullptr, &a);
    EXPECT_EQ(r->kind, kind::dimensionList);
  }
}

}  // namespace

namespace {

// MINVERSE up to 100 rows uses the toolkit's own LU, whose digits users
// see printed: these bits of a 100 x 100 inverse (many row interchanges)
// were taken from the build before the decomposition and the substitution
// were vectorised and blocked, and must not move. numpy.linalg.inv agrees
// with them to within 1e-15. The same numbers held packed give the same
// bits.
TEST(MatrixFunctions, InverseAtOneHundredRowsKeepsItsDigits) {
  constexpr std::int32_t n = 100;
  auto element = [](std::int32_t i, std::int32_t j) {
    return ((i * 37 + j * 91 + i * j * 5) % 101) / 101.0 - 0.5;
  };
  struct Pin {
    std::int32_t i, j;
    double bits;
  };
  const Pin pins[] = {{0, 0, -0x1.5c16eee2ba1cfp-12},
                      {0, 99, -0x1.6e9080b789f04p-5},
                      {17, 42, -0x1.38ff1c277ed8ep-4},
                      {58, 3, 0x1.075a6e72047c7p-3},
                      {99, 99, 0x1.aa648a15c91a6p-4}};
  for (bool packed : {false, true}) {
    test::FormulaHarness h;
    Value& a = h.symbol().value;
    ASSERT_TRUE(packed ? a.makeNumberArray(n, n) : a.makeArray(n, n));
    ASSERT_EQ(a.array->isPacked(), packed);
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j < n; ++j) a.array->setNumberAt(i, j, element(i, j));
    const Value* r = fnMINVERSE(nullptr, &a);
    ASSERT_EQ(r->kind, kind::array);
    for (const Pin& p : pins)
      EXPECT_EQ(r->array->at(p.i, p.j).number, p.bits)
          << packed << " (" << p.i << ", " << p.j << ") " << std::hexfloat
          << r->array->at(p.i, p.j).number;
  }
}

}  // namespace
