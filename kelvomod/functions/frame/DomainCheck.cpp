#include "kelvomod/functions/frame/DomainCheck.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

// The relation without its end point: <= becomes <, >= becomes >.
RelationCode strict(RelationCode r) {
  if (r == relation::lessEqual) return relation::less;
  if (r == relation::greaterEqual) return relation::greater;
  return r;
}

bool refusedBy(const Value& x, const Domain::Bound& bound, bool keepEndPoint) {
  if (bound.relation == 0) return false;
  return x.compareWithNumber(bound.value, keepEndPoint ? strict(bound.relation) : bound.relation);
}

}  // namespace

Value* refuseOutsideDomain(FunctionCall& call, const Value& x, const Domain& domain) {
  // The adjoint and interval graph nodes test the domain in their kernels,
  // which name the failure and record the node it gives.
  if (x.kind == kind::adjointNode || x.kind == kind::intervalAdjointNode ||
      x.kind == kind::intervalGraphNode)
    return nullptr;
  const bool keepEndPoints = domain.numbersKeepEndPoints && isScalarNumberKind(x.kind);
  if (!refusedBy(x, domain.first, keepEndPoints) && !refusedBy(x, domain.second, keepEndPoints))
    return nullptr;
  if (isIntervalKind(x.kind)) {
    call.recordError(kErrorInfeasibleArgument);
    return FunctionCall::unchanged(x);
  }
  return call.error(errorvalue::num);
}

}  // namespace kelvo
