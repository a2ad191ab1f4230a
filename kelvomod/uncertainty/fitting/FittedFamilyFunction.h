#pragma once
// The distribution function that a fitted distribution's family stands
// for: QorFit and QorMomentFit evaluate it with the fitted parameters.

#include "kelvomod/distributions/base/DistKind.h"

#include <cstdint>

namespace kelvo {

class Context;
class Value;

using DistributionEntry = Value* (*)(Value* result, std::int32_t variableIndex, std::int32_t count,
                                     Value* args, Context* ctx);

// The function of a fitted family (the 22 continuous families that the
// fitter tries and the metalog); null for any other kind.
DistributionEntry fittedFamilyFunction(DistKind kind);

}  // namespace kelvo
