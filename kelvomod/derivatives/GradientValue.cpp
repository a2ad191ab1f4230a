#include "kelvomod/derivatives/GradientValue.h"

#include "kelvomod/runtime/PayloadCopy.h"

#include <algorithm>
#include <exception>

namespace kelvo {

bool GradientValue::resize(std::int32_t n, Context* c) {
  context = c;
  if (!c || !c->symbolicText)
    return sizeDerivativeArrays<double>(c, n, grad, nullptr, varCount, capacity);
  const auto entries = static_cast<std::size_t>(n) + 1;
  bool sized = n >= 0;
  if (sized && gradText.size() < entries) {
    try {
      gradText.assign(entries, std::wstring());
      capacity = n;
    } catch (const std::exception&) {
      sized = false;
    }
  }
  if (!sized) {
    c->setError(kErrorNotEnoughMemory);
    gradText = {};
    varCount = capacity = 0;
    return false;
  }
  for (std::int32_t i = 1; i <= n; ++i) gradText[static_cast<std::size_t>(i)].clear();
  varCount = n;
  valueText.clear();
  return true;
}

void GradientValue::release() {
  grad.reset();
  sparseGrad.clear();
  valueText = std::wstring();
  gradText = {};
}

double GradientValue::partial(std::int32_t i) const {
  if (grad) return grad[i];
  const auto found = sparseGrad.find(i);
  return found == sparseGrad.end() ? 0.0 : found->second;
}

void GradientValue::assign(const GradientValue& source) {
  if (&source == this || !resize(source.varCount, source.context)) return;
  operand.assign(source.operand);
  if (context && context->symbolicText) {
    valueText = source.valueText;
    if (!gradText.empty() && source.gradText.size() > static_cast<std::size_t>(varCount))
      std::copy_n(source.gradText.begin() + 1, varCount, gradText.begin() + 1);
    return;
  }
  value = source.value;
  copyGradientEntries(varCount, source.grad.get(), source.sparseGrad, grad.get(), sparseGrad);
}

void GradientValue::copyInto(Value& target) const { copyPayloadInto(*this, kind::gradient, target); }

}  // namespace kelvo
