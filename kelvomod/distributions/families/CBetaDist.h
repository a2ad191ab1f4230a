#pragma once
// The beta distribution ("QorBeta") on [0, 1] with shapes alpha1 and
// alpha2.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CBetaDist : public CDist {
 public:
  CBetaDist();  // (1.5, 3)
  CBetaDist(double alpha1, double alpha2);
  void setup(double alpha1, double alpha2);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // The geometric-mean fit; false, shapes unchanged, when no table row
  // reaches the data's geometric means.
  bool fitFromData(std::int32_t count, const double* values) override;

  double alpha1 = 1.5;
  double alpha2 = 3.0;
};

}  // namespace kelvo
