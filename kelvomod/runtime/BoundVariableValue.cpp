// The Values that bound model variables stand for in the calling thread's
// evaluation mode. The plain forms (trial rows, parameter values, the
// stored number), the sample points of a decision variable over the trials
// and the plain number of a variable outside the derivatives come from the
// model's tables. The degree-map, derivative and interval forms need
// analysis payloads that do not exist yet: those record error 64 at the
// current symbol and leave the #VALUE! error value in the target.
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/IndexSelection.h"
#include "kelvomod/runtime/NonFinite.h"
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

// Column d (1-based) of row r (0-based) of a table of parameter values; NaN
// where the table has no such cell.
double parameterTableCell(const std::vector<std::vector<double>>& table, std::size_t r,
                          std::int32_t d) {
  if (d < 1 || r >= table.size() || static_cast<std::size_t>(d) > table[r].size())
    return kNaN;
  return table[r][static_cast<std::size_t>(d - 1)];
}

// A decision variable in the trial-vector mode with sample points: the
// thread's table of parameter values (one row per trial) when it has one,
// else the points spaced evenly from the lower to the upper sweep value of
// its position, by repeated addition. Fewer than two trials give the first
// point as a number.
void seedSamplePoints(Value& target, const CModel& model, std::int32_t d, std::int32_t trials,
                      std::int32_t slot) {
  if (model.hasTrialTable(slot)) {
    const auto& table = slot < 0 ? model.valueTable
                                 : model.threadValueTables[static_cast<std::size_t>(slot)];
    if (trials < 2) {
      target.setNumber(parameterTableCell(table, 0, d));
    } else if (target.setKindSized(kind::trialVector, trials)) {
      auto& points = static_cast<VectorValue&>(*target.payload);
      for (std::int32_t i = 1; i <= trials; ++i)
        points.setElement(parameterTableCell(table, static_cast<std::size_t>(i - 1), d), i);
    }
    return;
  }
  const auto c = static_cast<std::size_t>(d - 1);
  const bool onGrid = d >= 1 && c < model.sweepLower.size() && c < model.sweepUpper.size();
  const double lower = onGrid ? model.sweepLower[c] : kNaN;
  if (trials < 2) {
    target.setNumber(lower);
    return;
  }
  if (!target.setKindSized(kind::trialVector, trials)) return;
  auto& points = static_cast<VectorValue&>(*target.payload);
  const double step = onGrid ? (model.sweepUpper[c] - lower) / (trials - 1) : kNaN;
  double point = lower;
  for (std::int32_t i = 1; i <= trials; ++i, point += step) points.setElement(point, i);
}

// A decision variable in a derivative, interval or analysis mode. A
// variable outside the derivatives (not selected, or outside the thread's
// slice) takes the plain number; the payload forms of the variables inside
// them are not available yet. A mode without a seeding rule is error 33
// and leaves the target as it was.
void seedOutsideDerivatives(Value& target, const CModel& model, ValueKind m, std::int32_t d,
                            double v) {
  Context& at = *target.context;
  const std::int32_t p = at.variableSelection ? at.variableSelection->positionOf(d) : d;
  const bool sliced = model.blockSize() > 0;
  switch (m) {
    case kind::dimArray:
    case kind::dimensionList:
      target.setNumber(v);
      return;
    case kind::gradient:
    case kind::degreeMap:
      if (m == kind::degreeMap && at.countingMode) break;
      if (p == 0 || (sliced && model.slicePosition(p) == 0)) {
        target.setNumber(v);
        return;
      }
      break;
    case kind::adjointNode:
    case kind::hessian:
    case kind::linearityNode:
    case kind::dependencySet:
    case kind::graphNode:
      if (p == 0) {
        target.setNumber(v);
        return;
      }
      break;
    case kind::affineForm:
      if (p == 0) {
        target.setNumber(0);
        return;
      }
      break;
    case kind::mixedHessian: {
      std::int8_t group = 0;
      if (sliced && model.pairSlicePosition(d, group) == 0) {
        target.setNumber(v);
        return;
      }
      break;
    }
    case kind::intervalGradient:
    case kind::intervalAdjointNode:
    case kind::intervalMixedHessian:
    case kind::intervalHessian:
    case kind::interval:
    case kind::intervalGraphNode:
      break;
    default:
      at.setError(kErrorInvalidOperation);
      return;
  }
  refuseBoundVariable(target);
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
  const ValueKind m = *mode;
  const double v = entry.currentValueFor(slot);
  const std::int32_t d = entry.elementIndex;
  const std::int32_t trials = at->trialInfo().trialCount(slot);
  const bool samplePoints =
      m == kind::trialVector && (model.hasPointGrid() || model.hasTrialTable(slot));
  if (m <= kind::number || (m == kind::degreeMap && trials > 0 && !at->trialAnalysis) ||
      (m == kind::trialVector && !samplePoints)) {
    setNumber(v);
    model.parameterValueAt(d, number, slot);
  } else if (m == kind::trialVector) {
    seedSamplePoints(*this, model, d, trials, slot);
  } else {
    seedOutsideDerivatives(*this, model, m, d, v);
  }
}

}  // namespace kelvo
