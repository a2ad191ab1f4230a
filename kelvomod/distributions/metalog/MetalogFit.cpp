// The two data fits: least squares in the standard order (with the log and
// logit transforms of the bounds and a closing density check) and the
// constrained fit in the parity order.

#include <cmath>
#include <new>
#include <vector>

#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/distributions/metalog/ConstrainedFit.h"
#include "kelvomod/distributions/metalog/MetalogLogit.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/numeric/linalg/IndexSort.h"
#include "kelvomod/numeric/linalg/LapackWorkers.h"
#include "kelvomod/runtime/NonFinite.h"

namespace kelvo {
namespace {

constexpr std::int32_t kDensityProbesPerBand = 100;

// Term count, data count and data that every data fit needs.
bool fitArgumentsUsable(std::int32_t k, std::int32_t n, const double *p, const double *x) {
  if (k < 2 || k > kMetalogMaxTerms || n < k || x == nullptr) return false;
  for (std::int32_t i = 0; i < n; ++i) {
    if (!std::isfinite(x[i])) return false;
    if (p != nullptr && !CMetalog::isProbability(p[i], false)) return false;
  }
  return true;
}

// (r - 0.5) / n for the datum that comes r-th in ascending order.
std::vector<double> plottingPositions(std::int32_t n, const double *x) {
  std::vector<double> keys(n + 1, 0.0);
  std::vector<std::int32_t> index(n + 1, 0);
  for (std::int32_t i = 0; i < n; ++i) keys[i + 1] = x[i];
  quickSortIndex(n, keys.data(), index.data());
  std::vector<double> positions(n, 0.0);
  for (std::int32_t r = 1; r <= n; ++r) positions[index[r] - 1] = (r - 0.5) / n;
  return positions;
}

// The value that the unbounded sum M(p) matches for the datum x.
double transformedDatum(double x, double lower, double upper) {
  const bool hasLower = std::isfinite(lower);
  const bool hasUpper = std::isfinite(upper);
  if (hasLower && hasUpper) return std::log((x - lower) / (upper - x));
  if (hasLower) return std::log(x - lower);
  if (hasUpper) return -std::log(upper - x);
  return x;
}

// The standard-order terms at probability y; the powers of u are taken by
// repeated products.
void standardDesignRow(std::int32_t k, double y, double *row) {
  const double L = metalogLogit(y);
  const double u = y - 0.5;
  row[0] = 1.0;
  row[1] = L;
  if (k > 2) row[2] = u * L;
  if (k > 3) row[3] = u;
  // Terms j and j + 1 (j odd, from 5) are u^m and u^m L with m = (j - 1) / 2.
  double power = u;
  for (std::int32_t j = 5; j <= k; j += 2) {
    power *= u;
    row[j - 1] = power;
    if (j < k) row[j] = power * L;
  }
}

}  // namespace

bool CMetalog::fit(std::int32_t k, std::int32_t n, const double *p, const double *x, double lower,
                   double upper, std::int32_t ridgeLevel) {
  coefficients_.reset();
  startTruncationCacheAfresh();
  if (!fitArgumentsUsable(k, n, p, x)) return false;
  const bool hasLower = std::isfinite(lower);
  const bool hasUpper = std::isfinite(upper);
  if (hasLower && hasUpper && lower >= upper) return false;
  for (std::int32_t i = 0; i < n; ++i)
    if ((hasLower && !(x[i] > lower)) || (hasUpper && !(x[i] < upper))) return false;

  lowerBound_ = lower;
  upperBound_ = upper;
  std::vector<double> positions;
  if (p == nullptr) {
    positions = plottingPositions(n, x);
    p = positions.data();
  }
  const double ridge = ridgeLevel <= 0 ? 0.0 : 1e-8 * powIntegerBase(5, ridgeLevel - 1);
  ridgeLevel_ = ridgeLevel;
  termCount_ = k;
  coefficients_.reset(new (std::nothrow) double[kMetalogSlots]());
  if (!coefficients_) {
    dropCoefficients();
    return false;
  }
  coefficients_[0] = kNaN;

  // The normal equations (X^T X + ridge I) a = X^T z, accumulated row by row
  // over the upper triangle.
  DoubleMatrixOwner A(k, k);
  if (!A) {
    dropCoefficients();
    return false;
  }
  double row[kMetalogMaxTerms];
  std::vector<double> g(k, 0.0);
  for (std::int32_t i = 0; i < n; ++i) {
    const double z = transformedDatum(x[i], lower, upper);
    standardDesignRow(k, p[i], row);
    for (std::int32_t j = 0; j < k; ++j) {
      g[j] += row[j] * z;
      for (std::int32_t m = j; m < k; ++m) A[j][m] += row[j] * row[m];
    }
  }
  for (std::int32_t j = 0; j < k; ++j) A[j][j] += ridge;
  if (!symmetricInverseLapack(k, A.get(), true)) {
    dropCoefficients();
    return false;
  }
  for (std::int32_t j = 0; j < k; ++j) {
    double sum = 0.0;
    for (std::int32_t m = 0; m < k; ++m) sum += A[j][m] * g[m];
    coefficients_[j + 1] = sum;
  }
  if (!checkDensity(n, p)) {
    dropCoefficients();
    return false;
  }
  return true;
}

bool CMetalog::densityAcceptableAt(double p) {
  double density = kNaN;
  quantile(p, &density);
  return std::isfinite(density) && density >= 0.0;
}

bool CMetalog::checkDensity(std::int32_t n, const double *p) {
  if (isSpt()) return true;
  for (std::int32_t i = 0; i < n; ++i)
    if (isProbability(p[i], true) && !densityAcceptableAt(p[i])) return false;
  // Probes over (0, 1), then into each tail.
  const double bandStart[] = {0.0, 0.0, 0.99};
  const double bandWidth[] = {1.0, 0.01, 0.01};
  for (int band = 0; band < 3; ++band)
    for (std::int32_t i = 0; i < kDensityProbesPerBand; ++i) {
      const double uniform = generator_->drawUniform(0.0, 1.0, false, -1.0, 0);
      if (!densityAcceptableAt(bandStart[band] + bandWidth[band] * uniform)) return false;
    }
  return true;
}

bool CMetalog::fitConstrained(std::int32_t k, std::int32_t n, const double *p, const double *x) {
  if (coefficients_) dropCoefficients();
  startTruncationCacheAfresh();
  if (!fitArgumentsUsable(k, n, p, x)) return false;
  std::vector<double> positions;
  if (p == nullptr) {
    positions = plottingPositions(n, x);
    p = positions.data();
  }
  std::vector<double> result;
  if (!fitMetalogConstrained(k, n, x, p, result)) return false;
  coefficients_.reset(new (std::nothrow) double[kMetalogSlots]());
  if (!coefficients_) {
    dropCoefficients();
    return false;
  }
  termCount_ = k;
  coefficients_[0] = kNaN;
  for (std::int32_t j = 0; j < k; ++j) coefficients_[j + 1] = result[j];
  return true;
}

}  // namespace kelvo
