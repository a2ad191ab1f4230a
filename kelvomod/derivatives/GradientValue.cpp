/*
 * Sizes, fills, seeds and copies a gradient whose contents are numbers or formula texts, depending
 * on the context's symbolicText. resize has to run first: it stores the context, which the filling
 * methods test to pick the mode, and sets varCount, which bounds their loops. Those loops start at
 * 1, so variable i sits at index i. In numeric mode a set grad means dense partials; otherwise
 * sparseGrad holds them and a missing key reads as zero.
 */
#include "kelvomod/derivatives/GradientValue.h"

#include "kelvomod/derivatives/FormulaTextWriter.h"
#include "kelvomod/derivatives/GradientTexts.h"
#include "kelvomod/derivatives/RecordingNode.h"
#include "kelvomod/derivatives/SymbolicText.h"
#include "kelvomod/runtime/IndexSelection.h"
#include "kelvomod/runtime/PayloadCopy.h"

#include <algorithm>
#include <cwchar>
#include <exception>

namespace kelvo {
bool GradientValue::resize(std::int32_t n, Context* c) {
  context = c;
  if (!c || !c->symbolicText)
    return sizeDerivativeArrays<double>(c, n, grad, nullptr, varCount, capacity);
  // The extra entry keeps the indexes 1-based: n = 3 needs four strings. The vector is not shrunk
  // for a smaller n, so it can hold more entries than varCount.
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

void GradientValue::setConstant(double c) {
  if (context && context->symbolicText) {
    valueText = L"0" + SymbolicText::numberText(c);
    for (std::size_t i = 1; i < gradText.size() && i <= static_cast<std::size_t>(varCount); ++i)
      gradText[i] = L"00";
    return;
  }
  value = c;
  if (grad)
    std::fill(grad.get() + 1, grad.get() + varCount + 1, 0.0);
  else
    sparseGrad.clear();
}

void GradientValue::seedVariable(std::int32_t a, double v, std::int32_t d) {
  if (context && threadRecordsOperations(*context)) operand.init(a);
  // With a non-empty window d becomes 0, which matches no index below, so every partial is zero;
  // without one, a = 3 gives d = 3.
  if (d <= 0) {
    const IndexSelection* window = context ? context->variableSelection : nullptr;
    d = window && window->count() > 0 ? 0 : a;
  }
  if (context && context->symbolicText) {
    FormulaTextWriter* writer = symbolicTextWriter(*context);
    if (!writer) return;
    if (!writer->variableText(valueText, d - 1)) context->setError(kErrorInvalidOperation);
    // For d = 2 and three variables the texts become 00, 01 and 00.
    for (std::size_t i = 1; i < gradText.size() && i <= static_cast<std::size_t>(varCount); ++i)
      gradText[i] = i == static_cast<std::size_t>(d) ? L"01" : L"00";
    return;
  }
  value = v;
  if (grad) {
    for (std::int32_t i = 1; i <= varCount; ++i) grad[i] = i == d ? 1.0 : 0.0;
    return;
  }
  sparseGrad.clear();
  if (d >= 1 && d <= varCount) sparseGrad.emplace(d, 1.0);
}

double GradientValue::partial(std::int32_t i) const {
  if (grad) return grad[i];
  const auto found = sparseGrad.find(i);
  return found == sparseGrad.end() ? 0.0 : found->second;
}

void GradientValue::assign(const GradientValue& source) {
  // The self test has to precede resize, which clears the texts and would wipe the source.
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

void GradientValue::copyInto(Value& target) const {
  copyPayloadInto(*this, kind::gradient, target);
}

}  // namespace kelvo
