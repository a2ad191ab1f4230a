#include "kelvomod/runtime/PayloadFactory.h"

#include "kelvomod/derivatives/AffineFormValue.h"
#include "kelvomod/derivatives/DependencySetValue.h"
#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/IntervalGradientValue.h"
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
    case kind::dimArray:
      return std::make_unique<DimArrayValue>(context);
    case kind::gradient:
      return std::make_unique<GradientValue>();
    case kind::hessian:
      return std::make_unique<HessianValue>();
    case kind::intervalGradient:
      return std::make_unique<IntervalGradientValue>();
    case kind::intervalHessian:
      return std::make_unique<IntervalHessianValue>();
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
    case kind::dependencySet:
      return std::make_unique<DependencySetValue>();
    default:
      break;
  }
  if (!isPayloadKind(k)) return nullptr;
  // A payload kind without a class: the Value is left with a null payload
  // and error 64 tells the run why.
  if (context) context->setError(kErrorNotYetSupported);
  return nullptr;
}

}  // namespace kelvo
