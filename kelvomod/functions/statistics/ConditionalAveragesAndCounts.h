#pragma once
// AVERAGEIF, AVERAGEIFS, COUNTIF and COUNTIFS: the average or the count of
// the cells whose partner cells satisfy criteria (Value::matchesCriterion),
// in the frame of the conditional aggregates (the positions found at the
// first evaluation are reused for the same criteria). The averages leave
// out empty cells, booleans and texts; the counts count every matching
// cell. Ranges of different shapes are read over their common top-left
// part.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// AVERAGEIF(range, criterion, [average range]).
Value* fnAVERAGEIF(Value* result, std::int32_t count, Value* args, Context* ctx);
// AVERAGEIFS(average range, criteria range 1, criterion 1, ...).
Value* fnAVERAGEIFS(Value* result, std::int32_t count, Value* args, Context* ctx);
// COUNTIF(range, criterion).
Value* fnCOUNTIF(Value* result, std::int32_t count, Value* args, Context* ctx);
// COUNTIFS(criteria range 1, criterion 1, ...).
Value* fnCOUNTIFS(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
