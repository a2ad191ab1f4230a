#pragma once
// The calling thread's scratch result. Operators, comparisons and value
// conversions build their results there; callers copy a result out with
// Value::assign before the thread's next operation.

namespace kelvo {

class Symbol;
class Value;

// The calling thread's scratch Value of the operand's context, and the
// thread's current Symbol when current is given (null when none). An operand
// without a context, or a context that has no scratch Value yet, gets a
// scratch Value of the thread that is bound to no context.
Value& scratchResult(const Value& operand, Symbol** current = nullptr);

}  // namespace kelvo
