/*
 * Checks the algebra on small matrices and the element-by-element subtraction of lists and frames.
 * The factor, sweep and distance cases compare with entries worked out by hand and then pass
 * matrices that must be refused: not square, indefinite, singular, holding NaN or of the wrong
 * size. Matrices are written row by row through one helper, so that a literal reads as it would on
 * paper.
 */
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/UtilAlgebra.h"
#include "platform/pellum/UtilSymmetricAlgebra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

using namespace Vexaro;

namespace {
const double kAlgebraNaN = std::numeric_limits<double>::quiet_NaN();

// A matrix built without RowMajor takes its values column by column, which would transpose the
// literals below.
Matrix byRows(int rows, int cols, const Vector& values) {
  return Matrix(rows, cols, values, RowMajor);
}
}  // namespace

TEST(UtilTriangularity, TrianglesUnitDiagonalsAndSquareness) {
  struct Case {
    Matrix m;
    TriangularityType triangle;
    bool unit;
  };
  // A diagonal matrix fits both triangles and is reported as upper, as is the empty one. NaN
  // counts as a nonzero entry, so a NaN below the diagonal makes the matrix lower triangular.
  const Case cases[] = {
      {byRows(2, 2, Vector{1, 5, 0, 1}), UpperTriangular, true},
      {byRows(2, 2, Vector{1, 0, 5, 2}), LowerTriangular, false},
      {byRows(2, 2, Vector{1, 0, 0, 1}), UpperTriangular, true},  // diagonal
      {byRows(2, 2, Vector{1, 2, 3, 1}), NotTriangular, false},
      {byRows(3, 3, Vector{1, 0, 0, 4, 1, 0, 0, 7, 1}), LowerTriangular, true},
      {byRows(2, 2, Vector{1, 0, kAlgebraNaN, 1}), LowerTriangular, true},
      {Matrix(0, 0), UpperTriangular, true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Util::checkTriangularity(cases[i].m), cases[i].triangle) << "case " << i;
    EXPECT_EQ(Util::checkUnitTriangularity(cases[i].m), cases[i].unit) << "case " << i;
  }
  EXPECT_THROW(Util::checkTriangularity(Matrix(2, 3)), Exception);
}

TEST(UtilCholesky, FactorsReproduceTheMatrixAndRefuseOthers) {
  // The entries follow from the factor L row by row: 2 is the root of 4, then 2 / 2 = 1 and
  // sqrt(10 - 1) = 3, then -2 / 2 = -1 and (4 + 1) / 3 = 5 / 3.
  const Matrix a = byRows(3, 3, Vector{4, 2, -2, 2, 10, 4, -2, 4, 9});
  const Matrix lower = Util::cholesky(a);
  EXPECT_EQ(Util::checkTriangularity(lower), LowerTriangular);
  EXPECT_TRUE(Util::multiply(lower, Util::transpose(lower)).equalTo(a, 1e-12));
  EXPECT_TRUE(byRows(3, 3, Vector{2, 0, 0, 1, 3, 0, -1, 5.0 / 3, std::sqrt(8 - 25.0 / 9)})
                  .equalTo(lower, 1e-14));
  // The upper factor must equal the transposed lower one to the last bit, hence the tolerance of
  // 0.
  const Matrix upper = Util::cholesky(a, UpperTriangular);
  EXPECT_TRUE(upper.equalTo(Util::transpose(lower), 0.0));
  // After the first column the second pivot is 1 - 2 * 2 = -3, which has no real root.
  EXPECT_THROW(Util::cholesky(byRows(2, 2, Vector{1, 2, 2, 1})), Exception);  // indefinite
  EXPECT_THROW(Util::cholesky(Matrix(2, 3, 1.0)), Exception);
  // NaN is neither above nor below zero, so a test that only looks for pivots of zero or less
  // would let it through.
  EXPECT_THROW(Util::cholesky(byRows(1, 1, Vector{kAlgebraNaN})), Exception);
  EXPECT_THROW(Util::cholesky(a, NotTriangular), Exception);
}

