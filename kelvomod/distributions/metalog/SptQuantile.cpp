// Quantile and density of the symmetric-percentile-triplet form: three terms
// built from alpha and the quantiles x_l, x_m, x_h at alpha, 1/2, 1 - alpha,
// with lambda = ln((1 - alpha) / alpha). No invalidation rule here: a
// non-positive density is returned as it is.

#include <cmath>

#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/solvers/MetalogLeastSquares.h"
#include "kelvomod/runtime/NumericPredicates.h"

namespace kelvo {

// Positive for 0 < alpha < 1/2; alpha = 0.1 gives ln 9, about 2.197. It is the logit at 1 - alpha,
// and its negative is the logit at alpha.
double CMetalog::sptLambda() const { return std::log((1.0 - sptAlpha_) / sptAlpha_); }

double CMetalog::quantileSpt(double p, double* density) {
  // Set first so that the early returns below leave NaN in the density.
  if (density != nullptr) *density = kNaN;
  if (sptAlpha_ == 0.0) return kNaN;
  if (std::isfinite(lowerBound_))
    return std::isfinite(upperBound_) ? quantileSptBounded(p, density)
                                      : quantileSptLowerBounded(p, density);
  if (std::isfinite(upperBound_)) return quantileSptUpperBounded(p, density);
  if (!isProbability(p, false)) return kNaN;
  const double lambda = sptLambda();
  const double L = metalogLogit(p);
  const double u = p - 0.5;
  // The two shape terms make the curve pass through the triplet. With alpha = 0.1 and quantiles
  // 10, 20, 40, halfRange is 15 and skew 12.5; at p = 0.1, u is -0.4 and L / lambda is -1, so q =
  // 20 - (15 - 5) = 10.
  const double halfRange = (sptHigh_ - sptLow_) / 2.0;
  const double skew = (sptHigh_ + sptLow_ - 2.0 * sptMedian_) / (1.0 - 2.0 * sptAlpha_);
  const double q = sptMedian_ + (1.0 / lambda) * (halfRange + skew * u) * L;
  if (density != nullptr)
    *density = lambda / (halfRange / p / (1.0 - p) + skew * (u / p / (1.0 - p) + L));
  return q;
}

// Runs the three-term form through the logarithms of three positive ratios, so that value is ln
// rl, ln rm and ln rh at alpha, 1/2 and 1 - alpha. slope is its derivative in p, which the callers
// need for the density.
CMetalog::SptExponent CMetalog::sptExponent(double rl, double rm, double rh, double p) const {
  const double lambda = sptLambda();
  const double s = (0.5 / lambda) * std::log(rh / rl);
  const double t = ((1.0 / (1.0 - 2.0 * sptAlpha_)) / lambda) * std::log(rh * rl / square(rm));
  const double L = metalogLogit(p);
  const double u = p - 0.5;
  return {std::log(rm) + s * L + t * u * L, s / p / (1.0 - p) + t * (u / p / (1.0 - p) + L)};
}

double CMetalog::quantileSptLowerBounded(double p, double* density) {
  // p = 1 is refused because there is no finite upper end; the negated form refuses NaN as well.
  if (!(p >= 0.0 && p < 1.0)) return kNaN;
  if (p == 0.0) return boundAtEnd(lowerBound_, density);
  const SptExponent N =
      sptExponent(sptLow_ - lowerBound_, sptMedian_ - lowerBound_, sptHigh_ - lowerBound_, p);
  // The quantile's derivative is e^N N', and the density is its reciprocal.
  if (density != nullptr) *density = std::exp(-N.value) / N.slope;
  return lowerBound_ + std::exp(N.value);
}

double CMetalog::quantileSptUpperBounded(double p, double* density) {
  if (!isProbability(p, true)) return kNaN;
  if (p == 1.0) return boundAtEnd(upperBound_, density);
  // Distances to the upper bound shrink as the quantile grows, so N falls with p; the minus sign
  // in the density offsets the negative slope.
  const SptExponent N =
      sptExponent(upperBound_ - sptLow_, upperBound_ - sptMedian_, upperBound_ - sptHigh_, p);
  if (density != nullptr) *density = -std::exp(-N.value) / N.slope;
  return upperBound_ - std::exp(N.value);
}

double CMetalog::quantileSptBounded(double p, double* density) {
  if (!isProbability(p, true)) return kNaN;
  if (p == 0.0) return boundAtEnd(lowerBound_, density);
  if (p == 1.0) return boundAtEnd(upperBound_, density);
  // Maps the interval between the bounds to the positive numbers, and the return line inverts it:
  // with bounds 0 and 10, x = 5 has ratio 1, so N = 0 and the result is 10 / 2.
  auto ratio = [this](double x) { return (x - lowerBound_) / (upperBound_ - x); };
  const SptExponent N = sptExponent(ratio(sptLow_), ratio(sptMedian_), ratio(sptHigh_), p);
  const double eN = std::exp(N.value);
  if (density != nullptr)
    *density = (square(1.0 + eN) / (upperBound_ - lowerBound_)) / (N.slope * eN);
  return (lowerBound_ + upperBound_ * eN) / (1.0 + eN);
}

}  // namespace kelvo
