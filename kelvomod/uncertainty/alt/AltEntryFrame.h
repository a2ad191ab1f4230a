#pragma once
// The one frame of the alternate-parameter entries: it reads a call's
// leading pairs (named quantities and percentile pairs), solves its
// family's natural parameters with the row's solver, keeps the family's
// distribution on the variable and draws as the family's plain function
// does, with the common property, registration and trial machinery of the
// distribution functions.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// The call of the entry with function id `id` (a row of the entry table)
// with argc evaluated arguments for the uncertain variable variableIndex
// (0: none). The result is left in the calling thread's scratch Value,
// which is returned.
Value* runAltEntry(std::int32_t id, std::int32_t variableIndex, std::int32_t argc, Value* args,
                   Context* context);

}  // namespace kelvo
