/*
 * Evaluates a FEEL literal function by running its body on the run's FEEL runtime and copying the
 * value into the calling thread's scratch result.
 */
#include "kelvomod/decision/feel/FeelExpressionFunction.h"

#include "kelvomod/decision/DecisionRunObjects.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ScratchResult.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

FeelExpressionFunction::FeelExpressionFunction(Context& owningContext, std::wstring functionName,
                                               FeelExpression expression)
    : context(owningContext), name(std::move(functionName)), body(std::move(expression)) {}

Value* FeelExpressionFunction::evaluate() {
  Symbol* current = nullptr;
  Value& result = scratchResult(Value(&context), &current);
  FeelRuntime* feelRuntime = decisionObjects(context).feelRuntime.get();
  if (!feelRuntime) {
    context.setErrorForSymbol(kErrorFeelFormulaCreation, name.c_str(), current);
    result.setError(errorvalue::na);
    return &result;
  }
  // The null scope means that the body's symbols are found in the symbol table alone. The returned
  // reference points into the runtime's stack or its noResult, so it is copied at once, before
  // another run can overwrite it.
  const Value& value = *feelRuntime->run(body, nullptr);
  result.assign(value);
  result.declaredType = value.declaredType;
  return &result;
}

}  // namespace kelvo
