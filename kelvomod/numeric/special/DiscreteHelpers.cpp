#include "kelvomod/numeric/special/DiscreteHelpers.h"

#include <algorithm>
#include <cmath>

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"
#include "kelvomod/numeric/special/GammaFunctions.h"
#include "kelvomod/numeric/special/IncompleteBeta.h"
#include "kelvomod/numeric/special/IncompleteGamma.h"
#include "kelvomod/numeric/special/NormalHelpers.h"

namespace kelvo {
namespace {

// Integer bisection between lo and hi for the least k with F(k) >= u: an exact
// hit returns at once; it stops when the ends are adjacent, when they can no
// longer be told apart above 2^52, or after maxHalvings.
template <typename Cdf>
double bisectCount(Cdf F, double lo, double hi, double u, int maxHalvings) {
  for (int i = 0; i < maxHalvings && hi - lo > 1.0; ++i) {
    if (hi > 4503599627370496.0 && (hi - lo) / hi <= kEpsilon) break;
    const double m = std::floor((lo + hi) / 2.0);
    const double f = F(m);
    if (f == u) return m;
    if (f > u) hi = m;
    else lo = m;
  }
  return u < F(lo) ? lo : hi;
}

// Enough halvings or doublings to cross the whole range of doubles.
constexpr int kRangeSteps = 1100;

// Below 2^52 every count and its neighbours are distinct doubles.
constexpr double kExactCountLimit = 4503599627370496.0;
// The unbounded families are walked from their guess below this mean; their
// quantiles then stay far below kExactCountLimit.
constexpr double kWalkMeanLimit = 1e15;

// The least k in [lo, hi] with F(k) >= u (hi when there is none below it),
// searched from the guess k0: steps of 1, 2, 4, ... away from the guess until
// u is bracketed, then bisection of the bracket. For a nondecreasing F this
// is the k a bisection of the whole range finds, in a few evaluations of F
// when the guess is close. The counts must lie below kExactCountLimit.
template <typename Cdf>
double searchCountFrom(Cdf F, double k0, double lo, double hi, double u) {
  double below;  // F(below) < u
  double above;  // F(above) >= u
  double step = 1.0;
  above = below = std::clamp(std::floor(k0), lo, hi);
  if (F(above) >= u) {
    for (;;) {
      if (above <= lo) return lo;
      const double k = std::fmax(lo, above - step);
      if (F(k) < u) {
        below = k;
        break;
      }
      above = k;
      step *= 2.0;
    }
  } else {
    for (;;) {
      if (below >= hi) return hi;
      const double k = std::fmin(hi, below + step);
      if (F(k) >= u) {
        above = k;
        break;
      }
      below = k;
      step *= 2.0;
    }
  }
  while (above - below > 1.0) {
    const double m = std::floor((below + above) / 2.0);
    if (F(m) >= u) above = m;
    else below = m;
  }
  return above;
}

// The least k in [lo, hi] with F(k) >= u, walked from k0, where the
// cumulative value f0 and the mass m0 are known: the masses of the
// neighbours follow from massRatioUp(k) = P(k + 1) / P(k) and the cumulative
// values from adding or taking off masses. Such sums agree with F to far
// below kWalkTolerance times the largest value involved (the masses F is
// built from are good to about |ln P| times the rounding unit, which deep in
// a tail reaches 1e-12). A comparison with u closer than that, a walk longer
// than kWalkSteps, or a start mass or u near the subnormal doubles leave the
// answer to searchCountFrom over F itself: the result is the k that F gives.
template <typename Cdf, typename MassRatioUp>
double walkCountFrom(Cdf F, MassRatioUp massRatioUp, double k0, double f0, double m0, double lo,
                     double hi, double u) {
  constexpr int kWalkSteps = 64;
  constexpr double kWalkTolerance = 1e-9;
  // Masses and probabilities far above the subnormal doubles, where sums
  // keep their relative precision.
  constexpr double kWalkLeast = 1e-280;
  if (!(m0 >= kWalkLeast && u >= kWalkLeast && std::isfinite(m0) && k0 >= lo && k0 <= hi))
    return searchCountFrom(F, k0, lo, hi, u);
  double k = k0;
  double f = f0;  // about F(k)
  double m = m0;  // about P(k)
  int steps = 0;
  if (f >= u) {
    for (; steps < kWalkSteps && k > lo && f - m >= u; ++steps) {
      f -= m;
      k -= 1.0;
      m /= massRatioUp(k);
    }
  } else {
    for (; steps < kWalkSteps && k < hi && f < u; ++steps) {
      m *= massRatioUp(k);
      k += 1.0;
      f += m;
    }
  }
  const double tolerance =
      kWalkTolerance * std::fmax(std::fmax(f0, f), std::fmax(u, std::fmax(m0, m)));
  const bool clear = steps < kWalkSteps && m > 0.0 && std::isfinite(m) && f - u > tolerance &&
                     (k == lo || u - (f - m) > tolerance);
  return clear ? k : searchCountFrom(F, k, lo, hi, u);
}

// The count near which F reaches u for a count family of the given mean,
// standard deviation and skewness: the normal quantile with the
// Cornish-Fisher skewness term, corrected for continuity; the mean itself
// when the moments give no finite guess.
double countQuantileGuess(double mean, double sd, double skewness, double u) {
  const double z = normalInvStd(u);
  const double guess = std::ceil(mean - 0.5 + sd * (z + skewness * (z * z - 1.0) / 6.0));
  return std::isfinite(guess) ? guess : mean;
}

// The search of the unbounded families: from the start h, double until F
// exceeds u, then bisect.
template <typename Cdf>
double searchUnbounded(Cdf F, double h, double u, int maxHalvings) {
  h = std::fmax(1.0, h);
  double lo = 0.0;
  if (F(h) <= u) {
    lo = h;
    for (int i = 0; i < kRangeSteps && F(h) <= u; ++i) {
      lo = h;
      h *= 2.0;
    }
  }
  if (F(lo) >= u) return lo;
  return bisectCount(F, lo, h, u, maxHalvings);
}

struct HypergeometricRange {
  double lo, hi;
};
HypergeometricRange hypergeometricRange(double n, double K, double N) {
  return {std::fmax(0.0, n - N + K), std::fmin(n, K)};
}

// ln of the binomial mass at the whole count k of n trials, 0 < p < 1.
double binomialLogMass(double n, double p, double k) {
  if (k == 0.0) return n * log1pSafe(-p);
  if (k == n) return n * std::log(p);
  return binomialSaddlePointLog(n, k, p);
}

// Terms of the logarithmic series are summed while they matter; the bound only
// guards shapes at or above 1.
constexpr long kLogSeriesTermLimit = 100000000;

}  // namespace

double binomialCdf(double n, double p, double k) {
  if (n < k) return 1.0;
  if (k < 0.0) return 0.0;
  k = roundHalfUp(k);
  n = roundHalfUp(n);
  if (p == 0.0) return 1.0;
  if (p == 1.0) return k < n ? 0.0 : 1.0;
  if (k == 0.0) return std::exp(n * log1pSafe(-p));
  if (k >= n) return 1.0;
  return incompleteBeta(k + 1.0, n - k, p, 1);
}

double binomialPmf(double n, double p, double k) {
  if (n < k || k < 0.0) return 0.0;
  k = roundHalfUp(k);
  n = roundHalfUp(n);
  if (n == 0.0) return 1.0;
  if (k == 0.0) return std::exp(n * log1pSafe(-p));
  if (k == n) return std::exp(n * std::log(p));
  if (p == 0.0 || p == 1.0) return 0.0;
  return binomialSaddlePoint(n, k, p, 0.0);
}

double binomialInv(double n, double p, double u) {
  n = roundHalfUp(n);
  if (u == 0.0 || p == 0.0) return 0.0;
  if (u == 1.0 || p == 1.0) return n;
  const auto F = [&](double k) { return binomialCdf(n, p, k); };
  if (n < kExactCountLimit) {
    const double sd = std::sqrt(n * p * (1.0 - p));
    const double k0 = std::clamp(countQuantileGuess(n * p, sd, (1.0 - 2.0 * p) / sd, u), 0.0, n);
    const double odds = p / (1.0 - p);
    const auto massRatioUp = [&](double k) { return (n - k) / (k + 1.0) * odds; };
    return walkCountFrom(F, massRatioUp, k0, F(k0), binomialPmf(n, p, k0), 0.0, n, u);
  }
  if (u <= std::exp(n * log1pSafe(-p))) return 0.0;
  if (u <= F(1.0)) return 1.0;
  if (u >= F(n)) return n;
  return bisectCount(F, 1.0, n, u, kRangeSteps);
}

double negBinomialCdf(double r, double p, double k) {
  if (k < 0.0) return 0.0;
  k = roundHalfUp(k);
  r = roundHalfUp(r);
  if (k == 0.0) return std::pow(p, r);
  if (p == 1.0) return 1.0;
  if (r == 1.0) return geometricCdf(p, k);
  return incompleteBeta(r, k + 1.0, p, 0);
}

double negBinomialPmf(double r, double p, double k) {
  if (k < 0.0) return 0.0;
  k = roundHalfUp(k);
  r = roundHalfUp(r);
  if (k == 0.0) return std::pow(p, r);
  if (p == 1.0) return 0.0;
  return betaDensity(r, k + 1.0, p) * p / (r + k);
}

double negBinomialInv(double r, double p, double u) {
  if (p == 1.0 || u == 0.0) return 0.0;
  if (u >= 1.0) return kDoubleMax;
  r = roundHalfUp(r);
  const auto F = [&](double k) { return negBinomialCdf(r, p, k); };
  const double mean = r * (1.0 - p) / p;
  if (mean < kWalkMeanLimit) {
    const double spread = std::sqrt(r * (1.0 - p));
    const double k0 = std::fmax(0.0, countQuantileGuess(mean, spread / p, (2.0 - p) / spread, u));
    const auto massRatioUp = [&](double k) { return (k + r) / (k + 1.0) * (1.0 - p); };
    return walkCountFrom(F, massRatioUp, k0, F(k0), negBinomialPmf(r, p, k0), 0.0, kExactCountLimit,
                         u);
  }
  const double g = gammaInv(r * (1.0 - p), u, -1.0, 0);
  return searchUnbounded(F, std::ceil(g / p), u, 107);
}

double geometricCdf(double p, double k) {
  k = roundHalfUp(k);
  if (k == 0.0) return p;
  if (p == 1.0) return 1.0;
  return -expm1Safe((1.0 + k) * log1pSafe(-p));
}

double geometricInv(double p, double u) {
  if (p == 1.0 || p >= u) return 0.0;
  return std::ceil(log1pSafe(-u) / log1pSafe(-p) - 1.0);
}

double geometricPmf(double p, double k) {
  k = roundHalfUp(k);
  if (k == 0.0) return p;
  if (p == 1.0) return 0.0;
  return p * std::exp(k * log1pSafe(-p));
}

double hypergeometricPmf(double n, double K, double N, double k) {
  n = roundHalfUp(n), K = roundHalfUp(K), N = roundHalfUp(N), k = roundHalfUp(k);
  const auto range = hypergeometricRange(n, K, N);
  if (k < range.lo || k > range.hi) return 0.0;
  if (K == N) return k == n ? 1.0 : 0.0;
  if (n == N) return k == K ? 1.0 : 0.0;
  // The mass is P_K(k) P_(N-K)(n-k) / P_N(n) for binomial masses of any one
  // probability q. With q = n/N the divisor sits at its mode; the product is
  // formed from the logarithms, as the factors alone fall below the smallest
  // double for large populations while the mass itself does not.
  const double q = n / N;
  return compensatedExp(
      {binomialLogMass(K, q, k), binomialLogMass(N - K, q, n - k), -binomialLogMass(N, q, n)});
}

namespace {

// hypergeometricLowerSum given the mass m at k.
double hypergeometricLowerSumOfMass(double n, double K, double N, double k, double m) {
  if (m == 0.0) return 0.0;
  double rho = k * (N - n - K + k) / ((K - k + 1.0) * (n - k + 1.0));
  double s = rho;
  // Once a ratio is 0 every mass below it is 0 as well; counts beyond 2^53
  // cannot be stepped down one by one.
  for (double j = k - 2.0; j >= 0.0 && rho != 0.0 && j - 1.0 != j; j -= 1.0) {
    rho *= (j + 1.0) * (N - K - n + j + 1.0) / ((K - j) * (n - j));
    s += rho;
  }
  return std::clamp((1.0 + s) * m, 0.0, 1.0);
}

}  // namespace

double hypergeometricLowerSum(double n, double K, double N, double k) {
  return hypergeometricLowerSumOfMass(n, K, N, k, hypergeometricPmf(n, K, N, k));
}

double hypergeometricCdf(double n, double K, double N, double k) {
  n = roundHalfUp(n), K = roundHalfUp(K), N = roundHalfUp(N), k = roundHalfUp(k);
  const auto range = hypergeometricRange(n, K, N);
  if (k < range.lo) return 0.0;
  if (k > range.hi) return 1.0;
  if (K == N) return k < n ? 0.0 : 1.0;
  if (n == N) return k < K ? 0.0 : 1.0;
  if (k <= n * K / N) return hypergeometricLowerSum(n, K, N, k);
  return 1.0 - hypergeometricLowerSum(n, N - K, N, n - k - 1.0);
}

double hypergeometricInv(double n, double K, double N, double u) {
  n = roundHalfUp(n), K = roundHalfUp(K), N = roundHalfUp(N);
  const auto range = hypergeometricRange(n, K, N);
  if (u == 0.0) return range.lo;
  if (u == 1.0) return range.hi;
  const auto F = [&](double k) { return hypergeometricCdf(n, K, N, k); };
  if (N < kExactCountLimit && N > 2.0) {
    const double mean = n * K / N;
    const double variance = mean * (N - K) / N * (N - n) / (N - 1.0);
    const double sd = std::sqrt(variance);
    const double skewness = (N - 2.0 * K) * (N - 2.0 * n) * std::sqrt(N - 1.0) /
                            (std::sqrt(n * K * (N - K) * (N - n)) * (N - 2.0));
    const double k0 = std::clamp(countQuantileGuess(mean, sd, skewness, u), range.lo, range.hi);
    if (K == N || n == N) return searchCountFrom(F, k0, range.lo, range.hi, u);
    const double m0 = hypergeometricPmf(n, K, N, k0);
    const auto massRatioUp = [&](double k) {
      return (K - k) * (n - k) / ((k + 1.0) * (N - K - n + k + 1.0));
    };
    return walkCountFrom(F, massRatioUp, k0, hypergeometricLowerSumOfMass(n, K, N, k0, m0), m0,
                         range.lo, range.hi, u);
  }
  if (u >= F(range.hi)) return range.hi;
  if (u <= F(range.lo)) return range.lo;
  return bisectCount(F, range.lo, range.hi, u, kRangeSteps);
}

double logSeriesCdf(double p, double k) {
  k = roundHalfUp(k);
  if (k <= 0.0) return 0.0;
  double term = p;
  double sum = p;
  for (long j = 2; j <= k && j <= kLogSeriesTermLimit; ++j) {
    term *= p * (j - 1.0) / j;
    sum += term;
    if (std::fabs(term) < kEpsilon * std::fabs(sum)) break;
  }
  return sum / -log1pSafe(-p);
}

double logSeriesInv(double p, double u) {
  if (u == 0.0) return 0.0;
  const double target = u * -log1pSafe(-p);
  double term = p;
  double sum = p;
  long k = 1;
  // Once a term no longer changes the sum, the target is out of reach (u = 1
  // is approached only in the limit): that k is returned.
  while (sum < target && k < kLogSeriesTermLimit) {
    ++k;
    term *= p * (k - 1.0) / k;
    const double next = sum + term;
    if (next == sum) break;
    sum = next;
  }
  return static_cast<double>(k);
}

double logSeriesPmf(double p, double k) {
  k = roundHalfUp(k);
  if (k <= 0.0) return 0.0;
  return std::exp(k * std::log(p)) / (k * -log1pSafe(-p));
}

double poissonCdf(double mean, double k) {
  if (k < 0.0) return 0.0;
  k = roundHalfUp(k);
  if (k == 0.0) return std::exp(-mean);
  return gammaQ(k + 1.0, mean);
}

double poissonPmf(double mean, double k) {
  if (k < 0.0) return 0.0;
  k = roundHalfUp(k);
  if (k == 0.0) return std::exp(-mean);
  return poissonTermRaw(k, mean);
}

double poissonInv(double mean, double u) {
  if (std::exp(-mean) >= u) return 0.0;
  if (u >= 1.0) return kDoubleMax;
  const double sd = std::sqrt(mean);
  const auto F = [&](double k) { return poissonCdf(mean, k); };
  if (mean < kWalkMeanLimit) {
    const double k0 = std::fmax(0.0, countQuantileGuess(mean, sd, 1.0 / sd, u));
    const auto massRatioUp = [&](double k) { return mean / (k + 1.0); };
    return walkCountFrom(F, massRatioUp, k0, F(k0), poissonPmf(mean, k0), 0.0, kExactCountLimit, u);
  }
  const double z0 = normalCdf(0.0, mean, sd);
  const double h = std::ceil(normalInv(u + (1.0 - u) * z0, mean, sd));
  return searchUnbounded(F, h, u, 108);
}

}  // namespace kelvo
