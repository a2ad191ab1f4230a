#include "kelvomod/numeric/copula/NormalBlocks.h"

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/ErrorFunctionRationals.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

// The numbers a pass takes at once: its scratch rows stay in the first
// level cache.
constexpr std::size_t kPassSize = 256;

// Where erfcRational leaves its range near 0 and its middle range, in m.
constexpr double kErfcNearZeroEnd = 0.5;
constexpr double kErfcMiddleEnd = 4.0;
// Where normalInvStd leaves erfInv for the tails, where erfInv leaves its
// range near 0 (in m^2) and its middle range (in m), and a tail probability
// above which sqrt(-ln q) is surely below 5, the end of the nearer tail.
constexpr double kInvLowEnd = 0.075;
constexpr double kInvHighEnd = 0.9375;
constexpr double kInvNearZeroEnd = 0.5;
constexpr double kInvMiddleEnd = 0.85;
constexpr double kNearerTailEnd = 2e-11;

// A flag as a number beside the numbers of a vector loop: 1 or 0.
double flag(bool set) { return set ? 1.0 : 0.0; }

// The places i < n whose flag is 1, written into places, their count
// returned: every place is written and the count moves by the flag, with no
// branch on it.
std::size_t placesWhere(std::size_t n, const double* flags, std::size_t* places) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    places[count] = i;
    count += static_cast<std::size_t>(flags[i]);
  }
  return count;
}

}  // namespace

// Both block functions come in a second form for processors with AVX2 (four
// numbers to a vector register instead of two), chosen when the program is
// loaded. Without fused multiply-adds, which AVX2 does not bring, each
// operation rounds as in the first form: the numbers stay the same.

// normalCdf(x, 0, 1) = erfcRational(t) / 2 at t = -x / sqrt 2: below m =
// |t| = 0.5 by 1 - erf(m) over the whole block; up to 4 by e^(-m^2) times
// the scaled middle rational, gathered into a row of their own, since they
// take an exponential each; 2 minus either for t < 0; the rest (m above 4,
// NaN) by erfcRational itself.
__attribute__((target_clones("avx2", "default"))) void normalCdfBlock(const double* x, double* out,
                                                                      std::size_t n) {
  double t[kPassSize], middle[kPassSize];
  double inMiddle[kPassSize], beyond[kPassSize];
  std::size_t middlePlaces[kPassSize], beyondPlaces[kPassSize];
  for (std::size_t first = 0; first < n; first += kPassSize) {
    const std::size_t count = std::min(kPassSize, n - first);
    const double* in = x + first;
    double* to = out + first;
    for (std::size_t i = 0; i < count; ++i) {
      t[i] = -in[i] / kSqrt2;
      const double m = std::fabs(t[i]);
      const double r = erfcNearZero(m);
      const double reflected = 2.0 - r;
      to[i] = 0.5 * (t[i] < 0.0 ? reflected : r);
      inMiddle[i] = flag((m >= kErfcNearZeroEnd) & (m <= kErfcMiddleEnd));
      beyond[i] = flag(!(m <= kErfcMiddleEnd));
    }
    const std::size_t middleCount = placesWhere(count, inMiddle, middlePlaces);
    const std::size_t beyondCount = placesWhere(count, beyond, beyondPlaces);
    for (std::size_t k = 0; k < middleCount; ++k) middle[k] = t[middlePlaces[k]];
    double e[kPassSize];
    for (std::size_t k = 0; k < middleCount; ++k) {
      const double m = std::fabs(middle[k]);
      e[k] = -m * m;
    }
    for (std::size_t k = 0; k < middleCount; ++k) e[k] = std::exp(e[k]);
    for (std::size_t k = 0; k < middleCount; ++k) {
      const double r = erf_rationals::erfcScaledMiddle(std::fabs(middle[k])) * e[k];
      const double reflected = 2.0 - r;
      middle[k] = 0.5 * (middle[k] < 0.0 ? reflected : r);
    }
    for (std::size_t k = 0; k < middleCount; ++k) to[middlePlaces[k]] = middle[k];
    for (std::size_t k = 0; k < beyondCount; ++k)
      to[beyondPlaces[k]] = 0.5 * erfcRational(t[beyondPlaces[k]]);
  }
}

// normalInvStd(p) = sqrt 2 erfInv(2 p - 1) for p in [0.075, 0.9375], the
// tail quantile from q = min(p, 1 - p) outside: where (2 p - 1)^2 <= 0.5 by
// erfInv's rational near 0 over the whole block; the rest of erfInv up to m
// = |2 p - 1| = 0.85 and the nearer tail, gathered into a row of their own,
// since they take a logarithm each; the few others by normalInvStd itself.
__attribute__((target_clones("avx2", "default"))) void normalInvStdBlock(const double* p,
                                                                         double* out,
                                                                         std::size_t n) {
  double given[kPassSize], logged[kPassSize], logs[kPassSize];
  double inLogged[kPassSize], others[kPassSize];
  std::size_t loggedPlaces[kPassSize], otherPlaces[kPassSize];
  const auto central = [](double g) { return (g >= kInvLowEnd) & (g <= kInvHighEnd); };
  for (std::size_t first = 0; first < n; first += kPassSize) {
    const std::size_t count = std::min(kPassSize, n - first);
    std::copy_n(p + first, count, given);
    double* to = out + first;
    for (std::size_t i = 0; i < count; ++i) {
      const double g = given[i];
      const double x = 2.0 * g - 1.0;
      const double m = std::fabs(x);
      to[i] = kSqrt2 * std::copysign(erf_rationals::erfInvNearZero(m), x);
      const bool nearZero = central(g) & (x * x <= kInvNearZeroEnd);
      const bool middle = central(g) & !nearZero & (m <= kInvMiddleEnd);
      const bool tail = !central(g) & (g >= kNearerTailEnd) & (g <= 1.0 - kNearerTailEnd);
      inLogged[i] = flag(middle | tail);
      others[i] = flag(!nearZero & !middle & !tail);
    }
    const std::size_t loggedCount = placesWhere(count, inLogged, loggedPlaces);
    const std::size_t otherCount = placesWhere(count, others, otherPlaces);
    for (std::size_t k = 0; k < loggedCount; ++k) logged[k] = given[loggedPlaces[k]];
    // ln(1 - m) for erfInv, formed as log1pSafe forms it there (1 + (-m)),
    // or ln q for the tail.
    for (std::size_t k = 0; k < loggedCount; ++k) {
      const double g = logged[k];
      const double complement = 1.0 - g;
      const double q = complement < g ? complement : g;
      logs[k] = central(g) ? 1.0 + -std::fabs(2.0 * g - 1.0) : q;
    }
    for (std::size_t k = 0; k < loggedCount; ++k) logs[k] = std::log(logs[k]);
    for (std::size_t k = 0; k < loggedCount; ++k) {
      const double g = logged[k];
      const double x = 2.0 * g - 1.0;
      const double inverse =
          kSqrt2 * std::copysign(erf_rationals::erfInvMiddle(std::fabs(x), logs[k]), x);
      const double v = erf_rationals::normalQuantileTailNear(std::sqrt(-logs[k]));
      const double negated = -v;
      logged[k] = central(g) ? inverse : g <= 0.5 ? negated : v;
    }
    for (std::size_t k = 0; k < loggedCount; ++k) to[loggedPlaces[k]] = logged[k];
    for (std::size_t k = 0; k < otherCount; ++k)
      to[otherPlaces[k]] = normalInvStd(given[otherPlaces[k]]);
  }
}

}  // namespace kelvo
