/*
 * Holds an interval value and its first partials in either a dense array or a sparse map, and
 * keeps the two forms equivalent. Sizing comes first, because the constant, seeding and copying
 * steps pick their storage by whether grad is set. A partial missing from the map reads as [0, 0].
 */
#include "kelvomod/derivatives/IntervalGradientValue.h"

#include "kelvomod/derivatives/RecordingNode.h"
#include "kelvomod/runtime/IndexSelection.h"
#include "kelvomod/runtime/PayloadCopy.h"

#include <algorithm>

namespace kelvo {

bool IntervalGradientValue::resize(std::int32_t n, Context* c) {
  context = c;
  return sizeDerivativeArrays<Interval>(c, n, grad, nullptr, varCount, capacity);
}

void IntervalGradientValue::release() {
  grad.reset();
  sparseGrad.clear();
}

IntervalGradientValue& IntervalGradientValue::setConstant(double c) {
  value = Interval::fromScalar(c);
  // Entry 0 lies outside the used range, so the fill starts at grad + 1 and ends after entry
  // varCount.
  if (grad)
    std::fill(grad.get() + 1, grad.get() + varCount + 1, Interval::fromScalar(0));
  else
    sparseGrad.clear();
  curvature = kCurvatureZero;
  return *this;
}

void IntervalGradientValue::seedVariable(std::int32_t k, const Interval& bounds,
                                         std::int32_t position) {
  if (context && threadRecordsOperations(*context)) operand.init(k);
  if (position <= 0) {
    const IndexSelection* window = context ? context->variableSelection : nullptr;
    // Position 0 matches no index, so every partial becomes [0, 0]. Without a window, k = 3 seeds
    // partial 3.
    position = window && window->count() > 0 ? 0 : k;
  }
  value.assign(bounds);
  curvature = kCurvatureZero;
  if (grad) {
    for (std::int32_t i = 1; i <= varCount; ++i)
      grad[i] = Interval::fromScalar(i == position ? 1 : 0);
    return;
  }
  sparseGrad.clear();
  if (position >= 1 && position <= varCount) sparseGrad.emplace(position, Interval::fromScalar(1));
}

Interval IntervalGradientValue::partial(std::int32_t i) const {
  if (grad) return grad[i];
  const auto found = sparseGrad.find(i);
  return found == sparseGrad.end() ? Interval::fromScalar(0) : found->second;
}

void IntervalGradientValue::assign(const IntervalGradientValue& source) {
  // resize must succeed before anything is copied, since the entries go into the storage it
  // prepared.
  if (&source == this || !resize(source.varCount, source.context)) return;
  operand.assign(source.operand);
  value.assign(source.value);
  curvature = source.curvature;
  copyGradientEntries(varCount, source.grad.get(), source.sparseGrad, grad.get(), sparseGrad);
}

void IntervalGradientValue::copyInto(Value& target) const {
  copyPayloadInto(*this, kind::intervalGradient, target);
}

}  // namespace kelvo
