#pragma once
// The arithmetic that the number lists (IntVector, Vector) add to a named
// list: element-wise with a list of the same length, or with one number,
// into a new list. Lists of different lengths, an integer division by zero
// and an integer result outside 32 bits throw Vexaro::Exception.

#include "platform/pellum/Exception.h"
#include "platform/pellum/NamedList.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Vexaro {

enum class ListOperation { Add, Subtract, Multiply, Divide };

std::int32_t combineListElements(std::int32_t left, std::int32_t right, ListOperation operation);
double combineListElements(double left, double right, ListOperation operation);
[[noreturn]] void throwListLengthMismatch(std::size_t left, std::size_t right);
// |value| as a 32-bit integer; the most negative value throws.
std::int32_t absListElement(std::int32_t value);

template <typename C, typename T>
class NumberList : public NamedList<C, T> {
 public:
  using NamedList<C, T>::NamedList;

  C add(const C& other) const { return combined(other, ListOperation::Add); }
  C add(const T& value) const { return combined(value, ListOperation::Add); }
  C subtract(const C& other) const { return combined(other, ListOperation::Subtract); }
  C subtract(const T& value) const { return combined(value, ListOperation::Subtract); }
  C multiply(const C& other) const { return combined(other, ListOperation::Multiply); }
  C multiply(const T& value) const { return combined(value, ListOperation::Multiply); }
  C divide(const C& other) const { return combined(other, ListOperation::Divide); }
  C divide(const T& value) const { return combined(value, ListOperation::Divide); }

  C& abs() {
    for (T& item : this->items()) {
      if constexpr (std::is_integral_v<T>) {
        item = absListElement(item);
      } else {
        item = std::fabs(item);
      }
    }
    return static_cast<C&>(*this);
  }

 private:
  C combined(const C& other, ListOperation operation) const {
    if (other.size() != this->size()) throwListLengthMismatch(this->size(), other.size());
    C result(this->size());
    for (std::size_t i = 0; i < this->size(); ++i) {
      result.items()[i] = combineListElements(this->items()[i], other.items()[i], operation);
    }
    return result;
  }
  C combined(const T& value, ListOperation operation) const {
    C result(this->size());
    for (std::size_t i = 0; i < this->size(); ++i) {
      result.items()[i] = combineListElements(this->items()[i], value, operation);
    }
    return result;
  }
};

}  // namespace Vexaro
