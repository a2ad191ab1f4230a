#pragma once
// The F distribution ("QorFdist") with df1 and df2 degrees of freedom.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CFDist : public CDist {
 public:
  CFDist(double df1, double df2);
  void setup(double df1, double df2);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"


  double df1 = 0.0;
  double df2 = 0.0;
};

}  // namespace kelvo
