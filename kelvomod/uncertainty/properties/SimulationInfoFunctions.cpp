// The simulation information functions of the property group: the current
// trial and simulation, the trial count, convergence and certification.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/SimulationRecord.h"
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"
#include "kelvomod/uncertainty/properties/PropertyFunctions.h"

namespace kelvo {
namespace {

// The built-in dimension whose current index is the simulation of a run of
// several simulations.
constexpr std::size_t kSimulationDimension = 1;

}  // namespace

Value* QorCurrentTrial(Value* /*result*/, Context* ctx) {
  FunctionCall call(ctx);
  call.scratch.setInteger(currentTrialSlot(*ctx, false).trialIndex);
  return call.result();
}

Value* QorCurrentSim(Value* /*result*/, Context* ctx) {
  FunctionCall call(ctx);
  if (inRegistrationPass(*ctx) && (ctx->recordVariableCells || ctx->ignoreFixedValues)) {
    call.scratch.setKind(kind::degreeMap);
    return call.result();
  }
  std::int32_t simulation = 1;
  if (ctx->simulation)
    simulation += ctx->dimensions->builtIn[kSimulationDimension]->currentIndex(ctx->threadIndex());
  call.scratch.setInteger(simulation);
  return call.result();
}

Value* QorCount(Value* /*result*/, std::int32_t /*count*/, Value* /*args*/, Context* ctx) {
  FunctionCall call(ctx);
  call.scratch.setInteger(ctx->simulation ? ctx->simulation->trialCount : 1);
  return call.result();
}

Value* QorConverged(Value* /*result*/, std::int32_t /*count*/, Value* /*args*/, Context* ctx) {
  FunctionCall call(ctx);
  return call.error(errorvalue::na);
}

Value* QorCertify(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 1) return call.error(errorvalue::na);
  return call.copyOf(args[0]);
}

}  // namespace kelvo
