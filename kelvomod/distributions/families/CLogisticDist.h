#pragma once
// The logistic distribution ("QorLogistic") of mean mu and scale s.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct LogisticMath {
  double count = 3;  // values that follow; never read
  double mu = 0.0;
  double s = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // Always kEvalOk.
  EvalStatus cdf(double x, double* out) const;
  // -inf at 0, +inf at 1, NaN outside [0, 1]; always kEvalOk.
  EvalStatus quantile(double p, double* out) const;
};

class CLogisticDist : public CDist {
 public:
  CLogisticDist();
  CLogisticDist(double mu, double s);
  void setup(double mu, double s);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  bool fitFromData(std::int32_t count, const double* values) override;

  double mu = 0.0;
  double s = 0.0;
};

}  // namespace kelvo
