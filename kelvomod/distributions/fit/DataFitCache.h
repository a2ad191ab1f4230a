#pragma once
// The fit of one uncertain variable's data sample, kept so that evaluating
// it again with the same data reuses the earlier result.

#include <cstdint>
#include <memory>
#include <vector>

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/fit/CFitDist.h"

namespace kelvo {

class DataFitCache {
 public:
  // count values data[0..count-1]: true when a best distribution is held
  // for them. The full candidate set with metalogs (unless skipMetalog) at
  // confidence 0.9; refits only when the data changed.
  bool fit(std::int32_t count, const double* data, bool continuous, FitCriterion criterion,
           bool skipMetalog);
  // True (and the data recorded) when the count or any value differs from
  // the data last fitted.
  bool dataChanged(std::int32_t count, const double* data);

  const CDist* best() const { return best_.get(); }

 private:
  std::vector<double> data_;
  std::unique_ptr<CDist> best_;
};

}  // namespace kelvo
