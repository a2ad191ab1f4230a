#pragma once
// The dependency set: the payload of kind 21. While a thread evaluates in
// evaluation mode 21, a quantity that depends on decision variables carries
// the set of those variables (one byte flag per variable, positions 1..n)
// and the number of operations that produced it.

#include "kelvomod/runtime/ValuePayload.h"

#include <cstdint>
#include <memory>

namespace kelvo {

class DependencySetValue : public ValuePayload {
 public:
  // Binds the set to the context and makes it hold n variables; the flag
  // array grows only and its contents are not cleared. When no array can be
  // had (or n is negative) error 2 is recorded, n and the capacity become 0
  // and the result is false.
  bool resize(std::int32_t n, Context* context) override;
  // The set of decision variable index alone (flags 1..n), operation count 0.
  void seedVariable(std::int32_t index);
  // Sized like source, then a copy of its flags and operation count.
  void assign(const DependencySetValue& source);
  // Frees the flag array; n and the capacity become 0.
  void release() override;

  bool dependsOn(std::int32_t i) const {
    return i >= 1 && i <= variableCount && flags[static_cast<std::size_t>(i)] != 0;
  }
  std::int32_t size() const override { return variableCount; }
  void copyInto(Value& target) const override;

  Context* context = nullptr;  // not owned
  std::int32_t capacity = 0;
  std::int32_t variableCount = 0;
  std::unique_ptr<std::uint8_t[]> flags;  // capacity + 1 flags, 1-based
  std::int32_t operationCount = 0;
};

}  // namespace kelvo
