#include "kelvomod/functions/frame/DomainCheck.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

bool refusedBy(const Value& x, const Domain::Bound& bound) {
  return bound.relation != 0 && x.compareWithNumber(bound.value, bound.relation);
}

}  // namespace

Value* refuseOutsideDomain(FunctionCall& call, const Value& x, const Domain& domain) {
  if (!refusedBy(x, domain.first) && !refusedBy(x, domain.second)) return nullptr;
  if (isIntervalKind(x.kind)) {
    call.recordError(kErrorInfeasibleArgument);
    return FunctionCall::unchanged(x);
  }
  return call.error(errorvalue::num);
}

}  // namespace kelvo
