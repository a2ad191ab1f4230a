/*
 * Computes ln Gamma and builds the Poisson term, the binomial mass and ln B on it. For large
 * arguments these avoid subtracting big logarithms: stirlingError supplies the small remainder of
 * Stirling's formula and devianceTerm the distance from the mean. stirlingError never calls
 * logGamma, while logGamma calls it from 8 up, so the dependence runs one way. Repeated arguments
 * go through thread_local RecentValue objects, whose functions read only the values given as the
 * key; a new input to such a function must join its key.
 */
#include "kelvomod/numeric/special/GammaFunctions.h"

#include <array>
#include <cmath>

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/RecentValue.h"

namespace kelvo {
namespace {

// Rational approximations of ln Gamma on (0, 3]: A near 1, B near 2, C on (2, 3].
constexpr double kLgA_num[] = {5.4058524839061475, 201.17283904765537, 1557.3900560282782,
                               3743.5379711174996, 2656.030289072731, -345.9053270081915,
                               -730.1038817811354, -152.11103889489053, -7.057239553279993,
                               -0.018779192100721907};
constexpr double kLgA_den[] = {1.0, 62.176154907703804, 741.8371345206704, 2904.352787117292,
                               4494.513911447618, 2931.34732789441, 788.5812527964014,
                               77.30614002374985, 1.9218729524556253};
constexpr double kLgB_num[] = {-312.90939347321034, -3006.040094071494, -7117.762803996429,
                               -5535.020321599891, -1458.225984274407, -107.81457944634195,
                               -0.707628417390826, 0.005877167699924444};
constexpr double kLgB_den[] = {1.0, -158.14556641099998, -2655.243289468887, -9749.36192183246,
                               -11742.525322498115, -5224.492351463495, -821.3657152855959,
                               -34.47940915109643};
constexpr double kLgC_num[] = {-2.266786438166138, -29.907511646103828, -66.72197991305013,
                               -2.063975725136575, 62.08239808377191, 33.24858631079838,
                               5.362058736627363, 0.26453758918914383, 0.0026730135451229087};
constexpr double kLgC_den[] = {1.0, 25.69657438870062, 123.46789647375323, 189.61325507101878,
                               113.27059743840893, 27.704029458859964, 2.6485411594408865,
                               0.08276042744897276, 0.0004955148084238959};

// The second argument of polyEval is the degree, one less than the array's length: ten numerator
// entries give 9, nine denominator entries give 8.
double lgA(double x) { return polyEval(kLgA_num, 9, x) / polyEval(kLgA_den, 8, x); }
double lgB(double x) { return polyEval(kLgB_num, 7, x) / polyEval(kLgB_den, 7, x); }
double lgC(double x) { return polyEval(kLgC_num, 8, x) / polyEval(kLgC_den, 8, x); }

// stirlingError at 0..6 (0 by convention at 0).
constexpr double kStirlingTable[] = {0.0,
                                     0.08106146679532726,
                                     0.0413406959554093,
                                     0.02767792568499834,
                                     0.020790672103765093,
                                     0.016644691189821193,
                                     0.013876128823070748};

// Stirling series B_2k / (2k (2k-1)) x^-(2k-1), k = 1..10, as a polynomial in 1/x
// whose even entries are 0.
constexpr double kStirlingSeries[] = {0.0,
                                      1.0 / 12.0,
                                      0.0,
                                      -1.0 / 360.0,
                                      0.0,
                                      1.0 / 1260.0,
                                      0.0,
                                      -1.0 / 1680.0,
                                      0.0,
                                      1.0 / 1188.0,
                                      0.0,
                                      -691.0 / 360360.0,
                                      0.0,
                                      1.0 / 156.0,
                                      0.0,
                                      -3617.0 / 122400.0,
                                      0.0,
                                      43867.0 / 244188.0,
                                      0.0,
                                      -174611.0 / 125400.0};

// GAM1 of DiDonato and Morris, ACM TOMS Algorithm 708: 1/Gamma(1+a) - 1.
constexpr double kGam1P[] = {0.577215664901533,  -0.409078193005776,  -0.230975380857675,
                             0.0597275330452234, 0.0076696818164949,  -0.00514889771323592,
                             5.89597428611429e-4};
constexpr double kGam1Q[] = {1.0, 0.427569613095214, 0.158451672430138, 0.0261132021441447,
                             0.00423244297896961};
constexpr double kGam1R[] = {-0.422784335098468, -0.771330383816272, -0.244757765222226,
                             0.118378989872749,  9.30357293360349e-4, -0.0118290993445146,
                             0.00223047661158249, 2.66505979058923e-4, -1.32674909766242e-4};
constexpr double kGam1S[] = {1.0, 0.273076135303957, 0.0559398236957378};

}  // namespace

// ln Gamma is 0 at 1 and 2, so the ranges near these points factor out (x - 1) or (x - 2) and keep
// relative accuracy there.
double logGamma(double x) {
  if (x == 0.0) return kDoubleMax;
  // Here ln Gamma(1 + x) is negligible beside -ln x. Negative x also lands here and gives NaN from
  // the logarithm.
  if (x < kEpsilon) return -std::log(x);
  if (x == 1.0 || x == 2.0) return 0.0;
  if (x >= 8.0) return (x - 0.5) * std::log(x) - x + kLnSqrtTwoPi + stirlingError(x);
  // Below 0.7, ln Gamma(x) = ln Gamma(x + 1) - ln x moves the argument up into the range of A (y <
  // 1.5) or B (y up to 1.7).
  if (x < 0.5) {
    const double y = x + 1.0;
    return (1.0 - y) * lgA(y) - std::log(x);
  }
  if (x < 0.7) {
    const double y = x + 1.0;
    return y * (y - 2.0) * (y - 1.0) * lgB(y) - std::log(x);
  }
  if (x < 1.5) return (1.0 - x) * lgA(x);
  if (x <= 2.0) return x * (x - 2.0) * (x - 1.0) * lgB(x);
  if (x <= 3.0) return (x - 2.0) * lgC(x);
  double r = 1.0;
  // Steps down by Gamma(x) = (x - 1) Gamma(x - 1) until x is in (2, 3], at most five times as x <
  // 8. For 5.5: r = 4.5 * 3.5 * 2.5 = 39.375 and x = 2.5, so Gamma = 39.375 * 1.32934 = 52.34.
  while (x > 3.0) {
    x -= 1.0;
    r *= x;
  }
  return (x - 2.0) * lgC(x) + std::log(r);
}

double stirlingStep(double x) { return (x + 0.5) * log1pSafe(1.0 / x) - 1.0; }

namespace {

// An asymptotic series, accurate only for large enough x, so callers keep x >= 6. At 6: 1/72 -
// 1/77760 + ... = 0.0138761, the table's last entry.
double stirlingSeries(double x) { return polyEval(kStirlingSeries, 19, 1.0 / x); }

// Below 6: the steps up to x + n >= 6, then the series there.
double stirlingErrorBelowSix(double x) {
  double s = 0.0;
  // For x = 2.5 this adds the steps at 2.5, 3.5, 4.5 and 5.5 and leaves x = 6.5 for the series.
  while (x < 6.0) {
    s += stirlingStep(x);
    x += 1.0;
  }
  return s + stirlingSeries(x);
}

}  // namespace

double stirlingError(double x) {
  if (x < 0.0) return kDoubleMax;
  // Negative x has already returned, so the index stays within 0..6.
  if (x <= 6.0 && x == std::floor(x)) return kStirlingTable[static_cast<int>(x)];
  if (x >= 6.0) return stirlingSeries(x);
  static thread_local RecentValue<1> recent;
  return recent.get({x}, [x] { return stirlingErrorBelowSix(x); });
}

double devianceTerm(double x, double m) {
  const double v = (x - m) / (x + m);
  // With ln(x/m) = 2 atanh(v), the leading parts combine exactly into v (x - m), leaving only a
  // small correction; the direct form would cancel. For x = 11, m = 10: v = 1/21, and 0.047619 +
  // 0.000793 = 0.048412. The bound 0.2 means x/m between 2/3 and 3/2.
  if (std::fabs(v) <= 0.2) return v * (x - m) + (2.0 * x * atanhSeries(v) - 2.0 * x * v);
  return x * std::log(x / m) + m - x;
}

double poissonTermRaw(double a, double x) {
  if (x == 0.0) return a == 0.0 ? 1.0 : 0.0;
  // Saddle-point form: for a = x = 2 the deviance is 0 and e^-0.04134 / sqrt(4 pi) = 0.27067 = 2
  // e^-2. The bound also keeps a = 0 away from the division and from devianceTerm's logarithm.
  if (std::fmin(a, x) > 1.1)
    return std::exp(-(stirlingError(a) + devianceTerm(a, x))) / sqrtWrap(kTwoPi * a);
  return compensatedExp({a * std::log(x), -x, -logGamma(a + 1.0)});
}

double reciprocalGammaMinusOne(double a) {
  if (a < 0.5) return a * polyEval(kGam1P, 6, a) / polyEval(kGam1Q, 4, a);
  // From 0.5 up, Gamma(1 + a) = a Gamma(1 + t) brings the argument to t in [-0.5, 0]. The factor t
  // makes the result exactly 0 at a = 1; at a = 0.5, t/a = -1 and the quotient is -0.12838, giving
  // 0.12838.
  const double t = a - 1.0;
  return (t / a) * polyEval(kGam1R, 8, t) / polyEval(kGam1S, 2, t);
}

namespace {

// The terms of the saddle-point mass that depend on n and k alone: the
// Stirling errors of n, k, n - k and the halved logarithms, signed.
std::array<double, 6> binomialShapeTerms(double n, double k) {
  static thread_local RecentValue<2, std::array<double, 6>> recent;
  return recent.get({n, k}, [n, k] {
    return std::array<double, 6>{stirlingError(n),     -stirlingError(k),
                                 -stirlingError(n - k), 0.5 * std::log(n),
                                 -0.5 * std::log(k),    -0.5 * std::log(n - k)};
  });
}

// The terms whose sum is the logarithm of the saddle-point binomial mass.
std::array<double, 9> binomialSaddlePointTerms(double n, double k, double p) {
  // Needs 0 < k < n, as the shape terms take ln k and ln(n - k). For n = 2, k = 1, p = 0.5 both
  // deviances are 0 and 0.04134 - 0.16212 + 0.34657 - 0.91894 = -0.69315 = ln 0.5.
  const std::array<double, 6> s = binomialShapeTerms(n, k);
  return {s[0], s[1], -devianceTerm(k, n * p), s[2], -devianceTerm(n - k, n * (1.0 - p)),
          s[3], s[4], s[5], -kLnSqrtTwoPi};
}

}  // namespace

double binomialSaddlePoint(double n, double k, double p, double extraLog) {
  const auto t = binomialSaddlePointTerms(n, k, p);
  // extraLog joins the sum before the exponential, so a large factor can offset a mass that would
  // underflow by itself.
  return compensatedExp({t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], extraLog});
}

