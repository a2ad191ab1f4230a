// The Values that bound model variables stand for in the calling thread's
// evaluation mode. The plain forms (trial rows, parameter values, the
// stored number) come from the model's tables; the degree-map and
// derivative forms need the analysis payloads, which do not exist yet:
// those record error 64 at the current symbol and leave the #VALUE! error
// value in the target.
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueKind.h"

namespace kelvo {
namespace {

void refuseBoundVariable(Value& target) {
  if (target.context)
    target.context->setErrorForSymbol(kErrorNotYetSupported, nullptr,
                                      target.context->currentSymbol());
  target.setError(errorvalue::value);
}

// The source's own datum: its kind when 0 to 4 or an error, else a number.
void takeSourceDatum(Value& target, const Value& source) {
  target.setNumber(source.number);
  if (isScalarNumberKind(source.kind) || source.kind == kind::error) target.kind = source.kind;
}

}  // namespace

void Value::assignUncertain(const Value& source) {
  Context* at = context ? context : source.context;
  const ModelElement* entry = source.binding;
  if (!at || !at->model || !entry) {
    takeSourceDatum(*this, source);
    return;
  }
  std::int32_t* mode = nullptr;
  const std::int32_t slot = at->threadState(&mode, nullptr);
  const TrialInfo trials = at->trialInfo();
  const double* row = at->model->uncertainTrialRow(entry->id);
  if (*mode == kind::trialVector) {
    const std::int32_t n = trials.trialCount(slot);
    if (n != 0 && row && setKindSized(kind::trialVector, n))
      static_cast<VectorValue*>(payload.get())->copyFrom(n, row);
    return;
  }
  if (at->evalMode == kind::degreeMap && trials.trialCount(-1) > 0 && at->countingMode) {
    refuseBoundVariable(*this);
    return;
  }
  const std::int32_t trial = trials.currentTrial(slot);
  if (trial > 0 && row && trial <= at->model->registry().trialCount) {
    setNumber(row[trial]);
    return;
  }
  takeSourceDatum(*this, source);
}

void Value::seedVariable(const ModelElement& entry) {
  Context* at = context;
  if (!at || !at->model) {
    setNumber(entry.currentValue);
    return;
  }
  std::int32_t* mode = nullptr;
  const std::int32_t slot = at->threadState(&mode, nullptr);
  const CModel& model = *at->model;
  const bool plainValue =
      *mode <= kind::number ||
      (*mode == kind::trialVector && !model.hasPointGrid() && !model.hasTrialTable(slot));
  if (!plainValue) {
    refuseBoundVariable(*this);
    return;
  }
  setNumber(entry.currentValue);
  model.parameterValueAt(entry.elementIndex, number, slot);
}

}  // namespace kelvo
