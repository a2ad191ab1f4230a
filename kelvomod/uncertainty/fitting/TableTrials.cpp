/*
 * Settles the passes that need no draws, then turns table cells into trial values. A caller asks
 * dataVariableSettled first and goes on to drawTableTrials only when it returns false. The draw
 * callback maps a trial number to a value, often through tableCellNumber, which leaves its error
 * in the call before returning false, so the loop can return the call's result as it stands.
 */
#include "kelvomod/uncertainty/fitting/TableTrials.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/frame/PropertySet.h"
#include "kelvomod/uncertainty/frame/TrialDraws.h"
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"
#include "kelvomod/uncertainty/registration/VariableRegistration.h"

#include <limits>
#include <string>

namespace kelvo {
namespace {

// The number of a text cell by the workbook's conversion, then by the
// reference namer's; NaN when neither converts it to a number.
double tableTextNumber(FunctionCall& call, const std::wstring& text) {
  Context& c = *call.context;
  const CellLocation* location = call.current ? call.current->value.location.get() : nullptr;
  Value converted(&c);
  bool done = false;
  if (c.workbook && c.workbook->primaryModel)
    done = c.workbook->primaryModel->textToValue(texttype::any, text, converted, location);
  // The namer is asked only when the workbook's model is absent or did not convert the text.
  if (!done && c.referenceNamer)
    done = c.referenceNamer->textToValue(texttype::any, text, converted, location);
  // A conversion to something other than a scalar number counts as none: the draw gets NaN and
  // goes on.
  if (done && isScalarNumberKind(converted.kind)) return converted.number;
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

bool dataVariableSettled(FunctionCall& call, std::int32_t variableIndex, std::int32_t count,
                         const Value* args, std::int32_t distKind, std::int32_t firstProperty,
                         const wchar_t* name) {
  Context& c = *call.context;
  if (propertyAnalysisResult(call, count, args, name)) {
    markVariableDecisionDependent(c, variableIndex);
    return true;
  }
  if (!inRegistrationPass(c)) return false;
  registerUncertainVariable(c, variableIndex, distKind, firstProperty, count, args, call.scratch);
  return true;
}

bool tableCellNumber(FunctionCall& call, const Value& cell, double& x) {
  if (cell.kind == kind::error) {
    call.copyOf(cell);
    return false;
  }
  if (cell.kind <= kind::number) {
    x = cell.number;
    return true;
  }
  if (cell.kind == kind::text) {
    x = tableTextNumber(call, cell.text);
    return true;
  }
  call.error(errorvalue::num);
  return false;
}

Value* drawTableTrials(FunctionCall& call, const TrialSlot& trial, UncertainVar* variable,
                       const TableDraw& draw) {
  Context& c = *call.context;
  // A trial count of 0 or 1 gives one plain number, and trials stays null.
  const std::int32_t count = trial.trialCount >= 2 ? trial.trialCount : 1;
  VectorValue* trials = nullptr;
  if (count >= 2) {
    if (!call.scratch.setKindSized(kind::trialVector, count) || !call.scratch.payload)
      return call.error(errorvalue::na);
    trials = static_cast<VectorValue*>(call.scratch.payload.get());
  }
  for (std::int32_t j = 1; j <= count; ++j) {
    // With trialIndex 0 and trialOffset 1000, draw 3 reads trial 1003; a nonzero trialIndex makes
    // each draw read that one trial.
    const std::int64_t trialNumber =
        trial.trialIndex != 0 ? trial.trialIndex : std::int64_t{j} + trial.trialOffset;
    double x = 0;
    if (!draw(trialNumber, x)) return call.result();
    // The capture ends the call with a plain number, even in a pass of many trials; the later
    // trials are not drawn.
    if (j == 1 && !c.suppressFirstDrawCapture && variable &&
        (variable->fixedValue == PropertySet::kInf || c.runKind == 10)) {
      variable->setBaseValue(x);
      return call.number(x);
    }
    // Without a vector, count is 1 and the loop returns here, so trials is not null after the
    // loop.
    if (!trials) return call.number(x);
    trials->setElement(x, j);
  }
  // A caller that passes no variable gets its trials back without this mean.
  if (variable && !variable->hasFixedValue() && c.formulaTable &&
      c.formulaTable->entryIsActive(trial.entry, &c))
    return call.number(meanOfTrials(*trials, count));
  return call.result();
}

}  // namespace kelvo
