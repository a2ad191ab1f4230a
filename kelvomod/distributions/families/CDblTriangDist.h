#pragma once
// The double triangular distribution ("QorDblTriang"): two right triangles
// meeting at the most likely value, with probability prob below it.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CDblTriangDist : public CDist {
 public:
  CDblTriangDist(double min, double likely, double max, double prob);
  void setup(double min, double likely, double max, double prob);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // The support is [min, max].
  void deriveParams() override;

  double min = 0.0;
  double likely = 0.0;
  double max = 0.0;
  double prob = 0.5;
};

}  // namespace kelvo
