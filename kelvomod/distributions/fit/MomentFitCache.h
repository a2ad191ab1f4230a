#pragma once
// The distribution of one uncertain variable chosen from four moments: a
// normal when the skewness and kurtosis are the normal's (within 0.1),
// otherwise a log-normal whose own skewness and kurtosis lie within 0.1 of
// them. Kept until the moments change.

#include <memory>

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class MomentFitCache {
 public:
  // True when a distribution is held for these moments (kurtosis plain,
  // 3 for the normal). Chooses only when the moments changed.
  bool fit(double mean, double stdev, double skewness, double kurtosis);
  // False when all four equal the stored moments; otherwise stores them,
  // drops the held distribution and returns true.
  bool momentsChanged(double mean, double stdev, double skewness, double kurtosis);
  // stdev > 0, kurtosis > 1 and kurtosis - skewness^2 >= 1.
  bool momentsValid() const;

  const CDist* fitted() const { return fitted_.get(); }

 private:
  double mean_ = 0.0;
  double stdev_ = 0.0;
  double skewness_ = 0.0;
  double kurtosis_ = 0.0;
  std::unique_ptr<CDist> fitted_;
};

}  // namespace kelvo
