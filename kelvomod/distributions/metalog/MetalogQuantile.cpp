// Quantile and density of the standard and parity forms.

#include <cmath>

#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/numeric/solvers/MetalogLeastSquares.h"
#include "kelvomod/distributions/metalog/ParityDerivatives.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/runtime/NumericPredicates.h"

namespace kelvo {

// A density of zero or less means that the quantile does not rise at this point, so the
// coefficients describe no distribution and are dropped; later calls then give NaN. A NaN value
// fails the comparison and passes through without dropping anything.
double CMetalog::checkedDensity(double q, double* density, double value) {
  if (density == nullptr) return q;
  *density = value;
  if (value <= 0.0) {
    dropCoefficients();
    *density = kNaN;
    return kNaN;
  }
  return q;
}

// Terms 3 and 4 break the later pattern: term 3 carries the logit and term 4 does not. From term 5
// on, odd terms are plain powers of u and even terms carry L, so terms 5 and 6 use u^2 and terms 7
// and 8 use u^3.
double CMetalog::basisValue(double y, double L) const {
  const double* a = coefficients_.get();
  const std::int32_t k = termCount_;
  const double u = y - 0.5;
  double sum = a[1] + a[2] * L;
  if (k > 2) sum += (a[3] * u) * L;
  if (k > 3) sum += a[4] * u;
  for (std::int32_t j = 5; j <= k; ++j) {
    if (j % 2 == 1)
      sum += a[j] * powInt(u, (j - 1) / 2);
    else
      sum += (a[j] * powInt(u, j / 2 - 1)) * L;
  }
  return sum;
}

double CMetalog::basisDensity(double y, double L) const {
  const double* a = coefficients_.get();
  const double u = y - 0.5;
  // The derivative of a_2 L is a_2 / (y (1 - y)), and this is its reciprocal, the whole density
  // when k is 2.
  const double r2 = (y * (1.0 - y)) / a[2];
  if (termCount_ == 2) return r2;
  // M'(y) is summed term by term and inverted once: the reciprocal chain
  // 1 / (1 / r + term) up to rounding, zero and infinite sums passing the
  // same way.
  double slope = 1.0 / r2;
  // Even terms follow the product rule: for term 6, u^2 L has the derivative u^2 / (y (1 - y)) + 2
  // u L. Odd terms are plain powers: term 5 gives 2 a_5 u.
  for (std::int32_t j = 3; j <= termCount_; ++j) {
    double term;
    if (j == 3)
      term = a[3] * ((u / y) / (1.0 - y) + L);
    else if (j == 4)
      term = a[4];
    else if (j % 2 == 1)
      term = (a[j] * (j - 1)) / 2.0 * powInt(u, (j - 3) / 2);
    else
      term = a[j] *
             (powInt(u, j / 2 - 1) / y / (1.0 - y) + (j / 2 - 1) * powInt(u, j / 2 - 2) * L);
    slope += term;
  }
  return 1.0 / slope;
}

// The density is set to NaN first, so an early return leaves no stale value. The finite bounds
// then choose the transform, and without any bound p must lie strictly between 0 and 1.
double CMetalog::quantile(double p, double* density) {
  if (density != nullptr) *density = kNaN;
  if (!hasCoefficients()) return kNaN;
  if (std::isfinite(lowerBound_))
    return std::isfinite(upperBound_) ? quantileBounded(p, density)
                                      : quantileLowerBounded(p, density);
  if (std::isfinite(upperBound_)) return quantileUpperBounded(p, density);
  if (!isProbability(p, false)) return kNaN;
  const double L = metalogLogit(p);
  const double q = basisValue(p, L);
  return density != nullptr ? checkedDensity(q, density, basisDensity(p, L)) : q;
}

// M is the logarithm of the distance above the bound. The slope of the quantile is thus exp(M)
// times that of M, and the density gains the factor exp(-M). The end p = 0 is answered before the
// logit, which is infinite there.
double CMetalog::quantileLowerBounded(double p, double* density) {
  if (!(p >= 0.0 && p < 1.0)) return kNaN;
  if (p == 0.0) return boundAtEnd(lowerBound_, density);
  const double L = metalogLogit(p);
  const double M = basisValue(p, L);
  const double q = lowerBound_ + std::exp(M);
  return density != nullptr ? checkedDensity(q, density, basisDensity(p, L) * std::exp(-M)) : q;
}

// M is minus the logarithm of the distance below the bound, so the density factor is exp(M), the
// mirror of the lower-bounded case.
double CMetalog::quantileUpperBounded(double p, double* density) {
  if (!isProbability(p, true)) return kNaN;
  if (p == 1.0) return boundAtEnd(upperBound_, density);
  const double L = metalogLogit(p);
  const double M = basisValue(p, L);
  const double q = upperBound_ - std::exp(-M);
  return density != nullptr ? checkedDensity(q, density, basisDensity(p, L) * std::exp(M)) : q;
}

// M is the logit of the position between the bounds. With bounds 0 and 10 and M = 0, eM is 1 and q
// is 5; a basis density of 0.25 becomes 0.25 * 4 / 10 = 0.1.
double CMetalog::quantileBounded(double p, double* density) {
  if (!isProbability(p, true)) return kNaN;
  if (p == 0.0) return boundAtEnd(lowerBound_, density);
  if (p == 1.0) return boundAtEnd(upperBound_, density);
  const double L = metalogLogit(p);
  const double eM = std::exp(basisValue(p, L));
  const double q = (lowerBound_ + upperBound_ * eM) / (1.0 + eM);
  if (density == nullptr) return q;
  return checkedDensity(
      q, density, ((basisDensity(p, L) * square(1.0 + eM)) / (upperBound_ - lowerBound_)) / eM);
}

// An end point: the bound, with density 0 and no invalidation.
double CMetalog::boundAtEnd(double bound, double* density) {
  // The zero is written directly because checkedDensity would take it for a failed fit and drop
  // the coefficients.
  if (density != nullptr) *density = 0.0;
  return bound;
}

double CMetalog::quantileUnbounded(double p, double* density) {
  if (density != nullptr) *density = kNaN;
  if (!hasUnboundedCoefficients() || !isProbability(p, false)) return kNaN;
  // The pointer is writable because parityQuantileDerivative cuts the coefficients to six decimals
  // in place, so evaluating this form alters the stored values.
  double* a = coefficients_.get() + 1;
  const double q = parityQuantileDerivative(0, termCount_, a, p);
  if (density == nullptr) return q;
  return checkedDensity(q, density, 1.0 / parityQuantileDerivative(1, termCount_, a, p));
}

double CMetalog::median() { return isSpt() ? quantileSpt(0.5, nullptr) : quantile(0.5, nullptr); }

double CMetalog::medianUnbounded() { return isSpt() ? kNaN : quantileUnbounded(0.5, nullptr); }

}  // namespace kelvo