TEST(UtilSweep, PivotsInTurnAndTheirFailures) {
  const Matrix a = byRows(2, 2, Vector{2, 4, 4, 10});
  // Swept on pivot 0: -1/2, 4/2 / 4/2, 10 - 4 * 4 / 2.
  EXPECT_TRUE(Util::sweep(a, 0).equalTo(byRows(2, 2, Vector{-0.5, 2, 2, 2}), 0.0));
  // Both pivots: minus the inverse.
  EXPECT_TRUE(
      Util::sweep(a, IntVector{0, 1}).equalTo(byRows(2, 2, Vector{-2.5, 1, 1, -0.5}), 1e-15));
  // The pivots may be swept in any order, up to rounding.
  EXPECT_TRUE(Util::sweep(a, IntVector{1, 0}).equalTo(Util::sweep(a, IntVector{0, 1}), 1e-15));
  // No pivots leave the matrix as it is.
  EXPECT_TRUE(Util::sweep(a, IntVector()).equalTo(a, 0.0));
  EXPECT_THROW(Util::sweep(a, 2), Exception);
  EXPECT_THROW(Util::sweep(a, -1), Exception);
  EXPECT_THROW(Util::sweep(byRows(2, 2, Vector{0, 1, 1, 0}), 0), Exception);
  // The first pivot is fine, but it turns the other diagonal entry into 1 - 1 * 1 / 1 = 0, so the
  // failure comes at the second step of the list.
  EXPECT_THROW(Util::sweep(byRows(2, 2, Vector{1, 1, 1, 1}), IntVector{0, 1}),
               Exception);  // singular
  EXPECT_THROW(Util::sweep(Matrix(1, 2, 1.0), 0), Exception);
}

TEST(UtilMahalanobis, DistancesOfOneGroupsRowsAndBadShapes) {
  const Matrix data = byRows(3, 2, Vector{1, 2, 3, 0, 0, 0});
  // The labels pick rows 0 and 2 for group 7. The result holds one distance for each picked row,
  // in row order, and a label that does not occur gives an empty list.
  const IntVector groups{7, 1, 7};
  const Vector mean{0, 0};
  const Matrix covariance = byRows(2, 2, Vector{4, 0, 0, 1});
  // sqrt(1/4 + 4), sqrt(0).
  const Vector d = Util::mahalanobisDistance(data, groups, 7, mean, covariance);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_DOUBLE_EQ(d.items()[0], std::sqrt(4.25));
  EXPECT_EQ(d.items()[1], 0.0);
  EXPECT_TRUE(Util::mahalanobisDistance(data, groups, 3, mean, covariance).empty());
  EXPECT_THROW(Util::mahalanobisDistance(data, groups, 7, mean, byRows(2, 2, Vector{1, 2, 2, 1})),
               Exception);
  // There must be one label for each row, one mean for each column and a square covariance.
  EXPECT_THROW(Util::mahalanobisDistance(data, IntVector{7, 7}, 7, mean, covariance), Exception);
  EXPECT_THROW(Util::mahalanobisDistance(data, groups, 7, Vector{0}, covariance), Exception);
  EXPECT_THROW(Util::mahalanobisDistance(data, groups, 7, mean, Matrix(2, 3, 1.0)), Exception);
}

TEST(UtilSubtract, ListsFramesAndColumnsElementByElement) {
  EXPECT_EQ(Util::subtract(Vector{5, 1}, Vector{2, 3}), (Vector{3, -2}));
  EXPECT_THROW(Util::subtract(Vector{5, 1}, Vector{2}), Exception);
  DataFrame a;
  a.append(DataFrameColumn(L"x", IntVector{5, 7}));
  // The second list of flags marks the 0 as missing, and its difference below comes out as NaN.
  a.append(DataFrameColumn(L"y", Vector{1.5, 0}, {false, true}));
  DataFrame b;
  b.append(DataFrameColumn(L"p", Vector{0.5, 10}));
  b.append(DataFrameColumn(L"q", IntVector{1, 1}));
  // Columns are paired by position, not by name: x - p and y - q, with the names taken from the
  // first frame. The integers of x become 5 - 0.5 = 4.5 and 7 - 10 = -3.
  const DataFrame difference = Util::subtract(a, b);
  EXPECT_EQ(difference.getColNames(), (StringVector{L"x", L"y"}));
  EXPECT_EQ(difference(Util::All(), std::size_t{0}).toDoubleVector(), (Vector{4.5, -3}));
  const Vector y = difference(Util::All(), std::size_t{1}).toDoubleVector();
  EXPECT_EQ(y.items()[0], 0.5);
  EXPECT_TRUE(std::isnan(y.items()[1]));
  const DataFrame column =
      Util::subtract(a(Util::All(), std::size_t{0}), b(Util::All(), std::size_t{1}));
  EXPECT_EQ(column(Util::All(), std::size_t{0}).toDoubleVector(), (Vector{4, 6}));
  DataFrame texts;
  // Texts are refused even where they read as numbers.
  texts.append(DataFrameColumn(L"t", StringVector{L"1", L"2"}));
  texts.append(DataFrameColumn(L"u", Vector{1, 2}));
  EXPECT_THROW(Util::subtract(a, texts), Exception);
  // Both shapes must agree: this frame has one column too few, and the selection after it keeps
  // only row 0.
  EXPECT_THROW(Util::subtract(a, DataFrame(DataFrameColumn(L"x", Vector{1, 2}))), Exception);
  EXPECT_THROW(Util::subtract(a, a(IntVector{0}, Util::All())), Exception);
}
