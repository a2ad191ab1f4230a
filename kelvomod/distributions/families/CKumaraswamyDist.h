#pragma once
// The Kumaraswamy distribution ("QorKumaraswamy") with shapes alpha1 and
// alpha2, scaled onto [min, max].

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CKumaraswamyDist : public CDist {
 public:
  CKumaraswamyDist(double alpha1, double alpha2, double min, double max);
  void setup(double alpha1, double alpha2, double min, double max);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // The support is [min, max].
  void deriveParams() override;

  double alpha1 = 0.0;
  double alpha2 = 0.0;
  double min = 0.0;
  double max = 1.0;
};

}  // namespace kelvo
