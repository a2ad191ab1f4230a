#pragma once
// The regularised incomplete beta function I_x(a, b) and its complement to
// full double precision, the beta density, and the inverse of I_x(a, b) in x.
// The method is chosen by the case analysis of DiDonato and Morris (ACM TOMS
// Algorithm 708, routine BRATIO). Shapes must be positive; nothing is
// validated or reported.

#include <array>

namespace kelvo {

// I_x(a, b) for upper = 0, 1 - I_x(a, b) otherwise.
double incompleteBeta(double a, double b, double x, int upper);

// x^(a-1) (1-x)^(b-1) / B(a, b); 0 at x = 0 and at x = 1.
double betaDensity(double a, double b, double x);

// The individual methods; y is 1 - x as passed or computed with compensation.
double betaPowerSeries(double a, double b, double x, double y);
double betaUpwardSum(double a, double b, double x, double y, int n);  // I_x(a,b) - I_x(a+n,b)
double betaContinuedFraction(double a, double b, double x, double y);
double betaLargeASmallB(double a, double b, double x, double y);  // large a, b <= 1
using BetaLargeACoefficients = std::array<double, 16>;
void betaLargeACoefficients(double b, double x, double y, BetaLargeACoefficients& c);
double betaAsymptoticLarge(double a, double b, double lambda);  // a and b above 10000

// The x with I_x(a, b) = p. With upper != 0 the result is 1 - x, formed
// without cancellation (for an x close to 1). start = -1 for none. At most
// 500 Newton or Halley steps; the point after a settled Halley step (see
// kHalleySettledStep), else the one with the smallest residual, clamped to
// [0, 1].
double betaIncInv(double a, double b, double p, double start = -1.0, int upper = 0);

// Starting value of Algorithm AS 109 for betaIncInv, p <= 0.5.
double betaIncInvInitial(double a, double b, double p);

}  // namespace kelvo
