#pragma once
// The triangular distribution ("QorTriangular") on [min, max] with its most
// likely value. It does not fit data.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CTriangDist : public CDist {
 public:
  CTriangDist(double min, double likely, double max);
  void setup(double min, double likely, double max);

  // The support is [min, max].
  void deriveParams() override;
#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"

  double min = 0.0;
  double likely = 0.0;
  double max = 0.0;
};

}  // namespace kelvo
