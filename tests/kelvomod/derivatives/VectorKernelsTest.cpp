/*
 * Runs elementwise kernels over trial vectors and numbers and checks the elements they produce,
 * with most attention to NaN, infinity and signed zero. The fixture helpers load the operands x
 * and y, a kernel writes to result, and elementsOf turns that back into a plain list for
 * comparison. Operands keep their contents between calls, so several steps reuse an x or y loaded
 * earlier in the same test.
 */
#include "kelvomod/derivatives/VectorKernels.h"

#include "kelvomod/derivatives/LogicalKernels.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kelvo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

class VectorKernelsTest : public ::testing::Test {
 protected:
  // A trial vector of the elements, bound to the test's context.
  Value& vector(Value& v, const std::vector<double>& elements) {
    // The size has to be set before the elements are written, because setElement addresses
    // existing positions, counted from 1.
    v.setKindSized(kind::trialVector, static_cast<std::int32_t>(elements.size()));
    auto& payload = static_cast<VectorValue&>(*v.payload);
    for (std::size_t i = 0; i < elements.size(); ++i)
      payload.setElement(elements[i], static_cast<std::int32_t>(i + 1));
    return v;
  }
  Value& number(Value& v, double c) {
    v.setNumber(c);
    return v;
  }
  static std::vector<double> elementsOf(const Value& v) {
    std::vector<double> out;
    // A result that is not a vector gives an empty list, which then fails the size check in
    // expectElements instead of being cast to the wrong type.
    if (v.kind != kind::trialVector) return out;
    const auto& payload = static_cast<const VectorValue&>(*v.payload);
    for (std::int32_t i = 1; i <= payload.count; ++i) out.push_back(payload.element(i));
    return out;
  }

  // Declared before the values that hold its address, so it is constructed first and destroyed
  // last.
  Context context;
  Value x{&context};
  Value y{&context};
  Value result{&context};
};

// Equal element lists, NaN matching NaN.
void expectElements(const std::vector<double>& actual, const std::vector<double>& expected) {
  // A failed assertion leaves only this helper, which is enough to keep the loop from indexing
  // past the shorter list.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (std::isnan(expected[i]))
      EXPECT_TRUE(std::isnan(actual[i])) << i;
    else
      EXPECT_EQ(actual[i], expected[i]) << i;
  }
}

TEST_F(VectorKernelsTest, DivisionTestsOnlyTheDivisor) {
  ASSERT_TRUE(
      vectorArithmetic(KernelOperation::quotient, vector(x, {0, 1, 2}), number(y, 0), result));
  expectElements(elementsOf(result), {kNaN, kNaN, kNaN});
  // x still holds {0, 1, 2}. An infinite divisor gives NaN here, where plain IEEE division would
  // give 0.
  ASSERT_TRUE(vectorArithmetic(KernelOperation::quotient, x, number(y, kInf), result));
  expectElements(elementsOf(result), {kNaN, kNaN, kNaN});
  ASSERT_TRUE(vectorArithmetic(KernelOperation::quotient, vector(x, {kInf, 1, 6}),
                               vector(y, {2, 0, 3}), result));
  // An infinite numerator passes through, inf / 2 = inf, because only the divisor is tested.
  expectElements(elementsOf(result), {kInf, kNaN, 2});
  ASSERT_TRUE(vectorArithmetic(KernelOperation::quotient, number(x, 1), vector(y, {0, 4}), result));
  expectElements(elementsOf(result), {kNaN, 0.25});
}

TEST_F(VectorKernelsTest, ArithmeticAndNegation) {
  vector(x, {1, 2, 0});
  ASSERT_TRUE(vectorArithmetic(KernelOperation::difference, number(y, 10), x, result));
  expectElements(elementsOf(result), {9, 8, 10});
  ASSERT_TRUE(vectorArithmetic(KernelOperation::product, x, vector(y, {3, 4, 5}), result));
  expectElements(elementsOf(result), {3, 8, 0});
  ASSERT_TRUE(vectorNegate(x, result));
  // Negating 0 gives -0, which compares equal to 0, so only the sign bit shows the difference.
  EXPECT_TRUE(std::signbit(elementsOf(result)[2]));
  // The result may be the operand itself.
  ASSERT_TRUE(vectorArithmetic(KernelOperation::sum, x, number(y, 1), x));
  expectElements(elementsOf(x), {2, 3, 1});
}

