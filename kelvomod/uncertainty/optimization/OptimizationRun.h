#pragma once
// What the optimization parameters and markers share: the current
// optimization of the run, and the registration-pass mark of a formula that
// reads it.

#include "kelvomod/uncertainty/parameters/ParameterSteps.h"

namespace kelvo {

class Context;
class FunctionCall;

// The current optimization (1-based) and the number of optimizations.
ParameterRun currentOptimization(Context& context);

// In the registration pass of an analysis without trials (modes 20 and
// 21): marks the formula table as reading the optimization when asked and
// makes the result an empty value of the mode's kind. False elsewhere.
bool markOptimizationRead(FunctionCall& call, bool markTable);

}  // namespace kelvo
