#pragma once
// The domain check of the one-argument functions: the argument is tested
// against the bounds of the values the function refuses. Numbers and the
// value parts of the derivative kinds are refused when they lie out of the
// domain; an interval only when it lies wholly out of it, an affine form as
// soon as any part of its enclosure does; trial vectors, dimensioned arrays
// and every kind above 17 are never refused here (their kernels decide).

#include "kelvomod/runtime/RelationCode.h"
#include "kelvomod/runtime/ValueKind.h"

namespace kelvo {

class FunctionCall;
class Value;

// The kinds whose values are interval enclosures: the interval derivative
// kinds, intervals, interval graph nodes and affine forms (11 to 17).
inline bool isIntervalKind(ValueKind k) {
  return k >= kind::intervalGradient && k <= kind::affineForm;
}

struct Domain {
  // x is refused when x (relation) value holds; relation 0 is no bound.
  struct Bound {
    RelationCode relation = 0;
    double value = 0;
  };
  Bound first;
  Bound second;
  // The end points themselves are refused only for the kinds that carry
  // derivatives and enclosures: a plain number (kinds 0 to 4) at a bound of
  // <= or >= is accepted (ASIN(1) is pi/2, while its derivative is infinite
  // there).
  bool numbersKeepEndPoints = false;
};

// Null when x is not refused. Otherwise the result of the refusal: #NUM!
// for the scalar kinds (0 to 4) and the derivative kinds (7 to 10); for the
// interval kinds (11 to 17) error 31 ("Infeasible argument") is recorded
// and x itself is handed back unchanged. The adjoint and interval graph
// nodes (kinds 8, 12 and 16) are never refused here: their kernels test.
Value* refuseOutsideDomain(FunctionCall& call, const Value& x, const Domain& domain);

}  // namespace kelvo
