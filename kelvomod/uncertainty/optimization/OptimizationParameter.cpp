// QorOptParam: a value that changes from one optimization of a run to the
// next, spread over a range or taken from a table.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/uncertainty/optimization/OptimizationFunctions.h"
#include "kelvomod/uncertainty/optimization/OptimizationRun.h"
#include "kelvomod/uncertainty/parameters/ParameterSteps.h"
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"

namespace kelvo {
namespace {

// The run kinds under which an optimization parameter takes its base
// value: single evaluations, the first-draw capture, and a simulation of
// one optimization.
constexpr std::int32_t kSimulationRunKind = 6;
constexpr std::int32_t kSingleRunKind = 8;
constexpr std::int32_t kCaptureRunKind = 10;

}  // namespace

Value* QorOptParam(Value* /*result*/, std::int32_t index, std::int32_t count, Value* args,
                   Context* ctx) {
  FunctionCall call(ctx);
  if (count > 0) {
    if (Value* analysis = propertyAnalysisResult(call, count, args, L"QorOptParam")) {
      if (ctx->model) ctx->model->markFunctionDependent(index, 1);
      return analysis;
    }
  }
  const ParameterRun run = currentOptimization(*ctx);
  const bool baseValueRuns = ctx->runKind == kSingleRunKind || ctx->runKind == kCaptureRunKind ||
                             (ctx->runKind == kSimulationRunKind && run.count == 1);
  if (runParameterSteps(call, count, args, run, parameterRecordAt(call, index), baseValueRuns) ==
      ParameterOutcome::refused)
    return call.result();
  markOptimizationRead(call, true);
  return call.result();
}

}  // namespace kelvo
