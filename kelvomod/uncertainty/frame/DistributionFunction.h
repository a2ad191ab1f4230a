#pragma once
// The common algorithm of the distribution functions: argument checks, the
// analysis modes, registration, the properties and the draws (one number,
// or one per trial as a trial vector), told once for every member row.

#include "kelvomod/uncertainty/frame/DistributionMember.h"

#include <cstdint>

namespace kelvo {

class Context;
class FunctionCall;
class Value;
struct TrialSlot;

// The steps of a distribution call before its arguments are read: the
// argument count (#N/A with error 18), the union of dependency sets, the
// analysis without trials and the registration pass. True when they gave
// the call's result, which is then in call; otherwise parameterCount holds
// the member's parameter count for this call (the first property position).
bool distributionCallSettled(const DistributionMember& member, std::int32_t variableIndex,
                             std::int32_t argc, Value* args, Context& context,
                             const TrialSlot& trial, FunctionCall& call,
                             std::int32_t& parameterCount);

// The call of the member with argc evaluated arguments for the uncertain
// variable variableIndex (0: none). The result is left in the calling
// thread's scratch Value, which is returned.
Value* runDistributionFunction(const DistributionMember& member, std::int32_t variableIndex,
                               std::int32_t argc, Value* args, Context* context);

}  // namespace kelvo
