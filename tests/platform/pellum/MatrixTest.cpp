// Reference values computed with NumPy 1.24 (numpy.linalg).
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/GroupStatistic.h"
#include "platform/pellum/Matrix.h"
#include "platform/pellum/QR.h"
#include "platform/pellum/SVD.h"
#include "platform/pellum/Spectral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

using namespace Vexaro;

namespace {

// Absolute tolerance; checks against inputs that are themselves rounded pass a wider one.
constexpr double kTol = 1e-12;

// A rows x cols matrix from its rows, in the given order.
Matrix fromRows(const std::vector<std::vector<double>>& rows, MatrixOrderType order = ColumnMajor) {
  // The column count comes from the first row, so there must be at least one row and no later row
  // may be shorter.
  Matrix m(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), order);
  for (int r = 0; r < m.getNumRows(); ++r) {
    for (int c = 0; c < m.getNumCols(); ++c) m(r, c) = rows[r][c];
  }
  return m;
}

void expectNear(const Vector& actual, const std::vector<double>& expected,
                double tolerance = kTol) {
  // A failed assertion leaves only this helper, not the calling test, but it keeps the loop from
  // reading past the shorter list.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(actual.items()[i], expected[i], tolerance) << i;
}

// The elements row after row.
void expectRows(const Matrix& m, const std::vector<double>& expected, double tolerance = kTol) {
  ASSERT_EQ(static_cast<std::size_t>(m.getNumElements()), expected.size());
  for (int r = 0; r < m.getNumRows(); ++r) {
    for (int c = 0; c < m.getNumCols(); ++c) {
      // The expected values run row after row whatever order m is stored in: in a 2 x 3 matrix,
      // element (1, 2) is compared with expected[1 * 3 + 2], the sixth value.
      EXPECT_NEAR(m(r, c), expected[static_cast<std::size_t>(r * m.getNumCols() + c)], tolerance)
          << r << "," << c;
    }
  }
}

// Positive definite, as the Cholesky-based functions need: its leading minors are 4, 11 and 43.
const Matrix kSymmetric = fromRows({{4, 1, 2}, {1, 3, 0}, {2, 0, 5}});
const Matrix kTall = fromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}, {2, 0, 1}});

}  // namespace

TEST(Matrix, OrderDecidesTheLayoutNotTheElements) {
  // The same six values give rows {1, 3, 5} and {2, 4, 6} when taken by columns, but {1, 2, 3} and
  // {4, 5, 6} when taken by rows.
  const Vector values{1, 2, 3, 4, 5, 6};
  const Matrix byColumns(2, 3, values);
  const Matrix byRows(2, 3, values, RowMajor);
  EXPECT_EQ(byColumns.getMatrixOrder(), ColumnMajor);
  EXPECT_EQ(byColumns(0, 1), 3.0);
  EXPECT_EQ(byRows(0, 1), 2.0);
  // By columns the position is row + column * rows, here 1 + 2 * 2 = 5; by rows it is row *
  // columns + column, here 1 * 3 + 0 = 3.
  EXPECT_EQ(byColumns.index(1, 2), 5);
  EXPECT_EQ(byRows.index(1, 0), 3);
  EXPECT_EQ(byColumns.getLeadingDimension(), 2);
  EXPECT_EQ(byRows.getLeadingDimension(), 3);
  Matrix switched = byRows;
  // Switching the order rearranges the storage and leaves element (r, c) the same, while transpose
  // below swaps the shape and keeps the order.
  switched.switchMatrixOrder();
  EXPECT_EQ(switched.getMatrixOrder(), ColumnMajor);
  EXPECT_TRUE(switched.equalTo(byRows));
  expectNear(switched.getAsDoubleVector(), {1, 4, 2, 5, 3, 6});
  Matrix transposed = byColumns;
  transposed.transpose();
  EXPECT_EQ(transposed.getNumRows(), 3);
  EXPECT_EQ(transposed(2, 1), byColumns(1, 2));
  EXPECT_EQ(transposed.getMatrixOrder(), ColumnMajor);
}

