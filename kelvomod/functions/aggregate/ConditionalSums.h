#pragma once
// SUMIF and SUMIFS: the sum of the cells of a sum range whose partner
// cells satisfy criteria (Value::matchesCriterion). Texts, booleans and
// empty cells of the sum range are never added; errors among the added
// cells propagate. Each returns the Value that holds its result, normally
// the calling thread's scratch Value; result is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// range, criterion[, sum range]. A sum range with fewer rows or columns
// than the range records error 87 and gives #VALUE!; a larger one is used
// from its top-left corner; a scalar sum range is added once per match.
Value* fnSUMIF(Value* result, std::int32_t count, Value* args, Context* ctx);
// sum range, then pairs of criteria range and criterion; the common
// top-left part of the ranges is used. An array criterion without cell
// locations gives #REF!.
Value* fnSUMIFS(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
