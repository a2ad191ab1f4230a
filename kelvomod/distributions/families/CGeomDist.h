#pragma once
// The geometric distribution ("QorGeometric"): failures before the first
// success.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CGeomDist : public CDist {
 public:
  CGeomDist();  // p 0.5
  explicit CGeomDist(double prob);
  void setup(double prob);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // p = 1 / (1 + the mean).
  bool fitFromData(std::int32_t count, const double* values) override;

  double prob = 0.5;
};

}  // namespace kelvo
