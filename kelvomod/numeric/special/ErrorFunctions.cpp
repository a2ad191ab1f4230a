/*
 * Evaluates erf, erfc, e^(m^2) erfc(m), the inverses and the normal quantile by picking a rational
 * function for the size of the argument. erfRational and erfcRational call each other, split at
 * |x| = 0.5: below it erfcRational takes 1 - erf, from it up erfRational takes 1 - erfc. Their
 * thresholds must stay equal, or an argument between them could bounce back and forth without end.
 * On the inverse side erfcInv and normalInvStd reduce to erfInv, or hand small tails to
 * normalQuantileTail, which erfInv also uses close to 1.
 */
#include "kelvomod/numeric/special/ErrorFunctions.h"

#include <cmath>
#include <limits>

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/ErrorFunctionRationals.h"

namespace kelvo {
namespace {

using erf_detail::kErfDen;
using erf_detail::kErfNum;
// Degree 8 over degree 9: for large m the quotient falls like 0.0025465 / 0.0045136 / m = 0.5642 /
// m, which is 1 / (sqrt(pi) m), the known limit of e^(m^2) erfc(m).
constexpr double kErfcTailNum[] = {
    1.0001666513688992,  2.481518602470922,    3.0076650786628667,
    2.302857616690908,   1.224350916430729,    0.46212370807529407,
    0.12576669612334676, 0.022255175677805633, 0.0025465291507224333};
constexpr double kErfcTailDen[] = {1.0,
                                   3.6109180444465694,
                                   6.07899452238681,
                                   6.310184387183285,
                                   4.471532191673217,
                                   2.279306526289092,
                                   0.8388160818923082,
                                   0.22517246755925643,
                                   0.03944627183270594,
                                   0.004513605399641127};
constexpr double kErfInv3Num[] = {0.7544123359505395, -22.671853278015895, 266.5928863464388,
                                  -1516.411994362311, 3986.6800664834323,  -2404.4850291650655,
                                  -7373.827195352679, 7896.77800715066,    3792.9191227856427,
                                  -2268.4679387671704};
constexpr double kErfInv3Den[] = {1.0,
                                  -30.785006938269603,
                                  374.84477038951684,
                                  -2257.3172698821236,
                                  6685.428862859329,
                                  -7097.07852248484,
                                  -5599.514967112206,
                                  11958.593279730147,
                                  830.4309565647657,
                                  -2326.6036307843597};

// Tail coefficients of Wichura's Algorithm AS 241 (PPND16), Applied
// Statistics 37 (1988): E/F for r = sqrt(-ln q) beyond 5 in r - 5 (C/D, up to 5,
// in ErrorFunctionRationals.h).
constexpr double kAs241E[] = {6.65790464350110377720,  5.46378491116411436990,
                              1.78482653991729133580,  2.96560571828504891230e-1,
                              2.65321895265761230930e-2, 1.24266094738807843860e-3,
                              2.71155556874348757815e-5, 2.01033439929228813265e-7};
constexpr double kAs241F[] = {1.0,
                              5.99832206555887937690e-1,
                              1.36929880922735805310e-1,
                              1.48753612908506148525e-2,
                              7.86869131145613259100e-4,
                              1.84631831751005468180e-5,
                              1.42151175831644588870e-7,
                              2.04426310338993978564e-15};

}  // namespace

double erfRational(double x) {
  if (x == 0.0) return 0.0;
  const double m = std::fabs(x);
  double r;
  if (m < 0.5) {
    const double z = m * m;
    // The quotient starts at 1.11703 / 0.98995 = 1.12838 = 2/sqrt(pi), the slope of erf at 0, so
    // small results keep their relative accuracy, which 1 - erfc would lose.
    r = m * polyEvalEstrin(kErfNum, z) / polyEvalEstrin(kErfDen, z);
  } else {
    r = 1.0 - erfcRational(m);
  }
  return std::copysign(r, x);
}

double erfcScaled(double m) {
  if (m < 0.5) return erfcRational(m) * std::exp(m * m);
  if (m <= 4.0) return erf_rationals::erfcScaledMiddle(m);
  return polyEvalEstrin(kErfcTailNum, m) / polyEvalEstrin(kErfcTailDen, m);
}

double erfcRational(double x) {
  if (x == 0.0) return 1.0;
  const double m = std::fabs(x);
  double r;
  if (m < 0.5) {
    r = 1.0 - erfRational(m);
  } else {
    const double e = std::exp(-m * m);
    // Once e^(-m^2) underflows the result is 0 without calling erfcScaled; an infinite m would
    // otherwise make its quotient infinity over infinity.
    r = e == 0.0 ? 0.0 : erfcScaled(m) * e;
  }
  // Reflection erfc(-m) = 2 - erfc(m): for x = -1, 2 - 0.1573 = 1.8427.
  return x < 0.0 ? 2.0 - r : r;
}

double normalQuantileTail(double p, double q) {
  if (q == kDoubleMax) q = 1.0 - p;
  // The approximations need the smaller tail. A caller that knows q exactly should pass it, as 1 -
  // p keeps few digits of q when p is near 1.
  q = std::fmin(p, q);
  const double r = std::sqrt(-std::log(q));
  double v;
  if (r <= 5.0) {
    v = erf_rationals::normalQuantileTailNear(r);
  } else {
    const double t = r - 5.0;
    v = polyEval(kAs241E, 7, t) / polyEval(kAs241F, 7, t);
  }
  // The magnitude is computed from the smaller tail, so p alone decides the sign.
  return p <= 0.5 ? -v : v;
}

double normalQuantileTail(double p) { return normalQuantileTail(p, kDoubleMax); }

double erfInv(double x) {
  if (x == 0.0) return 0.0;
  const double m = std::fabs(x);
  if (m > 1.0 || std::isnan(m)) return std::numeric_limits<double>::quiet_NaN();
  // Must come before the formulas below, where ln(1 - m) would be ln 0.
  if (m == 1.0) return std::copysign(std::numeric_limits<double>::infinity(), x);
  double r;
  if (m <= 0.85) {
    const double z = m * m;
    if (z <= 0.5) r = erf_rationals::erfInvNearZero(m);
    else r = erf_rationals::erfInvMiddle(m, log1pSafe(-m));
  } else if (m <= 0.9375) {
    // The coefficients are fitted in this shifted variable. At m = 0.87890625, w is 0 and the
    // result is 0.7544 * sqrt(2.1112) = 1.096.
    const double w = m - 0.87890625;
    r = polyEval(kErfInv3Num, 9, w) / polyEval(kErfInv3Den, 9, w) * std::sqrt(-log1pSafe(-m));
  } else {
    // erfInv(m) = Phi^-1((1 + m)/2) / sqrt(2). For m = 0.96 the tails are 0.98 and 0.02, the
    // quantile is 2.0537 and the result 1.4522.
    r = normalQuantileTail((1.0 + m) / 2.0, (1.0 - m) / 2.0) * kInvSqrt2;
  }
  return std::copysign(r, x);
}

double erfcInv(double x) {
  if (x == 1.0) return 0.0;
  if (x == 0.0) return std::numeric_limits<double>::infinity();
  const double d = 1.0 - x;
  // Near 0 the tail probability x/2 is passed as given: forming 1 - d inside
  // erfInv would lose the small argument's digits.
  if (d > 0.9375) return normalQuantileTail((d + 1.0) / 2.0, x / 2.0) * kInvSqrt2;
  return erfInv(d);
}

// Outside this range 2p - 1 would round away digits of a small p, so p goes to the tail directly.
// At p = 0.075, r = sqrt(-ln p) = 1.609, just above the 1.6 on which the near tail is centred.
double normalInvStd(double p) {
  if (p >= 0.075 && p <= 0.9375) return kSqrt2 * erfInv(2.0 * p - 1.0);
  return normalQuantileTail(p, kDoubleMax);
}

}  // namespace kelvo
