// IF, IFS and SWITCH: the value of the chosen argument, with its cell
// location handed back to the caller.
#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/logical/FunctionObjectEntries.h"
#include "kelvomod/functions/logical/LogicalFunctions.h"
#include "kelvomod/functions/logical/TrialConditionChoice.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/ComparisonOperators.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// An array stands for its first element.
const Value& firstElement(const Value& v) {
  if (v.kind == kind::array && v.array && v.array->rows > 0 && v.array->columns > 0)
    return v.array->at(0, 0);
  return v;
}

// The chosen argument as the result: a missing argument gives the number
// 0, the kinds 3 to 20 come back as their sum with 0 (an integer becomes a
// number), every other kind as it is. The result and the caller's location
// take the argument's cell location.
Value* chosen(FunctionCall& call, const Value& v, CellLocation* location) {
  if (v.kind == kind::missing) {
    call.scratch.location.reset();
    return call.number(0);
  }
  if (v.kind >= kind::integer && v.kind <= kind::degreeMap) call.copyOf(add(v, 0.0));
  else call.copyOf(v);
  if (v.location && location) location->assign(*v.location);
  return call.locatedAs(v);
}

// The dimension lists and dependency sets of the arguments (evaluation
// modes 18 and 21); null when the call is in neither mode.
Value* argumentDependencies(FunctionCall& call, std::int32_t count, const Value* args) {
  if (collectArgumentDependencies(count, args) || unionDependenciesOfArgs(count, args, false))
    return call.result();
  return nullptr;
}

bool admitsNonSmooth(const FunctionCall& call) {
  return call.context && call.context->compareAnalysisKinds;
}

// How a condition of IF or IFS decides.
enum class Verdict { isTrue, isFalse, refused };

// The verdict on a condition of kinds 0 to 4 and 7 to 17; refused (with
// the result set) for the kinds that cannot decide.
Verdict judge(FunctionCall& call, const Value& condition) {
  const ValueKind k = condition.kind;
  if (isScalarNumberKind(k)) return condition.number != 0 ? Verdict::isTrue : Verdict::isFalse;
  if ((k >= kind::gradient && k <= kind::affineForm) &&
      (k >= kind::intervalGradient || !admitsNonSmooth(call))) {
    call.recordError(kErrorNonSmooth);
    call.error(errorvalue::value);
    return Verdict::refused;
  }
  if (k >= kind::gradient && k <= kind::hessian)
    return condition.compareWithNumber(0, relation::notEqual) ? Verdict::isTrue : Verdict::isFalse;
  call.error(errorvalue::value);
  return Verdict::refused;
}

// In the degree-map mode (20): a tested value with a degree map makes the
// result depend non-linearly on its variables, and as they are on the
// variables of the values it chooses between. handled tells whether the
// test had a map; the union so far is kept in the scratch Value.
bool markDegreeChoice(FunctionCall& call, const Value& tested, const Value* chosen1,
                      const Value* chosen2, const wchar_t* name, bool& handled) {
  if (tested.kind != kind::degreeMap && tested.kind != kind::array) return false;
  Value before(call.context);
  if (handled) before.assign(call.scratch);
  // The marking merges into a degree map already in the scratch Value.
  call.scratch.setNumber(0);
  if (!analysisMarkNamed(tested, name)) {
    if (handled) call.scratch.assign(before);
    return false;
  }
  for (const Value* v : {chosen1, chosen2})
    if (v) call.scratch.analysisAssign(*v);
  if (handled) call.scratch.analysisAssign(before);
  handled = true;
  return true;
}

// IF, IFS and SWITCH with a linearity node (kind 19) among the values they
// test: the result depends on every argument through a non-smooth
// operation (the analysis layer's branch over the list of arguments).
Value* branchOverArguments(FunctionCall& call, std::int32_t count, const Value* args,
                           const wchar_t* name) {
  Value list(call.context);
  if (!list.makeArray(1, count)) return call.error(errorvalue::value);
  for (std::int32_t i = 0; i < count; ++i) list.array->at(0, i).assign(args[i]);
  return call.produced(analysisBranch(list, false, name));
}

}  // namespace

