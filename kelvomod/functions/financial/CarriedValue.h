#pragma once
// The intermediate results of the financial functions that compute through
// the Value arithmetic: each operation writes the thread's scratch Value,
// so every step is kept in a Value of its own (kept), or in a
// CarriedNumber, which has the operators of a plain number so that one
// formula, written as a template, serves doubles and carried Values alike.

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/runtime/RuntimeOperators.h"

#include <memory>

namespace kelvo {

inline Intermediate kept(const FunctionCall& call, const Value& v) {
  return Intermediate(call.context, v);
}

class CarriedNumber {
 public:
  CarriedNumber(Context* context, const Value& v)
      : value_(std::make_shared<const Intermediate>(context, v)) {}
  const Value& value() const { return *value_; }
  Context* context() const { return value_->context; }

 private:
  std::shared_ptr<const Intermediate> value_;  // shared: results are passed by copy
};

inline CarriedNumber operator+(const CarriedNumber& a, const CarriedNumber& b) {
  return {a.context(), add(a.value(), b.value())};
}
inline CarriedNumber operator+(const CarriedNumber& a, double b) {
  return {a.context(), add(a.value(), b)};
}
inline CarriedNumber operator+(double a, const CarriedNumber& b) {
  return {b.context(), add(a, b.value())};
}
inline CarriedNumber operator-(const CarriedNumber& a, const CarriedNumber& b) {
  return {a.context(), subtract(a.value(), b.value())};
}
inline CarriedNumber operator-(const CarriedNumber& a, double b) {
  return {a.context(), subtract(a.value(), b)};
}
inline CarriedNumber operator-(double a, const CarriedNumber& b) {
  return {b.context(), subtract(a, b.value())};
}
inline CarriedNumber operator*(const CarriedNumber& a, const CarriedNumber& b) {
  return {a.context(), multiply(a.value(), b.value())};
}
inline CarriedNumber operator*(const CarriedNumber& a, double b) {
  return {a.context(), multiply(a.value(), b)};
}
inline CarriedNumber operator*(double a, const CarriedNumber& b) {
  return {b.context(), multiply(a, b.value())};
}
inline CarriedNumber operator/(const CarriedNumber& a, const CarriedNumber& b) {
  return {a.context(), divide(a.value(), b.value())};
}
inline CarriedNumber operator/(const CarriedNumber& a, double b) {
  return {a.context(), divide(a.value(), b)};
}
inline CarriedNumber operator/(double a, const CarriedNumber& b) {
  return {b.context(), divide(a, b.value())};
}
// a to the real power p (Value::powReal).
inline CarriedNumber pow(const CarriedNumber& a, double p) {
  return {a.context(), a.value().powReal(p)};
}

}  // namespace kelvo
