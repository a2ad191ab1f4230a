#pragma once
// The element operations of the reductions over dimensions that only the
// worksheet functions know for every value kind: the larger and the smaller
// of two Values (MAX and MIN), the square of one and its square root. The
// function layer registers them when the library loads, so that the
// reductions call them without including that layer. Each returns the Value
// that holds its result, normally the calling thread's scratch Value; result
// is not written.

namespace kelvo {

class Value;

using BinaryReductionOperation = Value* (*)(Value* result, Value* x, Value* y);
using UnaryReductionOperation = Value* (*)(Value* result, Value* x);

struct ReductionOperations {
  BinaryReductionOperation maximum;
  BinaryReductionOperation minimum;
  UnaryReductionOperation square;
  UnaryReductionOperation squareRoot;
};

// Registers the operations (replacing any before); true, so that a layer can
// register from the initialiser of a constant at load.
bool registerReductionOperations(const ReductionOperations& operations);

// The operations registered. Before the registration each one gives #VALUE!
// in the calling thread's scratch Value of x.
const ReductionOperations& reductionOperations();

}  // namespace kelvo