Value* fnIF(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
            CellLocation* location) {
  if (count == 1) return findFunctionObjectByHandle(nullptr, args[0]);
  FunctionCall call(ctx);
  if (location) location->clear();
  if (count < 1) return call.error(errorvalue::value);
  const Value& condition = args[0];
  if (condition.kind == kind::linearityNode) return branchOverArguments(call, count, args, L"IF");
  bool handled = false;
  if (markDegreeChoice(call, condition, count > 1 ? &args[1] : nullptr,
                       count > 2 ? &args[2] : nullptr, L"IF", handled))
    return call.result();
  if (Value* done = argumentDependencies(call, count, args)) return done;
  if (condition.kind == kind::error) return call.copyOf(condition);
  if (condition.kind == kind::trialVector || condition.kind == kind::dimArray)
    return chooseByTrials(call, count, args);
  switch (judge(call, condition)) {
    case Verdict::isTrue:
      return chosen(call, args[1], location);
    case Verdict::isFalse:
      if (count == 2) {
        call.scratch.setBoolean(0);
        return call.result();
      }
      return chosen(call, args[2], location);
    case Verdict::refused:
      break;
  }
  return call.result();
}

Value* fnIFS(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
             CellLocation* location) {
  FunctionCall call(ctx);
  if (location) location->clear();
  if (count < 2 || count % 2 != 0) return call.error(errorvalue::na);
  for (std::int32_t i = 0; i < count; i += 2)
    if (firstElement(args[i]).kind == kind::linearityNode)
      return branchOverArguments(call, count, args, L"IFS");
  bool handled = false;
  for (std::int32_t i = 0; i < count; i += 2)
    markDegreeChoice(call, firstElement(args[i]), &args[i + 1], nullptr, L"IFS", handled);
  if (handled) return call.result();
  if (Value* done = argumentDependencies(call, count, args)) return done;
  call.error(errorvalue::na);
  for (std::int32_t i = 0; i < count; i += 2) {
    const Value& condition = firstElement(args[i]);
    if (condition.kind == kind::error) {
      // Kept unless a later condition is true.
      call.copyOf(condition);
      continue;
    }
    if (condition.kind == kind::trialVector || condition.kind == kind::dimArray)
      return vectorEvaluationRefused(call);
    const Verdict verdict = judge(call, condition);
    if (verdict == Verdict::refused) return call.result();
    if (verdict == Verdict::isTrue) return chosen(call, args[i + 1], location);
  }
  return call.result();
}

Value* fnSWITCH(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
                CellLocation* location) {
  FunctionCall call(ctx);
  if (location) location->clear();
  if (count <= 2) return call.error(errorvalue::na);
  const std::int32_t pairs = (count - 1) / 2;
  const Value& expression = firstElement(args[0]);
  bool linearity = expression.kind == kind::linearityNode;
  for (std::int32_t p = 0; p < pairs; ++p)
    linearity |= firstElement(args[1 + 2 * p]).kind == kind::linearityNode;
  if (linearity) return branchOverArguments(call, count, args, L"SWITCH");
  bool handled = false;
  markDegreeChoice(call, expression, nullptr, nullptr, L"SWITCH", handled);
  for (std::int32_t p = 0; p < pairs; ++p)
    markDegreeChoice(call, firstElement(args[1 + 2 * p]), &args[2 + 2 * p], nullptr, L"SWITCH",
                     handled);
  if (handled) return call.result();
  if (Value* done = argumentDependencies(call, count, args)) return done;
  for (std::int32_t p = 0; p < pairs; ++p) {
    const Value& match = compareEqual(expression, firstElement(args[1 + 2 * p]));
    if (match.kind == kind::boolean && match.number == 1)
      return chosen(call, args[2 + 2 * p], location);
  }
  if ((count - 1) % 2 == 1) return chosen(call, firstElement(args[count - 1]), location);
  return call.error(errorvalue::na);
}

}  // namespace kelvo
