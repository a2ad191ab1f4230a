#pragma once
// The simulation that the calling thread evaluates, of how many: 1 of 1
// while the context holds no simulation settings.

#include "kelvomod/uncertainty/parameters/ParameterSteps.h"

namespace kelvo {

class Context;

ParameterRun currentSimulation(Context& context);

}  // namespace kelvo
