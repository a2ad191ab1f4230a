/*
 * Routes each kind of stage to the free function that runs it, keeping no data of its own. The
 * runner sees just the abstract interface and passes engine and run through; status codes come
 * back unchanged.
 */
#include "dagkelvo/engine/StageSteps.h"

#include "dagkelvo/engine/DataMiningStage.h"
#include "dagkelvo/engine/EngineStages.h"

namespace DAG::Kelvo {

namespace {

class EngineStageSteps : public StageSteps {
 public:
  std::int32_t runDataMining(IModeler& engine, StageRun& run) override {
    return runDataMiningStage(engine, run);
  }
  // The problem of a stage that is not data mining.
  void prepareProblem(IModeler& engine, StageRun& run) override {
    prepareStageProblem(engine, run);
  }
  std::int32_t runOptimizationOrSimulation(IModeler& engine, StageRun& run) override {
    return runOptimizationOrSimulationStage(engine, run);
  }
  std::int32_t runCalculation(IModeler& engine, StageRun& run) override {
    return runCalculationStage(engine, run);
  }
};

}  // namespace

StageSteps& engineStageSteps() {
  // Built on the first call and shared by later callers, who get a reference and must not delete
  // it.
  static EngineStageSteps steps;
  return steps;
}

}  // namespace DAG::Kelvo
