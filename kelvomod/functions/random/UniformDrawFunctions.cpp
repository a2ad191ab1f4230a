// RAND and RANDBETWEEN outside a run over several trials at once.
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/random/RandomFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

// drawUniform draws its own u for any u outside [0, 1].
constexpr double kUniformDrawFresh = -1;

// One draw from the call site's stream; a pass over several trials is not
// served yet (error 64, #N/A).
Value* drawAtCallSite(FunctionCall& call, std::int32_t instance, double a, double b,
                      bool integer) {
  if (!call.context) return call.error(errorvalue::value);
  if (call.context->trialInfo().trialCount(-1) > 1) {
    call.recordError(kErrorNotYetSupported);
    return call.error(errorvalue::na);
  }
  const double x =
      call.context->variateGenerator->drawUniform(a, b, integer, kUniformDrawFresh, instance);
  return std::isfinite(x) ? call.number(x) : call.error(errorvalue::num);
}

}  // namespace

Value* fnRAND(Value* /*result*/, std::int32_t instance, Context* ctx) {
  FunctionCall call(ctx);
  return drawAtCallSite(call, instance, 0, 1, false);
}

Value* fnRANDBETWEEN(Value* /*result*/, std::int32_t instance, Value* bottom, Value* top) {
  FunctionCall call(*bottom);
  if (bottom->kind == kind::error) return call.copyOf(*bottom);
  if (top->kind == kind::error) return call.copyOf(*top);
  if (!isScalarNumberKind(bottom->kind) || !isScalarNumberKind(top->kind))
    return call.error(errorvalue::num);
  if (bottom->number > top->number) return call.error(errorvalue::num);
  return drawAtCallSite(call, instance, bottom->number, top->number, true);
}

}  // namespace kelvo
