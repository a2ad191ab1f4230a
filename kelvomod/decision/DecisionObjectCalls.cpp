// The decision layer is not built yet: until it is, evaluating one of its
// objects records that it is not supported and gives #N/A.
#include "kelvomod/decision/DecisionObjectCalls.h"

#include "kelvomod/runtime/ScratchResult.h"

namespace kelvo {

Value* evaluateDecisionTable(DecisionTable& /*table*/, Value* /*input*/, bool /*flag*/,
                             std::int32_t /*count*/, Value* /*rest*/, Context& context) {
  return notYetSupportedResult(context);
}

Value* evaluateBoxFunction(BoxDefinition& /*box*/, std::int32_t /*count*/, Value* /*args*/,
                           Context& context) {
  return notYetSupportedResult(context);
}

Value* evaluateBoxIterator(BoxIterator& /*iterator*/, Context& context) {
  return notYetSupportedResult(context);
}

}  // namespace kelvo
