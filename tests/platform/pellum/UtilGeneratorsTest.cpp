/*
 * Exercises generators of random matrices, samples and sequences, then elementwise functions and
 * matrix algebra. Random results are not compared with stored numbers: the tests look at
 * repeatability for a seed, at bounds, and at which positions were drawn. The rest is compared
 * with small cases worked out by hand, and bad shapes, lengths or overflowing integers must throw.
 * Matrices built from a plain Vector are filled column after column.
 */
#include "platform/pellum/NameGeneration.h"
#include "platform/pellum/UtilAlgebra.h"
#include "platform/pellum/UtilElementwise.h"
#include "platform/pellum/UtilRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

using namespace Vexaro;

TEST(UtilRandom, SeededMatricesRepeatAndRefuseBadShapesBeforeAllocating) {
  const Matrix a = Util::gaussianMatrix(3, 2, RowMajor, 0.0, 1.0, 7);
  EXPECT_TRUE(a.equalTo(Util::gaussianMatrix(3, 2, RowMajor, 0.0, 1.0, 7)));
  EXPECT_FALSE(a.equalTo(Util::gaussianMatrix(3, 2, RowMajor, 0.0, 1.0, 8)));
  EXPECT_EQ(a.getMatrixOrder(), RowMajor);
  // The interval is half open: -2 may occur, 3 may not. A negative seed is accepted.
  const Matrix u = Util::uniformMatrix(50, 4, ColumnMajor, -2.0, 3.0, -1);
  for (double v : u.getAsDoubleVector().items()) EXPECT_TRUE(v >= -2.0 && v < 3.0) << v;
  EXPECT_THROW(Util::gaussianMatrix(-1, 2, RowMajor), Exception);
  EXPECT_THROW(Util::gaussianMatrix(3, 2, RowMajor, 0.0, -1.0), Exception);
  // This would be ten thousand million doubles, about 80 GB, so the shape must be refused before
  // memory is requested.
  EXPECT_THROW(Util::uniformMatrix(100000, 100000, RowMajor, 0, 1), Exception);
  EXPECT_THROW(Util::uniformMatrix(2, 2, RowMajor, 1, 0), Exception);
  EXPECT_THROW(Util::eye(-3), Exception);
  // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits; the product has to be judged in a wider
  // type.
  EXPECT_THROW(Util::ones(65536, 65536), Exception);
  EXPECT_TRUE(Util::eye(2, 3).equalTo(Matrix(2, 3, Vector{1, 0, 0, 1, 0, 0})));
}

TEST(UtilRandom, SamplesAndShuffles) {
  // Drawing 10 of 10 without replacement gives each position once, so the set keeps all ten.
  const IntVector drawn = Util::sample(10, 10, 3u);
  EXPECT_EQ(std::set<int>(drawn.items().begin(), drawn.items().end()).size(), 10u);
  // Without a seed argument the result is that of seed 12345, so default calls repeat as well.
  EXPECT_EQ(Util::sample(10, 4), Util::sample(10, 4, 12345u));
  const IntVector repeated = Util::sample(3, 50, 1u, Sampling::WithReplacement);
  EXPECT_EQ(repeated.size(), 50u);
  EXPECT_TRUE(std::all_of(repeated.items().begin(), repeated.items().end(),
                          [](int p) { return p >= 0 && p < 3; }));
  // Without replacement no more can be drawn than there are.
  EXPECT_THROW(Util::sample(3, 4, 1u), Exception);
  EXPECT_THROW(Util::sample(-1, 0), Exception);
  // Weights of zero do not drop a position: all four still appear in the order. At least one
  // weight must be positive, though, as two zeros throw below.
  const IntVector order = Util::sample(Vector{0.0, 5.0, 0.0, 1.0});
  EXPECT_EQ(order.size(), 4u);
  EXPECT_EQ(std::set<int>(order.items().begin(), order.items().end()).size(), 4u);
  EXPECT_THROW(Util::sample(Vector{0.0, 0.0}), Exception);
  EXPECT_THROW(Util::sample(Vector{1.0, -1.0}), Exception);
  const Vector values{1, 2, 3, 4, 5};
  EXPECT_EQ(Util::shuffle(values, 9u), Util::shuffle(values, 9u));
  Vector sorted = Util::shuffle(values, 9u);
  // Sorting undoes the shuffle, which shows that no value was lost or doubled.
  std::sort(sorted.items().begin(), sorted.items().end());
  EXPECT_EQ(sorted, values);
}

