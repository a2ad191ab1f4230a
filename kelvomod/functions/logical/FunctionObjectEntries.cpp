/*
 * The two Value functions open a FunctionCall on their argument and return what it hands back;
 * containsInt is a plain list scan.
 */
#include "kelvomod/functions/logical/FunctionObjectEntries.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

Value* findFunctionObjectByHandle(Value* /*result*/, const Value& handle) {
  FunctionCall call(handle);
  return call.error(errorvalue::na);
}

Value* fnANCHORARRAY(Value* /*result*/, Value* a0) {
  FunctionCall call(*a0);
  const Value& source = a0->linked ? *a0->linked : *a0;
  call.copyOf(source);
  // Value and location both come from source, so they stay in step.
  return call.locatedAs(source);
}

bool containsInt(int x, const int* list) {
  if (!list || x == 0) return false;
  for (; *list != 0; ++list)
    if (*list == x) return true;
  return false;
}

}  // namespace kelvo
