#pragma once
// The Rayleigh distribution ("QorRayleigh") of scale b.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct RayleighMath {
  double count = 2;  // values that follow; never read
  double b = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // Always kEvalOk.
  EvalStatus cdf(double x, double* out) const;
  // 0 at 0, +inf at 1, NaN outside [0, 1]; always kEvalOk.
  EvalStatus quantile(double p, double* out) const;
};

class CRayleighDist : public CDist {
 public:
  CRayleighDist();
  CRayleighDist(double b);
  void setup(double b);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  bool fitFromData(std::int32_t count, const double* values) override;

  double b = 0.0;
};

}  // namespace kelvo
