#pragma once
// The negative binomial distribution ("QorNegBinomial"): failures before
// the s-th success. A non-integer s is used rounded down by the mass,
// cumulative and quantile operations, truncated by the draws.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CNegBinomialDist : public CDist {
 public:
  CNegBinomialDist();  // (5, 0.5)
  CNegBinomialDist(double successes, double prob);
  void setup(double successes, double prob);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // Maximum likelihood over whole s; false with the parameters unchanged
  // for fewer than two data, a datum of 214748364 or more, or an s that
  // would reach 2^31; both NaN when the data are not over-dispersed.
  bool fitFromData(std::int32_t count, const double* values) override;

  double successes = 5.0;
  double prob = 0.5;
};

}  // namespace kelvo
