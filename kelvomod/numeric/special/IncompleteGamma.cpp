/*
 * Computes one tail of the regularised incomplete gamma function and inverts it in x.
 * incompleteGamma settles a = 0, x = 0, a = 1 and a = 1/2 in closed form, then picks a method from
 * a, x and their relative distance. That method yields P or Q directly, and the other tail is
 * formed from it only when asked for. The inverse takes a starting value from gammaInvInitial and
 * refines it by Halley steps that call the forward functions again. No state is kept between
 * calls.
 */
#include "kelvomod/numeric/special/IncompleteGamma.h"

#include <cmath>
#include <utility>

#include "kelvomod/numeric/special/ContinuedFraction.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"
#include "kelvomod/numeric/special/GammaFunctions.h"

namespace kelvo {
namespace {

// 1/k!, k = 0..21 (correctly rounded).
constexpr double kReciprocalFactorials[] = {
    1.0, 1.0, 0.5, 0.16666666666666666, 0.041666666666666664, 0.008333333333333333,
    0.001388888888888889, 0.0001984126984126984, 2.48015873015873e-05, 2.7557319223985893e-06,
    2.755731922398589e-07, 2.505210838544172e-08, 2.08767569878681e-09, 1.6059043836821613e-10,
    1.1470745597729725e-11, 7.647163731819816e-13, 4.779477332387385e-14, 2.8114572543455206e-15,
    1.5619206968586225e-16, 8.22063524662433e-18, 4.110317623312165e-19, 1.9572941063391263e-20};

// 2^k / (1*3*5*...*(2k-1)), k = 1..19, with entry 0 = 0 (correctly rounded).
constexpr double kHalfIntegerCoefficients[] = {
    0.0, 2.0, 1.3333333333333333, 0.5333333333333333, 0.1523809523809524, 0.033862433862433865,
    0.0061568061568061565, 0.0009472009472009472, 0.00012629345962679296, 1.4858054073740349e-05,
    1.5640056919726682e-06, 1.4895292304501602e-07, 1.2952428090870958e-08, 1.0361942472696766e-09,
    7.675512942738345e-11, 5.293457201888515e-12, 3.4151336786377513e-13, 2.0697779870531825e-14,
    1.1827302783161044e-15, 6.39313663954651e-17};

// Coefficients of Temme's uniform asymptotic expansion: delta_0 = 1 and
// delta_k (k >= 1) the Taylor coefficients of C_0(eta) = 1/(lambda - 1) - 1/eta,
// eta^2/2 = lambda - 1 - ln lambda, obtained in exact rational arithmetic by
// power-series reversal and rounded once to double.
constexpr double kTemmeDelta[] = {
    1.0, -0.3333333333333333, 0.08333333333333333, -0.014814814814814815,
    0.0011574074074074073, 0.0003527336860670194, -0.0001787551440329218, 3.919263178522438e-05,
    -2.185448510679992e-06, -1.85406221071516e-06, 8.296711340953087e-07, -1.7665952736826078e-07,
    6.707853543401498e-09, 1.0261809784240309e-08, -4.382036018453353e-09, 9.14769958223679e-10,
    -2.5514193994946248e-11, -5.830772132550426e-11, 2.4361948020667415e-11,
    -5.0276692801141755e-12, 1.1004392031956135e-13, 3.371763262400985e-13,
    -1.392388722418162e-13, 2.8534893807047445e-14, -5.139111834242572e-16,
    -1.9752288294349442e-15, 8.099521156704561e-16, -1.6522531216398162e-16,
    2.5305430097478883e-18, 1.1686939738559576e-17, -4.770037049820485e-18};

// Coefficient rows (c_k0, c_k1, c_k2) of the starting value for a >= 1.
constexpr double kInitialRows[7][3] = {{1.0000886, -0.2237368, -0.01513904},
                                       {0.4713941, 0.02607083, -0.008986007},
                                       {0.0001348028, 0.01128186, 0.02277679},
                                       {-0.008553069, -0.01153761, -0.01323293},
                                       {0.00312558, 0.005169654, -0.006950356},
                                       {-0.0008426812, 0.00253001, 0.001060438},
                                       {9.780499e-5, -0.001450117, 0.001565326}};

// 1 + r_2 + r_2 r_3 + ... where r_k = ratio(k), stopping on a negligible or
// non-finite term.
template <typename Ratio>
double ratioSeries(double first, Ratio ratio) {
  // first is the k = 1 term, so ratio is asked from k = 2 on; a = x = 1 in gammaPSeries gives 1 +
  // 1/2 + 1/6 + ...
  double term = first;
  double sum = 1.0 + first;
  for (int k = 2; k <= kSeriesTermLimit; ++k) {
    term *= ratio(k);
    sum += term;
    if (std::fabs(term) < kEpsilon * std::fabs(sum) || !std::isfinite(term)) break;
  }
  return sum;
}

}  // namespace

double gammaPSeries(double a, double x) {
  return poissonTermRaw(a, x) * ratioSeries(x / (a + 1.0), [&](int k) { return x / (a + k); });
}

// The factors (a - k)/x shrink the terms only while k < a + x, so x must be well above a. For an
// integer a the factor at k = a is zero and ends the sum exactly.
double gammaQAsymptotic(double a, double x) {
  return poissonTermRaw(a, x) * (a / x) *
         ratioSeries((a - 1.0) / x, [&](int k) { return (a - k) / x; });
}

// Euler's fraction for the series of gammaPSeries: cut after n = 2 it is a / (a - a x/(a + x + 1))
// = 1 + x/(a + 1), the first two terms.
double gammaPContinuedFraction(double a, double x) {
  const double k = lentzFraction(
      [&](int n) {
        if (n == 1) return std::pair{a, a};
        return std::pair{-(a + n - 2.0) * x, a + x + n - 1.0};
      },
      1e-16);
  return poissonTermRaw(a, x) * k;
}

double gammaQContinuedFraction(double a, double x) {
  // Legendre's fraction a/(x + (1 - a)/(1 + 1/(x + (2 - a)/(1 + 2/(x + ...))))
  // in its even contraction a/(x + 1 - a - 1(1 - a)/(x + 3 - a - 2(2 - a)/...)):
  // the same convergents at every second step.
  const double k = lentzFraction(
      [&](int n) {
        if (n == 1) return std::pair{a, x + 1.0 - a};
        const double m = n - 1.0;
        return std::pair{-m * (m - a), x + 2.0 * m + 1.0 - a};
      },
      1e-16);
  return poissonTermRaw(a, x) * k;
}

// Q = e^-x times the sum of x^k/k! for k < a; a = 3, x = 2 gives 5 e^-2, about 0.677.
double gammaQInteger(double a, double x) {
  // The negated test also rejects a NaN before the cast to an index.
  if (!(a >= 1.0 && a <= 22.0)) return std::nan("");  // beyond the factorial table
  return std::exp(-x) * polyEval(kReciprocalFactorials, static_cast<int>(a) - 1, x);
}

double gammaQHalfInteger(double a, double x) {
  if (!(a >= 0.5 && a < 20.5)) return std::nan("");  // beyond the coefficient table
  const int n = static_cast<int>(a - 0.5);
  // The zero at index 0 of the table removes the constant term, so n = 1 (a = 1.5) adds 2
  // sqrt(x/pi) e^-x to erfc(sqrt(x)).
  return kInvSqrtPi * std::exp(-(x + 0.5 * std::log(x))) *
             polyEval(kHalfIntegerCoefficients, n, x) +
         erfcRational(std::sqrt(x));
}

// With s = a times the sum of (-1)^(k-1) x^k / (k! (a + k)), P = x^a (1 - s) / Gamma(a + 1). Q is
// regrouped from this so that 1 - P, which loses its digits when Q is small, is never formed.
double gammaQSmallA(double a, double x) {
  double t = a * x;
  double s = t / (a + 1.0);
  for (int k = 2; k <= kSeriesTermLimit; ++k) {
    t *= -x / k;
    s += t / (a + k);
    if (std::fabs(t) <= kEpsilon * std::fabs(s) || !std::isfinite(t)) break;
  }
  // x^a - 1 and 1/Gamma(a + 1) - 1 both vanish as a goes to 0, hence the dedicated functions for
  // them.
  s = s * std::pow(x, a) - expm1Safe(a * std::log(x));
  s /= a * std::exp(logGamma(a));
  return s - reciprocalGammaMinusOne(a);
}

void temmeCoefficients(double a, double* beta) {
  beta[29] = kTemmeDelta[30];
  beta[28] = kTemmeDelta[29];
  // Each entry needs the one two places above it, so the loop must run downwards from two seeds.
  for (int k = 27; k >= 0; --k) beta[k] = kTemmeDelta[k + 1] + (k + 2) * beta[k + 2] / a;
}

double gammaTemme(double a, double x) {
  const double c = (x - a) / a;
  // log1pMinusX(c) = ln(1 + c) - c is not positive, so the root is real; eta takes the sign of x -
  // a.
  double eta = std::sqrt(-2.0 * log1pMinusX(c));
  if (a > x) eta = -eta;
  const double u = -a * log1pMinusX(c);
  double beta[30];
  temmeCoefficients(a, beta);
  const double s = polyEval(beta, 29, eta);
  double r = s / std::exp(stirlingError(a)) * std::exp(-u) * kInvSqrtTwoPi / std::sqrt(a);
  // The correction enters Q with a plus and P with a minus. At x = a = 100 the result is P, about
  // 0.513, just above one half.
  if (a >= x) r = -r;
  return r + 0.5 * erfcRational(std::sqrt(u));
}

double incompleteGamma(double a, double x, int upper) {
  // Tested before x = 0, so a = x = 0 counts as P = 1.
  if (a == 0.0) return upper ? 0.0 : 1.0;
  if (x == 0.0) return upper ? 1.0 : 0.0;
  if (a == 1.0) return upper ? std::exp(-x) : -expm1Safe(-x);
  if (a == 0.5) return upper ? erfcRational(std::sqrt(x)) : erfRational(std::sqrt(x));

  const double r = std::fabs(x / a - 1.0);
  bool isQ;  // which tail v holds
  double v;
  if (a > 20.0) {
    if (x < 1.1) {
      isQ = false;
      v = gammaPContinuedFraction(a, x);
    } else if (r > 0.3) {
      isQ = a < x;
      v = isQ ? gammaQAsymptotic(a, x) : gammaPSeries(a, x);
    } else {
      isQ = a < x;
      v = gammaTemme(a, x);
    }
  } else if (a <= 1.0) {
    if (x >= 1.1) {
      isQ = true;
      v = gammaQContinuedFraction(a, x);
    } else {
      // Picks the smaller tail: for small x, P is near x^a, and x^a < 0.5 means a > ln 0.5 / ln x.
      // For x = 0.01 the switch lies near a = 0.15.
      const bool useP = x > 0.5 ? a > 0.25 + x : a > std::log(0.5) / std::log(x);
      isQ = !useP;
      v = useP ? gammaPContinuedFraction(a, x) : gammaQSmallA(a, x);
    }
  } else if (a >= x) {
    isQ = false;
    v = gammaPSeries(a, x);
  } else {
    isQ = true;
    const bool sumRange = x >= 0.5 && x <= 30.0;
    // Here 1 < a <= 20, so integer and half-integer shapes stay within both tables and the NaN
    // returns are not reached.
    if (sumRange && a == std::floor(a)) v = gammaQInteger(a, x);
    else if (sumRange && 2.0 * a == std::floor(2.0 * a)) v = gammaQHalfInteger(a, x);
    else if (x >= a + 1.0) v = gammaQContinuedFraction(a, x);
    else {
      // Below a + 1, Q stays above 0.13 and the series for P converges faster.
      isQ = false;
      v = gammaPSeries(a, x);
    }
  }
  const bool wantQ = upper != 0;
  return wantQ == isQ ? v : complementOf(v);
}

double gammaQ(double a, double x) {
  if (a == 0.0) return 0.0;
  if (x == 0.0) return 1.0;
  if (a == 1.0) return std::exp(-x);
  if (a == 0.5) return erfcRational(std::sqrt(x));
  return incompleteGamma(a, x, 1);
}

double gammaInvInitial(double a, double p, double q) {
  const bool qGiven = q != -1.0;
  if (!qGiven) q = 1.0 - p;
  // log1p keeps the digits of a small p that 1 - p would round away.
  const double lnQ = qGiven ? std::log(q) : log1pSafe(-p);
  if (a < 1.0) {
    const double lnB = logGamma(a) + lnQ;
    const double b = std::exp(lnB);
    // For small b the root is large and solves x = y - (1 - a) ln x approximately; the branches
    // below expand or iterate this relation, starting from x = y.
    const double y = -lnB;
    if (b <= 0.01) {
      const double am1 = a - 1.0;
      const double c1 = am1 * std::log(y);
      const double c1s = c1 * c1;
      const double c1c = c1s * c1;
      const double a2 = a * a;
      const double a3 = a2 * a;
      const double c2 = am1 * (1.0 + c1);
      const double c3 = am1 * (-c1s / 2.0 + (a - 2.0) * c1 + (3.0 * a - 5.0) / 2.0);
      const double c4 = am1 * (c1c / 3.0 - (3.0 * a - 5.0) * c1s / 2.0 + (a2 - 6.0 * a + 7.0) * c1 +
                               (11.0 * a2 - 46.0 * a + 47.0) / 6.0);
      const double c5 = am1 * (-c1c * c1 / 4.0 + (11.0 * a - 17.0) * c1c / 6.0 +
                               (-3.0 * a2 + 13.0 * a - 13.0) * c1s +
                               (2.0 * a3 - 25.0 * a2 + 72.0 * a - 61.0) * c1 / 2.0 +
                               (25.0 * a3 - 195.0 * a2 + 477.0 * a - 379.0) / 12.0);
      return y + c1 + c2 / y + c3 / (y * y) + c4 / (y * y * y) + c5 / (y * y * y * y);
    }
    const double u = y - (1.0 - a) * std::log(y);
    if (b < 0.15)
      return y - (1.0 - a) * std::log(u) -
             std::log((u * u + (6.0 - 2.0 * a) * u + (2.0 - a) * (3.0 - a)) /
                      (u * u + (5.0 - a) * u + 2.0));
    if (b < 0.35 || (b < 0.45 && a >= 0.3))
      return y - (1.0 - a) * std::log(u) - log1pSafe((1.0 - a) / (1.0 + u));
    if (b >= 0.35 && b <= 0.6 && a < 0.3) {
      const double t = std::exp(-b - kEulerGamma);
      return t * std::exp(t * std::exp(t));
    }
    // Near zero P is about x^a / Gamma(a + 1), which is solved for x in logarithms. For tiny b * q
    // the limit for small a and q is used instead.
    const double v = b * q > 1e-8 ? std::exp((std::log(p) + std::log(a) + logGamma(a)) / a)
                                   : std::exp(-(kEulerGamma + q / a));
    // Allows for the next series term, v / (1 - v/(a + 1)): a = 0.5, v = 0.3 gives 0.375.
    return 1.0 / (1.0 / v - 1.0 / (a + 1.0));
  }
  const double lnP = qGiven ? log1pSafe(-q) : std::log(p);
  double x0;
  // Small p for this shape, so the leading term of P suffices: a = 2, p = 0.01 has the limit 2.86
  // and gives sqrt(0.02), about 0.141.
  if (a < -0.62 * lnP) {
    x0 = std::exp(lnP / a + logGamma(a) / a + std::log(a) / a);
  } else {
    // s is the normal quantile of p; a given q is used directly, since a tiny one would be lost in
    // 1 - q.
    const double s = qGiven ? -normalInvStd(q) : normalInvStd(p);
    const double h = 1.0 / (2.0 * a);
    if (a <= 150.0) {
      const double rootH = std::sqrt(h);
      double w = 0.0;
      double sk = 1.0;  // s^k h^(k/2)
      for (const auto& row : kInitialRows) {
        w += sk * (row[0] + row[1] * h + row[2] * h * h);
        sk *= s * rootH;
      }
      x0 = a * w * w * w;
    } else {
      // Wilson-Hilferty: the cube root of x/a is nearly normal with mean 1 - d and variance d. For
      // a = 225, p = 0.5 this gives about 224.667.
      const double d = 1.0 / (9.0 * a);
      const double t = 1.0 - d + s * std::sqrt(d);
      x0 = a * t * t * t;
    }
  }
  // Far in the upper tail, one substitution into Q = x^(a-1) e^-x / Gamma(a) improves the value.
  if (x0 >= 2.2 * a + 3.0) x0 = (a - 1.0) * std::log(x0) - lnQ - logGamma(a);
  return x0;
}

double gammaInv(double a, double p, double start, int upper) {
  if (a == 1.0) return -log1pSafe(-p);
  if (a == 0.5) {
    const double e = erfInv(p);
    return e * e;
  }
  // Very close to 1 the opposite tail is solved for 1 - p, so the residual is measured against a
  // small target: p = 0.99999 with upper = 0 becomes Q = 1e-5.
  const bool nearOne = p > 0.9999;
  const double e = nearOne ? 1.0 - p : p;
  const bool solveP = nearOne ? upper != 0 : upper == 0;
  double x = start;
  if (start == -1.0) x = solveP ? gammaInvInitial(a, e, -1.0) : gammaInvInitial(a, 1.0 - e, e);

  double best = x;
  double bestResidual = 10.0;
  for (int i = 1; i <= 106; ++i) {
    const double g = (solveP ? incompleteGamma(a, x, 0) : gammaQ(a, x)) - e;
    // The first residual is not recorded, but best already holds the starting point; a NaN
    // residual fails the comparison and leaves best alone.
    if (i >= 2 && std::fabs(g) < bestResidual) {
      bestResidual = std::fabs(g);
      best = x;
    }
    double o = poissonTermRaw(a, x) * (a / x);
    // Q falls as x grows, so its derivative is the negated density.
    if (!solveP) o = -o;
    if (o == 0.0 || std::isnan(o)) break;
    // Halley's step divided through by the slope; (a - 1)/x - 1 is the second derivative over the
    // first, the same for P and Q.
    const double t = x - 2.0 * g / (2.0 * o - ((a - 1.0) / x - 1.0) * g);
    // Tested before the residual exit, so a settled step returns the newer point t, without
    // evaluating its residual.
    if (std::fabs(t - x) <= kHalleySettledStep * std::fabs(x) && t > 0.0) return t;
    if (bestResidual <= kEpsilon * e) break;
    x = t;
  }
  return best;
}

double gammaInvUpper(double a, double q) {
  // For q above one half, q - 1 is exact and log1p keeps the small root accurate.
  if (a == 1.0) return q <= 0.5 ? -std::log(q) : -log1pSafe(q - 1.0);
  if (a == 0.5) {
    // Q(1/2, x) = erfc(sqrt(x)), so the root is the square of the inverse.
    const double e = erfcInv(q);
    return e * e;
  }
  return gammaInv(a, q, -1.0, 1);
}

}  // namespace kelvo
