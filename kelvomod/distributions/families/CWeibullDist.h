#pragma once
// The Weibull distribution ("QorWeibull") of shape alpha and scale beta.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct WeibullMath {
  double count = 3;  // values that follow; never read
  double alpha = 1.0;
  double beta = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalRejected when the value is not finite.
  EvalStatus cdf(double x, double* out) const;
  // kEvalOutOfRange outside [0, 1]; 0 at 0, +inf at 1.
  EvalStatus quantile(double p, double* out) const;
};

double weibullMean(double alpha, double beta);
double weibullVariance(double alpha, double beta);

class CWeibullDist : public CDist {
 public:
  CWeibullDist();
  CWeibullDist(double alpha, double beta);
  void setup(double alpha, double beta);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  bool fitFromData(std::int32_t count, const double* values) override;

  double alpha = 0.0;
  double beta = 0.0;
};

}  // namespace kelvo
