// The two data fits: least squares in the standard order (with the log and
// logit transforms of the bounds and a closing density check) and the
// constrained fit in the parity order.

#include <cmath>
#include <new>
#include <vector>

#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/distributions/metalog/ConstrainedFit.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/solvers/MetalogLeastSquares.h"
#include "kelvomod/numeric/special/Elementary.h"

namespace kelvo {
namespace {

constexpr std::int32_t kDensityProbesPerBand = 100;

// Term count, data count and data that every data fit needs.
bool fitArgumentsUsable(std::int32_t k, std::int32_t n, const double *p, const double *x) {
  // At least as many data points as terms are required, since fewer could not determine k
  // coefficients. A null p is allowed here and means that the fits make their own plotting
  // positions.
  if (k < 2 || k > kMetalogMaxTerms || n < k || x == nullptr) return false;
  for (std::int32_t i = 0; i < n; ++i) {
    if (!std::isfinite(x[i])) return false;
    // Probabilities of exactly 0 or 1 are refused, because the logit is infinite there.
    if (p != nullptr && !CMetalog::isProbability(p[i], false)) return false;
  }
  return true;
}

}  // namespace

bool CMetalog::fit(std::int32_t k, std::int32_t n, const double *p, const double *x, double lower,
                   double upper, std::int32_t ridgeLevel) {
  // The old fit goes before the arguments are judged, so a refused call leaves the object without
  // coefficients rather than with the previous ones.
  coefficients_.reset();
  startTruncationCacheAfresh();
  if (!fitArgumentsUsable(k, n, p, x)) return false;
  const bool hasLower = std::isfinite(lower);
  const bool hasUpper = std::isfinite(upper);
  if (hasLower && hasUpper && lower >= upper) return false;
  // Data must lie strictly inside the bounds: a point on a bound would send the logarithm of its
  // distance to minus infinity.
  for (std::int32_t i = 0; i < n; ++i)
    if ((hasLower && !(x[i] > lower)) || (hasUpper && !(x[i] < upper))) return false;

  lowerBound_ = lower;
  upperBound_ = upper;
  std::vector<double> positions;
  if (p == nullptr) {
    positions = metalogPlottingPositions(n, x);
    p = positions.data();
  }
  // Each level multiplies the ridge by five: level 1 gives 1e-8, level 2 gives 5e-8 and level 3
  // gives 2.5e-7.
  const double ridge = ridgeLevel <= 0 ? 0.0 : 1e-8 * powIntegerBase(5, ridgeLevel - 1);
  ridgeLevel_ = ridgeLevel;
  termCount_ = k;
  // The parentheses zero the slots, so those beyond k read as 0, which kurtosis relies on. Terms
  // are numbered from 1, and slot 0 is set to NaN below.
  coefficients_.reset(new (std::nothrow) double[kMetalogSlots]());
  if (!coefficients_) {
    dropCoefficients();
    return false;
  }
  coefficients_[0] = kNaN;

  if (!metalogLeastSquares(k, n, p, x, lower, upper, ridge, coefficients_.get() + 1)) {
    dropCoefficients();
    return false;
  }
  // The check evaluates the object's own quantile, so bounds, term count and coefficients must all
  // be in place before it. By now p points to the given or the computed positions.
  if (!checkDensity(n, p)) {
    dropCoefficients();
    return false;
  }
  return true;
}

// Inside (0, 1) a density of zero or less comes back from checkedDensity as NaN and fails here. A
// zero that passes therefore comes from a bound at p = 0 or p = 1.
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
  // A uniform of 0.5 probes 0.5, 0.005 and 0.995 in the three bands. The probes advance the
  // object's generator, so draws after a fit depend on them too.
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
    positions = metalogPlottingPositions(n, x);
    p = positions.data();
  }
  std::vector<double> result;
  // The solver writes to a local vector, and the object receives coefficients only after it
  // succeeds.
  if (!fitMetalogConstrained(k, n, x, p, result)) return false;
  coefficients_.reset(new (std::nothrow) double[kMetalogSlots]());
  if (!coefficients_) {
    dropCoefficients();
    return false;
  }
  termCount_ = k;
  coefficients_[0] = kNaN;
  // The result counts from 0 and the slots from 1, so result[0] becomes a_1.
  for (std::int32_t j = 0; j < k; ++j) coefficients_[j + 1] = result[j];
  return true;
}

}  // namespace kelvo