TEST(Matrix, BadShapesAndPositionsThrowWithoutTouchingMemory) {
  EXPECT_THROW(Matrix(-1, 2), Exception);
  // The element count would be 2^32, which a 32-bit product wraps to 0, so the count has to be
  // checked before it is narrowed.
  EXPECT_THROW(Matrix(65536, 65536), Exception);
  EXPECT_THROW(Matrix(2, 2, Vector{1, 2, 3}), Exception);
  Matrix m(2, 2, 1.0);
  // Each index is checked against its own dimension: stored by columns, row 2 of column 0 would be
  // flat position 2, which is a real element, (0, 1).
  EXPECT_THROW(m(2, 0), std::out_of_range);
  EXPECT_THROW(m(0, -1) = 3.0, std::out_of_range);
  EXPECT_THROW(m.index(-1, 0), std::out_of_range);
  EXPECT_THROW(m.getSubRow(0, IntVector{0, 2}), std::out_of_range);
  EXPECT_THROW(m.add(Matrix(2, 3)), Exception);
  EXPECT_THROW(m.multiply(Matrix(3, 1)), Exception);
  EXPECT_THROW(m.appendRow(Vector{1, 2, 3}), Exception);
  EXPECT_THROW(Matrix().first(), Exception);
  // A NaN input is reported as an error instead of passing through into the result.
  EXPECT_THROW(Matrix(1, 1, std::nan("")).inverse(), Exception);
  EXPECT_THROW(fromRows({{1, 2}, {2, 4}}).inverse(), Exception);  // singular: dgetrf's info
  // Symmetric, but its determinant is 1 - 4 = -3, so it is not positive definite and has no
  // Cholesky factor.
  EXPECT_THROW(Matrix::inversePositiveDefinite(fromRows({{1, 2}, {2, 1}})), Exception);
}

TEST(Matrix, ProductsAgreeAcrossOrders) {
  const Matrix a = fromRows({{1, 2, 3}, {4, 5, 6}});
  const Matrix b = fromRows({{1, 0}, {2, 1}, {0, 3}}, RowMajor);
  // The operands differ in storage order. The first element is 1 * 1 + 2 * 2 + 3 * 0 = 5.
  expectRows(a.multiply(b), {5, 11, 14, 23});
  expectRows(b.multiply(a), {1, 2, 3, 6, 9, 12, 12, 15, 18});
  expectNear(a.multiply(Vector{1, 1, 1}), {6, 15});
  // sqr squares each element, so it cancels the elementwise product; a 2 x 3 matrix has no matrix
  // square.
  expectRows(a.multiplyElementwise(a).substract(Matrix(a).sqr()), {0, 0, 0, 0, 0, 0});
  EXPECT_EQ(a.sum(), 21.0);
  EXPECT_EQ(a.multiply(-1.0).absSum(), 21.0);
  // A NaN carries through to the sum unless the flag asks for it to be skipped, which leaves 1.
  EXPECT_TRUE(std::isnan(Matrix(1, 2, Vector{1, std::nan("")}).sum()));
  EXPECT_EQ(Matrix(1, 2, Vector{1, std::nan("")}).sum(true), 1.0);
}

TEST(Matrix, EditsByLinesAndSelections) {
  Matrix m = fromRows({{1, 2}, {3, 4}});
  // The order matters: the new row has three elements, which fits only once the third column is
  // there.
  m.appendColumn(Vector{5, 6}).insertRow(0, Vector{7, 8, 9});
  expectRows(m, {7, 8, 9, 1, 2, 5, 3, 4, 6});
  // The selection is rows 0 and 2 of column 1, and it takes the 2 x 1 matrix from top to bottom.
  m.set(IntVector{0, 2}, IntVector{1}, fromRows({{0}, {-1}}));
  expectRows(m, {7, 0, 9, 1, 2, 5, 3, -1, 6});
  const MatrixRow row = m(1, Util::all);
  EXPECT_EQ(row.getNumCols(), 3);
  EXPECT_EQ(row.dotProduct(Vector{1, 1, 1}), 8.0);
  expectNear(m.diag(), {7, 2, 6});
  // Positive offsets lie above the main diagonal, here (0, 1) and (1, 2); the offset -2 leaves
  // only (2, 0).
  expectNear(m.diag(1), {0, 5});
  expectNear(m.diag(-2), {3});
  // The result follows the order of the given row indices, so row 2 comes before row 0.
  expectNear(m.getSubColumn(IntVector{2, 0}, 2), {6, 9});
  EXPECT_EQ(m.first(), 7.0);
  EXPECT_EQ(m.last(), 6.0);
}

