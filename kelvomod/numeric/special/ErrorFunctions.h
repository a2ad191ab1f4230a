#pragma once
// The error function, its complement and their inverses, and the
// standard-normal quantile. Pure functions; out-of-domain arguments give
// documented edge values (NaN, infinity).

namespace kelvo {

double erfRational(double x);
double erfcRational(double x);

// e^(m^2) * erfc(m) for m >= 0, from the rational functions of erfcRational
// without forming e^(-m^2), so that it does not underflow for large m.
double erfcScaled(double m);

double erfInv(double x);   // x in [-1, 1]
double erfcInv(double x);  // x in [0, 2]

// The standard-normal quantile from the smaller of the tail probabilities p
// and q = 1 - p; q = the largest double means "not given" (q = 1 - p).
double normalQuantileTail(double p, double q);
double normalQuantileTail(double p);

// Phi^-1(p) for p in (0, 1); NaN at 0 and 1.
double normalInvStd(double p);

}  // namespace kelvo
