#include "kelvomod/numeric/special/IncompleteBeta.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "kelvomod/numeric/special/ContinuedFraction.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"
#include "kelvomod/numeric/special/GammaFunctions.h"
#include "kelvomod/numeric/special/IncompleteGamma.h"
#include "kelvomod/numeric/special/RecentValue.h"

namespace kelvo {
namespace {

// Polynomials e_1(b)..e_8(b) of the large-a expansion, constant term first;
// e_0(b) = (b - 1)/24.
constexpr double kE1[] = {0.0012152777777777778, -0.0020833333333333333, 0.0008680555555555555};
constexpr double kE2[] = {-3.2035383597883595e-05, 7.061563051146384e-05, -5.063657407407407e-05,
                          1.2056327160493826e-05};
constexpr double kE3[] = {8.202608300264551e-07, -2.0897633744855966e-06, 1.9476709472369195e-06,
                          -8.037551440329218e-07, 1.2558674125514404e-07};
constexpr double kE4[] = {-2.0835982071876168e-08, 5.8392398028176384e-08, -6.369041877939447e-08,
                          3.450645224010386e-08,   -9.419005594135802e-09, 1.0465561771262003e-09};
constexpr double kE5[] = {5.281609967721337e-10,  -1.5861487128460714e-09, 1.925051202821589e-09,
                          -1.232942848671533e-09, 4.4582462545435557e-10,  -8.721301476051669e-11,
                          7.267751230043057e-12};
constexpr double kE6[] = {-1.3380902920268335e-11, 4.2400586543043315e-11, -5.568192566232827e-11,
                          4.003490430283252e-11,   -1.7257448337433193e-11, 4.5077361795862295e-12,
                          -6.662105294206136e-13,  4.326042398835153e-14};
constexpr double kE7[] = {3.389576851489321e-13,   -1.1219379578394035e-12, 1.5671058697878986e-12,
                          -1.2282459818942528e-12, 5.986592369068807e-13,   -1.8775024010944564e-13,
                          3.7312115689953195e-14,  -4.326042398835153e-15,  2.253147082726642e-16};
constexpr double kE8[] = {-8.585996549822947e-15, 2.947803854668558e-14,  -4.3296294615495955e-14,
                          3.631578251286476e-14,  -1.941200467259431e-14, 6.92579893291736e-15,
                          -1.662822547052262e-15, 2.6086436224457346e-16, -2.440909339620529e-17,
                          1.0431236494104825e-18};
constexpr const double* kEPolys[] = {kE1, kE2, kE3, kE4, kE5, kE6, kE7, kE8};

// ln x, through log1p(-y) where x is close to 1.
double logX(double x, double y) { return x >= 0.99 ? log1pSafe(-y) : std::log(x); }

// x^a y^b / B(a, b), from the density on whichever side keeps x away from 1.
double betaPrefix(double a, double b, double x, double y) {
  return x > 0.99 ? x * y * betaDensity(b, a, y) : x * y * betaDensity(a, b, x);
}

// The incomplete beta of the exchanged problem (both tails) after the case
// analysis; `lower` holds I, `complement` 1 - I of the problem as computed.
struct Tails {
  double lower;
  double complement;
};
Tails fromLower(double v) { return {v, complementOf(v)}; }
Tails fromComplement(double v) { return {complementOf(v), v}; }

// Both shapes above 1.
Tails bothShapesLarge(double a, double b, double x, double y, bool& exchanged) {
  const double a0 = a;
  const double b0 = b;
  double lambda = b > a ? a - (a + b) * x : (a + b) * y - b;
  if (lambda < 0.0) {
    std::swap(a, b);
    std::swap(x, y);
    lambda = std::fabs(lambda);
    exchanged = true;
  }
  if (b < 40.0) {
    if (b * x <= 0.7) return fromLower(betaPowerSeries(a, b, x, y));
    int n = static_cast<int>(b);
    // A fractional b leaves a power series in its fractional part that needs
    // about 40 / ln(1/x) terms; here, below the mean (lambda >= 0), the
    // continued fraction settles in far fewer. A whole b keeps the finite
    // upward sum, exact for the whole shapes of the discrete families.
    if (n != b && x <= 0.7) return fromLower(betaContinuedFraction(a, b, x, y));
    double bBar = b - n;
    if (bBar == 0.0) {
      bBar = 1.0;
      n -= 1;
    }
    double w = betaUpwardSum(bBar, a, y, x, n);
    if (x <= 0.7) w += betaPowerSeries(a, bBar, x, y);
    else if (a <= 15.0)
      w += betaUpwardSum(a, bBar, x, y, 20) + betaLargeASmallB(a + 20.0, bBar, x, y);
    else w += betaLargeASmallB(a, bBar, x, y);
    return fromLower(w);
  }
  if (std::fmin(a, b) > 10000.0 && (x >= 0.97 * a0 / (a0 + b0) || y <= 1.03 * b0 / (a0 + b0)))
    return fromLower(betaAsymptoticLarge(a, b, lambda));
  return fromLower(betaContinuedFraction(a, b, x, y));
}

// At least one shape at most 1.
Tails smallShape(double a, double b, double x, double y, bool& exchanged) {
  if (x > 0.5) {
    std::swap(a, b);
    std::swap(x, y);
    exchanged = true;
  }
  // The complement through the upward sum and the large-a expansion.
  const auto upwardComplement = [&] {
    return betaUpwardSum(b, a, y, x, 20) + betaLargeASmallB(b + 20.0, a, y, x);
  };
  if (std::fmax(a, b) <= 1.0) {
    if (a < std::fmin(b, 0.2) && a * std::log(x) > std::log(0.9))
      return fromComplement(x < 0.3 ? upwardComplement() : betaPowerSeries(b, a, y, x));
    return fromLower(betaPowerSeries(a, b, x, y));
  }
  if (b <= 1.0) return fromLower(betaPowerSeries(a, b, x, y));
  if (x >= 0.3) return fromComplement(betaPowerSeries(b, a, y, x));
  if (x < 0.1 && a * std::log(b * x) <= std::log(0.7))
    return fromLower(betaPowerSeries(a, b, x, y));
  return fromComplement(b > 15.0 ? betaLargeASmallB(b, a, y, x) : upwardComplement());
}

}  // namespace

double incompleteBeta(double a, double b, double x, int upper) {
  Tails t;
  if (x == 0.0) {
    t = {0.0, 1.0};
  } else if (x == 1.0) {
    t = {1.0, 0.0};
  } else if (std::fmax(a, b) < 4.930380657631324e-32) {
    t = {b / (a + b), a / (a + b)};
  } else if (b == 1.0) {
    // I = x^a. Close to 1 the complement is -expm1(a ln x); the power itself
    // is kept for I, as 1 + expm1(a ln x) would lose a small x^a entirely.
    const double power = std::pow(x, a);
    t = x > 0.9 ? Tails{power, -expm1Safe(a * std::log(x))} : fromLower(power);
  } else if (a == 1.0) {
    // 1 - I = (1 - x)^b, through log1p(-x) near 0 where I = -expm1(b log1p(-x)).
    if (x < 0.1) {
      const double l = b * log1pSafe(-x);
      t = {-expm1Safe(l), std::exp(l)};
    } else {
      t = fromComplement(std::pow(1.0 - x, b));
    }
  } else if (a == 0.5 && b == 0.5) {
    const double beta = betaFunction(a, b);
    t = fromLower(x >= 0.9 ? 1.0 - 2.0 * std::asin(std::sqrt(1.0 - x)) / beta
                           : 2.0 * std::asin(std::sqrt(x)) / beta);
  } else {
    const double y = (1.0 - x) + twoSumError(1.0, -x);
    bool exchanged = false;
    t = std::fmin(a, b) > 1.0 ? bothShapesLarge(a, b, x, y, exchanged)
                              : smallShape(a, b, x, y, exchanged);
    if (exchanged) std::swap(t.lower, t.complement);
  }
  return upper ? t.complement : t.lower;
}

double betaDensity(double a, double b, double x) {
  if (x == 0.0 || x == 1.0) return 0.0;
  if (std::fmin(a, b) > 1.0) {
    static thread_local RecentValue<1> logShapeSum;
    const double m = a + b - 1.0;
    return binomialSaddlePoint(a + b - 2.0, a - 1.0, x,
                               logShapeSum.get({m}, [m] { return std::log(m); }));
  }
  return compensatedExp({(b - 1.0) * log1pSafe(-x), (a - 1.0) * std::log(x), -logBeta(a, b)});
}

double betaPowerSeries(double a, double b, double x, double y) {
  // 1/a + sum of u_k = t_k / (a + k), t_k = (1 - b)(1 - b/2)...(1 - b/k) x^k,
  // where u_k = u_(k-1) (k - b) x (a + k - 1) / (k (a + k)). The terms go in
  // pairs that share one division, unless the pair's denominator overflows
  // (a beyond about 1e150).
  double u = (1.0 - b) * x / (a + 1.0);
  double s = u + 1.0 / a;
  for (int k = 2; k <= kSeriesTermLimit; k += 2) {
    const double n1 = (k - b) * x * (a + k - 1.0);
    const double d1 = k * (a + k);
    const double n2 = (k + 1.0 - b) * x * (a + k);
    const double d2 = (k + 1.0) * (a + k + 1.0);
    const double denominator = d1 * d2;
    double first;
    if (std::isfinite(denominator)) {
      const double shared = 1.0 / denominator;
      first = u * (n1 * d2 * shared);
      u *= n1 * n2 * shared;
    } else {
      first = u * (n1 / d1);
      u = first * (n2 / d2);
    }
    s += first;
    s += u;
    if (std::fabs(u) * (a + k + 1.0) < 10.0 * kEpsilon * std::fabs(s) || !std::isfinite(u)) break;
  }
  return compensatedExp({a * logX(x, y), -logBeta(a, b)}) * s;
}

double betaUpwardSum(double a, double b, double x, double y, int n) {
  const double r = betaPrefix(a, b, x, y) / a;
  if (n <= 1 || r == 0.0) return r;
  // The terms up to index k are summed untested; k is compared as a double
  // before any conversion.
  int k = n - 1;
  if (b > 1.0 && y >= 1e-4) {
    const double limit = (b - 1.0) * x / y - a;
    if (limit < k) k = limit < 1.0 ? 0 : static_cast<int>(limit);
  }
  // Term i is w_i x^i, w_0 = 1 and w_i = w_(i-1) (a + b + i - 1) / (a + i):
  // each term from the last by one ratio.
  double term = 1.0;
  double sum = 1.0;
  for (int i = 1; i < n; ++i) {
    term *= (a + b + i - 1.0) * x / (a + i);
    sum += term;
    if (i > k && std::fabs(term) < kEpsilon * std::fabs(sum)) break;
  }
  return r * sum;
}

double betaContinuedFraction(double a, double b, double x, double y) {
  const double h = a - (a + b) * x;
  const double k = lentzFraction(
      [&](int n) {
        if (n == 1) return std::pair{1.0, a * (h + 1.0) / (a + 1.0)};
        const double m = n - 1;
        const double s = a + 2.0 * m - 1.0;
        const double alpha = (a + m - 1.0) * (a + b + m - 1.0) * m * (b - m) * x * x / (s * s);
        const double beta =
            m + m * (b - m) * x / s + (a + m) * (h + 1.0 + m * (1.0 + y)) / (s + 2.0);
        return std::pair{alpha, beta};
      },
      kEpsilon);
  return betaPrefix(a, b, x, y) * k;
}

void betaLargeACoefficients(double b, double x, double y, BetaLargeACoefficients& c) {
  const double u = -logX(x, y);
  double e[9];
  e[0] = 0.041666666666666664 * (b - 1.0);
  for (int j = 1; j <= 8; ++j) e[j] = polyEval(kEPolys[j - 1], j + 1, b);
  // u^(b + 1 + 2j) from one power; u^-k by repeated division.
  double powerOfU[9];
  powerOfU[0] = std::pow(u, b + 1.0);
  for (int j = 1; j <= 8; ++j) powerOfU[j] = powerOfU[j - 1] * u * u;
  double inversePowerOfU = 1.0;
  for (int k = 0; k < 16; ++k) {
    const int j0 = k < 2 ? 0 : k / 2;
    double ck = 0.0;
    for (int j = j0; j <= 8; ++j) {
      const double power = b + 1.0 + 2.0 * j;
      double falling = 1.0;
      for (int f = 0; f < k; ++f) falling *= power - f;
      ck += e[j] * falling * powerOfU[j];
    }
    c[k] = ck * inversePowerOfU;
    inversePowerOfU /= u;
  }
}

double betaLargeASmallB(double a, double b, double x, double y) {
  const double nu = a + (b - 1.0) / 2.0;
  const double l = logX(x, y);
  BetaLargeACoefficients c;
  betaLargeACoefficients(b, x, y, c);
  const double prefix = compensatedExp({nu * l, -std::log(nu), -logBeta(a, b)});
  return incompleteGamma(b, -nu * l, 1) + prefix * polyEval(c.data(), 15, 1.0 / nu);
}

// Routine BASYM of ACM TOMS Algorithm 708 (DiDonato and Morris), 20 terms.
double betaAsymptoticLarge(double a, double b, double lambda) {
  constexpr int kTerms = 20;
  constexpr double e0 = 1.1283791670955126;   // 2/sqrt(pi)
  constexpr double e1 = 0.3535533905932738;   // 2^(-3/2)
  constexpr double quarterRootPi = 0.443113462726379;  // sqrt(pi)/4
  const double f = -a * log1pMinusX(-lambda / a) - b * log1pMinusX(lambda / b);
  const double t = std::exp(-f);
  if (t == 0.0) return 0.0;
  const double z0 = std::sqrt(f);
  const double z = 0.5 * (z0 / e1);
  const double z2 = f + f;
  double h, r0, r1, w0;
  if (a < b) {
    h = a / b;
    r0 = 1.0 / (1.0 + h);
    r1 = (b - a) / b;
    w0 = 1.0 / std::sqrt(a * (1.0 + h));
  } else {
    h = b / a;
    r0 = 1.0 / (1.0 + h);
    r1 = (b - a) / a;
    w0 = 1.0 / std::sqrt(b * (1.0 + h));
  }
  // 1-based work arrays as in the published routine.
  double a0[kTerms + 2] = {}, b0[kTerms + 2] = {}, c[kTerms + 2] = {}, d[kTerms + 2] = {};
  a0[1] = (2.0 / 3.0) * r1;
  c[1] = -0.5 * a0[1];
  d[1] = -c[1];
  double j0 = quarterRootPi * erfcScaled(z0);
  double j1 = e1;
  double sum = j0 + d[1] * w0 * j1;
  double s = 1.0;
  const double h2 = h * h;
  double hn = 1.0;
  double w = w0;
  double znm1 = z;
  double zn = z2;
  for (int n = 2; n <= kTerms; n += 2) {
    hn *= h2;
    a0[n] = 2.0 * r0 * (1.0 + h * hn) / (n + 2.0);
    const int np1 = n + 1;
    s += hn;
    a0[np1] = 2.0 * r1 * s / (n + 3.0);
    for (int i = n; i <= np1; ++i) {
      const double r = -0.5 * (i + 1.0);
      b0[1] = r * a0[1];
      for (int m = 2; m <= i; ++m) {
        double bsum = 0.0;
        for (int j = 1; j < m; ++j) bsum += (j * r - (m - j)) * a0[j] * b0[m - j];
        b0[m] = r * a0[m] + bsum / m;
      }
      c[i] = b0[i] / (i + 1.0);
      double dsum = 0.0;
      for (int j = 1; j < i; ++j) dsum += d[i - j] * c[j];
      d[i] = -(dsum + c[i]);
    }
    j0 = e1 * znm1 + (n - 1.0) * j0;
    j1 = e1 * zn + n * j1;
    znm1 *= z2;
    zn *= z2;
    w *= w0;
    const double t0 = d[n] * w * j0;
    w *= w0;
    const double t1 = d[np1] * w * j1;
    sum += t0 + t1;
    if (std::fabs(t0) + std::fabs(t1) <= kEpsilon * sum) break;
  }
  const double lo = std::fmin(a, b);
  const double hi = std::fmax(a, b);
  return e0 * t * std::exp(-(stirlingError(lo) + stirlingError(hi) - stirlingError(a + b))) * sum;
}

double betaIncInvInitial(double a, double b, double p) {
  const double y = -normalInvStd(p);
  const double r = (y * y - 3.0) / 6.0;
  const double s = 1.0 / (2.0 * a - 1.0);
  const double t = 1.0 / (2.0 * b - 1.0);
  const double h = 2.0 / (s + t);
  if (std::fmin(a, b) > 1.0) {
    const double w =
        y * std::sqrt(h + r) / h - (t - s) * (r + 0.8333333333333334 - 2.0 / (3.0 * h));
    return a / (a + b * std::exp(2.0 * w));
  }
  const double ninth = 1.0 / (9.0 * b);
  const double c = 1.0 - ninth + y * std::sqrt(ninth);
  const double tt = 2.0 * b * c * c * c;
  if (tt < 0.0) return -expm1Safe((std::log(b) + logBeta(a, b) + log1pSafe(-p)) / b);
  const double u = 4.0 * a + 2.0 * b - 2.0;
  if (tt < u) return 1.0 - 2.0 / (u / tt + 1.0);
  return std::exp((std::log(a) + logBeta(a, b) + std::log(p)) / a);
}

double betaIncInv(double a, double b, double p, double start, int upper) {
  if (p == 0.0) return upper ? 1.0 : 0.0;
  if (p == 1.0) return upper ? 0.0 : 1.0;
  if (a == 0.5 && b == 0.5) {
    // I_x = (2/pi) asin(sqrt x): sin^2(pi t/2) is x when t = p <= 1/2, else
    // 1 - x with t = 1 - p, each without cancellation.
    const double s = std::sin(kPi / 2.0 * std::fmin(p, 1.0 - p));
    const double nearEnd = s * s;
    return (p <= 0.5) == (upper == 0) ? nearEnd : 1.0 - nearEnd;
  }
  const bool reflected = p > 0.5;
  if (reflected) {
    p = 1.0 - p;
    std::swap(a, b);
  }
  double x = start == -1.0 ? betaIncInvInitial(a, b, p) : start;
  // The iteration needs a start strictly inside (0, 1), where the density is
  // not 0.
  if (std::isnan(x)) x = 0.5;
  else if (x >= 1.0) x = 0.999999;
  else if (x <= 0.0) x = 1e-6;

  // The accuracy 10^e, e = max(-300, 2 (-13 - 5/a^2 - p^-0.2)), capped at
  // 2^-104; from e = -31.3 up the cap holds (10^-31.3 > 2^-104) and the power
  // is skipped.
  constexpr double kAccuracyCap = 4.930380657631324e-32;
  const double accuracyExponent =
      std::fmax(-300.0, 2.0 * (-13.0 - 5.0 / (a * a) - std::pow(p, -0.2)));
  const double acu = accuracyExponent >= -31.3
                         ? kAccuracyCap
                         : std::fmin(std::pow(10.0, accuracyExponent), kAccuracyCap);
  double err = incompleteBeta(a, b, x, 0) - p;
  double density = betaDensity(a, b, x);
  double best = x;
  double bestResidual = std::fabs(err);
  double previousR = 0.0;
  double lastStep = 1.0;
  double bound = 1.0;
  for (int iteration = 0; iteration < 500; ++iteration) {
    if (density == 0.0 || std::isnan(density)) break;
    // Halley's correction of the Newton step r (the density's logarithmic
    // derivative is (a - 1)/x - (b - 1)/(1 - x)) when it stays moderate;
    // it cuts the number of incomplete beta evaluations.
    double r = err / density;
    const double halley = 1.0 - 0.5 * r * ((a - 1.0) / x - (b - 1.0) / (1.0 - x));
    const bool halleyStep = halley > 0.5 && halley < 2.0;
    if (halleyStep) r /= halley;
    if (previousR * r <= 0.0)
      bound = std::fmax(std::fabs(lastStep), std::numeric_limits<double>::min());
    double s = r;
    bool found = false;
    for (int tries = 0; tries < 700; ++tries) {
      if (std::fabs(s) < bound && x - s > 0.0 && x - s < 1.0) {
        found = true;
        break;
      }
      s /= 3.0;
    }
    if (!found || bound <= acu || std::fabs(r) <= acu || x - s == x) break;
    if (halleyStep && s == r && std::fabs(s) <= kHalleySettledStep * std::fmin(x, 1.0 - x)) {
      best = x - s;
      break;
    }
    previousR = r;
    if (std::fabs(s) <= 0.5 * kEpsilon * std::fabs(x)) break;
    x -= s;
    lastStep = s;
    err = incompleteBeta(a, b, x, 0) - p;
    density = betaDensity(a, b, x);
    if (std::fabs(err) < bestResidual) {
      bestResidual = std::fabs(err);
      best = x;
    }
  }
  if (reflected != (upper != 0)) best = 1.0 - best;
  return std::clamp(best, 0.0, 1.0);
}

}  // namespace kelvo
