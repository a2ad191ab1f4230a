/*
 * Chooses a normal or a log-normal from four moments and keeps it, or the lack of one, until the
 * moments differ. momentsChanged must run first: it stores the new values that momentsValid reads,
 * and empties fitted_ so that a failed choice leaves nothing behind.
 */
#include "kelvomod/distributions/fit/MomentFitCache.h"

#include "kelvomod/distributions/families/CLogNormalDist.h"
#include "kelvomod/distributions/families/CNormalDist.h"

namespace kelvo {
namespace {

constexpr double kMomentTolerance = 0.1;
constexpr double kNormalKurtosis = 3.0;

bool withinMomentTolerance(double value, double target) {
  // Both ends are excluded: a kurtosis of 2.95 passes for 3, a skewness of 0.1 fails for 0.
  return target - kMomentTolerance < value && value < target + kMomentTolerance;
}

}  // namespace

bool MomentFitCache::momentsChanged(double mean, double stdev, double skewness, double kurtosis) {
  if (mean == mean_ && stdev == stdev_ && skewness == skewness_ && kurtosis == kurtosis_)
    return false;
  mean_ = mean;
  stdev_ = stdev;
  skewness_ = skewness;
  kurtosis_ = kurtosis;
  fitted_.reset();
  return true;
}

bool MomentFitCache::momentsValid() const {
  // No distribution has a kurtosis below skewness squared plus 1; skewness 2 needs at least 5.
  return stdev_ > 0.0 && kurtosis_ > 1.0 && kurtosis_ - skewness_ * skewness_ >= 1.0;
}

bool MomentFitCache::fit(double mean, double stdev, double skewness, double kurtosis) {
  if (!momentsChanged(mean, stdev, skewness, kurtosis)) return fitted_ != nullptr;
  if (!momentsValid()) return false;
  if (withinMomentTolerance(skewness, 0.0) && withinMomentTolerance(kurtosis, kNormalKurtosis)) {
    auto normal = std::make_unique<CNormalDist>(mean, stdev);
    if (normal->isValid()) fitted_ = std::move(normal);
    return fitted_ != nullptr;
  }
  if (mean > 0.0) {
    auto logNormal = std::make_unique<CLogNormalDist>(mean, stdev);
    // Mean and stdev already fix a log-normal, so its skewness and kurtosis can only be checked,
    // not adjusted.
    if (logNormal->isValid() && withinMomentTolerance(logNormal->skewness(), skewness) &&
        withinMomentTolerance(logNormal->kurtosis(), kurtosis))
      fitted_ = std::move(logNormal);
  }
  return fitted_ != nullptr;
}

}  // namespace kelvo
