// The symmetric-percentile-triplet form: the feasibility band of the
// three-term metalog, tested on the open scale or after the log or logit
// transform of the bounds, and the open form's three coefficients.

#include <cmath>

#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {
namespace {

// Feasibility constant of the three-term form.
constexpr double kSptFeasibilityConstant = 1.66711;

}  // namespace

double CMetalog::sptBandShare() const {
  return (1.0 - kSptFeasibilityConstant * (0.5 - sptAlpha_)) / 2.0;
}

bool CMetalog::storeSptTriplet(double alpha, double low, double median, double high) {
  sptAlpha_ = alpha;
  sptLow_ = low;
  sptMedian_ = median;
  sptHigh_ = high;
  startTruncationCacheAfresh();
  return alpha > 0.0 && alpha < 0.5 && low < median && median < high;
}

bool CMetalog::fitSpt(double alpha, double low, double median, double high, double lower,
                      double upper) {
  if (std::isfinite(lower))
    return std::isfinite(upper) ? setSptBounded(alpha, low, median, high, lower, upper)
                                : setSptLowerBounded(alpha, low, median, high, lower);
  // An upper bound alone is not kept: the triplet is taken as open.
  if (!storeSptTriplet(alpha, low, median, high)) return false;
  const double gamma = sptBandShare();
  const double range = high - low;
  if (!(low + gamma * range < median && median < low + (1.0 - gamma) * range)) return false;
  const double p[] = {alpha, 0.5, 1.0 - alpha};
  const double x[] = {low, median, high};
  return fit(3, 3, p, x, kNaN, kNaN, 0);
}

bool CMetalog::setSptLowerBounded(double alpha, double low, double median, double high,
                                  double lower) {
  lowerBound_ = lower;
  if (!storeSptTriplet(alpha, low, median, high)) return false;
  const double gamma = sptBandShare();
  const double dl = low - lower;
  const double dh = high - lower;
  return lower + std::pow(dl, 1.0 - gamma) * std::pow(dh, gamma) < median &&
         median < lower + std::pow(dl, gamma) * std::pow(dh, 1.0 - gamma);
}

bool CMetalog::setSptBounded(double alpha, double low, double median, double high, double lower,
                             double upper) {
  lowerBound_ = lower;
  upperBound_ = upper;
  if (!storeSptTriplet(alpha, low, median, high)) return false;
  const double gamma = sptBandShare();
  const double B = (low - lower) / (upper - low);
  const double H = (high - lower) / (upper - high);
  const double R1 = std::pow(B, 1.0 - gamma) * std::pow(H, gamma);
  const double R2 = std::pow(B, gamma) * std::pow(H, 1.0 - gamma);
  return (lower + upper * R1) / (1.0 + R1) < median && median < (lower + upper * R2) / (1.0 + R2);
}

}  // namespace kelvo
