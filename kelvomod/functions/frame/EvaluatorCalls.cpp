/*
 * Forwards requests of the worksheet functions to the evaluator, the formula compiler or a LAMBDA
 * object, with a set answer when the context lacks the one needed. A range met at run time gets
 * its symbol first and is then compiled if not ready; a LAMBDA handle is resolved before the
 * object is called.
 */
#include "kelvomod/functions/frame/EvaluatorCalls.h"

#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/CLmdObj.h"
#include "kelvomod/formula/FunctionObjectBuiltins.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

bool refreshArgumentElement(FunctionCall& call, Value& array, std::int32_t row,
                            std::int32_t column) {
  CEvaluator* evaluator = call.context ? call.context->evaluator.get() : nullptr;
  // True here means there was nothing to refresh, and the element is read as it stands.
  if (!evaluator || !array.location) return true;
  bool computed = true;
  return evaluator->evalArrayArg(call.current, array, row, column, computed);
}

Symbol* referenceSymbol(FunctionCall& call, const CellLocation& range, bool& ready,
                        bool& alreadyDependency) {
  // Without a compiler ready and alreadyDependency stay unwritten, so test the returned symbol
  // before them.
  CFormulaCompiler* compiler = call.context ? call.context->formulaCompiler.get() : nullptr;
  return compiler ? compiler->symbolForLocation(range, call.current, ready, alreadyDependency)
                  : nullptr;
}

bool compileReferenceSymbol(FunctionCall& call, Symbol& symbol) {
  CFormulaCompiler* compiler = call.context ? call.context->formulaCompiler.get() : nullptr;
  return compiler && compiler->compileStatementFormula(&symbol, !call.context->allowCircular);
}

CLmdObj* callableLambda(Context* context, double handle, ErrorValueCode& refusal) {
  CLmdObj* lambda = context ? lambdaObjectByHandle(*context, handle) : nullptr;
  // A refusal of 0 stands for none and goes with a non-null result.
  refusal = !lambda ? errorvalue::value : lambda->notCallable ? errorvalue::calc : 0;
  return refusal ? nullptr : lambda;
}

const Value* callLambda(CLmdObj& lambda, std::int32_t count, Value* args) {
  return lambda.evalIfObject(count, args);
}

}  // namespace kelvo
