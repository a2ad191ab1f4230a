#pragma once
// The kernels of kind 7 behind the payload entry points (PayloadKernels.h,
// ElementaryKernels.h): forward-mode differentiation. Each kernel builds
// its result in the calling thread's gradient scratch, or in the next
// recording node when the thread records, and copies it into the result
// Value. Dense operands give a dense result, any sparse one a sparse
// result. A failing argument records its error (30 for a zero divisor, 31
// for an argument outside the domain) and the result is a copy of x. In the
// Context's symbolic-text mode the kernels compose formula texts instead
// (GradientTexts.h) and test no argument.

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"

namespace kelvo {

class GradientValue;

// The gradient payload of a kind-7 Value (bound to the Value's context when
// it was never sized).
GradientValue& gradientOf(const Value& v);

// The recording mode's operation codes.
namespace recording {
inline constexpr std::int32_t subtraction = 1;
inline constexpr std::int32_t addition = 2;
inline constexpr std::int32_t product = 3;
inline constexpr std::int32_t division = 4;
inline constexpr std::int32_t maximum = 14;
inline constexpr std::int32_t minimum = 15;
inline constexpr std::int32_t power = 16;
// ABS, ACOS, ...: the function's code (0 for those without one).
std::int32_t functionCode(ElementaryFunction f);
}  // namespace recording

bool gradientArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result);
bool constantGradientArithmetic(KernelOperation op, double c, const Value& y, Value& result);
bool gradientConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result);
bool gradientNegate(const Value& x, Value& result);
// ABS to TANH and SQUARE; LOG10, LOG2 and the logistic function have no
// kind-7 kernel (error 33).
bool gradientFunction(ElementaryFunction f, const Value& x, Value& result);
// MAX (larger) or MIN of two gradients, or of a gradient and a number in
// either order.
bool gradientExtreme(bool larger, const Value& x, const Value& y, Value& result);
// x^y, c^y and x^p.
bool gradientPower(const Value& x, const Value& y, Value& result);
bool constantGradientPower(double c, const Value& y, Value& result);
bool gradientPowerConstant(const Value& x, double p, Value& result);

}  // namespace kelvo