double binomialSaddlePointLog(double n, double k, double p) {
  double sum = 0.0;
  double err = 0.0;
  for (double t : binomialSaddlePointTerms(n, k, p)) {
    // The rounding error must be taken from the sum before t is added to it.
    err += twoSumError(sum, t);
    sum += t;
  }
  return sum + err;
}

namespace {

// ln B(p, q) for p <= q, neither 1.
double logBetaOrdered(double p, double q) {
  // With both arguments up to 8 the logGamma values are moderate and can be subtracted directly.
  if (q <= 8.0) return logGamma(p) + (logGamma(q) - logGamma(p + q));
  if (p > 8.0)
    return -p * log1pSafe(q / p) - q * log1pSafe(p / q) + kLnSqrtTwoPi +
           0.5 * std::log((p + q) / (p * q)) + stirlingError(p) +
           (stirlingError(q) - stirlingError(p + q));
  // Here p <= 8 < q: ln Gamma(q) - ln Gamma(p + q) is expanded by Stirling's formula so that its
  // large parts cancel on paper, not in rounding.
  return logGamma(p) + (stirlingError(q) - stirlingError(p + q)) + 0.5 * log1pSafe(p / q) + p -
         p * std::log(p + q) - q * log1pSafe(p / q);
}

}  // namespace

double logBeta(double a, double b) {
  // B(1, b) = 1/b exactly; B is symmetric, so the next line mirrors it.
  if (a == 1.0) return -std::log(b);
  if (b == 1.0) return -std::log(a);
  // Ordering meets logBetaOrdered's precondition and gives (a, b) and (b, a) the same key.
  const double p = std::fmin(a, b);
  const double q = std::fmax(a, b);
  static thread_local RecentValue<2> recent;
  return recent.get({p, q}, [p, q] { return logBetaOrdered(p, q); });
}

// May underflow to 0 where logBeta is still finite, so products of extreme factors are better
// summed as logarithms.
double betaFunction(double a, double b) { return std::exp(logBeta(a, b)); }

}  // namespace kelvo
