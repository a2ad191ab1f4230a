#pragma once
// The log-logistic distribution ("QorLogLogistic") of location gamma, scale
// beta and shape alpha: ln(X - gamma) is logistic with location ln beta and
// scale 1/alpha.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct LogLogisticMath {
  double count = 4;  // values that follow; never read
  double gamma = 0.0;
  double beta = 1.0;
  double alpha = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // Always kEvalOk; 0 at or below gamma.
  EvalStatus cdf(double x, double* out) const;
  // gamma at 0, +inf at 1, NaN outside [0, 1]; always kEvalOk.
  EvalStatus quantile(double p, double* out) const;
};

double logLogisticMean(double gamma, double beta, double alpha);  // NaN unless alpha > 1
double logLogisticVariance(double beta, double alpha);            // NaN unless alpha > 2

class CLogLogisticDist : public CDist {
 public:
  CLogLogisticDist();
  CLogLogisticDist(double gamma, double beta, double alpha);
  void setup(double gamma, double beta, double alpha);

  void deriveParams() override;
#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  bool fitFromData(std::int32_t count, const double* values) override;

  double gamma = 0.0;
  double beta = 0.0;
  double alpha = 0.0;
};

}  // namespace kelvo
