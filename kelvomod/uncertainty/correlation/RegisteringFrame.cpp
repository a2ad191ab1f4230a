/*
 * Decides how a call of a registering function begins, and reads the optional key that tells its
 * records apart. registeringOpening runs its checks in a fixed order, and the first that applies
 * returns a finished result; null tells the caller to go on. Because the zero outside the
 * registration pass comes before the argument checks, an error value among the arguments shows
 * only during registration.
 */
#include "kelvomod/uncertainty/correlation/RegisteringFrame.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/frame/PropertyElements.h"
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"

namespace kelvo {
namespace {

bool dependsOnDecisions(const Value& v) { return v.kind == kind::degreeMap; }

bool scopeDepends(DependenceScope scope, std::int32_t count, const Value* args) {
  switch (scope) {
    case DependenceScope::everyArgument:
      for (std::int32_t i = 0; i < count; ++i)
        if (dependsOnDecisions(args[i])) return true;
      return false;
    // An empty or scalar first argument counts as independent, even when the scalar itself is a
    // degreeMap.
    case DependenceScope::firstArrayElements:
      if (count < 1 || args[0].kind != kind::array || !args[0].array) return false;
      for (std::int32_t r = 0; r < args[0].array->rows; ++r)
        for (std::int32_t c = 0; c < args[0].array->columns; ++c)
          if (dependsOnDecisions(args[0].array->at(r, c))) return true;
      return false;
    case DependenceScope::secondArgument:
      return count >= 2 && dependsOnDecisions(args[1]);
  }
  return false;
}

}  // namespace

bool readRecordKey(std::int32_t count, const Value* args, std::int32_t index, RecordKey& key) {
  key = RecordKey{};
  if (index >= count || args[index].kind <= kind::missing) return true;
  if (args[index].kind == kind::text) {
    // The key points into the argument's own text, so it must not outlive args.
    key.name = &args[index].text;
    return true;
  }
  // An instance of 2.9 is stored as 2.
  return args[index].kind <= kind::number && integerPartOf(args[index].number, key.instance);
}

Value* zeroOutsideRegistration(FunctionCall& call) {
  if (inRegistrationPass(*call.context)) return nullptr;
  call.scratch.setInteger(0);
  return call.result();
}

Value* registeringOpening(FunctionCall& call, const RegisteringFunction& function,
                          std::int32_t count, const Value* args) {
  if (Value* analysed = propertyAnalysisResult(call, count, args, function.name)) {
    call.recordErrorAtSymbol(kErrorCorrelationDependsOnVariable);
    return analysed;
  }
  if (Value* zero = zeroOutsideRegistration(call)) return zero;
  // Dependence is tested only while variable cells are being recorded.
  if (call.context->recordVariableCells && scopeDepends(function.scope, count, args)) {
    call.recordErrorAtSymbol(kErrorCorrelationDependsOnVariable);
    return call.error(errorvalue::na);
  }
  // Arguments are judged left to right: with refusesArrays, an array followed by an error gives
  // #VALUE!, while the reverse order returns the error.
  for (std::int32_t i = 0; i < count; ++i) {
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
    if (function.refusesArrays && args[i].kind == kind::array) return call.error(errorvalue::value);
  }
  return nullptr;
}

}  // namespace kelvo
