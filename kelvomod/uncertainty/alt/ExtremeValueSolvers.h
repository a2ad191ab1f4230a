#pragma once
// The solvers of QorMaxExtremeAlt and QorMinExtremeAlt: the mode and scale
// of the maximum or minimum extreme-value distribution from up to two
// percentile pairs, the mean and the standard deviation, in closed form.
// Maximum form: the p percentile is mode + scale L(p), L(p) = -ln(-ln p),
// the mean mode + gamma scale; minimum form: mode + scale K(p),
// K(p) = ln(-ln(1 - p)), the mean mode - gamma scale (gamma Euler's
// constant); both have the variance pi^2 scale^2 / 6.

#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

namespace kelvo {

AltSolverStatus solveMaxExtremeAlt(double p1, double x1, double p2, double x2, double mean,
                                   double stdev, double& mode, double& scale);
AltSolverStatus solveMinExtremeAlt(double p1, double x1, double p2, double x2, double mean,
                                   double stdev, double& mode, double& scale);

}  // namespace kelvo
