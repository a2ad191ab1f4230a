#pragma once
// The continuous uniform distribution ("QorUniform") on [a, b].

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CUniformDist : public CDist {
 public:
  CUniformDist();  // (0, 1)
  CUniformDist(double lower, double upper);
  void setup(double lower, double upper);

  // The support is [a, b].
  void deriveParams() override;
#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // a and b: the least and greatest value.
  bool fitFromData(std::int32_t count, const double* values) override;

  double a = 0.0;
  double b = 0.0;
};

}  // namespace kelvo
