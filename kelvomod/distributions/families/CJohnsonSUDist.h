#pragma once
// The Johnson system unbounded distribution ("QorJohnsonSU"): gamma +
// delta asinh((x - xi)/lambda) is standard normal.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct JohnsonSUMath {
  double count = 5;  // values that follow; never read
  double gamma = 0.0;
  double delta = 1.0;
  double xi = 0.0;
  double lambda = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalRejected (NaN) unless delta > 0 and lambda > 0, or when the value
  // is not finite.
  EvalStatus cdf(double x, double* out) const;
  // The same parameter test; kEvalOutOfRange unless 0 < p < 1.
  EvalStatus quantile(double p, double* out) const;
};

// Mean and variance of the Johnson SU distribution.
double johnsonSUMean(double gamma, double delta, double xi, double lambda);
double johnsonSUVariance(double gamma, double delta, double lambda);

class CJohnsonSUDist : public CDist {
 public:
  CJohnsonSUDist(double gamma, double delta, double xi, double lambda);
  void setup(double gamma, double delta, double xi, double lambda);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"

  double gamma = 0.0;
  double delta = 0.0;
  double xi = 0.0;
  double lambda = 0.0;
};

}  // namespace kelvo
