#pragma once
// The solvers of QorRayleighAlt (scale), QorStudentAlt (df), QorUniformAlt
// (lower, upper) and QorWeibullAlt (shape k, scale; F(x) = 1 -
// exp(-(x / scale)^k)) from percentiles, moments or the natural
// parameters, and the closed forms and root searches behind them.

#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

namespace kelvo {

AltSolverStatus solveRayleighAlt(double p1, double x1, double mean, double stdev, double& scale);
AltSolverStatus solveStudentAlt(double p1, double x1, double& df);
AltSolverStatus solveUniformAlt(double p1, double x1, double p2, double x2, double& lower,
                                double& upper);
AltSolverStatus solveWeibullAlt(double p1, double x1, double p2, double x2, double mean,
                                double stdev, double& shape, double& scale);

double rayleighScaleFromPercentile(double p, double x);
double rayleighScaleFromMean(double mean);
double rayleighScaleFromVariance(double variance);

// kAltUnsolved when no bracket is found.
double studentDfFromPercentile(double p, double x);
double studentPercentileResidual(void* context, double df);

void uniformFromTwoPercentiles(double p1, double p2, double x1, double x2, double& lower,
                               double& upper);
double uniformUpperFromPercentile(double p, double x, double lower);
double uniformLowerFromPercentile(double p, double x, double upper);

// The searches write kAltUnsolved into every parameter they were to find
// when no bracket is found.
void weibullFromTwoPercentiles(double p1, double p2, double x1, double x2, double& shape,
                               double& scale);
double weibullScaleFromPercentile(double p, double x, double shape);
double weibullShapeFromPercentile(double p, double x, double scale);
double weibullScaleFromVariance(double variance, double shape);
double weibullShapeFromVariance(double variance, double scale);
// Searches only the rising branch of Gamma, so the shape is at most 1/0.462.
double weibullShapeFromMean(double mean, double scale);
double weibullScaleFromMean(double mean, double shape);
void weibullFromPercentileAndMean(double p, double x, double mean, double& shape, double& scale);
void weibullFromMeanAndVariance(double mean, double variance, double& shape, double& scale);
void weibullFromPercentileAndVariance(double p, double x, double variance, double& shape,
                                      double& scale);

// The context of studentPercentileResidual, weibullPercentileMeanResidual
// (moment: the mean) and weibullPercentileVarianceResidual (the variance);
// the other two residuals take a pointer to their target ratio.
struct PercentileMomentContext {
  double p, x, moment;
};

double weibullScaleVarianceResidual(void* context, double shape);
double weibullPercentileMeanResidual(void* context, double shape);
double weibullMeanVarianceResidual(void* context, double shape);
double weibullPercentileVarianceResidual(void* context, double scale);

}  // namespace kelvo
