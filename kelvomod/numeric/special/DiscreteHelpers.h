#pragma once
// Cumulative, quantile and mass functions of the binomial, negative binomial,
// geometric, hypergeometric, logarithmic-series and Poisson families. Counts
// are doubles rounded to the nearest integer as floor(v + 0.5). A quantile is
// the least k whose cumulative probability reaches u; the largest double
// stands for +infinity. Parameters are validated by the callers.

namespace kelvo {

double binomialCdf(double n, double p, double k);
double binomialInv(double n, double p, double u);
double binomialPmf(double n, double p, double k);

// Failures before the r-th success.
double negBinomialCdf(double r, double p, double k);
double negBinomialInv(double r, double p, double u);
double negBinomialPmf(double r, double p, double k);

double geometricCdf(double p, double k);
double geometricInv(double p, double u);
double geometricPmf(double p, double k);

// n draws, K successes in a population of N.
double hypergeometricCdf(double n, double K, double N, double k);
double hypergeometricInv(double n, double K, double N, double u);
double hypergeometricPmf(double n, double K, double N, double k);
// P(X <= k) summed downwards from the mass at k, clamped to [0, 1].
double hypergeometricLowerSum(double n, double K, double N, double k);

double logSeriesCdf(double p, double k);
double logSeriesInv(double p, double u);
double logSeriesPmf(double p, double k);

double poissonCdf(double mean, double k);
double poissonInv(double mean, double u);
double poissonPmf(double mean, double k);

}  // namespace kelvo
