#pragma once
// The array-lambda functions: BYCOL and BYROW apply a function to each
// column or row of an array, MAKEARRAY to each cell position, MAP to the
// corresponding elements of arrays, REDUCE and SCAN to a running
// accumulator and each element in turn. The function is a LAMBDA (its
// handle) or, for BYCOL, BYROW, REDUCE and SCAN, an aggregate name or an
// array of names (see AppliedFunction.h). Every implementation has the
// dispatcher's form and takes the context of its first argument.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnBYCOL(Value* result, Value* array, Value* function);
Value* fnBYROW(Value* result, Value* array, Value* function);
// MAKEARRAY(rows, columns, LAMBDA(row, column, ...)): handle is the
// LAMBDA's handle.
Value* fnMAKEARRAY(Value* result, Value* rows, Value* columns, int handle);
// MAP(array1, [array2, ...], LAMBDA): the LAMBDA's handle is the last
// argument.
Value* fnMAP(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnREDUCE(Value* result, Value* initial, Value* array, Value* function);
Value* fnSCAN(Value* result, Value* initial, Value* array, Value* function);

}  // namespace kelvo
