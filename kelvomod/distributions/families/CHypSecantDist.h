#pragma once
// The hyperbolic secant distribution ("QorHypSecant") of location mu and
// scale s. It does not fit data.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct HypSecantMath {
  double count = 3;  // values that follow; never read
  double mu = 0.0;
  double s = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalRejected (NaN) unless s > 0, or when the value is not finite.
  EvalStatus cdf(double x, double* out) const;
  // kEvalRejected (NaN) unless s > 0 and 0 < p < 1.
  EvalStatus quantile(double p, double* out) const;
};

class CHypSecantDist : public CDist {
 public:
  CHypSecantDist(double mu, double s);
  void setup(double mu, double s);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"

  double mu = 0.0;
  double s = 0.0;
};

}  // namespace kelvo
