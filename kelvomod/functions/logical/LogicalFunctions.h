#pragma once
// The logical worksheet functions AND, OR, XOR, NOT, IF, IFS, SWITCH,
// IFERROR and IFNA, and the binary and/or that the matrix operator
// functions apply element by element. Truth: a number is true when it is
// not 0 (NaN counts as true). Each returns the Value that holds its result,
// normally the calling thread's scratch Value; result is not written.
//
// Texts: unless texts count as zero (the model-text reader's flag, else the
// flag of the calling cell's sheet), AND, OR and XOR ignore them, and NOT
// and the conditions of IF and IFS refuse them with #VALUE!.

#include <cstdint>

namespace kelvo {

class Context;
class Value;
struct CellLocation;

// feel: the FEEL runtime's call, which answers FEEL null for an argument
// that cannot take part.
Value* fnAND(Value* result, std::int32_t count, Value* args, Context* ctx, bool feel);
Value* fnOR(Value* result, std::int32_t count, Value* args, Context* ctx, bool feel);
Value* fnXOR(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnNOT(Value* result, Value* a0, Context* ctx);

// IF, IFS and SWITCH clear the caller's result location (when given) and
// fill it with the chosen argument's cell location, so that a chosen
// reference can serve as a range. IF with one argument is the lazy form:
// the argument is the handle of an IF function object.
Value* fnIF(Value* result, std::int32_t count, Value* args, Context* ctx, CellLocation* location);
Value* fnIFS(Value* result, std::int32_t count, Value* args, Context* ctx, CellLocation* location);
Value* fnSWITCH(Value* result, std::int32_t count, Value* args, Context* ctx,
                CellLocation* location);
Value* fnIFERROR(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnIFNA(Value* result, Value* a0, Value* a1);

// The and (or) of x and y: errors pass (x's first); with a logical operand
// (kinds 1 to 4) on one side only, its truth; #VALUE! with none.
Value* andValues(Value* result, Value* x, Value* y);
Value* orValues(Value* result, Value* x, Value* y);

}  // namespace kelvo
