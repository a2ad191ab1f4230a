#pragma once
// The regularised incomplete gamma functions by their series and continued
// fraction, and the upper tail with a status, as "CHITEST" uses them. (The
// full-precision forms are incompleteGamma and gammaQ of the numeric
// toolkit.)

#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

// P(a, x) by its power series (terms down to 1e-10 of the sum); 0 at x = 0.
double lowerGammaSeries(double a, double x);
// Q(a, x) by its continued fraction (modified Lentz, steps within 1e-10 of 1).
double upperGammaFraction(double a, double x);
// Q(a, x) into value: the series below a + 1, the fraction above.
// kEvalOutOfRange for x < 0 or a <= 0, kEvalRejected when P is not finite.
EvalStatus gammaUpperStatus(double a, double x, double& value);

}  // namespace kelvo
