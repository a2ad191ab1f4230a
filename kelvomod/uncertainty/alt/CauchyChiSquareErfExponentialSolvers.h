#pragma once
// The solvers of QorCauchyAlt (location mu, scale lambda) and of the
// one-parameter entries QorChiSquareAlt (degrees of freedom),
// QorErfAlt (scale h of a normal with mean 0 and standard deviation
// 1/(h sqrt 2)) and QorExponentialAlt (mean), with the routines behind them.
// The one-parameter solvers take one percentile pair (p, x) and the
// standard deviation as a given-only quantity.

#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

namespace kelvo {

AltSolverStatus solveCauchyAlt(double p1, double x1, double p2, double x2, double& mu,
                               double& lambda);
AltSolverStatus solveChiSquareAlt(double p, double x, double stdev, double& df);
AltSolverStatus solveErfAlt(double p, double x, double stdev, double& scale);
AltSolverStatus solveExponentialAlt(double p, double x, double stdev, double& mean);

// The Cauchy p percentile is mu + lambda tan((p - 0.5) pi).
void cauchyFromTwoPercentiles(double p1, double p2, double x1, double x2, double& mu,
                              double& lambda);
void cauchyScaleFromPercentile(double p, double x, double mu, double& lambda);
void cauchyLocationFromPercentile(double p, double x, double lambda, double& mu);

// The degrees of freedom whose p percentile is x, by a bounded root search
// over the falling chi-square cumulative probability; kAltUnsolved for a
// value x <= 0, which no degrees of freedom reach.
void chiSquareDfFromPercentile(double p, double x, double& df);
void chiSquareDfFromVariance(double variance, double& df);

void erfScaleFromPercentile(double p, double x, double& scale);
void erfScaleFromVariance(double variance, double& scale);

void exponentialMeanFromPercentile(double p, double x, double& mean);
void exponentialMeanFromVariance(double variance, double& mean);

}  // namespace kelvo
