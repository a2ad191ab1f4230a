/*
 * Remembers the last sample and the distribution fitted to it, so that a call with an equal sample
 * answers from best_ without fitting again. A fit that failed is remembered too: the same data
 * then returns false at once.
 */
#include "kelvomod/distributions/fit/DataFitCache.h"

#include <algorithm>

namespace kelvo {
namespace {

constexpr double kDataFitConfidence = 0.9;

}  // namespace

bool DataFitCache::dataChanged(std::int32_t count, const double* data) {
  // A NaN never equals itself, so a sample that holds one counts as changed on each call.
  if (static_cast<std::size_t>(count) == data_.size() &&
      std::equal(data, data + count, data_.begin()))
    return false;
  data_.assign(data, data + count);
  return true;
}

bool DataFitCache::fit(std::int32_t count, const double* data, bool continuous,
                       FitCriterion criterion, bool skipMetalog) {
  if (count <= 1 || !data) return false;
  if (!dataChanged(count, data)) return best_ != nullptr;
  // New data never keeps the distribution of the old.
  best_.reset();
  CFitDist fitter;
  if (!fitter.setData(count, data, nullptr, true, false)) return false;
  best_ = fitter.fitBest(continuous, kDataFitConfidence, criterion, true, skipMetalog);
  return best_ != nullptr;
}

}  // namespace kelvo
