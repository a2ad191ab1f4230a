#pragma once
// The Pareto distribution of the first kind ("QorPareto") of shape theta
// and scale a, on (a, +inf).

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct ParetoMath {
  double count = 3;  // values that follow; never read
  double theta = 1.0;
  double a = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // No range test; always kEvalOk.
  EvalStatus cdf(double x, double* out) const;
  // a at 0, +inf at 1; always kEvalOk.
  EvalStatus quantile(double p, double* out) const;
};

// theta, a > 0 and ln a + 23/theta at most 700: the test of the Pareto
// families, with the scale b for the second kind.
bool paretoDrawable(double shape, double scale);
// The moments that both Pareto kinds share: mean/scale and the rest.
double paretoVarianceFactor(double shape);  // variance / scale^2 of the second kind
double paretoSkewness(double shape);
double paretoKurtosis(double shape);

class CParetoDist : public CDist {
 public:
  CParetoDist();
  CParetoDist(double theta, double a);
  void setup(double theta, double a);

  void deriveParams() override;
#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  bool fitFromData(std::int32_t count, const double* values) override;

  double theta = 0.0;
  double a = 0.0;
};

}  // namespace kelvo
