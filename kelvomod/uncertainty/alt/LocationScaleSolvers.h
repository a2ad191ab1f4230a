#pragma once
// The solvers of four location-scale entries in closed form: a percentile
// pair (p, x) satisfies x = location + scale q(p) with the family's
// standardised quantile q (the Levy family: x = location + scale / g(p)).
// QorHypSecantAlt and QorLevyAlt take (loc, scale); QorLaplaceAlt and
// QorLogisticAlt (mean, scale) and the standard deviation as a given-only
// quantity.

#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

namespace kelvo {

AltSolverStatus solveHypSecantAlt(double p1, double x1, double p2, double x2, double& loc,
                                  double& scale);
AltSolverStatus solveLevyAlt(double p1, double x1, double p2, double x2, double& loc,
                             double& scale);
AltSolverStatus solveLaplaceAlt(double p1, double x1, double p2, double x2, double stdev,
                                double& mean, double& scale);
AltSolverStatus solveLogisticAlt(double p1, double x1, double p2, double x2, double stdev,
                                 double& mean, double& scale);

}  // namespace kelvo
