#pragma once
// The error-function distribution ("QorErf"): the normal distribution
// centred at 0 with standard deviation 1/(h sqrt 2), h the precision.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CErfDist : public CDist {
 public:
  CErfDist();
  CErfDist(double h);
  void setup(double h);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  bool fitFromData(std::int32_t count, const double* values) override;

  double h = 0.0;
};

}  // namespace kelvo
