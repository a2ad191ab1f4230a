#pragma once
// The Pareto distribution of the second kind (Lomax, "QorPareto2") of scale
// b and shape q, on (0, +inf).

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct Pareto2Math {
  double count = 3;  // values that follow; never read
  double b = 1.0;
  double q = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // No range test; always kEvalOk.
  EvalStatus cdf(double x, double* out) const;
  // 0 at 0, +inf at 1; always kEvalOk.
  EvalStatus quantile(double p, double* out) const;
};

class CPareto2Dist : public CDist {
 public:
  CPareto2Dist(double b, double q);
  void setup(double b, double q);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"

  double b = 0.0;
  double q = 0.0;
};

}  // namespace kelvo
