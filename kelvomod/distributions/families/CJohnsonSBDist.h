#pragma once
// The Johnson system bounded distribution ("QorJohnsonSB") on [min, max]:
// gamma + delta ln((x - min)/(max - x)) is standard normal.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct JohnsonSBMath {
  double count = 5;  // values that follow; never read
  double gamma = 0.0;
  double delta = 1.0;
  double min = 0.0;
  double max = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalRejected (NaN) unless delta > 0 and min < max, or when the value
  // is not finite.
  EvalStatus cdf(double x, double* out) const;
  // The same parameter test; min at p <= 0, max at p >= 1; kEvalOutOfRange
  // for NaN.
  EvalStatus quantile(double p, double* out) const;
};

class CJohnsonSBDist : public CDist {
 public:
  CJohnsonSBDist(double gamma, double delta, double min, double max);
  void setup(double gamma, double delta, double min, double max);

  void deriveParams() override;
#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"

  double gamma = 0.0;
  double delta = 0.0;
  double min = 0.0;
  double max = 0.0;
};

}  // namespace kelvo
