#pragma once
// The kernels of the interval graph nodes (kind 16) behind the payload
// entry points: each takes a node from the thread's kind-16 buffer, records
// the interval enclosure of the operation, its operation code (the graph
// codes of GraphNodeKernels.h), the constant operand as a point interval
// and the operands' references, and copies the node into the result Value.
// A failed domain test records its error and gives the node with the NaN
// interval, code 0 and its operand references left unwritten.

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"

#include <cstdint>

namespace kelvo {

bool intervalGraphArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result);
bool constantIntervalGraphArithmetic(KernelOperation op, double c, const Value& y, Value& result);
bool intervalGraphConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result);
bool intervalGraphNegate(const Value& x, Value& result);
bool intervalGraphFunction(ElementaryFunction f, const Value& x, Value& result);
bool intervalGraphExtreme(bool larger, const Value& x, const Value& y, Value& result);
bool intervalGraphPower(const Value& x, const Value& y, Value& result);
bool constantIntervalGraphPower(double c, const Value& y, Value& result);
bool intervalGraphPowerConstant(const Value& x, double c, Value& result);
bool intervalGraphPowerInteger(const Value& x, std::int32_t n, Value& result);

}  // namespace kelvo
