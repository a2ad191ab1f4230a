// The Values that bound model variables stand for in the calling thread's
// evaluation mode: the plain forms (trial rows, parameter values, the
// stored number), the trial and sample vectors, and the seeded payloads of
// the derivative, interval and analysis modes.
#include "kelvomod/derivatives/AffineFormValue.h"
#include "kelvomod/derivatives/DependencySetValue.h"
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/IntervalGradientValue.h"
#include "kelvomod/derivatives/MixedHessianForm.h"
#include "kelvomod/derivatives/NodePayloads.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/ModelElement.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/IndexSelection.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueKind.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

// The source's own datum: its kind when 0 to 4 or an error, else a number.
void takeSourceDatum(Value& target, const Value& source) {
  target.setNumber(source.number);
  if (isScalarNumberKind(source.kind) || source.kind == kind::error) target.kind = source.kind;
}

// Column d (1-based) of row r (0-based) of a table of parameter values;
// the variable's own number v where the table has no such cell.
double parameterTableCell(const std::vector<std::vector<double>>& table, std::size_t r,
                          std::int32_t d, double v) {
  if (d < 1 || r >= table.size() || static_cast<std::size_t>(d) > table[r].size()) return v;
  return table[r][static_cast<std::size_t>(d - 1)];
}

// A decision variable in the trial-vector mode with sample points: the
// thread's table of parameter values (one row per trial) when it has one,
// else the points spaced evenly from the lower to the upper sweep value of
// its position, by repeated addition. Fewer than two trials give the first
// point as a number. A position without a cell or without finite bounds
// gives the variable's own number v.
void seedSamplePoints(Value& target, const CModel& model, std::int32_t d, std::int32_t trials,
                      std::int32_t slot, double v) {
  if (model.hasTrialTable(slot)) {
    const auto& table = slot < 0 ? model.valueTable
                                 : model.threadValueTables[static_cast<std::size_t>(slot)];
    if (trials < 2) {
      target.setNumber(parameterTableCell(table, 0, d, v));
    } else if (target.setKindSized(kind::trialVector, trials)) {
      auto& points = static_cast<VectorValue&>(*target.payload);
      for (std::int32_t i = 1; i <= trials; ++i)
        points.setElement(parameterTableCell(table, static_cast<std::size_t>(i - 1), d, v), i);
    }
    return;
  }
  const auto c = static_cast<std::size_t>(d - 1);
  const bool onGrid = d >= 1 && c < model.sweepLower.size() && c < model.sweepUpper.size() &&
                      std::isfinite(model.sweepLower[c]) && std::isfinite(model.sweepUpper[c]);
  if (!onGrid) {
    target.setNumber(v);
    return;
  }
  const double lower = model.sweepLower[c];
  if (trials < 2) {
    target.setNumber(lower);
    return;
  }
  if (!target.setKindSized(kind::trialVector, trials)) return;
  auto& points = static_cast<VectorValue&>(*target.payload);
  const double step = (model.sweepUpper[c] - lower) / (trials - 1);
  double point = lower;
  for (std::int32_t i = 1; i <= trials; ++i, point += step) points.setElement(point, i);
}

// Where a decision variable stands in the derivatives of the calling
// thread: n the number of derivative positions and p the variable's
// position among them (0 outside them).
struct DerivativePosition {
  std::int32_t n = 0;
  std::int32_t p = 0;
};

DerivativePosition derivativePosition(const Context& at, const CModel& model, std::int32_t d) {
  if (at.variableSelection)
    return {at.variableSelection->count(), at.variableSelection->positionOf(d)};
  return {model.variableCount(), d};
}

// The derivative block of the thread replaces n and p while the model's
// derivatives are taken a block at a time.
DerivativePosition blockPosition(const CModel& model, DerivativePosition where) {
  if (model.blockSize() <= 0) return where;
  std::int32_t length = 0;
  model.sliceLength(length);
  return {length, where.p > 0 ? model.slicePosition(where.p) : 0};
}

// The payload of kind k sized for n (or unsized when n < 0), or null when
// the kind change or the sizing fails.
template <class Payload>
Payload* seededPayload(Value& target, ValueKind k, std::int32_t n = -1) {
  const bool made = n < 0 ? target.setKind(k) : target.setKindSized(k, n);
  return made && target.payload ? static_cast<Payload*>(target.payload.get()) : nullptr;
}

// The interval a decision variable stands for in the interval modes: its
// range when it has one, else its current value v as a point interval.
Interval currentRange(const ModelElement& entry, double v) {
  if (std::isnan(entry.rangeLow) || std::isnan(entry.rangeHigh)) return Interval::fromScalar(v);
  return Interval::fromBounds(entry.rangeLow, entry.rangeHigh);
}

void setInterval(Value& target, const Interval& x) {
  if (auto* interval = seededPayload<Interval>(target, kind::interval)) interval->assign(x);
}

