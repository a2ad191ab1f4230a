#pragma once
// The reference functions INDEX and ROWS. Every implementation has the
// dispatcher's form; INDEX also fills the location of a returned row,
// column or whole array when one is asked for.

#include <cstdint>

namespace kelvo {

class Context;
class Value;
struct CellLocation;

Value* fnINDEX(Value* result, std::int32_t count, Value* args, Context* ctx,
               CellLocation* location);
Value* fnROWS(Value* result, Value* x, Context* ctx);

}  // namespace kelvo