TEST_F(VectorKernelsTest, ElementaryFunctionsFollowTheirRules) {
  struct Case {
    ElementaryFunction f;
    std::vector<double> in;
    std::vector<double> out;
  };
  // For cos, 134217727 is still computed, while 134217728, which is 2 to the power 27, gives NaN
  // with either sign. The sign of NaN is 0 rather than NaN, and ln separates 0, which gives minus
  // infinity, from negative input, which gives NaN.
  const std::vector<Case> cases = {
      {ElementaryFunction::cos,
       {134217727, 134217728, -134217728, kNaN},
       {std::cos(134217727.0), kNaN, kNaN, kNaN}},
      {ElementaryFunction::sin, {kNaN, kInf}, {kNaN, kNaN}},
      {ElementaryFunction::sign, {kNaN, -2, 0, 3}, {0, -1, 0, 1}},
      {ElementaryFunction::ln, {0, -1, 1}, {-kInf, kNaN, 0}},
      {ElementaryFunction::sqrt, {-1, 4}, {kNaN, 2}},
      {ElementaryFunction::square, {-3, kNaN}, {9, kNaN}},
      {ElementaryFunction::acos, {2, 1}, {kNaN, 0}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(vectorFunction(c.f, vector(x, c.in), result));
    expectElements(elementsOf(result), c.out);
  }
  ASSERT_TRUE(vectorFunction(ElementaryFunction::abs, vector(x, {-0.0}), result));
  EXPECT_FALSE(std::signbit(elementsOf(result)[0]));
}

TEST_F(VectorKernelsTest, ExtremesNeedFiniteArgumentsAndPowerIsUntested) {
  // The infinite element becomes NaN instead of winning the maximum; the others give max(5, 3) = 5
  // and max(5, 7) = 7.
  ASSERT_TRUE(vectorExtreme(true, number(x, 5), vector(y, {kInf, 3, 7}), result));
  expectElements(elementsOf(result), {kNaN, 5, 7});
  ASSERT_TRUE(vectorExtreme(true, vector(x, {3}), vector(y, {3}), result));
  expectElements(elementsOf(result), {3});
  ASSERT_TRUE(vectorExtreme(false, vector(x, {kNaN, 2}), number(y, 1), result));
  expectElements(elementsOf(result), {kNaN, 1});
  // The results are those of the C pow function: a negative base with a fractional exponent gives
  // NaN, 0 to the power -1 gives infinity, and NaN to the power 0 gives 1.
  ASSERT_TRUE(vectorPower(vector(x, {-8, 0, kNaN}), vector(y, {1.0 / 3, -1, 0}), result));
  expectElements(elementsOf(result), {kNaN, kInf, 1});
}

TEST_F(VectorKernelsTest, ComparisonsAreIeeeComparisons) {
  // The first pair is NaN against NaN, so notEqual alone yields 1 there.
  vector(x, {kNaN, 1, 2});
  vector(y, {kNaN, 1, 3});
  const std::vector<std::pair<OperatorCode, std::vector<double>>> cases = {
      {operatorcode::equal, {0, 1, 0}},   {operatorcode::notEqual, {1, 0, 1}},
      {operatorcode::less, {0, 0, 1}},    {operatorcode::lessEqual, {0, 1, 1}},
      {operatorcode::greater, {0, 0, 0}}, {operatorcode::greaterEqual, {0, 1, 0}},
  };
  for (const auto& [code, expected] : cases) {
    ASSERT_TRUE(vectorComparison(code, x, y, result)) << code;
    expectElements(elementsOf(result), expected);
  }
  ASSERT_TRUE(vectorComparison(operatorcode::greater, x, number(y, 1.5), result));
  expectElements(elementsOf(result), {0, 0, 1});
  // An operator code that is not a comparison is refused.
  EXPECT_FALSE(vectorComparison(operatorcode::add, x, y, result));
}

TEST_F(VectorKernelsTest, VectorsOfDifferentCountsAreRefused) {
  vector(x, {1, 2, 3});
  vector(y, {1, 2});
  EXPECT_FALSE(vectorArithmetic(KernelOperation::sum, x, y, result));
  EXPECT_EQ(context.errorCode, kErrorInvalidOperation);
  // Setting the kind without a size leaves a vector with no elements, which the kernels refuse as
  // an operand.
  Value empty(&context);
  empty.setKind(kind::trialVector);
  EXPECT_FALSE(vectorFunction(ElementaryFunction::exp, empty, result));
}

TEST_F(VectorKernelsTest, ElementRulesAndConstants) {
  // The rule receives each element and the constant 2: floor(1.5 * 2) = 3 and floor(-2.5 * 2) =
  // -5.
  ASSERT_TRUE(mapVectorElements(
      vector(x, {1.5, -2.5}), [](double e, double a) { return std::floor(e * a); }, 2, result));
  expectElements(elementsOf(result), {3, -5});
  // The constant overwrites the elements but x keeps its count of two.
  ASSERT_TRUE(setVectorConstant(x, 4));
  expectElements(elementsOf(x), {4, 4});
}

// NaN is not equal to zero and so counts as true: NaN and 1 gives 1, NaN xor 1 gives 0, and not
// NaN gives 0.
TEST_F(VectorKernelsTest, LogicalOperationsReadNaNAsTrue) {
  vector(x, {kNaN, 0, 2, 0});
  vector(y, {1, 1, 0, 0});
  ASSERT_TRUE(elementLogical(operatorcode::logicalAnd, x, y, result));
  expectElements(elementsOf(result), {1, 0, 0, 0});
  ASSERT_TRUE(elementLogical(operatorcode::logicalOr, x, y, result));
  expectElements(elementsOf(result), {1, 1, 1, 0});
  ASSERT_TRUE(elementLogical(operatorcode::logicalXor, x, number(y, 1), result));
  expectElements(elementsOf(result), {0, 1, 0, 1});
  ASSERT_TRUE(elementLogicalNot(x, result));
  expectElements(elementsOf(result), {0, 1, 0, 1});
  EXPECT_FALSE(elementLogical(operatorcode::equal, x, y, result));
}

}  // namespace
}  // namespace kelvo
