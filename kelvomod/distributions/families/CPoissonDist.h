#pragma once
// The Poisson distribution ("QorPoisson") of mean lambda. Its kurtosis is
// the excess, 1 / lambda.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CPoissonDist : public CDist {
 public:
  CPoissonDist();  // lambda 1
  explicit CPoissonDist(double lambda);
  void setup(double lambda);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // lambda: the mean of the data.
  bool fitFromData(std::int32_t count, const double* values) override;

  double lambda = 1.0;
};

}  // namespace kelvo
