/*
 * Marks formulas whose ranges are found while they run, going by the analysis state held in the
 * call's Context and the calling thread. The diagnosing functions write to the current
 * formula-table entry or the diagnostic list and leave the call's result alone, whereas
 * indexDegreeMapShortcut produces a result in the scratch Value. Outside the analysis each entry
 * point returns without effect, so callers need no test of their own.
 */
#include "kelvomod/functions/lookup/ReferenceDiagnostics.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

constexpr DiagnosticType kDiagnosticUnsupportedElement = 24;

// The calling thread runs the degree-map analysis.
bool inDegreeMapAnalysis(Context &context) {
  std::int32_t *mode = nullptr;
  context.threadState(&mode, nullptr);
  return *mode == kind::degreeMap;
}

void reportUnsupportedElement(FunctionCall &call, const wchar_t *name) {
  call.context->formulaDiagnosisMarks.fill(0);
  call.context->addDiagnostic(kDiagnosticUnsupportedElement, name,
                              call.current);
}

} // namespace

void clearFixedStructureFlag(FunctionCall &call) {
  Context *context = call.context;
  if (!context || !context->formulaTable || !inDegreeMapAnalysis(*context))
    return;
  Symbol *caller = nullptr;
  context->threadScratch(nullptr, nullptr, &caller);
  if (caller)
    return;
  std::int32_t *formulaIndex = nullptr;
  context->threadState(nullptr, &formulaIndex);
  if (FormulaEntry *entry = context->formulaTable->find(*formulaIndex))
    entry->flags &= ~entryflag::fixedStructure;
}

void diagnoseIndexCall(FunctionCall &call) {
  if (call.context && call.context->structureDiagnosis &&
      call.context->compiledFunctions)
    reportUnsupportedElement(call, L"INDEX");
}

bool indexDegreeMapShortcut(FunctionCall &call, std::int32_t count,
                            const Value *args) {
  Context *context = call.context;
  if (!context || !context->structureDiagnosis ||
      context->recordEvaluationCount <= 0 || !inDegreeMapAnalysis(*context))
    return false;
  for (std::int32_t i = 0; i < count; ++i) {
    if (!args[i].hasKind(kind::degreeMap))
      continue;
    // The answer is true even when this fails: #VALUE! is then the finished result, and the caller
    // must not go on to evaluate INDEX.
    if (!call.scratch.setKind(kind::degreeMap)) {
      call.recordError(kErrorNotEnoughMemory);
      call.error(errorvalue::value);
    }
    return true;
  }
  return false;
}

void diagnoseRangeOperator(FunctionCall &call) {
  Context *context = call.context;
  // The count must be 0 here but above 0 in indexDegreeMapShortcut, so the two never act in the
  // same evaluation of a record.
  if (!context || !context->structureDiagnosis ||
      context->recordEvaluationCount != 0)
    return;
  // rangeOperator does not clear the flag itself, as fnINDIRECT and fnOFFSET do, so for ':' it is
  // dropped only under diagnosis.
  clearFixedStructureFlag(call);
  reportUnsupportedElement(call, L"':' oper");
}

} // namespace kelvo
