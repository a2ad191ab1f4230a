#pragma once
// The single-owner holder in which an export keeps a by-value result of a
// class without a default constructor until it copies it to the heap.

#include <memory>

namespace VexaroCs {

template <typename T>
class ValueHolder {
 public:
  ValueHolder() = default;
  ValueHolder(const ValueHolder&) = delete;
  ValueHolder& operator=(const ValueHolder&) = delete;

  // Holds a new copy of value; the object held before is deleted after the
  // copy is built.
  ValueHolder& operator=(const T& value) {
    held_ = std::make_unique<T>(value);
    return *this;
  }

  // The held object; only after an assignment.
  const T& operator*() const { return *held_; }
  bool holds() const { return held_ != nullptr; }

 private:
  std::unique_ptr<T> held_;
};

}  // namespace VexaroCs
