#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kelvomod/numeric/linalg/Cholesky.h"
#include "kelvomod/numeric/linalg/CorrelationRepair.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/numeric/linalg/EigenDecomposition.h"
#include "tests/kelvomod/numeric/linalg/MatrixTestSupport.h"

namespace kelvo {
namespace {

using test::fill;

// The largest |A v - lambda v| over the columns of v, normalised by |v|.
double eigenResidual(int n, const std::vector<std::vector<double>>& a, double** v,
                     const double* lambda) {
  double worst = 0.0;
  for (int k = 1; k <= n; ++k) {
    double norm = 0.0;
    for (int i = 1; i <= n; ++i) norm = std::fmax(norm, std::fabs(v[i][k]));
    for (int i = 1; i <= n; ++i) {
      double s = 0.0;
      for (int j = 1; j <= n; ++j) s += a[i - 1][j - 1] * v[j][k];
      worst = std::fmax(worst, std::fabs(s - lambda[k] * v[i][k]) / norm);
    }
  }
  return worst;
}

TEST(EigenDecompositionTest, JacobiFindsTheEigenpairsOfASymmetricMatrix) {
  const std::vector<std::vector<double>> a = {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}};
  DoubleMatrixOwner m(3, 3), v(3, 3);
  fill(m, a);
  double d[4];
  int rotations = 0;
  ASSERT_TRUE(jacobiEigen(m.get(), 3, d, v.get(), &rotations));
  EXPECT_GT(rotations, 0);
  std::vector<double> sorted(d + 1, d + 4);
  std::sort(sorted.begin(), sorted.end());
  EXPECT_NEAR(sorted[0], 2.0 - std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(sorted[1], 2.0, 1e-15);
  EXPECT_NEAR(sorted[2], 2.0 + std::sqrt(2.0), 1e-15);
  EXPECT_LT(eigenResidual(3, a, v.get(), d), 1e-14);
  EXPECT_EQ(m[3][3], 2.0);  // the diagonal and lower triangle stay
  EXPECT_EQ(m[3][2], -1.0);
}

TEST(EigenDecompositionTest, LapackRouteForSymmetricAndGeneralMatrices) {
  // A full symmetric matrix: its eigenvectors are those of the matrix itself,
  // not of its tridiagonal reduction.
  const std::vector<std::vector<double>> s = {
      {4, 1, -2, 2}, {1, 2, 0, 1}, {-2, 0, 3, -2}, {2, 1, -2, -1}};
  DoubleMatrixOwner m(4, 4), v(4, 4);
  fill(m, s);
  double re[5], im[5];
  ASSERT_TRUE(eigenDecompose(4, m.get(), re, im, v.get(), false));
  EXPECT_LT(eigenResidual(4, s, v.get(), re), 1e-13);
  EXPECT_NEAR(re[1] + re[2] + re[3] + re[4], 8.0, 1e-13);  // the trace
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(im[i], 0.0);

  const std::vector<std::vector<double>> g = {{0, 1}, {-2, -3}};  // eigenvalues -1, -2
  DoubleMatrixOwner n(2, 2), w(2, 2);
  fill(n, g);
  ASSERT_TRUE(eigenDecompose(2, n.get(), re, im, w.get(), false));
  std::vector<double> values{re[1], re[2]};
  std::sort(values.begin(), values.end());
  EXPECT_NEAR(values[0], -2.0, 1e-14);
  EXPECT_NEAR(values[1], -1.0, 1e-14);
  EXPECT_LT(eigenResidual(2, g, w.get(), re), 1e-14);

  DoubleMatrixOwner rotation(2, 2);
  fill(rotation, {{0, -1}, {1, 0}});
  ASSERT_TRUE(eigenDecompose(2, rotation.get(), re, im, nullptr, false));
  EXPECT_NEAR(re[1], 0.0, 1e-15);
  EXPECT_NEAR(std::fabs(im[1]), 1.0, 1e-15);
  EXPECT_EQ(im[1], -im[2]);
}

TEST(CorrelationRepairTest, StatusesAndTheRepairedMatrix) {
  DoubleMatrixOwner c(3, 3), r(3, 3);
  int status = -1;
  fill(c, {{1, 0.9, 0.9}, {0.9, 1, -0.9}, {0.9, -0.9, 1}});
  ASSERT_TRUE(repairCorrelationMatrix(3, c.get(), r.get(), status));
  EXPECT_EQ(status, 1);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(r[i][i], 1.0, 1e-15);
  // (C + s I)/(1 + s) with s = 1.49e-8 - (smallest eigenvalue 1 - 1.8 = -0.8).
  const double s = 1.4901161193848e-8 + 0.8;
  EXPECT_NEAR(r[1][2], 0.9 / (1.0 + s), 1e-14);
  EXPECT_NEAR(r[2][3], -0.9 / (1.0 + s), 1e-14);
  DoubleMatrixOwner l(3, 3);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) l[i][j] = r[i][j];
  EXPECT_TRUE(choleskyFactor(l.get(), 3));  // positive definite now
  EXPECT_EQ(c[2][3], -0.9);                 // the input is left as it was

