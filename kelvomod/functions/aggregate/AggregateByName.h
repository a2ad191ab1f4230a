#pragma once
// The aggregate worksheet functions chosen at run time by an upper-case
// name ("SUM", "STDEV.S", ...), as BYCOL, BYROW, REDUCE, SCAN and GROUPBY
// apply a bare function name.

#include <cstdint>
#include <string_view>

namespace kelvo {

class Context;
class Value;

// Runs the aggregate that name (compared exactly, case and all) names over
// the count arguments, with nothing skipped, and copies its result into
// result, which is returned. A name that names no aggregate gives #VALUE!.
// "PERCENTOF" is the plain sum (the division by a total is the caller's);
// "MODE" and "MODE.SNGL" give the single mode, "MODE.MULT" every mode.
// result must not be the calling thread's scratch Value.
Value* aggregateByName(Value* result, std::int32_t count, Value* args, std::wstring_view name,
                       Context* ctx);

}  // namespace kelvo
