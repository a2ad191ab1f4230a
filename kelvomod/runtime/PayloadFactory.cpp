#include "kelvomod/runtime/PayloadFactory.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/runtime/CVarVec.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FeelRange.h"

namespace kelvo {

std::unique_ptr<ValuePayload> createPayload(ValueKind k, Context* context) {
  switch (k) {
    case kind::trialVector:
      return std::make_unique<VectorValue>();
    case kind::valueVector:
      return std::make_unique<CVarVec>();
    case kind::feelRange:
      return std::make_unique<FeelRange>();
    default:
      break;
  }
  if (!isPayloadKind(k)) return nullptr;
  // The dimensioned, derivative, interval, analysis and symbolic-text
  // payloads (kinds 6 to 23) have no classes yet: the Value is left with a
  // null payload and error 64 tells the run why.
  if (context) context->setError(kErrorNotYetSupported);
  return nullptr;
}

}  // namespace kelvo
