#pragma once
// Forward evaluation of a continued fraction a1/(b1 + a2/(b2 + ...)) by the
// modified Lentz method, shared by the incomplete gamma and beta functions.

#include <cmath>
#include <utility>

namespace kelvo {

// Upper bound on the terms of any series or fraction of the special
// functions; reached only for arguments outside their documented use.
inline constexpr int kSeriesTermLimit = 100000;

// terms(n) gives the pair (a_n, b_n) for n = 1, 2, ...; zero denominators are
// replaced by `tiny`, which is also the start value. The evaluation stops when
// a factor differs from 1 by at most `tolerance` or stops being finite.
template <typename Terms>
double lentzFraction(Terms terms, double tolerance, double tiny = 1e-30) {
  double f = tiny;
  double c = f;
  double d = 0.0;
  for (int n = 1; n <= kSeriesTermLimit; ++n) {
    const auto [a, b] = terms(n);
    d = b + a * d;
    if (d == 0.0) d = tiny;
    c = b + a / c;
    if (c == 0.0) c = tiny;
    d = 1.0 / d;
    const double delta = c * d;
    f *= delta;
    if (std::fabs(delta - 1.0) <= tolerance || !std::isfinite(delta)) break;
  }
  return f;
}

}  // namespace kelvo
