#pragma once
// The solver of QorInvNormalAlt (the inverse Gaussian with mean mu and
// scale lambda; variance mu^3 / lambda) from percentiles, the standard
// deviation or the natural parameters, and the searches behind it.

#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

namespace kelvo {

AltSolverStatus solveInvNormalAlt(double p1, double x1, double p2, double x2, double stdev,
                                  double& mean, double& lambda);

// Each search writes kAltUnsolved into its results when it finds no bracket.
void invGaussFromTwoPercentiles(double p1, double p2, double x1, double x2, double& lambda,
                                double& mean);
double invGaussLambdaFromPercentile(double p, double x, double mean);
double invGaussMeanFromPercentile(double p, double x, double lambda);
void invGaussFromPercentileAndVariance(double p, double x, double variance, double& lambda,
                                       double& mean);

}  // namespace kelvo
