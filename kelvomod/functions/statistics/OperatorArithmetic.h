#pragma once
// Arithmetic on Values of any kind for the functions that compute with the
// runtime operators: each operation copies its result out of the thread's
// scratch Value into a Value of its own, so that a formula reads as a
// formula. Errors and kinds without a rule come out as the operators give
// them (error values).

#include "kelvomod/runtime/Value.h"

#include <memory>

namespace kelvo {

// An owned Value bound to a context.
class Operand {
 public:
  Operand(Context* context, const Value& v);
  Operand(Context* context, double x);
  const Value& operator*() const { return *value_; }
  Value* get() const { return value_.get(); }

 private:
  std::unique_ptr<Value> value_;
};

Operand operator+(const Operand& x, const Operand& y);
Operand operator-(const Operand& x, const Operand& y);
Operand operator*(const Operand& x, const Operand& y);
Operand operator/(const Operand& x, const Operand& y);
Operand operator-(const Operand& x);
Operand expOf(const Operand& x);
Operand lnOf(const Operand& x);
Operand powerOf(const Operand& x, const Operand& y);
Operand powRealOf(const Operand& x, double p);

}  // namespace kelvo
