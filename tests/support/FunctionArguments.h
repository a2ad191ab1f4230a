#pragma once
// Contiguous argument Values bound to a context, as the built-in functions
// of the argument-list shape take them.

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <initializer_list>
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

}  // namespace kelvo::test
