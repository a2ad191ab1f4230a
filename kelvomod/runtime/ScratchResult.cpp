#include "kelvomod/runtime/ScratchResult.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

// The scratch Value of a thread without one of its context's. Bound to no
// context, so that it may outlive every context it served.
Value& unboundScratch() {
  thread_local Value unbound;
  return unbound;
}

}  // namespace

Value& scratchResult(const Value& operand, Symbol** current) {
  Value* scratch = nullptr;
  if (current) *current = nullptr;
  if (operand.context) operand.context->threadScratch(&scratch, current);
  return scratch ? *scratch : unboundScratch();
}

}  // namespace kelvo
