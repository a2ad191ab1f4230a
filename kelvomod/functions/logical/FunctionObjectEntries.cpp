#include "kelvomod/functions/logical/FunctionObjectEntries.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Value.h"

#include <memory>

namespace kelvo {

Value* findFunctionObjectByHandle(Value* /*result*/, const Value& handle) {
  FunctionCall call(handle);
  return call.error(errorvalue::na);
}

Value* fnANCHORARRAY(Value* /*result*/, Value* a0) {
  FunctionCall call(*a0);
  const Value& source = a0->linked ? *a0->linked : *a0;
  call.copyOf(source);
  if (source.location) {
    if (!call.scratch.location) call.scratch.location = std::make_unique<CellLocation>();
    call.scratch.location->assign(*source.location);
  } else {
    call.scratch.location.reset();
  }
  return call.result();
}

bool containsInt(int x, const int* list) {
  if (!list || x == 0) return false;
  for (; *list != 0; ++list)
    if (*list == x) return true;
  return false;
}

}  // namespace kelvo
