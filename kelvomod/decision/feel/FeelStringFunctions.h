#pragma once
// The FEEL text built-ins and the conversions 'string' and 'number'.
// Lengths and positions count characters, positions from 1; searching is
// plain and case-sensitive except in 'replace'.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* feelContains(Value* result, Value* text, Value* match, Context* ctx);
Value* feelStartsWith(Value* result, Value* text, Value* match, Context* ctx);
Value* feelEndsWith(Value* result, Value* text, Value* match, Context* ctx);
Value* feelSubstring(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelSubstringBefore(Value* result, Value* text, Value* match, Context* ctx);
Value* feelSubstringAfter(Value* result, Value* text, Value* match, Context* ctx);
Value* feelStringLength(Value* result, Value* text, Context* ctx);
Value* feelUpperCase(Value* result, Value* text, Context* ctx);
Value* feelLowerCase(Value* result, Value* text, Context* ctx);
// Every occurrence of the pattern, ignoring the case of A to Z, replaced as
// long as the text stays below kFeelTextLimit characters; an empty pattern
// is never found.
Value* feelReplace(Value* result, std::int32_t count, Value* args, Context* ctx);
// Patterns are not provided: always #N/A (an error argument passes).
Value* feelMatches(Value* result, std::int32_t count, Value* args, Context* ctx);
// An empty delimiter is never found.
Value* feelSplit(Value* result, Value* text, Value* delimiter, Context* ctx);
Value* feelStringJoin(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelString(Value* result, Value* from, Context* ctx);
Value* feelNumber(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
