#pragma once
// The reciprocal (log-uniform) distribution ("QorReciprocal"): density
// proportional to 1/x on [min, max]. min <= 0 is valid; ln min then makes
// the results NaN or infinite.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CReciprocalDist : public CDist {
 public:
  CReciprocalDist(double min, double max);
  void setup(double min, double max);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // The support is [min, max].
  void deriveParams() override;

  double min = 0.0;
  double max = 0.0;
};

}  // namespace kelvo
