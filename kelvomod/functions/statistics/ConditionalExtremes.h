#pragma once
// MAXIFS and MINIFS: the largest (smallest) of the cells of a range whose
// partner cells satisfy criteria (Value::matchesCriterion). Texts,
// booleans and empty cells are never taken; a matching error cell is the
// result, as in MAX; no match gives 0. Every criteria range must have the
// shape of the range (#VALUE! otherwise); an array criterion without cell
// locations gives #REF!. Each returns the Value that holds its result,
// normally the calling thread's scratch Value; result is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnMAXIFS(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnMINIFS(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