TEST(Matrix, SingularValuesMatchNumPy) {
  const SVD svd = kTall.svd();
  ASSERT_EQ(svd.getNumSingularValues(), 3);
  expectNear(svd.getSingularValues(), {17.488318893441512, 1.6812882949946584, 0.5761700707347801});
  // U diag(s) V' rebuilds the matrix.
  Matrix scaled = svd.getLeftSingular();
  // Multiplying column c of U by singular value c is the same as U diag(s). The product is
  // compared rather than the factors because singular vectors are fixed only up to sign.
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 4; ++r) scaled(r, c) *= svd.getSingularValues().items()[c];
  }
  // The right singular vectors come as the columns of V, so they are transposed before the
  // product.
  Matrix vt = svd.getRightSingular();
  vt.transpose();
  EXPECT_TRUE(scaled.multiply(vt).equalTo(kTall, 1e-12));
}

TEST(Matrix, EigenvaluesMatchNumPy) {
  Spectral spectral = kSymmetric.spectral();
  expectNear(spectral.getEigenvalues(), {1.8548973087995775, 3.476023602918134, 6.669079088282287});
  const Matrix v = spectral.getEigenvectors();
  // The eigenvectors are the columns of v. V'V being the identity shows that they have unit length
  // and are orthogonal.
  Matrix vt = v;
  vt.transpose();
  EXPECT_TRUE(
      vt.multiply(v).equalTo(Matrix(3, 3).add(fromRows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})), 1e-12));
  // Eigenvalues start out ascending. The switch makes them descending and moves the vectors along,
  // so the new column 0 is the old column 2.
  spectral.switchOrder();
  EXPECT_EQ(spectral.getOrder(), 1);
  EXPECT_NEAR(spectral.getEigenvalues().items()[0], 6.669079088282287, kTol);
  EXPECT_EQ(spectral.getEigenvectors()(1, 0), v(1, 2));
}

TEST(Matrix, QrRebuildsThePivotedMatrix) {
  const QR qr = kTall.qr();
  const Matrix q = qr.q();
  const Matrix r = qr.r();
  ASSERT_EQ(q.getNumRows(), 4);
  ASSERT_EQ(r.getNumRows(), 3);
  const Matrix qrProduct = q.multiply(r);
  // The factorization pivots columns: column c of Q R is column p[c] of the original matrix, with
  // p counted from 0.
  const IntVector p = qr.p();
  for (int c = 0; c < 3; ++c) {
    for (int row = 0; row < 4; ++row)
      EXPECT_NEAR(qrProduct(row, c), kTall(row, p.items()[c]), 1e-12);
  }
  Matrix padded = r;  // Q [R; 0] = A P with the full Q
  padded.appendRow(Vector{0, 0, 0});
  EXPECT_TRUE(qr.qMultiply(padded, LeftSide, false).equalTo(qrProduct, 1e-12));
  // With the flag set, Q' is applied. The columns of q are orthonormal, so the result is the
  // identity over a row of zeros.
  EXPECT_TRUE(qr.qMultiply(q, LeftSide, true)
                  .equalTo(fromRows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}), 1e-12));
  // Without an argument q has three columns. The full Q has four, as many as the matrix has rows,
  // so asking for five is out of range.
  EXPECT_EQ(qr.q(4).getNumCols(), 4);
  EXPECT_GT(qr.rTolerance(), 0.0);
  EXPECT_THROW(qr.q(5), std::out_of_range);
}

