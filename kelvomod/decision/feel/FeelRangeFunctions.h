#pragma once
// The FEEL range built-ins: 'range', which reads a range text, and the
// fourteen relations between points (numbers and the temporal kinds) and
// ranges. A range text that does not make a range records error 265; a
// relation between values of different kinds, or a pair it does not
// relate, records error 266; both then give null.

namespace kelvo {

class Context;
class Value;

Value* feelRange(Value* result, Value* from, Context* ctx);

Value* feelBefore(Value* result, Value* a, Value* b, Context* ctx);
Value* feelAfter(Value* result, Value* a, Value* b, Context* ctx);
Value* feelMeets(Value* result, Value* a, Value* b, Context* ctx);
Value* feelMetBy(Value* result, Value* a, Value* b, Context* ctx);
Value* feelOverlaps(Value* result, Value* a, Value* b, Context* ctx);
Value* feelOverlapsBefore(Value* result, Value* a, Value* b, Context* ctx);
Value* feelOverlapsAfter(Value* result, Value* a, Value* b, Context* ctx);
Value* feelFinishes(Value* result, Value* a, Value* b, Context* ctx);
Value* feelFinishedBy(Value* result, Value* a, Value* b, Context* ctx);
Value* feelIncludes(Value* result, Value* a, Value* b, Context* ctx);
Value* feelDuring(Value* result, Value* a, Value* b, Context* ctx);
Value* feelStarts(Value* result, Value* a, Value* b, Context* ctx);
Value* feelStartedBy(Value* result, Value* a, Value* b, Context* ctx);
Value* feelCoincides(Value* result, Value* a, Value* b, Context* ctx);

}  // namespace kelvo
