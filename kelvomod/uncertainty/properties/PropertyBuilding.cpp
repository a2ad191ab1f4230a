/*
 * Takes a property function through its steps: answer an analysis pass, check the arguments, then
 * build a one-row array with the property's code in cell 0 and its elements after it. A null from
 * the first two steps means carry on; a null array means the call already holds an error.
 */
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/uncertainty/frame/PropertyElements.h"

namespace kelvo {

Value* propertyAnalysisResult(FunctionCall& call, std::int32_t count, const Value* args,
                              const wchar_t* name) {
  Context& c = *call.context;
  if (c.evalMode != kind::linearityNode && c.evalMode != kind::degreeMap) return nullptr;
  // The registration pass also runs in degreeMap mode, so the trial count is what keeps it out of
  // the analysis.
  if (currentTrialSlot(c, false).trialCount != 0) return nullptr;
  return analysisOverArguments(count, args, true, name) ? call.result() : nullptr;
}

bool inRegistrationPass(Context& context) {
  return context.evalMode == kind::degreeMap && context.registrationPass &&
         currentTrialSlot(context, false).trialCount > 0;
}

Value* scanPropertyArguments(FunctionCall& call, std::int32_t count, const Value* args,
                             ValueKind maxKind, ErrorValueCode tooHigh) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
    if (args[i].kind > maxKind) return call.error(tooHigh);
  }
  return nullptr;
}

ValueArray* buildPropertyArray(FunctionCall& call, std::int32_t code, std::int32_t elements) {
  // One extra cell, because cell 0 is taken by the code: a property of 3 elements makes 4 cells.
  if (!call.scratch.makeArray(1, elements + 1) || !call.scratch.array) {
    call.error(errorvalue::na);
    return nullptr;
  }
  call.scratch.array->at(0, 0).setInteger(code);
  return call.scratch.array.get();
}

bool setIntegerPart(Value& element, const Value& argument) {
  std::int32_t whole = 0;
  // A refused argument leaves element as it was.
  if (argument.kind > kind::number || !integerPartOf(argument.number, whole)) return false;
  element.setInteger(whole);
  return true;
}

}  // namespace kelvo
