// The decision layer is not built yet: until it is, evaluating one of its
// objects records that it is not supported and gives #N/A.
#include "kelvomod/decision/DecisionObjectCalls.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

Value* notSupported(Context& context) {
  Value* scratch = nullptr;
  Symbol* current = nullptr;
  context.threadScratch(&scratch, &current);
  context.setErrorForSymbol(kErrorNotYetSupported, nullptr, current);
  scratch->setError(errorvalue::na);
  return scratch;
}

}  // namespace

Value* evaluateDecisionTable(DecisionTable& /*table*/, Value* /*input*/, bool /*flag*/,
                             std::int32_t /*count*/, Value* /*rest*/, Context& context) {
  return notSupported(context);
}

Value* evaluateBoxFunction(BoxDefinition& /*box*/, std::int32_t /*count*/, Value* /*args*/,
                           Context& context) {
  return notSupported(context);
}

Value* evaluateBoxIterator(BoxIterator& /*iterator*/, Context& context) {
  return notSupported(context);
}

}  // namespace kelvo
