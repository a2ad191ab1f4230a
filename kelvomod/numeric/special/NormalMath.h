#pragma once
// The evaluator record of the normal family and the standard normal
// quantile that every normal quantile and normal draw uses.

#include "kelvomod/numeric/special/EvaluatorStatus.h"

#include <span>

namespace kelvo {

struct NormalMath {
  double count = 3;  // values that follow; never read
  double mean = 0.0;
  double stdev = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // normalCdf or normalPdf at x; kEvalRejected when the result is not finite.
  EvalStatus cdf(double x, double* out) const;
};

// The parameters of a normal draw: a positive stdev and mean +- 6.4 stdev
// inside +-1e300.
bool normalDrawable(double mean, double stdev);

// The standard normal quantile: Acklam's rational approximation refined by
// one Halley step. -inf at 0, +inf at 1, NaN outside [0, 1].
double normalInvAcklam(double p);

// normalInvAcklam(p) as approximation - correction: the rational
// approximation and the Halley step's correction, which is 0 outside (0, 1)
// and where the step overflows. A caller that maps the quantile through a
// smooth function can apply the small correction by a series.
struct NormalQuantileSteps {
  double approximation;
  double correction;
};
NormalQuantileSteps normalInvAcklamSteps(double p);
// The same for each number of p, the approximations and corrections into the
// arrays (p.size() numbers each), bit for bit as one number at a time; the
// arithmetic of the central range goes over the block in loops without
// branches.
void normalInvAcklamSteps(std::span<const double> p, double* approximation, double* correction);

}  // namespace kelvo
