#include "kelvomod/runtime/ScratchResult.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

Value& scratchResult(const Value& operand, Symbol** current) {
  Value* scratch = nullptr;
  if (current) *current = nullptr;
  if (operand.context) operand.context->threadScratch(&scratch, current);
  if (scratch) return *scratch;
  // Bound to no context, so that it may outlive every context it served.
  thread_local Value unbound;
  return unbound;
}

}  // namespace kelvo
