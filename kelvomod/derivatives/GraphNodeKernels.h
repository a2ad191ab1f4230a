#pragma once
// The kernels of the graph nodes (kind 23) behind the payload entry points:
// each takes a node from the thread's kind-23 buffer, records the value at
// the current point, the operation code (GraphOpCode), the constant operand
// and the operands' references, and copies the node into the result Value.
// A failed domain test records its error and turns the node into a
// constant node with the value NaN.

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"

#include <cstdint>

namespace kelvo {

// The operation codes of graph nodes (kinds 23 and 16); 1 to 4 and 14 to 16
// are the operator codes of the same operations.
namespace graphop {
inline constexpr std::int32_t signPower = -7;
inline constexpr std::int32_t logistic = -6;
inline constexpr std::int32_t log10 = -5;
inline constexpr std::int32_t log2 = -4;
inline constexpr std::int32_t constant = -3;
inline constexpr std::int32_t variable = -2;
inline constexpr std::int32_t leaf = 0;  // kind 16: a constant or a variable
inline constexpr std::int32_t subtraction = 1;
inline constexpr std::int32_t addition = 2;
inline constexpr std::int32_t multiplication = 3;
inline constexpr std::int32_t division = 4;
inline constexpr std::int32_t abs = 5;
inline constexpr std::int32_t acos = 6;
inline constexpr std::int32_t asin = 7;
inline constexpr std::int32_t atan = 8;
inline constexpr std::int32_t cos = 9;
inline constexpr std::int32_t cosh = 10;
inline constexpr std::int32_t exp = 11;
inline constexpr std::int32_t ln = 12;
inline constexpr std::int32_t max = 14;
inline constexpr std::int32_t min = 15;
inline constexpr std::int32_t power = 16;
inline constexpr std::int32_t sign = 18;
inline constexpr std::int32_t sin = 19;
inline constexpr std::int32_t sinh = 20;
inline constexpr std::int32_t square = 21;
inline constexpr std::int32_t sqrt = 22;
inline constexpr std::int32_t tan = 23;
inline constexpr std::int32_t tanh = 24;
}  // namespace graphop

// The operation code of an arithmetic operation.
std::int32_t graphArithmeticCode(KernelOperation op);

bool graphArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result);
bool constantGraphArithmetic(KernelOperation op, double c, const Value& y, Value& result);
bool graphConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result);
bool graphNegate(const Value& x, Value& result);
// ACOS, ASIN, ATAN, COS, EXP, LN, SIN, TAN, TANH, LOG10, LOG2, LOGISTIC,
// SQUARE and SQRT; the other functions have no graph-node kernel.
bool graphFunction(ElementaryFunction f, const Value& x, Value& result);
bool graphPower(const Value& x, const Value& y, Value& result);
bool constantGraphPower(double c, const Value& y, Value& result);
bool graphPowerConstant(const Value& x, double c, Value& result);
bool graphPowerInteger(const Value& x, std::int32_t n, Value& result);
// sign(x) |x|^p, x or p a node and the other a node or a number.
bool graphSignPower(const Value& x, const Value& p, Value& result);

}  // namespace kelvo
