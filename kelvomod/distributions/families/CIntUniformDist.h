#pragma once
// The integer uniform distribution ("QorIntUniform"): equal mass at each
// whole number from a to b.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CIntUniformDist : public CDist {
 public:
  CIntUniformDist();  // (0, 10)
  CIntUniformDist(double lower, double upper);
  void setup(double lower, double upper);

  // The support is [a, b].
  void deriveParams() override;
#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // a and b: the least and greatest value, truncated to whole numbers.
  bool fitFromData(std::int32_t count, const double* values) override;

  double a = 0.0;
  double b = 0.0;
};

}  // namespace kelvo
