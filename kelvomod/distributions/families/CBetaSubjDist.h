#pragma once
// The subjective beta distribution ("QorBetaSubj"): a beta on [min, max]
// whose shapes follow from the most likely value and the mean.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CBetaSubjDist : public CDist {
 public:
  CBetaSubjDist(double min, double likely, double mean, double max);
  void setup(double min, double likely, double mean, double max);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // The midpoint, the shapes a1 and a2 and the support [min, max].
  void deriveParams() override;

  double min = 0.0;
  double likely = 0.0;
  double meanValue = 0.0;  // the mean parameter
  double max = 0.0;
  // Derived.
  double mid = 0.0;
  double a1 = 1.0;
  double a2 = 1.0;
};

}  // namespace kelvo
