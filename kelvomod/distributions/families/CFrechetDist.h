#pragma once
// The Frechet distribution ("QorFrechet") of location m, scale beta and
// shape alpha.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct FrechetMath {
  double count = 4;  // values that follow; never read
  double m = 0.0;
  double beta = 1.0;
  double alpha = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalRejected (NaN) unless alpha > 0 and beta > 0, or when the value is not finite; 0 at or
  // below m.
  EvalStatus cdf(double x, double* out) const;
  // The same parameter test; m at p <= 0, +inf at 1.
  EvalStatus quantile(double p, double* out) const;
};

double frechetMean(double m, double beta, double alpha);  // NaN unless alpha > 1
double frechetVariance(double beta, double alpha);        // NaN unless alpha > 2

class CFrechetDist : public CDist {
 public:
  CFrechetDist(double m, double beta, double alpha);
  void setup(double m, double beta, double alpha);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"

  double m = 0.0;
  double beta = 0.0;
  double alpha = 0.0;
};

}  // namespace kelvo
