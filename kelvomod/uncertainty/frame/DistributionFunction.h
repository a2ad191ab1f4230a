#pragma once
// The common algorithm of the distribution functions: argument checks, the
// analysis modes, registration, the properties and the draws (one number,
// or one per trial as a trial vector), told once for every member row.

#include "kelvomod/uncertainty/frame/DistributionMember.h"

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// The call of the member with argc evaluated arguments for the uncertain
// variable variableIndex (0: none). The result is left in the calling
// thread's scratch Value, which is returned.
Value* runDistributionFunction(const DistributionMember& member, std::int32_t variableIndex,
                               std::int32_t argc, Value* args, Context* context);

}  // namespace kelvo
