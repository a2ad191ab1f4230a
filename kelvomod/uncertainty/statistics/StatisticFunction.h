#pragma once
// The common frame of the simulation statistics functions: the dependency
// and structure-analysis modes, the registration of the request, the
// parameter checks, the statistic of the referenced output's stored trials
// and, failing that, of the first argument's own numbers.

#include <cstdint>

#include "kelvomod/runtime/ValueKind.h"
#include "kelvomod/uncertainty/statistics/StatisticMember.h"

namespace kelvo {

class Context;
class Value;

// The call of the member with argc evaluated arguments (args[0] names the
// output). The result is left in the calling thread's scratch Value, which
// is returned.
Value* runStatisticFunction(const StatisticMember& member, std::int32_t argc, Value* args,
                            Context* context);

// The modes in which a statistic is read from the referenced output: one
// number, trial vectors, dimensioned arrays, gradients and Hessians.
bool readsReferencedOutput(ValueKind mode);
// The registration pass of the statistics: structure analysis over trials.
bool isStatisticRegistration(Context& context);

// The steps that every statistics function takes first, before it looks at
// its parameters: a result in the dependency and analysis modes (the
// analysis helper of `analysis`) and in the registration pass (registering
// `registered` for the output). True when the call's result is then in the
// scratch Value. Without dependencyListStep the dependency-list mode is not
// answered here.
bool statisticOpeningSteps(Context& context, std::int32_t argc, Value* args, const wchar_t* name,
                           StatisticMember::Analysis analysis, TrialStatistic registered,
                           bool dependencyListStep);

}  // namespace kelvo
