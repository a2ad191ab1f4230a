#pragma once
// The Burr type XII distribution ("QorBurr12") of location m, scale beta and
// shapes c (alpha1) and k (alpha2), on (m, +inf).

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct BurrMath {
  double count = 5;  // values that follow; never read
  double m = 0.0;
  double beta = 1.0;
  double c = 1.0;
  double k = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // No parameter test; kEvalRejected when the value is not finite (below m it is not).
  EvalStatus cdf(double x, double* out) const;
  // m at 0, +inf at 1; always kEvalOk.
  EvalStatus quantile(double p, double* out) const;
};

// The raw moments E[((X - m)/beta)^r] of the family, r = 1..4; they exist when
// c * k > r.
double burrRawMoment(double c, double k, int r);

class CBurrDist : public CDist {
 public:
  CBurrDist(double m, double beta, double c, double k);
  void setup(double m, double beta, double c, double k);

  void deriveParams() override;
#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"

  double m = 0.0;
  double beta = 0.0;
  double c = 0.0;
  double k = 0.0;
};

}  // namespace kelvo
