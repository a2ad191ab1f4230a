#pragma once
// The Bernoulli distribution ("QorBernoulli"): 1 with probability prob,
// 0 otherwise.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CBernoulliDist : public CDist {
 public:
  CBernoulliDist();  // prob 0.5
  explicit CBernoulliDist(double prob);
  void setup(double prob);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // prob: the mean of data in [0, 1].
  bool fitFromData(std::int32_t count, const double* values) override;

  double prob = 0.5;
};

}  // namespace kelvo
