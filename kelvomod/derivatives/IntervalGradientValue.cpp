#include "kelvomod/derivatives/IntervalGradientValue.h"

#include "kelvomod/runtime/PayloadCopy.h"

namespace kelvo {

bool IntervalGradientValue::resize(std::int32_t n, Context* c) {
  context = c;
  return sizeDerivativeArrays<Interval>(c, n, grad, nullptr, varCount, capacity);
}

void IntervalGradientValue::release() {
  grad.reset();
  sparseGrad.clear();
}

Interval IntervalGradientValue::partial(std::int32_t i) const {
  if (grad) return grad[i];
  const auto found = sparseGrad.find(i);
  return found == sparseGrad.end() ? Interval::fromScalar(0) : found->second;
}

void IntervalGradientValue::assign(const IntervalGradientValue& source) {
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
