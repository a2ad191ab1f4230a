// QorSimParam, a value that changes from one simulation of a run to the
// next, and the simulation table, the element of the current simulation.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/parameters/ParameterSteps.h"
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"
#include "kelvomod/uncertainty/simulation/SimulationFunctions.h"
#include "kelvomod/uncertainty/simulation/SimulationPosition.h"

namespace kelvo {
namespace {

// The run kinds under which a simulation parameter takes its spread value;
// under the others its base value.
constexpr std::int32_t kSimulationRunKind = 6;
constexpr std::int32_t kMultiSimulationRunKind = 7;

}  // namespace

Value* QorSimParam(Value* /*result*/, std::int32_t index, std::int32_t count, Value* args,
                   Context* ctx) {
  FunctionCall call(ctx);
  if (Value* analysis = propertyAnalysisResult(call, count, args, L"QorSimParam")) {
    if (ctx->model) ctx->model->markFunctionDependent(index, 1);
    return analysis;
  }
  if (inRegistrationPass(*ctx) && (ctx->recordVariableCells || ctx->ignoreFixedValues)) {
    call.scratch.setKind(kind::degreeMap);
    return call.result();
  }
  const bool baseValueRuns =
      ctx->runKind != kSimulationRunKind && ctx->runKind != kMultiSimulationRunKind;
  runParameterSteps(call, count, args, currentSimulation(*ctx), parameterRecordAt(call, index),
                    baseValueRuns);
  return call.result();
}

Value* fnRISK_SIMTABLE(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* analysis = propertyAnalysisResult(call, count, args, L"QorSimTable")) return analysis;
  if (count < 1) return call.error(errorvalue::value);
  const Value& table = args[0];
  if (table.kind != kind::array || !table.array || table.array->columns < 1)
    return call.copyOf(table);
  const std::int64_t k = currentSimulation(*ctx).current - 1;
  const std::int64_t row = k / table.array->columns;
  if (row >= table.array->rows) return call.error(errorvalue::na);
  return call.copyOf(table.array->at(static_cast<std::int32_t>(row),
                                     static_cast<std::int32_t>(k - row * table.array->columns)));
}

}  // namespace kelvo
