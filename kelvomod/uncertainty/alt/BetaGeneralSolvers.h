#pragma once
// The solver of QorBetaGenAlt (the beta distribution with shapes shape1 and
// shape2 stretched onto [min, max]) from up to four percentiles and the
// natural parameters, and the routines behind it, each solving one or two
// parameters from one or two percentiles. The Pearson VI solver and the
// PERT fits call these routines as well.

#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

namespace kelvo {

AltSolverStatus solveBetaGenAlt(double p1, double x1, double p2, double x2, double p3, double x3,
                                double p4, double x4, double& shape1, double& shape2,
                                double& minimum, double& maximum);

// Closed forms from the standard beta quantile q of p.
double betaGenMaxFromPercentile(double p, double x, double shape1, double shape2, double minimum);
double betaGenMinFromPercentile(double p, double x, double shape1, double shape2, double maximum);
void betaGenBoundsFromTwoPercentiles(double p1, double p2, double x1, double x2, double shape1,
                                     double shape2, double& minimum, double& maximum);

// One shape from one percentile; kAltUnsolved when no bracket is found.
double betaGenShape2FromPercentile(double p, double x, double minimum, double maximum,
                                   double shape1);
double betaGenShape1FromPercentile(double p, double x, double minimum, double maximum,
                                   double shape2);

// Both shapes from two percentiles within [min, max]; returns the squared
// misfit on the two pairs, or kAltUnsolved (then in both shapes as well)
// when no bracket is found or the misfit exceeds 1e-6 or is NaN.
double betaGenShapesFromTwoPercentiles(double p1, double p2, double x1, double x2, double minimum,
                                       double maximum, double& shape1, double& shape2);

// One shape and one bound from two percentiles, given the other shape and
// the other bound; kAltUnsolved in both outputs on failure, as above.
void betaGenShape2AndMaxFromTwoPercentiles(double p1, double p2, double x1, double x2,
                                           double shape1, double minimum, double& shape2,
                                           double& maximum);
void betaGenShape2AndMinFromTwoPercentiles(double p1, double p2, double x1, double x2,
                                           double shape1, double maximum, double& shape2,
                                           double& minimum);
void betaGenShape1AndMaxFromTwoPercentiles(double p1, double p2, double x1, double x2,
                                           double shape2, double minimum, double& shape1,
                                           double& maximum);
void betaGenShape1AndMinFromTwoPercentiles(double p1, double p2, double x1, double x2,
                                           double shape2, double maximum, double& shape1,
                                           double& minimum);

}  // namespace kelvo
