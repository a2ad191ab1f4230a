#pragma once
// The solvers of QorNormalAlt and QorLogNormalAlt, whose natural parameters
// are the mean and the standard deviation (of the variable itself, also for
// the log-normal), and the routines behind them. The log-normal's p
// percentile is exp(m + z(p) s), with m and s the mean and standard
// deviation of its logarithm.

#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

namespace kelvo {

// From two percentile pairs, or one and the mean or the standard deviation
// (NaN: not given); mean and stdev are filled in place.
AltSolverStatus solveNormalAlt(double p1, double x1, double p2, double x2, double& mean,
                               double& stdev);
AltSolverStatus solveLogNormalAlt(double p1, double x1, double p2, double x2, double& mean,
                                  double& stdev);

void normalFromTwoPercentiles(double p1, double p2, double x1, double x2, double& mean,
                              double& stdev);
double normalStdevFromPercentile(double p, double x, double mean);
double normalMeanFromPercentile(double p, double x, double stdev);

void logNormalFromTwoPercentiles(double p1, double p2, double x1, double x2, double& mean,
                                 double& stdev);
// The standard deviation that puts x at the p percentile of a log-normal
// of the given mean: of the two log-scale deviations, the smaller positive
// one; kAltUnsolved when there is none.
double logNormalStdevFromPercentile(double p, double x, double mean);
// The mean that puts x at the p percentile of a log-normal of the given
// standard deviation, by a root search from [0.1, 10]; kAltUnsolved when no
// bracket is found.
double logNormalMeanFromPercentile(double p, double x, double stdev);

}  // namespace kelvo
