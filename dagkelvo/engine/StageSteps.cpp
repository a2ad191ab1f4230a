#include "dagkelvo/engine/StageSteps.h"

#include "dagkelvo/engine/DataMiningStage.h"
#include "dagkelvo/engine/StageRun.h"
#include "dagkelvo/engine/WorkflowExceptions.h"

#include <string>

namespace DAG::Kelvo {

namespace {

[[noreturn]] void throwStepNotBuilt(const char* step) {
  throw Exception((std::string(step) + ": not built yet.").c_str());
}

class EngineStageSteps : public StageSteps {
 public:
  std::int32_t runDataMining(IModeler& engine, StageRun& run) override {
    return runDataMiningStage(engine, run);
  }
  // The problem of a stage that is not data mining.
  void prepareProblem(IModeler&, StageRun&) override {
    throwStepNotBuilt("Optimization, simulation and calculation stages");
  }
  std::int32_t runOptimizationOrSimulation(IModeler&, StageRun&) override {
    throwStepNotBuilt("Optimization and simulation stages");
  }
  std::int32_t runCalculation(IModeler&, StageRun&) override {
    throwStepNotBuilt("Calculation and decision stages");
  }
};

}  // namespace

StageSteps& engineStageSteps() {
  static EngineStageSteps steps;
  return steps;
}

}  // namespace DAG::Kelvo