// A decision variable in a derivative, interval or analysis mode: the
// independent variable of the mode's payload, or the plain number (the
// interval) when the variable lies outside the derivatives. A mode
// without a seeding rule is error 33 and leaves the target as it was.
void seedByMode(Value& target, const CModel& model, ValueKind m, std::int32_t d, double v,
                const Interval& range) {
  Context& at = *target.context;
  const DerivativePosition where = derivativePosition(at, model, d);
  const std::int32_t p = where.p;
  switch (m) {
    case kind::dimArray:
    case kind::dimensionList:
      target.setNumber(v);
      return;
    case kind::gradient:
    case kind::intervalGradient: {
      const DerivativePosition block = blockPosition(model, where);
      if (p == 0 || block.p == 0)
        return m == kind::gradient ? target.setNumber(v) : setInterval(target, range);
      if (m == kind::gradient) {
        if (auto* g = seededPayload<GradientValue>(target, m, block.n))
          g->seedVariable(d, v, block.p);
      } else if (auto* g = seededPayload<IntervalGradientValue>(target, m, block.n)) {
        g->seedVariable(d, range, block.p);
      }
      return;
    }
    case kind::hessian:
      if (p == 0) return target.setNumber(v);
      if (auto* h = seededPayload<HessianValue>(target, m, where.n)) h->seedVariable(p, v);
      return;
    case kind::dependencySet:
      if (p == 0) return target.setNumber(v);
      // A set holds at least the variable's own position.
      if (auto* set = seededPayload<DependencySetValue>(target, m, std::max(where.n, p)))
        set->seedVariable(p);
      return;
    case kind::intervalHessian:
      if (p == 0) return setInterval(target, range);
      if (auto* h = seededPayload<IntervalHessianValue>(target, m, where.n))
        h->seedVariable(p, range);
      return;
    case kind::adjointNode:
      if (p == 0) return target.setNumber(v);
      if (auto* node = seededPayload<AdjointNodeValue>(target, m)) node->seedVariable(p, v, &at);
      return;
    case kind::intervalAdjointNode:
      if (p == 0) return setInterval(target, range);
      if (auto* node = seededPayload<IntervalAdjointNodeValue>(target, m))
        node->seedVariable(p, range, &at);
      return;
    case kind::mixedHessian:
    case kind::intervalMixedHessian: {
      // Without blocks there is no pair of variable groups to be in.
      std::int8_t group = 0;
      const std::int32_t g = model.blockSize() > 0 ? model.pairSlicePosition(d, group) : 0;
      if (m == kind::mixedHessian) {
        if (g == 0) return target.setNumber(v);
        if (auto* h = seededPayload<MixedHessianValue>(target, m, model.blockSize()))
          h->seedVariable(g, group, v);
      } else {
        if (g == 0) return setInterval(target, range);
        if (auto* h = seededPayload<IntervalMixedHessianValue>(target, m, model.blockSize()))
          h->seedVariable(g, group, range);
      }
      return;
    }
    case kind::interval:
      return setInterval(target, range);
    case kind::intervalGraphNode:
      if (p == 0) return setInterval(target, range);
      if (auto* node = seededPayload<IntervalGraphNodeValue>(target, m))
        node->seedVariable(p, range, &at);
      return;
    case kind::affineForm:
      if (p == 0) return target.setNumber(0);
      if (auto* form = seededPayload<AffineFormValue>(target, m, where.n))
        form->seedVariable(p, range);
      return;
    case kind::linearityNode:
      if (p == 0) return target.setNumber(v);
      if (auto* node = seededPayload<LinearityNodeValue>(target, m)) node->seedVariable(p, &at);
      return;
    case kind::degreeMap: {
      if (at.countingMode) {
        target.setKind(kind::degreeMap);
        if (d >= 1 && static_cast<std::size_t>(d) <= at.variableUsage.size())
          at.variableUsage[static_cast<std::size_t>(d - 1)] = 1;
        return;
      }
      const DerivativePosition block = blockPosition(model, where);
      if (p == 0 || block.p == 0) return target.setNumber(v);
      if (auto* map = seededPayload<DegreeMapValue>(target, m, block.n))
        map->seedLinearCoefficients(block.p);
      return;
    }
    case kind::graphNode:
      if (p == 0) return target.setNumber(v);
      if (auto* node = seededPayload<GraphNodeValue>(target, m)) node->seedVariable(p, v, &at);
      return;
    default:
      at.setError(kErrorInvalidOperation);
      return;
  }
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
    // A row that is missing, or shorter than the trials, is not read: the
    // variable then gives its own number.
    const std::int32_t n = trials.trialCount(slot);
    if (n <= 0) return;
    if (!row || n > at->model->registry().trialCount) return takeSourceDatum(*this, source);
    if (setKindSized(kind::trialVector, n))
      static_cast<VectorValue*>(payload.get())->copyFrom(n, row);
    return;
  }
  if (at->evalMode == kind::degreeMap && trials.trialCount(-1) > 0 && at->countingMode) {
    setKind(kind::degreeMap);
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
    seedSamplePoints(*this, model, d, trials, slot, v);
  } else {
    seedByMode(*this, model, m, d, v, currentRange(entry, v));
  }
}

}  // namespace kelvo
