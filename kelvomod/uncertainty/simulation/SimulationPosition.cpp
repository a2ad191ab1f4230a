#include "kelvomod/uncertainty/simulation/SimulationPosition.h"

#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/runtime/Context.h"

namespace kelvo {
namespace {

// The built-in dimension of the simulations of a run.
constexpr std::size_t kSimulationsDimension = 1;

}  // namespace

ParameterRun currentSimulation(Context& context) {
  ParameterRun run;
  if (!context.simulation) return run;
  const Dimension& simulations = *context.dimensions->builtIn[kSimulationsDimension];
  run.current = simulations.currentIndex(context.threadIndex()) + 1;
  run.count = simulations.count;
  return run;
}

}  // namespace kelvo
