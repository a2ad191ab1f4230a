#pragma once
// The log-gamma function with its Stirling-error and deviance terms, the
// Poisson term x^a e^-x / Gamma(a+1), 1/Gamma(1+a) - 1, and the beta function.
// Pure functions; out-of-domain arguments give documented edge values.

namespace kelvo {

// ln Gamma(x) for x > 0; the largest double at 0, NaN for x < 0.
double logGamma(double x);

// ln Gamma(x+1) - (x + 1/2) ln x + x - ln sqrt(2 pi); the largest double for x < 0.
double stirlingError(double x);

// (x + 1/2) ln(1 + 1/x) - 1, so that stirlingError(x) = stirlingError(x+1) + stirlingStep(x).
double stirlingStep(double x);

// x ln(x/m) + m - x, accurate when x is close to m.
double devianceTerm(double x, double m);

// x^a e^-x / Gamma(a+1) for a >= 0, x >= 0.
double poissonTermRaw(double a, double x);

// 1/Gamma(1+a) - 1 for 0 < a <= 1.
double reciprocalGammaMinusOne(double a);

// The binomial mass at k of n trials with probability p, by the saddle-point
// form (Stirling-error and deviance terms), times e^extraLog; 0 < k < n.
double binomialSaddlePoint(double n, double k, double p, double extraLog);
// ln binomialSaddlePoint(n, k, p, 0), for masses below the smallest double.
double binomialSaddlePointLog(double n, double k, double p);

double logBeta(double a, double b);
double betaFunction(double a, double b);

}  // namespace kelvo
