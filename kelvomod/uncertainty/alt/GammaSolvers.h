#pragma once
// The solver of QorGammaAlt (shape, scale; F(x) = P(shape, x / scale)) from
// percentiles, the mean, the standard deviation or the natural parameters,
// and the gamma routines behind it. The Pearson V solver calls the
// percentile routines with transformed pairs (1 - p, 1 / x).

#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

namespace kelvo {

AltSolverStatus solveGammaAlt(double p1, double x1, double p2, double x2, double mean, double stdev,
                              double& shape, double& scale);

// kAltUnsolved in both when no bracket is found.
void fitGammaTwoPercentiles(double p1, double x1, double p2, double x2, double& shape,
                            double& scale);
void gammaFromPercentileAndMean(double p, double x, double mean, double& shape, double& scale);
void gammaFromPercentileAndVariance(double p, double x, double variance, double& shape,
                                    double& scale);

double gammaScaleFromPercentile(double p, double x, double shape);
// kAltUnsolved for x <= 0, a NaN probability on the way, or a search that
// does not close in on the shape within its step bound.
double gammaShapeFromPercentile(double p, double x, double scale);

}  // namespace kelvo
