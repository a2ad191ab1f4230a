#pragma once
// The kind-specific steps that the stage runner hands a stage to. Each step
// fills the stage's document and returns the stage's status code; failures
// are thrown and end in the runner's handlers.

#include <cstdint>

namespace DAG::Kelvo {

class IModeler;
struct StageRun;

class StageSteps {
 public:
  virtual ~StageSteps() = default;
  // A data-mining stage, run by the data-science engine.
  virtual std::int32_t runDataMining(IModeler& engine, StageRun& run) = 0;
  // Every other kind first gets its optimisation-engine problem.
  virtual void prepareProblem(IModeler& engine, StageRun& run) = 0;
  // "optimization" and "simulation" stages.
  virtual std::int32_t runOptimizationOrSimulation(IModeler& engine, StageRun& run) = 0;
  // "calculation" and "decision" stages.
  virtual std::int32_t runCalculation(IModeler& engine, StageRun& run) = 0;
};

// The engine's own steps.
StageSteps& engineStageSteps();

}  // namespace DAG::Kelvo
