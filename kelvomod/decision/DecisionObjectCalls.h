#pragma once
// The evaluation of the decision-layer objects that a user-defined name or
// a data-model function calls: decision tables, boxed functions and box
// iterators. Each returns the thread's scratch Value holding the result.
// Evaluations nest (a definition's formulas may call definitions) up to a
// bound; beyond it error 98 is recorded and the result is #VALUE!, so that
// a definition reaching itself by name ends instead of exhausting the
// stack.

#include <cstdint>

namespace kelvo {

class BoxDefinition;
class BoxIterator;
class Context;
class DecisionTable;
class Value;

// How deeply decision-object evaluations may nest.
inline constexpr std::int32_t kMaxDecisionNesting = 64;

// The table evaluated with the selector, the headers flag and the inputs.
Value* evaluateDecisionTable(DecisionTable& table, const Value* selector, bool withHeaders,
                             std::int32_t inputCount, const Value* inputs, Context& context);
Value* evaluateBoxFunction(BoxDefinition& box, std::int32_t count, const Value* args,
                           Context& context);
Value* evaluateBoxIterator(BoxIterator& iterator, Context& context);

}  // namespace kelvo
