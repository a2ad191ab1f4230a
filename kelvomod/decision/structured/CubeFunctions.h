#pragma once
// The cube functions of structured models. A cube is a block of values
// indexed by dimensions, one per combination of their elements; each
// function returns the value at the dimensions' current positions, the
// structural dimensions the cube spans (evaluation mode 18) or the cube as
// a dimensioned array (evaluation mode 6), and registers its dimensions in
// the dimension-setup evaluation.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// QorCube(values, dimension name, ...): the first dimension runs along the
// array's columns. QorCube(dimension name): the current element value of a
// numeric dimension.
Value* QorCube(Value* result, std::int32_t count, Value* args, Context* context);
// QorPivotCube(pivot cell): the pivot table's data over the dimensions of
// its fields.
Value* QorPivotCube(Value* result, std::int32_t count, Value* args, Context* context);
// QorTableCube(records, values): the value of the record (a row of element
// names under a header of dimension names) at the current position.
Value* QorTableCube(Value* result, Value* records, Value* values, Context* context);
// QorCubeOutput([value]): a copy of the value, or 0.
Value* QorCubeOutput(Value* result, std::int32_t count, Value* args, Context* context);
// QorReduce(cube, aggregation or element [, dimension name]): the cube
// aggregated along the dimension (or over all of it), or one element of
// it, at the current position of the remaining dimensions.
Value* QorReduce(Value* result, std::int32_t instance, std::int32_t count, Value* args,
                 Context* context);

}  // namespace kelvo
