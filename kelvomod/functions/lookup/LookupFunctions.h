#pragma once
// The lookup functions: HLOOKUP, VLOOKUP, LOOKUP and MATCH (searched by
// lookupPosition), XLOOKUP and XMATCH (searched by xlookupPosition), and the
// compiled lookups "vlookup2" and "hlookup2" that the formula compiler puts
// in place of VLOOKUP and HLOOKUP on named tables (lookup value, key line,
// table, index, [approximate]). Every implementation has the dispatcher's
// form.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnHLOOKUP(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnVLOOKUP(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnLOOKUP(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnMATCH(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnXLOOKUP(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnXMATCH(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnHLOOKUP2(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnVLOOKUP2(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
