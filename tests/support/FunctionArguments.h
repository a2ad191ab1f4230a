#pragma once
// Contiguous argument Values bound to a context, as the built-in functions
// of the argument-list shape take them.

#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

namespace kelvo::test {

// One number Value per number.
inline std::vector<Value> numberArguments(Context& context, const std::vector<double>& numbers) {
  std::vector<Value> args(numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    args[i].setContext(&context);
    args[i].setNumber(numbers[i]);
  }
  return args;
}

// Copies of the Values. A payload kind without its payload (as
// RuntimeValues::ofKind makes it) cannot be copied, so it is made again of
// its kind, and the error that records is cleared.
inline std::vector<Value> copiedArguments(Context& context,
                                          std::initializer_list<const Value*> given) {
  std::vector<Value> args(given.size());
  std::size_t i = 0;
  for (const Value* v : given) {
    Value& a = args[i++];
    a.setContext(&context);
    if (isPayloadKind(v->kind) && !v->payload) {
      a.setKind(v->kind);
      context.clearError(-1);
    } else {
      a.assign(*v);
    }
  }
  return args;
}

// v becomes a trial vector (kind 5) holding the trials in order.
inline Value& makeTrialVector(Value& v, std::initializer_list<double> trials) {
  v.setKindSized(kind::trialVector, static_cast<std::int32_t>(trials.size()));
  auto* vector = static_cast<VectorValue*>(v.payload.get());
  std::int32_t i = 0;
  for (double x : trials) vector->setElement(x, ++i);
  return v;
}

// v (bound to a context) becomes a dimensioned array (kind 6) over the
// dimensions holding the elements in order, the first dimension fastest;
// the element count must be the product of the dimensions' counts.
inline Value& makeDimArray(Value& v, std::vector<Dimension*> dimensions,
                           std::initializer_list<double> elements) {
  v.setKind(kind::dimArray);
  auto data = std::make_unique<double[]>(elements.size());
  std::copy(elements.begin(), elements.end(), data.get());
  DimensionList list;
  list.dimensions = std::move(dimensions);
  if (auto* array = dynamic_cast<DimArrayValue*>(v.payload.get()))
    array->setData(list, static_cast<std::int32_t>(elements.size()), data);
  return v;
}

// The elements of a dimensioned array in order; empty for any other Value.
inline std::vector<double> dimArrayElements(const Value* v) {
  const auto* array = v && v->kind == kind::dimArray
                          ? dynamic_cast<const DimArrayValue*>(v->payload.get())
                          : nullptr;
  if (!array || !array->data) return {};
  return std::vector<double>(array->data.get(), array->data.get() + array->count);
}

}  // namespace kelvo::test
