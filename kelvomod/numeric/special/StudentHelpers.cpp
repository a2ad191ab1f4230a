#include "kelvomod/numeric/special/StudentHelpers.h"

#include <cmath>

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/GammaFunctions.h"
#include "kelvomod/numeric/special/IncompleteBeta.h"
#include "kelvomod/numeric/special/NormalHelpers.h"

namespace kelvo {

double studentCdf(double df, double t) {
  if (t == 0.0) return 0.5;
  if (df > 1e10) return normalCdf(t, 0.0, 1.0);
  const double t2 = t * t;
  double tail;
  if (std::fabs(t) < 0.01) {
    tail = 0.5 * incompleteBeta(0.5, df / 2.0, t2 / (t2 + df), 1);
  } else {
    const double f = 1.0 / (1.0 + t2 / df);
    tail = t2 > df / 2.0 ? 0.5 * incompleteBeta(df / 2.0, 0.5, f, 0)
                         : 0.5 * incompleteBeta(0.5, df / 2.0, 1.0 - f, 1);
  }
  return t > 0.0 ? 1.0 - tail : tail;
}

double studentCdfUpper(double df, double t) { return studentCdf(df, -t); }

double studentInv(double df, double p) {
  if (p == 0.5) return 0.0;
  if (df == 1.0) return -1.0 / tanWrap(kPi * p);
  if (df > 1e10) return normalInv(p, 0.0, 1.0);
  const double c = 2.0 * std::fmin(p, 1.0 - p);
  double t2;
  if (c <= 0.9) {
    const double y = betaIncInv(df / 2.0, 0.5, c, -1.0, 0);
    t2 = (1.0 / y - 1.0) * df;
  } else {
    const double y = betaIncInv(df / 2.0, 0.5, c, -1.0, 1);
    t2 = y * df / (1.0 - y);
  }
  const double t = std::sqrt(t2);
  return p < 0.5 ? -t : t;
}

double studentInvUpper(double df, double q) {
  if (q == 0.5) return 0.0;
  return -studentInv(df, q);
}

double studentPdf(double df, double t) {
  const double s = t * t;
  if (df == 1.0) return 1.0 / (kPi * (1.0 + s));
  if (df == 2.0) return std::pow(2.0 + s, -1.5);
  const double c = stirlingError((df + 1.0) / 2.0) - stirlingError(df / 2.0) -
                   devianceTerm(df / 2.0, (df + 1.0) / 2.0);
  const double h = df > s ? s / 2.0 - devianceTerm(df / 2.0, (s + df) / 2.0) : (df / 2.0) * log1pSafe(s / df);
  return std::exp(c - h) * kInvSqrtTwoPi / std::sqrt(1.0 + s / df);
}

double confidenceHalfWidthT(double alpha, double size, double stdev) {
  return stdev / std::sqrt(size) * studentInvUpper(size - 1.0, alpha / 2.0);
}

}  // namespace kelvo
