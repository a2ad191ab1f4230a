#pragma once
// The kernels of the interval adjoint nodes (kind 12) behind the payload
// entry points: as the adjoint nodes of kind 8, over interval enclosures.
// A failed domain test records its error and gives the node it took with
// the NaN interval as value, partials [0, 0] and its operand references
// left unwritten.

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"

#include <cstdint>

namespace kelvo {

bool intervalAdjointArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result);
bool constantIntervalAdjointArithmetic(KernelOperation op, double c, const Value& y, Value& result);
bool intervalAdjointConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result);
bool intervalAdjointNegate(const Value& x, Value& result);
bool intervalAdjointFunction(ElementaryFunction f, const Value& x, Value& result);
// MAX or MIN of a node and a node or a number: an operand's partial is [1]
// when it surely gives the result, [0] when it surely does not, [0, 1] when
// the ranges overlap.
bool intervalAdjointExtreme(bool larger, const Value& x, const Value& y, Value& result);
bool intervalAdjointPower(const Value& x, const Value& y, Value& result);
bool constantIntervalAdjointPower(double c, const Value& y, Value& result);
bool intervalAdjointPowerConstant(const Value& x, double c, Value& result);
bool intervalAdjointPowerInteger(const Value& x, std::int32_t n, Value& result);

}  // namespace kelvo
