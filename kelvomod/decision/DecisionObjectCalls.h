#pragma once
// The evaluation of the decision-layer objects that a user-defined name can
// be bound to: decision tables, boxed functions and box iterators. Each
// returns the thread's scratch Value holding the result.

#include <cstdint>

namespace kelvo {

class BoxDefinition;
class BoxIterator;
class Context;
class DecisionTable;
class Value;

// The table evaluated for input, with the flag and the further arguments.
Value* evaluateDecisionTable(DecisionTable& table, Value* input, bool flag, std::int32_t count,
                             Value* rest, Context& context);
Value* evaluateBoxFunction(BoxDefinition& box, std::int32_t count, Value* args, Context& context);
Value* evaluateBoxIterator(BoxIterator& iterator, Context& context);

}  // namespace kelvo
