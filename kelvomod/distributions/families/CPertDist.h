#pragma once
// The PERT distribution ("QorPert"): a beta on [min, max] whose shapes
// follow from the most likely value, with mean (min + 4 likely + max)/6.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CPertDist : public CDist {
 public:
  CPertDist(double min, double likely, double max);
  void setup(double min, double likely, double max);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // The mean, the shapes a1 and a2 and the support [min, max].
  void deriveParams() override;

  double min = 0.0;
  double likely = 0.0;
  double max = 0.0;
  // Derived.
  double meanValue = 0.0;
  double a1 = 0.0;
  double a2 = 0.0;
};

}  // namespace kelvo
