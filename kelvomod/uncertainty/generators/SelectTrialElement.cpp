// The element of an array that belongs to the current trial (code 1150).

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/generators/GeneratorFunctions.h"

#include <algorithm>

namespace kelvo {

Value* selectTrialElement(Value*, Value* argument, Context* context) {
  FunctionCall call(context);
  if (!context || !argument) return call.error(errorvalue::value);
  const TrialSlot trial = currentTrialSlot(*context, false);
  if (trial.trialCount == 0 && analysisNonSmooth(*argument, true, nullptr)) return call.result();
  if (argument->kind != kind::array || !argument->array) return call.copyOf(*argument);
  const ValueArray& array = *argument->array;
  // Trials count from 1; the first trial takes the first element, row by row.
  const std::int64_t t = std::max(trial.trialIndex, 1) - 1;
  const std::int64_t columns = std::max<std::int64_t>(array.columns, 1);
  if (t / columns >= array.rows) {
    call.recordError(kErrorVectorEvaluation);
    return call.error(errorvalue::na);
  }
  return call.copyOf(array.at(static_cast<std::int32_t>(t / columns),
                              static_cast<std::int32_t>(t % columns)));
}

}  // namespace kelvo
