#pragma once
// The lognormal distribution ("QorLogNorm2") given by the mean mu and the
// standard deviation sigma of its natural logarithm.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CLogNorm2Dist : public CDist {
 public:
  CLogNorm2Dist(double mu, double sigma);
  void setup(double mu, double sigma);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"

  double mu = 0.0;
  double sigma = 0.0;
};

}  // namespace kelvo
