#pragma once
// IF over a condition that holds one value per trial (a trial vector) or
// per element of a dimensioned array: each trial or element takes the
// chosen branch's own trial or element, or the branch's number.

#include "kelvomod/functions/frame/FunctionCall.h"

#include <cstdint>

namespace kelvo {

// args[0] the condition (kind 5 or 6), args[1] and args[2] the branches.
// With two arguments, or a branch of another kind or shape (a false trial
// without value_if_false included), error 42 is recorded and the result is
// #N/A. A condition trial that is not a number (an error inside the trial)
// gives NaN there.
Value* chooseByTrials(FunctionCall& call, std::int32_t count, const Value* args);
// Records error 42 (no evaluation over trials) and gives #N/A.
Value* vectorEvaluationRefused(FunctionCall& call);

}  // namespace kelvo
