#pragma once
// The solvers of QorParetoAlt (first kind: F(x) = 1 - (scale / x)^shape for
// x >= scale, natural parameters shape, scale) and QorPareto2Alt (second
// kind: F(x) = 1 - (1 + x / scale)^-shape for x >= 0, natural parameters
// scale, shape) from percentiles or the natural parameters, and the
// routines behind them.

#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

namespace kelvo {

AltSolverStatus solveParetoAlt(double p1, double x1, double p2, double x2, double& shape,
                               double& scale);
AltSolverStatus solvePareto2Alt(double p1, double x1, double p2, double x2, double& scale,
                                double& shape);

void paretoFromTwoPercentiles(double p1, double p2, double x1, double x2, double& scale,
                              double& shape);
double paretoScaleFromPercentile(double p, double x, double shape);
double paretoShapeFromPercentile(double p, double x, double scale);

// The shape cancels from the two percentile equations, leaving one in the
// scale, searched from [0.1, 1.1]; both kAltUnsolved when no bracket is
// found.
void pareto2FromTwoPercentiles(double p1, double p2, double x1, double x2, double& scale,
                               double& shape);
double pareto2ShapeFromPercentile(double p, double x, double scale);
double pareto2ScaleFromPercentile(double p, double x, double shape);

}  // namespace kelvo
