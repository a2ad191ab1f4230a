// ATAN2(x, y): the angle of the point (x, y), from ATAN(y / x) corrected by
// pi for the left half-plane.
#include "kelvomod/functions/frame/DomainCheck.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/functions/frame/TextArgument.h"
#include "kelvomod/functions/trig/TrigFunctions.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/runtime/OperatorFrame.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

// Numbers and the value parts of the derivative kinds 7 to 10 equal to 0.
bool equalsZero(const Value& v) {
  const bool valued =
      isScalarNumberKind(v.kind) || (v.kind >= kind::gradient && v.kind <= kind::hessian);
  return valued && v.compareWithNumber(0, relation::equal);
}

// The angle pi/2 or -pi/2 of a point on the vertical axis; null when the
// computation goes on through the quotient (an argument of another kind).
Value* onVerticalAxis(FunctionCall& call, const Value& x, const Value& y) {
  const double angle = y.compareWithNumber(0, relation::less) ? -kPi / 2 : kPi / 2;
  if (isScalarNumberKind(x.kind) && isScalarNumberKind(y.kind)) return call.number(angle);
  // A derivative argument makes the angle a constant over its variables.
  for (ValueKind k : {kind::gradient, kind::hessian, kind::mixedHessian}) {
    const Value* model = x.kind == k ? &x : y.kind == k ? &y : nullptr;
    if (model) return call.produced(model->constantLike(angle, false));
  }
  return nullptr;
}

Value* atan2Of(const Value& x, const Value& y) {
  FunctionCall call(x);
  // Texts are read first, so that the sign tests below see their numbers.
  if (Value* r = applyToConvertedText(call, x, [&y](const Value& v) { return atan2Of(v, y); }))
    return r;
  if (Value* r = applyToConvertedText(call, y, [&x](const Value& v) { return atan2Of(x, v); }))
    return r;
  if (isIntervalKind(x.kind) && x.compareWithNumber(0, relation::contains)) {
    call.recordError(kErrorDivisionByZero);
    return call.error(errorvalue::value);
  }
  if (equalsZero(x)) {
    if (equalsZero(y)) return call.error(errorvalue::div0);
    if (Value* r = onVerticalAxis(call, x, y)) return r;
  }
  Intermediate quotient(call.context, divide(y, x));
  Intermediate angle(call.context, *fnATAN(nullptr, &quotient));
  if (x.compareWithNumber(0, relation::less)) {
    if (y.compareWithNumber(0, relation::less))
      angle.assign(subtract(angle, kPi));
    else if (y.compareWithNumber(0, relation::greaterEqual))
      angle.assign(add(angle, kPi));
    else
      call.recordError(kErrorDivisionByZero);
  }
  if (x.kind == kind::degreeMap || y.kind == kind::degreeMap)
    operators::countDegreeOperation(call.context);
  return call.copyOf(angle);
}

}  // namespace

Value* fnATAN2(Value* /*result*/, Value* a0, Value* a1) { return atan2Of(*a0, *a1); }

}  // namespace kelvo
