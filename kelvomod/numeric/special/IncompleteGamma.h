#pragma once
// The regularised incomplete gamma functions P(a, x) and Q(a, x) = 1 - P(a, x)
// to full double precision, and their inverses in x. The smaller tail is
// always computed directly and the larger one as 1 minus it. Callers pass
// a >= 0 and x >= 0; nothing is validated or reported.

namespace kelvo {

// P(a, x) for upper = 0, Q(a, x) otherwise.
double incompleteGamma(double a, double x, int upper);
double gammaQ(double a, double x);

// The individual methods, each valid in the region where the dispatcher uses it.
double gammaPSeries(double a, double x);
double gammaPContinuedFraction(double a, double x);
double gammaQAsymptotic(double a, double x);
double gammaQContinuedFraction(double a, double x);
double gammaQInteger(double a, double x);      // integer a, 2..20 (NaN beyond 22)
double gammaQHalfInteger(double a, double x);  // a = n + 1/2, n = 1..19 (NaN beyond)
double gammaQSmallA(double a, double x);       // a <= 1
double gammaTemme(double a, double x);         // P when a >= x, else Q
void temmeCoefficients(double a, double* beta);  // beta[0..29]

// x with P(a, x) = p (upper = 0) or Q(a, x) = p (upper != 0); start = -1 for
// none. At most 106 Halley steps; the iterate after a settled step (see
// kHalleySettledStep), else the one with the smallest residual.
double gammaInv(double a, double p, double start, int upper);

// Starting value after DiDonato and Morris; q = -1 means "not given" (1 - p).
double gammaInvInitial(double a, double p, double q);

// x with Q(a, x) = q.
double gammaInvUpper(double a, double q);

}  // namespace kelvo
