/*
 * Fits metalog coefficients to data by linear least squares. Each datum is mapped to the unbounded
 * scale and paired with a row of basis terms at its probability; the rows are summed into normal
 * equations, which are solved through the inverse matrix. The plotting positions can supply the
 * probabilities when the data come without them.
 */
#include "kelvomod/numeric/solvers/MetalogLeastSquares.h"

#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/numeric/linalg/IndexSort.h"
#include "kelvomod/numeric/linalg/LapackWorkers.h"

namespace kelvo {

void metalogStandardRow(std::int32_t k, double y, double* row) {
  const double L = metalogLogit(y);
  const double u = y - 0.5;
  row[0] = 1.0;
  row[1] = L;
  if (k > 2) row[2] = u * L;
  if (k > 3) row[3] = u;
  // Terms j and j + 1 (j odd, from 5) are u^m and u^m L with m = (j - 1) / 2.
  double power = u;
  // With k = 5 only u^2 is added; k = 6 adds u^2 L as well. For y = 0.75, u is 0.25, L is ln 3 =
  // 1.0986 and the fifth term is 0.0625.
  for (std::int32_t j = 5; j <= k; j += 2) {
    power *= u;
    row[j - 1] = power;
    if (j < k) row[j] = power * L;
  }
}

double metalogTransformedDatum(double x, double lower, double upper) {
  const bool hasLower = std::isfinite(lower);
  const bool hasUpper = std::isfinite(upper);
  if (hasLower && hasUpper) return std::log((x - lower) / (upper - x));
  if (hasLower) return std::log(x - lower);
  // The minus sign keeps the result rising with x, as in the other cases.
  if (hasUpper) return -std::log(upper - x);
  return x;
}

std::vector<double> metalogPlottingPositions(std::int32_t n, const double* x) {
  std::vector<double> keys(n + 1, 0.0);
  std::vector<std::int32_t> index(n + 1, 0);
  for (std::int32_t i = 0; i < n; ++i) keys[i + 1] = x[i];
  quickSortIndex(n, keys.data(), index.data());
  std::vector<double> positions(n, 0.0);
  // The sort works with 1-based places, hence the - 1. For x = {30, 10, 20, 40} the positions are
  // {0.625, 0.125, 0.375, 0.875}; equal data still get different ranks.
  for (std::int32_t r = 1; r <= n; ++r) positions[index[r] - 1] = (r - 0.5) / n;
  return positions;
}

bool metalogLeastSquares(std::int32_t k, std::int32_t n, const double* p, const double* x,
                         double lower, double upper, double ridge, double* coefficients) {
  // The normal equations, accumulated row by row over the upper triangle.
  DoubleMatrixOwner A(k, k);
  if (!A) return false;
  std::vector<double> row(k, 0.0), g(k, 0.0);
  for (std::int32_t i = 0; i < n; ++i) {
    const double z = metalogTransformedDatum(x[i], lower, upper);
    metalogStandardRow(k, p[i], row.data());
    for (std::int32_t j = 0; j < k; ++j) {
      g[j] += row[j] * z;
      for (std::int32_t m = j; m < k; ++m) A[j][m] += row[j] * row[m];
    }
  }
  for (std::int32_t j = 0; j < k; ++j) A[j][j] += ridge;
  if (!symmetricInverseLapack(k, A.get(), true)) return false;
  for (std::int32_t j = 0; j < k; ++j) {
    double sum = 0.0;
    // Whole rows are read here, so the inverse must have both triangles filled although only the
    // upper one was accumulated.
    for (std::int32_t m = 0; m < k; ++m) sum += A[j][m] * g[m];
    coefficients[j] = sum;
  }
  return true;
}

}  // namespace kelvo
