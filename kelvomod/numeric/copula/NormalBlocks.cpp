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

// Where erfcRational and normalInvStd leave the ranges of the block loops.
constexpr double kErfcMiddleEnd = 4.0;
constexpr double kInvLowEnd = 0.075;
constexpr double kInvHighEnd = 0.9375;
constexpr double kInvNearZeroEnd = 0.5;  // the end of erfInv's first range in m^2

// The places i < n for which outside(i): written into places, their count
// returned, without a branch on the test.
template <typename Outside>
std::size_t placesWhere(std::size_t n, Outside outside, std::size_t* places) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    places[count] = i;
    count += outside(i) ? 1 : 0;
  }
  return count;
}

}  // namespace

// normalCdf(x, 0, 1) = erfcRational(t) / 2 at t = -x / sqrt 2: below m =
// |t| = 0.5 by 1 - erf(m), up to 4 by e^(-m^2) times the scaled middle
// rational, and 2 minus that for t < 0; the rest (m above 4, NaN) by
// erfcRational itself.
void normalCdfBlock(const double* x, double* out, std::size_t n) {
  double t[kPassSize], e[kPassSize];
  std::size_t places[kPassSize];
  for (std::size_t first = 0; first < n; first += kPassSize) {
    const std::size_t count = std::min(kPassSize, n - first);
    const double* in = x + first;
    double* to = out + first;
    for (std::size_t i = 0; i < count; ++i) {
      t[i] = -in[i] / kSqrt2;
      const double m = std::fabs(t[i]);
      e[i] = -m * m;
    }
    for (std::size_t i = 0; i < count; ++i) e[i] = std::exp(e[i]);
    // Both ranges and both signs are formed for every number and the
    // results chosen: a choice between computed numbers needs no branch.
    for (std::size_t i = 0; i < count; ++i) {
      const double m = std::fabs(t[i]);
      const double nearZero = 1.0 - erf_rationals::erfNearZero(m);
      const double middle = erf_rationals::erfcScaledMiddle(m) * e[i];
      const double r = m < 0.5 ? nearZero : middle;
      const double reflected = 2.0 - r;
      to[i] = 0.5 * (t[i] < 0.0 ? reflected : r);
    }
    const std::size_t rare = placesWhere(
        count, [&](std::size_t i) { return !(std::fabs(t[i]) <= kErfcMiddleEnd); }, places);
    for (std::size_t k = 0; k < rare; ++k) to[places[k]] = 0.5 * erfcRational(t[places[k]]);
  }
}

// normalInvStd(p) = sqrt 2 erfInv(2 p - 1) for p in [0.075, 0.9375]; where
// (2 p - 1)^2 <= 0.5 by the rational near 0, elsewhere by normalInvStd
// itself.
void normalInvStdBlock(const double* p, double* out, std::size_t n) {
  double given[kPassSize];
  std::size_t places[kPassSize];
  for (std::size_t first = 0; first < n; first += kPassSize) {
    const std::size_t count = std::min(kPassSize, n - first);
    std::copy_n(p + first, count, given);
    double* to = out + first;
    for (std::size_t i = 0; i < count; ++i) {
      const double x = 2.0 * given[i] - 1.0;
      to[i] = kSqrt2 * std::copysign(erf_rationals::erfInvNearZero(std::fabs(x)), x);
    }
    const std::size_t rare = placesWhere(
        count,
        [&](std::size_t i) {
          const double x = 2.0 * given[i] - 1.0;
          return !(given[i] >= kInvLowEnd && given[i] <= kInvHighEnd &&
                   x * x <= kInvNearZeroEnd);
        },
        places);
    for (std::size_t k = 0; k < rare; ++k) to[places[k]] = normalInvStd(given[places[k]]);
  }
}

}  // namespace kelvo
