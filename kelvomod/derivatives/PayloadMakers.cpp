// The makers of the trial-vector, dimensioned, derivative, interval and
// analysis payload kinds, registered with the value layer at load.

#include "kelvomod/derivatives/AffineFormValue.h"
#include "kelvomod/derivatives/DependencySetValue.h"
#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/IntervalGradientValue.h"
#include "kelvomod/derivatives/MixedHessianForm.h"
#include "kelvomod/derivatives/NodePayloads.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/runtime/PayloadFactory.h"

namespace kelvo {
namespace {

// Hands the value layer one table that pairs each payload kind listed with the function that makes
// its payload. The call runs as the initializer of a namespace-scope constant, so it happens
// during static initialization; nothing here reads the constant, hence the maybe_unused mark. The
// order of such initializers between source files is not fixed, so another file's static
// initializer must not count on these kinds being registered. The dimensioned array is the one
// entry that goes through makeBoundPayload.
[[maybe_unused]] const bool kDerivativePayloadsRegistered = registerPayloadMakers({
    {kind::trialVector, makePayload<VectorValue>},
    {kind::dimArray, makeBoundPayload<DimArrayValue>},
    {kind::gradient, makePayload<GradientValue>},
    {kind::hessian, makePayload<HessianValue>},
    {kind::intervalGradient, makePayload<IntervalGradientValue>},
    {kind::intervalHessian, makePayload<IntervalHessianValue>},
    {kind::adjointNode, makePayload<AdjointNodeValue>},
    {kind::mixedHessian, makePayload<MixedHessianValue>},
    {kind::intervalAdjointNode, makePayload<IntervalAdjointNodeValue>},
    {kind::intervalMixedHessian, makePayload<IntervalMixedHessianValue>},
    {kind::interval, makePayload<Interval>},
    {kind::intervalGraphNode, makePayload<IntervalGraphNodeValue>},
    {kind::affineForm, makePayload<AffineFormValue>},
    {kind::linearityNode, makePayload<LinearityNodeValue>},
    {kind::graphNode, makePayload<GraphNodeValue>},
    {kind::dependencySet, makePayload<DependencySetValue>},
});

}  // namespace
}  // namespace kelvo
