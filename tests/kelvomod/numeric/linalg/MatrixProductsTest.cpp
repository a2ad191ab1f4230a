/*
 * Checks matrix allocation and matrix products against values worked by hand or summed in a plain
 * loop. The storage tests cover the row-pointer layout that the product tests rely on when they
 * fill a matrix and pass its row pointers on. Elements are numbered from 1 unless the last flag of
 * a call is true, which makes the same storage 0-based. Requests with impossible sizes or shapes
 * must return false, and a refused product must leave its output as it was.
 */
#include "kelvomod/numeric/linalg/MatrixProducts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/numeric/linalg/LapackWorkers.h"
#include "tests/kelvomod/numeric/linalg/MatrixTestSupport.h"

namespace kelvo {
namespace {

using test::fill;
using test::patternValue;

TEST(DoubleMatrixTest, AllocatesZeroedRowsWithSpareIndexAndFreesToNull) {
  double** m = nullptr;
  ASSERT_TRUE(allocDoubleMatrix(2, 3, m));
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 3; ++j) EXPECT_EQ(m[i][j], 0.0);
  // Rows lie one after the other: columns 0..3 make 4 doubles a row, so row 1 starts 4 after row
  // 0.
  EXPECT_EQ(m[1], m[0] + 4);
  freeDoubleMatrix(m);
  EXPECT_EQ(m, nullptr);
  freeDoubleMatrix(m);  // freeing an absent matrix does nothing
  EXPECT_FALSE(allocDoubleMatrix(-1, 3, m));
  EXPECT_EQ(m, nullptr);
  EXPECT_FALSE(allocDoubleMatrix(2147483647, 2147483647, m));  // bytes beyond size_t
  EXPECT_EQ(m, nullptr);
}

// Rows 1..rows only: row 0 is not made, the others are zeroed and laid one
// after the other, and freeDoubleMatrix frees them as any matrix.
TEST(DoubleMatrixTest, RowsFromOneLeaveRowZeroUnmade) {
  double** m = nullptr;
  ASSERT_TRUE(allocDoubleRows(3, 4, m));
  EXPECT_EQ(m[0], nullptr);
  for (int i = 1; i <= 3; ++i)
    for (int j = 0; j <= 4; ++j) EXPECT_EQ(m[i][j], 0.0);
  EXPECT_EQ(m[2], m[1] + 5);
  EXPECT_EQ(m[3], m[1] + 10);
  m[3][4] = 7;
  EXPECT_EQ(m[3][4], 7);
  freeDoubleMatrix(m);
  EXPECT_EQ(m, nullptr);
  ASSERT_TRUE(allocDoubleRows(0, 4, m));  // no rows at all
  EXPECT_EQ(m[0], nullptr);
  freeDoubleMatrix(m);
  EXPECT_FALSE(allocDoubleRows(-1, 4, m));
  EXPECT_FALSE(allocDoubleRows(2147483647, 2147483647, m));
  EXPECT_EQ(m, nullptr);
}

TEST(MatrixProductsTest, SmallProductsAndShapeMismatch) {
  DoubleMatrixOwner a(2, 3), b(3, 2), c(2, 2);
  fill(a, {{1, 2, 3}, {4, 5, 6}});
  fill(b, {{7, 8}, {9, 10}, {11, 12}});
  ASSERT_TRUE(matMultiplyChecked(2, 3, a.get(), 3, 2, b.get(), c.get(), false));
  EXPECT_EQ(c[1][1], 58.0);
  EXPECT_EQ(c[1][2], 64.0);
  EXPECT_EQ(c[2][1], 139.0);
  EXPECT_EQ(c[2][2], 154.0);

  DoubleMatrixOwner untouched(2, 2);
  // The first matrix has 3 columns but the second is declared with 2 rows, so the product is
  // refused and the zeroed output stays zero.
  EXPECT_FALSE(matMultiplyChecked(2, 3, a.get(), 2, 2, b.get(), untouched.get(), false));
  EXPECT_EQ(untouched[1][1], 0.0);

  DoubleMatrixOwner z1(1, 1), z2(1, 1), z3(1, 1);  // 0-based 2 x 2 inside 2 x 2 storage
  fill(z1, {{1, 2}, {3, 4}}, true);
  fill(z2, {{0, 1}, {1, 0}}, true);
  // The second factor swaps columns, so the full product is {{2, 1}, {4, 3}}.
  ASSERT_TRUE(matMultiplyChecked(2, 2, z1.get(), 2, 2, z2.get(), z3.get(), true));
  EXPECT_EQ(z3[0][0], 2.0);
  EXPECT_EQ(z3[1][1], 3.0);
}

// Above 1,000,000 multiply-adds the product goes to CBLAS; both routes agree.
TEST(MatrixProductsTest, LargeProductsAndCrossProducts) {
  // 120 * 100 * 100 = 1,200,000 multiply-adds, enough to pass the threshold.
  const int a = 120, b = 100, d = 100;
  DoubleMatrixOwner x(a, b), y(b, d), viaBlas(a, d);
  for (int i = 1; i <= a; ++i)
    for (int j = 1; j <= b; ++j) x[i][j] = patternValue(i, j);
  for (int i = 1; i <= b; ++i)
    for (int j = 1; j <= d; ++j) y[i][j] = patternValue(j + 7, i);
  ASSERT_TRUE(matMultiplyChecked(a, b, x.get(), b, d, y.get(), viaBlas.get(), false));
  // Only a sample of elements is compared, each with its own direct sum. The tolerance allows for
  // rounding that differs when terms are added in another order.
  for (int i = 1; i <= a; i += 17)
    for (int j = 1; j <= d; j += 13) {
      double s = 0.0;
      for (int k = 1; k <= b; ++k) s += x[i][k] * y[k][j];
      EXPECT_NEAR(viaBlas[i][j], s, 1e-12);
    }

  for (int m : {7, 200}) {  // 200 x 60 goes through a transpose and the checked product
    const int n = 60;
    DoubleMatrixOwner p(m, n), q(m, n), c(n, n);
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j) {
        p[i][j] = patternValue(i, j);
        q[i][j] = patternValue(j, i + 3);
      }
    crossProductMatrix(m, n, p.get(), q.get(), c.get());
    for (int i = 1; i <= n; i += 11)
      for (int j = 1; j <= n; j += 7) {
        double s = 0.0;
        // Element (i, j) sums over the rows, column i of p times column j of q, so the result is n
        // x n whatever m is.
        for (int k = 1; k <= m; ++k) s += p[k][i] * q[k][j];
        EXPECT_NEAR(c[i][j], s, 1e-12) << m;
      }
  }

