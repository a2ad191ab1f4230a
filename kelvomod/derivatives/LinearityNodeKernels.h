#pragma once
// The kernels of the linearity nodes (kind 19) behind the payload entry
// points: each takes a node from the thread's kind-19 buffer, records how
// the result depends on each operand (the classes of degree::, shared with
// the degree maps of kind 20) and the operands' references, copies the node into the result Value
// and records the operation's non-linearity diagnostic (type 13) where it has one.

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"

#include <cstdint>

namespace kelvo {

bool linearityArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result);
// c (op) y and x (op) c. A product with the constant 0, and 0 divided by a
// node, give class 0 while the current formula entry lacks flag 0x800 and
// the model's dimensions all have size 1 (the zero rule).
bool constantLinearityArithmetic(KernelOperation op, double c, const Value& y, Value& result);
bool linearityConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result);
bool linearityNegate(const Value& x, Value& result);
// The elementary functions ACOS ... TANH (class 3, diagnostic 13 with the
// function's name) and SQUARE (class 2).
bool linearityFunction(ElementaryFunction f, const Value& x, Value& result);
bool linearityPower(const Value& x, const Value& y, Value& result);
bool constantLinearityPower(double c, const Value& y, Value& result);
bool linearityPowerConstant(const Value& x, double c, Value& result);

}  // namespace kelvo
