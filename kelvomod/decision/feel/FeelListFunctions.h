#pragma once
// The FEEL list and context built-ins and 'is'. A list is an array Value:
// a plain list has one column, a table has a row per item and a column per
// component; a context is a plain list with a type definition naming its
// rows. List results are fresh copies carrying the type definition of the
// first list unless a function says otherwise.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* feelIs(Value* result, Value* a, Value* b, Context* ctx);
Value* feelCount(Value* result, Value* list, Context* ctx);
Value* feelAll(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelAny(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelAppend(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelConcatenate(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelUnion(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelDistinctValues(Value* result, Value* list, Context* ctx);
Value* feelFlatten(Value* result, Value* list, Context* ctx);
Value* feelIndexOf(Value* result, Value* list, Value* match, Context* ctx);
Value* feelInsertBefore(Value* result, Value* list, Value* position, Value* item, Context* ctx);
Value* feelListReplace(Value* result, Value* list, Value* position, Value* item, Context* ctx);
Value* feelListContains(Value* result, Value* list, Value* element, Context* ctx);
Value* feelRemove(Value* result, Value* list, Value* position, Context* ctx);
Value* feelReverse(Value* result, Value* list, Context* ctx);
Value* feelSublist(Value* result, Value* list, Value* start, Value* length, Context* ctx);

// Contexts. getValue and contextPut record error 258 for a key that names
// no component; contextPut gives a copy of the context with the component
// replaced and leaves its argument as it was.
Value* feelGetEntries(Value* result, Value* context, Context* ctx);
Value* feelGetValue(Value* result, Value* context, Value* key, Context* ctx);
Value* feelContextPut(Value* result, Value* context, Value* key, Value* value, Context* ctx);

}  // namespace kelvo
