// The properties that change the draws of a distribution call: shift,
// truncation, censoring and lock (and the static value, which no reader
// takes).
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"
#include "kelvomod/uncertainty/frame/PropertyElements.h"
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"
#include "kelvomod/uncertainty/properties/PropertyFunctions.h"

#include <cmath>
#include <limits>

namespace kelvo {
namespace {

// The diagnostic of an element the structure analysis cannot follow.
constexpr DiagnosticType kUnsupportedElement = 24;

// [code, copy of the argument].
Value* copyingProperty(FunctionCall& call, std::int32_t code, std::int32_t count, const Value* args,
                       const wchar_t* name) {
  if (Value* done = propertyAnalysisResult(call, count, args, name)) return done;
  // Kinds up to trialVector pass here, where the base case and the seed stop at number, because
  // the argument is copied whole instead of being reduced to an integer.
  if (Value* failed = scanPropertyArguments(call, count, args, kind::trialVector, errorvalue::num))
    return failed;
  ValueArray* a = buildPropertyArray(call, code, 1);
  if (!a) return call.result();
  a->at(0, 1).assign(args[0]);
  return call.result();
}

// The integer part of a number-like bound type argument, or false.
bool boundTypeArgument(std::int32_t count, const Value* args, std::int32_t& type) {
  // The tests stop at the first that fails, so a third argument that is absent or missing leaves
  // type at the caller's default. False covers both that case and a number whose integer part does
  // not fit.
  return count >= 3 && args[2].kind <= kind::number && args[2].kind != kind::missing &&
         integerPartOf(args[2].number, type);
}

// A number-like bound outside [0, 1].
bool outsideUnitInterval(const Value& bound) {
  // Written as a negated range so that NaN, which fails both comparisons, counts as outside. A
  // bound of a kind above number is not judged and gives false.
  return bound.kind <= kind::number && !(bound.number >= 0 && bound.number <= 1);
}

// [code, copy of lower, copy of upper, type].
Value* boundProperty(FunctionCall& call, std::int32_t code, const Value* args, std::int32_t type) {
  ValueArray* a = buildPropertyArray(call, code, 3);
  if (!a) return call.result();
  a->at(0, 1).assign(args[0]);
  a->at(0, 2).assign(args[1]);
  a->at(0, 3).setInteger(type);
  return call.result();
}

}  // namespace

Value* QorShift(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return copyingProperty(call, property_code::shift, count, args, L"QorShift");
}

Value* QorStatic(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return copyingProperty(call, property_code::staticValue, count, args, L"QorStatic");
}

Value* QorTruncate(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* done = propertyAnalysisResult(call, count, args, L"QorTruncate")) return done;
  if (Value* failed = scanPropertyArguments(call, count, args, kind::trialVector, errorvalue::num))
    return failed;
  std::int32_t type = 1;
  const bool typed = boundTypeArgument(count, args, type);
  // Tells a type that was given but does not fit, which is refused, from one left out, which keeps
  // 1.
  if (count >= 3 && args[2].kind <= kind::number && args[2].kind != kind::missing && !typed)
    return call.error(errorvalue::num);  // no integer part within 32 bits
  // With type 3 or -3 both bounds must lie in 0 to 1: 0.1 and 0.9 pass, 5 does not. The context
  // gets an error besides the call's own error value.
  if (typed && (type == 3 || type == -3) &&
      (outsideUnitInterval(args[0]) || outsideUnitInterval(args[1]))) {
    ctx->setError(kErrorInfeasibleArgument, L"invalid QorTruncate");
    return call.error(errorvalue::num);
  }
  if (type < -3 || type > 3) return call.error(errorvalue::num);
  return boundProperty(call, property_code::truncate, args, type);
}

Value* QorTruncateP(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* done = propertyAnalysisResult(call, count, args, L"QorTruncateP")) return done;
  if (Value* failed = scanPropertyArguments(call, count, args, kind::trialVector, errorvalue::num))
    return failed;
  // The type is fixed at 3, so the bounds get the test that QorTruncate makes for that type. A
  // third argument is scanned for its kind but otherwise ignored.
  if (outsideUnitInterval(args[0]) || outsideUnitInterval(args[1])) {
    ctx->setError(kErrorInfeasibleArgument, L"invalid QorTruncateP");
    return call.error(errorvalue::num);
  }
  return boundProperty(call, property_code::truncateP, args, 3);
}

Value* QorCensor(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* done = propertyAnalysisResult(call, count, args, L"QorCensor")) return done;
  if (Value* failed = scanPropertyArguments(call, count, args, kind::trialVector, errorvalue::num))
    return failed;
  std::int32_t type = 1;
  // A type other than 2 or 3 falls back to 1, where QorTruncate is stricter: 7, or a number too
  // large for 32 bits, gives 1 here and an error there.
  if (!boundTypeArgument(count, args, type) || (type != 2 && type != 3)) type = 1;
  return boundProperty(call, property_code::censor, args, type);
}

Value* QorLock(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* done = propertyAnalysisResult(call, count, args, L"QorLock")) return done;
  const bool given = count >= 1 && args[0].kind != kind::missing;
  if (given) {
    const Value& v = args[0];
    // #N/A is the one error value let through; it ends up as the locked element below. Other
    // errors are passed on as the result.
    if (v.kind == kind::error && v.number != errorValueToNumber(errorvalue::na))
      return call.copyOf(v);
    if (v.kind > kind::number && v.kind != kind::error) return call.error(errorvalue::value);
  }
  ValueArray* a = buildPropertyArray(call, property_code::lock, 1);
  if (!a) return call.result();
  Value& element = a->at(0, 1);
  // Infinity is what stays when the argument is absent, missing or TRUE. FALSE turns it into NaN,
  // and a number such as 12.5 replaces it.
  element.setNumber(std::numeric_limits<double>::infinity());
  if (given && args[0].kind != kind::boolean)
    element.assign(args[0]);
  else if (given && args[0].number == 0)
    element.setNumber(std::numeric_limits<double>::quiet_NaN());
  // The finished element is tested, not the argument, so an infinite number passed in takes this
  // path just as QorLock() without arguments does. A finite lock leaves modelPropertyFlags alone.
  if (element.kind == kind::number && std::isinf(element.number) && element.number > 0) {
    ctx->modelPropertyFlags = {0, 0, 0};
    ctx->addDiagnostic(kUnsupportedElement, L"QorLock()", ctx->currentSymbol());
  }
  return call.result();
}

}  // namespace kelvo
