#pragma once
// The beta distribution scaled onto [min, max] ("QorBetaGen").

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CBetaGeneralDist : public CDist {
 public:
  CBetaGeneralDist();  // (1.5, 3, 0, 10)
  CBetaGeneralDist(double alpha1, double alpha2, double min, double max);
  void setup(double alpha1, double alpha2, double min, double max);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // The support is [min, max].
  void deriveParams() override;
  // Ends extrapolated from the two smallest and two largest values, then
  // the geometric-mean fit on the rescaled data. False, parameters
  // unchanged, for fewer than two values or no spread.
  bool fitFromData(std::int32_t count, const double* values) override;

  double alpha1 = 1.5;
  double alpha2 = 3.0;
  double min = 0.0;
  double max = 10.0;
};

}  // namespace kelvo
