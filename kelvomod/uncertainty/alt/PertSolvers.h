#pragma once
// The solver of QorPertAlt: the min, likely value and max of a PERT
// distribution from three of: up to three percentile pairs, the mean, the
// standard deviation and the natural parameters; with the closed forms
// from the moments and the routines that search one unknown against one
// percentile. The fits to two or three percentiles are in PertFits.h.
//
// A triple (m, L, M) with m < M has the beta shapes a1 = (4L - 5m + M) /
// (M - m) and a2 = (5M - 4L - m) / (M - m) (a1 + a2 = 6), the mean
// (m + 4L + M) / 6 and the variance a1 a2 (M - m)^2 / 252. A routine that
// finds no admissible answer writes kAltUnsolved into every result.

#include "kelvomod/uncertainty/alt/AltRootSearch.h"
#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

namespace kelvo {

// How far a trial likely value may fall outside [min, max] before a
// residual refuses it: sqrt(2^-52).
inline constexpr double kPertTolerance = 1.4901161193847656e-08;

// The searches of one unknown take a root only when the triple it gives
// meets its percentile: |F(x) - p| below this.
inline constexpr double kPertRootAcceptance = 1e-5;

// The unknown t of a residual F(x) - p of the trial triple (a positive
// value for a refused triple), from [lo, hi] widened as needed; kAltUnsolved
// when no root meets the percentile.
template <class Residual>
double searchPertRoot(double lo, double hi, const Residual& residual) {
  return searchAltRootWithin(lo, hi, residual, kPertRootAcceptance);
}

// The cumulative probability at x of the triple; 0 at or below min, 1 at
// or above max.
double pertCdf(double x, double minimum, double likely, double maximum);
double pertShape1(double minimum, double likely, double maximum);
double pertShape2(double minimum, double likely, double maximum);
double pertVariance(double minimum, double likely, double maximum);

AltSolverStatus solvePertAlt(double p1, double x1, double p2, double x2, double p3, double x3,
                             double mean, double stdev, double& minimum, double& likely,
                             double& maximum);

// Closed forms from the mean and the variance.
void pertFromMeanVarianceMin(double mean, double variance, double minimum, double& maximum,
                             double& likely);
void pertFromMeanVarianceMax(double mean, double variance, double maximum, double& minimum,
                             double& likely);
// min and max are the roots of a quadratic; unsolved when likely is not
// below the larger.
void pertFromMeanVarianceLikely(double mean, double variance, double likely, double& minimum,
                                double& maximum);
double pertLikelyFromMean(double mean, double minimum, double maximum);
// The other end from the mean, one end and the likely value.
double pertEndFromMean(double mean, double end, double likely);
// Of the two likely values of the variance, the larger when it lies in
// [min, max] (3 and 9 have the same variance on [0, 12]: 9 is taken).
double pertLikelyFromVariance(double variance, double minimum, double maximum);
double pertMaxFromVariance(double variance, double minimum, double likely);
double pertMinFromVariance(double variance, double maximum, double likely);

// One unknown searched until the triple meets the percentile (p, x).
double pertLikelyFromPercentile(double p, double x, double minimum, double maximum);
double pertMaxFromPercentile(double p, double x, double minimum, double likely);
double pertMinFromPercentile(double p, double x, double maximum, double likely);
void pertFromPercentileMeanMin(double p, double x, double mean, double minimum, double& maximum,
                               double& likely);
void pertFromPercentileMeanMax(double p, double x, double mean, double maximum, double& minimum,
                               double& likely);
void pertFromPercentileMeanLikely(double p, double x, double mean, double likely, double& minimum,
                                  double& maximum);
void pertFromPercentileMeanVariance(double p, double x, double mean, double variance,
                                    double& minimum, double& maximum, double& likely);
void pertFromPercentileVarianceMin(double p, double x, double variance, double minimum,
                                   double& maximum, double& likely);
void pertFromPercentileVarianceMax(double p, double x, double variance, double maximum,
                                   double& minimum, double& likely);
void pertFromPercentileVarianceLikely(double p, double x, double variance, double likely,
                                      double& minimum, double& maximum);

}  // namespace kelvo
