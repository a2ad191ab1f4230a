#pragma once
// The fatigue-life (Birnbaum-Saunders) distribution ("QorFatigueLife") of
// location loc, scale beta and shape alpha.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct FatigueMath {
  double count = 4;  // values that follow; never read
  double loc = 0.0;
  double beta = 1.0;
  double alpha = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalRejected (NaN) unless alpha > 0 and beta > 0, or when the value is
  // not finite; 0 at or below loc.
  EvalStatus cdf(double x, double* out) const;
  // The same parameter test; loc at p <= 0; kEvalOutOfRange unless p < 1.
  EvalStatus quantile(double p, double* out) const;
};

double fatigueMean(double loc, double beta, double alpha);
double fatigueVariance(double beta, double alpha);

class CFatigueDist : public CDist {
 public:
  CFatigueDist(double loc, double beta, double alpha);
  void setup(double loc, double beta, double alpha);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"

  double loc = 0.0;
  double beta = 0.0;
  double alpha = 0.0;
};

}  // namespace kelvo
