#pragma once
// The solver of QorLogLogisticAlt (loc, scale, shape; the p-percentile is
// loc + scale * (1/p - 1)^(-1/shape)) from percentiles and the natural
// parameters, in closed form where the given quantities allow and by a
// search on the shape otherwise.

#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

namespace kelvo {

AltSolverStatus solveLogLogisticAlt(double p1, double x1, double p2, double x2, double p3,
                                    double x3, double& loc, double& scale, double& shape);

// kAltUnsolved in every result when the shape search finds no bracket.
void logLogisticFitThreePercentiles(double p1, double p2, double p3, double x1, double x2,
                                    double x3, double& shape, double& scale, double& loc);
void logLogisticFitShapeLoc(double p1, double p2, double x1, double x2, double scale, double& shape,
                            double& loc);

}  // namespace kelvo
