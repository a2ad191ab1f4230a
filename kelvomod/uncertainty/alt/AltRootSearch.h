#pragma once
// One unknown of an alternate-parameter routine found by root search: the
// bracket [lo, hi] is widened by golden steps until the residual changes
// sign, then the root is taken by the Illinois method.

#include "kelvomod/numeric/solvers/RootBracketing.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <cmath>

namespace kelvo {

// The root of residual(t) from [lo, hi], or kAltUnsolved when no sign
// change is found. keepPositive 1 keeps the lower end above 0.
template <class Residual>
double searchAltRoot(double lo, double hi, const Residual& residual, int keepPositive = 0) {
  const ResidualFunction f = [](void* context, double t) {
    return (*static_cast<const Residual*>(context))(t);
  };
  void* context = const_cast<Residual*>(&residual);
  if (!bracketRootGolden(lo, hi, context, f, keepPositive)) return kAltUnsolved;
  return solveIllinois(lo, hi, context, f);
}

// The root as above, taken only when |residual(root)| < acceptance: a root
// search that ends at a jump of the residual (a trial that the residual
// refuses beside one that it takes) finds no root.
template <class Residual>
double searchAltRootWithin(double lo, double hi, const Residual& residual, double acceptance) {
  const double t = searchAltRoot(lo, hi, residual);
  return t != kAltUnsolved && std::fabs(residual(t)) < acceptance ? t : kAltUnsolved;
}

}  // namespace kelvo
