/*
 * Lets formulas over runtime Values be written with ordinary operators. Each operation hands its
 * operands to the matching runtime operator, worksheet function or Value method, and resultOf
 * turns the answer into a fresh Operand before the next operation runs, so the intermediate
 * results of a nested expression stay apart.
 */
#include "kelvomod/functions/statistics/OperatorArithmetic.h"

#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/runtime/RuntimeOperators.h"

namespace kelvo {

Operand::Operand(Context* context, const Value& v) : value_(std::make_unique<Value>(context)) {
  value_->assign(v);
}

Operand::Operand(Context* context, double x) : value_(std::make_unique<Value>(context)) {
  value_->setNumber(x);
}

namespace {

// The new Operand is bound to the context of from, which is the left operand in the two-operand
// forms; the right operand's context is not consulted.
Operand resultOf(const Operand& from, const Value& r) { return Operand((*from).context, r); }

}  // namespace

Operand operator+(const Operand& x, const Operand& y) { return resultOf(x, add(*x, *y)); }
Operand operator-(const Operand& x, const Operand& y) { return resultOf(x, subtract(*x, *y)); }
Operand operator*(const Operand& x, const Operand& y) { return resultOf(x, multiply(*x, *y)); }
Operand operator/(const Operand& x, const Operand& y) { return resultOf(x, divide(*x, *y)); }
Operand operator-(const Operand& x) { return resultOf(x, (*x).negate()); }
Operand expOf(const Operand& x) { return resultOf(x, *fnEXP(nullptr, x.get())); }
Operand lnOf(const Operand& x) { return resultOf(x, *fnLN(nullptr, x.get())); }
Operand powerOf(const Operand& x, const Operand& y) {
  return resultOf(x, *fnPOWER(nullptr, x.get(), y.get()));
}
Operand powRealOf(const Operand& x, double p) { return resultOf(x, (*x).powReal(p)); }

}  // namespace kelvo
