/*
 * Checks arrays whose elements run over named dimensions: filling them, reducing them to fewer
 * dimensions and combining two of them. Elements are laid out with the first dimension fastest,
 * and the result of a combination runs over the dimensions of the left operand followed by those
 * only the right one has. Arrays over the same dimensions in the same order take direct kernels,
 * others go through broadcastBinary, and the two paths treat non-finite elements differently. The
 * fixture builds arrays with makeArray and reads them back with elementsOf and idsOf.
 */
#include "kelvomod/derivatives/DimArrayValue.h"

#include "kelvomod/derivatives/DimArrayBroadcast.h"
#include "kelvomod/derivatives/DimArrayKernels.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace kelvo {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Arrays over the dimensions A (2 elements), B (3) and C (2) of a context.
class DimArrayTest : public ::testing::Test {
 protected:
  // v becomes the array of the elements over the dimensions.
  void makeArray(Value& v, std::vector<Dimension*> dims, const std::vector<double>& elements) {
    ASSERT_TRUE(v.setKind(kind::dimArray));
    auto data = std::make_unique<double[]>(elements.size());
    std::copy(elements.begin(), elements.end(), data.get());
    DimensionList list;
    list.dimensions = std::move(dims);
    // The number of elements must equal the product of the dimension sizes. The array takes over
    // the data only when setData succeeds.
    ASSERT_TRUE(arrayOf(v).setData(list, static_cast<std::int32_t>(elements.size()), data));
  }
  // The cast is unchecked, so v must already have been given the array kind.
  static DimArrayValue& arrayOf(Value& v) { return static_cast<DimArrayValue&>(*v.payload); }
  static std::vector<double> elementsOf(const Value& v) {
    if (v.kind != kind::dimArray) return {};
    const auto& a = static_cast<const DimArrayValue&>(*v.payload);
    return std::vector<double>(a.data.get(), a.data.get() + a.count);
  }
  static std::vector<std::int32_t> idsOf(const Value& v) {
    std::vector<std::int32_t> ids;
    if (v.kind != kind::dimArray) return ids;
    for (const Dimension* d : static_cast<const DimArrayValue&>(*v.payload).dimensions.dimensions)
      ids.push_back(d->id);
    return ids;
  }

  // The order of the members matters: arrays keep pointers to their dimensions, and Values to the
  // context, so x, y and result come last and are destroyed first.
  Context context;
  Dimension a{11, dimensionkind::structural, 2, L"A"};
  Dimension b{12, dimensionkind::structural, 3, L"B"};
  Dimension c{13, dimensionkind::structural, 2, L"C"};
  Value x{&context};
  Value y{&context};
  Value result{&context};
};

// Equal element lists, NaN matching NaN.
void expectSameElements(const std::vector<double>& actual, const std::vector<double>& expected) {
  // Fatal, because the loop below indexes both lists by the size of the first.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    // NaN is unequal to itself, so an expected NaN needs its own branch.
    if (std::isnan(expected[i]))
      EXPECT_TRUE(std::isnan(actual[i])) << i;
    else
      EXPECT_DOUBLE_EQ(actual[i], expected[i]) << i;
  }
}

TEST_F(DimArrayTest, DataMustFillItsDimensions) {
  ASSERT_TRUE(x.setKind(kind::dimArray));
  DimensionList list;
  list.dimensions = {&a, &b};
  auto data = std::make_unique<double[]>(5);
  // A (2) by B (3) needs 6 elements, and 5 are refused. Ownership stays with the caller, which
  // still holds the pointer afterwards.
  EXPECT_FALSE(arrayOf(x).setData(list, 5, data));
  EXPECT_NE(data, nullptr);  // not taken
  EXPECT_EQ(arrayOf(x).count, 0);
  Value copy(&context);
  // An array that never received data copies as an empty Value, not as an array with no elements.
  copy.assign(x);
  EXPECT_EQ(copy.kind, kind::empty);
}

