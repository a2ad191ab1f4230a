#pragma once
// The functions through which a structured model defines its dimensions:
// QorDim, QorParamDim and QorPivotDim fill a dimension's elements from a
// count, an integer range, a list of element names or a pivot table field;
// QorDimLock and QorDimActive build the descriptors that QorParamDim and
// QorPivotDim apply to fix a dimension at one element or to switch it off
// for some run types. The defining functions change a dimension only in
// the dimension-setup evaluation (Context::dimensionSetup); otherwise they
// check their arguments and return the dimension's name.

#include <cstdint>

namespace kelvo {

class Context;
class Dimension;
class StructuredCall;
class Value;

// QorDim(name, count | names) or QorDim(name, first, last).
Value* QorDim(Value* result, std::int32_t count, Value* args, Context* context);
// QorParamDim(name, count | names | first [, last | descriptor] [, descriptor]...).
Value* QorParamDim(Value* result, std::int32_t count, Value* args, Context* context);
// QorPivotDim(pivot cell, name [, parametric] [, descriptor] [, descriptor]...).
Value* QorPivotDim(Value* result, std::int32_t count, Value* args, Context* context);
// QorDimLock([element]): the descriptor {154, element}.
Value* QorDimLock(Value* result, std::int32_t count, Value* args, Context* context);
// QorDimActive([active1] [, active2] [, active3]): {155, three booleans}.
Value* QorDimActive(Value* result, std::int32_t count, Value* args, Context* context);

// Applies a lock or active descriptor (a one-row array whose first element
// is the code 154 or 155) to the dimension; false when it is no descriptor
// or a lock names no element of the dimension (error 119, recorded for the
// call, for an unknown name or a position outside the elements).
bool applyDimensionDescriptor(const Value& descriptor, Dimension& dimension, StructuredCall& call);

}  // namespace kelvo
