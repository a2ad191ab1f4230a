#pragma once
// The Pearson type VI distribution ("QorPearson6"), the beta distribution
// of the second kind with shapes alpha1 and alpha2, scaled by beta.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CPearson6Dist : public CDist {
 public:
  CPearson6Dist(double alpha1, double alpha2, double beta);
  void setup(double alpha1, double alpha2, double beta);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"


  double alpha1 = 0.0;
  double alpha2 = 0.0;
  double beta = 0.0;
};

}  // namespace kelvo