TEST_F(DimArrayTest, ReduceAllAggregatesOrPicks) {
  struct Case {
    std::vector<double> in;
    std::int32_t code;
    double out;
  };
  // Variance and stdev divide by n - 1, which is why a single element gives NaN. For the values
  // near 1e9 the deviations are -1, 0 and 1, so the variance is 2 / 2 = 1; their squares near 1e18
  // would no longer be exact in a double, so summing raw squares would lose it. Maximum and
  // minimum pass over NaN.
  for (const Case& t : std::vector<Case>{{{1, 2, 3, 4}, dimstat::mean, 2.5},
                                         {{7}, dimstat::stdev, kNaN},
                                         {{1, kNaN, 3}, dimstat::maximum, 3},
                                         {{4, kNaN, 3}, dimstat::minimum, 3},
                                         {{1, 2, 3, 4}, dimstat::sum, 10},
                                         {{1e9 + 1, 1e9 + 2, 1e9 + 3}, dimstat::variance, 1},
                                         {{1e9 + 1, 1e9 + 2, 1e9 + 3}, dimstat::stdev, 1}}) {
    // The dimension lives for one pass only. The reduction leaves x without dimensions, so x keeps
    // no pointer to it.
    Dimension d(20, dimensionkind::structural, static_cast<std::int32_t>(t.in.size()));
    makeArray(x, {&d}, t.in);
    ASSERT_TRUE(arrayOf(x).reduceAll(t.code, -1)) << t.code;
    expectSameElements(elementsOf(x), {t.out});
    EXPECT_TRUE(idsOf(x).empty());
  }
  makeArray(x, {&b}, {5, 6, 7});
  // An unknown statistic and position 3 of 3 elements, counted from 0, are both refused before
  // anything in x changes.
  EXPECT_FALSE(arrayOf(x).reduceAll(13, -1));
  EXPECT_FALSE(arrayOf(x).reduceAll(dimstat::sum, 3));
  expectSameElements(elementsOf(x), {5, 6, 7});
  // A position of 0 or more picks an element and overrides the statistic: the result is 7, the
  // element at position 2, not the sum 18.
  ASSERT_TRUE(arrayOf(x).reduceAll(dimstat::sum, 2));
  expectSameElements(elementsOf(x), {7});
}

TEST_F(DimArrayTest, ReduceDimensionRemovesOneDimension) {
  // With A fastest this is the table [1 3 5; 2 4 6], rows over A and columns over B.
  const std::vector<double> grid = {1, 2, 3, 4, 5, 6};  // over A then B
  makeArray(x, {&a, &b}, grid);
  ASSERT_TRUE(arrayOf(x).reduceDimension(&a, dimstat::sum, -1));
  // Reducing A adds neighbours: 1 + 2, 3 + 4 and 5 + 6. Reducing B below has to step by 2 instead:
  // 1 + 3 + 5 = 9 and 2 + 4 + 6 = 12.
  expectSameElements(elementsOf(x), {3, 7, 11});
  EXPECT_EQ(idsOf(x), (std::vector<std::int32_t>{12}));
  makeArray(x, {&a, &b}, grid);
  ASSERT_TRUE(arrayOf(x).reduceDimension(&b, dimstat::sum, -1));
  expectSameElements(elementsOf(x), {9, 12});
  EXPECT_EQ(idsOf(x), (std::vector<std::int32_t>{11}));
  makeArray(x, {&a, &b}, grid);
  ASSERT_TRUE(arrayOf(x).reduceDimension(&b, dimstat::variance, -1));
  // Both rows are spaced by 2, so the deviations are -2, 0 and 2 and the variance is 8 / 2 = 4.
  expectSameElements(elementsOf(x), {4, 4});
  makeArray(x, {&a, &b}, grid);
  // With a position given the statistic is not consulted, so code 0 is accepted; the position
  // picks the third column, 5 and 6.
  ASSERT_TRUE(arrayOf(x).reduceDimension(&b, 0, 2));
  expectSameElements(elementsOf(x), {5, 6});
  // A dimension the array lacks changes nothing; the trial dimension and a
  // position past the end are refused.
  makeArray(x, {&a, &b}, grid);
  EXPECT_TRUE(arrayOf(x).reduceDimension(&c, dimstat::sum, -1));
  expectSameElements(elementsOf(x), grid);
  EXPECT_FALSE(arrayOf(x).reduceDimension(&b, 0, 3));
  Dimension& trials = context.dimensions->vecTrial();
  makeArray(y, {&a, &trials}, {1, 2});
  EXPECT_FALSE(arrayOf(y).reduceDimension(&trials, dimstat::sum, -1));
  // A null dimension stands for all of them: x still holds the grid after the refusal, and its
  // mean is 21 / 6 = 3.5.
  EXPECT_TRUE(arrayOf(x).reduceDimension(nullptr, dimstat::mean, -1));
  expectSameElements(elementsOf(x), {3.5});
}

