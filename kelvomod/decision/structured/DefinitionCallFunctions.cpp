// QorDecTable, QorBoxFunction and QorBoxIterator: the model definition of
// the call site evaluated with the call's arguments.
#include "kelvomod/decision/DecisionObjectCalls.h"
#include "kelvomod/decision/structured/DataModelFunctions.h"
#include "kelvomod/decision/structured/TrialOverride.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

// Null when there is no context or no model. The three callers treat that like an entry that holds
// another sort of definition: they record their own error and return #REF!.
ModelFunctionEntry* definitionEntryAt(Context* ctx, std::int32_t instance) {
  return ctx && ctx->model ? ctx->model->modelFunctions().at(instance) : nullptr;
}

// The result of the definition's evaluation; the entry is marked dependent
// when a setup evaluation of the linear-coefficient mode finds the result
// depending on decision variables.
Value* definitionResult(FunctionCall& call, ModelFunctionEntry& entry, const Value* evaluated) {
  Context& context = *call.context;
  if (!evaluated) return call.error(errorvalue::value);
  // The mark is only set here, not taken back: a later call with a plain result leaves it as it
  // is.
  if (context.evalMode == kind::degreeMap && trialsSetFor(context) > 0 && context.dimensionSetup &&
      evaluated->kind == kind::degreeMap)
    entry.dependent = 1;
  return call.copyOf(*evaluated);
}

}  // namespace

// The arguments from the fourth on go to the table as its inputs, so a call with count 6 passes 3
// of them, args[3] to args[5]. args[1] is handed over by address and args[2] as a flag that is
// true for any nonzero number.
Value* QorDecTable(Value* /*result*/, std::int32_t instance, std::int32_t count, Value* args,
                   Context* ctx) {
  FunctionCall call(ctx);
  // The count is tested first, so args[2] is not read in a short call. These checks come before
  // the lookup: a short call gives #VALUE! even where no decision table exists.
  if (count < 4 || args[2].kind > kind::number) {
    call.recordErrorAtSymbol(kErrorDecisionTableArguments);
    return call.error(errorvalue::value);
  }
  ModelFunctionEntry* entry = definitionEntryAt(ctx, instance);
  if (!entry || !entry->decisionTable) {
    call.recordErrorAtSymbol(kErrorDecisionTableGeneral);
    return call.error(errorvalue::ref);
  }
  const Value* evaluated = evaluateDecisionTable(*entry->decisionTable, &args[1],
                                                 args[2].number != 0, count - 3, args + 3, *ctx);
  return definitionResult(call, *entry, evaluated);
}

Value* QorBoxFunction(Value* /*result*/, std::int32_t instance, std::int32_t count, Value* args,
                      Context* ctx) {
  FunctionCall call(ctx);
  ModelFunctionEntry* entry = definitionEntryAt(ctx, instance);
  if (!entry || !entry->boxFunction) {
    call.recordErrorAtSymbol(kErrorBoxFunctionGeneral);
    return call.error(errorvalue::ref);
  }
  // args[0] is not passed on: with count 4 the function gets 3 arguments starting at args[1].
  return definitionResult(
      call, *entry,
      evaluateBoxFunction(*entry->boxFunction, count - 1, count > 0 ? args + 1 : args, *ctx));
}

// The call's own arguments are ignored; the iterator is evaluated from its definition and the
// context alone.
Value* QorBoxIterator(Value* /*result*/, std::int32_t instance, std::int32_t /*count*/,
                      Value* /*args*/, Context* ctx) {
  FunctionCall call(ctx);
  ModelFunctionEntry* entry = definitionEntryAt(ctx, instance);
  if (!entry || !entry->boxIterator) {
    call.recordErrorAtSymbol(kErrorBoxIteratorGeneral);
    return call.error(errorvalue::ref);
  }
  return definitionResult(call, *entry, evaluateBoxIterator(*entry->boxIterator, *ctx));
}

}  // namespace kelvo
