#pragma once
// The Levy distribution ("QorLevy") of location loc and scale c, on
// [loc, +inf).

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct LevyMath {
  double count = 3;  // values that follow; never read
  double loc = 0.0;
  double c = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalRejected (NaN) unless c > 0, or when the value is not finite; 0 at
  // or below loc.
  EvalStatus cdf(double x, double* out) const;
  // kEvalRejected (output untouched) unless c > 0; loc at p <= 0, +inf at
  // p = 1; kEvalOutOfRange above 1.
  EvalStatus quantile(double p, double* out) const;
};

class CLevyDist : public CDist {
 public:
  CLevyDist(double loc, double c);
  void setup(double loc, double c);

  void deriveParams() override;
#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"

  double loc = 0.0;
  double c = 0.0;
};

}  // namespace kelvo