TEST_F(DimArrayTest, ArraysOverDifferentDimensionsBroadcast) {
  makeArray(x, {&a}, {1, 2});
  makeArray(y, {&b}, {10, 20, 30});
  ASSERT_TRUE(dimArrayArithmetic(KernelOperation::difference, x, y, result));
  EXPECT_EQ(idsOf(result), (std::vector<std::int32_t>{11, 12}));
  // A, from x, runs fastest: 1 - 10, 2 - 10, then 1 - 20 and so on.
  expectSameElements(elementsOf(result), {-9, -8, -19, -18, -29, -28});
  // Same dimensions in another order: laid out over x's order.
  makeArray(x, {&a, &b}, {1, 2, 3, 4, 5, 6});
  makeArray(y, {&b, &a}, {10, 30, 50, 20, 40, 60});
  // In y, B runs fastest, so its element for the first A and second B is 30. Relaid over A then B,
  // y reads 10, 20, 30, 40, 50, 60.
  ASSERT_TRUE(dimArrayArithmetic(KernelOperation::sum, x, y, result));
  EXPECT_EQ(idsOf(result), (std::vector<std::int32_t>{11, 12}));
  expectSameElements(elementsOf(result), {11, 22, 33, 44, 55, 66});
}

// Elements of x over A, B and y over B, C combined over A, B, C (first
// fastest), as NumPy computes x[:, :, None] op y[None, :, :] in Fortran
// order.
TEST_F(DimArrayTest, BroadcastAgreesWithNumPyOverTheUnionAxes) {
  const std::vector<double> xs = {1.5, -2.0, 0.0, 4.0, 9.0, -0.5};
  const std::vector<double> ys = {2.0, 0.0, -1.0, 3.0, 0.5, -4.0};
  struct Case {
    OperatorCode code;
    std::vector<double> expected;
  };
  // The shared dimension B is matched, not multiplied, so each case has 2 * 3 * 2 = 12 elements.
  // The last one pairs x = -0.5 with y = -4, and subtracting gives 3.5. A zero divisor gives NaN
  // for 4 / 0 as well as for 0 / 0, whereas a zero exponent gives 1 even for 0.
  const std::vector<Case> cases = {
      {operatorcode::subtract, {-0.5, -4.0, 0.0, 4.0, 10.0, 0.5, -1.5, -5.0, -0.5, 3.5, 13.0, 3.5}},
      {operatorcode::divide,
       {0.75, -1.0, kNaN, kNaN, -9.0, 0.5, 0.5, -0.6666666666666666, 0.0, 8.0, -2.25, 0.125}},
      {operatorcode::power,
       {2.25, 4.0, 1.0, 1.0, 0.1111111111111111, -2.0, 3.375, -8.0, 0.0, 2.0,
        0.00015241579027587258, 16.0}},
      {operatorcode::maximum, {2.0, 2.0, 0.0, 4.0, 9.0, -0.5, 3.0, 3.0, 0.5, 4.0, 9.0, -0.5}},
      {operatorcode::less, {1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0}},
  };
  makeArray(x, {&a, &b}, xs);
  makeArray(y, {&b, &c}, ys);
  const auto& px = arrayOf(x);
  const auto& py = arrayOf(y);
  for (const Case& t : cases) {
    DimArrayValue r(&context);
    // The operands are passed as bare elements, dimension list and count, so no Value is needed
    // for them.
    ASSERT_TRUE(broadcastBinary(t.code, {px.data.get(), &px.dimensions.dimensions, px.count},
                                {py.data.get(), &py.dimensions.dimensions, py.count}, -1, &context,
                                r))
        << t.code;
    EXPECT_EQ(r.dimensionCount(), 3);
    expectSameElements(std::vector<double>(r.data.get(), r.data.get() + r.count), t.expected);
  }
}

TEST_F(DimArrayTest, BroadcastRulesForNonFiniteElements) {
  const double nan2[] = {kNaN, 2};
  const double two_nan[] = {2, kNaN};
  std::vector<Dimension*> none;
  std::vector<Dimension*> overA = {&a};
  DimArrayValue r(&context);
  // An operand without dimensions is a single element. With a NaN on either side the second
  // operand comes out, so the maximum of NaN and 2 is 2 but the maximum of 2 and NaN is NaN: the
  // order of the operands matters.
  ASSERT_TRUE(broadcastBinary(operatorcode::maximum, {nan2, &none, 1}, {nan2 + 1, &none, 1}, -1,
                              &context, r));
  EXPECT_EQ(r.data[0], 2);
  ASSERT_TRUE(broadcastBinary(operatorcode::maximum, {two_nan, &none, 1}, {two_nan + 1, &none, 1},
                              -1, &context, r));
  EXPECT_TRUE(std::isnan(r.data[0]));
  ASSERT_TRUE(
      broadcastBinary(operatorcode::equal, {nan2, &none, 1}, {nan2, &overA, 2}, -1, &context, r));
  // NaN equals nothing, not even NaN, so both elements give 0 here and 1 for notEqual.
  expectSameElements({r.data[0], r.data[1]}, {0, 0});
  ASSERT_TRUE(broadcastBinary(operatorcode::notEqual, {nan2, &none, 1}, {nan2, &overA, 2}, -1,
                              &context, r));
  expectSameElements({r.data[0], r.data[1]}, {1, 1});
  ASSERT_TRUE(broadcastBinary(operatorcode::logicalAnd, {nan2, &none, 1}, {nan2 + 1, &none, 1}, -1,
                              &context, r));
  // NaN counts as true in a logical operation, since it is not 0.
  EXPECT_EQ(r.data[0], 1);
  // An unknown code leaves the result as it was; an operand that does not
  // fill its dimensions is refused.
  EXPECT_FALSE(
      broadcastBinary(operatorcode::average, {nan2, &none, 1}, {nan2, &overA, 2}, -1, &context, r));
  EXPECT_EQ(r.data[0], 1);
  // The left operand offers one element for a dimension of two; broadcasting must not stretch it.
  EXPECT_FALSE(
      broadcastBinary(operatorcode::add, {nan2, &overA, 1}, {nan2, &overA, 2}, -1, &context, r));
  EXPECT_EQ(context.errorCode, kErrorInvalidOperation);
}

