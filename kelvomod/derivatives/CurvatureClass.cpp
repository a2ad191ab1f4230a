/*
 * Reduces intervals to sign codes and combines the codes through sums and products, answering
 * unknown where the operands' signs do not settle the result. Partials of a gradient enter through
 * one walk that skips those equal to [0, 0], whether the storage is dense or sparse. The numeric
 * order of the codes matters, since plus sorts by it.
 */
#include "kelvomod/derivatives/CurvatureClass.h"

#include "kelvomod/derivatives/IntervalGradientValue.h"

#include <utility>

namespace kelvo {
namespace {

// Calls visit(i) for every index whose partial of u differs from [0, 0].
template <class Visit>
void forEachNonZeroPartial(const IntervalGradientValue& u, Visit visit) {
  if (u.isDense()) {
    for (std::int32_t i = 1; i <= u.varCount; ++i)
      if (Interval::differsFromPoint(u.grad[i], 0)) visit(i);
  } else {
    for (const auto& [i, g] : u.sparseGrad)
      if (Interval::differsFromPoint(g, 0)) visit(i);
  }
}

std::int32_t nonStrict(std::int32_t a) {
  if (a == CurvatureClass::negative) return CurvatureClass::nonPositive;
  if (a == CurvatureClass::positive) return CurvatureClass::nonNegative;
  return a;
}

}  // namespace

std::int32_t CurvatureClass::ofInterval(const Interval& x) {
  // [0, 0] must be tested first, as it would also pass the test for non-negative. An interval such
  // as [-1, 2] falls through to unknown.
  if (Interval::equalsPoint(x, 0)) return zero;
  if (x.lo > 0) return positive;
  if (x.lo >= 0) return nonNegative;
  if (x.hi < 0) return negative;
  if (x.hi <= 0) return nonPositive;
  return unknown;
}

std::int32_t CurvatureClass::negate(std::int32_t a) {
  switch (a) {
    case negative:
      return positive;
    case positive:
      return negative;
    case nonPositive:
      return nonNegative;
    case nonNegative:
      return nonPositive;
    default:
      return a;
  }
}

std::int32_t CurvatureClass::plus(std::int32_t a, std::int32_t b) {
  if (a == b) return a;
  if (a == zero) return b;
  if (b == zero) return a;
  // After the swap only two mixed pairs have a known sign, 3 with 4 and 0 with 1, and in both the
  // strict class wins.
  if (a > b) std::swap(a, b);
  if (a == nonNegative && b == positive) return positive;
  if (a == negative && b == nonPositive) return negative;
  return unknown;
}

std::int32_t CurvatureClass::times(std::int32_t a, std::int32_t b) {
  // Zero is tested before unknown because it settles the product whatever the other factor is.
  if (a == zero || b == zero) return zero;
  if (a == unknown || b == unknown) return unknown;
  if (a == positive) return b;
  if (b == positive) return a;
  // Both among negative, non-positive and non-negative.
  const bool aNegative = a != nonNegative;
  const bool bNegative = b != nonNegative;
  // Only two strictly negative factors give a strict result here; negative times non-positive may
  // be 0 and yields non-negative.
  const bool strict = a == negative && b == negative;
  if (aNegative == bNegative) return strict ? positive : nonNegative;
  return nonPositive;
}

std::int32_t CurvatureClass::overInterval(std::int32_t a, const Interval& x) {
  return times(a, ofInterval(Interval::scalarDiv(1, x)));
}

std::int32_t CurvatureClass::gradientOuter(const IntervalGradientValue& u) {
  std::int32_t count = 0;
  forEachNonZeroPartial(u, [&count](std::int32_t) { ++count; });
  // With two or more such partials, some direction is orthogonal to the gradient and gives 0, so
  // the strict class cannot be claimed.
  return count == 0 ? zero : (count == 1 ? positive : nonNegative);
}

std::int32_t CurvatureClass::crossTerm(const IntervalGradientValue& u,
                                       const IntervalGradientValue& v) {
  // Indices start at 1, so 0 means none seen yet. Partials [1, 3] of u and [-4, -1] of v, both at
  // index 2, give negative, loosened to non-positive.
  std::int32_t at = 0;
  bool apart = false;
  const auto note = [&](std::int32_t i) {
    if (at == 0) at = i;
    apart = apart || at != i;
  };
  forEachNonZeroPartial(u, note);
  forEachNonZeroPartial(v, note);
  if (apart) return unknown;
  if (at == 0) return zero;
  return nonStrict(times(ofInterval(u.partial(at)), ofInterval(v.partial(at))));
}

}  // namespace kelvo