TEST(Matrix, InversesAndSolversMatchNumPy) {
  Matrix general = fromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}, RowMajor);
  // The inverse replaces the matrix and keeps its row order.
  general.inverse();
  EXPECT_EQ(general.getMatrixOrder(), RowMajor);
  expectRows(general, {-2.0 / 3, -4.0 / 3, 1, -2.0 / 3, 11.0 / 3, -2, 1, -2, 1});
  // The entries are cofactors over the determinant 43, for example 15 / 43 = 0.3488 for the first.
  const std::vector<double> inverse{0.3488372093023256,  -0.11627906976744187, -0.13953488372093023,
                                    -0.11627906976744187, 0.372093023255814,    0.04651162790697675,
                                    -0.13953488372093023, 0.04651162790697675,  0.2558139534883721};
  expectRows(Matrix::inversePositiveDefinite(kSymmetric), inverse);
  // The Cholesky factor L of kSymmetric, with L L' giving the matrix back: 2 * 2 = 4 and 0.5 * 2 =
  // 1. One entry has only 14 digits, hence the wider tolerance in the checks that use it.
  const Matrix lower = fromRows(
      {{2, 0, 0}, {0.5, 1.6583123951777, 0}, {1, -0.30151134457776363, 1.9771421064483223}});
  expectRows(Matrix::inversePositiveDefiniteFromCholesky(lower, LowerTriangular), inverse, 1e-11);
  Matrix upper = lower;
  upper.transpose();
  expectRows(Matrix::inversePositiveDefiniteFromCholesky(upper, UpperTriangular), inverse, 1e-11);
  expectNear(Matrix::solvePositiveDefiniteSystem(kSymmetric, Vector{1, 2, 3}),
             {-0.3023255813953489, 0.7674418604651163, 0.7209302325581396});
  expectNear(
      Matrix::solvePositiveDefiniteSystemFromCholesky(lower, Vector{1, 2, 3}, LowerTriangular),
      {-0.3023255813953489, 0.7674418604651163, 0.7209302325581396}, 1e-11);
  // Solves L X = 2 B, the last argument scaling the right side. The first row is 2 * 1 / 2 = 1 and
  // 2 * 2 / 2 = 2.
  const Matrix b = fromRows({{1, 2}, {3, 4}, {5, 6}});
  expectRows(Matrix::solveTriangularSystem(lower, b, LeftSide, LowerTriangular, false, 2.0),
             {1, 2, 3.3166247903554, 4.221158824088691, 5.057805388588732, 5.7015260744091165},
             1e-11);
  // Type 1 turns A x = lambda B x into a standard problem with inv(L) A inv(L'), where B = L L'.
  // The first element is 2 / (2 * 2) = 0.5.
  expectRows(
      Matrix::standardizeEigenvalueProblem(fromRows({{2, 1, 0}, {1, 6, 1}, {0, 1, 3}}), lower, 1,
                                           LowerTriangular),
      {0.5, 0.15075567228888181, -0.22990024493585143, 0.15075567228888181, 2.045454545454546,
       0.540676749361053, -0.22990024493585143, 0.540676749361053, 1.0126849894291756},
      1e-11);
}

TEST(Matrix, GroupStatisticsMatchNumPy) {
  const Matrix x = fromRows({{1, 2}, {2, 1}, {3, 5}, {4, 4}, {10, 0}});
  GroupStatistic stats = x.groupStatistic(IntVector{1, 1, 2, 2, 2}, true, true);
  EXPECT_EQ(stats.getGroupIndex(), (IntVector{1, 2}));
  expectRows(stats.getGroupMean(), {1.5, 1.5, 17.0 / 3, 3});
  expectNear(stats.getPooledMean(), {4, 2.4});
  // The argument is a position from 0, not a label, so 1 means the group labelled 2. Its
  // covariance divides by n - 1: 28.667 / 2 = 14.333.
  expectRows(stats.getGroupCovariance(1), {14.333333333333334, -10, -10, 7});
  // Pooling adds the sums of squares of both groups and divides by rows minus groups: (0.5 +
  // 28.667) / (5 - 2) = 9.722.
  expectRows(stats.getPooledCovariance(),
             {9.722222222222223, -6.833333333333333, -6.833333333333333, 4.833333333333333});
  EXPECT_THROW(stats.getGroupCovariance(2), std::out_of_range);
  // Two labels do match the two groups, but they are equal and would no longer tell the groups
  // apart.
  EXPECT_THROW(stats.setGroupIndex(IntVector{3, 3}), Exception);
  EXPECT_THROW(x.groupStatistic(IntVector{1, 2}, true, true), Exception);
}