TEST_F(DimArrayTest, AnArrayMinusATrialVectorRunsOverTheTrialDimension) {
  // The context owns the trial dimension, and its active count decides how many elements a trial
  // vector must have.
  Dimension& trials = context.dimensions->vecTrial();
  trials.activeCount = 3;
  makeArray(x, {&a}, {1, 2});
  ASSERT_TRUE(y.setKindSized(kind::trialVector, 3));
  for (std::int32_t t = 1; t <= 3; ++t)
    static_cast<VectorValue&>(*y.payload).setElement(10.0 * t, t);
  ASSERT_TRUE(dimArrayArithmetic(KernelOperation::difference, x, y, result));
  // The vector acts as an array over the trial dimension, which comes after A and so runs slowest:
  // both elements of x meet trial 1 (10) first, then trial 2 (20) and trial 3 (30).
  EXPECT_EQ(idsOf(result), (std::vector<std::int32_t>{11, trials.id}));
  expectSameElements(elementsOf(result), {-9, -8, -19, -18, -29, -28});
  // A vector that does not fill the trial dimension is refused.
  trials.activeCount = 4;
  // The vector still has 3 elements while the dimension now asks for 4.
  EXPECT_FALSE(dimArrayArithmetic(KernelOperation::difference, x, y, result));
  EXPECT_EQ(context.errorCode, kErrorInvalidOperation);
}

TEST_F(DimArrayTest, SameShapeKernelsTestFiniteness) {
  makeArray(x, {&a, &b}, {1, kInfinity, 3, 4, 0, -1});
  makeArray(y, {&a, &b}, {2, 1, 3, 0, 5, kNaN});
  ASSERT_TRUE(dimArrayExtreme(true, x, y, result));
  // The direct kernel turns an infinite operand into NaN, so the second element is NaN although
  // the larger of infinity and 1 exists.
  expectSameElements(elementsOf(result), {2, kNaN, 3, 4, 5, kNaN});
  ASSERT_TRUE(dimArrayArithmetic(KernelOperation::quotient, x, y, result));
  // The quotient lets infinity / 1 through but gives NaN for 4 / 0.
  expectSameElements(elementsOf(result), {0.5, kInfinity, 1, kNaN, 0, kNaN});
  ASSERT_TRUE(dimArrayPower(x, y, result));
  // Power rejects the infinite base as the maximum does, while 4 to the power 0 is an ordinary 1.
  expectSameElements(elementsOf(result), {1, kNaN, 27, 1, 0, kNaN});
  // The same elements in another order go through the broadcast, which
  // does not test for finiteness.
  makeArray(y, {&b, &a}, {2, 3, 5, 1, 0, kNaN});
  ASSERT_TRUE(dimArrayExtreme(true, x, y, result));
  // Same numbers as before, yet the second element is now infinity: which path runs depends on the
  // order of the dimensions alone.
  expectSameElements(elementsOf(result), {2, kInfinity, 3, 4, 5, kNaN});
  ASSERT_TRUE(dimArrayFunction(ElementaryFunction::cos, x, result));
  EXPECT_TRUE(std::isnan(elementsOf(result)[1]));
  // The result may be the left operand itself, so each element must be read before its place is
  // overwritten: 1 / 2 = 0.5.
  ASSERT_TRUE(dimArrayArithmetic(KernelOperation::quotient, x, y, x));  // in place
  EXPECT_EQ(elementsOf(x)[0], 0.5);
}

}  // namespace
}  // namespace kelvo