  fill(c, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  ASSERT_TRUE(repairCorrelationMatrix(3, c.get(), r.get(), status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(r[2][2], 1.0);

  fill(c, {{1, 0.2, 0}, {0.2, 1.1, 0}, {0, 0, 1}});
  ASSERT_TRUE(repairCorrelationMatrix(3, c.get(), r.get(), status));
  EXPECT_EQ(status, 3);

  fill(c, {{1, 0.2, 0}, {0.3, 1, 0}, {0, 0, 1}});
  ASSERT_TRUE(repairCorrelationMatrix(3, c.get(), r.get(), status));
  EXPECT_EQ(status, 2);
}

// Above the Jacobi method's orders the eigenvalues come from LAPACK: an
// equicorrelation matrix of order n with coefficient rho has the
// eigenvalues 1 + (n - 1) rho and 1 - rho, so at rho = -0.05 and n = 60 its
// smallest is -1.95, which both methods find to rounding.
TEST(CorrelationRepairTest, ALargeMatrixIsRepairedByItsSmallestEigenvalue) {
  constexpr int n = 60;
  constexpr double rho = -0.05;
  std::vector<std::vector<double>> a(n, std::vector<double>(n, rho));
  for (int i = 0; i < n; ++i) a[i][i] = 1;
  DoubleMatrixOwner c(n, n), r(n, n);
  fill(c, a);
  int status = -1;
  ASSERT_TRUE(repairCorrelationMatrix(n, c.get(), r.get(), status));
  EXPECT_EQ(status, 1);
  const double s = 1.4901161193848e-8 + 1.95;
  for (int i = 1; i <= n; ++i) {
    EXPECT_NEAR(r[i][i], 1.0, 1e-15);
    for (int j = 1; j <= n; ++j)
      if (i != j) {
        ASSERT_NEAR(r[i][j], rho / (1 + s), 1e-15);
      }
  }
  DoubleMatrixOwner m(n, n);
  fill(m, a);
  std::vector<double> d(n + 1);
  ASSERT_TRUE(jacobiEigen(m.get(), n, d.data(), nullptr, nullptr));
  EXPECT_NEAR(*std::min_element(d.begin() + 1, d.end()), -1.95, 1e-13);
}

// A large matrix whose eigenvalues all lie above the margin stays exactly
// as it is (status 0); one whose smallest lies below it is repaired (status
// 1), also when the two are a factor of 2 apart: equicorrelations of order
// 60, whose smallest eigenvalue is 1 - rho (or 1 + 59 rho), found to the
// rounding of a matrix of norm 60 (1e-12 on the repaired coefficients).
TEST(CorrelationRepairTest, ALargeMatrixStaysAsItIsExactlyWhenItClearsTheMargin) {
  constexpr int n = 60;
  constexpr double margin = 1.4901161193848e-8;
  const struct {
    double rho;
    int status;
  } cases[] = {{0.3, 0}, {1 - 2 * margin, 0}, {1 - margin / 2, 1}, {-0.1, 1}};
  for (const auto& k : cases) {
    std::vector<std::vector<double>> a(n, std::vector<double>(n, k.rho));
    for (int i = 0; i < n; ++i) a[i][i] = 1;
    DoubleMatrixOwner c(n, n), r(n, n);
    fill(c, a);
    int status = -1;
    ASSERT_TRUE(repairCorrelationMatrix(n, c.get(), r.get(), status));
    EXPECT_EQ(status, k.status) << "rho " << k.rho;
    const double lambda = std::min(1 - k.rho, 1 + (n - 1) * k.rho) - margin;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        const double expected = k.status == 0 ? a[i - 1][j - 1]
                                : i == j      ? 1.0
                                              : k.rho / (1 - lambda);
        ASSERT_NEAR(r[i][j], expected, k.status == 0 ? 0 : 1e-12) << "rho " << k.rho;
      }
  }
}

TEST(CorrelationRepairTest, WeightingScalesAndNormalises) {
  DoubleMatrixOwner m(2, 2), w(2, 2);
  fill(m, {{1, 0.5}, {0.5, 1}});
  fill(w, {{1, 4}, {2, 1}});
  weightAndNormalizeMatrix(2, 2, m.get(), w.get(), true, false);
  // Off-diagonal: 0.5 * W[2][1] = 1 and 0.5 * W[1][2] = 2; the largest |M| is 2.
  EXPECT_EQ(m[1][2], 0.5);
  EXPECT_EQ(m[2][1], 1.0);
  EXPECT_EQ(m[1][1], 1.0);  // skipped by the flag
  DoubleMatrixOwner zero(2, 2);
  weightAndNormalizeMatrix(2, 2, zero.get(), w.get(), false, false);
  EXPECT_EQ(zero[1][1], 0.0);
  weightAndNormalizeMatrix(1, 1, m.get(), w.get(), false, false);  // too small: nothing
  EXPECT_EQ(m[1][1], 1.0);
}

}  // namespace
}  // namespace kelvo
