/*
 * Reduces each distribution to the incomplete gamma functions, their inverses or poissonTermRaw.
 * Chi-square is the gamma distribution with shape df/2 and scale 2, hence the halved arguments and
 * doubled quantiles; Pearson V is the reciprocal of a gamma variable, so its lower tail is the
 * gamma's upper tail.
 */
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"

#include <cmath>
#include <limits>

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/GammaFunctions.h"
#include "kelvomod/numeric/special/IncompleteGamma.h"

namespace kelvo {
double chiSquareCdf(double df, double x) {
  if (x <= 0.0) return 0.0;
  return incompleteGamma(df / 2.0, x / 2.0, 0);
}

double chiSquareCdfUpper(double df, double x) {
  if (x <= 0.0) return 1.0;
  return gammaQ(df / 2.0, x / 2.0);
}

double chiSquareInv(double df, double p) {
  if (p == 0.0) return 0.0;
  if (p == 1.0) return kDoubleMax;
  return 2.0 * gammaInv(df / 2.0, p, -1.0, 0);
}

double chiSquareInvUpper(double df, double q) {
  if (q == 0.0) return kDoubleMax;
  if (q == 1.0) return 0.0;
  return 2.0 * gammaInvUpper(df / 2.0, q);
}

double chiSquarePdf(double df, double x) {
  if (x <= 0.0) return 0.0;
  // The Poisson term has Gamma(a + 1) below the line, so the factor a/x with a = df/2 turns it
  // into the density. For df = 2, x = 2: e^-1 * 1 * 0.5 = 0.1839.
  return poissonTermRaw(df / 2.0, x / 2.0) * (df / x) * 0.5;
}

double gammaCdfScaled(double shape, double scale, double x) {
  return incompleteGamma(shape, x / scale, 0);
}

double gammaInvScaled(double shape, double scale, double p) {
  return gammaInv(shape, p, -1.0, 0) * scale;
}

double gammaPdfScaled(double shape, double scale, double x) {
  // At 0 the density's limit: 0 above shape 1, 1/scale at it, unbounded below.
  if (x == 0.0)
    return shape > 1.0 ? 0.0 : shape == 1.0 ? 1.0 / scale : std::numeric_limits<double>::infinity();
  return poissonTermRaw(shape, x / scale) * shape / x;
}

double erlangCdf(double shape, double scale, double x) {
  return gammaCdfScaled(roundHalfUp(shape), scale, x);
}

double erlangPdf(double shape, double scale, double x) {
  return gammaPdfScaled(roundHalfUp(shape), scale, x);
}

double pearson5Cdf(double alpha, double beta, double x) {
  if (x == 0.0) return 0.0;
  return gammaQ(alpha, beta / x);
}

double gammaInvRate(double alpha, double beta, double p) {
  if (p == 0.0) return 0.0;
  // The reciprocal reverses order: probability p below x is probability p above beta/x.
  return beta / gammaInvUpper(alpha, p);
}

double pearson5Pdf(double alpha, double beta, double x) {
  if (x == 0.0) return 0.0;
  // Density of 1/x, divided by x^2 for the change of variable.
  return gammaPdfScaled(alpha, 1.0 / beta, 1.0 / x) / (x * x);
}

}  // namespace kelvo