TEST(UtilSequences, RangesBeforeTheirEndAndSequencesOfACount) {
  EXPECT_EQ(Util::range(2, 5), (IntVector{2, 3, 4}));
  // The end is left out when counting down too: after 1 comes -1, which is the end.
  EXPECT_EQ(Util::range(5, -1, -2), (IntVector{5, 3, 1}));
  EXPECT_TRUE(Util::range(5, 2).empty());
  EXPECT_EQ(Util::range(0.0, 1.0, 0.25), (Vector{0.0, 0.25, 0.5, 0.75}));
  // For a list, range is the spread between largest and smallest: 8 - (-1) = 9.
  EXPECT_EQ(Util::range(Vector{3, -1, 8}), 9.0);
  EXPECT_TRUE(std::isnan(Util::range(Vector())));
  EXPECT_THROW(Util::range(0, 5, 0), Exception);
  // The number of steps, 1e300 / 1e-300, overflows a double and cannot become a size.
  EXPECT_THROW(Util::range(0.0, 1e300, 1e-300), Exception);
  // The count comes first, then the start, and optionally the step.
  EXPECT_EQ(Util::sequence(3, 4), (IntVector{4, 5, 6}));
  EXPECT_EQ(Util::sequence(3, 0.5, -0.5), (Vector{0.5, 0.0, -0.5}));
  EXPECT_THROW(Util::sequence(-2, 0.0), Exception);
}

TEST(UtilElementwise, FunctionsComparisonsAndOverflow) {
  EXPECT_EQ(Util::nanToNum(Vector{std::numeric_limits<double>::quiet_NaN(), -HUGE_VAL, 2.0}),
            (Vector{0.0, -std::numeric_limits<double>::max(), 2.0}));
  EXPECT_EQ(Util::relu(Vector{-1, 0, 2}), (Vector{0, 0, 2}));
  EXPECT_EQ(Util::sqrt(IntVector{4, 9}), (Vector{2, 3}));
  // 46341 squared is 2147488281, just above the largest 32-bit integer, 2147483647.
  EXPECT_THROW(Util::sqr(46341), Exception);
  EXPECT_THROW(Util::sqr(IntVector{46341}), Exception);
  EXPECT_THROW(Util::maxVector(Vector{1}, Vector{1, 2}), Exception);
  EXPECT_EQ(Util::choose(5, 7), 0.0);
  // 0.1 + 0.2 differs from 0.3 in the last bits, so equality has a small default tolerance.
  EXPECT_TRUE(Util::equal(0.1 + 0.2, 0.3));
  EXPECT_FALSE(Util::equal(1.0, 1.001));
  EXPECT_TRUE(Util::equal(1.0, 1.001, 0.01));
  const Matrix m(2, 2, Vector{1, 2, 3, 4});
  EXPECT_TRUE(Util::notEqual(m, Util::transpose(m)));
  // The same values in another shape are not equal.
  EXPECT_FALSE(Util::equal(m, Matrix(1, 4, Vector{1, 2, 3, 4})));
  const Matrix columns = Util::softmaxCols(m);
  EXPECT_DOUBLE_EQ(columns(0, 1) + columns(1, 1), 1.0);
  EXPECT_DOUBLE_EQ(Util::softmaxRows(m)(1, 0), Util::softmax(Vector{2, 4}).items()[0]);
  // exp(1000) overflows to infinity and the plain quotient would be NaN, so the result depends on
  // scaling the exponents first.
  EXPECT_EQ(Util::softmax(Vector{1000, 1000}), (Vector{0.5, 0.5}));
}

TEST(UtilAlgebra, PermutationsDiagonalsAndIndicators) {
  const Matrix m(2, 3, Vector{1, 2, 3, 4, 5, 6});  // rows (1, 3, 5), (2, 4, 6)
  // By default entry j names the source of column j, so the old column 2 (5, 6) comes first. With
  // Scatter, entry j names the target: column 0 (1, 2) moves to place 2.
  EXPECT_TRUE(
      Util::permuteCols(m, IntVector{2, 0, 1}).equalTo(Matrix(2, 3, Vector{5, 6, 1, 2, 3, 4})));
  EXPECT_TRUE(Util::permuteCols(m, IntVector{2, 0, 1}, Scatter)
                  .equalTo(Matrix(2, 3, Vector{3, 4, 5, 6, 1, 2})));
  EXPECT_THROW(Util::permuteRows(m, IntVector{0, 0}), Exception);
  EXPECT_THROW(Util::permuteRows(m, IntVector{0}), Exception);
  // Offset -1 puts the values just below the main diagonal, so two values need a 3 by 3 matrix.
  EXPECT_TRUE(
      Util::diag(Vector{7, 8}, -1).equalTo(Matrix(3, 3, Vector{0, 7, 0, 0, 0, 8, 0, 0, 0})));
  // Both lists have a 1 at one position and at least one of them does at three, hence 1/3.
  // Matching zeros count only in the coefficient below: positions 0 and 3 agree, 2 of 4.
  EXPECT_EQ(Util::jaccardIndex(IntVector{1, 1, 0, 0}, IntVector{1, 0, 1, 0}), 1.0 / 3.0);
  EXPECT_EQ(Util::matchingCoefficient(IntVector{1, 1, 0, 0}, IntVector{1, 0, 1, 0}), 0.5);
  // The second column is twice the first, so the determinant is 0 and no inverse exists.
  EXPECT_THROW(Util::inverse(Matrix(2, 2, Vector{1, 2, 2, 4})), Exception);
  EXPECT_THROW(Util::multiply(m, m), Exception);
}
