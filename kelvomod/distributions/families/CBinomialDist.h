#pragma once
// The binomial distribution ("QorBinomial"): successes in n trials of
// success probability p. A non-integer n is used rounded down by the mass,
// cumulative and quantile operations and as stored by the moments and the
// support.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CBinomialDist : public CDist {
 public:
  CBinomialDist();  // (10, 0.5)
  CBinomialDist(double trials, double prob);
  void setup(double trials, double prob);

  // The support is [0, n].
  void deriveParams() override;
#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // Maximum likelihood over whole n up to the moment bound; false with the
  // parameters unchanged for fewer than two data, a datum of 214748364 or
  // more, or an n that would reach 2^31; both NaN when the data are not
  // under-dispersed.
  bool fitFromData(std::int32_t count, const double* values) override;

  double trials = 10.0;
  double prob = 0.5;
};

}  // namespace kelvo