TEST(Matrix, FrameRoundTrip) {
  const Matrix m = fromRows({{1, 2}, {3, 4}, {5, 6}});
  const DataFrame frame = m.toDataFrame();
  EXPECT_EQ(frame.getNumCols(), 2u);
  EXPECT_EQ(frame.getNumRows(), 3u);
  EXPECT_TRUE(Matrix(frame).equalTo(m));
  EXPECT_EQ(Matrix(m(Util::all, 1)).getNumRows(), 3);
}

TEST(Matrix, JsonFormKeepsShapeOrderNameAndGaps) {
  Matrix m = fromRows({{1.5, 2}, {std::nan(""), -4}}, RowMajor);
  m.setName(L"m");
  EXPECT_EQ(m.toJson(),
            L"{\"name\":\"m\",\"rows\":2,\"cols\":2,\"order\":\"row\",\"data\":[1.5,2,null,-4]}");
  Matrix read;
  read.fromJsonString(m.toJson());
  EXPECT_EQ(read.getName(), L"m");
  EXPECT_EQ(read.getMatrixOrder(), RowMajor);
  EXPECT_EQ(read(1, 1), -4.0);
  EXPECT_TRUE(std::isnan(read(1, 0)));
  const Matrix before = read;
  // In turn: not an object, one value for two elements, a negative row count, a value that is not
  // a number, and an unknown order.
  for (const wchar_t* bad :
       {L"[1]", L"{\"rows\":1,\"cols\":2,\"data\":[1]}", L"{\"rows\":-1,\"cols\":1,\"data\":[]}",
        L"{\"rows\":1,\"cols\":1,\"data\":[\"x\"]}",
        L"{\"rows\":1,\"cols\":1,\"order\":\"z\",\"data\":[1]}"}) {
    EXPECT_THROW(read.fromJsonString(bad), Exception) << bad;
  }
  // The texts are compared because the matrix holds a NaN, which is unequal to itself but is
  // written as null in both.
  EXPECT_EQ(read.toJson(), before.toJson());
}

TEST(Matrix, FramesTakeAndGiveMatrices) {
  const Matrix m = fromRows({{1, 2}, {3, 4}, {5, 6}});
  DataFrame frame(m);
  EXPECT_EQ(frame.getColNames(), (StringVector{L"Col1", L"Col2"}));
  // The zero column goes between the two columns of m and a second copy of m goes behind, which
  // makes 2 + 1 + 2 = 5 columns.
  frame.insert(1, fromRows({{0}, {0}, {0}})).append(m);
  EXPECT_EQ(frame.getNumCols(), 5u);
  EXPECT_EQ(frame(2, 1).toDouble(), 0.0);
  // Two rows do not fit a frame of three, and the refused append must leave the column count
  // alone.
  EXPECT_THROW(frame.append(Matrix(2, 1)), Exception);
  EXPECT_EQ(frame.getNumCols(), 5u);
  const MatrixExportable& exportable = frame;
  expectRows(exportable.toMatrix(), {1, 0, 2, 1, 2, 3, 0, 4, 3, 4, 5, 0, 6, 5, 6});
  // The flat list runs column after column, unlike the row-wise expectation above.
  expectNear(exportable.toDoubleVector(), {1, 3, 5, 0, 0, 0, 2, 4, 6, 1, 3, 5, 2, 4, 6});
  const MatrixRow row = m(1, Util::all);
  const MatrixExportable& line = row;
  expectRows(line.toMatrix(), {3, 4});
  EXPECT_EQ(line.toString(), L"[3, 4]");
}