  // Row-major blocks with rows further apart than they are long (the
  // padding, 9, is neither read nor written).
  const double flatA[] = {1, 2, 3, 9, 4, 5, 6, 9};     // 2 x 3, rows 4 apart
  const double flatB[] = {1, 0, 9, 0, 1, 9, 1, 1, 9};  // 3 x 2, rows 3 apart
  double flatC[] = {9, 9, 9, 9, 9, 9};                 // 2 x 2, rows 3 apart
  // Row 1 gives 1 + 3 = 4 and 2 + 3 = 5, row 2 gives 4 + 6 = 10 and 5 + 6 = 11. The 9 after each
  // pair must survive in flatC.
  ASSERT_TRUE(matMultiplyRowMajor(2, 2, 3, flatA, 4, flatB, 3, flatC, 3));
  EXPECT_EQ(std::vector<double>(flatC, flatC + 6), (std::vector<double>{4, 5, 9, 10, 11, 9}));
  // A row distance shorter than the row is refused, nothing written.
  EXPECT_FALSE(matMultiplyRowMajor(2, 2, 3, flatA, 2, flatB, 3, flatC, 3));
  EXPECT_FALSE(matMultiplyRowMajor(2, 2, 3, flatA, 4, flatB, 3, flatC, 1));
  // 4 is left from the accepted product above; a refused call that wrote anything here would
  // change it.
  EXPECT_EQ(flatC[0], 4.0);
}

TEST(MatrixProductsTest, VectorsScalingTransposeAndSymmetry) {
  DoubleMatrixOwner m(2, 3), t(3, 2), s(2, 2), r(2, 2);
  fill(m, {{1, 2, 3}, {4, 5, 6}});
  // Vectors are 1-based too: x[0] is a filler, and y needs 3 places to hold y[1] and y[2].
  const double x[] = {0, 1, 1, 1};
  double y[3];
  matVecMultiply(2, 3, m.get(), x, y, false);
  EXPECT_EQ(y[1], 6.0);
  EXPECT_EQ(y[2], 15.0);
  matTranspose(2, 3, m.get(), t.get(), false);
  EXPECT_EQ(t[3][2], 6.0);
  EXPECT_EQ(t[1][2], 4.0);
  fill(s, {{1, 7}, {7, 2}});
  EXPECT_TRUE(isSymmetricMatrix(2, 2, s.get(), false));
  EXPECT_FALSE(isSymmetricMatrix(2, 3, m.get(), false));
  // This is the next double above 7, so the test passes only if symmetry is judged without a
  // tolerance of even that size.
  s[2][1] = 7.000000000000001;
  EXPECT_FALSE(isSymmetricMatrix(2, 2, s.get(), false));
  matScale(2, s.get(), -2.0, r.get(), false);
  EXPECT_EQ(r[1][2], -14.0);
  // Row 1 is still {1, 7}, so y[1] = 1 + 7 = 8; the altered element sits in row 2.
  squareMatVecMultiply(2, s.get(), x, y, false);
  EXPECT_EQ(y[1], 8.0);
}

TEST(MatrixProductsTest, MatrixArraysAllocateAndFreeEveryMember) {
  double*** array = nullptr;
  ASSERT_TRUE(allocMatrixArray(3, 2, 2, array));
  // The array has a spare index like the matrices do: asking for 3 gives members 0..3, and each
  // must be allocated.
  for (int i = 0; i <= 3; ++i) {
    ASSERT_NE(array[i], nullptr);
    EXPECT_EQ(array[i][2][2], 0.0);
  }
  freeMatrixArray(3, array);
  EXPECT_EQ(array, nullptr);
  EXPECT_FALSE(allocMatrixArray(-1, 2, 2, array));
}

}  // namespace
}  // namespace kelvo
