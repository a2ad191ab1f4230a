#pragma once
// The evaluator records of the discrete count families. Each carries copies
// of the parameters and a cumulative flag: cdf(x) gives the cumulative
// probability with the flag set and the probability mass with the flag 0;
// quantile(u) gives the least whole number k with F(k) >= u. Both write
// through out and return a status: kEvalOk, kEvalOutOfRange for a parameter
// or argument outside its range, kEvalRejected for a result that is not
// finite. A caller builds a record on the stack for one evaluation.
//
// Whole-number arguments: the binomial, geometric, hypergeometric and
// logarithmic records take the nearest whole number to x, the negative
// binomial and Poisson records round x down. Count parameters (trials,
// successes, the hypergeometric counts) are used rounded down.

#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

// The binomial family (and sums of Bernoulli trials).
struct BinomialMath {
  double prob = 0.5;
  double trials = 10.0;
  double cumulative = 1.0;

  // Cumulative: out of range for trials < 0, x < 0, x > trials or prob
  // outside [0, 1]; 1 for prob 0.
  EvalStatus cdf(double x, double* out) const;
  // 0 at u = 0, floor(trials) at u = 1.
  EvalStatus quantile(double u, double* out) const;
};

struct GeomMath {
  double prob = 0.5;
  double cumulative = 1.0;

  // Out of range for prob outside (0, 1]; 0 below 0.
  EvalStatus cdf(double x, double* out) const;
  // +inf at u = 1.
  EvalStatus quantile(double u, double* out) const;
};

// Failures before the s-th success.
struct NegBinomialMath {
  double prob = 0.5;
  double successes = 5.0;
  double cumulative = 1.0;

  EvalStatus cdf(double x, double* out) const;
  // 0 for u <= prob^s, +inf at u = 1.
  EvalStatus quantile(double u, double* out) const;
};

// n draws without replacement from a population of M holding D successes.
struct HyperGeoMath {
  double trials = 0.0;
  double successes = 0.0;
  double population = 0.0;
  double cumulative = 1.0;

  // Rejected for a negative count, n > M or D > M, or |x| or a count of
  // 2147483647 or more; 0 below the support, above it 1 (cumulative) or 0
  // (mass).
  EvalStatus cdf(double x, double* out) const;
  // The lower support end at u = 0, the upper one at u = 1.
  EvalStatus quantile(double u, double* out) const;
};

// The log-series family: mass proportional to theta^k / k for k >= 1.
struct LogarithmicMath {
  double theta = 0.5;
  double cumulative = 1.0;

  // Out of range for x < 1, x >= 2147483647 or theta outside (0, 1).
  EvalStatus cdf(double x, double* out) const;
  // 1 at u = 0, +inf at u = 1.
  EvalStatus quantile(double u, double* out) const;
};

struct PoissonMath {
  double lambda = 1.0;
  double cumulative = 1.0;

  // 0 below 0; always kEvalOk.
  EvalStatus cdf(double x, double* out) const;
  // +inf at u = 1.
  EvalStatus quantile(double u, double* out) const;
};

// Moments that both the classes and the normal approximations of the sums
// use: the hypergeometric variance (NaN unless M > 1) and the mean and
// variance of the log-series family.
double hyperGeoVariance(double n, double d, double m);
double logSeriesMean(double theta);
double logSeriesVariance(double theta);

}  // namespace kelvo
