#pragma once
// The solver of QorFatigueLifeAlt: the location, scale and shape of the
// fatigue-life distribution fitted to up to three percentile pairs, with
// the parameters that the call gives held.

#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

namespace kelvo {

AltSolverStatus solveFatigueLifeAlt(double p1, double x1, double p2, double x2, double p3,
                                    double x3, double& loc, double& scale, double& shape);

}  // namespace kelvo
