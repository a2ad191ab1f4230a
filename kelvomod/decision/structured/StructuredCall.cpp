/*
 * Records errors for the function being evaluated and reads the calling thread's evaluation state
 * from the context. Without a context nothing is recorded, and the readings fall back to fixed
 * values such as slot -1, mode 0 and no trials.
 */
#include "kelvomod/decision/structured/StructuredCall.h"

#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

void StructuredCall::recordAt(ErrorCode code) {
  if (context)
    context->setErrorAt(code, nullptr, current ? current->value.location.get() : nullptr);
}

void StructuredCall::recordAtLine(ErrorCode code) {
  if (context) context->setErrorText(code, nullptr, current ? current->line : 0, nullptr);
}

Value* StructuredCall::failAt(ErrorCode code, ErrorValueCode result) {
  recordAt(code);
  return error(result);
}

Value* StructuredCall::failAtLine(ErrorCode code, ErrorValueCode result) {
  recordAtLine(code);
  return error(result);
}

std::int32_t StructuredCall::slot() const { return context ? context->threadIndex() : -1; }

std::int32_t StructuredCall::evalMode() const {
  if (!context) return 0;
  std::int32_t* mode = nullptr;
  context->threadState(&mode, nullptr);
  return mode ? *mode : 0;
}

std::int32_t StructuredCall::trialCount() const {
  return context ? context->trialInfo().trialCount(slot()) : 0;
}

bool StructuredCall::inSetup() const { return context && context->dimensionSetup; }

bool StructuredCall::handedToAnalysis(std::int32_t count, const Value* args,
                                      const wchar_t* name) const {
  const std::int32_t mode = evalMode();
  // The tests run left to right, so analysisOverArguments is reached only with no trials and in
  // one of the two modes. Without a context the mode reads 0, and the answer is false before the
  // arguments are looked at.
  return trialCount() == 0 && (mode == 19 || mode == 20) &&
         analysisOverArguments(count, args, true, name);
}

}  // namespace kelvo
