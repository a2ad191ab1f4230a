#pragma once
// The Dagum distribution ("QorDagum") of location m, scale beta and shapes
// a (alpha1) and p (alpha2), on (m, +inf).

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct DagumMath {
  double count = 5;  // values that follow; never read
  double m = 0.0;
  double beta = 1.0;
  double a = 1.0;
  double p = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // No parameter test; kEvalRejected when the value is not finite (below m it is not).
  EvalStatus cdf(double x, double* out) const;
  // m at 0, +inf at 1; always kEvalOk.
  EvalStatus quantile(double u, double* out) const;
};

// The raw moments E[((X - m)/beta)^r] of the family, r = 1..4; they exist when
// a > r.
double dagumRawMoment(double a, double p, int r);

class CDagumDist : public CDist {
 public:
  CDagumDist(double m, double beta, double a, double p);
  void setup(double m, double beta, double a, double p);

  void deriveParams() override;
#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"

  double m = 0.0;
  double beta = 0.0;
  double a = 0.0;
  double p = 0.0;
};

}  // namespace kelvo
