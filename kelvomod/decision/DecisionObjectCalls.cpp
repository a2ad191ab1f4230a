/*
 * Each call is checked against context.decisionNesting before it reaches the object's own
 * evaluate. Tables, boxes and iterators share that one counter, so a chain that mixes them meets
 * the same bound as a chain of one kind.
 */
#include "kelvomod/decision/DecisionObjectCalls.h"

#include "kelvomod/decision/tables/BoxDefinition.h"
#include "kelvomod/decision/tables/BoxIterator.h"
#include "kelvomod/decision/tables/DecisionDetail.h"
#include "kelvomod/decision/tables/DecisionTable.h"
#include "kelvomod/formula/DepthLimit.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"

#include <string>

namespace kelvo {
namespace {

// The result of an evaluation nested too deeply.
Value* refuseNestedDefinition(Context& context, const std::wstring& name) {
  Value* scratch = nullptr;
  context.threadScratch(&scratch);
  context.setError(kErrorRecursion,
                   decisionDetail(L"definitions nested too deeply in '" + name + L"'").c_str());
  // The pointer starts as null, so if threadScratch sets nothing the caller gets null and the
  // error stands in the context alone.
  if (scratch) scratch->makeError(errorvalue::value);
  return scratch;
}

}  // namespace

Value* evaluateDecisionTable(DecisionTable& table, const Value* selector, bool withHeaders,
                             std::int32_t inputCount, const Value* inputs, Context& context) {
  // A named local lives until table.evaluate has returned; an unnamed temporary would be gone
  // before the evaluation starts.
  const DepthLimit level(context.decisionNesting, kMaxDecisionNesting);
  if (!level.allowed()) return refuseNestedDefinition(context, table.name);
  return table.evaluate(selector, withHeaders, inputCount, inputs);
}

Value* evaluateBoxFunction(BoxDefinition& box, std::int32_t count, const Value* args,
                           Context& context) {
  const DepthLimit level(context.decisionNesting, kMaxDecisionNesting);
  if (!level.allowed()) return refuseNestedDefinition(context, box.name);
  return box.evaluate(count, args);
}

Value* evaluateBoxIterator(BoxIterator& iterator, Context& context) {
  const DepthLimit level(context.decisionNesting, kMaxDecisionNesting);
  // A refused iterator is not run: only its name is read, for the error's detail.
  if (!level.allowed()) return refuseNestedDefinition(context, iterator.name);
  return iterator.evaluate();
}

}  // namespace kelvo
