#include "kelvomod/numeric/special/BetaFamilyHelpers.h"

#include <array>
#include <cmath>
#include <limits>

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"
#include "kelvomod/numeric/special/GammaFunctions.h"
#include "kelvomod/numeric/special/IncompleteBeta.h"
#include "kelvomod/numeric/special/RecentValue.h"

namespace kelvo {
namespace {

// 10 sqrt(2^-52): the relative agreement that accepts an inverse.
const double kInverseCheck = 10.0 * std::sqrt(kEpsilon);

bool reproduces(double value, double p) { return std::fabs(value / p - 1.0) <= kInverseCheck; }

// (df2/df1) * w / v, formed as the compensated exponential of logarithms;
// logW and logV are ln w and ln v.
double fRatio(double df1, double df2, double logW, double logV) {
  static thread_local RecentValue<2, std::array<double, 2>> recent;
  const std::array<double, 2> logDf = recent.get({df1, df2}, [df1, df2] {
    return std::array<double, 2>{std::log(df2), -std::log(df1)};
  });
  return compensatedExp({logDf[0], logDf[1], logW, -logV});
}

// The F quantile of the tail probability t through the incomplete beta
// inverse of shapes (a, b) (the lower tail: a = df1/2; the upper: a = df2/2),
// or NaN when neither stage reproduces t. lowerTail says which F tail t is.
double fQuantileByBeta(double df1, double df2, double t, bool lowerTail) {
  const double a = (lowerTail ? df1 : df2) / 2.0;
  const double b = (lowerTail ? df2 : df1) / 2.0;
  // y solves I_y(a, b) = t: for the lower tail y = x, for the upper y = 1 - x,
  // where x = df1 F / (df1 F + df2).
  const double y = betaIncInv(a, b, t, -1.0, 0);
  if (y != 0.0 && y <= 0.9) {
    if (!reproduces(incompleteBeta(a, b, y, 0), t)) return std::nan("");
    return lowerTail ? fRatio(df1, df2, std::log(y), log1pSafe(-y))
                     : fRatio(df1, df2, log1pSafe(-y), std::log(y));
  }
  const double z = betaIncInv(a, b, t, -1.0, 1);  // 1 - y
  if (z == 0.0 || z == 1.0 || !reproduces(incompleteBeta(b, a, z, 1), t)) return std::nan("");
  return lowerTail ? fRatio(df1, df2, log1pSafe(-z), std::log(z))
                   : fRatio(df1, df2, std::log(z), log1pSafe(-z));
}

}  // namespace

double betaCdfScaled(double alpha, double beta, double x, double upper, double lower) {
  if (x <= lower) return 0.0;
  if (x >= upper) return 1.0;
  return incompleteBeta(alpha, beta, (x - lower) / (upper - lower), 0);
}

double betaInvScaled(double alpha, double beta, double p, double upper, double lower) {
  if (p == 0.0) return lower;
  if (p == 1.0) return upper;
  return lower + (upper - lower) * betaIncInv(alpha, beta, p, -1.0, 0);
}

double betaPdfScaled(double alpha, double beta, double x, double upper, double lower) {
  if (x < lower || x > upper) return 0.0;
  const double width = upper - lower;
  // At an end of the support the density is its limit there: with the
  // shape of that end below 1 infinite, at 1 the other shape (x^0 (1 - x)^(b
  // - 1) / B(1, b) = b at 0), above 1 zero.
  if (x == lower || x == upper) {
    const double near = x == lower ? alpha : beta;
    const double far = x == lower ? beta : alpha;
    if (near < 1.0) return std::numeric_limits<double>::infinity();
    return near == 1.0 ? far / width : 0.0;
  }
  return betaDensity(alpha, beta, (x - lower) / width) / width;
}

double fDistCdf(double df1, double df2, double x) {
  if (x == 0.0) return 0.0;
  if (df2 < df1 * x) return incompleteBeta(df2 / 2.0, df1 / 2.0, 1.0 / (1.0 + df1 * x / df2), 1);
  return incompleteBeta(df1 / 2.0, df2 / 2.0, 1.0 / (1.0 + df2 / (df1 * x)), 0);
}

double fDistCdfUpper(double df1, double df2, double x) {
  if (x == 0.0) return 1.0;
  if (df2 < df1 * x) return incompleteBeta(df2 / 2.0, df1 / 2.0, 1.0 / (1.0 + df1 * x / df2), 0);
  return incompleteBeta(df1 / 2.0, df2 / 2.0, 1.0 / (1.0 + df2 / (df1 * x)), 1);
}

double fDistInv(double df1, double df2, double p) {
  if (p == 0.0) return 0.0;
  if (p == 1.0) return kDoubleMax;
  const double f = fQuantileByBeta(df1, df2, p, true);
  if (!std::isnan(f)) return f;
  return df1 <= df2 ? chiSquareInv(df1, p) / df1 : df2 / chiSquareInvUpper(df2, p);
}

double fDistInvUpper(double df1, double df2, double q) {
  if (q == 0.0) return kDoubleMax;
  if (q == 1.0) return 0.0;
  const double f = fQuantileByBeta(df1, df2, q, false);
  if (!std::isnan(f)) return f;
  return df1 <= df2 ? chiSquareInvUpper(df1, q) / df1 : df2 / chiSquareInv(df2, q);
}

double fDistPdf(double df1, double df2, double x) {
  if (x == 0.0) {
    if (df1 < 2.0) return kDoubleMax;
    return df1 == 2.0 ? 1.0 : 0.0;
  }
  const double r = df1 > df2 ? 0.5 * (log1pSafe(df2 / df1) - std::log(df2))
                             : 0.5 * (log1pSafe(df1 / df2) - std::log(df1));
  const double m = (df1 + df2) / 2.0;
  const double u =
      df2 < df1 * x
          ? m * (log1pSafe(df2 / (df1 * x)) - log1pSafe(df2 / df1)) + (df2 / 2.0) * std::log(x)
          : m * (log1pSafe(df1 * x / df2) - log1pSafe(df1 / df2)) - (df1 / 2.0) * std::log(x);
  return compensatedExp({-stirlingError(df1 / 2.0), -stirlingError(df2 / 2.0),
                         stirlingError((df1 + df2) / 2.0), -1.2655121234846454, -r, -u}) /
         x;
}

double fDistCdfScaled(double alpha1, double alpha2, double beta, double x) {
  if (x == 0.0) return 0.0;
  return betaCdfScaled(alpha1, alpha2, 1.0 / (1.0 + beta / x), 1.0, 0.0);
}

double fDistInvScaled(double alpha1, double alpha2, double beta, double p) {
  if (p == 0.0) return 0.0;
  const double y = betaInvScaled(alpha1, alpha2, p, 1.0, 0.0);
  return beta * y / (1.0 - y);
}

double pearson6Pdf(double alpha1, double alpha2, double beta, double x) {
  if (x == 0.0) return 0.0;
  return betaPdfScaled(alpha1, alpha2, 1.0 / (1.0 + beta / x), 1.0, 0.0) /
         ((1.0 + x / beta) * (x + beta));
}

}  // namespace kelvo
