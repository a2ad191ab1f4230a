#pragma once
// The solvers of QorPearson5Alt (inverse gamma: 1/X is gamma with the
// shape and scale 1/scale) and QorPearson6Alt (X / (X + scale) is beta
// with shape1 and shape2) from percentiles and the natural parameters.
// Both transform the percentiles and reuse the gamma and the generalised
// beta routines.

#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

namespace kelvo {

AltSolverStatus solvePearson5Alt(double p1, double x1, double p2, double x2, double& shape,
                                 double& scale);
AltSolverStatus solvePearson6Alt(double p1, double x1, double p2, double x2, double p3, double x3,
                                 double& shape1, double& shape2, double& scale);

// kAltUnsolved in the shape (and the scale) for a value <= 0 or a failed
// gamma fit.
void pearson5FromTwoPercentiles(double p1, double p2, double x1, double x2, double& shape,
                                double& scale);
double pearson5ScaleFromPercentile(double p, double x, double shape);
double pearson5ShapeFromPercentile(double p, double x, double scale);

// kAltUnsolved in the results of a search without a bracket or a failed
// beta fit.
void pearson6FitThreePercentiles(double p1, double p2, double p3, double x1, double x2, double x3,
                                 double& shape1, double& shape2, double& scale);
void pearson6FromTwoPercentilesAndShape1(double p1, double p2, double x1, double x2, double shape1,
                                         double& shape2, double& scale);
void pearson6FromTwoPercentilesAndShape2(double p1, double p2, double x1, double x2, double shape2,
                                         double& shape1, double& scale);
void pearson6ShapesFromTwoPercentiles(double p1, double p2, double x1, double x2, double scale,
                                      double& shape1, double& shape2);
double pearson6ScaleFromPercentile(double p, double x, double shape1, double shape2);
double pearson6Shape2FromPercentile(double p, double x, double shape1, double scale);
double pearson6Shape1FromPercentile(double p, double x, double shape2, double scale);

}  // namespace kelvo
