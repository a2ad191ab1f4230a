#include "kelvomod/runtime/PayloadFactory.h"

#include "kelvomod/derivatives/AffineFormValue.h"
#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/derivatives/MixedHessianForm.h"
#include "kelvomod/derivatives/NodePayloads.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/formula/SymbolicText.h"
#include "kelvomod/runtime/CVarVec.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/DimensionListValue.h"
#include "kelvomod/runtime/FeelRange.h"

namespace kelvo {

std::unique_ptr<ValuePayload> createPayload(ValueKind k, Context* context) {
  switch (k) {
    case kind::trialVector:
      return std::make_unique<VectorValue>();
    case kind::adjointNode:
      return std::make_unique<AdjointNodeValue>();
    case kind::mixedHessian:
      return std::make_unique<MixedHessianValue>();
    case kind::intervalAdjointNode:
      return std::make_unique<IntervalAdjointNodeValue>();
    case kind::intervalMixedHessian:
      return std::make_unique<IntervalMixedHessianValue>();
    case kind::interval:
      return std::make_unique<Interval>();
    case kind::intervalGraphNode:
      return std::make_unique<IntervalGraphNodeValue>();
    case kind::affineForm:
      return std::make_unique<AffineFormValue>();
    case kind::dimensionList:
      return std::make_unique<DimensionListValue>();
    case kind::linearityNode:
      return std::make_unique<LinearityNodeValue>();
    case kind::degreeMap:
      return std::make_unique<DegreeMapValue>(context);
    case kind::symbolicText:
      return std::make_unique<SymbolicText>();
    case kind::graphNode:
      return std::make_unique<GraphNodeValue>();
    case kind::valueVector:
      return std::make_unique<CVarVec>();
    case kind::feelRange:
      return std::make_unique<FeelRange>();
    default:
      break;
  }
  if (!isPayloadKind(k)) return nullptr;
  // The dimensioned, gradient, Hessian, interval-gradient, interval-Hessian
  // and dependency-set payloads (kinds 6, 7, 10, 11, 14 and 21) have no
  // classes yet: the Value is left with a null payload and error 64 tells
  // the run why.
  if (context) context->setError(kErrorNotYetSupported);
  return nullptr;
}

}  // namespace kelvo
